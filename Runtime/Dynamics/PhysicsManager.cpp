#include "Runtime/Dynamics/PhysicsManager.h"

#include "Runtime/Dynamics/PhysXRaycast.h"
#include "Runtime/Dynamics/PhysicsVehicles.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Utilities/Word.h"

#include <cmath>
#include <thread>

physx::PxFoundation* gFoundation = nullptr;
physx::PxPhysics* gPhysicsSDK = nullptr;
physx::PxCooking* gPhysicsCooking = nullptr;
physx::PxScene* gPhysicsScene = nullptr;
physx::PxScene* gClothingScene = nullptr;
physx::PxMaterial* PhysicsManager::s_HoleMaterial = nullptr;
physx::PxMaterial* PhysicsManager::s_WheelMaterial = nullptr;

namespace
{
NovodexAllocator gAllocator;
ErrorStream gErrorStream;
PhysxJobDispatcher gCpuDispatcher;
CompletionTask s_SceneCompletionTask;
CompletionTask s_ClothCompletionTask;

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
    physx::PxCookingParams cookingParams(scale);
    cookingParams.targetPlatform = physx::PxPlatform::eARM;
    gPhysicsCooking = PxCreateCooking(version, *gFoundation, cookingParams);
    CreateDynamicsScene(filterShader, false);
    CharacterController::CreateControllerManager();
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
    if (!gPhysicsScene)
        return;
    gPhysicsScene->setGravity(physx::PxVec3(0, -9.81f, 0));
    // The shared materials: made once, their values set back with every scene.
    auto shared = [](physx::PxMaterial*& material, float friction, float restitution) {
        if (material == nullptr)
            material = gPhysicsSDK->createMaterial(friction, friction, restitution);
        material->setStaticFriction(friction);
        material->setDynamicFriction(friction);
        material->setRestitution(restitution);
    };
    shared(PhysicsManager::s_HoleMaterial, 1.0F, 0.01F);
    shared(PhysicsManager::s_WheelMaterial, 0.0F, 1.0F);
    PhysicsManager::s_WheelMaterial->setFlag(physx::PxMaterialFlag::eDISABLE_FRICTION, true);
    CreateVehicleRegistry(*gPhysicsScene);
}
} // namespace

void RecreateDynamicsScene(physx::PxSimulationFilterShader filterShader, bool adaptiveForce)
{
    if (!gPhysicsSDK)
        return;
    // The controllers' actors and the vehicles live in the old scene: they go before it.
    if (gControllerManager)
        gControllerManager->purgeControllers();
    CleanupVehicleRegistry();
    if (gPhysicsScene)
        gPhysicsScene->release();
    gPhysicsScene = nullptr;
    CreateDynamicsScene(filterShader, adaptiveForce);
    CharacterController::UpdateControllerManager();
}

void ReleaseClothingScene()
{
    if (gClothingScene == nullptr)
        return;
    gClothingScene->fetchResults(true);
    // The cloths let go of their actors first, so none keeps one the scene frees.
    const physx::PxActorTypeSelectionFlags clothActors(physx::PxActorTypeSelectionFlag::eCLOTH);
    physx::PxActor* actor = nullptr;
    while (gClothingScene->getActors(clothActors, &actor, 1) == 1)
    {
        if (Zuvev::Cloth* cloth = static_cast<Zuvev::Cloth*>(actor->userData))
            cloth->Cleanup();
        else
            actor->release();
    }
    gClothingScene->release();
    gClothingScene = nullptr;
}

void CleanupPhysicsKit()
{
    ReleaseClothingScene();
    CharacterController::CleanupControllerManager();
    CleanupVehicleRegistry();
    if (gPhysicsScene)
        gPhysicsScene->release();
    if (gPhysicsCooking)
        gPhysicsCooking->release();
    if (gPhysicsSDK)
        gPhysicsSDK->release();
    if (gFoundation)
        gFoundation->release();
    gPhysicsScene = nullptr;
    gPhysicsCooking = nullptr;
    gPhysicsSDK = nullptr;
    gFoundation = nullptr;
    // The physics object released them.
    PhysicsManager::s_HoleMaterial = nullptr;
    PhysicsManager::s_WheelMaterial = nullptr;
}

