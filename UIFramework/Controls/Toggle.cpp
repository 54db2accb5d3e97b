#include "UIFramework/Controls/Toggle.h"

#include <string>

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "UIFramework/Controls/StoredField.h"
#include "UIFramework/Layout/NestedEnums.h"
#include "UIFramework/EventSystem/EventInterfaces.h"

namespace ZuvevEngine::UI
{
    void Toggle::Ctor()
    {
        toggleTransition = ToggleTransition::Fade;
        onValueChanged = Vu2Rid::New<ToggleEvent>();
        Super::Ctor();
    }

    void Toggle::set_group(ToggleGroup* value)
    {
        SetToggleGroup(value, true);
        PlayEffect(true);
    }

    void Toggle::OnEnable()
    {
        Super::OnEnable();
        SetToggleGroup(m_Group.Get(), false);
        PlayEffect(true);
    }

    void Toggle::OnDisable()
    {
        SetToggleGroup(nullptr, false);
        Super::OnDisable();
    }

    void Toggle::Start() { PlayEffect(true); }

    void Toggle::OnDidApplyAnimationProperties()
    {
        if (graphic)
        {
            bool shown = !Mathf::Approximately(graphic->get_canvasRenderer()->GetColor().a, 0.0F);
            if (m_IsOn != shown)
            {
                m_IsOn = shown;
                Set(!shown, true);
            }
        }
        Super::OnDidApplyAnimationProperties();
    }

    void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
    {
        ObjectRef<ToggleGroup> oldGroup = m_Group;
        if (m_Group)
            m_Group->UnregisterToggle(this);
        if (setMemberValue)
            m_Group = newGroup;
        if (m_Group && IsActive())
            m_Group->RegisterToggle(this);
        ObjectRef<ToggleGroup> added(newGroup);
        if (added && !(added == oldGroup) && m_IsOn && IsActive())
            m_Group->NotifyToggleOn(this);
    }

    void Toggle::Set(bool value, bool sendCallback)
    {
        if (m_IsOn == value)
            return;
        m_IsOn = value;
        if (m_Group && IsActive())
        {
            if (m_IsOn || (!m_Group->AnyTogglesOn() && !m_Group->get_allowSwitchOff()))
            {
                m_IsOn = true;
                m_Group->NotifyToggleOn(this);
            }
        }
        PlayEffect(toggleTransition == ToggleTransition::None);
        if (sendCallback)
            onValueChanged->Invoke(m_IsOn);
    }

    void Toggle::PlayEffect(bool instant)
    {
        if (!graphic)
            return;
        graphic->CrossFadeAlpha(m_IsOn ? 1.0F : 0.0F, instant ? 0.0F : 0.1F, true);
    }

    void Toggle::InternalToggle()
    {
        if (!IsActive() || !IsInteractable())
            return;
        set_isOn(!m_IsOn);
    }

    void Toggle::OnPointerClick(EventSystems::PointerEventData* eventData)
    {
        if (eventData->get_button() != EventSystems::InputButton::Left)
            return;
        InternalToggle();
    }

    void Toggle::OnSubmit(EventSystems::BaseEventData* eventData) { InternalToggle(); }

    void ToggleGroup::Ctor()
    {
        m_Members = Vu2Rid::New<ToggleList>();
        Super::Ctor();
    }

