#include "Platform/Device/ShellInputReports.h"

#include <vector>

namespace
{
    struct MotionReport
    {
        ShellMotionKind kind;
        float x, y, z, w;
    };
    struct ControllerReport
    {
        bool isKey;
        int first, second;
        float value;
    };

    ZuvevShellInputReceivers s_Receivers;
    std::vector<MotionReport> s_Motion;
    std::vector<ControllerReport> s_Controller;
    int s_GyroUpdates = 0;
    int s_JoystickUpdates = 0;
}

void ZuvevShellSetInputReceivers(const ZuvevShellInputReceivers* receivers)
{
    s_Receivers = receivers != nullptr ? *receivers : ZuvevShellInputReceivers();
}

void ZuvevUpdateGyroData()
{
    ++s_GyroUpdates;
    std::vector<MotionReport> reports;
    reports.swap(s_Motion);
    for (const MotionReport& r : reports)
    {
        void (*vector3)(int, float, float, float) = nullptr;
        switch (r.kind)
        {
            case kShellGyroRotationRate: vector3 = s_Receivers.setGyroRotationRate; break;
            case kShellGyroRotationRateUnbiased: vector3 = s_Receivers.setGyroRotationRateUnbiased; break;
            case kShellGravity: vector3 = s_Receivers.setGravity; break;
            case kShellUserAcceleration: vector3 = s_Receivers.setUserAcceleration; break;
            case kShellAttitude:
                if (s_Receivers.setAttitude != nullptr)
                    s_Receivers.setAttitude(0, r.x, r.y, r.z, r.w);
                break;
        }
        if (vector3 != nullptr)
            vector3(0, r.x, r.y, r.z);
    }
}

void ZuvevUpdateJoystickData()
{
    ++s_JoystickUpdates;
    std::vector<ControllerReport> reports;
    reports.swap(s_Controller);
    for (const ControllerReport& r : reports)
    {
        if (r.isKey && s_Receivers.setKeyState != nullptr)
            s_Receivers.setKeyState(r.first, r.second);
        else if (!r.isKey && s_Receivers.setJoystickPosition != nullptr)
            s_Receivers.setJoystickPosition(r.first, r.second, r.value);
    }
}

void QueueShellMotionReport(ShellMotionKind kind, float x, float y, float z, float w)
{
    s_Motion.push_back(MotionReport{ kind, x, y, z, w });
}

void QueueShellJoystickPosition(int joystick, int axis, float value)
{
    s_Controller.push_back(ControllerReport{ false, joystick, axis, value });
}

void QueueShellKeyState(int key, bool down)
{
    s_Controller.push_back(ControllerReport{ true, key, down ? 1 : 0, 0.0F });
}

void ClearShellInputReports()
{
    s_Motion.clear();
    s_Controller.clear();
}

int GetShellGyroUpdateCount() { return s_GyroUpdates; }
int GetShellJoystickUpdateCount() { return s_JoystickUpdates; }
