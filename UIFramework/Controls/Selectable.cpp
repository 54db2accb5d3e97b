#include "UIFramework/Controls/Selectable.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/EventSystem/EventInterfaces.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Utility/SetPropertyUtility.h"

namespace ZuvevEngine::UI
{
    using EventSystems::AxisEventData;
    using EventSystems::BaseEventData;
    using EventSystems::PointerEventData;

    Selectable::SelectableList* Selectable::s_EnabledSelectables;

    namespace
    {
        // The current event system; a call without one fails as a null reference.
        EventSystems::EventSystem* CurrentEventSystem()
        {
            EventSystems::EventSystem* current = EventSystems::EventSystem::get_current();
            if (!ObjectRef<EventSystems::EventSystem>(current))
                Vu2Rid::RaiseNullReference();
            return current;
        }
    }

    void Navigation::set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    void Navigation::set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    void Navigation::set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    void Navigation::set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }

    Navigation Navigation::get_defaultNavigation()
    {
        Navigation navigation{};
        navigation.m_Mode = Mode::Automatic;
        return navigation;
    }

    void Selectable::Ctor()
    {
        m_Navigation = Navigation::get_defaultNavigation();
        m_Transition = Transition::ColorTint;
        m_Colors = ColorBlock::get_defaultColorBlock();
        m_AnimationTriggers = Vu2Rid::New<AnimationTriggers>();
        m_Interactable = true;
        m_GroupsPermitInteraction = true;
        m_CanvasGroupScratch = Vu2Rid::New<CanvasGroupList>();
        Super::Ctor();
    }

    Selectable::SelectableList* Selectable::get_allSelectables()
    {
        if (s_EnabledSelectables == nullptr)
            s_EnabledSelectables = Vu2Rid::New<SelectableList>();
        return s_EnabledSelectables;
    }

    void Selectable::set_navigation(Navigation value)
    {
        if (SetPropertyUtility::SetStruct(m_Navigation, value))
            OnSetProperty();
    }
    void Selectable::set_transition(Transition value)
    {
        if (SetPropertyUtility::SetStruct(m_Transition, value))
            OnSetProperty();
    }
    void Selectable::set_colors(ColorBlock value)
    {
        if (SetPropertyUtility::SetStruct(m_Colors, value))
            OnSetProperty();
    }
    void Selectable::set_spriteState(SpriteState value)
    {
        if (SetPropertyUtility::SetStruct(m_SpriteState, value))
            OnSetProperty();
    }
    void Selectable::set_animationTriggers(AnimationTriggers* value)
    {
        if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
            OnSetProperty();
    }
    void Selectable::set_targetGraphic(Graphic* value)
    {
        if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
            OnSetProperty();
    }
    void Selectable::set_interactable(bool value)
    {
        if (SetPropertyUtility::SetStruct(m_Interactable, value))
            OnSetProperty();
    }

    void Selectable::OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }

    Image* Selectable::get_image() { return m_TargetGraphic ? Vu2Rid::As<Image>(m_TargetGraphic.Get()) : nullptr; }
    void Selectable::set_image(Image* value) { m_TargetGraphic = value; }

    void Selectable::DoSpriteSwap(Sprite* newSprite)
    {
        Image* target = get_image();
        if (target == nullptr)
            return;
        target->set_overrideSprite(newSprite);
    }

    Animator* Selectable::get_animator() { return GetComponent<Animator>(); }

    bool Selectable::IsInteractable() { return m_GroupsPermitInteraction && m_Interactable; }

    void Selectable::Awake()
    {
        if (!m_TargetGraphic)
            m_TargetGraphic = GetComponent<Graphic>();
    }

    void Selectable::OnEnable()
    {
        Super::OnEnable();
        get_allSelectables()->Add(this);
        // A control enabled below a group that forbids interaction hears of
        // no group change: look at the groups now.
        m_GroupsPermitInteraction = GroupsAllowInteraction();
        m_SelectionState = get_hasSelection() ? SelectionState::Highlighted : SelectionState::Normal;
        InternalEvaluateAndTransitionToSelectionState(true);
    }

    void Selectable::OnDisable()
    {
        get_allSelectables()->Remove(this);
        InstantClearState();
        Super::OnDisable();
    }

    void Selectable::OnTransformParentChanged()
    {
        Super::OnTransformParentChanged();
        OnCanvasGroupChanged();
    }

    void Selectable::OnDidApplyAnimationProperties() { OnSetProperty(); }

    bool Selectable::GroupsAllowInteraction()
    {
        bool allow = true;
        for (Transform* t = get_transform(); ObjectRef<Transform>(t); t = t->get_parent())
        {
            t->GetComponents<CanvasGroup>(m_CanvasGroupScratch);
            bool stop = false;
            for (int32_t i = 0; i < m_CanvasGroupScratch->get_Count(); ++i)
            {
                CanvasGroup* group = m_CanvasGroupScratch->get_Item(i);
                if (!group->get_interactable())
                {
                    allow = false;
                    stop = true;
                }
                if (group->get_ignoreParentGroups())
                    stop = true;
            }
            if (stop)
                break;
        }
        m_CanvasGroupScratch->Clear();
        return allow;
    }

    void Selectable::OnCanvasGroupChanged()
    {
        bool allow = GroupsAllowInteraction();
        if (allow == m_GroupsPermitInteraction)
            return;
        m_GroupsPermitInteraction = allow;
        OnSetProperty();
    }

    void Selectable::InstantClearState()
    {
        System::String* trigger = m_AnimationTriggers->get_normalTrigger();
        set_isPointerInside(false);
        set_isPointerDown(false);
        set_hasSelection(false);
        switch (m_Transition)
        {
        case Transition::ColorTint:
            StartColorTween(Color(1.0F, 1.0F, 1.0F, 1.0F), true);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(nullptr);
            break;
        case Transition::Animation:
            TriggerAnimation(trigger);
            break;
        default:
            break;
        }
    }

    void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
    {
        SelectionState state = m_SelectionState;
        if (IsActive() && !IsInteractable())
            state = SelectionState::Disabled;
        DoStateTransition(state, instant);
    }

    void Selectable::DoStateTransition(SelectionState state, bool instant)
    {
        Color tint(0.0F, 0.0F, 0.0F, 1.0F);
        Sprite* sprite = nullptr;
        System::String* trigger = System::String::get_Empty();
        switch (state)
        {
        case SelectionState::Normal:
            tint = m_Colors.m_NormalColor;
            trigger = m_AnimationTriggers->get_normalTrigger();
            break;
        case SelectionState::Highlighted:
            tint = m_Colors.m_HighlightedColor;
            sprite = m_SpriteState.get_highlightedSprite();
            trigger = m_AnimationTriggers->get_highlightedTrigger();
            break;
        case SelectionState::Pressed:
            tint = m_Colors.m_PressedColor;
            sprite = m_SpriteState.get_pressedSprite();
            trigger = m_AnimationTriggers->get_pressedTrigger();
            break;
        case SelectionState::Disabled:
            tint = m_Colors.m_DisabledColor;
            sprite = m_SpriteState.get_disabledSprite();
            trigger = m_AnimationTriggers->get_disabledTrigger();
            break;
        }
        if (!get_gameObject()->get_activeInHierarchy())
            return;
        switch (m_Transition)
        {
        case Transition::ColorTint:
            StartColorTween(tint * m_Colors.m_ColorMultiplier, instant);
            break;
        case Transition::SpriteSwap:
            DoSpriteSwap(sprite);
            break;
        case Transition::Animation:
            TriggerAnimation(trigger);
            break;
        default:
            break;
        }
    }

    void Selectable::StartColorTween(Color targetColor, bool instant)
    {
        if (!m_TargetGraphic)
            return;
        m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0F : m_Colors.m_FadeDuration, true, true);
    }

    void Selectable::TriggerAnimation(System::String* triggerName)
    {
        Animator* animator = get_animator();
        if (!ObjectRef<Animator>(animator) || !animator->get_isActiveAndEnabled() || !ObjectRef<RuntimeAnimatorController>(animator->get_runtimeAnimatorController()) ||
            System::String::IsNullOrEmpty(triggerName))
            return;
        animator->ResetTrigger(m_AnimationTriggers->get_normalTrigger());
        animator->ResetTrigger(m_AnimationTriggers->get_pressedTrigger());
        animator->ResetTrigger(m_AnimationTriggers->get_highlightedTrigger());
        animator->ResetTrigger(m_AnimationTriggers->get_disabledTrigger());
        animator->SetTrigger(triggerName);
    }

    bool Selectable::IsPressed() { return IsActive() && get_isPointerInside() && get_isPointerDown(); }

    bool Selectable::IsHighlighted(BaseEventData* eventData)
    {
        if (!IsActive() || IsPressed())
            return false;
        bool selected = get_hasSelection();
        PointerEventData* pointer = Vu2Rid::As<PointerEventData>(eventData);
        if (pointer == nullptr)
            return selected || get_isPointerInside();
        ObjectRef<GameObject> press(pointer->get_pointerPress());
        bool pressedHere = press == ObjectRef<GameObject>(get_gameObject());
        bool down = get_isPointerDown();
        bool inside = get_isPointerInside();
        return selected || (down && !inside && pressedHere) || (!down && inside && pressedHere) || (!down && inside && !press);
    }

    void Selectable::UpdateSelectionState(BaseEventData* eventData)
    {
        if (IsPressed())
            m_SelectionState = SelectionState::Pressed;
        else if (IsHighlighted(eventData))
            m_SelectionState = SelectionState::Highlighted;
        else
            m_SelectionState = SelectionState::Normal;
    }

    void Selectable::EvaluateAndTransitionToSelectionState(BaseEventData* eventData)
    {
        if (!IsActive())
            return;
        UpdateSelectionState(eventData);
        InternalEvaluateAndTransitionToSelectionState(false);
    }

    void Selectable::OnPointerDown(PointerEventData* eventData)
    {
        if (eventData->get_button() != EventSystems::InputButton::Left)
            return;
        if (IsInteractable() && m_Navigation.m_Mode != Navigation::Mode::None)
            CurrentEventSystem()->SetSelectedGameObject(get_gameObject(), eventData);
        set_isPointerDown(true);
        EvaluateAndTransitionToSelectionState(eventData);
    }

    void Selectable::OnPointerUp(PointerEventData* eventData)
    {
        if (eventData->get_button() != EventSystems::InputButton::Left)
            return;
        set_isPointerDown(false);
        EvaluateAndTransitionToSelectionState(eventData);
    }

    void Selectable::OnPointerEnter(PointerEventData* eventData)
    {
        set_isPointerInside(true);
        EvaluateAndTransitionToSelectionState(eventData);
    }

    void Selectable::OnPointerExit(PointerEventData* eventData)
    {
        set_isPointerInside(false);
        EvaluateAndTransitionToSelectionState(eventData);
    }

    void Selectable::OnSelect(BaseEventData* eventData)
    {
        set_hasSelection(true);
        EvaluateAndTransitionToSelectionState(eventData);
    }

    void Selectable::OnDeselect(BaseEventData* eventData)
    {
        set_hasSelection(false);
        EvaluateAndTransitionToSelectionState(eventData);
    }

    void Selectable::Select()
    {
        EventSystems::EventSystem* current = CurrentEventSystem();
        if (current->get_alreadySelecting())
            return;
        current->SetSelectedGameObject(get_gameObject());
    }

    void Selectable::OnMove(AxisEventData* eventData)
    {
        switch (eventData->get_moveDir())
        {
        case EventSystems::MoveDirection::Left:
            Navigate(eventData, FindSelectableOnLeft());
            break;
        case EventSystems::MoveDirection::Up:
            Navigate(eventData, FindSelectableOnUp());
            break;
        case EventSystems::MoveDirection::Right:
            Navigate(eventData, FindSelectableOnRight());
            break;
        case EventSystems::MoveDirection::Down:
            Navigate(eventData, FindSelectableOnDown());
            break;
        default:
            break;
        }
    }

    void Selectable::Navigate(AxisEventData* eventData, Selectable* target)
    {
        if (ObjectRef<Selectable>(target) && IsActive())
            eventData->set_selectedObject(target->get_gameObject());
    }

    namespace
    {
        bool Bit(Navigation::Mode mode, int32_t bit) { return (static_cast<int32_t>(mode) & bit) != 0 && mode != Navigation::Mode::Explicit; }
    }

    Selectable* Selectable::FindSelectableOn(Selectable* explicitNeighbour, int32_t modeBit, Vector3 localDirection)
    {
        if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
            return explicitNeighbour;
        return Bit(m_Navigation.m_Mode, modeBit) ? FindSelectable(get_transform()->get_rotation() * localDirection) : nullptr;
    }
    Selectable* Selectable::FindSelectableOnLeft() { return FindSelectableOn(m_Navigation.m_SelectOnLeft.Get(), 1, Vector3(-1.0F, 0.0F, 0.0F)); }
    Selectable* Selectable::FindSelectableOnRight() { return FindSelectableOn(m_Navigation.m_SelectOnRight.Get(), 1, Vector3(1.0F, 0.0F, 0.0F)); }
    Selectable* Selectable::FindSelectableOnUp() { return FindSelectableOn(m_Navigation.m_SelectOnUp.Get(), 2, Vector3(0.0F, 1.0F, 0.0F)); }
    Selectable* Selectable::FindSelectableOnDown() { return FindSelectableOn(m_Navigation.m_SelectOnDown.Get(), 2, Vector3(0.0F, -1.0F, 0.0F)); }

    Vector3 Selectable::GetPointOnRectEdge(RectTransform* rect, Vector2 dir)
    {
        if (!ObjectRef<RectTransform>(rect))
            return Vector3(0.0F, 0.0F, 0.0F);
        if (dir.x != 0.0F || dir.y != 0.0F)
        {
            float larger = std::max(std::fabs(dir.x), std::fabs(dir.y));
            dir = Vector2(dir.x / larger, dir.y / larger);
        }
        Rect r = rect->get_rect();
        Vector2 c = r.get_center();
        Vector2 s = r.get_size();
        return Vector3(c.x + s.x * dir.x * 0.5F, c.y + s.y * dir.y * 0.5F, 0.0F);
    }

    Selectable* Selectable::FindSelectable(Vector3 dir)
    {
        dir = dir.get_normalized();
        Transform* own = get_transform();
        Vector3 localDir = Quaternion::Inverse(own->get_rotation()) * dir;
        RectTransform* ownRect = Vu2Rid::As<RectTransform>(own);
        Vector3 pos = own->TransformPoint(GetPointOnRectEdge(ownRect, Vector2(localDir.x, localDir.y)));
        Selectable* best = nullptr;
        float bestScore = -std::numeric_limits<float>::infinity();
        SelectableList* all = get_allSelectables();
        for (int32_t i = 0; i < all->get_Count(); ++i)
        {
            Selectable* entry = all->get_Item(i);
            if (entry == this || !ObjectRef<Selectable>(entry) || !entry->IsInteractable() || entry->m_Navigation.m_Mode == Navigation::Mode::None)
                continue;
            Transform* t = entry->get_transform();
            RectTransform* rect = Vu2Rid::As<RectTransform>(t);
            Vector3 centre(0.0F, 0.0F, 0.0F);
            if (rect != nullptr)
            {
                Vector2 c = rect->get_rect().get_center();
                centre = Vector3(c.x, c.y, 0.0F);
            }
            Vector3 v = t->TransformPoint(centre) - pos;
            float dot = Vector3::Dot(dir, v);
            if (dot <= 0.0F)
                continue;
            float score = dot / v.get_sqrMagnitude();
            if (score > bestScore)
            {
                best = entry;
                bestScore = score;
            }
        }
        return best;
    }

    void RegisterSelectableClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<Navigation::Mode>(image, nameSpace, "Mode",
                                               {{"None", Navigation::Mode::None}, {"Horizontal", Navigation::Mode::Horizontal},
                                                {"Vertical", Navigation::Mode::Vertical}, {"Automatic", Navigation::Mode::Automatic},
                                                {"Explicit", Navigation::Mode::Explicit}});
        Vu2Rid::RegisterEnum<Selectable::Transition>(image, nameSpace, "Transition",
                                                     {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint},
                                                      {"SpriteSwap", Selectable::Transition::SpriteSwap},
                                                      {"Animation", Selectable::Transition::Animation}});
        Vu2Rid::RegisterEnum<Selectable::SelectionState>(image, nameSpace, "SelectionState",
                                                         {{"Normal", Selectable::SelectionState::Normal},
                                                          {"Highlighted", Selectable::SelectionState::Highlighted},
                                                          {"Pressed", Selectable::SelectionState::Pressed},
                                                          {"Disabled", Selectable::SelectionState::Disabled}});
        Vu2Rid::RegisterValueType<Navigation>(image, nameSpace, "Navigation");
        Vu2Rid::RegisterValueType<SpriteState>(image, nameSpace, "SpriteState");
        Vu2Rid::RegisterClass<Selectable>(image, nameSpace, "Selectable");
        Vu2Rid::RegisterListOnce<Selectable*>();
        Vu2Rid::RegisterListOnce<CanvasGroup*>();
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::Navigation)
{
    Stored(VU2RID_PRIVATE_FIELD(m_Mode), "mode");
    Stored(VU2RID_PRIVATE_FIELD(m_SelectOnUp), "selectOnUp");
    Stored(VU2RID_PRIVATE_FIELD(m_SelectOnDown), "selectOnDown");
    Stored(VU2RID_PRIVATE_FIELD(m_SelectOnLeft), "selectOnLeft");
    Stored(VU2RID_PRIVATE_FIELD(m_SelectOnRight), "selectOnRight");
    VU2RID_METHOD(get_mode);
    VU2RID_METHOD(set_mode);
    VU2RID_METHOD(get_selectOnUp);
    VU2RID_METHOD(set_selectOnUp);
    VU2RID_METHOD(get_selectOnDown);
    VU2RID_METHOD(set_selectOnDown);
    VU2RID_METHOD(get_selectOnLeft);
    VU2RID_METHOD(set_selectOnLeft);
    VU2RID_METHOD(get_selectOnRight);
    VU2RID_METHOD(set_selectOnRight);
    VU2RID_METHOD(get_defaultNavigation);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::SpriteState)
{
    Stored(VU2RID_PRIVATE_FIELD(m_HighlightedSprite), "highlightedSprite", "m_SelectedSprite");
    Stored(VU2RID_PRIVATE_FIELD(m_PressedSprite), "pressedSprite");
    Stored(VU2RID_PRIVATE_FIELD(m_DisabledSprite), "disabledSprite");
    VU2RID_METHOD(get_highlightedSprite);
    VU2RID_METHOD(set_highlightedSprite);
    VU2RID_METHOD(get_pressedSprite);
    VU2RID_METHOD(set_pressedSprite);
    VU2RID_METHOD(get_disabledSprite);
    VU2RID_METHOD(set_disabledSprite);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::Selectable)
{
    VU2RID_STATIC_FIELD(s_EnabledSelectables);
    Stored(VU2RID_PRIVATE_FIELD(m_Navigation), "navigation");
    Stored(VU2RID_PRIVATE_FIELD(m_Transition), "transition");
    Stored(VU2RID_PRIVATE_FIELD(m_Colors), "colors");
    Stored(VU2RID_PRIVATE_FIELD(m_SpriteState), "spriteState");
    Stored(VU2RID_PRIVATE_FIELD(m_AnimationTriggers), "animationTriggers");
    Stored(VU2RID_PRIVATE_FIELD(m_Interactable));
    Stored(VU2RID_PRIVATE_FIELD(m_TargetGraphic), "m_HighlightGraphic", "highlightGraphic");
    VU2RID_PRIVATE_FIELD(m_GroupsPermitInteraction);
    VU2RID_PRIVATE_FIELD(m_SelectionState);
    VU2RID_PRIVATE_FIELD(m_CanvasGroupScratch);
    VU2RID_PRIVATE_FIELD(_isPointerInside_k__BackingField);
    VU2RID_PRIVATE_FIELD(_isPointerDown_k__BackingField);
    VU2RID_PRIVATE_FIELD(_hasSelection_k__BackingField);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_allSelectables);
    VU2RID_METHOD(get_navigation);
    VU2RID_METHOD(set_navigation);
    VU2RID_METHOD(get_transition);
    VU2RID_METHOD(set_transition);
    VU2RID_METHOD(get_colors);
    VU2RID_METHOD(set_colors);
    VU2RID_METHOD(get_spriteState);
    VU2RID_METHOD(set_spriteState);
    VU2RID_METHOD(get_animationTriggers);
    VU2RID_METHOD(set_animationTriggers);
    VU2RID_METHOD(get_targetGraphic);
    VU2RID_METHOD(set_targetGraphic);
    VU2RID_METHOD(get_interactable);
    VU2RID_METHOD(set_interactable);
    VU2RID_METHOD(get_currentSelectionState);
    VU2RID_METHOD(get_image);
    VU2RID_METHOD(set_image);
    VU2RID_METHOD(get_animator);
    VU2RID_METHOD(get_isPointerInside);
    VU2RID_METHOD(get_isPointerDown);
    VU2RID_METHOD(get_hasSelection);
    VU2RID_VIRTUAL(IsInteractable);
    VU2RID_VIRTUAL(InstantClearState);
    VU2RID_VIRTUAL(DoStateTransition);
    VU2RID_VIRTUAL(FindSelectableOnLeft);
    VU2RID_VIRTUAL(FindSelectableOnRight);
    VU2RID_VIRTUAL(FindSelectableOnUp);
    VU2RID_VIRTUAL(FindSelectableOnDown);
    VU2RID_VIRTUAL(OnMove);
    VU2RID_VIRTUAL(OnPointerDown);
    VU2RID_VIRTUAL(OnPointerUp);
    VU2RID_VIRTUAL(OnPointerEnter);
    VU2RID_VIRTUAL(OnPointerExit);
    VU2RID_VIRTUAL(OnSelect);
    VU2RID_VIRTUAL(OnDeselect);
    VU2RID_VIRTUAL(Select);
    VU2RID_VIRTUAL(Awake);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(OnCanvasGroupChanged);
    VU2RID_VIRTUAL(OnTransformParentChanged);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    c.Method<static_cast<bool (Self::*)()>(&Self::IsPressed)>("IsPressed");
    VU2RID_METHOD(IsHighlighted);
    VU2RID_METHOD(FindSelectable);
    VU2RID_METHOD(GetPointOnRectEdge);
    VU2RID_METHOD(OnSetProperty);
    VU2RID_METHOD(UpdateSelectionState);
    VU2RID_METHOD(EvaluateAndTransitionToSelectionState);
    VU2RID_METHOD(StartColorTween);
    VU2RID_METHOD(TriggerAnimation);
    VU2RID_METHOD(DoSpriteSwap);
    VU2RID_METHOD(Navigate);
    c.Implements<ZuvevEngine::EventSystems::IPointerEnterHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerExitHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerDownHandler>();
    c.Implements<ZuvevEngine::EventSystems::IPointerUpHandler>();
    c.Implements<ZuvevEngine::EventSystems::ISelectHandler>();
    c.Implements<ZuvevEngine::EventSystems::IDeselectHandler>();
    c.Implements<ZuvevEngine::EventSystems::IMoveHandler>();
    c.Attribute<ZuvevEngine::ExecuteInEditMode>();
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
    c.Attribute<ZuvevEngine::SelectionBaseAttribute>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Selectable", 70);
}
