#pragma once
// The process-wide scheduler of playable graphs. Once per frame (and once
// per fixed step for graphs prepared at FixedUpdate) it advances the time of
// every playing controller on job threads; at each of its seven stages of
// the player loop it first stops the controllers scheduled for removal and
// inserts and destroys the script-made nodes scheduled since, then prepares
// the graphs that chose the stage (multithreadable ones on job threads
// while the main thread prepares the rest) and runs the process callbacks
// that players asked for, one call per callback with all its jobs. It also
// owns the cache of script playable classes' overrides, the connection pool
// and the counter behind unique playable ids.
//
// Threads: the stages, registration and the script class cache on the main
// thread. ScheduleForRemoval, ScheduleForInsertion, ScheduleForDestruction,
// GenerateUniqueId and the pool's Allocate and Free are lock-free and safe
// from any thread; script-made nodes are destroyed only at the start of a
// stage or at a release, never inside a walk.

#include <atomic>
#include <map>
#include <vector>

#include "Runtime/Director/Core/PlayableController.h"
#include "Runtime/Jobs/AtomicStack.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// One binding of one controller, as queued for a stage.
struct DirectorJob
{
    PlayableController* controller;
    DirectorPlayer* player;
    int32_t port;
    Playable* root;
    // The graph's hash at its last prepare (prepare jobs only).
    uint64_t topologyHash;
};

typedef void (*DirectorProcessCallback)(const dynamic_array<DirectorJob>& jobs);

// A process stage a player asks for.
struct StageDesc
{
    DirectorProcessCallback callback;
    DirectorStage stage;
};

struct ProcessFrameJobGroup
{
    explicit ProcessFrameJobGroup(DirectorProcessCallback inCallback) : callback(inCallback), jobs(kMemDynamicArray) {}
    DirectorProcessCallback callback;
    dynamic_array<DirectorJob> jobs;
};

struct AdvanceTimeJob
{
    PlayableController* controller;
};

// The overrides of one script playable class; a null method: not overridden.
struct PlayableMethods
{
    ScriptingMethodVu2Rid prepareFrame;
    ScriptingMethodVu2Rid processFrame;
    ScriptingMethodVu2Rid onSetTime;
    ScriptingMethodVu2Rid onSetPlayState;
};

class DirectorManager
{
public:
    // The nodes' connection lists, recycled in five size buckets (4 to 64
    // ports) so that connecting during evaluation does not reach the general
    // allocator once warm. Counters are atomic and the free lists lock-free;
    // GrowEmptyBuckets and the clearing run on the main thread only.
    class ConnectionPool
    {
    public:
        enum { kBucketCount = 5 };

        ConnectionPool();
        // A list of the bucket with empty arrays (capacity kept); made new
        // when the bucket's free list is empty, which asks for growing.
        ConnectionList* Allocate(int bucket);
        void Free(ConnectionList* list);
        // A list of the next bucket holding the same ports (the old one is
        // freed); at the last bucket both arrays double in place.
        ConnectionList* SwitchBucket(ConnectionList* list);
        // Refills every bucket that ran dry with as many lists as it ever made.
        void GrowEmptyBuckets();
        // Frees the free lists; lists in use stay.
        void ClearUnsafe();

        int GetCreatedCount(int bucket) const { return m_CreatedCount[bucket].load(std::memory_order_relaxed); }
        int GetInUseCount(int bucket) const { return m_InUseCount[bucket].load(std::memory_order_relaxed); }
        // Walks the free list: for tests, while no other thread uses the pool.
        int CountFreeUnsafe(int bucket) const;

    private:
        ConnectionList* CreateItem(int bucket);

        float m_GrowthFactor;
        std::atomic<int32_t> m_NeedsGrowing;
        std::atomic<int32_t> m_CreatedCount[kBucketCount];
        std::atomic<int32_t> m_InUseCount[kBucketCount];
        AtomicStack m_FreeLists[kBucketCount];
    };

