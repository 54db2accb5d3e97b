#pragma once
// ZuvevEngine.UI.ScrollRect: makes a content rect scrollable inside a view
// rect. The content follows drags and the wheel, coasts on with inertia after
// a release, springs back (elastic) or stops (clamped) at its edges, and can
// drive two scrollbars that show and set the position. With auto-hide and
// expand it also lays out the view and the bars, narrowing the view for a bar
// only while the content needs it. It moves the content only through its
// anchored position (its local position for a normalised position) and never
// resizes it. Per frame it works in LateUpdate; its layout parts run in the
// canvas rebuild pass. The value event fires at most once a frame, from
// LateUpdate, after the scrollbars took the new position. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "EngineScriptingAPI/Math/Bounds.h"
#include "UIFramework/Controls/Scrollbar.h"
#include "UIFramework/EventSystem/PointerEventData.h"
#include "UIFramework/EventSystem/UIBehaviour.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"

namespace ZuvevEngine::UI
{
    class ScrollRect : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(ScrollRect, EventSystems::UIBehaviour)
    public:
        enum class MovementType : int32_t
        {
            Unrestricted = 0,
            Elastic = 1,
            Clamped = 2,
        };
        enum class ScrollbarVisibility : int32_t
        {
            Permanent = 0,
            AutoHide = 1,
            AutoHideAndExpandViewport = 2,
        };
        // The value event (the normalised position): stored calls name a handler.
        class ScrollRectEvent : public Events::ZuvevEvent<Vector2>
        {
            VU2RID_CLASS(ScrollRectEvent, Events::ZuvevEvent<Vector2>)
        };

        ObjectRef<RectTransform> m_Content;
        bool m_Horizontal;
        bool m_Vertical;
        MovementType m_MovementType;
        float m_Elasticity;
        bool m_Inertia;
        float m_DecelerationRate;
        float m_ScrollSensitivity;
        ObjectRef<RectTransform> m_Viewport;
        ObjectRef<Scrollbar> m_HorizontalScrollbar;
        ObjectRef<Scrollbar> m_VerticalScrollbar;
        ScrollbarVisibility m_HorizontalScrollbarVisibility;
        ScrollbarVisibility m_VerticalScrollbarVisibility;
        float m_HorizontalScrollbarSpacing;
        float m_VerticalScrollbarSpacing;
        ScrollRectEvent* m_OnValueChanged;
        Vector2 m_PointerStartLocal;
        Vector2 m_ContentPositionAtDragStart;
        ObjectRef<RectTransform> m_CachedViewRect;
        Bounds m_ContentArea;
        Bounds m_ViewArea;
        Vector2 m_ScrollVelocity;
        bool m_IsDragging;
        Vector2 m_LastContentPosition;
        Bounds m_LastContentArea;
        Bounds m_LastViewArea;
        bool m_LayoutRebuiltOnce;
        bool m_HBarExpandsView;
        bool m_VBarExpandsView;
        float m_HBarHeight;
        float m_VBarWidth;
        ObjectRef<RectTransform> m_CachedRect;
        ObjectRef<RectTransform> m_HBarRect;
        ObjectRef<RectTransform> m_VBarRect;
        DrivenRectTransformTracker m_DrivenTracker;
        Vu2Rid::ArrayOf<Vector3> m_CornerScratch;

        void Ctor();

