#pragma once
// Stand-in for the graphics device's asynchronous texture-upload manager until
// it exists: the pending upload of an object as a fence, the completion test,
// the per-frame time-sliced update and the device's upload slice (both
// counted), plus the controls tests need (pending uploads).
//
// Threads: the upload queries on any thread; the rest on the main thread.

#include <atomic>
#include <cstdint>

class GfxDevice;
class Object;

// One upload instruction of the graphics device: its value changes once the upload completed.
struct AsyncUploadInstruction
{
    std::atomic<uint32_t> value{ 0 };
};

struct AsyncFence
{
    AsyncUploadInstruction* instruction = nullptr;
    uint32_t value = 0;  // 0: no pending upload
};

class AsyncUploadManager
{
public:
    // Runs the device's time-sliced resource upload (stand-in: counts calls).
    void TimeSlicedUpdate() { m_TimeSlicedUpdates.fetch_add(1); }
    // One slice of uploads for the device (stand-in: counts calls).
    void AsyncResourceUpload(GfxDevice& device, int timeSliceMs, int bufferSizeMB) { m_ResourceUploads.fetch_add(1); }
    // The pending upload of a texture; (null, 0) for every other object and for null.
    AsyncFence GetAsyncFence(const Object* object);
    // True once the instruction's value differs from the fence's.
    static bool HasCompleted(const AsyncFence& fence);

    // Stand-in controls: the object with this instance ID reports the fence
    // until it is cleared (a zero fence clears it).
    void SetPendingUpload(int instanceID, AsyncFence fence);
    void ClearPendingUploads();
    int GetTimeSlicedUpdateCount() const { return m_TimeSlicedUpdates.load(); }
    int GetResourceUploadCount() const { return m_ResourceUploads.load(); }

private:
    std::atomic<int> m_TimeSlicedUpdates{ 0 };
    std::atomic<int> m_ResourceUploads{ 0 };
};

AsyncUploadManager& GetAsyncUploadManager();
