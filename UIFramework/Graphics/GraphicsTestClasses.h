#pragma once
// Test doubles of the graphics, masking and registry tests, in their own
// image "GraphicsTests.dll": a maskable graphic without code of its own (the
// default quad), rebuild elements that record their calls and can be told to
// throw or to queue others, material and mesh modifiers that record, and a
// clipper that counts, and a listener of canvas-group changes.

#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/EventSystem/UIBehaviour.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"
#include "UIFramework/Graphics/MaskableGraphic.h"

namespace GraphicsTests
{
    // Every call recorded since the last take, "name:call" joined with ", ".
    std::vector<std::string>& Calls();
    std::string TakeCalls();

    class TestGraphic : public ZuvevEngine::UI::MaskableGraphic
    {
        VU2RID_CLASS(TestGraphic, ZuvevEngine::UI::MaskableGraphic)
    };

    // A rebuild element: records "name:R<stage>", "name:LC", "name:GC".
    class TestElement : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TestElement, ZuvevEngine::MonoBehaviour)
    public:
        // Stage in which Rebuild raises InvalidOperationException; -1 for none.
        int32_t m_ThrowInStage;
        // Stage in which Rebuild queues m_Other (for layout below stage 3,
        // for graphics from stage 3); -1 for none.
        int32_t m_QueueInStage;
        ZuvevEngine::ObjectRef<TestElement> m_Other;
        bool m_ThrowInLayoutComplete;
        // What the last queuing from inside Rebuild answered.
        bool m_LastQueueAnswer;

        void Ctor()
        {
            Super::Ctor();
            m_ThrowInStage = -1;
            m_QueueInStage = -1;
        }
        virtual void Rebuild(ZuvevEngine::UI::CanvasUpdate stage);
        virtual void LayoutComplete();
        virtual void GraphicUpdateComplete();
        bool IsDestroyed() { return !Object::op_Implicit(this); }
    };

    // Records "name:M<index>" and hands back the material it holds, or the base.
    class TestMaterialModifier : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TestMaterialModifier, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> m_Replacement;
        virtual ZuvevEngine::Material* GetModifiedMaterial(ZuvevEngine::Material* baseMaterial);
    };

    // A clipper that records "name:Clip".
    class TestClipper : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(TestClipper, ZuvevEngine::MonoBehaviour)
    public:
        virtual void PerformClipping();
    };

    // Records "name:GroupChanged" for each "OnCanvasGroupChanged" it hears.
    class GroupListener : public ZuvevEngine::EventSystems::UIBehaviour
    {
        VU2RID_CLASS(GroupListener, ZuvevEngine::EventSystems::UIBehaviour)
    public:
        void OnCanvasGroupChanged() override;
    };

    // A click listener: counts its calls and disables a behaviour the test names.
    class ClickListener : public System::Object
    {
        VU2RID_CLASS(ClickListener, System::Object)
    public:
        static int& Count()
        {
            static int count = 0;
            return count;
        }
        static ZuvevEngine::Behaviour*& DisableOnClick()
        {
            static ZuvevEngine::Behaviour* target = nullptr;
            return target;
        }
        static void OnClick()
        {
            ++Count();
            if (DisableOnClick() != nullptr)
                DisableOnClick()->set_enabled(false);
        }
    };

    // A listener of the controls' value events: records "name:bool true",
    // "name:float 0.25", "name:vector 1,2" or "name:int 2" (the object's name);
    // CountVector2 only counts, for the benchmarks.
    class ValueListener : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ValueListener, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Heard;
        void CountVector2(ZuvevEngine::Vector2 value) { ++m_Heard; }
        void CountString(System::String* value) { ++m_Heard; }
        void OnBool(bool value);
        void OnFloat(float value);
        void OnVector2(ZuvevEngine::Vector2 value);
        void OnInt(int32_t value);
        void OnString(System::String* value);
    };

    // A layout controller (no self controller) that keeps the width its
    // rect has when its horizontal control step runs.
    class WidthReader : public ZuvevEngine::EventSystems::UIBehaviour
    {
        VU2RID_CLASS(WidthReader, ZuvevEngine::EventSystems::UIBehaviour)
    public:
        float m_SeenWidth;
        virtual void SetLayoutHorizontal();
        virtual void SetLayoutVertical() {}
    };

    void RegisterGraphicsTestImage();
    inline constexpr const char kGraphicsTestImage[] = "GraphicsTests.dll";
}
