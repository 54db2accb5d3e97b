#include "Runtime/ParticleSystem/ParticleSystem.h"

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/PolynomialCurve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
    ParticleSystemManager* s_Manager = nullptr;

    const int kMaxSubEmitterCommands = 1024;
    const int kMaxReserveParticles = 50000;
    const float kNeverEnds = 3.4028235e38F;

    ParticleSystemManager& Manager()
    {
        if (s_Manager == nullptr)
            s_Manager = ZUVEV_NEW_ALIGNED(ParticleSystemManager, kMemParticles, 16)();
        return *s_Manager;
    }
}

ParticleSystemManager::ParticleSystemManager() : m_ActiveSystems(kMemParticles), m_GeometryJobsFence(0), m_NeedsSync(false)
{
    m_ActiveSystems.reserve(32);
}

ParticleSystemManager::~ParticleSystemManager()
{
    SyncFence(m_CollisionJobsFence);
    SyncFence(m_JobsFence);
}

ParticleSystemManager* GetParticleSystemManagerPtr() { return s_Manager; }

const char* const ParticleSystem::kPrewarmPrecisionMessage =
    "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";

// ------------------------------------------------------------------ shared data

void ParticleSystemSharedData::AddReference() { __atomic_add_fetch(&particles.refCount, 1, __ATOMIC_SEQ_CST); }

void ParticleSystemSharedData::Release(ParticleSystemSharedData* data)
{
    if (data == nullptr || __atomic_sub_fetch(&data->particles.refCount, 1, __ATOMIC_SEQ_CST) != 0)
        return;
    ZUVEV_DELETE(data->colorModule, kMemParticles);
    ZUVEV_DELETE(data->colorBySpeedModule, kMemParticles);
    ZUVEV_DELETE(data->initialModule, kMemParticles);
    ZUVEV_DELETE(data->rotationModule, kMemParticles);
    ZUVEV_DELETE(data->rotationBySpeedModule, kMemParticles);
    ZUVEV_DELETE(data->sizeModule, kMemParticles);
    ZUVEV_DELETE(data->sizeBySpeedModule, kMemParticles);
    ZUVEV_DELETE(data->uvModule, kMemParticles);
    ZUVEV_DELETE(data, kMemParticles);
}

// ------------------------------------------------------------------ sub-emitter records

ParticleSystemSubEmitterData::ParticleSystemSubEmitterData()
    : startLifetimeScalar(0.0F), delay(0.0F), duration(0.0F), emitter(nullptr)
{
}

ParticleSystemSubEmitterData::~ParticleSystemSubEmitterData() {}

void ParticleSystemSubEmitterData::Init(ParticleSystem* subEmitter)
{
    emitter = subEmitter;
    emissionData = subEmitter->GetEmissionModule().GetEmissionData();
    ParticleSystemState& state = subEmitter->GetState();
    state.stopEmitting = true;
    state.invalidateProcedural = true;
    state.isSubEmitter = true;
    // Held until the sub-emitter's own final stage or its clean-up: the
    // record may outlive the sub-emitter, so it never releases through it.
    if (subEmitter->GetShapeModule().GetEnabled())
        subEmitter->GetShapeModule().AcquireMeshData(state.worldToLocal);
    // One draw of the sub-emitter's generator on the main thread, in list
    // order: the record's own generator, so that parents' jobs never share one.
    random.Seed(subEmitter->GetEmissionModule().GetRandom().NextUInt());
}

// ------------------------------------------------------------------ construction

