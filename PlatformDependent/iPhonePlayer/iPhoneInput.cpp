#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Device/ShellInputReports.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/SimulateInputEvents.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
    bool IsEndedOrCancelled(int phase)
    {
        return phase == ZuvevTouch::kEnded || phase == ZuvevTouch::kCancelled;
    }

}

bool gEnableGyroscope = false;
bool gEnableStylusTouch = false;

namespace iphone
{
    // Written by the main thread, read by the sensor thread.
    std::atomic<uint32_t> gEventFrame{ 1 };
    TouchSlot gTouches[kMaxTouchSlots];
    unsigned gTouchesActiveBound = 0;
    TouchSlot gStaticTouches[kMaxTouchSlots];
    unsigned gStaticTouchesCount = 0;
    unsigned gStaticActiveTouchesCount = 0;  // counted when the snapshot is taken
    std::set<const display::View*> touchIgnore;
    std::set<const display::View*> touchTransformToZuvevCoords;
}

namespace
{
    using namespace iphone;

    Mutex sAccelerationMutex;
    std::vector<Acceleration> gAccelerations;
    Vector3f gLastAcceleration;
    double gLastAccelerationTimestamp = -1.0;
    uint32_t gLastAccelerationEventFrame = 0;

    Vector3f sRotationRate, sRotationRateUnbiased, sGravity, sUserAcceleration;
    Quaternionf sAttitude;
    LocationRecord gLastLocation;
    HeadingRecord gLastHeading;

    bool SystemVersionIsAtLeast(int major, int minor)
    {
        int systemMajor = 0, systemMinor = 0;
        const char* version = ZuvevSystemVersion();
        if (version == nullptr || std::sscanf(version, "%d.%d", &systemMajor, &systemMinor) < 1)
            return false;
        return systemMajor > major || (systemMajor == major && systemMinor >= minor);
    }

    bool IsTouchPressureSupported()
    {
        static const bool supported = SystemVersionIsAtLeast(9, 0) && ZuvevGetGLView() != nullptr &&
            ZuvevGetGLView()->ForceTouchCapability() == display::View::kForceTouchAvailable;
        return supported;
    }

    bool IsStylusTouchSupported()
    {
        static const bool supported = [] {
            const char* model = ZuvevDeviceModel();
            return SystemVersionIsAtLeast(9, 1) && model != nullptr && std::strncmp(model, "iPad6,", 6) == 0 &&
                   (model[6] == '7' || model[6] == '8');
        }();
        return supported;
    }

    Vector2f AdaptTouchPosition(float x, float y, const display::View& view)
    {
        const float viewWidth = float(view.Bounds().width), viewHeight = float(view.Bounds().height);
        const ScreenManager* screen = GetScreenManagerPtr();
        const float width = screen != nullptr ? (float)screen->GetWidth() : 0.0F;
        const float height = screen != nullptr ? (float)screen->GetHeight() : 0.0F;
        return Vector2f(width * x / viewWidth, height * (1.0F - y / viewHeight));
    }

    void ResetSlot(TouchSlot& slot, int phase)
    {
        Touch& touch = slot.touch;
        touch.deltaTime = 0.0F;
        touch.tapCount = 0;
        touch.deltaPosition = Vector2f::zero;
        touch.phase = phase;
        slot.pendingPhase = 0;
        touch.pressure = 1.0F;
        touch.maximumPossiblePressure = 1.0F;
        touch.altitudeAngle = 0.0F;
        touch.azimuthAngle = 0.0F;
    }

    TouchSlot* FindSlot(const ZuvevTouchRef& platformTouch, uint32_t frame)
    {
        for (unsigned i = 0; i < gTouchesActiveBound; ++i)
        {
            TouchSlot& slot = gTouches[i];
            if (slot.platformTouch == platformTouch && !IsEndedOrCancelled(slot.pendingPhase) &&
                (slot.lastEventFrame < frame || !IsEndedOrCancelled(slot.touch.phase)))
                return &slot;
        }
        for (unsigned i = 0; i < kMaxTouchSlots; ++i)
        {
            if (gTouches[i].platformTouch == nullptr)
            {
                gTouches[i].platformTouch = platformTouch;
                gTouches[i].touch.fingerId = (int32_t)i;
                gTouchesActiveBound = std::max(gTouchesActiveBound, i + 1);
                return &gTouches[i];
            }
        }
        return nullptr;
    }

