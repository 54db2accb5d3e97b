#pragma once
// The shell's sensors, game controllers and location: the motion sensors
// start when the engine's graphics start and stop at termination; the
// engine's gyroscope and controller polls (once per input pass) report
// through the receivers the engine installed; accelerometer samples go to
// the engine from the sensors' queue. Readings are turned to the interface
// orientation (ZuvevCurrentOrientation) before they reach the engine.
//
// Threads: main thread, except the accelerometer sample (the sensors' queue
// thread), the pause handler (any thread) and the location delegate (the
// location manager's thread). The orientation those read is the one the main
// thread published at the last start or gyroscope poll.

#include <atomic>

#include "Platform/Device/ShellFunctions.h"
#include "Platform/GameControllers/GameControllers.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Motion/MotionManager.h"

// Puts the three below in place of ZuvevCoreMotionStart,
// ZuvevUpdateGyroData and ZuvevUpdateJoystickData.
void InstallSensorFunctions(ZuvevShellFunctions& functions);

// Creates the queue and the motion manager if there are none and starts the
// sensors: gyroscope and device motion only with gEnableGyroscope; the
// accelerometer, at 1 / ZuvevGetAccelerometerFrequency() s (off below 1),
// only when the manager is new, so a second start restarts nothing.
void SensorsCoreMotionStart();
// Rotation rates, user acceleration, gravity and attitude, turned to the
// orientation (zero vectors and the identity attitude for what is missing).
void SensorsUpdateGyroData();
// Every controller's sticks, buttons and motion as joystick i + 1, the pause
// press as button 0 for one poll, and the buttons merged over all of them.
void SensorsUpdateJoystickData();
// The controller class and the merged buttons' key codes, once.
void ZuvevInitJoysticks();
// Reports button `button` (below 17) of `joystick`: its key, its merged key's
// flag, and axis `button` at 1 while the value is not 0. Stops the program
// for a button of 17 or more.
void ReportJoystickButton(int joystick, int button, const gamecontrollers::ButtonInput& input);
// Stops every motion update and releases the manager and the queue.
void SensorsCleanup();

// While started (null otherwise); tests feed the sensors through them.
motion::MotionManager* SensorsMotionManager();
motion::OperationQueue* SensorsQueue();
// Where the main thread reads the orientation (ZuvevCurrentOrientation by default).
void SetSensorsOrientationSource(int (*source)());

// The location service, process-wide; nothing starts its manager.
class LocationServiceDelegate : public location::LocationManagerDelegate
{
public:
    void didUpdateLocations(location::LocationManager& manager, const std::vector<location::Location>& locations) override;
    void didUpdateHeading(location::LocationManager& manager, const location::Heading& heading) override;
    void didFailWithError(location::LocationManager& manager, int code) override;
    bool shouldDisplayHeadingCalibration(location::LocationManager& manager) override;
};

enum LocationServiceStatus
{
    kLocationServiceStopped = 0,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

struct LocationServiceInfo
{
    location::LocationManager* locationManager = nullptr;
    LocationServiceDelegate* delegate = nullptr;
    std::atomic<int> locationStatus{ kLocationServiceStopped };
    std::atomic<int> headingStatus{ kLocationServiceStopped };
    float desiredAccuracy = float(location::kAccuracyKilometer);
    float distanceFilter = 500.0F;  // metres
};
// Made at the first call: the manager with its delegate, accuracy and filter.
LocationServiceInfo& GetLocationServiceInfo();