ParticleSystem::ParticleSystem(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode), m_Shared(nullptr), m_ReadOnlyState(nullptr), m_State(nullptr), m_ShapeModule(this), m_VelocityModule(nullptr),
      m_InheritVelocityModule(nullptr), m_ForceModule(nullptr), m_ExternalForcesModule(nullptr), m_ClampVelocityModule(nullptr),
      m_CollisionModule(nullptr), m_SubModule(nullptr), m_DeltaTime(1.0F), m_LastCollisionQuality(0), m_RayCastInterval(0),
      m_RayCastCountdown(0), m_RayBudget(0), m_ManagerIndex(-1)
{
    m_State = ZUVEV_NEW(ParticleSystemState, kMemParticles)();
    m_ReadOnlyState = ZUVEV_NEW(ParticleSystemReadOnlyState, kMemParticles)();
    m_Shared = ZUVEV_NEW(ParticleSystemSharedData, kMemParticles)();
    m_Shared->initialModule = ZUVEV_NEW(InitialModule, kMemParticles)();
    m_Shared->sizeModule = ZUVEV_NEW(SizeModule, kMemParticles)();
    m_Shared->rotationModule = ZUVEV_NEW(RotationModule, kMemParticles)();
    m_Shared->colorModule = ZUVEV_NEW(ColorModule, kMemParticles)();
    m_Shared->uvModule = ZUVEV_NEW(UVModule, kMemParticles)();
    m_VelocityModule = ZUVEV_NEW(VelocityModule, kMemParticles)();
    m_InheritVelocityModule = ZUVEV_NEW(InheritVelocityModule, kMemParticles)();
    m_ForceModule = ZUVEV_NEW(ForceModule, kMemParticles)();
    m_ExternalForcesModule = ZUVEV_NEW(ExternalForcesModule, kMemParticles)();
    m_ClampVelocityModule = ZUVEV_NEW(ClampVelocityModule, kMemParticles)();
    m_Shared->sizeBySpeedModule = ZUVEV_NEW(SizeBySpeedModule, kMemParticles)();
    m_Shared->rotationBySpeedModule = ZUVEV_NEW(RotationBySpeedModule, kMemParticles)();
    m_Shared->colorBySpeedModule = ZUVEV_NEW(ColorBySpeedModule, kMemParticles)();
    m_CollisionModule = ZUVEV_NEW(CollisionModule, kMemParticles)();
    m_SubModule = ZUVEV_NEW(SubModule, kMemParticles)();
}

ParticleSystem::~ParticleSystem()
{
    if (m_ManagerIndex >= 0)
    {
        SyncJobs();
        RemoveFromManager();
    }
    ThreadedCleanup();
}

void ParticleSystem::ThreadedCleanup()
{
    ClearSubEmitterCommandBuffer();
    ZUVEV_DELETE(m_State, kMemParticles);
    ZUVEV_DELETE(m_ReadOnlyState, kMemParticles);
    ZUVEV_DELETE(m_VelocityModule, kMemParticles);
    ZUVEV_DELETE(m_InheritVelocityModule, kMemParticles);
    ZUVEV_DELETE(m_ForceModule, kMemParticles);
    ZUVEV_DELETE(m_ExternalForcesModule, kMemParticles);
    ZUVEV_DELETE(m_ClampVelocityModule, kMemParticles);
    ZUVEV_DELETE(m_CollisionModule, kMemParticles);
    ZUVEV_DELETE(m_SubModule, kMemParticles);
    ParticleSystemSharedData::Release(m_Shared);
    m_Shared = nullptr;
}

Object* ParticleSystem::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<ParticleSystem>(label, mode); }

template<class F>
void ParticleSystem::ForEachModuleInTransferOrder(F&& f)
{
    f(*m_Shared->initialModule, "InitialModule");
    f(m_ShapeModule, "ShapeModule");
    f(m_EmissionModule, "EmissionModule");
    f(*m_Shared->sizeModule, "SizeModule");
    f(*m_Shared->rotationModule, "RotationModule");
    f(*m_Shared->colorModule, "ColorModule");
    f(*m_Shared->uvModule, "UVModule");
    f(*m_VelocityModule, "VelocityModule");
    f(*m_InheritVelocityModule, "InheritVelocityModule");
    f(*m_ForceModule, "ForceModule");
    f(*m_ExternalForcesModule, "ExternalForcesModule");
    f(*m_ClampVelocityModule, "ClampVelocityModule");
    f(*m_Shared->sizeBySpeedModule, "SizeBySpeedModule");
    f(*m_Shared->rotationBySpeedModule, "RotationBySpeedModule");
    f(*m_Shared->colorBySpeedModule, "ColorBySpeedModule");
    f(*m_CollisionModule, "CollisionModule");
    f(*m_SubModule, "SubModule");
}

namespace
{
    template<class T>
    void ResetToDefault(T& value) { value = T(); }

    template<class T>
    auto CheckIfHas(T& module, int) -> decltype(module.CheckConsistency(), void()) { module.CheckConsistency(); }
    template<class T>
    void CheckIfHas(T&, long) {}
}

void ParticleSystem::ResetModules()
{
    ResetToDefault(*m_ReadOnlyState);
    ForEachModuleInTransferOrder([](auto& module, const char*) { ResetToDefault(module); });
}

void ParticleSystem::SmartReset()
{
    Zuvev::Component::SmartReset();
    AddParticleSystemRenderer();
    ResetModules();
}