    void UpdateSlot(TouchSlot& slot, const ZuvevTouch& platform, const display::View& reference, uint32_t frame)
    {
        Touch& touch = slot.touch;
        const int phase = platform.phase;
        if (phase == ZuvevTouch::kBegan)
        {
            slot.timestamp = platform.timestamp;
            ResetSlot(slot, ZuvevTouch::kBegan);
        }
        else if (slot.lastEventFrame < frame)
            ResetSlot(slot, phase);
        else if (phase == ZuvevTouch::kMoved && touch.phase == ZuvevTouch::kStationary)
            touch.phase = ZuvevTouch::kMoved;
        else if (IsEndedOrCancelled(phase))
        {
            if (touch.phase == ZuvevTouch::kBegan)
                slot.pendingPhase = phase;
            else
                touch.phase = phase;
        }

        if (SystemVersionIsAtLeast(9, 0))
            touch.type = platform.type;
        // The precise locations of a stylus are the plain ones on this host.
        float x, y, previousX, previousY;
        ZuvevTouchLocationInView(platform, &reference, false, x, y);
        ZuvevTouchLocationInView(platform, &reference, true, previousX, previousY);
        if (gEnableStylusTouch && IsStylusTouchSupported() && touch.type == ZuvevTouch::kStylus)
        {
            touch.azimuthAngle = platform.azimuthAngle;
            touch.altitudeAngle = platform.altitudeAngle;
        }
        touch.position = AdaptTouchPosition(x, y, reference);
        touch.rawPosition = Vector2f(x, y);
        touch.deltaPosition += touch.position - AdaptTouchPosition(previousX, previousY, reference);
        if (SystemVersionIsAtLeast(8, 0))
        {
            touch.radius = platform.majorRadius;
            touch.radiusVariance = platform.majorRadiusTolerance;
        }
        touch.tapCount = platform.tapCount;
        touch.deltaTime += (float)std::max(0.0, platform.timestamp - slot.timestamp);
        slot.timestamp = platform.timestamp;
        slot.lastEventFrame = frame;
        if (IsTouchPressureSupported())
        {
            touch.pressure = platform.force;
            touch.maximumPossiblePressure = platform.maximumPossibleForce;
        }
        if (touch.deltaTime < 0.0F)
            touch.deltaTime = 0.0F;
        if (slot.timestamp < 0.0)
            slot.timestamp = 0.0;
    }

    bool Contains(const std::vector<ZuvevTouchRef>& touches, const ZuvevTouchRef& touch)
    {
        return std::find(touches.begin(), touches.end(), touch) != touches.end();
    }

    // Snapshot slots at and above the count hold no references, so only those
    // the previous snapshot used need releasing.
    void SetSnapshotCount(unsigned count, unsigned active)
    {
        for (unsigned i = count; i < gStaticTouchesCount; ++i)
            gStaticTouches[i].platformTouch.reset();
        gStaticTouchesCount = count;
        gStaticActiveTouchesCount = active;
    }

    void SetJoystickPositionReceiver(int joystick, int axis, float value) { SetJoystickPosition(joystick, axis, value); }
    void SetKeyStateReceiver(int key, int down) { SetKeyState(key, down != 0); }
}

