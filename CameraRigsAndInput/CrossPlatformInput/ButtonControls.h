#pragma once
// On-screen controls that press: AxisTouchButton (one end of an axis, eased
// toward its value while pressed), ButtonHandler (forwards a UI's calls to a
// virtual button or axis) and InputAxisScrollbar (a scrollbar's value as an
// axis). Main thread.

#include "CameraRigsAndInput/CrossPlatformInput/CrossPlatformInputManager.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "UIFramework/EventSystem/EventInterfaces.h"

namespace CameraRigsAndInput
{
    // Two buttons of one axis name share that axis: the last other one found
    // is the pair.
    class AxisTouchButton : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(AxisTouchButton, ZuvevEngine::MonoBehaviour)
    public:
        System::String* axisName;
        float axisValue;
        // Units of axis value a second.
        float responseSpeed;
        ZuvevEngine::ObjectRef<AxisTouchButton> m_PairedWith;
        VirtualAxis* m_Axis;

        void Ctor();
        // Takes the registered axis of that name, or makes and registers one.
        void OnEnable();
        void FindPairedButton();
        void OnDisable();
        // One step toward axisValue (pressed) or 0 (released), of at most responseSpeed x the frame's time.
        void OnPointerDown(ZuvevEngine::EventSystems::PointerEventData* data);
        void OnPointerUp(ZuvevEngine::EventSystems::PointerEventData* data);
    };

    class ButtonHandler : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ButtonHandler, ZuvevEngine::MonoBehaviour)
    public:
        // The button's or axis's name.
        System::String* Name;

        void OnEnable() {}
        void SetDownState() { CrossPlatformInputManager::SetButtonDown(Name); }
        void SetUpState() { CrossPlatformInputManager::SetButtonUp(Name); }
        void SetAxisPositiveState() { CrossPlatformInputManager::SetAxisPositive(Name); }
        void SetAxisNeutralState() { CrossPlatformInputManager::SetAxisZero(Name); }
        void SetAxisNegativeState() { CrossPlatformInputManager::SetAxisNegative(Name); }
        void Update() {}
    };

    class InputAxisScrollbar : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(InputAxisScrollbar, ZuvevEngine::MonoBehaviour)
    public:
        System::String* axis;

        void Update() {}
        // A value in [0, 1] sets the axis to value x 2 - 1.
        void HandleInput(float value) { CrossPlatformInputManager::SetAxis(axis, value * 2.0F - 1.0F); }
    };

    void RegisterButtonControls(Vu2RidImage* image, const char* nameSpace);
}
