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
    // What the two share: their fields, wake, update and the rectangle; each
    // drives ApplyTransformation by its own axis.
    class UIScreenDependence : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(UIScreenDependence, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::RectTransform> rectTransform;
        bool lock;
        bool onlyAtStart;
        // Anchored x, anchored y, width and height as designed.
        ZuvevEngine::Rect designRect;
        // (0, 0, screen width, screen height) at design time.
        ZuvevEngine::Rect InitialScreen;

        // Applies the design while playing.
        void Awake();
        // Playing: applies the design every frame unless only at start. In
        // edit mode: locked, applies it and marks the rectangle not editable
        // (hide flag 8); unlocked, records it from the rectangle and this
        // screen, and makes the rectangle editable again.
        void Update();
        virtual void ApplyTransformation() {}
        // The rectangle transform, looked up on first use and kept.
        ZuvevEngine::RectTransform* get_rect();

    protected:
        // The design scaled by the screen's height (or width) over the
        // design-time screen's, proportions kept; a design without extent
        // (never recorded) is left alone.
        void ApplyScaled(bool byHeight);
    };

    class UIHightDependence : public UIScreenDependence
    {
        VU2RID_CLASS(UIHightDependence, UIScreenDependence)
    public:
        // Height := screen height x design height / design-time screen height.
        void ApplyTransformation() override { ApplyScaled(true); }
    };

    class UIWidthDependence : public UIScreenDependence
    {
        VU2RID_CLASS(UIWidthDependence, UIScreenDependence)
    public:
        // Width := screen width x design width / design-time screen width.
        void ApplyTransformation() override { ApplyScaled(false); }
    };

    void RegisterUIScreenDependenceClasses(Vu2RidImage* image, const char* nameSpace);
}