namespace iphone
{
void OnProcessTouchEvents(const std::vector<ZuvevTouchRef>& touches, const std::vector<ZuvevTouchRef>& allTouches)
{
    const uint32_t frame = gEventFrame.load(std::memory_order_relaxed);
    for (const ZuvevTouchRef& platformTouch : touches)
    {
        if (platformTouch == nullptr || touchIgnore.count(platformTouch->view) != 0)
            continue;
        const display::View* reference = touchTransformToZuvevCoords.count(platformTouch->view) != 0 ? ZuvevGetGLView()
                                                                                                 : platformTouch->view;
        // Before the first layout the bounds are empty and positions would divide by 0.
        if (reference == nullptr || !(reference->Bounds().width > 0.0) || !(reference->Bounds().height > 0.0))
            continue;
        TouchSlot* slot = FindSlot(platformTouch, frame);
        if (slot == nullptr)
        {
            ErrorString("Out of free touches!");
            continue;
        }
        UpdateSlot(*slot, *platformTouch, *reference, frame);
    }

    for (unsigned i = 0; i < gTouchesActiveBound; ++i)
    {
        TouchSlot& slot = gTouches[i];
        if (slot.platformTouch != nullptr && !IsEndedOrCancelled(slot.touch.phase) &&
            !IsEndedOrCancelled(slot.pendingPhase) && !Contains(allTouches, slot.platformTouch))
        {
            slot.touch.phase = ZuvevTouch::kCancelled;
            ErrorString("Stale touch detected!");
        }
    }
}

void SetTouchPolicy(const display::View* view, int policy)
{
    DropTouchPolicy(view);
    if (policy == 0)
        touchIgnore.insert(view);
    else if (policy == 1)
        touchTransformToZuvevCoords.insert(view);
}

void DropTouchPolicy(const display::View* view)
{
    touchIgnore.erase(view);
    touchTransformToZuvevCoords.erase(view);
}

void OnDidAccelerate(float x, float y, float z, double timestamp)
{
    Mutex::AutoLock lock(sAccelerationMutex);
    const uint32_t frame = gEventFrame.load(std::memory_order_relaxed);
    if (gLastAccelerationEventFrame != frame)
        ResetAccelerations();
    if (gAccelerations.size() < kMaxQueuedAccelerationEvents)
    {
        Acceleration sample;
        sample.acceleration = Vector3f(x, y, z);
        sample.deltaTime = gLastAccelerationTimestamp > 0.0 ? (float)(timestamp - gLastAccelerationTimestamp) : 0.0F;
        gAccelerations.push_back(sample);
    }
    gLastAcceleration = Vector3f(x, y, z);
    gLastAccelerationTimestamp = timestamp;
    gLastAccelerationEventFrame = frame;
}

uint32_t GetEventFrame()
{
    return gEventFrame.load(std::memory_order_relaxed);
}
} // namespace iphone

void InputInit()
{
    gEventFrame.store(1, std::memory_order_relaxed);
    ResetTouches();
    ResetAccelerations();
    {
        Mutex::AutoLock lock(sAccelerationMutex);
        gAccelerations.reserve(kMaxQueuedAccelerationEvents);
        gLastAccelerationTimestamp = -1.0;
        gLastAccelerationEventFrame = 0;
    }
    ZuvevShellInputReceivers receivers;
    receivers.setGyroRotationRate = &SetGyroRotationRate;
    receivers.setGyroRotationRateUnbiased = &SetGyroRotationRateUnbiased;
    receivers.setGravity = &SetGravity;
    receivers.setUserAcceleration = &SetUserAcceleration;
    receivers.setAttitude = &SetAttitude;
    receivers.setJoystickPosition = &SetJoystickPositionReceiver;
    receivers.setKeyState = &SetKeyStateReceiver;
    ZuvevShellSetInputReceivers(&receivers);
}

void InputShutdown()
{
    ResetTouches();
    ResetAccelerations();
    ZuvevShellSetInputReceivers(nullptr);
}

void InputProcess()
{
    // Each slot's steps touch only that slot, so one pass does them all in
    // order: a pending end or cancel takes effect, a touch without events
    // becomes stationary, the slot joins the snapshot, and an ended or
    // cancelled touch leaves its slot (it is published exactly once).
    const uint32_t frame = gEventFrame.load(std::memory_order_relaxed);
    unsigned count = 0;
    unsigned active = 0;
    unsigned highest = 0;
    for (unsigned i = 0; i < gTouchesActiveBound; ++i)
    {
        TouchSlot& slot = gTouches[i];
        if (slot.platformTouch == nullptr)
            continue;
        // Copied before the slot changes, then both change alike: reading a
        // slot just written in pieces would stall on every held touch.
        TouchSlot& published = gStaticTouches[count++];
        published = slot;
        if (slot.lastEventFrame < frame && !IsEndedOrCancelled(slot.touch.phase))
        {
            const bool pending = IsEndedOrCancelled(slot.pendingPhase);
            for (TouchSlot* target : { &slot, &published })
            {
                target->touch.phase = pending ? target->pendingPhase : (int)ZuvevTouch::kStationary;
                target->pendingPhase = 0;
                target->touch.deltaPosition = Vector2f::zero;
                target->lastEventFrame = frame;
            }
        }
        if (IsEndedOrCancelled(slot.touch.phase))
            slot.platformTouch.reset();
        else
        {
            highest = i + 1;
            active += slot.touch.type != ZuvevTouch::kIndirect ? 1 : 0;
        }
    }
    SetSnapshotCount(count, active);
    gEventFrame.store(frame + 1, std::memory_order_relaxed);
    gTouchesActiveBound = highest;

    SimulateMouseInput(0);
    ZuvevUpdateJoystickData();
}

