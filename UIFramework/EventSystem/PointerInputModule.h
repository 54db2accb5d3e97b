#pragma once
// PointerInputModule: the layer every pointer module shares. It keeps one
// PointerEventData per tracked pointer (touches by finger id, the mouse
// buttons as -1, -2 and -3), builds that data from a touch or from the mouse
// each frame (raycasting through the event system), starts and sends drags,
// answers whether a pointer is over an object, and clears every pointer and
// the selection when the module deactivates. MouseState, ButtonState and
// MouseButtonEventData are this frame's record of the three mouse buttons,
// made once and reused.
//
// Threads: main thread.

#include "EngineScriptingAPI/Input/Input.h"
#include "Platform/ManagedRuntime/Vu2RidDictionary.h"
#include "UIFramework/EventSystem/BaseInputModule.h"

namespace ZuvevEngine::EventSystems
{
    class MouseButtonEventData : public System::Object
    {
        VU2RID_CLASS(MouseButtonEventData, System::Object)
    public:
        FramePressState pressState;
        PointerEventData* pointerData;

        bool PressedThisFrame() { return pressState == FramePressState::Pressed || pressState == FramePressState::PressedAndReleased; }
        bool ReleasedThisFrame() { return pressState == FramePressState::Released || pressState == FramePressState::PressedAndReleased; }
    };

    class ButtonState : public System::Object
    {
        VU2RID_CLASS(ButtonState, System::Object)
    public:
        InputButton m_Button;
        MouseButtonEventData* m_EventData;

        InputButton get_button() { return m_Button; }
        void set_button(InputButton value) { m_Button = value; }
        MouseButtonEventData* get_eventData() { return m_EventData; }
        void set_eventData(MouseButtonEventData* value) { m_EventData = value; }
    };

    class MouseState : public System::Object
    {
        VU2RID_CLASS(MouseState, System::Object)
    public:
        System::Collections::Generic::List<ButtonState*>* m_ButtonStates;

        void Ctor();
        bool AnyPressesThisFrame();
        bool AnyReleasesThisFrame();
        // The entry of that button, appended (with new event data) on first ask.
        ButtonState* GetButtonState(InputButton button);
        void SetButtonState(InputButton button, FramePressState stateForMouseButton, PointerEventData* data);
    };

    class PointerInputModule : public BaseInputModule
    {
        VU2RID_CLASS(PointerInputModule, BaseInputModule)
    public:
        static constexpr int32_t kMouseLeftId = -1;
        static constexpr int32_t kMouseRightId = -2;
        static constexpr int32_t kMouseMiddleId = -3;
        // Presses on one object closer than this (unscaled seconds) count up.
        static constexpr float kMultiClickSeconds = 0.3F;

        void Ctor();

        bool IsPointerOverGameObject(int32_t pointerId) override;
        System::String* ToString() override;

        // The one-argument form with 0.
        virtual MouseState* GetMousePointerEventData();
        // The id is not used.
        virtual MouseState* GetMousePointerEventData(int32_t id);
        virtual void ProcessMove(PointerEventData* pointerEvent);
        virtual void ProcessDrag(PointerEventData* pointerEvent);

        // True only when a new entry was made.
        bool GetPointerData(int32_t id, PointerEventData*& data, bool create);
        void RemovePointerData(PointerEventData* data);
        PointerEventData* GetTouchPointerEventData(Touch input, bool& pressed, bool& released);
        static void CopyFromTo(PointerEventData* from, PointerEventData* to);
        static FramePressState StateForMouseButton(int32_t buttonId);
        // The tracked data of that pointer, or null; never creates.
        PointerEventData* GetLastPointerEventData(int32_t id);
        static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
        // Every entered object of every pointer gets pointer-exit, the pointers
        // are forgotten and the selection is cleared.
        void ClearSelection();
        void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData* pointerEvent);

    protected:
        // The press, release and click state machine of the concrete modules.
        // A touch's press also enters the object under it, and its release
        // exits through the hierarchy; a mouse release rebuilds the hover. A
        // cancelled touch is released without click or drop.
        enum class PressSource
        {
            Touch,
            CancelledTouch,
            Mouse,
        };
        void ProcessPress(PointerEventData* pointerEvent, bool pressed, bool released, PressSource source);
        // A touch's press and release (the press first when both).
        void ProcessTouchPress(PointerEventData* pointerEvent, bool pressed, bool released)
        {
            ProcessPress(pointerEvent, pressed, released, PressSource::Touch);
        }
        // Some current touch is in the phase began, moved or stationary.
        static bool AnyTouchDown();
        // Every current touch but indirect ones: its data, ProcessPress, then
        // either forgetting it (released) or move and drag. Whether there
        // was any touch, indirect ones included.
        bool ProcessTouches();

        System::Collections::Generic::Dictionary<int32_t, PointerEventData*>* m_PointerDataById;
        MouseState* m_MouseState;
    };

    // Registers the pointer layer's classes (the closed generics it uses first).
    void RegisterPointerInputModuleClasses(Vu2RidImage* image, const char* nameSpace);
}
