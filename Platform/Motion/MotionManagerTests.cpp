#include "Platform/Motion/MotionManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
    class MotionManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { motion::SensorHardware::Shared().Reset(); }
        void TearDown() override { motion::SensorHardware::Shared().Reset(); }
    };

    motion::AccelerometerData Sample(double x, double timestamp)
    {
        motion::AccelerometerData data;
        data.acceleration.x = x;
        data.timestamp = timestamp;
        return data;
    }
}

TEST_F(MotionManagerTest, WithoutSensors_NothingStartsAndThereAreNoReadings)
{
    motion::SensorHardware::Shared().SetGyroData({ { 1, 2, 3 }, 1.0 });
    motion::OperationQueue queue;
    motion::MotionManager manager;
    EXPECT_FALSE(manager.IsAccelerometerAvailable() || manager.IsGyroAvailable() || manager.IsDeviceMotionAvailable());
    manager.StartAccelerometerUpdates(queue, [](const motion::AccelerometerData&) { FAIL() << "no accelerometer"; });
    manager.StartGyroUpdates();
    manager.StartDeviceMotionUpdates();
    motion::SensorHardware::Shared().SendAccelerometerSample(Sample(1, 1));
    queue.WaitUntilAllOperationsAreFinished();
    EXPECT_FALSE(manager.IsAccelerometerActive() || manager.IsGyroActive() || manager.IsDeviceMotionActive());
    EXPECT_FALSE(manager.LatestGyroData().has_value());
    EXPECT_FALSE(manager.LatestDeviceMotion().has_value());
    EXPECT_EQ(std::thread::id(), queue.WorkerThreadId()) << "an unused queue starts no thread";
}

TEST_F(MotionManagerTest, Readings_FollowTheHardwareWhileUpdatesRun)
{
    motion::SensorHardware::Shared().SetAvailable(true, true, true);
    motion::MotionManager manager;
    manager.StartGyroUpdates();
    EXPECT_FALSE(manager.LatestGyroData().has_value()) << "no reading yet";
    motion::SensorHardware::Shared().SetGyroData({ { 1, 2, 3 }, 5.0 });
    motion::DeviceMotion moving;
    moving.gravity = { 0, -1, 0 };
    motion::SensorHardware::Shared().SetDeviceMotion(moving);
    ASSERT_TRUE(manager.LatestGyroData().has_value());
    EXPECT_EQ(2.0, manager.LatestGyroData()->rotationRate.y);
    EXPECT_FALSE(manager.LatestDeviceMotion().has_value()) << "device motion not started";
    manager.StartDeviceMotionUpdates();
    EXPECT_EQ(-1.0, manager.LatestDeviceMotion()->gravity.y);
    manager.StopGyroUpdates();
    EXPECT_FALSE(manager.LatestGyroData().has_value());
}

TEST_F(MotionManagerTest, AccelerometerSamples_RunInOrderOnTheQueueWorker_UntilStopped)
{
    motion::SensorHardware::Shared().SetAvailable(true, false, false);
    motion::OperationQueue queue;
    motion::MotionManager manager;
    std::vector<double> seen;
    std::atomic<bool> onWorker{ true };
    manager.StartAccelerometerUpdates(queue, [&](const motion::AccelerometerData& data) {
        seen.push_back(data.acceleration.x);
        onWorker = onWorker && std::this_thread::get_id() == queue.WorkerThreadId();
    });
    for (int i = 0; i < 50; ++i)
        motion::SensorHardware::Shared().SendAccelerometerSample(Sample(i, i));
    queue.WaitUntilAllOperationsAreFinished();
    manager.StopAccelerometerUpdates();
    motion::SensorHardware::Shared().SendAccelerometerSample(Sample(99, 99));
    queue.WaitUntilAllOperationsAreFinished();
    ASSERT_EQ(50u, seen.size());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(i, seen[i]);
    EXPECT_TRUE(onWorker);
    EXPECT_NE(std::this_thread::get_id(), queue.WorkerThreadId());
}

TEST_F(MotionManagerTest, DestroyingAQueue_WaitsForTheRunningOperationAndDropsTheRest)
{
    std::atomic<int> ran{ 0 };
    std::atomic<bool> started{ false }, release{ false };
    std::thread releaser;
    {
        motion::OperationQueue queue;
        queue.AddOperation([&] {
            started = true;
            while (!release)
                std::this_thread::yield();
            ++ran;
        });
        for (int i = 0; i < 5; ++i)
            queue.AddOperation([&] { ran += 10; });
        while (!started)
            std::this_thread::yield();
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release = true;
        });
    }
    releaser.join();
    EXPECT_EQ(1, ran.load());
}
