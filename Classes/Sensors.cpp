#include "Classes/Sensors.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Classes/ZuvevAppController.h"
#include "Classes/Zuvev/ShellAssert.h"
#include "Platform/Device/ShellInputReports.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"

namespace
{
    // Nothing sets either on this platform.
    constexpr float kGyroUpdateInterval = 0.0F;
    constexpr bool kCompensateOrientation = true;

    motion::OperationQueue* s_Queue = nullptr;
    motion::MotionManager* s_Manager = nullptr;

    int (*s_OrientationSource)() = &ZuvevCurrentOrientation;
    // Written by the main thread only; read by the queue thread and the
    // location delegate, which must not reach the view.
    std::atomic<int> s_Orientation{ 0 };

    int PublishOrientation()
    {
        const int orientation = s_OrientationSource();
        s_Orientation.store(orientation, std::memory_order_release);
        return orientation;
    }

    struct Vector
    {
        float x = 0.0F, y = 0.0F, z = 0.0F;
    };

    Vector Oriented(Vector v, int orientation)
    {
        if (!kCompensateOrientation)
            return v;
        switch (orientation)
        {
            case 2: return { -v.x, -v.y, v.z };
            case 3: return { -v.y, v.x, v.z };
            case 4: return { v.y, -v.x, v.z };
            default: return v;
        }
    }

    Vector ToVector(const motion::Vector3& v) { return { float(v.x), float(v.y), float(v.z) }; }

    struct Quaternion
    {
        float x = 0.0F, y = 0.0F, z = 0.0F, w = 1.0F;
    };

    const Quaternion& Correction(int orientation)
    {
        static const Quaternion kIdentity = { 0.0F, 0.0F, 0.0F, 1.0F };
        static const Quaternion kUpsideDown = { 0.0F, 0.0F, 1.0F, 0.0F };
        static const Quaternion kLandscapeLeft = { 0.0F, 0.0F, 0.70710677F, -0.70710677F };
        static const Quaternion kLandscapeRight = { 0.0F, 0.0F, -0.70710677F, -0.70710677F };
        switch (orientation)
        {
            case 2: return kUpsideDown;
            case 3: return kLandscapeLeft;
            case 4: return kLandscapeRight;
            default: return kIdentity;
        }
    }

    Quaternion OrientedAttitude(const Quaternion& q, int orientation)
    {
        if (!kCompensateOrientation || orientation < 2 || orientation > 4)
            return q;
        const Quaternion& r = Correction(orientation);
        return { q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y,
                 q.w * r.y + q.y * r.w + q.z * r.x - q.x * r.z,
                 q.w * r.z + q.z * r.w + q.x * r.y - q.y * r.x,
                 q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z };
    }

    void AccelerometerSample(const motion::AccelerometerData& data)
    {
        const Vector v = Oriented(ToVector(data.acceleration), s_Orientation.load(std::memory_order_acquire));
        ZuvevDidAccelerate(v.x, v.y, v.z, data.timestamp);
    }

    // --- controllers

    constexpr int kButtonCount = 17;  // BTN_COUNT
    constexpr int kPauseSlots = 4;

    struct AggregatedButton
    {
        int keyCode = 0;
        bool pressed = false;
    };

    bool s_JoysticksInitialized = false;
    gamecontrollers::ControllerClass* s_ControllerClass = nullptr;
    std::array<AggregatedButton, kButtonCount> gAggregatedJoystickState;

    // The pause handler may run on any thread: it finds its slot among the
    // controllers the last poll published and flips the slot's flag, which
    // the poll takes with an exchange, so no press is lost or counted twice.
    std::array<std::atomic<const gamecontrollers::Controller*>, kPauseSlots> s_PauseSlotControllers{};
    std::array<std::atomic<bool>, kPauseSlots> s_PauseFlags{};

    void TogglePause(gamecontrollers::Controller& controller)
    {
        for (int slot = 0; slot < kPauseSlots; ++slot)
        {
            if (s_PauseSlotControllers[slot].load(std::memory_order_acquire) != &controller)
                continue;
            bool was = s_PauseFlags[slot].load(std::memory_order_relaxed);
            while (!s_PauseFlags[slot].compare_exchange_weak(was, !was, std::memory_order_acq_rel))
            {
            }
            return;
        }
    }

    // The key codes of "joystick %d button %d", found once per joystick.
    // A name without a key (0) is asked again, here and for the merged keys,
    // so a key table set up after the first poll still counts.
    struct JoystickKeys
    {
        std::array<int, kButtonCount> codes{};
        bool complete = false;  // no code is 0
    };
    std::vector<JoystickKeys> s_JoystickKeyCodes;