void ParticleSystem::AddParticleSystemRenderer()
{
    Zuvev::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->QueryComponentExactTypeImplementation(ParticleSystemRenderer::GetClassIDStatic()) != nullptr)
        return;
    std::string error;
    Zuvev::Component* added = AddComponent(*go, ParticleSystemRenderer::GetClassIDStatic(), nullptr, &error);
    if (added == nullptr)
    {
        DebugStringToFile(error.c_str(), 0, __FILE__, __LINE__, 4);
        return;
    }
    // A fresh renderer has no slots: it gets one, holding no material. (A
    // class-table row may give class 199 an implementation that is no renderer.)
    Renderer* renderer = dynamic_cast<Renderer*>(added);
    if (renderer == nullptr)
        return;
    if (renderer->GetMaterialCount() < 1)
        renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Zuvev::Material>(), 0);
}

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.SetVersion(2);
    const int scalingModeBefore = m_ReadOnlyState->scalingMode;
    ParticleSystemReadOnlyState& ro = *m_ReadOnlyState;
    bool oldVersion = false;
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
        oldVersion = transfer.IsVersionSmallerOrEqual(1);
    transfer.Transfer(ro.lengthInSec, "lengthInSec");
    if (oldVersion)
    {
        float delay = 0.0F;
        transfer.Transfer(delay, "startDelay");
        ro.startDelay.scalar = delay;
    }
    else
        transfer.Transfer(ro.startDelay, "startDelay");
    transfer.Transfer(ro.speed, "speed");
    transfer.Transfer(ro.randomSeed, "randomSeed");
    transfer.Transfer(ro.looping, "looping");
    transfer.Transfer(ro.prewarm, "prewarm");
    transfer.Transfer(ro.playOnAwake, "playOnAwake");
    transfer.Transfer(ro.moveWithTransform, "moveWithTransform");
    transfer.Align();
    if (oldVersion)
        ro.scalingMode = 2;
    else
        transfer.Transfer(ro.scalingMode, "scalingMode", 4);
    ro.CheckConsistency();

    if (oldVersion)
        m_Shared->initialModule->inheritVelocity = 0.0F;
    ForEachModuleInTransferOrder([&](auto& module, const char* name) {
        transfer.Transfer(module, name);
        CheckIfHas(module, 0);
    });

    if (oldVersion && m_Shared->initialModule->inheritVelocity > 0.0F)
    {
        m_InheritVelocityModule->SetEnabled(true);
        m_InheritVelocityModule->m_Curve.minMaxState = kMMCScalar;
        m_InheritVelocityModule->m_Curve.SetScalar(m_Shared->initialModule->inheritVelocity);
    }
    if (transfer.IsReading())
    {
        m_State->supportsProcedural = DetermineSupportsProcedural();
        m_State->invalidateProcedural = true;
        if (ro.scalingMode != scalingModeBefore)
            m_State->transformChangedPending = true;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

// ------------------------------------------------------------------ messages and life cycle

namespace
{
    void OnTransformChanged(void* receiver, int, MessageData& data) { static_cast<ParticleSystem*>(receiver)->TransformChanged(data.GetInt()); }
    // The shape module's mesh cache changes only with the update jobs done: they read it.
    void OnMeshModified(void* receiver, int, MessageData&)
    {
        ParticleSystem::SyncJobs();
        static_cast<ParticleSystem*>(receiver)->GetShapeModule().DidModifyMeshData();
    }
    void OnMeshDeleted(void* receiver, int, MessageData& data)
    {
        ParticleSystem::SyncJobs();
        static_cast<ParticleSystem*>(receiver)->GetShapeModule().DidDeleteMesh(data.GetObjectPtr<Mesh>());
    }

    void SetPlayOnAwakeDown(Transform& transform, bool playOnAwake)
    {
        ParticleSystem* system = transform.GetGameObject().QueryComponent<ParticleSystem>();
        if (system == nullptr)
            return;
        system->GetReadOnlyState().playOnAwake = playOnAwake;
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            SetPlayOnAwakeDown(transform.GetChild(i), playOnAwake);
    }

    void RunFrameAfterLoad()
    {
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }

    // After a camera's culling: the update jobs complete, then the visible renderers' geometry jobs.
    void SyncForCulling(BaseRenderer** renderers, int count, Camera& camera)
    {
        ParticleSystem::SyncJobs();
        ParticleSystemGeometryJob::ScheduleJobs(renderers, count, camera);
    }
}

void ParticleSystem::TransformChanged(int mask)
{
    if ((mask & 0x20) == 0 || (mask & 0x100) != 0)
        return;
    Transform* transform = QueryComponentTransform();
    if (transform == nullptr)
        return;
    Transform* root = transform;
    for (Transform* parent = transform->GetParent(); parent != nullptr && parent->GetGameObject().QueryComponent<ParticleSystem>() != nullptr;
         parent = parent->GetParent())
        root = parent;
    ParticleSystem* rootSystem = root->GetGameObject().QueryComponent<ParticleSystem>();
    SetPlayOnAwakeDown(*root, rootSystem->GetReadOnlyState().playOnAwake);
}

void ParticleSystem::MainThreadCleanup()
{
    if (m_ManagerIndex >= 0)
        SyncJobs();
    m_ShapeModule.MainThreadCleanup();
    Zuvev::Component::MainThreadCleanup();
}

void ParticleSystem::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // The shape module's mesh cache is read by this system's job.
    if (m_ManagerIndex >= 0)
        SyncJobs();
    Zuvev::Component::AwakeFromLoad(mode);
    m_Shared->initialModule->AwakeFromLoad(*m_ReadOnlyState);
    m_EmissionModule.AwakeFromLoad(*m_ReadOnlyState);
    m_ShapeModule.AwakeFromLoad(*m_ReadOnlyState);
    m_CollisionModule->AwakeFromLoad(*m_ReadOnlyState);
    if (!IsActive() || mode == kDefaultAwakeFromLoad)
        return;
    UpdateLocalToWorldMatrixAndScales();
    m_State->worldToLocal = m_State->localToWorld;
    m_State->worldToLocal.Invert_Full();
    m_State->maxSize = 0.0F;
    m_State->invalidateProcedural = false;
    if (IsWorldPlaying() && (int)mode != 16 && m_ReadOnlyState->playOnAwake)
        Play(true);
    if (GetParticleCount() > 0 || m_State->playing)
        AddToManager();
}

