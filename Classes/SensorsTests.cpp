// The shell's sensors, controllers and location, over recording receivers
// and the played motion hardware; controllers are the program's own or
// SDL's virtual joysticks.
#include "Classes/Sensors.h"

#include <cmath>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "Platform/Device/ShellInputReports.h"
#include "Platform/Device/ShellPlayer.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/Input/InputManager.h"

namespace
{
    using gamecontrollers::Controller;

    // What the engine was told; the motion calls with their values, in order.
    struct Recorded
    {
        std::map<std::pair<int, int>, float> axes;
        std::map<int, bool> keys;
        std::vector<std::pair<std::string, std::vector<float>>> motion;
    };
    Recorded s_Recorded;

    void Motion3(const char* name, float x, float y, float z) { s_Recorded.motion.push_back({ name, { x, y, z } }); }

    ZuvevShellInputReceivers RecordingReceivers()
    {
        ZuvevShellInputReceivers receivers;
        receivers.setGyroRotationRate = [](int, float x, float y, float z) { Motion3("rate", x, y, z); };
        receivers.setGyroRotationRateUnbiased = [](int, float x, float y, float z) { Motion3("unbiased", x, y, z); };
        receivers.setUserAcceleration = [](int, float x, float y, float z) { Motion3("user", x, y, z); };
        receivers.setGravity = [](int, float x, float y, float z) { Motion3("gravity", x, y, z); };
        receivers.setAttitude = [](int, float x, float y, float z, float w) { s_Recorded.motion.push_back({ "attitude", { x, y, z, w } }); };
        receivers.setJoystickPosition = [](int joystick, int axis, float value) { s_Recorded.axes[{ joystick, axis }] = value; };
        receivers.setKeyState = [](int key, int down) { s_Recorded.keys[key] = down != 0; };
        return receivers;
    }

    int s_Orientation = 1;
    int TestOrientation() { return s_Orientation; }

    class SensorsTest : public ManagerContextTest
    {
    protected:
        void SetUp() override
        {
            ManagerContextTest::SetUp();
            InputManager::InitializeClass();  // the key names
            s_Recorded = Recorded();
            s_Orientation = 1;
            SetSensorsOrientationSource(&TestOrientation);
            const ZuvevShellInputReceivers receivers = RecordingReceivers();
            ZuvevShellSetInputReceivers(&receivers);
            motion::SensorHardware::Shared().Reset();
            ResetAccelerations();
        }
        void TearDown() override
        {
            SensorsCleanup();
            gEnableGyroscope = false;
            motion::SensorHardware::Shared().Reset();
            ZuvevShellSetInputReceivers(nullptr);
            SetSensorsOrientationSource(nullptr);
            ManagerContextTest::TearDown();
        }

        static void Accelerate(double x, double y, double z)
        {
            motion::AccelerometerData data;
            data.acceleration = { x, y, z };
            motion::SensorHardware::Shared().SendAccelerometerSample(data);
            SensorsQueue()->WaitUntilAllOperationsAreFinished();
        }

        static std::vector<float> Motion(const std::string& name)
        {
            for (const auto& [called, values] : s_Recorded.motion)
                if (called == name)
                    return values;
            return {};
        }

        static bool Key(const char* name) { return s_Recorded.keys[ZuvevStringToKey(name)]; }
        static float Axis(int joystick, int axis) { return s_Recorded.axes[{ joystick, axis }]; }
    };

    gamecontrollers::ControllerClass& ControllerClass()
    {
        return *gamecontrollers::LookUpClass(gamecontrollers::kFrameworkPath, gamecontrollers::kControllerClassName);
    }

    // Program controllers connected for the test's life.
    struct Connected
    {
        explicit Connected(int count, int profiles = Controller::kExtendedGamepad)
        {
            for (int i = 0; i < count; ++i)
            {
                controllers.push_back(std::make_shared<Controller>(profiles));
                ControllerClass().connect(controllers.back());
            }
        }
        ~Connected()
        {
            for (const std::shared_ptr<Controller>& controller : controllers)
                ControllerClass().disconnect(controller.get());
        }
        Controller& operator[](size_t i) { return *controllers[i]; }
        std::vector<std::shared_ptr<Controller>> controllers;
    };
}

// ---------------------------------------------------------------- motion start

