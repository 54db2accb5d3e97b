#pragma once
// The particle system component (class 198): its stored main settings, its
// runtime state, its particle storage and its seventeen modules; the frame
// update (BeginUpdateAll starts one job per listed system, SyncJobs or
// EndUpdateAll completes them), emission and particle start, the sub-emitter
// commands recorded by a job and played back on the main thread, and the
// playback calls (Play, Clear, Simulate, Emit).
//
// Threads: everything on the main thread, except Update1 and what it calls,
// which run in the system's own update job between BeginUpdateAll and the
// completion of the jobs; a system's data is touched by its own job only.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class InitialModule;
class SizeModule;
class RotationModule;
class ColorModule;
class UVModule;
class VelocityModule;
class InheritVelocityModule;
class ForceModule;
class ExternalForcesModule;
class ClampVelocityModule;
class SizeBySpeedModule;
class RotationBySpeedModule;
class ColorBySpeedModule;
class CollisionModule;
class SubModule;
class Transform;
class ParticleSystemRenderer;
struct ParticleSystemParticlesTempData;
class ParticleSystem;

// One sub-emitter of a parent for one update of the parent.
struct ParticleSystemSubEmitterData
{
    ParticleSystemSubEmitterData();
    ~ParticleSystemSubEmitterData();
    // Takes the sub-emitter: its emission settings, and from then on it emits
    // only through its parents and is never procedural.
    void Init(ParticleSystem* subEmitter);

    ParticleSystemEmissionData emissionData;
    float startLifetimeScalar;
    float delay;
    float duration;   // lengthInSec, or the largest float when it loops
    ParticleSystem* emitter;
    // This record's own generator: parents' jobs running at once never share one.
    Rand random;
};

// The particles and the modules the geometry jobs read, kept alive by a
// reference count: the system's reference and one per geometry job.
struct ParticleSystemSharedData
{
    ParticleSystemParticles particles;
    InitialModule* initialModule;
    SizeModule* sizeModule;
    RotationModule* rotationModule;
    ColorModule* colorModule;
    UVModule* uvModule;
    SizeBySpeedModule* sizeBySpeedModule;
    RotationBySpeedModule* rotationBySpeedModule;
    ColorBySpeedModule* colorBySpeedModule;

    void AddReference();
    // Frees the data when this was the last reference.
    static void Release(ParticleSystemSharedData* data);
};

enum ParticleSystemEmitMode
{
    kParticleSystemEmitDirect = 0,    // into the main storage (playback)
    kParticleSystemEmitStaging = 1,   // into the staging buffer (synchronous update)
};

class ParticleSystem : public Zuvev::Component
{
public:
    ParticleSystem(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    static int GetClassIDStatic() { return 198; }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()

    void SmartReset() override;
    void MainThreadCleanup() override;
    // Gives the game object a particle-system renderer when it has none.
    void AddParticleSystemRenderer();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;
    void TransformChanged(int mask);

    // --- frame update
    static void BeginUpdateAll();
    static void EndUpdateAll();
    // Completes the running update jobs and their main-thread step.
    static void SyncJobs();
    // The synchronous update of Simulate.
    static void Update(ParticleSystem& system, float dt, bool fixedTimeStep, bool procedural, int rayBudget = 0);
    static void Update0(ParticleSystem& system, float dt, bool fixedTimeStep);
    static void Update1(ParticleSystem& system, ParticleSystemParticles& ps, float dt, bool fixedTimeStep, bool procedural, int rayBudget);
    static void Update2(ParticleSystem& system);
    static void UpdateModulesIncremental(ParticleSystem& system, ParticleSystemParticles& ps, size_t first, float dt);
    // The render-time module stage: colour and size of [first, end) into the
    // output, through the colour, size and texture-sheet modules that are on.
    static void UpdateModulesNonIncremental(const ParticleSystemSharedData& modules, const ParticleSystemParticles& ps,
                                            ParticleSystemParticlesTempData& out, size_t first, size_t end);
    static float GetTimeStep(float dt, bool fixedTimeStep);
    static void ApplyStartDelay(float& delay, float& time);
    bool DetermineSupportsProcedural() const;
    bool CheckSupportsProcedural() const;
    // The time to simulate (out) for a requested time; false when nothing could be alive or on a precision failure.
    bool ComputePrewarmStartParameters(float& prewarmTime, float t);

    // --- emission and start
    static size_t AddNewParticles(ParticleSystemParticles& ps, size_t newParticles, int maxNumParticles);
    void StartParticles(ParticleSystemParticles& ps, size_t continuousCount, size_t count, float t, float dt, float lag);
    void StartModules(ParticleSystemEmissionState& emissionState, const Vector3f& emitterVelocity, const Matrix4x4f& matrix,
                      ParticleSystemParticles& ps, size_t first, float dt, float t, float lag, size_t continuousCount);
    void AllocateParticleArrays();
    void AddStagingBuffer();
    // Emits with a recorded command: the sub-emitters' side.
    void Emit(const SubEmitterEmitCommand& command, ParticleSystemEmitMode mode);
    // An estimate of the emissions per sub-emitter in one update of dt.
    int CalculateMaximumSubEmitterEmitCount(float dt, bool fixedTimeStep);
    int CalculateMaxActiveParticles() const;
    int SetupSubEmitters();
    void PlaybackSubEmitterCommandBuffer();
    void ClearSubEmitterCommandBuffer();

    // --- bounds, culling and ray budgets
    // The state's box of the particles (from the settings alone for a
    // procedural system), padded by the largest size and the renderer's pivot.
    static void UpdateBounds(const ParticleSystem& system, const ParticleSystemParticles& ps, ParticleSystemState& state);
    // The renderer's visibility callbacks: an invisible procedural system is
    // culled (cleared and unlisted) and fast-forwarded once seen again.
    void RendererBecameInvisible();
    void RendererBecameVisible();
    void Cull();
    // Shares the quality level's ray budget among the listed systems that collide with the world.
    static void AssignRayBudgets();
    bool SystemWannaRayCast() const;
    // The renderer on the game object (exact type); null without one.
    ParticleSystemRenderer* GetRenderer() const;

    // --- playback
    void Play(bool autoPrewarm = true);
    void Clear(bool updateBounds = true, bool keepPlaying = false);
    void Simulate(float t, bool restart);
    void Emit(int count);
    void KeepUpdating();
    void SetSecPosition(float t);
    void SetStartColor(const ColorRGBAf& color);
    void AutoPrewarm();

    // --- the active list
    void AddToManager();
    void RemoveFromManager();
    int GetManagerIndex() const { return m_ManagerIndex; }
    static const dynamic_array<ParticleSystem*>& GetActiveSystems();
    static void OnGeometryJobsScheduled(uint32_t fence);
    static void SyncRenderJobs();

    void UpdateLocalToWorldMatrixAndScales();

    ParticleSystemParticles& GetParticles() { return m_Shared->particles; }
    const ParticleSystemParticles& GetParticles() const { return m_Shared->particles; }
    ParticleSystemParticles& GetStagingParticles() { return m_ParticlesStaging; }
    // The storage with the render-time modules, for a geometry job to hold.
    ParticleSystemSharedData* GetSharedData() { return m_Shared; }
    size_t GetParticleCount() const { return m_Shared->particles.array_size(); }
    void GetNumTiles(int& uvTilesX, int& uvTilesY) const;

    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *m_ReadOnlyState; }
    ParticleSystemState& GetState() { return *m_State; }
    const ParticleSystemState& GetState() const { return *m_State; }

