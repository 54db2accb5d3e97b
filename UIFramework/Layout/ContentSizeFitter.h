#pragma once
// ZuvevEngine.UI.ContentSizeFitter: sizes its own rect, per axis, to the
// minimum or preferred size that the layout elements of its game object
// report. A self controller: it acts in the layout pass, before the other
// controllers of its object, and otherwise only asks for that pass. Main
// thread.

#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::UI
{
    class ContentSizeFitter : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(ContentSizeFitter, EventSystems::UIBehaviour)
    public:
        enum class FitMode : int32_t
        {
            Unconstrained = 0,
            MinSize = 1,
            PreferredSize = 2,
        };

        FitMode m_HorizontalFit;
        FitMode m_VerticalFit;
        ObjectRef<RectTransform> m_Rect;
        DrivenRectTransformTracker m_Tracker;

        FitMode get_horizontalFit() { return m_HorizontalFit; }
        void set_horizontalFit(FitMode value);
        FitMode get_verticalFit() { return m_VerticalFit; }
        void set_verticalFit(FitMode value);

        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override { SetDirty(); }
        virtual void SetLayoutHorizontal();
        virtual void SetLayoutVertical();

    protected:
        // Asks for the layout pass when active.
        void SetDirty();

    private:
        RectTransform* get_rectTransform();
        void HandleSelfFittingAlongAxis(int32_t axis);
    };

    void RegisterContentSizeFitter(Vu2RidImage* image, const char* nameSpace);
}