void ParticleSystem::Deactivate(Zuvev::DeactivateOperation operation)
{
    Zuvev::Component::Deactivate(operation);
    SyncJobs();
    m_State->needRestart = true;
    m_State->stopEmitting = true;
    m_State->cullTime = 0.0;
    Clear(false, false);
    RemoveFromManager();
}

void ParticleSystem::GetNumTiles(int& uvTilesX, int& uvTilesY) const
{
    const UVModule& uv = *m_Shared->uvModule;
    uvTilesX = uv.GetEnabled() ? uv.tilesX : 1;
    uvTilesY = uv.GetEnabled() ? uv.tilesY : 1;
}

void ParticleSystem::UpdateLocalToWorldMatrixAndScales()
{
    Transform* transform = QueryComponentTransform();
    if (transform == nullptr)
        return;
    ParticleSystemState& state = *m_State;
    switch (m_ReadOnlyState->scalingMode)
    {
        case 0:
            state.localToWorld = transform->GetLocalToWorldMatrix();
            state.emitterScale = transform->GetWorldScaleLossy();
            state.shapeScale = Vector3f(1.0F, 1.0F, 1.0F);
            break;
        case 1:
            state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
            state.localToWorld.Scale(transform->GetLocalScale());
            state.emitterScale = transform->GetLocalScale();
            state.shapeScale = Vector3f(1.0F, 1.0F, 1.0F);
            break;
        default:
            state.localToWorld = transform->GetLocalToWorldMatrixNoScale();
            state.emitterScale = Vector3f(1.0F, 1.0F, 1.0F);
            state.shapeScale = transform->GetWorldScaleLossy();
            break;
    }
}

Matrix4x4f ParticleSystem::GetSimulationMatrix() const
{
    return m_ReadOnlyState->moveWithTransform ? Matrix4x4f() : m_State->localToWorld;
}

float ParticleSystem::DrawStartDelay() const
{
    Rand random(m_ReadOnlyState->randomSeed);
    const float r = random.NextFloat();
    return Evaluate(m_ReadOnlyState->startDelay, 0.0F, r);
}

// ------------------------------------------------------------------ registration

void ParticleSystem::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
        Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "ParticleSystem", (int)sizeof(ParticleSystem),
                          &ParticleSystem::PRODUCE, false, true);
}