    const std::array<int, kButtonCount>& KeysOfJoystick(int joystick)
    {
        static const std::array<int, kButtonCount> kNoKeys{};
        if (joystick < 0)
            return kNoKeys;
        if (size_t(joystick) >= s_JoystickKeyCodes.size())
            s_JoystickKeyCodes.resize(size_t(joystick) + 1);
        JoystickKeys& keys = s_JoystickKeyCodes[size_t(joystick)];
        if (!keys.complete)
        {
            keys.complete = true;
            for (int button = 0; button < kButtonCount; ++button)
            {
                int& code = keys.codes[size_t(button)];
                if (code == 0)
                {
                    char name[48];
                    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
                    code = ZuvevStringToKey(name);
                }
                keys.complete = keys.complete && code != 0;
            }
        }
        return keys.codes;
    }

    int MergedButtonKey(int button)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "joystick button %d", button);
        return ZuvevStringToKey(name);
    }

    void IgnoreAxis(int, int, float) {}
    void IgnoreKey(int, int) {}

    // One joystick's reports, through the receivers as they were at the
    // poll's start (missing ones report nowhere).
    class JoystickReporter
    {
    public:
        explicit JoystickReporter(int joystick)
            : m_Joystick(joystick)
            , m_Keys(KeysOfJoystick(joystick))
        {
            const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
            m_SetAxis = receivers.setJoystickPosition != nullptr ? receivers.setJoystickPosition : &IgnoreAxis;
            m_SetKey = receivers.setKeyState != nullptr ? receivers.setKeyState : &IgnoreKey;
        }

        void Axis(int axis, float value) const { m_SetAxis(m_Joystick, axis, value); }

        void Button(int button, const gamecontrollers::ButtonInput& input) const
        {
            ZUVEV_FATAL_CONDITION_TEXT(button >= 0 && button < kButtonCount, "buttonNum < BTN_COUNT");
            m_SetKey(m_Keys[size_t(button)], input.pressed ? 1 : 0);
            if (input.pressed)
                gAggregatedJoystickState[size_t(button)].pressed = true;
            m_SetAxis(m_Joystick, button, input.value != 0.0F ? 1.0F : 0.0F);
        }

        void Stick(int axisX, const gamecontrollers::DirectionPad& pad) const
        {
            Axis(axisX, pad.xAxis);
            Axis(axisX + 1, -pad.yAxis);
        }

        void DpadAndFaceButtons(const gamecontrollers::DirectionPad& dpad, const gamecontrollers::ButtonInput& a,
                                const gamecontrollers::ButtonInput& b, const gamecontrollers::ButtonInput& x,
                                const gamecontrollers::ButtonInput& y, const gamecontrollers::ButtonInput& leftShoulder,
                                const gamecontrollers::ButtonInput& rightShoulder) const
        {
            Button(4, dpad.up);
            Button(5, dpad.right);
            Button(6, dpad.down);
            Button(7, dpad.left);
            Button(12, y);
            Button(13, b);
            Button(14, a);
            Button(15, x);
            Button(8, leftShoulder);
            Button(9, rightShoulder);
        }

        void Motion(const gamecontrollers::Motion& motion) const
        {
            const gamecontrollers::Vector3* vectors[] = { &motion.gravity, &motion.userAcceleration, &motion.rotationRate };
            int axis = 15;
            for (const gamecontrollers::Vector3* v : vectors)
            {
                Axis(axis++, float(v->x));
                Axis(axis++, float(v->y));
                Axis(axis++, float(v->z));
            }
            Axis(24, float(motion.attitude.x));
            Axis(25, float(motion.attitude.y));
            Axis(26, float(motion.attitude.z));
            Axis(27, float(motion.attitude.w));
        }

        // Button 0 is the pause press: its key and merged flag only. Axis 0
        // is the left stick's (or the D-pad's) x, which a pause value would
        // overwrite.
        void Pause(bool pressed) const
        {
            m_SetKey(m_Keys[0], pressed ? 1 : 0);
            if (pressed)
                gAggregatedJoystickState[0].pressed = true;
        }

    private:
        int m_Joystick;
        const std::array<int, kButtonCount>& m_Keys;
        void (*m_SetAxis)(int joystick, int axis, float value);
        void (*m_SetKey)(int key, int down);
    };
}

