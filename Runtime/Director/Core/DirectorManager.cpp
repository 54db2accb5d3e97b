#include "Runtime/Director/Core/DirectorManager.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Director/Core/DirectorPlayer.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Utilities/RuntimeStatic.h"

DirectorManager::ConnectionPool DirectorManager::m_ConnectionPool;
AtomicStack DirectorManager::m_PlayableControllersScheduledForRemoval;
AtomicStack DirectorManager::m_PlayablesBeingRemoved;
AtomicStack DirectorManager::m_PlayablesBeingAdded;
std::atomic<int32_t> DirectorManager::m_NextUniqueId{0};
float DirectorManager::m_DeltaTime = 0.0F;
float DirectorManager::m_FixedDeltaTime = 0.0F;
float DirectorManager::m_DspTime = 0.0F;
float DirectorManager::m_UnscaledDeltaTime = 0.0F;

namespace
{
    RuntimeStatic<DirectorManager> s_DirectorManager(kMemDirector, 16, kRuntimeStaticInitializeWithRegistry, "Director", "DirectorManager");

    // A schedule stack's record: a node carrying one pointer.
    void PushRecord(AtomicStack& stack, void* pointer)
    {
        AtomicNode* record = ZUVEV_NEW_ALIGNED(AtomicNode, kMemDirector, 16)();
        record->SetData(0, pointer);
        stack.Push(record);
    }

    template<class T>
    T* PopRecord(AtomicStack& stack)
    {
        AtomicNode* record = stack.Pop();
        if (record == nullptr)
            return nullptr;
        T* pointer = static_cast<T*>(record->GetData(0));
        ZUVEV_DELETE(record, kMemDirector);
        return pointer;
    }

    // On the job system's workers; on this thread when there is none (tests and tools).
    void RunForEach(JobForEachFunc function, void* data, size_t count, JobFence& fence)
    {
        if (JobQueueCreated())
        {
            ScheduleJobForEachInternal(fence, function, data, (int)count, nullptr, kJobPriorityNormal);
            return;
        }
        for (size_t i = 0; i < count; ++i)
            function(data, (unsigned)i);
    }

    template<class T, class Same>
    bool RemoveFirst(dynamic_array<T>& array, Same same)
    {
        for (size_t i = 0; i < array.size(); ++i)
            if (same(array[i]))
            {
                array[i] = array.back();
                array.pop_back();
                return true;
            }
        return false;
    }

    void DirectorAdvanceTime() { GetDirectorManager().OnAdvanceTime(); }
    void DirectorFixedAdvanceTime() { GetDirectorManager().OnFixedAdvanceTime(); }
    void DirectorFixedUpdate() { GetDirectorManager().ExecuteStage(kDirectorStageFixedUpdate); }
    void DirectorFixedUpdatePostPhysics() { GetDirectorManager().ExecuteStage(kDirectorStageFixedUpdatePostPhysics); }
    void DirectorUpdate() { GetDirectorManager().ExecuteStage(kDirectorStageUpdate); }
    void DirectorUpdateAnimationBegin() { GetDirectorManager().ExecuteStage(kDirectorStageUpdateAnimationBegin); }
    void DirectorUpdateAnimationEnd() { GetDirectorManager().ExecuteStage(kDirectorStageUpdateAnimationEnd); }
    void DirectorLateUpdate() { GetDirectorManager().ExecuteStage(kDirectorStageLateUpdate); }
    void DirectorRenderImage() { GetDirectorManager().ExecuteStage(kDirectorStageRenderImage); }
    void ReleaseScriptPlayables()
    {
        if (DirectorManager* manager = GetDirectorManagerPtr())
            manager->ReleaseResourcesCreatedViaScripting();
    }
}

// The connection pool.

DirectorManager::ConnectionPool::ConnectionPool() : m_GrowthFactor(1.0F), m_NeedsGrowing(0)
{
    for (int b = 0; b < kBucketCount; ++b)
    {
        m_CreatedCount[b].store(0, std::memory_order_relaxed);
        m_InUseCount[b].store(0, std::memory_order_relaxed);
    }
}

ConnectionList* DirectorManager::ConnectionPool::CreateItem(int bucket)
{
    ConnectionList* list = ZUVEV_NEW_ALIGNED(ConnectionList, kMemDirector, 16)(bucket);
    m_CreatedCount[bucket].fetch_add(1);
    m_InUseCount[bucket].fetch_add(1);
    return list;
}