    DirectorManager();
    virtual ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;
    virtual void MainThreadCleanup() {}

    // Fills the player loop's nine director slots and registers the release
    // with didDestroyWorld and exitPlayMode.
    static void InitializeClass();
    static void CleanupClass();

    void AddToManager(PlayableController* controller);
    void RemoveFromManager(PlayableController* controller);
    // Every controller whose one bound player is this one.
    void RemoveFromManager(DirectorPlayer* player);

    static void ScheduleForRemoval(PlayableController* controller);
    static void ScheduleForInsertion(Playable* playable);
    // Also clears the native node pointer its script object keeps.
    static void ScheduleForDestruction(Playable* playable);
    // 1, 2, 3, ...
    static int32_t GenerateUniqueId();

    // The 1-based index of the class's overrides (shared by its first
    // non-generic parent), or -1 when it overrides none of the four.
    int16_t CacheScriptingMethodsForClass(ScriptingClassPtr klass);
    const PlayableMethods& GetScriptMethods(int16_t index) const { return m_ScriptMethods[(size_t)index - 1]; }

    // The player loop's entry points.
    void ExecuteStage(DirectorStage stage);
    void OnAdvanceTime();
    void OnFixedAdvanceTime();

    void InsertAndDestroyPendingPlayables();
    void StopPlayableControllersScheduledForRemoval();
    // Forgets the script classes and destroys every script-made node.
    void ReleaseResourcesCreatedViaScripting(bool unused = false);

    // What is queued, for tests and diagnostics.
    size_t GetPrepareJobCount(DirectorStage stage) const { return m_PrepareJobs[stage].size(); }
    size_t GetMainThreadPrepareJobCount(DirectorStage stage) const { return m_MainThreadPrepareJobs[stage].size(); }
    const std::vector<ProcessFrameJobGroup>& GetProcessGroups(DirectorStage stage) const { return m_ProcessGroups[stage]; }
    size_t GetFrameAdvanceCount() const { return m_FrameAdvanceControllers.size(); }
    size_t GetFixedAdvanceCount() const { return m_FixedAdvanceControllers.size(); }
    size_t GetLiveScriptPlayableCount() const { return m_LiveScriptPlayables.size(); }
    size_t GetScriptClassCount() const { return m_ScriptClassMap.size(); }

    static ConnectionPool m_ConnectionPool;

private:
    static void PrepareFrameFunc(void* jobs, unsigned index);
    static void PrepareFrameJob(DirectorJob& job);
    static void AdvanceTimeFunc(void* controllers, unsigned index);
    static void FixedAdvanceTimeFunc(void* controllers, unsigned index);
    void RemoveJobsOf(PlayableController* controller, dynamic_array<DirectorJob>& jobs);

    dynamic_array<DirectorJob> m_PrepareJobs[kDirectorStageCount];
    dynamic_array<DirectorJob> m_MainThreadPrepareJobs[kDirectorStageCount];
    std::vector<ProcessFrameJobGroup> m_ProcessGroups[kDirectorStageCount];
    dynamic_array<AdvanceTimeJob> m_FrameAdvanceControllers;
    dynamic_array<AdvanceTimeJob> m_FixedAdvanceControllers;
    std::map<ScriptingClassPtr, int16_t> m_ScriptClassMap;
    dynamic_array<PlayableMethods> m_ScriptMethods;
    dynamic_array<Playable*> m_LiveScriptPlayables;

    static AtomicStack m_PlayableControllersScheduledForRemoval;
    static AtomicStack m_PlayablesBeingRemoved;
    static AtomicStack m_PlayablesBeingAdded;
    static std::atomic<int32_t> m_NextUniqueId;
    static float m_DeltaTime;
    static float m_FixedDeltaTime;
    static float m_DspTime;
    static float m_UnscaledDeltaTime;
};

// Created by the registered initializers at start-up; null before and after.
DirectorManager& GetDirectorManager();
DirectorManager* GetDirectorManagerPtr();
