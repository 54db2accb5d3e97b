#pragma once
// The GUI layer (class 92): a camera component that draws the legacy
// screen-space GUI elements over the camera's image and answers which element
// lies under a screen point. Every element of the process is in one global
// set (elements add themselves while enabled); a layer draws those whose
// game-object layer its camera's culling mask holds, back to front by depth
// (the z of the element's local position). The element classes live above
// this system: GUIElement is the interface they implement.
//
// Threads: main thread.

#include <set>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Misc/Behaviour.h"

// A screen-space element a GUI layer draws and hit-tests.
class GUIElement : public Behaviour
{
public:
    GUIElement(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // Draws itself for a camera rectangle in pixels.
    virtual void RenderGUIElement(const Rectf& cameraRect) = 0;
    // Its rectangle in screen pixels for a camera rectangle.
    virtual Rectf GetScreenRect(const Rectf& cameraRect) = 0;

    // Inside the screen rectangle: left and top edges inclusive, right and
    // bottom exclusive.
    bool HitTest(const Vector2f& point, const Rectf& cameraRect);
    // The z of the game object's local position (0 without a transform).
    float GetDepth() const;

    // In the global set while enabled.
    void AddToManager() override;
    void RemoveFromManager() override;
};

// Smaller depth first.
bool SortGUIByDepth(GUIElement* a, GUIElement* b);

class GUILayer : public Behaviour
{
public:
    GUILayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 92; }
    static void RegisterClass();
    // Create and destroy the element set.
    static void InitializeClass();
    static void CleanupClass();
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Draws the elements the camera's culling mask holds, smaller depth
    // first, with sRGB writes off (restored after). The camera calls it after
    // it rendered; without elements or a camera nothing happens.
    void RenderGUILayer();
    // The deepest element under the screen position whose layer the culling
    // mask holds (layer 2 is never hit; the first found keeps a tie), or null,
    // also for a position outside the camera's viewport.
    GUIElement* HitTest(const Vector2f& screenPosition);

    // The set of every element: adds and removals wait in order until the
    // set is next used.
    class ElementSet
    {
    public:
        void Add(GUIElement* element) { m_Pending.push_back(std::make_pair(true, PPtr<GUIElement>(element))); }
        void Remove(GUIElement* element) { m_Pending.push_back(std::make_pair(false, PPtr<GUIElement>(element))); }
        // Applies what waits and answers the set.
        const std::set<PPtr<GUIElement> >& Apply();

    private:
        std::set<PPtr<GUIElement> > m_Elements;
        std::vector<std::pair<bool, PPtr<GUIElement> > > m_Pending;
    };
    // Null outside InitializeClass and CleanupClass.
    static ElementSet* ms_GUIElements;
};

void RegisterClass_GUILayer();