ConnectionList* DirectorManager::ConnectionPool::Allocate(int bucket)
{
    ConnectionList* list = static_cast<ConnectionList*>(m_FreeLists[bucket].Pop());
    if (list != nullptr)
        m_InUseCount[bucket].fetch_add(1);
    else
    {
        list = CreateItem(bucket);
        int32_t expected = m_NeedsGrowing.load();
        while (expected != 1 && !m_NeedsGrowing.compare_exchange_weak(expected, 1))
        {
        }
    }
    list->inputs.clear();
    list->outputs.clear();
    return list;
}

void DirectorManager::ConnectionPool::Free(ConnectionList* list)
{
    m_InUseCount[list->bucket].fetch_sub(1);
    m_FreeLists[list->bucket].Push(list);
}

ConnectionList* DirectorManager::ConnectionPool::SwitchBucket(ConnectionList* list)
{
    if (list->bucket >= kBucketCount - 1)
    {
        list->inputs.reserve(list->inputs.capacity() * 2);
        list->outputs.reserve(list->outputs.capacity() * 2);
        return list;
    }
    ConnectionList* larger = Allocate(list->bucket + 1);
    larger->inputs.assign(list->inputs.begin(), list->inputs.end());
    larger->outputs.assign(list->outputs.begin(), list->outputs.end());
    Free(list);
    return larger;
}

void DirectorManager::ConnectionPool::GrowEmptyBuckets()
{
    if (m_NeedsGrowing.load() == 0)
        return;
    for (int b = 0; b < kBucketCount; ++b)
    {
        const int32_t created = m_CreatedCount[b].load();
        if (created < 1 || !m_FreeLists[b].IsEmpty())
            continue;
        const int count = (int)((float)created * m_GrowthFactor);
        for (int i = 0; i < count; ++i)
        {
            ConnectionList* list = CreateItem(b);
            m_InUseCount[b].fetch_sub(1);
            m_FreeLists[b].Push(list);
        }
    }
    m_NeedsGrowing.store(0);
}

void DirectorManager::ConnectionPool::ClearUnsafe()
{
    for (int b = 0; b < kBucketCount; ++b)
        while (ConnectionList* list = static_cast<ConnectionList*>(m_FreeLists[b].Pop()))
        {
            m_CreatedCount[b].fetch_sub(1);
            ZUVEV_DELETE(list, kMemDirector);
        }
}

int DirectorManager::ConnectionPool::CountFreeUnsafe(int bucket) const
{
    // Pop everything and push it back in the same order.
    AtomicStack& stack = const_cast<AtomicStack&>(m_FreeLists[bucket]);
    AtomicNode* chain = stack.PopAll();
    int count = 0;
    AtomicNode* last = nullptr;
    for (AtomicNode* node = chain; node != nullptr; node = node->Next())
    {
        ++count;
        last = node;
    }
    if (chain != nullptr)
        stack.PushAll(chain, last);
    return count;
}

// The manager.

DirectorManager::DirectorManager()
    : m_FrameAdvanceControllers(kMemDynamicArray), m_FixedAdvanceControllers(kMemDynamicArray), m_ScriptMethods(kMemDynamicArray),
      m_LiveScriptPlayables(kMemDynamicArray)
{
    InitializeClass();
}

DirectorManager::~DirectorManager()
{
    StopPlayableControllersScheduledForRemoval();
    ReleaseResourcesCreatedViaScripting();
    CleanupClass();
}

