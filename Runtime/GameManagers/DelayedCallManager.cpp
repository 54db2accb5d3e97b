#include "Runtime/GameManagers/DelayedCallManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    struct PendingCleanup
    {
        DelayedCallManager::CleanupUserData* cleanup;
        void* userData;
    };
}

DelayedCallManager::DelayedCallManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_NextIterator(m_Calls.end())
{
}

DelayedCallManager::~DelayedCallManager()
{
}

void DelayedCallManager::CallDelayed(DelayedCall* callback, PPtr<Object> object, float delay, void* userData,
                                     float repeatRate, CleanupUserData* cleanup, int mode)
{
    // A NaN or infinite due time would break the queue's ordering.
    if (!std::isfinite(delay) || !std::isfinite(repeatRate))
    {
        ErrorString(Format("A delayed call needs a finite delay and repeat rate (delay %g, repeat rate %g); it is not queued.",
                           delay, repeatRate).c_str());
        if (cleanup != nullptr)
            cleanup(userData);
        return;
    }
    const TimeManager& time = GetTimeManager();
    double timeBase = std::numeric_limits<double>::max();
    if (mode & kRunInFixedStep)
        timeBase = time.GetFixedTime();
    if (mode & kRunInFrame)
        timeBase = std::min(timeBase, time.GetFrameTime());
    if ((mode & (kRunInFixedStep | kRunInFrame)) == 0)
        timeBase = time.GetCurTime();

    Callback call;
    call.dueTime = (double)delay + timeBase;
    call.minFrame = (mode & kWaitForNextFrame) ? time.GetFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0F;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectInstanceID = object.GetInstanceID();
    call.mode = mode;
    call.queuedStamp = m_UpdateStamp;
    call.runStamp = m_UpdateStamp;
    call.runCount = 0;
    // Upper-bound placement: after the calls with an equal due time.
    m_Calls.insert(call);
    CountModes(mode, 1);
}

void DelayedCallManager::CountModes(int mode, int change)
{
    for (unsigned bits = (unsigned)mode; bits != 0; bits &= bits - 1)
        m_CallsPerModeBit[std::countr_zero(bits)] += change;
}

bool DelayedCallManager::HasCallsOfModes(int mask) const
{
    for (unsigned bits = (unsigned)mask; bits != 0; bits &= bits - 1)
    {
        if (m_CallsPerModeBit[std::countr_zero(bits)] > 0)
            return true;
    }
    return false;
}

DelayedCallManager::Container::iterator DelayedCallManager::Erase(Container::iterator it)
{
    CountModes(it->mode, -1);
    return m_Calls.erase(it);
}

void DelayedCallManager::Update(int mask)
{
    if (!HasCallsOfModes(mask))
        return;
    const TimeManager& time = GetTimeManager();
    const double now = time.GetCurTime();
    const int frame = time.GetFrameCount();
    m_UpdateStamp = (int)((unsigned)m_UpdateStamp + 1u);
    const int stamp = m_UpdateStamp;

    Container::iterator it = m_Calls.begin();
    while (it != m_Calls.end() && it->dueTime <= now)
    {
        m_NextIterator = std::next(it);
        const Callback& call = *it;
        if ((call.mode & mask) == 0 || call.queuedStamp == stamp || call.minFrame > frame)
        {
            it = m_NextIterator;
            continue;
        }

        Object* object = Object::IDToPointer(call.objectInstanceID);
        if (object == nullptr)
        {
            CleanupUserData* cleanup = call.cleanup;
            void* userData = call.userData;
            Erase(it);
            if (cleanup != nullptr)
                cleanup(userData);
        }
        else if (call.repeat)
        {
            if (call.runStamp != stamp)
            {
                call.runStamp = stamp;
                call.runCount = 0;
            }
            if (call.runCount >= kMaxRepeatsPerUpdate)
            {
                it = m_NextIterator;
                continue;
            }
            ++call.runCount;
            // The repetition reuses the entry's node: no allocation per run.
            Container::node_type node = m_Calls.extract(it);
            Callback& next = node.value();
            next.dueTime += (double)next.repeatRate;
            if (next.mode & kWaitForNextFrame)
                next.minFrame = frame + 1;
            DelayedCall* callback = next.callback;
            void* userData = next.userData;
            m_Calls.insert(m_Calls.end(), std::move(node));
            callback(object, userData);
        }
        else
        {
            DelayedCall* callback = call.callback;
            CleanupUserData* cleanup = call.cleanup;
            void* userData = call.userData;
            Erase(it);
            callback(object, userData);
            if (cleanup != nullptr)
                cleanup(userData);
        }
        it = m_NextIterator;
    }
    m_NextIterator = m_Calls.end();
}