    InitialModule& GetInitialModule() { return *m_Shared->initialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_Shared->sizeModule; }
    RotationModule& GetRotationModule() { return *m_Shared->rotationModule; }
    ColorModule& GetColorModule() { return *m_Shared->colorModule; }
    UVModule& GetUVModule() { return *m_Shared->uvModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    InheritVelocityModule& GetInheritVelocityModule() { return *m_InheritVelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_Shared->sizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_Shared->rotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_Shared->colorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }

    // The message logged when a prewarm cannot be computed in float precision.
    static const char* const kPrewarmPrecisionMessage;

private:
    template<class F>
    void ForEachModuleInTransferOrder(F&& f);
    void ResetModules();
    void ThreadedCleanup();
    // Emits the window (t0, t1] of this system's own emission.
    size_t EmitFromModules(ParticleSystemEmissionState& emissionState, size_t& continuous, const Vector3f& emitterVelocity, float t0, float t1,
                           float dt);
    void KillParticle(ParticleSystemParticles& ps, size_t index, size_t& count);
    size_t RecordEmit(ParticleSystemEmissionState& emissionState, ParticleSystemSubEmitterData& subEmitter, ParticleSystemParticles& ps, int type,
                      int index, size_t particleIndex, float t, float dt, float length);
    void Update1Incremental(ParticleSystemParticles& ps, float dt, bool procedural);
    void UpdateProcedural(ParticleSystemParticles& ps);
    void StartParticlesProcedural(size_t continuousCount, size_t count, float t, float dt);
    float CalculateSubEmitterMaximumLifeTime(float maxLifeTime, dynamic_array<const ParticleSystem*>& chain) const;
    void PreSimulationStage(ParticleSystemParticles& ps, size_t first, size_t end, float dt);
    float DrawStartDelay() const;
    Matrix4x4f GetSimulationMatrix() const;

    ParticleSystemSharedData* m_Shared;
    ParticleSystemParticles m_ParticlesStaging;
    ParticleSystemReadOnlyState* m_ReadOnlyState;
    ParticleSystemState* m_State;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    VelocityModule* m_VelocityModule;
    InheritVelocityModule* m_InheritVelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    CollisionModule* m_CollisionModule;
    SubModule* m_SubModule;

public:
    float m_DeltaTime;
    int m_LastCollisionQuality;
    int m_RayCastInterval;
    int m_RayCastCountdown;
    int m_RayBudget;

private:
    int m_ManagerIndex;
    friend class ParticleSystemManager;
    friend class SubModule;
    class CollisionHost;
};

void RegisterClass_ParticleSystem();
void RegisterModule_ParticleSystem();
