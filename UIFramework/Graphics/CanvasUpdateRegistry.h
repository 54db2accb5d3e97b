#pragma once
// ZuvevEngine.UI.CanvasUpdateRegistry: the once-a-frame rebuild of
// everything on a canvas that must recompute itself. Elements (ICanvasElement)
// queue themselves for layout, graphic rebuild or both; PerformUpdate, a
// listener of Canvas.willRenderCanvases from the registry's first use on,
// runs the layout queue in stages 0 to 2 (parents before children), asks
// ClipperRegistry to clip, then runs the graphic queue in stages 3 and 4 (in
// queue order), calling each element's completion once and emptying both
// queues. An element queued twice in a frame is rebuilt once.
//
// A Rebuild's managed exception is logged with the element's transform as
// context and the pass goes on. An exception out of a completion call, a
// clipper or the sort leaves PerformUpdate; the pass flags are cleared on the
// way out, so the next frame runs normally. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Objects/Transform.h"
#include "UIFramework/Utility/IndexedSet.h"

namespace ZuvevEngine::UI
{
    // The rebuild stages: 0 to 2 of the layout pass, 3 and 4 of the graphic pass.
    enum class CanvasUpdate : int32_t
    {
        Prelayout = 0,
        Layout = 1,
        PostLayout = 2,
        PreRender = 3,
        LatePreRender = 4,
        MaxUpdateValue = 5,
    };

    // Anything the registry rebuilds. Held as System::Object*, as interface
    // references are; the registry keeps it queued until its pass ends.
    class ICanvasElement : public System::Object
    {
        VU2RID_CLASS(ICanvasElement, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<void(CanvasUpdate)> Rebuild{"Rebuild", 0};
        static constexpr Vu2Rid::InterfaceMethod<Transform*()> get_transform{"get_transform", 1};
        static constexpr Vu2Rid::InterfaceMethod<void()> LayoutComplete{"LayoutComplete", 2};
        static constexpr Vu2Rid::InterfaceMethod<void()> GraphicUpdateComplete{"GraphicUpdateComplete", 3};
        static constexpr Vu2Rid::InterfaceMethod<bool()> IsDestroyed{"IsDestroyed", 4};
    };

    class CanvasUpdateRegistry : public System::Object
    {
        VU2RID_CLASS(CanvasUpdateRegistry, System::Object)
    public:
        typedef IndexedSet<System::Object*> ElementSet;

        static CanvasUpdateRegistry* s_Instance;

        bool m_PerformingLayoutUpdate;
        bool m_PerformingGraphicUpdate;
        ElementSet* m_LayoutRebuildQueue;
        ElementSet* m_GraphicRebuildQueue;

        // Both queues empty; PerformUpdate listens to Canvas.willRenderCanvases.
        void Ctor();
        static CanvasUpdateRegistry* get_instance();

        // False when the element is already queued (or, for the graphic
        // queue, while the graphic pass runs: logged as an error).
        static bool RegisterCanvasElementForLayoutRebuild(System::Object* element);
        static bool TryRegisterCanvasElementForLayoutRebuild(System::Object* element);
        static bool RegisterCanvasElementForGraphicRebuild(System::Object* element);
        static bool TryRegisterCanvasElementForGraphicRebuild(System::Object* element);
        // Out of both queues, with both completion calls; during a pass that
        // pass's queue refuses with a logged error. A null element raises
        // NullReferenceException.
        static void UnRegisterCanvasElementForRebuild(System::Object* element);
        static bool IsRebuildingLayout();
        static bool IsRebuildingGraphics();

        // The frame's rebuild.
        void PerformUpdate();

        // Not null, and alive when it is an engine object.
        static bool ObjectValidForUpdate(System::Object* element);
        // Drops null and destroyed entries, destroyed ones with their completion call.
        void CleanInvalidItems();
        // The number of ancestors; 0 for null or a root.
        static int32_t ParentCount(Transform* child);
        // Fewer ancestors first.
        static int32_t SortLayoutList(System::Object* x, System::Object* y);

    private:
        bool InternalRegisterCanvasElementForLayoutRebuild(System::Object* element);
        bool InternalRegisterCanvasElementForGraphicRebuild(System::Object* element);
        void InternalUnRegisterCanvasElementForLayoutRebuild(System::Object* element);
        void InternalUnRegisterCanvasElementForGraphicRebuild(System::Object* element);
        // Runs Rebuild of one stage on every valid element of the queue,
        // re-reading the count each step.
        static void RunStage(ElementSet* queue, CanvasUpdate stage);
    };

    // Registers ICanvasElement, CanvasUpdate, CanvasUpdateRegistry and the
    // clipping classes.
    void RegisterCanvasUpdateClasses(Vu2RidImage* image, const char* nameSpace);
}
