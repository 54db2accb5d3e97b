#include "Runtime/Dynamics/PhysicsManager.h"

#include "Runtime/Dynamics/PhysXRaycast.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Utilities/Word.h"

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

namespace
{
void CreateDynamicsScene(physx::PxSimulationFilterShader filterShader, bool adaptiveForce);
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
    CreateDynamicsScene(filterShader, false);
    return gPhysicsScene != nullptr;
}

namespace
{
void CreateDynamicsScene(physx::PxSimulationFilterShader filterShader, bool adaptiveForce)
{
    physx::PxSceneDesc desc(gPhysicsSDK->getTolerancesScale());
    desc.gravity = physx::PxVec3(0, -9.81f, 0);
    desc.filterShader = filterShader;
    desc.cpuDispatcher = &gCpuDispatcher;
    desc.flags = physx::PxSceneFlags(physx::PxSceneFlag::eENABLE_CCD);
    if (adaptiveForce)
        desc.flags |= physx::PxSceneFlag::eADAPTIVE_FORCE;
    gPhysicsScene = gPhysicsSDK->createScene(desc);
    if (gPhysicsScene)
        gPhysicsScene->setGravity(physx::PxVec3(0, -9.81f, 0));
}
} // namespace

void RecreateDynamicsScene(physx::PxSimulationFilterShader filterShader, bool adaptiveForce)
{
    if (!gPhysicsSDK)
        return;
    if (gPhysicsScene)
        gPhysicsScene->release();
    gPhysicsScene = nullptr;
    CreateDynamicsScene(filterShader, adaptiveForce);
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

// --- The manager ----------------------------------------------------------------

namespace
{
const Vector3f kDefaultGravity(0.0F, -9.81F, 0.0F);

// Layers a and b collide when row a has bit b; word 2 bit 4 of either shape
// turns its collisions off. Triggers report found and lost, other pairs
// also solve contacts. (The colliders' own ignore lists join with them.)
physx::PxFilterFlags SimulationFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData data0,
                                            physx::PxFilterObjectAttributes attributes1, physx::PxFilterData data1,
                                            physx::PxPairFlags& pairFlags, const void*, physx::PxU32)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool ignoreLayers = manager != nullptr && manager->GetIgnoreCollision(int(data0.word0 & 0xFF), int(data1.word0 & 0xFF));
    if ((data0.word2 & 0x10) || ignoreLayers || (data1.word2 & 0x10))
        return physx::PxFilterFlags(physx::PxFilterFlag::eSUPPRESS);
    physx::PxU16 flags = physx::PxU16((data0.word0 | data1.word0) >> 8);
    if ((attributes0 | attributes1) & physx::PxFilterObjectFlag::eTRIGGER)
        flags |= 0x14;
    else
        flags |= 0x401;
    const physx::PxU32 a = data0.word2, b = data1.word2;
    if ((((a >> 2) & b) | ((b >> 2) & a)) & 0x3FF3)
        flags |= 0x801;
    pairFlags = physx::PxPairFlags(flags);
    return physx::PxFilterFlags(physx::PxFilterFlag::eDEFAULT);
}

void FixedUpdateSlot()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}

void PausedRefreshSlot() {}

// The kit materials of every loaded physic material go (they are listed
// into materials, to be rebuilt after a re-creation).
void ReleaseKitMaterials(dynamic_array<Object*>& materials)
{
    Object::FindObjectsOfType(PhysicMaterial::GetClassIDStatic(), materials);
    for (Object* material : materials)
        static_cast<PhysicMaterial*>(material)->ReleasePxMaterial();
}

// A new world: the scene is made anew when it holds no actors any more.
void RecreateScene()
{
    physx::PxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    scene->fetchResults(true);
    const physx::PxActorTypeSelectionFlags all(
        static_cast<physx::PxU16>(physx::PxActorTypeSelectionFlag::eRIGID_STATIC | physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC));
    if (scene->getNbActors(all) != 0)
        return;
    dynamic_array<Object*> materials(kMemTempAlloc);
    ReleaseKitMaterials(materials);
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    RecreateDynamicsScene(SimulationFilterShader, manager != nullptr && manager->m_EnableAdaptiveForce);
    for (Object* material : materials)
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (PhysicsManager* m = GetPhysicsManagerPtr())
        m->AwakeFromLoad(kDefaultAwakeFromLoad);
}
} // namespace