void DirectorManager::InitializeClass()
{
    gPlayerLoopCallbacks.DirectorAdvanceTime = &DirectorAdvanceTime;
    gPlayerLoopCallbacks.DirectorFixedAdvanceTime = &DirectorFixedAdvanceTime;
    gPlayerLoopCallbacks.DirectorFixedUpdate = &DirectorFixedUpdate;
    gPlayerLoopCallbacks.DirectorFixedUpdatePostPhysics = &DirectorFixedUpdatePostPhysics;
    gPlayerLoopCallbacks.DirectorUpdate = &DirectorUpdate;
    gPlayerLoopCallbacks.DirectorUpdateAnimationBegin = &DirectorUpdateAnimationBegin;
    gPlayerLoopCallbacks.DirectorUpdateAnimationEnd = &DirectorUpdateAnimationEnd;
    gPlayerLoopCallbacks.DirectorLateUpdate = &DirectorLateUpdate;
    gPlayerLoopCallbacks.DirectorRenderImage = &DirectorRenderImage;
    GlobalCallbacks& callbacks = GlobalCallbacks::Get();
    if (!callbacks.didDestroyWorld.IsRegistered(&ReleaseScriptPlayables))
        callbacks.didDestroyWorld.Register(&ReleaseScriptPlayables);
    if (!callbacks.exitPlayMode.IsRegistered(&ReleaseScriptPlayables))
        callbacks.exitPlayMode.Register(&ReleaseScriptPlayables);
    m_NextUniqueId.store(0);
}

void DirectorManager::CleanupClass()
{
    m_ConnectionPool.ClearUnsafe();
    GlobalCallbacks& callbacks = GlobalCallbacks::Get();
    callbacks.didDestroyWorld.Unregister(&ReleaseScriptPlayables);
    callbacks.exitPlayMode.Unregister(&ReleaseScriptPlayables);
    if (gPlayerLoopCallbacks.DirectorAdvanceTime == &DirectorAdvanceTime)
    {
        gPlayerLoopCallbacks.DirectorAdvanceTime = nullptr;
        gPlayerLoopCallbacks.DirectorFixedAdvanceTime = nullptr;
        gPlayerLoopCallbacks.DirectorFixedUpdate = nullptr;
        gPlayerLoopCallbacks.DirectorFixedUpdatePostPhysics = nullptr;
        gPlayerLoopCallbacks.DirectorUpdate = nullptr;
        gPlayerLoopCallbacks.DirectorUpdateAnimationBegin = nullptr;
        gPlayerLoopCallbacks.DirectorUpdateAnimationEnd = nullptr;
        gPlayerLoopCallbacks.DirectorLateUpdate = nullptr;
        gPlayerLoopCallbacks.DirectorRenderImage = nullptr;
    }
}

void DirectorManager::AddToManager(PlayableController* controller)
{
    AdvanceTimeJob advance = {controller};
    if (controller->GetPrepareStage() == kDirectorStageFixedUpdate)
        m_FixedAdvanceControllers.push_back(advance);
    else
        m_FrameAdvanceControllers.push_back(advance);

    const DirectorStage prepareStage = controller->GetPrepareStage();
    const dynamic_array<DirectorPlayer*>& players = controller->GetPlayers();
    dynamic_array<StageDesc> stages(kMemTempAlloc);
    for (size_t j = 0; j < players.size(); ++j)
    {
        DirectorJob job = {controller, players[j], controller->GetPorts()[j], controller->GetRoots()[j], controller->GetTopologyHashes()[j]};
        if (controller->GetFrameData().multithreadable)
            m_PrepareJobs[prepareStage].push_back(job);
        else
            m_MainThreadPrepareJobs[prepareStage].push_back(job);
        stages.clear();
        players[j]->GetStages(stages);
        for (const StageDesc& desc : stages)
        {
            std::vector<ProcessFrameJobGroup>& groups = m_ProcessGroups[desc.stage];
            ProcessFrameJobGroup* group = nullptr;
            for (ProcessFrameJobGroup& candidate : groups)
                if (candidate.callback == desc.callback)
                    group = &candidate;
            if (group == nullptr)
            {
                groups.emplace_back(desc.callback);
                group = &groups.back();
            }
            DirectorJob processJob = job;
            processJob.topologyHash = 0;
            group->jobs.push_back(processJob);
        }
    }
}

void DirectorManager::RemoveJobsOf(PlayableController* controller, dynamic_array<DirectorJob>& jobs)
{
    for (size_t i = 0; i < jobs.size();)
    {
        if (jobs[i].controller != controller)
        {
            ++i;
            continue;
        }
        jobs[i] = jobs.back();
        jobs.pop_back();
    }
}

