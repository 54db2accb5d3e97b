#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

#include <atomic>
#include <limits>

ParticleSystemReadOnlyState::ParticleSystemReadOnlyState()
    : lengthInSec(5.0F), speed(1.0F), randomSeed(0), looping(true), prewarm(false), playOnAwake(true), moveWithTransform(true),
      scalingMode(1)
{
    startDelay.SetScalar(0.0F);
}

void ParticleSystemReadOnlyState::CheckConsistency()
{
    // The negated comparisons also bring NaN from a file to the lower bound.
    if (!(startDelay.scalar >= 0.0F))
        startDelay.scalar = 0.0F;
    startDelay.BuildCurves();
    if (!(lengthInSec >= 0.1F))
        lengthInSec = 0.1F;
    if (lengthInSec > 100000.0F)
        lengthInSec = 100000.0F;
    if (!(speed >= 0.0F))
        speed = 0.0F;
}

template<class TransferFunction>
void ParticleSystemReadOnlyState::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lengthInSec, "lengthInSec");
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // Old data: the delay was a plain float and there was no scaling mode.
        float delay = startDelay.scalar;
        transfer.Transfer(delay, "startDelay");
        startDelay.SetScalar(delay);
        scalingMode = 2;
    }
    else
    {
        transfer.Transfer(startDelay, "startDelay");
    }
    transfer.Transfer(speed, "speed");
    transfer.Transfer(randomSeed, "randomSeed");
    transfer.Transfer(looping, "looping");
    transfer.Transfer(prewarm, "prewarm");
    transfer.Transfer(playOnAwake, "playOnAwake");
    transfer.Transfer(moveWithTransform, "moveWithTransform");
    transfer.Align();
    if (!transfer.IsVersionSmallerOrEqual(1))
        transfer.Transfer(scalingMode, "scalingMode", 4);
    if (!transfer.IsRemapPPtrTransfer())
        CheckConsistency();
}

INSTANTIATE_PARTICLE_TRANSFER(ParticleSystemReadOnlyState)

ParticleSystemState::ParticleSystemState()
    : accumulatedDt(0.0F), delayT(0.0F), playing(false), needRestart(true), stopEmitting(false), rayBudget(0), nextParticleToTrace(0),
      isSubEmitter(false), recordSubEmits(false), supportsProcedural(true), invalidateProcedural(false), transformChangedPending(false),
      culled(false), firstUpdate(true), cullTime(0.0), numLoops(0), oldPosition(0.0F, 0.0F, 0.0F), emitterVelocity(0.0F, 0.0F, 0.0F),
      shapeScale(1.0F, 1.0F, 1.0F), emitterScale(1.0F, 1.0F, 1.0F), maxSize(0.0F), t(0.0F), subEmitterBirth(nullptr), numSubEmitterBirth(0),
      subEmitterCollision(nullptr), numSubEmitterCollision(0), subEmitterDeath(nullptr), numSubEmitterDeath(0), numCollisionPlanes(0), windZones(nullptr), numWindZones(0), subEmitterCommands(nullptr),
      numCachedSubDataCommands(0), maxNumCachedSubDataCommands(0), emitReplay(kMemParticles)
{
    const float infinity = std::numeric_limits<float>::infinity();
    minMaxAABB.m_Min = Vector3f(infinity, infinity, infinity);
    minMaxAABB.m_Max = Vector3f(-infinity, -infinity, -infinity);
}

void ParticleSystemState::Tick(const ParticleSystemReadOnlyState& readOnly, float dt)
{
    t += dt;
    for (int i = 0; i < numCachedSubDataCommands; ++i)
        subEmitterCommands[i].timeAlive += dt;
    if (!readOnly.looping)
    {
        t = t < readOnly.lengthInSec ? t : readOnly.lengthInSec;
    }
    else if (t > readOnly.lengthInSec)
    {
        t -= readOnly.lengthInSec;
        numLoops++;
    }
}

bool GetTransformationMatrix(Matrix4x4f& output, bool a, bool b, const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal)
{
    if (a == b)
    {
        output.SetIdentity();
        return false;
    }
    output = a ? localToWorld : worldToLocal;
    return true;
}

bool GetTransformationMatrices(Matrix4x4f& toValues, Matrix4x4f& fromValues, bool a, bool b, const Matrix4x4f& localToWorld,
                               const Matrix4x4f& worldToLocal)
{
    if (a == b)
    {
        toValues.SetIdentity();
        fromValues.SetIdentity();
        return false;
    }
    toValues = a ? worldToLocal : localToWorld;
    fromValues = a ? localToWorld : worldToLocal;
    return true;
}

uint32_t GetGlobalRandomSeed()
{
    static std::atomic<uint32_t> s_Seed{0};
    return s_Seed.fetch_add(1, std::memory_order_relaxed) + 1;
}
