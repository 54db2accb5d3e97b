#pragma once
// ZuvevEngine.UI.Button: a selectable whose click event runs on a left-button
// click or a submit. A submit shows the pressed look for one fade duration of
// unscaled time, then the current state again. Main thread.

#include "EngineScriptingAPI/Events/ZuvevEvent.h"
#include "UIFramework/Controls/Selectable.h"

namespace ZuvevEngine::UI
{
    // The click event: no arguments, so stored calls name a handler only.
    class ButtonClickedEvent : public Events::ZuvevEvent<>
    {
        VU2RID_CLASS(ButtonClickedEvent, Events::ZuvevEvent<>)
    };

    class Button : public Selectable
    {
        VU2RID_CLASS(Button, Selectable)
    public:
        ButtonClickedEvent* m_OnClick;

        // The click event is made before the selectable's constructor runs.
        void Ctor();

        ButtonClickedEvent* get_onClick() { return m_OnClick; }
        void set_onClick(ButtonClickedEvent* value) { m_OnClick = value; }

        virtual void OnPointerClick(EventSystems::PointerEventData* eventData);
        virtual void OnSubmit(EventSystems::BaseEventData* eventData);

    private:
        // Invokes the click event when active and interactable.
        void Press();
        System::Collections::IEnumerator* OnFinishSubmit();
    };

    void RegisterButtonClasses(Vu2RidImage* image, const char* nameSpace);
}
