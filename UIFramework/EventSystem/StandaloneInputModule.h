#pragma once
// StandaloneInputModule: touches, the mouse (on frames without touches) and
// keyboard or controller navigation of the selection (move with repeat,
// submit, cancel), over the input facade and the engine's unscaled time.
// The axis and button names default to "Horizontal", "Vertical", "Submit"
// and "Cancel"; a name the input settings lack reads 0 and false.
//
// Threads: main thread.

#include "UIFramework/EventSystem/PointerInputModule.h"

namespace ZuvevEngine::EventSystems
{
    class StandaloneInputModule : public PointerInputModule
    {
        VU2RID_CLASS(StandaloneInputModule, PointerInputModule)
    public:
        // Obsolete: the module handles mouse and keyboard at once.
        enum class InputMode : int32_t
        {
            Mouse = 0,
            Buttons = 1,
        };

        void Ctor();

        void UpdateModule() override;
        bool IsModuleSupported() override;
        bool ShouldActivateModule() override;
        void ActivateModule() override;
        void DeactivateModule() override;
        void Process() override;

        InputMode get_inputMode() { return InputMode::Mouse; }
        // Obsolete accessor of forceModuleActive.
        bool get_allowActivationOnMobileDevice() { return m_ForceModuleActive; }
        void set_allowActivationOnMobileDevice(bool value) { m_ForceModuleActive = value; }
        bool get_forceModuleActive() { return m_ForceModuleActive; }
        void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
        float get_inputActionsPerSecond() { return m_InputActionsPerSecond; }
        void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
        float get_repeatDelay() { return m_RepeatDelay; }
        void set_repeatDelay(float value) { m_RepeatDelay = value; }
        System::String* get_horizontalAxis() { return m_HorizontalAxis; }
        void set_horizontalAxis(System::String* value) { m_HorizontalAxis = value; }
        System::String* get_verticalAxis() { return m_VerticalAxis; }
        void set_verticalAxis(System::String* value) { m_VerticalAxis = value; }
        System::String* get_submitButton() { return m_SubmitButton; }
        void set_submitButton(System::String* value) { m_SubmitButton = value; }
        System::String* get_cancelButton() { return m_CancelButton; }
        void set_cancelButton(System::String* value) { m_CancelButton = value; }

        // Each answers the used flag of the event data it sent.
        bool SendUpdateEventToSelectedObject();
        bool SendMoveEventToSelectedObject();
        bool SendSubmitEventToSelectedObject();
        Vector2 GetRawMoveVector();
        // Whether there was any touch this frame (indirect ones count).
        bool ProcessTouchEvents();
        void ProcessMouseEvent() { ProcessMouseEvent(0); }
        void ProcessMouseEvent(int32_t id);
        void ProcessMousePress(MouseButtonEventData* data);

    private:
        System::String* m_HorizontalAxis;
        System::String* m_VerticalAxis;
        System::String* m_SubmitButton;
        System::String* m_CancelButton;
        float m_InputActionsPerSecond;
        float m_RepeatDelay;
        bool m_ForceModuleActive;
        float m_LastActionTime;
        Vector2 m_LastMoveVector;
        int32_t m_MoveRepeatCount;
        Vector2 m_LastMousePosition;
        Vector2 m_MousePosition;
    };
}
