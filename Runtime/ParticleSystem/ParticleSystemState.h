#pragma once
// The two records every module and the update loop share: a system's stored
// main settings (ParticleSystemReadOnlyState) and its runtime state
// (ParticleSystemState, never stored), with the emission carry-over, the
// procedural emit replays, the recorded sub-emitter commands and the base of
// every module. Read and written by one update job at a time; loaded on the
// main thread.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

#include <cstdint>

// A system's stored main settings, transferred flat inside the component.
struct ParticleSystemReadOnlyState
{
    ParticleSystemReadOnlyState();

    // Clamps the values read and rebuilds the start delay's optimized form.
    void CheckConsistency();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve startDelay;   // seconds, evaluated once at time 0
    float lengthInSec;        // one loop, [0.1, 100000]
    float speed;              // simulation speed, at least 0
    uint32_t randomSeed;      // 0: a new seed at every reset
    bool looping;
    bool prewarm;
    bool playOnAwake;
    bool moveWithTransform;   // true: particles live in the emitter's local space
    int scalingMode;          // 0 hierarchy, 1 local, 2 shape
};

// The fractional particles carried between emissions.
struct ParticleSystemEmissionState
{
    ParticleSystemEmissionState() : particleSpacing(0.0F), toEmitAccumulator(0.0F) {}

    float particleSpacing;     // window fraction between two continuous particles
    float toEmitAccumulator;   // the fraction carried to the next emission
};

// One emission of the procedural path, replayed at every update.
struct ParticleSystemEmitReplay
{
    float emitTime;            // loop time at the end of the emitting step
    float aliveTime;           // time since that step
    float accumulatorOffset;   // the carry after that emission
    float emissionGap;         // seconds between consecutive continuous particles
    int32_t particleCount;
    uint64_t continuousCount;  // the first continuousCount particles are continuous
    uint32_t randomSeed;
};

enum ParticleSystemSubType
{
    kParticleSystemSubTypeBirth = 0,
    kParticleSystemSubTypeCollision = 1,
    kParticleSystemSubTypeDeath = 2,
};

// One recorded sub-emitter emission, played back on the main thread.
struct SubEmitterEmitCommand
{
    ParticleSystemEmissionState emissionState;
    Vector3f position;   // world space
    Vector3f velocity;   // world space
    int32_t subEmitterType;
    int32_t subEmitterIndex;
    int32_t particlesToEmit;
    int32_t continuousCount;
    float deltaTime;
    float time;
    float timeAlive;     // grown by every later step of the parent
};

struct ParticleSystemSubEmitterData;
struct ParticleSystemExternalForcesCacheEntry;

// A system's runtime state: one per system, never stored.
struct ParticleSystemState
{
    ParticleSystemState();

    // One step of dt: time, the recorded commands' ages and the loop wrap.
    void Tick(const ParticleSystemReadOnlyState& readOnly, float dt);

    float accumulatedDt;
    float delayT;
    bool playing;
    bool needRestart;
    bool stopEmitting;
    int64_t rayBudget;
    uint64_t nextParticleToTrace;   // first particle of the next reduced-quality collision cast
    bool isSubEmitter;
    bool recordSubEmits;
    bool supportsProcedural;
    bool invalidateProcedural;
    bool transformChangedPending;
    bool culled;
    bool firstUpdate;
    double cullTime;
    int numLoops;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f oldPosition;
    Vector3f emitterVelocity;   // zero in local simulation
    Vector3f shapeScale;        // scale of the shape module's emission offsets
    Vector3f emitterScale;      // scale of the particles' start values
    MinMaxAABB minMaxAABB;      // particle bounds in simulation space
    float maxSize;
    float t;                    // time within the current loop, seconds

    // Temporary, one update long (set up and freed by the update loop).
    ParticleSystemSubEmitterData* subEmitterBirth;
    int numSubEmitterBirth;
    ParticleSystemSubEmitterData* subEmitterCollision;
    int numSubEmitterCollision;
    ParticleSystemSubEmitterData* subEmitterDeath;
    int numSubEmitterDeath;
    // The collision module's planes (plane mode), in simulation space from
    // the job's start.
    Plane collisionPlanes[6];
    int numCollisionPlanes;
    // The external-forces module's wind zones (temporary memory).
    ParticleSystemExternalForcesCacheEntry* windZones;
    int numWindZones;
    SubEmitterEmitCommand* subEmitterCommands;
    int numCachedSubDataCommands;
    int maxNumCachedSubDataCommands;

    dynamic_array<ParticleSystemEmitReplay> emitReplay;
    ParticleSystemEmissionState emissionState;
};

// The base of the seventeen modules: the enabled flag, stored first.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabled) : m_Enabled(enabled) {}
    virtual ~ParticleSystemModule() {}

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // "enabled" (hidden from the generic inspector), then align to 4 bytes.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    bool m_Enabled;
};

// Whether a module's values need a change of space, and the matrix that
// brings them into simulation space: local-to-world for local values in a
// world-space system, world-to-local for world values in a local-space one.
// a: the system simulates in world space; b: the values are in world space.
bool GetTransformationMatrix(Matrix4x4f& output, bool a, bool b, const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal);
// The same with both directions: toValues from simulation into the values'
// space, fromValues back.
bool GetTransformationMatrices(Matrix4x4f& toValues, Matrix4x4f& fromValues, bool a, bool b, const Matrix4x4f& localToWorld,
                               const Matrix4x4f& worldToLocal);

// The next value of the process-wide seed counter (modules seeded with 0 use it).
uint32_t GetGlobalRandomSeed();
// The generator seed of a module reset: the stored seed, or a new one for 0.
inline uint32_t GetModuleSeed(const ParticleSystemReadOnlyState& readOnly)
{
    return readOnly.randomSeed != 0 ? readOnly.randomSeed : GetGlobalRandomSeed();
}

// The x, y and z curves of the three-axis modules, stored in that order.
template<class TransferFunction>
void TransferAxisCurves(TransferFunction& transfer, MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
}

template<class TransferFunction>
void ParticleSystemModule::Transfer(TransferFunction& transfer)
{
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Enabled, "enabled", 1);
    transfer.Align();
}