PhysicsManager::PhysicsManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Gravity(kDefaultGravity)
    , m_BounceThreshold(kDefaultBounceThreshold)
    , m_SleepThreshold(0.005F)
    , m_DefaultContactOffset(0.01F)
    , m_SolverIterationCount(kDefaultSolverIterationCount)
    , m_QueriesHitTriggers(true)
    , m_EnableAdaptiveForce(false)
    , m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu)
{
    if (GetDynamicsSDK() != nullptr)
        SetupDefaultMaterial();
}

PhysicsManager::~PhysicsManager() {}

bool PhysicsManager::GetIgnoreCollision(int layerA, int layerB) const
{
    if ((unsigned)layerA >= (unsigned)kLayerCount || (unsigned)layerB >= (unsigned)kLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    return (m_LayerCollisionMatrix[(size_t)layerA] & (1u << (unsigned)layerB)) == 0;
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (GetDynamicsSDK() == nullptr)
        return;
    if (!(offset > 0.0F))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_DefaultContactOffset = offset;
}

PhysicMaterial* PhysicsManager::GetDefaultMaterial() const
{
    return m_DefaultMaterial;
}

void PhysicsManager::SetupDefaultMaterial()
{
    if (const PhysicMaterial* named = GetDefaultMaterial())
    {
        named->CopyMaterialToDefault();
        return;
    }
    physx::PxPhysics* physics = GetDynamicsSDK();
    physx::PxMaterial* material = nullptr;
    if (physics == nullptr || physics->getMaterials(&material, 1) == 0)
        return;
    material->setDynamicFriction(0.6F);
    material->setStaticFriction(0.6F);
    material->setRestitution(0.0F);
}

void PhysicsManager::FixedUpdate()
{
    if (GetDynamicsSDK() == nullptr)
        return;
    const float dt = GetTimeManager().GetFixedDeltaTime();
    StepDynamicsScene(dt);
    m_SimulatedTime += dt;
}

void PhysicsManager::Reset()
{
    GlobalGameManager::Reset();
    if (GetDynamicsSDK() == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_BounceThreshold = kDefaultBounceThreshold;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = kDefaultSolverIterationCount;
}

void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    physx::PxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    scene->setGravity(physx::PxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    scene->setBounceThresholdVelocity(m_BounceThreshold);
    if (GetPhysicsManagerPtr() == this)
        SetupDefaultMaterial();
}

Object* PhysicsManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PhysicsManager>(label, mode);
}

void PhysicsManager::RegisterClass()
{
    RegisterManagerClass<PhysicsManager, GlobalGameManager>("PhysicsManager");
}

void PhysicsManager::InitializeClass()
{
    RegisterAllowNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    InitializePhysicsKit(SimulationFilterShader);
    PhysXRaycast::InitializeClass();
    gPlayerLoopCallbacks.PhysicsFixedUpdate = &FixedUpdateSlot;
    gPlayerLoopCallbacks.PhysicsRefreshWhenPaused = &PausedRefreshSlot;
    if (!GlobalCallbacks::Get().didDestroyWorld.IsRegistered(&RecreateScene))
        GlobalCallbacks::Get().didDestroyWorld.Register(&RecreateScene);
}

void PhysicsManager::CleanupClass()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    ReleaseKitMaterials(materials);
    PhysXRaycast::CleanupClass();
    CleanupPhysicsKit();
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

PhysicsManager* GetPhysicsManagerPtr()
{
    return GetManagerPtrFromContextOfType<PhysicsManager>(ManagerContext::kPhysicsManager);
}

PhysicsManager& GetPhysicsManager()
{
    return GetManagerFromContextOfType<PhysicsManager>(ManagerContext::kPhysicsManager);
}

void RegisterClass_PhysicsManager()
{
    RegisterInitializeClassCallback(PhysicsManager::GetClassIDStatic(), &PhysicsManager::RegisterClass, &PhysicsManager::InitializeClass,
                                    nullptr, &PhysicsManager::CleanupClass);
}