TEST_F(SensorsTest, Start_AccelerometerAtTheEngineFrequency_OnlyWithANewManager)
{
    motion::SensorHardware::Shared().SetAvailable(true, true, true);
    ZuvevShellFunctions functions;
    InstallSensorFunctions(functions);
    ZuvevShellSetFunctions(&functions);
    ZuvevCoreMotionStart();  // the engine's call, forwarded
    ZuvevShellSetFunctions(nullptr);
    motion::MotionManager* manager = SensorsMotionManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_TRUE(manager->IsAccelerometerActive());
    EXPECT_DOUBLE_EQ(1.0 / 60.0, manager->AccelerometerUpdateInterval()) << "no settings: 60 per second";
    EXPECT_FALSE(manager->IsGyroActive() || manager->IsDeviceMotionActive()) << "gyroscope off";

    manager->StopAccelerometerUpdates();
    gEnableGyroscope = true;
    SensorsCoreMotionStart();
    EXPECT_EQ(manager, SensorsMotionManager()) << "nothing is created twice";
    EXPECT_FALSE(manager->IsAccelerometerActive()) << "the accelerometer is not restarted";
    EXPECT_TRUE(manager->IsGyroActive() && manager->IsDeviceMotionActive()) << "the gyroscope starts with the switch";
    EXPECT_EQ(0.0, manager->GyroUpdateInterval());

    SensorsCleanup();
    EXPECT_EQ(nullptr, SensorsMotionManager());
    EXPECT_EQ(nullptr, SensorsQueue());
}

TEST_F(SensorsTest, Start_FrequencyZeroOrNoSensors_LeavesEverythingOff)
{
    PlayerSettings* settings = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    settings->accelerometerFrequency = 0;
    motion::SensorHardware::Shared().SetAvailable(true, false, false);
    gEnableGyroscope = true;
    SensorsCoreMotionStart();
    EXPECT_FALSE(SensorsMotionManager()->IsAccelerometerActive());
    EXPECT_FALSE(SensorsMotionManager()->IsGyroActive() || SensorsMotionManager()->IsDeviceMotionActive());
    SensorsCleanup();

    settings->accelerometerFrequency = 30;
    motion::SensorHardware::Shared().SetAvailable(false, false, false);
    SensorsCoreMotionStart();
    EXPECT_FALSE(SensorsMotionManager()->IsAccelerometerActive());
    SensorsCleanup();
    motion::SensorHardware::Shared().SetAvailable(true, false, false);
    SensorsCoreMotionStart();
    EXPECT_DOUBLE_EQ(1.0 / 30.0, SensorsMotionManager()->AccelerometerUpdateInterval());
}

// ---------------------------------------------------------------- readings turned to the orientation

TEST_F(SensorsTest, AccelerometerSample_IsTurnedToTheOrientation_ZNeverChanges)
{
    motion::SensorHardware::Shared().SetAvailable(true, false, false);
    const struct
    {
        int orientation;
        Vector3f expected;
    } cases[] = { { 1, { 1, 0, 0.5F } }, { 2, { -1, 0, 0.5F } }, { 3, { 0, 1, 0.5F } }, { 4, { 0, -1, 0.5F } }, { 0, { 1, 0, 0.5F } } };
    SensorsCoreMotionStart();
    for (const auto& c : cases)
    {
        s_Orientation = c.orientation;
        SensorsUpdateGyroData();  // the main thread publishes the orientation
        Accelerate(1, 0, 0.5);
        const Vector3f got = GetAcceleration();
        EXPECT_EQ(c.expected.x, got.x) << c.orientation;
        EXPECT_EQ(c.expected.y, got.y) << c.orientation;
        EXPECT_EQ(c.expected.z, got.z) << c.orientation;
    }
}

TEST_F(SensorsTest, AccelerometerSamplesFromTheQueueThread_ReachTheEngineWhileTheMainThreadRotates)
{
    motion::SensorHardware::Shared().SetAvailable(true, false, false);
    SensorsCoreMotionStart();
    std::atomic<bool> done{ false };
    std::thread sensor([&] {
        for (int i = 0; i < 2000; ++i)
        {
            motion::AccelerometerData data;
            data.acceleration = { 1, 0, 0 };
            data.timestamp = i;
            motion::SensorHardware::Shared().SendAccelerometerSample(data);
        }
        done = true;
    });
    int turns = 0;
    while (!done || turns < 100)
    {
        s_Orientation = 1 + turns++ % 4;
        SensorsUpdateGyroData();
        (void)GetAcceleration();
    }
    sensor.join();
    s_Orientation = 3;
    SensorsUpdateGyroData();
    Accelerate(1, 0, 0);
    EXPECT_EQ(1.0F, GetAcceleration().y);
}

