#include "UIFramework/Controls/ScrollRect.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Matrix4x4.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Time.h"
#include "EngineScriptingAPI/UI/Canvas.h"
#include "EngineScriptingAPI/UI/RectTransformUtility.h"
#include "UIFramework/Controls/AxisControl.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/NestedEnums.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/Layout/LayoutInterfaces.h"
#include "UIFramework/Layout/LayoutRebuilder.h"

namespace ZuvevEngine::UI
{
    using Detail::On;
    using EventSystems::PointerEventData;

    namespace
    {
        Vector2 XY(const Vector3& v) { return Vector2(v.x, v.y); }
        // A rect transform's rect as bounds in its own space (z 0).
        Bounds AreaOf(RectTransform* rect)
        {
            Rect r = rect->get_rect();
            return Bounds(Vector3(r.get_center().x, r.get_center().y, 0.0F), Vector3(r.get_width(), r.get_height(), 0.0F));
        }
        bool Primary(PointerEventData* eventData) { return eventData->get_button() == EventSystems::InputButton::Left; }
    }

    void ScrollRect::Ctor()
    {
        m_Horizontal = true;
        m_Vertical = true;
        m_MovementType = MovementType::Elastic;
        m_Elasticity = 0.1F;
        m_Inertia = true;
        m_DecelerationRate = 0.135F;
        m_ScrollSensitivity = 1.0F;
        m_OnValueChanged = Vu2Rid::New<ScrollRectEvent>();
        m_CornerScratch = Vu2Rid::ArrayOf<Vector3>::New(4);
        Super::Ctor();
    }

    RectTransform* ScrollRect::get_viewRect()
    {
        if (!m_CachedViewRect)
            m_CachedViewRect = m_Viewport;
        if (!m_CachedViewRect)
            m_CachedViewRect = Vu2Rid::Cast<RectTransform>(get_transform());
        return m_CachedViewRect.Get();
    }

    RectTransform* ScrollRect::get_rectTransform()
    {
        if (!m_CachedRect)
            m_CachedRect = GetComponent<RectTransform>();
        return m_CachedRect.Get();
    }

    void ScrollRect::set_viewport(RectTransform* value)
    {
        m_Viewport = value;
        SetDirtyCaching();
    }

    void ScrollRect::Listen(Scrollbar* scrollbar, int32_t axis, bool add)
    {
        if (!ObjectRef<Scrollbar>(scrollbar))
            return;
        Events::ZuvevAction<float>* listener = axis == 0
                                                   ? Vu2Rid::NewDelegate<Events::ZuvevAction<float>, &ScrollRect::SetHorizontalNormalizedPosition>(this)
                                                   : Vu2Rid::NewDelegate<Events::ZuvevAction<float>, &ScrollRect::SetVerticalNormalizedPosition>(this);
        if (add)
            scrollbar->get_onValueChanged()->AddListener(listener);
        else
            scrollbar->get_onValueChanged()->RemoveListener(listener);
    }

    void ScrollRect::SwapListener(ObjectRef<Scrollbar>& field, Scrollbar* value, int32_t axis)
    {
        Listen(field.Get(), axis, false);
        field = value;
        Listen(value, axis, true);
        SetDirtyCaching();
    }

    void ScrollRect::set_horizontalScrollbar(Scrollbar* value) { SwapListener(m_HorizontalScrollbar, value, 0); }
    void ScrollRect::set_verticalScrollbar(Scrollbar* value) { SwapListener(m_VerticalScrollbar, value, 1); }

    void ScrollRect::set_horizontalScrollbarVisibility(ScrollbarVisibility value)
    {
        m_HorizontalScrollbarVisibility = value;
        SetDirtyCaching();
    }
    void ScrollRect::set_verticalScrollbarVisibility(ScrollbarVisibility value)
    {
        m_VerticalScrollbarVisibility = value;
        SetDirtyCaching();
    }
    void ScrollRect::set_horizontalScrollbarSpacing(float value)
    {
        m_HorizontalScrollbarSpacing = value;
        SetDirty();
    }
    void ScrollRect::set_verticalScrollbarSpacing(float value)
    {
        m_VerticalScrollbarSpacing = value;
        SetDirty();
    }

