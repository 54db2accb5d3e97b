#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTransferInstances.h"

#include <algorithm>
#include <atomic>

const char* const kParticleGravityWithoutPhysicsWarning =
    "The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value for gravity. Disable stripping in Player Settings to fix this.";

namespace
{
// Update jobs of many systems ask at once: the first exchange logs.
std::atomic<bool> s_GravityWarningLogged{false};

const uint32_t kStartRotationSignSeedOffset = 13913692u;

inline float StartRotationSign(uint32_t seed, float randomizeRotationDirection)
{
    return GenerateRandom(seed - kStartRotationSignSeedOffset) > randomizeRotationDirection ? 1.0F : -1.0F;
}

inline size_t RoundUpTo64(size_t n) { return (n + 63) & ~size_t(63); }

// The optional channels every start writes, over the new particles
// [first, end): one loop per present channel, no test per particle.
void WriteOptionalChannels(const ParticleSystemState& state, ParticleSystemParticles& ps, size_t first, size_t end)
{
    if (ps.usesRotationalSpeed)
    {
        std::fill(ps.rotationalSpeed.begin() + first, ps.rotationalSpeed.begin() + end, 0.0F);
        if (ps.uses3DRotation)
        {
            std::fill(ps.rotationalSpeedX.begin() + first, ps.rotationalSpeedX.begin() + end, 0.0F);
            std::fill(ps.rotationalSpeedY.begin() + first, ps.rotationalSpeedY.begin() + end, 0.0F);
        }
    }
    if (ps.usesInitialVelocity)
        std::fill(ps.initialVelocity.begin() + first, ps.initialVelocity.begin() + end, state.emitterVelocity);
    if (ps.usesAxisOfRotation)
        std::fill(ps.axisOfRotation.begin() + first, ps.axisOfRotation.begin() + end, Vector3f(0.0F, 0.0F, 1.0F));
    for (int k = 0; k < ps.numEmitAccumulators; ++k)
        std::fill(ps.emitAccumulator[k].begin() + first, ps.emitAccumulator[k].begin() + end, 0.0F);
}
}

InitialModule::InitialModule()
    : ParticleSystemModule(true), randomizeRotationDirection(0.0F), gravityModifier(0.0F), maxNumParticles(1000), rotation3D(false),
      inheritVelocity(0.0F)
{
}

InitialModule::StartDraws InitialModule::DrawStartValues(float t)
{
    const uint32_t o1 = m_Random.NextUInt();
    const uint32_t o2 = m_Random.NextUInt();
    const uint32_t o3 = m_Random.NextUInt();
    const uint32_t o4 = m_Random.NextUInt();
    StartDraws draws;
    draws.color = Evaluate(startColor, t, RandomByte(o1));
    const float size = Evaluate(startSize, t, RandomToFloat(o2));
    draws.size = size > 0.0F ? size : 0.0F;
    draws.lifetime = Evaluate(startLifetime, t, RandomToFloat(o3));
    draws.rotationFactor = RandomToFloat(o4);
    return draws;
}

void InitialModule::Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps,
                          const Matrix4x4f& matrix, size_t first, float time)
{
    const Vector3f origin = matrix.GetPosition();
    const Vector3f direction = NormalizeSafe(matrix.MultiplyVector3(Vector3f(0.0F, 0.0F, 1.0F)));
    const float t = time / readOnly.lengthInSec;
    const size_t count = ps.array_size();
    for (size_t i = first; i < count; ++i)
    {
        const StartDraws draws = DrawStartValues(t);
        const float lifetime = draws.lifetime;
        const uint32_t seed = m_Random.NextUInt();
        const float r4 = draws.rotationFactor;
        const float sign = StartRotationSign(seed, randomizeRotationDirection);

        ps.position[i] = origin;
        ps.velocity[i] = direction;
        ps.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
        ps.lifetime[i] = 0.0F;
        ps.invStartLifetime[i] = lifetime > 0.00001F ? 1.0F / lifetime : 100000.0F;
        ps.size[i] = draws.size;
        ps.rotation[i] = sign * Evaluate(startRotation, t, r4);
        if (ps.uses3DRotation)
        {
            ps.rotationX[i] = rotation3D ? sign * Evaluate(startRotationX, t, r4) : 0.0F;
            ps.rotationY[i] = rotation3D ? sign * Evaluate(startRotationY, t, r4) : 0.0F;
        }
        ps.color[i] = draws.color;
        ps.randomSeed[i] = seed;
    }
    WriteOptionalChannels(state, ps, first, count);
}

