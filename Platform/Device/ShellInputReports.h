#pragma once
// The shell's motion and game-controller reports, headless: what a test
// queued is reported, once, at the next refresh, through the receivers the
// engine installed (the engine's sensor and controller entry points).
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
// Copied; null removes them (reports are then dropped).
void ZuvevShellSetInputReceivers(const ZuvevShellInputReceivers* receivers);

// Reports the queued motion values.
void ZuvevUpdateGyroData();
// Reports the queued controller axes and buttons.
void ZuvevUpdateJoystickData();

enum ShellMotionKind
{
    kShellGyroRotationRate,
    kShellGyroRotationRateUnbiased,
    kShellGravity,
    kShellUserAcceleration,
    kShellAttitude,
};
void QueueShellMotionReport(ShellMotionKind kind, float x, float y, float z, float w = 0.0F);
void QueueShellJoystickPosition(int joystick, int axis, float value);
void QueueShellKeyState(int key, bool down);
void ClearShellInputReports();
int GetShellGyroUpdateCount();
int GetShellJoystickUpdateCount();