TEST_F(SensorsTest, GyroPoll_WithoutAManager_ZeroVectorsAndTheCorrectionAttitude)
{
    const struct
    {
        int orientation;
        std::vector<float> attitude;
    } cases[] = {
        { 0, { 0, 0, 0, 1 } },
        { 1, { 0, 0, 0, 1 } },
        { 2, { 0, 0, 1, 0 } },
        { 3, { 0, 0, 0.70710677F, -0.70710677F } },
        { 4, { 0, 0, -0.70710677F, -0.70710677F } },
    };
    for (const auto& c : cases)
    {
        s_Recorded.motion.clear();
        s_Orientation = c.orientation;
        ZuvevShellFunctions functions;
        InstallSensorFunctions(functions);
        ZuvevShellSetFunctions(&functions);
        ZuvevUpdateGyroData();
        ZuvevShellSetFunctions(nullptr);
        ASSERT_EQ(5u, s_Recorded.motion.size());
        const char* order[] = { "rate", "unbiased", "user", "gravity", "attitude" };
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(order[i], s_Recorded.motion[i].first);
        EXPECT_EQ((std::vector<float>{ 0, 0, 0 }), Motion("gravity"));
        EXPECT_EQ(c.attitude, Motion("attitude")) << c.orientation;
    }
}

TEST_F(SensorsTest, GyroPoll_TurnsEveryVectorAndMultipliesTheAttitude)
{
    motion::SensorHardware::Shared().SetAvailable(false, true, true);
    gEnableGyroscope = true;
    SensorsCoreMotionStart();
    motion::SensorHardware::Shared().SetGyroData({ { 1, 0, 0.25 }, 1.0 });
    motion::DeviceMotion moving;
    moving.rotationRate = { 0, 1, 0 };
    moving.userAcceleration = { 1, 2, 3 };
    moving.gravity = { 0, -1, 0 };
    moving.attitude = { 1, 0, 0, 0 };  // half a turn about x
    motion::SensorHardware::Shared().SetDeviceMotion(moving);

    s_Orientation = 3;
    SensorsUpdateGyroData();
    EXPECT_EQ((std::vector<float>{ 0, 1, 0.25F }), Motion("rate"));
    EXPECT_EQ((std::vector<float>{ -1, 0, 0 }), Motion("unbiased"));
    EXPECT_EQ((std::vector<float>{ -2, 1, 3 }), Motion("user"));
    EXPECT_EQ((std::vector<float>{ 1, 0, 0 }), Motion("gravity"));

    s_Recorded.motion.clear();
    s_Orientation = 2;
    SensorsUpdateGyroData();
    EXPECT_EQ((std::vector<float>{ 0, -1, 0, 0 }), Motion("attitude")) << "q times the half turn about z";
}