template<class Matches>
void DelayedCallManager::CancelMatching(int instanceID, Matches matches)
{
    // Every match leaves the queue before any clean-up runs, so a clean-up that
    // queues or cancels calls cannot disturb this walk.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    for (Container::iterator it = m_Calls.begin(); it != m_Calls.end();)
    {
        if (it->objectInstanceID != instanceID || !matches(*it))
        {
            ++it;
            continue;
        }
        if (it == m_NextIterator)
            ++m_NextIterator;
        if (it->cleanup != nullptr)
            cleanups.push_back(PendingCleanup{it->cleanup, it->userData});
        it = Erase(it);
    }
    for (const PendingCleanup& pending : cleanups)
        pending.cleanup(pending.userData);
}

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, DelayedCall* callback, ShouldCancelCall* shouldCancel,
                                           void* cancelData)
{
    CancelMatching(object.GetInstanceID(), [&](const Callback& call) {
        return call.callback == callback && (shouldCancel == nullptr || shouldCancel(call.userData, cancelData));
    });
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, DelayedCall* callbackA, DelayedCall* callbackB)
{
    CancelMatching(object.GetInstanceID(),
                   [&](const Callback& call) { return call.callback == callbackA || call.callback == callbackB; });
}

bool DelayedCallManager::HasDelayedCall(PPtr<Object> object, DelayedCall* callback, ShouldCancelCall* shouldCancel,
                                        void* cancelData) const
{
    const int instanceID = object.GetInstanceID();
    for (const Callback& call : m_Calls)
    {
        if (call.objectInstanceID == instanceID && call.callback == callback &&
            (shouldCancel == nullptr || shouldCancel(call.userData, cancelData)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    Container calls;
    calls.swap(m_Calls);
    std::fill(std::begin(m_CallsPerModeBit), std::end(m_CallsPerModeBit), 0);
    m_NextIterator = m_Calls.end();
    for (const Callback& call : calls)
    {
        if (call.mode & kRunOnClear)
        {
            if (Object* object = Object::IDToPointer(call.objectInstanceID))
                call.callback(object, call.userData);
        }
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::MainThreadCleanup()
{
    ClearAll();
    GlobalGameManager::MainThreadCleanup();
}

Object* DelayedCallManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<DelayedCallManager>(label, mode);
}

void DelayedCallManager::RegisterClass()
{
    RegisterManagerClass<DelayedCallManager, GlobalGameManager>("DelayedCallManager");
}

IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)

DelayedCallManager& GetDelayedCallManager()
{
    return GetManagerFromContextOfType<DelayedCallManager>(ManagerContext::kDelayedCallManager);
}

void CallDelayed(DelayedCallManager::DelayedCall* callback, PPtr<Object> object, float delay, void* userData,
                 float repeatRate, DelayedCallManager::CleanupUserData* cleanup, int mode)
{
    GetDelayedCallManager().CallDelayed(callback, object, delay, userData, repeatRate, cleanup, mode);
}


void RegisterClass_DelayedCallManager()
{
    RegisterInitializeClassCallback(DelayedCallManager::GetClassIDStatic(), &DelayedCallManager::RegisterClass, nullptr,
                                    nullptr, nullptr);
}