    void ScrollRect::Rebuild(CanvasUpdate executing)
    {
        if (executing == CanvasUpdate::Prelayout)
            UpdateCachedData();
        if (executing == CanvasUpdate::PostLayout)
        {
            UpdateBounds();
            UpdateScrollbars(Vector2(0.0F, 0.0F));
            UpdatePrevData();
            m_LayoutRebuiltOnce = true;
        }
    }

    void ScrollRect::UpdateCachedData()
    {
        Transform* own = get_transform();
        m_HBarRect = m_HorizontalScrollbar ? Vu2Rid::As<RectTransform>(m_HorizontalScrollbar->get_transform()) : nullptr;
        m_VBarRect = m_VerticalScrollbar ? Vu2Rid::As<RectTransform>(m_VerticalScrollbar->get_transform()) : nullptr;
        ObjectRef<Transform> ownRef(own);
        bool viewIsChild = ObjectRef<Transform>(get_viewRect()->get_parent()) == ownRef;
        bool hIsChild = !m_HBarRect || ObjectRef<Transform>(m_HBarRect->get_parent()) == ownRef;
        bool vIsChild = !m_VBarRect || ObjectRef<Transform>(m_VBarRect->get_parent()) == ownRef;
        bool allChildren = viewIsChild && hIsChild && vIsChild;
        m_HBarExpandsView = allChildren && m_HBarRect && m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
        m_VBarExpandsView = allChildren && m_VBarRect && m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
        m_HBarHeight = m_HBarRect ? m_HBarRect->get_rect().get_height() : 0.0F;
        m_VBarWidth = m_VBarRect ? m_VBarRect->get_rect().get_width() : 0.0F;
    }

    void ScrollRect::OnEnable()
    {
        Super::OnEnable();
        Listen(m_HorizontalScrollbar.Get(), 0, true);
        Listen(m_VerticalScrollbar.Get(), 1, true);
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
    }

    void ScrollRect::OnDisable()
    {
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
        Listen(m_HorizontalScrollbar.Get(), 0, false);
        Listen(m_VerticalScrollbar.Get(), 1, false);
        m_LayoutRebuiltOnce = false;
        m_DrivenTracker.Clear();
        m_ScrollVelocity = Vector2(0.0F, 0.0F);
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
        Super::OnDisable();
    }

    bool ScrollRect::IsActive() { return Super::IsActive() && m_Content; }

    void ScrollRect::EnsureLayoutHasRebuilt()
    {
        if (!m_LayoutRebuiltOnce && !CanvasUpdateRegistry::IsRebuildingLayout())
            Canvas::ForceUpdateCanvases();
    }

    void ScrollRect::OnScroll(PointerEventData* data)
    {
        if (!IsActive())
            return;
        EnsureLayoutHasRebuilt();
        UpdateBounds();
        Vector2 delta = data->get_scrollDelta();
        delta.y = -delta.y;
        if (m_Vertical && !m_Horizontal)
        {
            if (std::fabs(delta.x) > std::fabs(delta.y))
                delta.y = delta.x;
            delta.x = 0.0F;
        }
        if (m_Horizontal && !m_Vertical)
        {
            if (std::fabs(delta.y) > std::fabs(delta.x))
                delta.x = delta.y;
            delta.y = 0.0F;
        }
        Vector2 anchored = m_Content->get_anchoredPosition();
        Vector2 position = anchored + delta * m_ScrollSensitivity;
        if (m_MovementType == MovementType::Clamped)
            position = position + CalculateOffset(position - anchored);
        SetContentAnchoredPosition(position);
        UpdateBounds();
    }

    void ScrollRect::OnInitializePotentialDrag(PointerEventData* eventData)
    {
        if (Primary(eventData))
            m_ScrollVelocity = Vector2(0.0F, 0.0F);
    }

