#include "Platform/Motion/MotionManager.h"

#include <algorithm>

namespace motion
{
    MotionManager::MotionManager()
    {
        SensorHardware& hardware = SensorHardware::Shared();
        std::lock_guard<std::mutex> lock(hardware.m_Mutex);
        hardware.m_Managers.push_back(this);
    }

    MotionManager::~MotionManager()
    {
        SensorHardware& hardware = SensorHardware::Shared();
        std::lock_guard<std::mutex> lock(hardware.m_Mutex);
        hardware.m_Managers.erase(std::remove(hardware.m_Managers.begin(), hardware.m_Managers.end(), this), hardware.m_Managers.end());
    }

    bool MotionManager::IsAccelerometerAvailable() const
    {
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        return SensorHardware::Shared().m_Accelerometer;
    }

    bool MotionManager::IsGyroAvailable() const
    {
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        return SensorHardware::Shared().m_Gyro;
    }

    bool MotionManager::IsDeviceMotionAvailable() const
    {
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        return SensorHardware::Shared().m_DeviceMotion;
    }

    void MotionManager::StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler)
    {
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        if (!SensorHardware::Shared().m_Accelerometer)
            return;
        m_AccelerometerQueue = &queue;
        m_AccelerometerHandler = std::move(handler);
    }

    void MotionManager::StopAccelerometerUpdates()
    {
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        m_AccelerometerQueue = nullptr;
        m_AccelerometerHandler = nullptr;
    }

    bool MotionManager::IsAccelerometerActive() const
    {
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        return m_AccelerometerQueue != nullptr;
    }

    void MotionManager::StartGyroUpdates() { m_GyroActive = IsGyroAvailable(); }
    void MotionManager::StopGyroUpdates() { m_GyroActive = false; }
    void MotionManager::StartDeviceMotionUpdates() { m_DeviceMotionActive = IsDeviceMotionAvailable(); }
    void MotionManager::StopDeviceMotionUpdates() { m_DeviceMotionActive = false; }

    std::optional<GyroData> MotionManager::LatestGyroData() const
    {
        if (!m_GyroActive)
            return std::nullopt;
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        return SensorHardware::Shared().m_GyroData;
    }

    std::optional<DeviceMotion> MotionManager::LatestDeviceMotion() const
    {
        if (!m_DeviceMotionActive)
            return std::nullopt;
        std::lock_guard<std::mutex> lock(SensorHardware::Shared().m_Mutex);
        return SensorHardware::Shared().m_Motion;
    }

    SensorHardware& SensorHardware::Shared()
    {
        static SensorHardware* const hardware = new SensorHardware();
        return *hardware;
    }

    void SensorHardware::SetAvailable(bool accelerometer, bool gyro, bool deviceMotion)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Accelerometer = accelerometer;
        m_Gyro = gyro;
        m_DeviceMotion = deviceMotion;
    }

    void SensorHardware::SendAccelerometerSample(const AccelerometerData& data)
    {
        // Queued under the lock, so a manager stopping its updates on another
        // thread gets no sample queued after its stop returned.
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (MotionManager* manager : m_Managers)
        {
            if (manager->m_AccelerometerQueue == nullptr)
                continue;
            AccelerometerHandler handler = manager->m_AccelerometerHandler;
            manager->m_AccelerometerQueue->AddOperation([handler, data] { handler(data); });
        }
    }

    void SensorHardware::SetGyroData(const GyroData& data)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_GyroData = data;
    }

    void SensorHardware::SetDeviceMotion(const DeviceMotion& motion)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Motion = motion;
    }

    void SensorHardware::Reset()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Accelerometer = m_Gyro = m_DeviceMotion = false;
        m_GyroData.reset();
        m_Motion.reset();
    }
}