void InstallSensorFunctions(ZuvevShellFunctions& functions)
{
    functions.coreMotionStart = &SensorsCoreMotionStart;
    functions.updateGyroData = &SensorsUpdateGyroData;
    functions.updateJoystickData = &SensorsUpdateJoystickData;
}

void SensorsCoreMotionStart()
{
    if (s_Queue == nullptr)
        s_Queue = new motion::OperationQueue();
    const bool created = s_Manager == nullptr;
    if (created)
        s_Manager = new motion::MotionManager();
    PublishOrientation();

    if (gEnableGyroscope)
    {
        if (s_Manager->IsGyroAvailable())
        {
            s_Manager->StartGyroUpdates();
            s_Manager->SetGyroUpdateInterval(kGyroUpdateInterval);
        }
        if (gEnableGyroscope && s_Manager->IsDeviceMotionAvailable())
        {
            s_Manager->StartDeviceMotionUpdates();
            s_Manager->SetDeviceMotionUpdateInterval(kGyroUpdateInterval);
        }
    }

    if (created && s_Manager->IsAccelerometerAvailable())
    {
        const int frequency = ZuvevGetAccelerometerFrequency();
        if (frequency >= 1)
        {
            s_Manager->StartAccelerometerUpdates(*s_Queue, &AccelerometerSample);
            s_Manager->SetAccelerometerUpdateInterval(1.0 / frequency);
        }
    }
}

void SensorsUpdateGyroData()
{
    const int orientation = PublishOrientation();
    std::optional<motion::GyroData> gyro;
    std::optional<motion::DeviceMotion> deviceMotion;
    if (s_Manager != nullptr)
    {
        gyro = s_Manager->LatestGyroData();
        deviceMotion = s_Manager->LatestDeviceMotion();
    }
    const motion::DeviceMotion still;
    const motion::DeviceMotion& moving = deviceMotion.has_value() ? *deviceMotion : still;

    const Vector rate = Oriented(gyro.has_value() ? ToVector(gyro->rotationRate) : Vector(), orientation);
    const Vector unbiased = Oriented(ToVector(moving.rotationRate), orientation);
    const Vector user = Oriented(ToVector(moving.userAcceleration), orientation);
    const Vector gravity = Oriented(ToVector(moving.gravity), orientation);
    const Quaternion attitude = OrientedAttitude(
        { float(moving.attitude.x), float(moving.attitude.y), float(moving.attitude.z), float(moving.attitude.w) }, orientation);

    const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
    if (receivers.setGyroRotationRate != nullptr)
        receivers.setGyroRotationRate(0, rate.x, rate.y, rate.z);
    if (receivers.setGyroRotationRateUnbiased != nullptr)
        receivers.setGyroRotationRateUnbiased(0, unbiased.x, unbiased.y, unbiased.z);
    if (receivers.setUserAcceleration != nullptr)
        receivers.setUserAcceleration(0, user.x, user.y, user.z);
    if (receivers.setGravity != nullptr)
        receivers.setGravity(0, gravity.x, gravity.y, gravity.z);
    if (receivers.setAttitude != nullptr)
        receivers.setAttitude(0, attitude.x, attitude.y, attitude.z, attitude.w);
}

void ZuvevInitJoysticks()
{
    if (s_JoysticksInitialized)
        return;
    s_ControllerClass = gamecontrollers::LookUpClass(gamecontrollers::kFrameworkPath, gamecontrollers::kControllerClassName);
    for (int button = 0; button < kButtonCount; ++button)
        gAggregatedJoystickState[size_t(button)] = { MergedButtonKey(button), false };
    s_JoysticksInitialized = true;
}

void ReportJoystickButton(int joystick, int button, const gamecontrollers::ButtonInput& input)
{
    JoystickReporter(joystick).Button(button, input);
}