    void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle)
    {
        if (toggle != nullptr && m_Members->Contains(toggle))
            return;
        std::string message = "The toggle ";
        message += toggle != nullptr ? Vu2Rid::ObjectToString(toggle)->ToUTF8() : std::string("null");
        message += " is no member of the group ";
        message += Vu2Rid::ObjectToString(this)->ToUTF8();
        message += ".";
        Vu2Rid::RaiseException("System", "ArgumentException", message.c_str());
    }

    void ToggleGroup::NotifyToggleOn(Toggle* toggle)
    {
        ValidateToggleIsInGroup(toggle);
        for (int32_t i = 0; i < m_Members->get_Count(); ++i)
        {
            Toggle* member = m_Members->get_Item(i);
            if (member != toggle)
                member->set_isOn(false);
        }
    }

    void ToggleGroup::UnregisterToggle(Toggle* toggle)
    {
        if (m_Members->Contains(toggle))
            m_Members->Remove(toggle);
    }

    void ToggleGroup::RegisterToggle(Toggle* toggle)
    {
        if (!m_Members->Contains(toggle))
            m_Members->Add(toggle);
    }

    bool ToggleGroup::AnyTogglesOn()
    {
        for (int32_t i = 0; i < m_Members->get_Count(); ++i)
            if (m_Members->get_Item(i)->get_isOn())
                return true;
        return false;
    }

    System::Collections::IEnumerator* ToggleGroup::ActiveToggles()
    {
        for (int32_t i = 0; i < m_Members->get_Count(); ++i)
        {
            Toggle* member = m_Members->get_Item(i);
            if (member->get_isOn())
                co_yield member;
        }
    }

    void ToggleGroup::SetAllTogglesOff()
    {
        bool oldAllowSwitchOff = m_AllowSwitchOff;
        m_AllowSwitchOff = true;
        for (int32_t i = 0; i < m_Members->get_Count(); ++i)
            m_Members->get_Item(i)->set_isOn(false);
        m_AllowSwitchOff = oldAllowSwitchOff;
    }

    void RegisterToggleClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2RidClass* transition = Vu2Rid::RegisterEnum<Toggle::ToggleTransition>(
            image, nameSpace, "ToggleTransition", {{"None", Toggle::ToggleTransition::None}, {"Fade", Toggle::ToggleTransition::Fade}});
        Vu2Rid::RegisterClass<ToggleEvent>(image, nameSpace, "ToggleEvent");
        Vu2Rid::RegisterClass<ToggleGroup>(image, nameSpace, "ToggleGroup");
        Vu2Rid::RegisterListOnce<Toggle*>();
        Vu2Rid::RegisterClass<Toggle>(image, nameSpace, "Toggle");
        NestIn<Toggle>({transition});
    }
}

using ZuvevEngine::UI::Detail::Stored;

VU2RID_DESCRIBE(ZuvevEngine::UI::ToggleEvent) { c.Flags(kVu2RidTypeSerializable); }
VU2RID_DESCRIBE(ZuvevEngine::UI::Toggle)
{
    VU2RID_FIELD(toggleTransition);
    VU2RID_FIELD(graphic);
    Stored(VU2RID_PRIVATE_FIELD(m_Group));
    VU2RID_FIELD(onValueChanged);
    Stored(VU2RID_PRIVATE_FIELD(m_IsOn).Attribute<ZuvevEngine::TooltipAttribute>("Is the toggle currently on or off?"), "m_IsActive");
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_isOn);
    VU2RID_METHOD(set_isOn);
    VU2RID_METHOD(get_group);
    VU2RID_METHOD(set_group);
    VU2RID_VIRTUAL(Rebuild);
    VU2RID_VIRTUAL(LayoutComplete);
    VU2RID_VIRTUAL(GraphicUpdateComplete);
    VU2RID_VIRTUAL(OnPointerClick);
    VU2RID_VIRTUAL(OnSubmit);
    VU2RID_VIRTUAL(OnEnable);
    VU2RID_VIRTUAL(OnDisable);
    VU2RID_VIRTUAL(Start);
    VU2RID_VIRTUAL(OnDidApplyAnimationProperties);
    c.Method<static_cast<void (Self::*)(bool)>(&Self::Set)>("Set");
    c.Method<static_cast<void (Self::*)(bool, bool)>(&Self::Set)>("Set");
    VU2RID_PRIVATE_METHOD(SetToggleGroup);
    VU2RID_PRIVATE_METHOD(PlayEffect);
    VU2RID_PRIVATE_METHOD(InternalToggle);
    c.Implements<ZuvevEngine::EventSystems::IPointerClickHandler>();
    c.Implements<ZuvevEngine::EventSystems::ISubmitHandler>();
    c.Implements<ZuvevEngine::UI::ICanvasElement>();
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::RectTransform>);
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Toggle", 31);
}
VU2RID_DESCRIBE(ZuvevEngine::UI::ToggleGroup)
{
    Stored(VU2RID_PRIVATE_FIELD(m_AllowSwitchOff));
    VU2RID_PRIVATE_FIELD(m_Members);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_allowSwitchOff);
    VU2RID_METHOD(set_allowSwitchOff);
    VU2RID_METHOD(RegisterToggle);
    VU2RID_METHOD(UnregisterToggle);
    VU2RID_METHOD(NotifyToggleOn);
    VU2RID_METHOD(AnyTogglesOn);
    VU2RID_METHOD(ActiveToggles);
    VU2RID_METHOD(SetAllTogglesOff);
    VU2RID_PRIVATE_METHOD(ValidateToggleIsInGroup);
    c.Attribute<ZuvevEngine::DisallowMultipleComponent>();
    c.Attribute<ZuvevEngine::AddComponentMenu>("UI/Toggle Group", 32);
}
