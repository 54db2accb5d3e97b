#include "Runtime/Dynamics/PhysicsManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"

#include <thread>

physx::PxFoundation* gFoundation = nullptr;
physx::PxPhysics* gPhysicsSDK = nullptr;
physx::PxScene* gPhysicsScene = nullptr;

namespace
{
NovodexAllocator gAllocator;
ErrorStream gErrorStream;
PhysxJobDispatcher gCpuDispatcher;
CompletionTask s_SceneCompletionTask;

// The engine's error mode of the kit's set-up messages.
const int kKitSetupErrorMode = 0x8011;

void RunKitTask(void* userData)
{
    physx::PxBaseTask* task = static_cast<physx::PxBaseTask*>(userData);
    task->run();
    task->release();
}
} // namespace

void* NovodexAllocator::allocate(size_t size, const char*, const char*, int)
{
    return ZUVEV_MALLOC_ALIGNED(kMemPhysics, size, 16);
}

void NovodexAllocator::deallocate(void* ptr)
{
    if (ptr)
        ZUVEV_FREE(kMemPhysics, ptr);
}

void ErrorStream::reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line)
{
    if (code == physx::PxErrorCode::eDEBUG_WARNING || code == physx::PxErrorCode::ePERF_WARNING)
        return;
    if (code == physx::PxErrorCode::eDEBUG_INFO)
    {
        DebugStringToFile(message, 0, "", 0, kLog);
        return;
    }
    DebugStringToFile(message, 0, file, line, kError);
}

void PhysxJobDispatcher::submitTask(physx::PxBaseTask& task)
{
    if (!JobQueueCreated())
    {
        RunKitTask(&task);
        return;
    }
    JobFence fence;
    ScheduleJobInternal(fence, RunKitTask, &task, kJobPriorityNormal);
    ClearFenceWithoutSync(fence);
}

physx::PxU32 PhysxJobDispatcher::getWorkerCount() const { return GetJobQueueThreadCount(); }

void CompletionTask::Arm(physx::PxScene& scene)
{
    m_Done.store(false, std::memory_order_relaxed);
    setContinuation(*scene.getTaskManager(), nullptr);
}

bool InitializePhysicsKit(physx::PxSimulationFilterShader filterShader, physx::PxU32 version)
{
    if (gFoundation)
        return gPhysicsSDK != nullptr;
    gFoundation = PxCreateFoundation(version, gAllocator, gErrorStream);
    if (!gFoundation)
    {
        DebugStringToFile("Couldn't load physics", 0, __FILE__, __LINE__, kKitSetupErrorMode);
        return false;
    }
    gFoundation->setErrorLevel(physx::PxErrorCode::Enum(physx::PxErrorCode::eMASK_ALL & ~physx::PxErrorCode::eDEBUG_WARNING &
                                                        ~physx::PxErrorCode::ePERF_WARNING));
    physx::PxTolerancesScale scale;
    scale.length = 1;
    scale.mass = 1000;
    scale.speed = 10;
    gPhysicsSDK = PxCreateBasePhysics(version, *gFoundation, scale);
    if (!gPhysicsSDK)
    {
        DebugStringToFile("Couldn't load physics", 0, __FILE__, __LINE__, kKitSetupErrorMode);
        gFoundation->release();
        gFoundation = nullptr;
        return false;
    }
    physx::PxSceneDesc desc(scale);
    desc.gravity = physx::PxVec3(0, -9.81f, 0);
    desc.filterShader = filterShader;
    desc.cpuDispatcher = &gCpuDispatcher;
    desc.flags = physx::PxSceneFlags(physx::PxSceneFlag::eENABLE_CCD);
    gPhysicsScene = gPhysicsSDK->createScene(desc);
    if (gPhysicsScene)
        gPhysicsScene->setGravity(physx::PxVec3(0, -9.81f, 0));
    return gPhysicsScene != nullptr;
}

void CleanupPhysicsKit()
{
    if (gPhysicsScene)
        gPhysicsScene->release();
    if (gPhysicsSDK)
        gPhysicsSDK->release();
    if (gFoundation)
        gFoundation->release();
    gPhysicsScene = nullptr;
    gPhysicsSDK = nullptr;
    gFoundation = nullptr;
}

void StepDynamicsScene(float dt)
{
    if (!gPhysicsSDK || !gPhysicsScene)
        return;
    s_SceneCompletionTask.Arm(*gPhysicsScene);
    gPhysicsScene->simulate(dt, &s_SceneCompletionTask, nullptr, 0, true);
    s_SceneCompletionTask.removeReference();
    // Help with queued jobs; with none to run, sleep until the step is done.
    // Its completion job is queued before the step reports done, so what is
    // left after that is at most that job running on a worker.
    bool fetched = false;
    while (!s_SceneCompletionTask.IsDone())
    {
        if (ExecuteOneJobQueueJob())
            continue;
        if (!fetched)
        {
            gPhysicsScene->fetchResults(true);
            fetched = true;
            continue;
        }
        std::this_thread::yield();
    }
    if (!fetched)
        gPhysicsScene->fetchResults(true);
}
