#pragma once
// The shell's input entry points: touches of the engine's view (or any view
// with a touch policy), motion sensors, controllers and keys. Each forwards
// to the platform input (iPhoneInput.h); nothing is queued here.
//
// Threads: main thread, except ZuvevDidAccelerate (the shell's sensor queue).

#include "Platform/Device/ShellView.h"
#include "Platform/Display/Touch.h"

// A view reports the touches that changed (ZuvevTouchSet) with the event of
// all touches (ZuvevTouchEvent, Platform/Display/Touch.h). A held touch
// missing from the event is taken as lost and cancelled.

extern "C"
{
    // The phase comes from each touch. A null set or event delivers nothing:
    // without the event, the touches still held could not be told from lost ones.
    void ZuvevSendTouchesBegin(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event);
    void ZuvevSendTouchesMoved(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event);
    void ZuvevSendTouchesEnded(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event);
    void ZuvevSendTouchesCancelled(const ZuvevTouchSet* touches, const ZuvevTouchEvent* event);
    // Policy 0 ignores the view's touches, 1 maps them into the engine's view.
    void ZuvevSetViewTouchProcessing(const display::View* view, int policy);
    void ZuvevDropViewTouchProcessing(const display::View* view);

    void ZuvevSetJoystickPosition(int joystick, int axis, float value);
    void ZuvevSetKeyState(int key, int pressed);
    // The key code of a key name, 0 for an unknown or null name.
    int ZuvevStringToKey(const char* name);

    void ZuvevSensorsSetGyroRotationRate(int sensor, float x, float y, float z);
    void ZuvevSensorsSetGyroRotationRateUnbiased(int sensor, float x, float y, float z);
    void ZuvevSensorsSetGravity(int sensor, float x, float y, float z);
    void ZuvevSensorsSetUserAcceleration(int sensor, float x, float y, float z);
    void ZuvevSensorsSetAttitude(int sensor, float x, float y, float z, float w);
    // Any thread: one accelerometer sample; timestamp in seconds.
    void ZuvevDidAccelerate(float x, float y, float z, double timestamp);
}
