#pragma once
// UIHightDependence and UIWidthDependence: a UI rectangle designed for one
// screen size, rescaled to the screen's actual height (or width) with its
// proportions kept. Both run in the editor's edit mode too: there, unlocked,
// they record the design from the rectangle as it stands; locked, they apply
// it and keep the rectangle from being edited. They require a rectangle
// transform on their object. Main thread.

#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"

namespace Game
{
    class UIHightDependence : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(UIHightDependence, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::RectTransform> rectTransform;
        bool lock;
        bool onlyAtStart;
        // Anchored x, anchored y, width and height as designed.
        ZuvevEngine::Rect designRect;
        // (0, 0, screen width, screen height) at design time.
        ZuvevEngine::Rect InitialScreen;

        void Awake();
        void Update();
        // Height := screen height x design height / design-time screen height;
        // width and anchored position in the design's proportions.
        void ApplyTransformation();
        // The rectangle transform, looked up on first use and kept.
        ZuvevEngine::RectTransform* get_rect();
    };

    class UIWidthDependence : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(UIWidthDependence, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::RectTransform> rectTransform;
        bool lock;
        bool onlyAtStart;
        ZuvevEngine::Rect designRect;
        ZuvevEngine::Rect InitialScreen;

        void Awake();
        void Update();
        // As UIHightDependence's, driven by the width.
        void ApplyTransformation();
        ZuvevEngine::RectTransform* get_rect();
    };

    void RegisterUIScreenDependenceClasses(Vu2RidImage* image, const char* nameSpace);
}