void ResetInput()
{
}

void ResetInputAfterPause()
{
}

void ResetTouches()
{
    gTouchesActiveBound = 0;
    SetSnapshotCount(0, 0);
    for (unsigned i = 0; i < kMaxTouchSlots; ++i)
    {
        TouchSlot& slot = gTouches[i];
        slot.touch.fingerId = (int32_t)i;
        slot.platformTouch.reset();
        slot.lastEventFrame = 0;
        slot.touch.phase = ZuvevTouch::kCancelled;
        slot.pendingPhase = 0;
    }
}

void ResetAccelerations()
{
    Mutex::AutoLock lock(sAccelerationMutex);
    gAccelerations.clear();
    gLastAcceleration = Vector3f(0.0F, 0.0F, 0.0F);
}

void ZuvevInputProcess()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    ZuvevUpdateGyroData();
    InputProcess();
}

size_t GetTouchCount()
{
    return gStaticTouchesCount;
}

bool GetTouch(unsigned index, Touch& touch)
{
    if (index >= gStaticTouchesCount)
        return false;
    touch = gStaticTouches[index].touch;
    return true;
}

size_t GetActiveTouchCount()
{
    return gStaticActiveTouchesCount;
}

Vector3f GetAcceleration()
{
    // The sensor thread writes the sample; read it under the same lock.
    Mutex::AutoLock lock(sAccelerationMutex);
    return gLastAcceleration;
}

std::vector<Acceleration> GetAccelerations()
{
    Mutex::AutoLock lock(sAccelerationMutex);
    return gAccelerations;
}

void SetGyroRotationRate(int, float x, float y, float z) { sRotationRate = Vector3f(x, y, z); }
void SetGyroRotationRateUnbiased(int, float x, float y, float z) { sRotationRateUnbiased = Vector3f(x, y, z); }
void SetGravity(int, float x, float y, float z) { sGravity = Vector3f(x, y, z); }
void SetUserAcceleration(int, float x, float y, float z) { sUserAcceleration = Vector3f(x, y, z); }
void SetAttitude(int, float x, float y, float z, float w) { sAttitude = Quaternionf(x, y, z, w); }
Vector3f GetGyroRotationRate() { return sRotationRate; }
Vector3f GetGyroRotationRateUnbiased() { return sRotationRateUnbiased; }
Vector3f GetGravity() { return sGravity; }
Vector3f GetUserAcceleration() { return sUserAcceleration; }
Quaternionf GetAttitude() { return sAttitude; }

void SetJoystickPosition(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickPosition(joystick, axis, value);
}

void SetKeyState(int key, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(key, down);
}

void ZuvevSetLastLocation(double timestamp, float latitude, float longitude, float altitude, float horizontalAccuracy,
                          float verticalAccuracy)
{
    gLastLocation.timestamp = timestamp;
    gLastLocation.latitude = latitude;
    gLastLocation.longitude = longitude;
    gLastLocation.altitude = altitude;
    gLastLocation.horizontalAccuracy = horizontalAccuracy;
    gLastLocation.verticalAccuracy = verticalAccuracy;
}

void ZuvevSetLastHeading(float magneticHeading, float trueHeading, float x, float y, float z, double timestamp)
{
    gLastHeading.magneticHeading = magneticHeading;
    gLastHeading.trueHeading = trueHeading;
    gLastHeading.raw = Vector3f(x, y, z);
    gLastHeading.timestamp = timestamp;
}

const LocationRecord& GetLastLocation() { return gLastLocation; }
const HeadingRecord& GetLastHeading() { return gLastHeading; }

bool GetMousePresent()
{
    return false;
}

void SetMultiTouchEnabled(bool enabled)
{
    if (display::View* view = ZuvevGetGLView())
        view->SetMultipleTouchEnabled(enabled);
}