void InitialModule::GenerateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                       ParticleSystemParticles& ps, const ParticleSystemEmitReplay& replay)
{
    const Matrix4x4f identity;
    const Matrix4x4f& matrix = readOnly.moveWithTransform ? identity : state.localToWorld;
    const Vector3f origin = matrix.GetPosition();
    const Vector3f axis = matrix.GetAxisZ();
    const int n = replay.particleCount > 0 ? replay.particleCount : 0;
    ps.array_reserve(RoundUpTo64(ps.array_size() + (size_t)n));
    const float t = replay.emitTime / readOnly.lengthInSec;
    for (int i = 0; i < n; ++i)
    {
        const StartDraws draws = DrawStartValues(t);
        const float lifetime = draws.lifetime > 0.0F ? draws.lifetime : 0.0F;
        const float remaining = (uint64_t)i < replay.continuousCount
                                    ? lifetime - replay.aliveTime - ((float)i + replay.accumulatorOffset) * replay.emissionGap
                                    : lifetime - replay.aliveTime;
        if (!(remaining > 0.0F))
            continue;

        const size_t index = ps.array_size();
        ps.array_resize(index + 1);
        const uint32_t seed = m_Random.NextUInt();
        const float r4 = draws.rotationFactor;
        const float sign = StartRotationSign(seed, randomizeRotationDirection);
        ps.position[index] = origin;
        ps.velocity[index] = axis;
        ps.animatedVelocity[index] = Vector3f(0.0F, 0.0F, 0.0F);
        ps.lifetime[index] = (1.0F - remaining / lifetime) * 100.0F;
        ps.invStartLifetime[index] = 1.0F / lifetime;
        ps.size[index] = draws.size;
        ps.rotation[index] = sign * Evaluate(startRotation, t, r4);
        if (ps.uses3DRotation)
        {
            ps.rotationX[index] = sign * Evaluate(startRotationX, t, r4);
            ps.rotationY[index] = sign * Evaluate(startRotationY, t, r4);
        }
        ps.color[index] = draws.color;
        ps.randomSeed[index] = seed;
        WriteOptionalChannels(state, ps, index, index + 1);
    }
}

void InitialModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& ps,
                           size_t first, size_t end, float dt, bool clearRotationSpeed) const
{
    const Vector3f acceleration = GetGravity(readOnly, state) * dt;
    if (SqrMagnitude(acceleration) > 9.999999e-9F)
        for (size_t i = first; i < end; ++i)
            ps.velocity[i] += acceleration;
    for (size_t i = first; i < end; ++i)
        ps.animatedVelocity[i] = Vector3f(0.0F, 0.0F, 0.0F);
    if (ps.usesRotationalSpeed && clearRotationSpeed)
    {
        for (size_t i = first; i < end; ++i)
            ps.rotationalSpeed[i] = 0.0F;
        if (ps.uses3DRotation)
            for (size_t i = first; i < end; ++i)
                ps.rotationalSpeedX[i] = ps.rotationalSpeedY[i] = 0.0F;
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state) const
{
    if (gravityModifier == 0.0F)
        return Vector3f(0.0F, 0.0F, 0.0F);
    Vector3f gravity(0.0F, -9.81F, 0.0F);
    if (IPhysics* physics = GetIPhysics())
        gravity = physics->GetGravity();
    else if (!s_GravityWarningLogged.exchange(true, std::memory_order_relaxed))
        DebugStringToFile(kParticleGravityWithoutPhysicsWarning, 0, __FILE__, __LINE__, kScriptingWarning);
    gravity *= gravityModifier;
    if (readOnly.moveWithTransform)
        gravity = state.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::CheckConsistency()
{
    float& lifetime = startLifetime.scalar;
    lifetime = !(lifetime >= 0.05F) ? 0.05F : (lifetime > 100000.0F ? 100000.0F : lifetime);
    startLifetime.BuildCurves();
    if (!(startSize.scalar >= 0.0F))
        startSize.scalar = 0.0F;
    startSize.BuildCurves();
    if (maxNumParticles < 1)
        maxNumParticles = 0;
    float& flip = randomizeRotationDirection;
    flip = !(flip >= 0.0F) ? 0.0F : (flip > 1.0F ? 1.0F : flip);
}

template<class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    // The module is always on, whatever a file says.
    m_Enabled = true;
    ParticleSystemModule::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(rotation3D, "rotation3D");
    if (transfer.IsVersionSmallerOrEqual(1))
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Align();
    m_Enabled = true;
}

INSTANTIATE_PARTICLE_TRANSFER(InitialModule)
