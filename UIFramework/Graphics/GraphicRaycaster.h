#pragma once
// ZuvevEngine.UI.GraphicRaycaster: the raycaster of one canvas. The graphics
// of the canvas whose rect holds the pointer and whose raycast filters
// accept it are hit, topmost (highest depth) first. On a canvas that is not
// a screen overlay, 2D or 3D colliders nearer the camera block the graphics
// behind them (with both kinds, the nearer hit blocks), and graphics facing
// away can be ignored. Main thread; the scratch list is shared.

#include <climits>

#include "EngineScriptingAPI/Math/LayerMask.h"
#include "UIFramework/EventSystem/BaseRaycaster.h"
#include "UIFramework/Graphics/Graphic.h"

namespace ZuvevEngine::UI
{
    class GraphicRaycaster : public EventSystems::BaseRaycaster
    {
        VU2RID_CLASS(GraphicRaycaster, EventSystems::BaseRaycaster)
    public:
        enum class BlockingObjects : int32_t
        {
            None = 0,
            TwoD = 1,
            ThreeD = 2,
            All = 3,
        };
        typedef System::Collections::Generic::List<Graphic*> GraphicList;
        typedef System::Collections::Generic::List<EventSystems::RaycastResult> ResultList;

        static GraphicList* s_SortedGraphics;

        bool m_IgnoreReversedGraphics;
        BlockingObjects m_BlockingObjects;
        LayerMask m_BlockingMask;
        ObjectRef<Canvas> m_Canvas;
        GraphicList* m_RaycastResults;

        // Ignores reversed graphics, no blocking, every layer.
        void Ctor();

        int32_t get_sortOrderPriority() override;
        int32_t get_renderOrderPriority() override;
        bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
        void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
        BlockingObjects get_blockingObjects() { return m_BlockingObjects; }
        void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }
        Canvas* get_canvas();
        // Null on an overlay canvas and on a camera canvas without a camera;
        // else the canvas's camera, or the main camera.
        Camera* get_eventCamera() override;
        void Raycast(EventSystems::PointerEventData* eventData, ResultList* resultAppendList) override;

    private:
        // Appends the canvas's hit graphics, highest depth first.
        static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, GraphicList* results);
    };

    void RegisterGraphicRaycasterClasses(Vu2RidImage* image, const char* nameSpace);
}