void ParticleSystem::InitializeClass()
{
    Manager();
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidDeleteMesh, &OnMeshDeleted, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kDidModifyMesh, &OnMeshModified, 0);
    gPlayerLoopCallbacks.ParticleSystemBeginUpdateAll = &ParticleSystem::BeginUpdateAll;
    gPlayerLoopCallbacks.ParticleSystemEndUpdateAll = &ParticleSystem::EndUpdateAll;
    if (!GlobalCallbacks::Get().cleanupAfterLoad.IsRegistered(&RunFrameAfterLoad))
        GlobalCallbacks::Get().cleanupAfterLoad.Register(&RunFrameAfterLoad);
    auto& culling = GlobalCallbacks::Get().cullingOutputReady[kRendererParticleSystem];
    if (!culling.IsRegistered(&SyncForCulling))
        culling.Register(&SyncForCulling);
}

void ParticleSystem::CleanupClass()
{
    GlobalCallbacks::Get().cleanupAfterLoad.Unregister(&RunFrameAfterLoad);
    GlobalCallbacks::Get().cullingOutputReady[kRendererParticleSystem].Unregister(&SyncForCulling);
    if (gPlayerLoopCallbacks.ParticleSystemBeginUpdateAll == &ParticleSystem::BeginUpdateAll)
        gPlayerLoopCallbacks.ParticleSystemBeginUpdateAll = nullptr;
    if (gPlayerLoopCallbacks.ParticleSystemEndUpdateAll == &ParticleSystem::EndUpdateAll)
        gPlayerLoopCallbacks.ParticleSystemEndUpdateAll = nullptr;
    if (s_Manager != nullptr)
        ZUVEV_DELETE(s_Manager, kMemParticles);
}

void RegisterClass_ParticleSystem()
{
    // The clean-up is the last callback: in the post-initialization slot it
    // would undo the initialization at once (no frame update in the player).
    RegisterInitializeClassCallback(ParticleSystem::GetClassIDStatic(), &ParticleSystem::RegisterClass, &ParticleSystem::InitializeClass,
                                    nullptr, &ParticleSystem::CleanupClass);
}

class IParticleSystem;
namespace
{
    class ParticlesModule : public IParticleSystem
    {
    public:
        void SyncJobs() override { ParticleSystem::SyncJobs(); }
    };
    ParticlesModule* s_Module = nullptr;

    void RegisterModuleICalls_ParticleSystem() {}
    void InitializeModule_ParticleSystem()
    {
        if (s_Module == nullptr)
            s_Module = ZUVEV_NEW(ParticlesModule, kMemParticles)();
        SetIParticleSystem(s_Module);
    }
    void CleanupModule_ParticleSystem()
    {
        if (s_Module != nullptr)
            ZUVEV_DELETE(s_Module, kMemParticles);
        SetIParticleSystem(nullptr);
    }
}

void RegisterModule_ParticleSystem()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_ParticleSystem);
    modules.GetSetupCallbacks().Register(&InitializeModule_ParticleSystem);
    modules.GetCleanupCallbacks().Register(&CleanupModule_ParticleSystem);
}

// ------------------------------------------------------------------ active list

void ParticleSystem::AddToManager()
{
    if (m_ManagerIndex >= 0)
        return;
    ParticleSystemManager& manager = Manager();
    m_ManagerIndex = (int)manager.m_ActiveSystems.size();
    manager.m_ActiveSystems.push_back(this);
    const int reserve = std::min(m_Shared->initialModule->maxNumParticles, std::min(CalculateMaxActiveParticles(), kMaxReserveParticles));
    if (reserve > 0)
        m_Shared->particles.array_reserve((size_t)reserve);
}

void ParticleSystem::RemoveFromManager()
{
    if (m_ManagerIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& list = Manager().m_ActiveSystems;
    const int index = m_ManagerIndex;
    m_ManagerIndex = -1;
    ParticleSystem* last = list[list.size() - 1];
    list[index] = last;
    if (last != this)
        last->m_ManagerIndex = index;
    list.pop_back();
}

const dynamic_array<ParticleSystem*>& ParticleSystem::GetActiveSystems() { return Manager().m_ActiveSystems; }

void ParticleSystem::OnGeometryJobsScheduled(uint32_t fence) { Manager().m_GeometryJobsFence = fence; }

void ParticleSystem::SyncRenderJobs()
{
    if (s_Manager == nullptr || s_Manager->m_GeometryJobsFence == 0)
        return;
    GetGfxDevice().WaitOnCPUFence(s_Manager->m_GeometryJobsFence);
    s_Manager->m_GeometryJobsFence = 0;
}