void DirectorManager::RemoveFromManager(PlayableController* controller)
{
    auto same = [controller](const AdvanceTimeJob& job) { return job.controller == controller; };
    const bool onFrameList = RemoveFirst(m_FrameAdvanceControllers, same);
    const bool onFixedList = RemoveFirst(m_FixedAdvanceControllers, same);
    if (!onFrameList && !onFixedList)
        return;
    // Every stage's prepare jobs: the prepare stage may have changed while
    // the controller was stopped and its removal still pending.
    for (int stage = 0; stage < kDirectorStageCount; ++stage)
    {
        RemoveJobsOf(controller, m_MainThreadPrepareJobs[stage]);
        RemoveJobsOf(controller, m_PrepareJobs[stage]);
        for (ProcessFrameJobGroup& group : m_ProcessGroups[stage])
            RemoveJobsOf(controller, group.jobs);
    }
}

void DirectorManager::RemoveFromManager(DirectorPlayer* player)
{
    // Both advance lists: a controller prepared at FixedUpdate is on the fixed one.
    dynamic_array<PlayableController*> found(kMemTempAlloc);
    for (const dynamic_array<AdvanceTimeJob>* list : {&m_FrameAdvanceControllers, &m_FixedAdvanceControllers})
        for (const AdvanceTimeJob& job : *list)
        {
            const dynamic_array<DirectorPlayer*>& players = job.controller->GetPlayers();
            if (players.size() == 1 && players[0] == player)
                found.push_back(job.controller);
        }
    for (PlayableController* controller : found)
        RemoveFromManager(controller);
}

void DirectorManager::ScheduleForRemoval(PlayableController* controller)
{
    PushRecord(m_PlayableControllersScheduledForRemoval, controller);
}

void DirectorManager::ScheduleForInsertion(Playable* playable)
{
    PushRecord(m_PlayablesBeingAdded, playable);
}

void DirectorManager::ScheduleForDestruction(Playable* playable)
{
    if (ScriptingObjectPtr instance = Playable::GetScriptInstance(playable))
        ScriptingObjectWithIntPtrField<Playable>(instance).SetPtr(nullptr);
    PushRecord(m_PlayablesBeingRemoved, playable);
}

int32_t DirectorManager::GenerateUniqueId()
{
    return m_NextUniqueId.fetch_add(1) + 1;
}

int16_t DirectorManager::CacheScriptingMethodsForClass(ScriptingClassPtr klass)
{
    auto known = m_ScriptClassMap.find(klass);
    if (known != m_ScriptClassMap.end())
        return known->second;
    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    ScriptingClassPtr playableClass = core != nullptr ? core->playable : nullptr;
    ScriptingClassPtr base = Scripting::GetFirstNonGenericParentClass(klass, playableClass);
    known = m_ScriptClassMap.find(base);
    if (known != m_ScriptClassMap.end())
        return known->second;
    PlayableMethods methods = {};
    // The script-side playable class itself overrides nothing: its methods are the empty defaults.
    if (base != nullptr && base != playableClass)
    {
        methods.prepareFrame = Scripting::GetOverrideMethodOnly("PrepareFrame", base, playableClass);
        methods.processFrame = Scripting::GetOverrideMethodOnly("ProcessFrame", base, playableClass);
        methods.onSetTime = Scripting::GetOverrideMethodOnly("OnSetTime", base, playableClass);
        methods.onSetPlayState = Scripting::GetOverrideMethodOnly("OnSetPlayState", base, playableClass);
    }
    if (methods.prepareFrame.IsNull() && methods.processFrame.IsNull() && methods.onSetTime.IsNull() && methods.onSetPlayState.IsNull())
    {
        m_ScriptClassMap[base] = -1;
        return -1;
    }
    m_ScriptMethods.push_back(methods);
    const int16_t index = (int16_t)m_ScriptMethods.size();
    m_ScriptClassMap[base] = index;
    return index;
}

void DirectorManager::PrepareFrameJob(DirectorJob& job)
{
    const uint64_t hash = job.controller->PrepareFrame(job.root);
    if (hash == job.topologyHash)
        return;
    FrameData& frame = job.controller->GetFrameData();
    frame.flags |= kFrameDataTopologyChanged;
    job.player->PostProcessTopologyChangeMultithreaded(frame, job.root, job.port);
    job.topologyHash = hash;
}

void DirectorManager::PrepareFrameFunc(void* jobs, unsigned index)
{
    PrepareFrameJob(static_cast<DirectorJob*>(jobs)[index]);
}