namespace
{
void StepKitScene(physx::PxScene& scene, CompletionTask& task, float dt)
{
    task.Arm(scene);
    scene.simulate(dt, &task, nullptr, 0, true);
    task.removeReference();
    // Help with queued jobs; with none to run, sleep until the step is done.
    // Its completion job is queued before the step reports done, so what is
    // left after that is at most that job running on a worker.
    bool fetched = false;
    while (!task.IsDone())
    {
        if (ExecuteOneJobQueueJob())
            continue;
        if (!fetched)
        {
            scene.fetchResults(true);
            fetched = true;
            continue;
        }
        std::this_thread::yield();
    }
    if (!fetched)
        scene.fetchResults(true);
}
}

void StepDynamicsScene(float dt)
{
    if (gPhysicsSDK && gPhysicsScene)
        StepKitScene(*gPhysicsScene, s_SceneCompletionTask, dt);
}

void StepClothingScene(float dt)
{
    if (gPhysicsSDK && gClothingScene)
        StepKitScene(*gClothingScene, s_ClothCompletionTask, dt);
}

// --- The manager ----------------------------------------------------------------

namespace
{
const Vector3f kDefaultGravity(0.0F, -9.81F, 0.0F);

void FixedUpdateSlot()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}

void PausedRefreshSlot() {}

void UpdateSlot()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Update();
}

void ClothUpdateSlot()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        manager->UpdateCloths();
        manager->FinishUpdatingCloths();
    }
}

void ResetInterpolatedTransformPositionSlot()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolatedTransformPosition();
}

void SetClassTransformMessageEnabled(int classID, bool enabled)
{
    if (Zuvev::GameObject::HasMessageHandler() && kTransformChanged.messageID >= 0)
        Zuvev::GameObject::GetMessageHandler().SetMessageEnabled(classID, kTransformChanged.messageID, enabled);
}

bool IsAwake(const Rigidbody& body) { return body.GetActor() != nullptr && !body.GetActor()->isSleeping(); }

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
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->GetContacts().ClearTriggerStates();
    scene->fetchResults(true);
    const physx::PxActorTypeSelectionFlags all(
        static_cast<physx::PxU16>(physx::PxActorTypeSelectionFlag::eRIGID_STATIC | physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC));
    if (scene->getNbActors(all) != 0)
        return;
    dynamic_array<Object*> materials(kMemTempAlloc);
    ReleaseKitMaterials(materials);
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    RecreateDynamicsScene(SimulationFilterShader, manager != nullptr && manager->m_EnableAdaptiveForce);
    if (PhysicsManager* m = GetPhysicsManagerPtr(); m != nullptr && GetDynamicsScene() != nullptr)
        GetDynamicsScene()->setSimulationEventCallback(m);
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
    , m_ColliderClassIDs(kMemPhysics)
{
    if (GetDynamicsSDK() == nullptr)
        return;
    SetupDefaultMaterial();
    if (physx::PxScene* scene = GetDynamicsScene())
        scene->setSimulationEventCallback(this);
    Object::FindAllDerivedClasses(Collider::GetClassIDStatic(), m_ColliderClassIDs, false);
    m_RigidbodyClassPresent = Object::ClassIDToRTTI(Rigidbody::GetClassIDStatic()) != nullptr;
}

PhysicsManager::~PhysicsManager() { MainThreadCleanup(); }

void PhysicsManager::MainThreadCleanup()
{
    while (!m_InterpolatedBodies.empty())
        InterpolationList::erase(m_InterpolatedBodies.front());
    for (RigidbodyList& bucket : m_SortedBodies)
        while (!bucket.empty())
            RigidbodyList::erase(bucket.front());
    if (physx::PxScene* scene = GetDynamicsScene(); scene != nullptr && scene->getSimulationEventCallback() == this)
        scene->setSimulationEventCallback(nullptr);
    GlobalGameManager::MainThreadCleanup();
}

void PhysicsManager::AddBody(int depth, ListNode<Rigidbody>& node)
{
    if (depth >= kSortedBodyBuckets - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kSortedBodyBuckets - 1;
    }
    m_SortedBodies[depth < 0 ? 0 : depth].push_back(node);
}

void PhysicsManager::SetTransformMessageEnabled(bool enabled)
{
    for (int classID : m_ColliderClassIDs)
        SetClassTransformMessageEnabled(classID, enabled);
    m_TransformMessagesEnabled = enabled;
}

