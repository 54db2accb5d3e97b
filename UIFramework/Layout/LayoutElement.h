#pragma once
// ZuvevEngine.UI.LayoutElement: overrides the minimum, preferred and flexible
// sizes that the other layout elements of its game object report (its
// priority 1 beats their 0; a negative value expresses nothing and leaves
// them in charge), or takes the object out of its parent group's layout
// (ignoreLayout). A change marks the layout dirty only while the component
// is active. Main thread.

#include "UIFramework/EventSystem/UIBehaviour.h"

namespace ZuvevEngine::UI
{
    class LayoutElement : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(LayoutElement, EventSystems::UIBehaviour)
    public:
        bool m_IgnoreLayout;
        float m_MinWidth;
        float m_MinHeight;
        float m_PreferredWidth;
        float m_PreferredHeight;
        float m_FlexibleWidth;
        float m_FlexibleHeight;

        // All sizes -1: none expressed.
        void Ctor();

        virtual bool get_ignoreLayout() { return m_IgnoreLayout; }
        virtual void set_ignoreLayout(bool value);
        virtual void CalculateLayoutInputHorizontal() {}
        virtual void CalculateLayoutInputVertical() {}
        virtual float get_minWidth() { return m_MinWidth; }
        virtual void set_minWidth(float value);
        virtual float get_minHeight() { return m_MinHeight; }
        virtual void set_minHeight(float value);
        virtual float get_preferredWidth() { return m_PreferredWidth; }
        virtual void set_preferredWidth(float value);
        virtual float get_preferredHeight() { return m_PreferredHeight; }
        virtual void set_preferredHeight(float value);
        virtual float get_flexibleWidth() { return m_FlexibleWidth; }
        virtual void set_flexibleWidth(float value);
        virtual float get_flexibleHeight() { return m_FlexibleHeight; }
        virtual void set_flexibleHeight(float value);
        virtual int32_t get_layoutPriority() { return 1; }

        void OnEnable() override;
        void OnTransformParentChanged() override;
        void OnDisable() override;
        void OnDidApplyAnimationProperties() override;
        void OnBeforeTransformParentChanged() override;

    protected:
        // Queues the layout of this rect when the component is active.
        void SetDirty();

    private:
        void Set(float& field, float value);
    };

    void RegisterLayoutElement(Vu2RidImage* image, const char* nameSpace);
}
