#pragma once
// The shell's motion and game-controller reports. The engine installs its
// receivers (its sensor and controller entry points); the engine's polls
// forward to the installed shell (ShellFunctions.h), whose code reports
// through those receivers. Without a shell the polls do nothing.
//
// Threads: main thread.

struct ZuvevShellInputReceivers
{
    void (*setGyroRotationRate)(int sensor, float x, float y, float z) = nullptr;
    void (*setGyroRotationRateUnbiased)(int sensor, float x, float y, float z) = nullptr;
    void (*setGravity)(int sensor, float x, float y, float z) = nullptr;
    void (*setUserAcceleration)(int sensor, float x, float y, float z) = nullptr;
    void (*setAttitude)(int sensor, float x, float y, float z, float w) = nullptr;
    void (*setJoystickPosition)(int joystick, int axis, float value) = nullptr;
    void (*setKeyState)(int key, int down) = nullptr;
};
// Copied; null removes them (the shell then reports nowhere).
void ZuvevShellSetInputReceivers(const ZuvevShellInputReceivers* receivers);
// What is installed (all null when nothing is).
const ZuvevShellInputReceivers& ZuvevShellGetInputReceivers();

// Forwarded: the gyroscope and device-motion readings, once per input pass.
void ZuvevUpdateGyroData();
// Forwarded: every controller's axes and buttons, once per input pass.
void ZuvevUpdateJoystickData();
