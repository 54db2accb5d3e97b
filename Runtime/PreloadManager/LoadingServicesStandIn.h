#pragma once
// Stand-ins for what the loading code needs of other subsystems until they
// exist: the asynchronous texture-upload manager of the graphics device and
// the procedural-texture system. Exactly the contract the loading code relies
// on, plus the controls tests need (pending uploads, a procedural system that
// is busy). The player's own loading steps are in SceneLoadingServices.h.
//
// Threads: the upload queries on any thread; the rest on the main thread.

#include <atomic>
#include <cstdint>


class Object;

// ---------------------------------------------------------------- texture uploads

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
    // The pending upload of a texture; (null, 0) for every other object and for null.
    AsyncFence GetAsyncFence(const Object* object);
    // True once the instruction's value differs from the fence's.
    static bool HasCompleted(const AsyncFence& fence);

    // Stand-in controls: the object with this instance ID reports the fence
    // until it is cleared (a zero fence clears it).
    void SetPendingUpload(int instanceID, AsyncFence fence);
    void ClearPendingUploads();
    int GetTimeSlicedUpdateCount() const { return m_TimeSlicedUpdates.load(); }

private:
    std::atomic<int> m_TimeSlicedUpdates{ 0 };
};

AsyncUploadManager& GetAsyncUploadManager();

// ---------------------------------------------------------------- procedural textures

class SubstanceSystem
{
public:
    // True while any work counter is above 0.
    bool IsProcessing() const { return m_WorkCounters[0].load() > 0 || m_WorkCounters[1].load() > 0 || m_WorkCounters[2].load() > 0; }
    // The main-thread step (stand-in: counts calls; stopping is recorded).
    void Update(bool stopping)
    {
        ++m_UpdateCount;
        m_LastUpdateWasStopping = stopping;
    }

    // Waits until the pending work is done; no progress record is kept
    // (stand-in: counts calls, the work is never pending).
    void WaitFinished(void* progress) { ++m_WaitFinishedCount; }
    int m_WaitFinishedCount = 0;

    // Incremented by every load operation's Perform.
    std::atomic<int> m_LoadCounter{ 0 };
    std::atomic<int> m_WorkCounters[3] = {};
    int m_UpdateCount = 0;
    bool m_LastUpdateWasStopping = false;
};

// Null unless one was installed.
SubstanceSystem* GetSubstanceSystemPtr();
// Stand-in control: installs the system (null removes it); not owned.
void SetSubstanceSystemPtr(SubstanceSystem* system);