void SensorsUpdateJoystickData()
{
    ZuvevInitJoysticks();
    static const std::vector<gamecontrollers::Controller*> kNone;
    const std::vector<gamecontrollers::Controller*>& controllers = s_ControllerClass != nullptr ? s_ControllerClass->controllers() : kNone;
    for (AggregatedButton& button : gAggregatedJoystickState)
        button.pressed = false;
    for (int slot = 0; slot < kPauseSlots; ++slot)
        s_PauseSlotControllers[size_t(slot)].store(size_t(slot) < controllers.size() ? controllers[size_t(slot)] : nullptr,
                                                   std::memory_order_release);

    for (size_t i = 0; i < controllers.size(); ++i)
    {
        gamecontrollers::Controller& controller = *controllers[i];
        const JoystickReporter report(int(i) + 1);
        if (!controller.hasPauseHandler())
            controller.setPauseHandler(&TogglePause);
        if (const gamecontrollers::ExtendedGamepad* pad = controller.extendedGamepad())
        {
            report.Stick(0, pad->leftThumbstick);
            report.Stick(2, pad->rightThumbstick);
            report.DpadAndFaceButtons(pad->dpad, pad->buttonA, pad->buttonB, pad->buttonX, pad->buttonY, pad->leftShoulder, pad->rightShoulder);
            report.Button(10, pad->leftTrigger);
            report.Button(11, pad->rightTrigger);
        }
        else if (const gamecontrollers::Gamepad* plain = controller.gamepad())
        {
            report.Stick(0, plain->dpad);
            report.DpadAndFaceButtons(plain->dpad, plain->buttonA, plain->buttonB, plain->buttonX, plain->buttonY, plain->leftShoulder,
                                      plain->rightShoulder);
        }
        if (const gamecontrollers::Motion* motion = controller.motion())
            report.Motion(*motion);
        const bool paused = i < size_t(kPauseSlots) && s_PauseFlags[i].exchange(false, std::memory_order_acq_rel);
        report.Pause(paused);
    }

    const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
    for (int button = 0; button < kButtonCount; ++button)
    {
        AggregatedButton& merged = gAggregatedJoystickState[size_t(button)];
        if (merged.keyCode == 0)
            merged.keyCode = MergedButtonKey(button);
        if (receivers.setKeyState != nullptr)
            receivers.setKeyState(merged.keyCode, merged.pressed ? 1 : 0);
    }
}

void SensorsCleanup()
{
    if (s_Manager != nullptr)
    {
        s_Manager->StopGyroUpdates();
        s_Manager->StopDeviceMotionUpdates();
        s_Manager->StopAccelerometerUpdates();
        delete s_Manager;
        s_Manager = nullptr;
    }
    delete s_Queue;  // drops samples not delivered yet and joins its thread
    s_Queue = nullptr;
}

motion::MotionManager* SensorsMotionManager() { return s_Manager; }
motion::OperationQueue* SensorsQueue() { return s_Queue; }
void SetSensorsOrientationSource(int (*source)()) { s_OrientationSource = source != nullptr ? source : &ZuvevCurrentOrientation; }

// --- location

void LocationServiceDelegate::didUpdateLocations(location::LocationManager&, const std::vector<location::Location>& locations)
{
    GetLocationServiceInfo().locationStatus = kLocationServiceRunning;
    if (locations.empty())
        return;
    const location::Location& last = locations.back();
    ZuvevSetLastLocation(last.timestamp, float(last.latitude), float(last.longitude), float(last.altitude), float(last.horizontalAccuracy),
                         float(last.verticalAccuracy));
}

void LocationServiceDelegate::didUpdateHeading(location::LocationManager&, const location::Heading& heading)
{
    GetLocationServiceInfo().headingStatus = kLocationServiceRunning;
    const int orientation = s_Orientation.load(std::memory_order_acquire);
    const Vector raw = Oriented({ float(heading.x), float(heading.y), float(heading.z) }, orientation);
    float offset = 0.0F;
    if (kCompensateOrientation)
        offset = orientation == 2 ? -180.0F : orientation == 3 ? -270.0F : orientation == 4 ? -90.0F : 0.0F;
    const float magnetic = std::fmod(float(heading.magneticHeading) + 360.0F + offset, 360.0F);
    const float trueHeading = std::fmod(float(heading.trueHeading) + 360.0F + offset, 360.0F);
    ZuvevSetLastHeading(magnetic, trueHeading, raw.x, raw.y, raw.z, heading.timestamp);
}

void LocationServiceDelegate::didFailWithError(location::LocationManager&, int)
{
    LocationServiceInfo& info = GetLocationServiceInfo();
    info.locationStatus = kLocationServiceFailed;
    info.headingStatus = kLocationServiceFailed;
}

bool LocationServiceDelegate::shouldDisplayHeadingCalibration(location::LocationManager&) { return false; }

LocationServiceInfo& GetLocationServiceInfo()
{
    static LocationServiceInfo* const info = [] {
        LocationServiceInfo* made = new LocationServiceInfo();
        made->locationManager = new location::LocationManager();
        made->delegate = new LocationServiceDelegate();
        made->locationManager->setDelegate(made->delegate);
        made->locationManager->setDesiredAccuracy(made->desiredAccuracy);
        made->locationManager->setDistanceFilter(made->distanceFilter);
        return made;
    }();
    return *info;
}