TEST_F(SensorsTest, Location_HeadingTurnedByOrientation_AndStatuses)
{
    LocationServiceInfo& info = GetLocationServiceInfo();
    location::LocationManager& manager = *info.locationManager;
    EXPECT_EQ(1000.0, manager.desiredAccuracy());
    EXPECT_EQ(500.0, manager.distanceFilter());
    EXPECT_EQ(kLocationServiceStopped, info.locationStatus.load());
    manager.startUpdatingLocation();
    manager.startUpdatingHeading();

    location::Location old, last;
    last.latitude = 52.5;
    last.longitude = 13.4;
    last.timestamp = 1.5e9;
    manager.reportLocations({ old, last });
    EXPECT_EQ(kLocationServiceRunning, info.locationStatus.load());
    EXPECT_EQ(52.5F, GetLastLocation().latitude);
    EXPECT_EQ(1.5e9, GetLastLocation().timestamp);

    const struct
    {
        int orientation;
        float heading, x, y;
    } cases[] = { { 1, 10, 1, 2 }, { 2, 190, -1, -2 }, { 3, 100, -2, 1 }, { 4, 280, 2, -1 } };
    for (const auto& c : cases)
    {
        s_Orientation = c.orientation;
        SensorsUpdateGyroData();
        location::Heading heading;
        heading.magneticHeading = heading.trueHeading = 10.0;
        heading.x = 1;
        heading.y = 2;
        heading.z = 3;
        EXPECT_FALSE(manager.reportHeading(heading)) << "no calibration screen";
        EXPECT_EQ(c.heading, GetLastHeading().magneticHeading) << c.orientation;
        EXPECT_EQ(c.heading, GetLastHeading().trueHeading) << c.orientation;
        EXPECT_EQ(Vector3f(c.x, c.y, 3), GetLastHeading().raw) << c.orientation;
    }
    EXPECT_EQ(kLocationServiceRunning, info.headingStatus.load());

    manager.reportFailure(1);
    EXPECT_EQ(kLocationServiceFailed, info.locationStatus.load());
    EXPECT_EQ(kLocationServiceFailed, info.headingStatus.load());
    manager.stopUpdatingLocation();
    manager.stopUpdatingHeading();
    info.locationStatus = info.headingStatus = kLocationServiceStopped;
}

// ---------------------------------------------------------------- controllers

TEST_F(SensorsTest, ControllerPoll_ExtendedProfile_SticksButtonsTriggersAndMergedKeys)
{
    Connected connected(2);
    gamecontrollers::ExtendedGamepad& pad = *connected[1].extendedGamepad();
    pad.leftThumbstick.xAxis = 0.5F;
    pad.leftThumbstick.yAxis = 1.0F;
    pad.rightThumbstick.yAxis = -0.25F;
    pad.buttonA = { 1.0F, true };
    pad.leftTrigger = { 0.5F, false };
    pad.dpad.left = { 1.0F, true };
    ZuvevShellFunctions functions;
    InstallSensorFunctions(functions);
    ZuvevShellSetFunctions(&functions);
    ZuvevUpdateJoystickData();
    ZuvevShellSetFunctions(nullptr);

    EXPECT_EQ(0.5F, Axis(2, 0)) << "the pause button leaves the stick's x alone";
    EXPECT_EQ(-1.0F, Axis(2, 1)) << "up is negative";
    EXPECT_EQ(0.25F, Axis(2, 3));
    EXPECT_TRUE(Key("joystick 2 button 14"));
    EXPECT_TRUE(Key("joystick button 14")) << "merged";
    EXPECT_EQ(1.0F, Axis(2, 14));
    EXPECT_FALSE(Key("joystick 2 button 10")) << "not pressed";
    EXPECT_EQ(1.0F, Axis(2, 10)) << "any analogue value";
    EXPECT_TRUE(Key("joystick 2 button 7"));
    EXPECT_EQ(1.0F, Axis(2, 7));
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_EQ(0.0F, Axis(1, 14));
    EXPECT_FALSE(Key("joystick button 13"));
    EXPECT_FALSE(Key("joystick button 16")) << "every merged key is reported";
    EXPECT_EQ(1u, s_Recorded.keys.count(ZuvevStringToKey("joystick button 16")));

    pad.buttonA = {};
    SensorsUpdateJoystickData();
    EXPECT_FALSE(Key("joystick button 14")) << "the merged flags start clear each poll";
}

