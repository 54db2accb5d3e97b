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
    std::vector<std::array<int, kButtonCount>> s_JoystickKeyCodes;

    int JoystickButtonKey(int joystick, int button)
    {
        if (joystick < 0)
            return 0;
        if (size_t(joystick) >= s_JoystickKeyCodes.size())
            s_JoystickKeyCodes.resize(size_t(joystick) + 1, std::array<int, kButtonCount>{});
        int& code = s_JoystickKeyCodes[size_t(joystick)][size_t(button)];
        if (code == 0)
        {
            char name[48];
            std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
            code = ZuvevStringToKey(name);
        }
        return code;
    }

    int MergedButtonKey(int button)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "joystick button %d", button);
        return ZuvevStringToKey(name);
    }

    void SetAxis(int joystick, int axis, float value)
    {
        const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
        if (receivers.setJoystickPosition != nullptr)
            receivers.setJoystickPosition(joystick, axis, value);
    }

    void SetKey(int key, bool pressed)
    {
        const ZuvevShellInputReceivers& receivers = ZuvevShellGetInputReceivers();
        if (receivers.setKeyState != nullptr)
            receivers.setKeyState(key, pressed ? 1 : 0);
    }

    void ReportStick(int joystick, int axisX, const gamecontrollers::DirectionPad& pad)
    {
        SetAxis(joystick, axisX, pad.xAxis);
        SetAxis(joystick, axisX + 1, -pad.yAxis);
    }

    void ReportDpadAndFaceButtons(int joystick, const gamecontrollers::DirectionPad& dpad, const gamecontrollers::ButtonInput& a,
                                  const gamecontrollers::ButtonInput& b, const gamecontrollers::ButtonInput& x,
                                  const gamecontrollers::ButtonInput& y, const gamecontrollers::ButtonInput& leftShoulder,
                                  const gamecontrollers::ButtonInput& rightShoulder)
    {
        ReportJoystickButton(joystick, 4, dpad.up);
        ReportJoystickButton(joystick, 5, dpad.right);
        ReportJoystickButton(joystick, 6, dpad.down);
        ReportJoystickButton(joystick, 7, dpad.left);
        ReportJoystickButton(joystick, 12, y);
        ReportJoystickButton(joystick, 13, b);
        ReportJoystickButton(joystick, 14, a);
        ReportJoystickButton(joystick, 15, x);
        ReportJoystickButton(joystick, 8, leftShoulder);
        ReportJoystickButton(joystick, 9, rightShoulder);
    }

    void ReportMotion(int joystick, const gamecontrollers::Motion& motion)
    {
        const gamecontrollers::Vector3* vectors[] = { &motion.gravity, &motion.userAcceleration, &motion.rotationRate };
        int axis = 15;
        for (const gamecontrollers::Vector3* v : vectors)
        {
            SetAxis(joystick, axis++, float(v->x));
            SetAxis(joystick, axis++, float(v->y));
            SetAxis(joystick, axis++, float(v->z));
        }
        SetAxis(joystick, 24, float(motion.attitude.x));
        SetAxis(joystick, 25, float(motion.attitude.y));
        SetAxis(joystick, 26, float(motion.attitude.z));
        SetAxis(joystick, 27, float(motion.attitude.w));
    }

    // Button 0 is the pause press: its key and merged flag only. Axis 0 is
    // the left stick's (or the D-pad's) x, which a pause value would overwrite.
    void ReportPause(int joystick, bool pressed)
    {
        SetKey(JoystickButtonKey(joystick, 0), pressed);
        if (pressed)
            gAggregatedJoystickState[0].pressed = true;
    }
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
    ZUVEV_FATAL_CONDITION_TEXT(button >= 0 && button < kButtonCount, "buttonNum < BTN_COUNT");
    SetKey(JoystickButtonKey(joystick, button), input.pressed);
    if (input.pressed)
        gAggregatedJoystickState[size_t(button)].pressed = true;
    SetAxis(joystick, button, input.value != 0.0F ? 1.0F : 0.0F);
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
        const int joystick = int(i) + 1;
        if (!controller.hasPauseHandler())
            controller.setPauseHandler(&TogglePause);
        if (const gamecontrollers::ExtendedGamepad* pad = controller.extendedGamepad())
        {
            ReportStick(joystick, 0, pad->leftThumbstick);
            ReportStick(joystick, 2, pad->rightThumbstick);
            ReportDpadAndFaceButtons(joystick, pad->dpad, pad->buttonA, pad->buttonB, pad->buttonX, pad->buttonY, pad->leftShoulder,
                                     pad->rightShoulder);
            ReportJoystickButton(joystick, 10, pad->leftTrigger);
            ReportJoystickButton(joystick, 11, pad->rightTrigger);
        }
        else if (const gamecontrollers::Gamepad* plain = controller.gamepad())
        {
            ReportStick(joystick, 0, plain->dpad);
            ReportDpadAndFaceButtons(joystick, plain->dpad, plain->buttonA, plain->buttonB, plain->buttonX, plain->buttonY,
                                     plain->leftShoulder, plain->rightShoulder);
        }
        if (const gamecontrollers::Motion* motion = controller.motion())
            ReportMotion(joystick, *motion);
        const bool paused = i < size_t(kPauseSlots) && s_PauseFlags[i].exchange(false, std::memory_order_acq_rel);
        ReportPause(joystick, paused);
    }

    for (int button = 0; button < kButtonCount; ++button)
    {
        AggregatedButton& merged = gAggregatedJoystickState[size_t(button)];
        if (merged.keyCode == 0)
            merged.keyCode = MergedButtonKey(button);
        SetKey(merged.keyCode, merged.pressed);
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
