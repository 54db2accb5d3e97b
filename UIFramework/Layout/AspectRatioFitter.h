#pragma once
// ZuvevEngine.UI.AspectRatioFitter: keeps its own rect at a width-to-height
// ratio, from its width (mode 1), its height (mode 2), or inside (3) or
// around (4) its parent's rect. It acts at once on every change and on each
// resize of its rect, outside the layout pass. A ratio that is not a finite
// number above 0 changes nothing, as mode 0 does. Main thread.

#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::UI
{
    class AspectRatioFitter : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(AspectRatioFitter, EventSystems::UIBehaviour)
    public:
        enum class AspectMode : int32_t
        {
            None = 0,
            WidthControlsHeight = 1,
            HeightControlsWidth = 2,
            FitInParent = 3,
            EnvelopeParent = 4,
        };

        AspectMode m_AspectMode;
        float m_AspectRatio;
        ObjectRef<RectTransform> m_Rect;
        DrivenRectTransformTracker m_Tracker;

        // Mode 0, ratio 1.
        void Ctor();

        AspectMode get_aspectMode() { return m_AspectMode; }
        void set_aspectMode(AspectMode value);
        float get_aspectRatio() { return m_AspectRatio; }
        void set_aspectRatio(float value);

        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override { UpdateRect(); }
        // The controller: the fitter sizes its rect when dirty, not in the pass.
        virtual void SetLayoutHorizontal() {}
        virtual void SetLayoutVertical() {}

    protected:
        // Updates the rect at once when active.
        void SetDirty();

    private:
        RectTransform* get_rectTransform();
        void UpdateRect();
        // The size delta along axis that gives the rect that size in its parent.
        float GetSizeDeltaToProduceSize(float size, int32_t axis);
    };

    void RegisterAspectRatioFitter(Vu2RidImage* image, const char* nameSpace);
}
