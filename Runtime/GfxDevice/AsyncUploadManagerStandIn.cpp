#include "Runtime/GfxDevice/AsyncUploadManagerStandIn.h"

#include <mutex>
#include <unordered_map>

#include "Runtime/BaseClasses/Object.h"

namespace
{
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
