#pragma once
// Test code only: a GUI element with a settable screen rectangle that notes
// each draw, registered under a class ID no file uses, for tests that hit or
// draw through a camera's GUI layer.

#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/GUILayer.h"

class TestGUIElement : public GUIElement
{
public:
    enum { kClassID = 310 };

    TestGUIElement(MemLabelIdentifier label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<TestGUIElement>(label, mode); }
    int GetClassIDVirtualInternal() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void RenderGUIElement(const Rectf& cameraRect) override
    {
        Drawn().push_back(GetInstanceID());
        m_LastCameraRect = cameraRect;
    }
    Rectf GetScreenRect(const Rectf&) override { return m_ScreenRect; }

    // Instance IDs of the elements drawn, in order.
    static std::vector<int>& Drawn()
    {
        static std::vector<int> drawn;
        return drawn;
    }

    Rectf m_ScreenRect;
    Rectf m_LastCameraRect;
};

// Once per process; the class joins the derivation table.
inline void RegisterTestGUIElementClass()
{
    if (Object::ClassIDToRTTI(TestGUIElement::kClassID) != nullptr)
        return;
    Object::RegisterClass(TestGUIElement::kClassID, Behaviour::GetClassIDStatic(), "TestGUIElement", (int)sizeof(TestGUIElement),
                          &TestGUIElement::PRODUCE, false, false);
    Object::InitializeAllClasses();
}