        RectTransform* get_content() { return m_Content.Get(); }
        void set_content(RectTransform* value) { m_Content = value; }
        bool get_horizontal() { return m_Horizontal; }
        void set_horizontal(bool value) { m_Horizontal = value; }
        bool get_vertical() { return m_Vertical; }
        void set_vertical(bool value) { m_Vertical = value; }
        MovementType get_movementType() { return m_MovementType; }
        void set_movementType(MovementType value) { m_MovementType = value; }
        float get_elasticity() { return m_Elasticity; }
        void set_elasticity(float value) { m_Elasticity = value; }
        bool get_inertia() { return m_Inertia; }
        void set_inertia(bool value) { m_Inertia = value; }
        float get_decelerationRate() { return m_DecelerationRate; }
        void set_decelerationRate(float value) { m_DecelerationRate = value; }
        float get_scrollSensitivity() { return m_ScrollSensitivity; }
        void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
        RectTransform* get_viewport() { return m_Viewport.Get(); }
        void set_viewport(RectTransform* value);
        Scrollbar* get_horizontalScrollbar() { return m_HorizontalScrollbar.Get(); }
        void set_horizontalScrollbar(Scrollbar* value);
        Scrollbar* get_verticalScrollbar() { return m_VerticalScrollbar.Get(); }
        void set_verticalScrollbar(Scrollbar* value);
        ScrollbarVisibility get_horizontalScrollbarVisibility() { return m_HorizontalScrollbarVisibility; }
        void set_horizontalScrollbarVisibility(ScrollbarVisibility value);
        ScrollbarVisibility get_verticalScrollbarVisibility() { return m_VerticalScrollbarVisibility; }
        void set_verticalScrollbarVisibility(ScrollbarVisibility value);
        float get_horizontalScrollbarSpacing() { return m_HorizontalScrollbarSpacing; }
        void set_horizontalScrollbarSpacing(float value);
        float get_verticalScrollbarSpacing() { return m_VerticalScrollbarSpacing; }
        void set_verticalScrollbarSpacing(float value);
        ScrollRectEvent* get_onValueChanged() { return m_OnValueChanged; }
        void set_onValueChanged(ScrollRectEvent* value) { m_OnValueChanged = value; }
        // Units a second.
        Vector2 get_velocity() { return m_ScrollVelocity; }
        void set_velocity(Vector2 value) { m_ScrollVelocity = value; }
        // Resolved once: the viewport, else the own rect (InvalidCastException
        // when the own transform is no RectTransform). A viewport assigned
        // later changes nothing.
        RectTransform* get_viewRect();
        RectTransform* get_rectTransform();

        // 0 shows the content's left (bottom) end, 1 its right (top) end;
        // outside [0, 1] while over-scrolled. A setter that moves the content
        // by 0.01 or less does nothing.
        Vector2 get_normalizedPosition();
        void set_normalizedPosition(Vector2 value);
        float get_horizontalNormalizedPosition();
        void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
        float get_verticalNormalizedPosition();
        void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
        bool get_hScrollingNeeded();
        bool get_vScrollingNeeded();

        void StopMovement() { m_ScrollVelocity = Vector2(0.0F, 0.0F); }

        // ICanvasElement.
        virtual void Rebuild(CanvasUpdate executing);
        virtual void LayoutComplete() {}
        virtual void GraphicUpdateComplete() {}

        // ILayoutElement: asks for nothing.
        virtual void CalculateLayoutInputHorizontal() {}
        virtual void CalculateLayoutInputVertical() {}
        virtual float get_minWidth() { return -1.0F; }
        virtual float get_preferredWidth() { return -1.0F; }
        virtual float get_flexibleWidth() { return -1.0F; }
        virtual float get_minHeight() { return -1.0F; }
        virtual float get_preferredHeight() { return -1.0F; }
        virtual float get_flexibleHeight() { return -1.0F; }
        virtual int32_t get_layoutPriority() { return -1; }
        // ILayoutGroup: the view and the scrollbars.
        virtual void SetLayoutHorizontal();
        virtual void SetLayoutVertical();

        bool IsActive() override;
        void OnEnable() override;
        void OnDisable() override;
        void OnRectTransformDimensionsChange() override { SetDirty(); }

        virtual void OnInitializePotentialDrag(EventSystems::PointerEventData* eventData);
        virtual void OnBeginDrag(EventSystems::PointerEventData* eventData);
        virtual void OnEndDrag(EventSystems::PointerEventData* eventData);
        virtual void OnDrag(EventSystems::PointerEventData* eventData);
        virtual void OnScroll(EventSystems::PointerEventData* data);
        virtual void LateUpdate();

        // Writes the position (keeping the disabled axes) when it differs.
        virtual void SetContentAnchoredPosition(Vector2 position);
        void SetNormalizedPosition(float value, int32_t axis);
        // The scrollbars' listeners.
        void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
        void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
        // How far the content, moved by delta, must move back to keep to the
        // movement type; zero when unrestricted.
        Vector2 CalculateOffset(Vector2 delta);
        static float RubberDelta(float overStretching, float viewSize);

    private:
        void EnsureLayoutHasRebuilt();
        void UpdateCachedData();
        void UpdatePrevData();
        void UpdateScrollbars(Vector2 offset);
        void UpdateScrollbarVisibility();
        void UpdateScrollbarLayout();
        void UpdateBounds();
        // The content's corners in the view's space (empty without content).
        Bounds GetBounds();
        void SetDirty();
        void SetDirtyCaching();
        void SwapListener(ObjectRef<Scrollbar>& field, Scrollbar* value, int32_t axis);
        void Listen(Scrollbar* scrollbar, int32_t axis, bool add);
    };

    void RegisterScrollRectClasses(Vu2RidImage* image, const char* nameSpace);
}
