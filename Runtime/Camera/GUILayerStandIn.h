#pragma once
// Stand-in for the GUI layer (class 92), the camera's layer of legacy GUI
// elements, until the camera code exists: it holds no GUI elements, so a hit
// test finds none, unless a test gives it an element inside a screen
// rectangle (SetTestHit), and rendering the layer draws nothing. RegisterGUILayerStandIn gives the class-table row its
// factory. The camera code replaces it here.
//
// Threads: main thread.

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/Behaviour.h"

class GUILayer : public Behaviour
{
public:
    GUILayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 92; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Draws the layer's elements over the camera's image: none here.
    void RenderGUILayer() {}

    // The topmost GUI element under the screen position, or null.
    Behaviour* HitTest(const Vector2f& screenPosition) const;

    // Tests: HitTest answers the element for positions inside the pixel
    // rectangle (null element: nothing again).
    void SetTestHit(Behaviour* element, const Rectf& screenRect);

private:
    int m_TestHitID = 0;
    Rectf m_TestHitRect;
};

void RegisterGUILayerStandIn();
