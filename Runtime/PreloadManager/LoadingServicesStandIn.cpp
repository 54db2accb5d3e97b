#include "Runtime/PreloadManager/LoadingServicesStandIn.h"

#include <chrono>
#include <mutex>
#include <unordered_map>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    std::atomic<bool> s_ManualClock{ false };
    std::atomic<uint64_t> s_ManualTicks{ 0 };

    uint64_t SystemTicks()
    {
        return (uint64_t)std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    struct PendingUploads
    {
        std::mutex mutex;
        std::unordered_map<int, AsyncFence> fences;
    };

    PendingUploads& GetPendingUploads()
    {
        static PendingUploads uploads;
        return uploads;
    }

    SubstanceSystem* s_SubstanceSystem = nullptr;
}

uint64_t GetMonotonicTicks()
{
    return s_ManualClock.load() ? s_ManualTicks.load() : SystemTicks();
}

uint64_t TimeToNanoseconds(uint64_t ticks)
{
    // The stand-in's timebase is 1/1.
    return ticks;
}

void LoadingClockStandIn::SetManual(bool manual)
{
    if (manual && !s_ManualClock.load())
        s_ManualTicks.store(SystemTicks());
    s_ManualClock.store(manual);
}

void LoadingClockStandIn::AdvanceMilliseconds(double milliseconds)
{
    s_ManualTicks.fetch_add((uint64_t)(milliseconds * 1e6));
}

AsyncFence AsyncUploadManager::GetAsyncFence(const Object* object)
{
    if (object == nullptr)
        return AsyncFence();
    PendingUploads& uploads = GetPendingUploads();
    std::lock_guard<std::mutex> lock(uploads.mutex);
    auto found = uploads.fences.find(object->GetInstanceID());
    return found != uploads.fences.end() ? found->second : AsyncFence();
}

bool AsyncUploadManager::HasCompleted(const AsyncFence& fence)
{
    return fence.instruction == nullptr || fence.instruction->value.load(std::memory_order_acquire) != fence.value;
}

void AsyncUploadManager::SetPendingUpload(int instanceID, AsyncFence fence)
{
    PendingUploads& uploads = GetPendingUploads();
    std::lock_guard<std::mutex> lock(uploads.mutex);
    if (fence.value == 0)
        uploads.fences.erase(instanceID);
    else
        uploads.fences[instanceID] = fence;
}

void AsyncUploadManager::ClearPendingUploads()
{
    PendingUploads& uploads = GetPendingUploads();
    std::lock_guard<std::mutex> lock(uploads.mutex);
    uploads.fences.clear();
}

AsyncUploadManager& GetAsyncUploadManager()
{
    static AsyncUploadManager manager;
    return manager;
}

SubstanceSystem* GetSubstanceSystemPtr()
{
    return s_SubstanceSystem;
}

void SetSubstanceSystemPtr(SubstanceSystem* system)
{
    s_SubstanceSystem = system;
}

void SceneLoadingLoop()
{
    Thread::Sleep(0.010);
}
