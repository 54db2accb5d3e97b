#pragma once
// The device's motion sensors: the motion manager's availability, update
// intervals and readings, and the accelerometer samples it delivers on an
// operation queue. No sensor exists on this host: the sensors are played by
// `SensorHardware` (tests, or a back-end that has readings), which every
// manager reads.
//
// Threads: a manager is used from one thread (the shell's main thread); its
// accelerometer handler runs on the queue's worker. SensorHardware may be fed
// from any thread.

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/Motion/OperationQueue.h"

namespace motion
{
    struct Vector3
    {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    struct Quaternion
    {
        double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
    };

    // Timestamps are seconds since the device started.
    struct AccelerometerData
    {
        Vector3 acceleration;  // in g
        double timestamp = 0.0;
    };
    struct GyroData
    {
        Vector3 rotationRate;  // radians per second, with the sensor's bias
        double timestamp = 0.0;
    };
    struct DeviceMotion
    {
        Quaternion attitude;
        Vector3 rotationRate;  // unbiased
        Vector3 gravity;
        Vector3 userAcceleration;
        double timestamp = 0.0;
    };

    // Called on the queue's worker for each sample.
    using AccelerometerHandler = std::function<void(const AccelerometerData& data)>;

    class MotionManager
    {
    public:
        MotionManager();
        ~MotionManager();  // stops every update
        MotionManager(const MotionManager&) = delete;
        MotionManager& operator=(const MotionManager&) = delete;

        bool IsAccelerometerAvailable() const;
        bool IsGyroAvailable() const;
        bool IsDeviceMotionAvailable() const;

        // Seconds; 0 until set. They pace a real sensor; played samples come
        // when the player sends them.
        double AccelerometerUpdateInterval() const { return m_AccelerometerInterval; }
        void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
        double GyroUpdateInterval() const { return m_GyroInterval; }
        void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
        double DeviceMotionUpdateInterval() const { return m_DeviceMotionInterval; }
        void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }

        // Samples go to `handler` on `queue`, which must outlive the updates.
        // Starting again replaces queue and handler. Nothing starts on a
        // device without the sensor.
        void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler);
        void StopAccelerometerUpdates();
        bool IsAccelerometerActive() const;
        void StartGyroUpdates();
        void StopGyroUpdates();
        bool IsGyroActive() const { return m_GyroActive; }
        void StartDeviceMotionUpdates();
        void StopDeviceMotionUpdates();
        bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }

        // The latest readings while the updates run; none before the first
        // reading or while stopped.
        std::optional<GyroData> LatestGyroData() const;
        std::optional<DeviceMotion> LatestDeviceMotion() const;

    private:
        friend class SensorHardware;
        double m_AccelerometerInterval = 0.0;
        double m_GyroInterval = 0.0;
        double m_DeviceMotionInterval = 0.0;
        bool m_GyroActive = false;
        bool m_DeviceMotionActive = false;
        // Under the hardware's lock: the hardware delivers samples from any thread.
        OperationQueue* m_AccelerometerQueue = nullptr;
        AccelerometerHandler m_AccelerometerHandler;
    };

    // The sensors of this device, process-wide: none is available until set.
    class SensorHardware
    {
    public:
        static SensorHardware& Shared();

        void SetAvailable(bool accelerometer, bool gyro, bool deviceMotion);
        // Queues the sample for every manager with accelerometer updates.
        void SendAccelerometerSample(const AccelerometerData& data);
        // The readings managers with gyroscope or device-motion updates see.
        void SetGyroData(const GyroData& data);
        void SetDeviceMotion(const DeviceMotion& motion);
        // No sensor, no reading.
        void Reset();

    private:
        friend class MotionManager;
        mutable std::mutex m_Mutex;
        bool m_Accelerometer = false, m_Gyro = false, m_DeviceMotion = false;
        std::optional<GyroData> m_GyroData;
        std::optional<DeviceMotion> m_Motion;
        std::vector<MotionManager*> m_Managers;
    };
}