void DirectorManager::ExecuteStage(DirectorStage stage)
{
    StopPlayableControllersScheduledForRemoval();
    InsertAndDestroyPendingPlayables();
    dynamic_array<DirectorJob>& jobs = m_PrepareJobs[stage];
    JobFence fence;
    if (!jobs.empty())
        RunForEach(&PrepareFrameFunc, jobs.data(), jobs.size(), fence);
    for (DirectorJob& job : m_MainThreadPrepareJobs[stage])
        PrepareFrameJob(job);
    SyncFence(fence);
    std::vector<ProcessFrameJobGroup>& groups = m_ProcessGroups[stage];
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i].callback(groups[i].jobs);
}

void DirectorManager::AdvanceTimeFunc(void* controllers, unsigned index)
{
    PlayableController* controller = static_cast<AdvanceTimeJob*>(controllers)[index].controller;
    float dt = 0.0F;
    switch (controller->GetTimeUpdateMode())
    {
        case kDirectorUpdateModeDSPClock: dt = m_DspTime; break;
        case kDirectorUpdateModeGameTime: dt = m_DeltaTime; break;
        case kDirectorUpdateModeUnscaledGameTime: dt = m_UnscaledDeltaTime; break;
        default: break;
    }
    controller->Tick(dt);
}

void DirectorManager::FixedAdvanceTimeFunc(void* controllers, unsigned index)
{
    static_cast<AdvanceTimeJob*>(controllers)[index].controller->Tick(m_FixedDeltaTime);
}

void DirectorManager::OnAdvanceTime()
{
    m_ConnectionPool.GrowEmptyBuckets();
    if (m_FrameAdvanceControllers.empty())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    m_DeltaTime = time != nullptr ? time->GetDeltaTime() : 0.0F;
    m_DspTime = m_DeltaTime;
    m_UnscaledDeltaTime = time != nullptr ? (float)time->GetUnscaledDeltaTime() : 0.0F;
    JobFence fence;
    RunForEach(&AdvanceTimeFunc, m_FrameAdvanceControllers.data(), m_FrameAdvanceControllers.size(), fence);
    SyncFence(fence);
}

void DirectorManager::OnFixedAdvanceTime()
{
    if (m_FixedAdvanceControllers.empty())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    m_FixedDeltaTime = time != nullptr ? time->GetFixedDeltaTime() : 0.0F;
    JobFence fence;
    RunForEach(&FixedAdvanceTimeFunc, m_FixedAdvanceControllers.data(), m_FixedAdvanceControllers.size(), fence);
    SyncFence(fence);
}

void DirectorManager::StopPlayableControllersScheduledForRemoval()
{
    while (PlayableController* controller = PopRecord<PlayableController>(m_PlayableControllersScheduledForRemoval))
    {
        bool freeAfter = false;
        if (controller->TakeRemovalRecord(freeAfter))
            RemoveFromManager(controller);
        if (freeAfter)
            ZUVEV_DELETE(controller, kMemDirector);
    }
}

void DirectorManager::InsertAndDestroyPendingPlayables()
{
    while (Playable* playable = PopRecord<Playable>(m_PlayablesBeingAdded))
        m_LiveScriptPlayables.push_back(playable);
    while (Playable* playable = PopRecord<Playable>(m_PlayablesBeingRemoved))
    {
        RemoveFirst(m_LiveScriptPlayables, [playable](Playable* live) { return live == playable; });
        playable->DeallocateResources();
        ZUVEV_DELETE(playable, kMemDirector);
    }
}

void DirectorManager::ReleaseResourcesCreatedViaScripting(bool)
{
    // Nodes already scheduled go first, so that none is scheduled twice and
    // none still waiting for insertion is missed.
    InsertAndDestroyPendingPlayables();
    m_ScriptClassMap.clear();
    m_ScriptMethods.clear();
    m_ScriptMethods.shrink_to_fit();
    dynamic_array<Playable*> live(m_LiveScriptPlayables, kMemTempAlloc);
    for (Playable* playable : live)
        ScheduleForDestruction(playable);
    InsertAndDestroyPendingPlayables();
}

DirectorManager& GetDirectorManager()
{
    return *s_DirectorManager;
}

DirectorManager* GetDirectorManagerPtr()
{
    return s_DirectorManager.GetPointer();
}
