#pragma once
// ZuvevEngine.UI.Toggle and ToggleGroup: an on/off control whose click or
// submit flips it, fading its check mark in or out and reporting the new
// value, and a group that makes its member toggles mutually exclusive (radio
// buttons), optionally letting all of them be off. A click always reports,
// even when the group forced the toggle back on: the dropdown relies on
// that. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "UIFramework/Controls/Selectable.h"
#include "UIFramework/Graphics/CanvasUpdateRegistry.h"

namespace ZuvevEngine::UI
{
    class ToggleGroup;

    // The value event (bool): stored calls name a handler.
    class ToggleEvent : public Events::ZuvevEvent<bool>
    {
        VU2RID_CLASS(ToggleEvent, Events::ZuvevEvent<bool>)
    };

    class Toggle : public Selectable
    {
        VU2RID_CLASS(Toggle, Selectable)
    public:
        enum class ToggleTransition : int32_t
        {
            None = 0,   // the check mark snaps
            Fade = 1,   // 0.1 s of unscaled time
        };

        ToggleTransition toggleTransition;
        ObjectRef<Graphic> graphic;
        ObjectRef<ToggleGroup> m_Group;
        ToggleEvent* onValueChanged;
        bool m_IsOn;

        void Ctor();

        bool get_isOn() { return m_IsOn; }
        void set_isOn(bool value) { Set(value, true); }
        ToggleGroup* get_group() { return m_Group.Get(); }
        void set_group(ToggleGroup* value);

        // ICanvasElement: nothing to rebuild.
        virtual void Rebuild(CanvasUpdate executing) {}
        virtual void LayoutComplete() {}
        virtual void GraphicUpdateComplete() {}

        virtual void OnPointerClick(EventSystems::PointerEventData* eventData);
        virtual void OnSubmit(EventSystems::BaseEventData* eventData);

        void OnEnable() override;
        void OnDisable() override;
        void Start() override;
        void OnDidApplyAnimationProperties() override;

        void Set(bool value) { Set(value, true); }
        // Stores the value; with a group, an on toggle (or the last one of a
        // group without switch-off) turns the others off; then the effect and,
        // with sendCallback, the event with the value as it ended up.
        void Set(bool value, bool sendCallback);

    private:
        void SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue);
        void PlayEffect(bool instant);
        void InternalToggle();
    };

    class ToggleGroup : public EventSystems::UIBehaviour
    {
        VU2RID_CLASS(ToggleGroup, EventSystems::UIBehaviour)
    public:
        typedef System::Collections::Generic::List<Toggle*> ToggleList;

        bool m_AllowSwitchOff;
        ToggleList* m_Members;

        void Ctor();

        bool get_allowSwitchOff() { return m_AllowSwitchOff; }
        void set_allowSwitchOff(bool value) { m_AllowSwitchOff = value; }

        // Registration order, no duplicates.
        void RegisterToggle(Toggle* toggle);
        void UnregisterToggle(Toggle* toggle);
        // Turns every other member off, in list order. A toggle that is no
        // member raises ArgumentException.
        void NotifyToggleOn(Toggle* toggle);
        bool AnyTogglesOn();
        // The members that are on, looked at as the enumeration goes.
        System::Collections::IEnumerator* ActiveToggles();
        // Every member off, whatever allowSwitchOff says (which stays as it was).
        void SetAllTogglesOff();

    private:
        void ValidateToggleIsInGroup(Toggle* toggle);
    };

    void RegisterToggleClasses(Vu2RidImage* image, const char* nameSpace);
}