bool PhysicsManager::GetIgnoreCollision(int layerA, int layerB) const
{
    if ((unsigned)layerA >= (unsigned)kLayerCount || (unsigned)layerB >= (unsigned)kLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    return (m_LayerCollisionMatrix[(size_t)layerA] & (1u << (unsigned)layerB)) == 0;
}

bool PhysicsManager::GetIgnoreCollision(const physx::PxFilterData& a, const physx::PxFilterData& b)
{
    const Collider* first = Collider::WordsToPointer(a.word1, a.word3);
    const Collider* second = Collider::WordsToPointer(b.word1, b.word3);
    return first != nullptr && second != nullptr && first->ShouldIgnoreCollision(*second);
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

void PhysicsManager::AddPendingMeshColliderError(const char* message, Object& object)
{
    m_PendingMeshColliderErrors.push_back(PendingMeshColliderError{message, PPtr<Object>(&object)});
}

void PhysicsManager::LogPendingMeshColliderErrors()
{
    for (const PendingMeshColliderError& pending : m_PendingMeshColliderErrors)
    {
        Object* object = pending.object;
        TempString where(GetSceneHierarchyPathDescriptive(object).c_str());
        const MeshCollider* collider = dynamic_instanceID_cast_object<MeshCollider>(object);
        if (const Mesh* mesh = collider != nullptr ? static_cast<Mesh*>(collider->GetSharedMesh()) : nullptr)
            where = ConcatWithSeparator(where, ", ", TempString("Mesh asset path \"\" Mesh name \"") + mesh->GetName() + "\"");
        const TempString text = TempString(pending.message.c_str()) + " " + where;
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError, pending.object.GetInstanceID());
    }
    m_PendingMeshColliderErrors.clear();
}

void PhysicsManager::FixedUpdate()
{
    LogPendingMeshColliderErrors();
    if (GetDynamicsSDK() == nullptr)
        return;
    for (RigidbodyInterpolationInfo& info : m_InterpolatedBodies)
    {
        info.disabled = 0;
        if (info.body->GetInterpolation() == 1)
        {
            info.position = info.body->GetPosition();
            info.rotation = info.body->GetRotation();
        }
    }
    const float dt = GetTimeManager().GetFixedDeltaTime();
    UpdateVehicles(dt);
    StepDynamicsScene(dt);
    m_SimulatedTime += dt;
    SetTransformMessageEnabled(false);
    WritePosesBack();
    SetTransformMessageEnabled(true);
    m_Contacts.ProcessRecordedReports();
    m_Contacts.ExecuteDeferredTriggerErase();
}

void PhysicsManager::WritePosesBack()
{
    for (RigidbodyList& bucket : m_SortedBodies)
    {
        // A message may move the body's node into another bucket: take the next first.
        for (RigidbodyList::iterator it = bucket.begin(); it != bucket.end();)
        {
            Rigidbody& body = *it->GetData();
            ++it;
            if (!IsAwake(body))
                continue;
            if (body.GetConstraints() != 0)
                body.ApplyConstraints();
            if ((body.GetStateFlags() & 1u) != 0)
                continue;
            Transform* transform = body.QueryComponentTransform();
            if (transform == nullptr)
                continue;
            const physx::PxTransform pose = body.GetActor()->getGlobalPose();
            transform->SetPositionAndRotationSafe(Vector3f(pose.p.x, pose.p.y, pose.p.z), Quaternionf(pose.q.x, pose.q.y, pose.q.z, pose.q.w));
            Zuvev::GameObject& gameObject = body.GetGameObject();
            if ((gameObject.GetSupportedMessages() & Zuvev::kHasVelocityChange) != 0)
            {
                Vector3f velocity = body.GetVelocity();
                MessageData data = MessageData::ObjectPtr(reinterpret_cast<Object*>(&velocity), MessageIdentifier::kVelocityParameter);
                gameObject.SendMessageAny(kDidVelocityChange, data);
            }
        }
    }
}

void PhysicsManager::Update()
{
    if (!m_RigidbodyClassPresent || m_InterpolatedBodies.empty())
        return;
    const TimeManager& time = GetTimeManager();
    SetTransformMessageEnabled(false);
    SetClassTransformMessageEnabled(Rigidbody::GetClassIDStatic(), false);
    // Subtracted in double: single-precision times lose the fraction after hours.
    const float delta = float(time.GetCurTime() - time.GetFixedTime());
    const float fixedStep = time.GetFixedDeltaTime();
    float t = fixedStep > 0.0F ? delta / fixedStep : 1.0F;
    t = t < 0.0F ? 0.0F : t > 1.0F ? 1.0F : t;
    for (RigidbodyInterpolationInfo& info : m_InterpolatedBodies)
    {
        Rigidbody& body = *info.body;
        if (info.disabled != 0 || !IsAwake(body))
            continue;
        Transform* transform = body.QueryComponentTransform();
        if (transform == nullptr)
            continue;
        if (body.GetInterpolation() == 2)
        {
            const Vector3f position = body.GetPosition() + body.GetVelocity() * delta;
            const Vector3f omega = body.GetAngularVelocity();
            const float speed = Magnitude(omega);
            Quaternionf turn = Quaternionf::identity();
            if (speed > 0.00001F)
            {
                const float half = speed * delta * 0.5F;
                const Vector3f axis = omega / speed * std::sin(half);
                turn = Quaternionf(axis.x, axis.y, axis.z, std::cos(half));
                const float norm = Magnitude(turn);
                turn = norm < 0.00001F ? Quaternionf::identity() : turn / norm;
            }
            transform->SetPositionAndRotationSafe(position, turn * body.GetRotation());
        }
        else if (body.GetInterpolation() == 1)
        {
            const Vector3f position = body.GetPosition() * t + info.position * (1.0F - t);
            transform->SetPositionAndRotationSafe(position, Slerp(info.rotation, body.GetRotation(), t));
        }
    }
    SetTransformMessageEnabled(true);
    SetClassTransformMessageEnabled(Rigidbody::GetClassIDStatic(), true);
}

physx::PxScene* PhysicsManager::GetClothingScene()
{
    if (gClothingScene != nullptr || gPhysicsSDK == nullptr)
        return gClothingScene;
    physx::PxSceneDesc desc(gPhysicsSDK->getTolerancesScale());
    desc.filterShader = physx::PxDefaultSimulationFilterShader;
    desc.cpuDispatcher = &gCpuDispatcher;
    gClothingScene = gPhysicsSDK->createScene(desc);
    if (gClothingScene)
        gClothingScene->setGravity(physx::PxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    return gClothingScene;
}

void PhysicsManager::UpdateCloths()
{
    if (gClothingScene == nullptr)
        return;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateClothPass, &m_ClothRenderers);
    const physx::PxActorTypeSelectionFlags clothActors(physx::PxActorTypeSelectionFlag::eCLOTH);
    const physx::PxU32 count = gClothingScene->getNbActors(clothActors);
    if (count == 0)
    {
        ReleaseClothingScene();
        return;
    }
    const float dt = GetTimeManager().GetDeltaTime();
    if (IsWorldPlaying() && dt > 0.0F)
        StepClothingScene(dt);
    gClothingScene->fetchResults(true);
    dynamic_array<physx::PxActor*> actors(kMemTempAlloc);
    actors.resize_uninitialized(count);
    gClothingScene->getActors(clothActors, actors.data(), count);
    for (physx::PxActor* actor : actors)
        if (Zuvev::Cloth* cloth = static_cast<Zuvev::Cloth*>(actor->userData))
            cloth->ReadBackSkinnedBuffers();
}

void PhysicsManager::FinishUpdatingCloths()
{
    SkinnedMeshRenderer::UploadCloths(m_ClothRenderers);
    m_ClothRenderers.clear();
}

void PhysicsManager::ResetInterpolatedTransformPosition()
{
    for (RigidbodyInterpolationInfo& info : m_InterpolatedBodies)
    {
        if (!IsAwake(*info.body))
            continue;
        if (Transform* transform = info.body->QueryComponentTransform())
            transform->SetPositionAndRotationSafeWithoutNotification(info.body->GetPosition(), info.body->GetRotation());
    }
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
    m_Contacts.ClearTriggerStates();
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
    // A converter installed before (a test's) stays.
    if (GetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter) == nullptr)
        SetCollisionToScriptingConverter(MessageIdentifier::kCollisionParameter, &ConvertContactToMono);
    gPlayerLoopCallbacks.PhysicsFixedUpdate = &FixedUpdateSlot;
    gPlayerLoopCallbacks.PhysicsUpdate = &UpdateSlot;
    gPlayerLoopCallbacks.PhysicsRefreshWhenPaused = &PausedRefreshSlot;
    gPlayerLoopCallbacks.PhysicsSkinnedClothUpdate = &ClothUpdateSlot;
    gPlayerLoopCallbacks.PhysicsResetInterpolatedTransformPosition = &ResetInterpolatedTransformPositionSlot;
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
