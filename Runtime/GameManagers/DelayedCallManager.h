#pragma once
// The engine's timer queue: calls for an object after a delay, once or
// repeatedly, in chosen phases of the frame. The player loop drains it at
// fixed points, each passing a mask of the phases that may run there. A call
// whose object no longer exists in memory is dropped and only its clean-up
// runs. Global manager 98 in manager-context slot 8.
//
// Threads: main thread only. Callbacks run inside Update and may queue,
// cancel or query calls.

#include <set>

#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/GameManagers/GameManager.h"

class DelayedCallManager : public GlobalGameManager
{
public:
    typedef void DelayedCall(Object* object, void* userData);
    typedef void CleanupUserData(void* userData);
    typedef bool ShouldCancelCall(void* userData, void* cancelData);

    enum DelayedCallMode
    {
        kRunInFixedStep = 1 << 0,       // the fixed-step slot; the fixed-step time joins the time base
        kRunInFrame = 1 << 1,           // after script update and late update; the frame time joins the time base
        kRunAtFrameStart = 1 << 2,      // right after input processing
        kWaitForNextFrame = 1 << 3,     // not before the next frame, renewed on each repetition
        kRunAfterSceneLoad = 1 << 4,    // after a scene load has been integrated
        kRunAtEndOfFrame = 1 << 5,      // the end-of-frame slot
        kRunOnClear = 1 << 6,           // still made for a live object when the queue is cleared
    };

    // A repeating call runs at most this many times in one Update: the
    // catch-up after a long frame stops there and goes on in the next Update,
    // so tiny repeat rates cannot hold one Update for ever.
    enum { kMaxRepeatsPerUpdate = 1000 };

    DelayedCallManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    // Queues a call; a negative delay makes it due at once. A non-zero repeat
    // rate repeats it every repeatRate seconds (a negative one: always due).
    // A delay or repeat rate that is NaN or infinite is refused with a logged
    // error; the clean-up then runs at once.
    void CallDelayed(DelayedCall* callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                     CleanupUserData* cleanup, int mode);
    // Runs what is due and selected by the mask (a set of DelayedCallMode bits).
    virtual void Update(int mask);

    // Removes the object's calls of that callback (those the compare function,
    // when given, accepts) and runs their clean-ups.
    void CancelCallDelayed(PPtr<Object> object, DelayedCall* callback, ShouldCancelCall* shouldCancel, void* cancelData);
    // The same for calls of either callback, without a compare function.
    void CancelCallDelayed2(PPtr<Object> object, DelayedCall* callbackA, DelayedCall* callbackB);
    bool HasDelayedCall(PPtr<Object> object, DelayedCall* callback, ShouldCancelCall* shouldCancel, void* cancelData) const;
    // Makes the kRunOnClear calls of live objects, runs every clean-up and
    // empties the queue; calls queued meanwhile stay queued.
    void ClearAll();

    // ClearAll, then the manager's own clean-up.
    void MainThreadCleanup() override;

    size_t GetQueuedCallCount() const { return m_Calls.size(); }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 98; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    struct Callback
    {
        double dueTime;
        int minFrame;           // -1: no frame limit
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCall* callback;
        CleanupUserData* cleanup;
        int objectInstanceID;
        int mode;
        int queuedStamp;
        // How often this call has run in the Update of runStamp (the repeat cap).
        mutable int runStamp;
        mutable int runCount;

        bool operator<(const Callback& other) const { return dueTime < other.dueTime; }
    };

private:
    // Ordered by due time; equal times keep their queueing order.
    typedef std::multiset<Callback, std::less<Callback>, stl_allocator<Callback, kMemManager> > Container;

    template<class Matches>
    void CancelMatching(int instanceID, Matches matches);
    void CountModes(int mode, int change);
    bool HasCallsOfModes(int mask) const;
    // Every way out of the queue goes through here, so the counts stay true.
    Container::iterator Erase(Container::iterator it);

    Container m_Calls;
    // Queued calls per mode bit. The player loop drains the queue at several
    // points a frame, most of which no queued call selects; such a pass then
    // returns without walking the due calls.
    int m_CallsPerModeBit[32] = {};
    Container::iterator m_NextIterator;  // where a running Update continues
    int m_UpdateStamp = 0;
};

template<class TransferFunction>
void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

DelayedCallManager& GetDelayedCallManager();

// Queues a call on the manager of the context (see DelayedCallManager::CallDelayed).
void CallDelayed(DelayedCallManager::DelayedCall* callback, PPtr<Object> object, float delay = -1.0F,
                 void* userData = nullptr, float repeatRate = 0.0F, DelayedCallManager::CleanupUserData* cleanup = nullptr,
                 int mode = DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame);

void RegisterClass_DelayedCallManager();
