#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"

#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Input/InputManager.h"

namespace
{
    void SendTouches(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event)
    {
        if (touches != nullptr && event != nullptr)
            iphone::OnProcessTouchEvents(*touches, event->allTouches);
    }
}

extern "C"
{
void ZuvevSendTouchesBegin(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event) { SendTouches(touches, event); }
void ZuvevSendTouchesMoved(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event) { SendTouches(touches, event); }
void ZuvevSendTouchesEnded(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event) { SendTouches(touches, event); }
void ZuvevSendTouchesCancelled(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event) { SendTouches(touches, event); }

void ZuvevSetViewTouchProcessing(const display::View* view, int policy) { iphone::SetTouchPolicy(view, policy); }
void ZuvevDropViewTouchProcessing(const display::View* view) { iphone::DropTouchPolicy(view); }

void ZuvevSetJoystickPosition(int joystick, int axis, float value) { SetJoystickPosition(joystick, axis, value); }
void ZuvevSetKeyState(int key, int pressed) { SetKeyState(key, pressed != 0); }
int ZuvevStringToKey(const char* name) { return name != nullptr ? StringToKey(name) : 0; }

void ZuvevSensorsSetGyroRotationRate(int sensor, float x, float y, float z) { SetGyroRotationRate(sensor, x, y, z); }
void ZuvevSensorsSetGyroRotationRateUnbiased(int sensor, float x, float y, float z) { SetGyroRotationRateUnbiased(sensor, x, y, z); }
void ZuvevSensorsSetGravity(int sensor, float x, float y, float z) { SetGravity(sensor, x, y, z); }
void ZuvevSensorsSetUserAcceleration(int sensor, float x, float y, float z) { SetUserAcceleration(sensor, x, y, z); }
void ZuvevSensorsSetAttitude(int sensor, float x, float y, float z, float w) { SetAttitude(sensor, x, y, z, w); }
void ZuvevDidAccelerate(float x, float y, float z, double timestamp) { iphone::OnDidAccelerate(x, y, z, timestamp); }
}
