#pragma once
// A reference-counted background operation that scripts poll or wait on: its
// progress, whether it is done, and one completion callback (a coroutine's
// resume function) with its clean-up.
//
// Threads: Retain and Release on any thread (atomic). The status word is
// written by the preload manager (the loading thread sets 1, the main thread
// 2); the callback is set and invoked on the main thread.

#include <atomic>
#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"

class Object;

class AsyncOperation
{
public:
    typedef void CoroutineCallback(Object* object, void* userData);
    typedef void CoroutineCleanup(void* userData);

    enum Status
    {
        kNotPerformed = 0,  // queued, or being performed by the loading thread
        kPerformed = 1,     // the loading thread's Perform has returned
        kDone = 2,          // integrated on the main thread
    };

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    // The count starts at 1, the creator's reference. The Release that brings
    // it to 0 deletes the operation.
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    // The callback runs once, on completion, when the object still exists
    // (never for a null object); the clean-up runs after it in every case.
    void SetCoroutineCallback(CoroutineCallback* callback, Object* object, void* userData, CoroutineCleanup* cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Calls the callback (when its object still resolves), then the clean-up, then forgets both.
    void InvokeCoroutine();
    // Drops the callback without calling it; the clean-up runs.
    void CleanupCoroutine();

    int GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    // Publishes the operation's results before the status (release order).
    void SetStatus(int status) { m_Status.store(status, std::memory_order_release); }

private:
    std::atomic<int32_t> m_RefCount{ 1 };
    CoroutineCallback* m_CoroutineCallback = nullptr;
    CoroutineCleanup* m_CoroutineCleanup = nullptr;
    void* m_CoroutineUserData = nullptr;
    PPtr<Object> m_CoroutineObject;
    std::atomic<int32_t> m_Status{ kNotPerformed };
};