TEST_F(SensorsTest, ControllerPoll_GamepadAndMotionProfiles)
{
    Connected connected(1, Controller::kGamepad | Controller::kMotion);
    gamecontrollers::Gamepad& pad = *connected[0].gamepad();
    pad.dpad.xAxis = -1.0F;
    pad.dpad.yAxis = 1.0F;
    pad.rightShoulder = { 1.0F, true };
    gamecontrollers::Motion& motion = *connected[0].motion();
    motion.gravity = { 1, 2, 3 };
    motion.userAcceleration = { 4, 5, 6 };
    motion.rotationRate = { 7, 8, 9 };
    motion.attitude = { 0.1, 0.2, 0.3, 0.4 };
    s_Orientation = 3;  // no correction for controllers
    SensorsUpdateJoystickData();
    EXPECT_EQ(-1.0F, Axis(1, 0));
    EXPECT_EQ(-1.0F, Axis(1, 1));
    EXPECT_TRUE(Key("joystick 1 button 9"));
    EXPECT_EQ(0u, s_Recorded.axes.count({ 1, 10 })) << "no triggers on a plain gamepad";
    for (int axis = 15; axis <= 23; ++axis)
        EXPECT_EQ(float(axis - 14), Axis(1, axis)) << axis;
    EXPECT_EQ((std::vector<float>{ 0.1F, 0.2F, 0.3F, 0.4F }),
              (std::vector<float>{ Axis(1, 24), Axis(1, 25), Axis(1, 26), Axis(1, 27) }));

    Connected bare(1, 0);
    s_Recorded = Recorded();
    SensorsUpdateJoystickData();
    EXPECT_EQ(0u, s_Recorded.axes.count({ 2, 0 })) << "a controller without a profile reports no sticks";
    EXPECT_EQ(1u, s_Recorded.keys.count(ZuvevStringToKey("joystick 2 button 0"))) << "but its pause button";
}

TEST_F(SensorsTest, PausePress_HoldsButtonZeroForOnePoll_TwoCancel_FifthControllerReleased)
{
    Connected connected(5);
    SensorsUpdateJoystickData();  // installs the handlers
    for (size_t i = 0; i < 5; ++i)
        ASSERT_TRUE(connected[i].hasPauseHandler());

    connected[0].pressPause();
    connected[4].pressPause();
    SensorsUpdateJoystickData();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    EXPECT_TRUE(Key("joystick button 0"));
    EXPECT_FALSE(Key("joystick 5 button 0")) << "only four pause slots";
    EXPECT_EQ(0.0F, Axis(1, 0)) << "no pause value on axis 0";
    SensorsUpdateJoystickData();
    EXPECT_FALSE(Key("joystick 1 button 0")) << "one poll only";

    connected[1].pressPause();
    connected[1].pressPause();
    SensorsUpdateJoystickData();
    EXPECT_FALSE(Key("joystick 2 button 0")) << "two presses cancel";
    EXPECT_FALSE(Key("joystick button 0"));
}

TEST_F(SensorsTest, PausePressesFromAnotherThread_AreTakenAtomicallyByThePoll)
{
    Connected connected(1);
    SensorsUpdateJoystickData();
    const int presses = 1001;
    std::thread handler([&] {
        for (int i = 0; i < presses; ++i)
            connected[0].pressPause();
    });
    int held = 0;
    for (int poll = 0; poll < 200; ++poll)
    {
        SensorsUpdateJoystickData();
        held += Key("joystick 1 button 0") ? 1 : 0;
    }
    handler.join();
    SensorsUpdateJoystickData();
    held += Key("joystick 1 button 0") ? 1 : 0;
    EXPECT_GE(presses, held);
    SensorsUpdateJoystickData();
    EXPECT_FALSE(Key("joystick 1 button 0")) << "nothing left over";
}

TEST_F(SensorsTest, ButtonSeventeen_StopsTheProgram)
{
    EXPECT_DEATH(ReportJoystickButton(1, 17, {}), "buttonNum < BTN_COUNT");
}

TEST_F(SensorsTest, VirtualSdlController_ReachesTheEngineAsJoystickOne)
{
    ControllerClass().controllers();  // the subsystem is up
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    SensorsUpdateJoystickData();  // listed, handler installed
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SensorsUpdateJoystickData();
    EXPECT_EQ(-1.0F, Axis(1, 1));
    EXPECT_EQ(1.0F, Axis(1, 10));
    EXPECT_TRUE(Key("joystick 1 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_EQ(1.0F, Axis(1, 14));
    EXPECT_TRUE(Key("joystick 1 button 0")) << "start pauses";
    SensorsUpdateJoystickData();
    EXPECT_FALSE(Key("joystick 1 button 0")) << "held start pauses once";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
    ControllerClass().controllers();  // another listing between the polls sees each press
    for (int press = 0; press < 2; ++press)
    {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
        ControllerClass().controllers();
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
        ControllerClass().controllers();
    }
    SensorsUpdateJoystickData();
    EXPECT_FALSE(Key("joystick 1 button 0")) << "two presses between polls cancel";
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance)
            SDL_JoystickDetachVirtual(i);
    EXPECT_TRUE(ControllerClass().controllers().empty());
}