    void ScrollRect::OnBeginDrag(PointerEventData* eventData)
    {
        if (!Primary(eventData) || !IsActive())
            return;
        UpdateBounds();
        m_PointerStartLocal = Vector2(0.0F, 0.0F);
        RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->get_position(), eventData->get_pressEventCamera(),
                                                                 m_PointerStartLocal);
        m_ContentPositionAtDragStart = m_Content->get_anchoredPosition();
        m_IsDragging = true;
    }

    void ScrollRect::OnEndDrag(PointerEventData* eventData)
    {
        if (Primary(eventData))
            m_IsDragging = false;
    }

    void ScrollRect::OnDrag(PointerEventData* eventData)
    {
        if (!Primary(eventData) || !IsActive())
            return;
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->get_position(), eventData->get_pressEventCamera(), local))
            return;
        UpdateBounds();
        Vector2 position = m_ContentPositionAtDragStart + (local - m_PointerStartLocal);
        Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
        position = position + offset;
        if (m_MovementType == MovementType::Elastic)
        {
            Vector3 viewSize = m_ViewArea.get_size();
            if (offset.x != 0.0F)
                position.x = position.x - RubberDelta(offset.x, viewSize.x);
            if (offset.y != 0.0F)
                position.y = position.y - RubberDelta(offset.y, viewSize.y);
        }
        SetContentAnchoredPosition(position);
    }

    void ScrollRect::SetContentAnchoredPosition(Vector2 position)
    {
        Vector2 anchored = m_Content->get_anchoredPosition();
        if (!m_Horizontal)
            position.x = anchored.x;
        if (!m_Vertical)
            position.y = anchored.y;
        if (position != anchored)
        {
            m_Content->set_anchoredPosition(position);
            UpdateBounds();
        }
    }

    void ScrollRect::LateUpdate()
    {
        if (!m_Content)
            return;
        EnsureLayoutHasRebuilt();
        UpdateScrollbarVisibility();
        UpdateBounds();
        float deltaTime = Time::get_unscaledDeltaTime();
        Vector2 offset = CalculateOffset(Vector2(0.0F, 0.0F));
        Vector2 anchored = m_Content->get_anchoredPosition();
        if (!m_IsDragging && (offset != Vector2(0.0F, 0.0F) || m_ScrollVelocity != Vector2(0.0F, 0.0F)))
        {
            Vector2 position = anchored;
            for (int32_t axis = 0; axis < 2; ++axis)
            {
                float& speed = On(m_ScrollVelocity, axis);
                if (m_MovementType == MovementType::Elastic && On(offset, axis) != 0.0F)
                    On(position, axis) = Mathf::SmoothDamp(On(anchored, axis), On(anchored, axis) + On(offset, axis), speed, m_Elasticity,
                                                           std::numeric_limits<float>::infinity(), deltaTime);
                else if (m_Inertia)
                {
                    speed *= Mathf::Pow(m_DecelerationRate, deltaTime);
                    if (std::fabs(speed) < 1.0F)
                        speed = 0.0F;
                    On(position, axis) += speed * deltaTime;
                }
                else
                    speed = 0.0F;
            }
            if (m_ScrollVelocity != Vector2(0.0F, 0.0F))
            {
                if (m_MovementType == MovementType::Clamped)
                {
                    offset = CalculateOffset(position - anchored);
                    position = position + offset;
                }
                SetContentAnchoredPosition(position);
                anchored = m_Content->get_anchoredPosition();
            }
        }
        // A paused frame (no unscaled time) gives no drag speed: the velocity keeps its value.
        if (m_IsDragging && m_Inertia && deltaTime > 0.0F)
        {
            Vector2 newVelocity = (anchored - m_LastContentPosition) / deltaTime;
            m_ScrollVelocity = m_ScrollVelocity + (newVelocity - m_ScrollVelocity) * Mathf::Clamp01(deltaTime * 10.0F);
        }
        if (m_ViewArea != m_LastViewArea || m_ContentArea != m_LastContentArea || anchored != m_LastContentPosition)
        {
            UpdateScrollbars(offset);
            m_OnValueChanged->Invoke(get_normalizedPosition());
            UpdatePrevData();
        }
    }

    void ScrollRect::UpdatePrevData()
    {
        m_LastContentPosition = m_Content ? m_Content->get_anchoredPosition() : Vector2(0.0F, 0.0F);
        m_LastViewArea = m_ViewArea;
        m_LastContentArea = m_ContentArea;
    }

    void ScrollRect::UpdateScrollbars(Vector2 offset)
    {
        Vector3 viewSize = m_ViewArea.get_size();
        Vector3 contentSize = m_ContentArea.get_size();
        if (m_HorizontalScrollbar)
        {
            m_HorizontalScrollbar->set_size(contentSize.x > 0.0F ? Mathf::Clamp01((viewSize.x - std::fabs(offset.x)) / contentSize.x) : 1.0F);
            m_HorizontalScrollbar->Set(get_horizontalNormalizedPosition(), true);
        }
        if (m_VerticalScrollbar)
        {
            m_VerticalScrollbar->set_size(contentSize.y > 0.0F ? Mathf::Clamp01((viewSize.y - std::fabs(offset.y)) / contentSize.y) : 1.0F);
            m_VerticalScrollbar->Set(get_verticalNormalizedPosition(), true);
        }
    }

    Vector2 ScrollRect::get_normalizedPosition() { return Vector2(get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()); }

    void ScrollRect::set_normalizedPosition(Vector2 value)
    {
        SetNormalizedPosition(value.x, 0);
        SetNormalizedPosition(value.y, 1);
    }

    namespace
    {
        float NormalizedOn(const Bounds& view, const Bounds& content, int32_t axis)
        {
            float viewMin = On(XY(view.get_min()), axis);
            float contentMin = On(XY(content.get_min()), axis);
            float viewSize = On(XY(view.get_size()), axis);
            float contentSize = On(XY(content.get_size()), axis);
            if (contentSize <= viewSize)
                return viewMin > contentMin ? 1.0F : 0.0F;
            return (viewMin - contentMin) / (contentSize - viewSize);
        }
    }

    float ScrollRect::get_horizontalNormalizedPosition()
    {
        UpdateBounds();
        return NormalizedOn(m_ViewArea, m_ContentArea, 0);
    }

    float ScrollRect::get_verticalNormalizedPosition()
    {
        UpdateBounds();
        return NormalizedOn(m_ViewArea, m_ContentArea, 1);
    }

    void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
    {
        EnsureLayoutHasRebuilt();
        UpdateBounds();
        float hidden = On(XY(m_ContentArea.get_size()), axis) - On(XY(m_ViewArea.get_size()), axis);
        float wantedMin = On(XY(m_ViewArea.get_min()), axis) - value * hidden;
        Vector3 local = m_Content->get_localPosition();
        float current = axis == 0 ? local.x : local.y;
        float newLocal = current + wantedMin - On(XY(m_ContentArea.get_min()), axis);
        if (std::fabs(current - newLocal) > 0.01F)
        {
            (axis == 0 ? local.x : local.y) = newLocal;
            m_Content->set_localPosition(local);
            On(m_ScrollVelocity, axis) = 0.0F;
            UpdateBounds();
        }
    }

    float ScrollRect::RubberDelta(float overStretching, float viewSize)
    {
        return (1.0F - 1.0F / (std::fabs(overStretching) * 0.55F / viewSize + 1.0F)) * viewSize * Mathf::Sign(overStretching);
    }

    bool ScrollRect::get_hScrollingNeeded()
    {
        if (!Application::get_isPlaying())
            return true;
        return m_ContentArea.get_size().x > m_ViewArea.get_size().x + 0.01F;
    }

    bool ScrollRect::get_vScrollingNeeded()
    {
        if (!Application::get_isPlaying())
            return true;
        return m_ContentArea.get_size().y > m_ViewArea.get_size().y + 0.01F;
    }

    void ScrollRect::SetLayoutHorizontal()
    {
        m_DrivenTracker.Clear();
        RectTransform* view = get_viewRect();
        const auto recompute = [&] {
            m_ViewArea = AreaOf(view);
            m_ContentArea = GetBounds();
        };
        if (m_HBarExpandsView || m_VBarExpandsView)
        {
            m_DrivenTracker.Add(this, view, static_cast<DrivenTransformProperties>(0x3F06));
            view->set_anchorMin(Vector2(0.0F, 0.0F));
            view->set_anchorMax(Vector2(1.0F, 1.0F));
            view->set_sizeDelta(Vector2(0.0F, 0.0F));
            view->set_anchoredPosition(Vector2(0.0F, 0.0F));
            LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.Get());
            recompute();
        }
        if (m_VBarExpandsView && get_vScrollingNeeded())
        {
            view->set_sizeDelta(Vector2(-(m_VBarWidth + m_VerticalScrollbarSpacing), view->get_sizeDelta().y));
            LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.Get());
            recompute();
        }
        if (m_HBarExpandsView && get_hScrollingNeeded())
        {
            view->set_sizeDelta(Vector2(view->get_sizeDelta().x, -(m_HBarHeight + m_HorizontalScrollbarSpacing)));
            recompute();
        }
        if (m_VBarExpandsView && get_vScrollingNeeded() && view->get_sizeDelta().x == 0.0F && view->get_sizeDelta().y < 0.0F)
            view->set_sizeDelta(Vector2(-(m_VBarWidth + m_VerticalScrollbarSpacing), view->get_sizeDelta().y));
    }

    void ScrollRect::SetLayoutVertical()
    {
        UpdateScrollbarLayout();
        m_ViewArea = AreaOf(get_viewRect());
        m_ContentArea = GetBounds();
    }

    void ScrollRect::UpdateScrollbarVisibility()
    {
        if (m_VerticalScrollbar && m_VerticalScrollbarVisibility != ScrollbarVisibility::Permanent)
        {
            GameObject* bar = m_VerticalScrollbar->get_gameObject();
            bool needed = get_vScrollingNeeded();
            if (bar->get_activeSelf() != needed)
                bar->SetActive(needed);
        }
        if (m_HorizontalScrollbar && m_HorizontalScrollbarVisibility != ScrollbarVisibility::Permanent)
        {
            GameObject* bar = m_HorizontalScrollbar->get_gameObject();
            bool needed = get_hScrollingNeeded();
            if (bar->get_activeSelf() != needed)
                bar->SetActive(needed);
        }
    }

    void ScrollRect::UpdateScrollbarLayout()
    {
        if (m_VBarExpandsView && m_HorizontalScrollbar)
        {
            m_DrivenTracker.Add(this, m_HBarRect.Get(), static_cast<DrivenTransformProperties>(0x1502));
            Vector2 anchorMin = m_HBarRect->get_anchorMin();
            Vector2 anchorMax = m_HBarRect->get_anchorMax();
            m_HBarRect->set_anchorMin(Vector2(0.0F, anchorMin.y));
            m_HBarRect->set_anchorMax(Vector2(1.0F, anchorMax.y));
            m_HBarRect->set_anchoredPosition(Vector2(0.0F, m_HBarRect->get_anchoredPosition().y));
            float width = get_vScrollingNeeded() ? -(m_VBarWidth + m_VerticalScrollbarSpacing) : 0.0F;
            m_HBarRect->set_sizeDelta(Vector2(width, m_HBarRect->get_sizeDelta().y));
        }
        if (m_HBarExpandsView && m_VerticalScrollbar)
        {
            m_DrivenTracker.Add(this, m_VBarRect.Get(), static_cast<DrivenTransformProperties>(0x2A04));
            Vector2 anchorMin = m_VBarRect->get_anchorMin();
            Vector2 anchorMax = m_VBarRect->get_anchorMax();
            m_VBarRect->set_anchorMin(Vector2(anchorMin.x, 0.0F));
            m_VBarRect->set_anchorMax(Vector2(anchorMax.x, 1.0F));
            m_VBarRect->set_anchoredPosition(Vector2(m_VBarRect->get_anchoredPosition().x, 0.0F));
            float height = get_hScrollingNeeded() ? -(m_HBarHeight + m_HorizontalScrollbarSpacing) : 0.0F;
            m_VBarRect->set_sizeDelta(Vector2(m_VBarRect->get_sizeDelta().x, height));
        }
    }

    void ScrollRect::UpdateBounds()
    {
        m_ViewArea = AreaOf(get_viewRect());
        m_ContentArea = GetBounds();
        if (!m_Content)
            return;
        // A content smaller than the view counts as large as the view, grown away from its pivot.
        Vector3 contentSize = m_ContentArea.get_size();
        Vector3 contentPos = m_ContentArea.get_center();
        Vector2 contentPivot = m_Content->get_pivot();
        Vector3 excess = m_ViewArea.get_size() - contentSize;
        if (excess.x > 0.0F)
        {
            contentPos.x -= excess.x * (contentPivot.x - 0.5F);
            contentSize.x = m_ViewArea.get_size().x;
        }
        if (excess.y > 0.0F)
        {
            contentPos.y -= excess.y * (contentPivot.y - 0.5F);
            contentSize.y = m_ViewArea.get_size().y;
        }
        m_ContentArea.set_size(contentSize);
        m_ContentArea.set_center(contentPos);
    }

    Bounds ScrollRect::GetBounds()
    {
        if (!m_Content)
            return Bounds();
        m_Content->GetWorldCorners(m_CornerScratch);
        Matrix4x4 toLocal = get_viewRect()->get_worldToLocalMatrix();
        const float big = std::numeric_limits<float>::max();
        Vector3 vMin(big, big, big);
        Vector3 vMax(-big, -big, -big);
        for (uintptr_t i = 0; i < 4; ++i)
        {
            Vector3 v = toLocal.MultiplyPoint3x4(m_CornerScratch[i]);
            vMin = Vector3::Min(v, vMin);
            vMax = Vector3::Max(v, vMax);
        }
        Bounds bounds(vMin, Vector3(0.0F, 0.0F, 0.0F));
        bounds.Encapsulate(vMax);
        return bounds;
    }

    Vector2 ScrollRect::CalculateOffset(Vector2 delta)
    {
        Vector2 offset(0.0F, 0.0F);
        if (m_MovementType == MovementType::Unrestricted)
            return offset;
        Vector2 min = XY(m_ContentArea.get_min());
        Vector2 max = XY(m_ContentArea.get_max());
        Vector2 viewMin = XY(m_ViewArea.get_min());
        Vector2 viewMax = XY(m_ViewArea.get_max());
        if (m_Horizontal)
        {
            min.x += delta.x;
            max.x += delta.x;
            if (min.x > viewMin.x)
                offset.x = viewMin.x - min.x;
            else if (max.x < viewMax.x)
                offset.x = viewMax.x - max.x;
        }
        if (m_Vertical)
        {
            min.y += delta.y;
            max.y += delta.y;
            if (max.y < viewMax.y)
                offset.y = viewMax.y - max.y;
            else if (min.y > viewMin.y)
                offset.y = viewMin.y - min.y;
        }
        return offset;
    }

    void ScrollRect::SetDirty()
    {
        if (!IsActive())
            return;
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    }

    void ScrollRect::SetDirtyCaching()
    {
        if (!IsActive())
            return;
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
        LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    }

    void RegisterScrollRectClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* movement = Vu2Rid::RegisterEnum<ScrollRect::MovementType>(
            image, nameSpace, "MovementType",
            {{"Unrestricted", ScrollRect::MovementType::Unrestricted}, {"Elastic", ScrollRect::MovementType::Elastic},
             {"Clamped", ScrollRect::MovementType::Clamped}});
        Vu2RidClass* visibility = Vu2Rid::RegisterEnum<ScrollRect::ScrollbarVisibility>(
            image, nameSpace, "ScrollbarVisibility",
            {{"Permanent", ScrollRect::ScrollbarVisibility::Permanent}, {"AutoHide", ScrollRect::ScrollbarVisibility::AutoHide},
             {"AutoHideAndExpandViewport", ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport}});
        Vu2Rid::RegisterClass<ScrollRect::ScrollRectEvent>(image, nameSpace, "ScrollRectEvent");
        Vu2Rid::RegisterClass<ScrollRect>(image, nameSpace, "ScrollRect");
        NestIn<ScrollRect>({movement, visibility});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::ScrollRect::ScrollRectEvent)
{
    c.NestedIn<ZuvevEngine::UI::ScrollRect>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::ScrollRect)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Content));
    Stored(VU2RID_PRIVATE_FIELD(m_Horizontal));
    Stored(VU2RID_PRIVATE_FIELD(m_Vertical));
    Stored(VU2RID_PRIVATE_FIELD(m_MovementType));
    Stored(VU2RID_PRIVATE_FIELD(m_Elasticity));
    Stored(VU2RID_PRIVATE_FIELD(m_Inertia));
    Stored(VU2RID_PRIVATE_FIELD(m_DecelerationRate));
    Stored(VU2RID_PRIVATE_FIELD(m_ScrollSensitivity));
    Stored(VU2RID_PRIVATE_FIELD(m_Viewport));
    Stored(VU2RID_PRIVATE_FIELD(m_HorizontalScrollbar));
    Stored(VU2RID_PRIVATE_FIELD(m_VerticalScrollbar));
    Stored(VU2RID_PRIVATE_FIELD(m_HorizontalScrollbarVisibility));
    Stored(VU2RID_PRIVATE_FIELD(m_VerticalScrollbarVisibility));
    Stored(VU2RID_PRIVATE_FIELD(m_HorizontalScrollbarSpacing));
    Stored(VU2RID_PRIVATE_FIELD(m_VerticalScrollbarSpacing));
    Stored(VU2RID_PRIVATE_FIELD(m_OnValueChanged));
    VU2RID_PRIVATE_FIELD(m_PointerStartLocal);
    VU2RID_PRIVATE_FIELD(m_ContentPositionAtDragStart);
    VU2RID_PRIVATE_FIELD(m_CachedViewRect);
    VU2RID_PRIVATE_FIELD(m_ContentArea);
    VU2RID_PRIVATE_FIELD(m_ViewArea);
    VU2RID_PRIVATE_FIELD(m_ScrollVelocity);
    VU2RID_PRIVATE_FIELD(m_IsDragging);
    VU2RID_PRIVATE_FIELD(m_LastContentPosition);
    VU2RID_PRIVATE_FIELD(m_LastContentArea);
    VU2RID_PRIVATE_FIELD(m_LastViewArea);
    VU2RID_PRIVATE_FIELD(m_LayoutRebuiltOnce);
    VU2RID_PRIVATE_FIELD(m_HBarExpandsView);
    VU2RID_PRIVATE_FIELD(m_VBarExpandsView);
    VU2RID_PRIVATE_FIELD(m_HBarHeight);
    VU2RID_PRIVATE_FIELD(m_VBarWidth);
    VU2RID_PRIVATE_FIELD(m_CachedRect);
    VU2RID_PRIVATE_FIELD(m_HBarRect);
    VU2RID_PRIVATE_FIELD(m_VBarRect);
    VU2RID_PRIVATE_FIELD(m_DrivenTracker);
    VU2RID_PRIVATE_FIELD(m_CornerScratch);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_content);
    VU2RID_METHOD(set_content);
    VU2RID_METHOD(get_horizontal);
    VU2RID_METHOD(set_horizontal);
    VU2RID_METHOD(get_vertical);
    VU2RID_METHOD(set_vertical);
    VU2RID_METHOD(get_movementType);
    VU2RID_METHOD(set_movementType);
    VU2RID_METHOD(get_elasticity);
    VU2RID_METHOD(set_elasticity);
    VU2RID_METHOD(get_inertia);
    VU2RID_METHOD(set_inertia);
    VU2RID_METHOD(get_decelerationRate);
    VU2RID_METHOD(set_decelerationRate);
    VU2RID_METHOD(get_scrollSensitivity);
    VU2RID_METHOD(set_scrollSensitivity);
    VU2RID_METHOD(get_viewport);
    VU2RID_METHOD(set_viewport);
    VU2RID_METHOD(get_horizontalScrollbar);
    VU2RID_METHOD(set_horizontalScrollbar);
    VU2RID_METHOD(get_verticalScrollbar);
    VU2RID_METHOD(set_verticalScrollbar);
    VU2RID_METHOD(get_horizontalScrollbarVisibility);
    VU2RID_METHOD(set_horizontalScrollbarVisibility);
    VU2RID_METHOD(get_verticalScrollbarVisibility);
    VU2RID_METHOD(set_verticalScrollbarVisibility);
    VU2RID_METHOD(get_horizontalScrollbarSpacing);
    VU2RID_METHOD(set_horizontalScrollbarSpacing);
    VU2RID_METHOD(get_verticalScrollbarSpacing);
    VU2RID_METHOD(set_verticalScrollbarSpacing);
    VU2RID_METHOD(get_onValueChanged);
    VU2RID_METHOD(set_onValueChanged);
    VU2RID_METHOD(get_velocity);
    VU2RID_METHOD(set_velocity);
    VU2RID_METHOD(get_viewRect);
    VU2RID_METHOD(get_rectTransform);
    VU2RID_METHOD(get_normalizedPosition);
    VU2RID_METHOD(set_normalizedPosition);
    VU2RID_METHOD(get_horizontalNormalizedPosition);
    VU2RID_METHOD(set_horizontalNormalizedPosition);
    VU2RID_METHOD(get_verticalNormalizedPosition);
    VU2RID_METHOD(set_verticalNormalizedPosition);
    VU2RID_METHOD(get_hScrollingNeeded);
    VU2RID_METHOD(get_vScrollingNeeded);
    VU2RID_METHOD(StopMovement);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_VIRTUAL(CalculateLayoutInputHorizontal);
    VU2RID_VIRTUAL(CalculateLayoutInputVertical);
    VU2RID_VIRTUAL(get_minWidth);
    VU2RID_VIRTUAL(get_preferredWidth);
    VU2RID_VIRTUAL(get_flexibleWidth);
    VU2RID_VIRTUAL(get_minHeight);
    VU2RID_VIRTUAL(get_preferredHeight);
    VU2RID_VIRTUAL(get_flexibleHeight);
    VU2RID_VIRTUAL(get_layoutPriority);
    VU2RID_VIRTUAL(SetLayoutHorizontal);
    VU2RID_VIRTUAL(SetLayoutVertical);
    VU2RID_VIRTUAL(IsActive);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnRectTransformDimensionsChange);
    VU2RID_VIRTUAL(OnInitializePotentialDrag);
    VU2RID_VIRTUAL(OnBeginDrag);
    VU2RID_VIRTUAL(OnEndDrag);
    VU2RID_VIRTUAL(OnDrag);
    VU2RID_VIRTUAL(OnScroll);
    VU2RID_VIRTUAL(LateUpdate);
    VU2RID_VIRTUAL(SetContentAnchoredPosition);
    VU2RID_METHOD(SetNormalizedPosition);
    VU2RID_METHOD(SetHorizontalNormalizedPosition);
    VU2RID_METHOD(SetVerticalNormalizedPosition);
    VU2RID_METHOD(CalculateOffset);
    VU2RID_METHOD(RubberDelta);
    VU2RID_PRIVATE_METHOD(EnsureLayoutHasRebuilt);
    VU2RID_PRIVATE_METHOD(UpdateCachedData);
    VU2RID_PRIVATE_METHOD(UpdatePrevData);
    VU2RID_PRIVATE_METHOD(UpdateScrollbars);
    VU2RID_PRIVATE_METHOD(UpdateScrollbarVisibility);
    VU2RID_PRIVATE_METHOD(UpdateScrollbarLayout);
    VU2RID_PRIVATE_METHOD(UpdateBounds);
    VU2RID_PRIVATE_METHOD(GetBounds);
    VU2RID_PRIVATE_METHOD(SetDirty);
    VU2RID_PRIVATE_METHOD(SetDirtyCaching);
    c.Implements<ZuvevEngine::EventSystems::IInitializePotentialDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IBeginDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IEndDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IDragHandler>();
    c.Implements<ZuvevEngine::EventSystems::IScrollHandler>();
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
    c.Implements<ZuvevEngine::UI::ILayoutElement>();
    c.Implements<ZuvevEngine::UI::ILayoutController>();
    c.Implements<ZuvevEngine::UI::ILayoutGroup>();
    c.Attribute<ZuvevEngine::SelectionBaseAttribute>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Scroll Rect", 37);
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
}
