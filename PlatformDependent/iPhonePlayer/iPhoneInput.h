#pragma once
// The engine side of touch, sensor, controller and location input. The shell
// hands platform touches to OnProcessTouchEvents, which follows each through
// a fixed table of 128 slots; once per tick InputProcess publishes the
// frame's snapshot (the only touches scripts and the simulated mouse see),
// drives the simulated mouse and asks the shell for controller state.
// Accelerometer samples may come from another thread.
//
// Threads: main thread, except OnDidAccelerate (any thread).

#include <cstdint>
#include <vector>

#include "Platform/Device/ShellView.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// One touch as scripts see it. Positions in pixels, origin bottom-left.
struct Touch
{
    int32_t fingerId = 0;            // the slot index, stable for the life of the touch
    Vector2f position;
    Vector2f rawPosition;            // the platform location in the reference view's points
    Vector2f deltaPosition;
    float deltaTime = 0.0F;
    int32_t tapCount = 0;
    int32_t phase = 0;               // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
    int32_t type = 0;                // 0 direct, 1 indirect, 2 stylus
    float pressure = 1.0F;
    float maximumPossiblePressure = 1.0F;
    float radius = 0.0F;
    float radiusVariance = 0.0F;
    float altitudeAngle = 0.0F;
    float azimuthAngle = 0.0F;
};

struct Acceleration
{
    Vector3f acceleration;
    float deltaTime = 0.0F;
};

struct LocationRecord
{
    double timestamp = 0.0;          // seconds since 1970
    float latitude = 0, longitude = 0, altitude = 0, horizontalAccuracy = 0, verticalAccuracy = 0;
};

struct HeadingRecord
{
    float magneticHeading = 0, trueHeading = 0;
    Vector3f raw;
    double timestamp = 0.0;
};

enum { kMaxTouchSlots = 128, kMaxQueuedAccelerationEvents = 120 };

namespace iphone
{
    // One touch slot: the record, the platform touch it follows (null: free),
    // the event frame and platform timestamp of its last event, and an end or
    // cancel that came in the frame of the begin.
    struct TouchSlot
    {
        Touch touch;
        ZuvevTouchRef platformTouch;
        uint32_t lastEventFrame = 0;
        double timestamp = 0.0;
        int pendingPhase = 0;
    };
    // The frame's snapshot, taken by InputProcess: read it through the queries below.
    extern TouchSlot gStaticTouches[kMaxTouchSlots];
    extern unsigned gStaticTouchesCount;

    // The changed touches of one platform event, and every touch of it.
    void OnProcessTouchEvents(const std::vector<ZuvevTouchRef>& touches, const std::vector<ZuvevTouchRef>& allTouches);
    // Policy 0 ignores the view's touches, 1 maps them through the engine's view; others: default.
    void SetTouchPolicy(const display::View* view, int policy);
    void DropTouchPolicy(const display::View* view);
    // From the shell's sensor queue (any thread).
    void OnDidAccelerate(float x, float y, float z, double timestamp);
    uint32_t GetEventFrame();
}

// At graphics start-up: event frame 1, no touches, no samples; installs the
// shell's sensor and controller receivers.
void InputInit();
void InputShutdown();
// Once per tick: publishes the snapshot, simulates the mouse, reads controllers.
void InputProcess();
// Nothing on this platform.
void ResetInput();
void ResetInputAfterPause();
void ResetTouches();
void ResetAccelerations();

// The shell's tick: nothing while the player is paused; otherwise refreshes the
// gyroscope, then InputProcess.
void ZuvevInputProcess();

// The engine's feature switches; the shell's RegisterFeatures turns both off
// at start. The sensor start reads the gyroscope's; stylus touches are
// reported as such only with the second on.
extern bool gEnableGyroscope;
extern bool gEnableStylusTouch;

size_t GetTouchCount();
// False when index is not below GetTouchCount.
bool GetTouch(unsigned index, Touch& touch);
// Snapshot touches that are neither ended nor cancelled and not indirect.
size_t GetActiveTouchCount();
// Snapshot touch index without a copy, for the per-frame passes over the
// snapshot; the caller keeps index below GetTouchCount.
inline const Touch& GetSnapshotTouch(unsigned index)
{
    return iphone::gStaticTouches[index].touch;
}

Vector3f GetAcceleration();
// The samples of the current event frame (nothing in the engine reads them).
std::vector<Acceleration> GetAccelerations();

void SetGyroRotationRate(int sensor, float x, float y, float z);
void SetGyroRotationRateUnbiased(int sensor, float x, float y, float z);
void SetGravity(int sensor, float x, float y, float z);
void SetUserAcceleration(int sensor, float x, float y, float z);
void SetAttitude(int sensor, float x, float y, float z, float w);
Vector3f GetGyroRotationRate();
Vector3f GetGyroRotationRateUnbiased();
Vector3f GetGravity();
Vector3f GetUserAcceleration();
Quaternionf GetAttitude();

// Forwarded to the input manager (ignored while none is loaded).
void SetJoystickPosition(int joystick, int axis, float value);
void SetKeyState(int key, bool down);

void ZuvevSetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                          float verticalAccuracy);
void ZuvevSetLastHeading(float magneticHeading, float trueHeading, float x, float y, float z, double timestamp);
const LocationRecord& GetLastLocation();
const HeadingRecord& GetLastHeading();

bool GetMousePresent();
void SetMultiTouchEnabled(bool enabled);
