#pragma once
// The main per-particle settings of a particle system: start lifetime, speed,
// colour, size and rotation, the gravity modifier, the random flip of the
// rotation direction and the particle cap. Always enabled. Start and
// GenerateProcedural give new particles their start values, Update applies
// gravity and clears the per-step values; all three run in the system's update
// job and advance the module's generator (one job per system at a time).

#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemParticles;

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    // Fills particles [first, count) born at the loop time; matrix: the
    // identity in local simulation, else the emitter's local-to-world matrix.
    // The velocity leaves with length 1 (or 0 for a degenerate emitter axis).
    void Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles,
               const Matrix4x4f& matrix, size_t first, float time);
    // Appends the particles of one emit replay still alive at its age.
    void GenerateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles,
                            const ParticleSystemEmitReplay& replay);
    // One step of [first, end): gravity into velocity, animated velocity
    // (and with clearRotationSpeed the rotational speeds) zeroed.
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state, ParticleSystemParticles& particles, size_t first,
                size_t end, float dt, bool clearRotationSpeed) const;
    // The gravity acceleration in simulation space; zero without asking the
    // physics module when the modifier is 0.
    Vector3f GetGravity(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state) const;

    void CheckConsistency();
    void AwakeFromLoad(const ParticleSystemReadOnlyState& readOnly) { ResetSeed(readOnly); }
    void ResetSeed(const ParticleSystemReadOnlyState& readOnly) { m_Random.Seed(GetModuleSeed(readOnly)); }
    Rand& GetRandom() { return m_Random; }

    DECLARE_SERIALIZE(InitialModule)

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotationX;
    MinMaxCurve startRotationY;
    MinMaxCurve startRotation;
    float randomizeRotationDirection;
    float gravityModifier;
    int maxNumParticles;
    bool rotation3D;
    // Read from version-1 data only; the component turns it into its
    // inherit-velocity module.
    float inheritVelocity;

private:
    // The first four draws of a particle turned into its start values.
    struct StartDraws
    {
        ColorRGBA32 color;
        float size;       // at least 0
        float lifetime;
        float rotationFactor;
    };
    StartDraws DrawStartValues(float t);

    Rand m_Random;
};

// The message logged once per process when gravity is asked for without a physics module.
extern const char* const kParticleGravityWithoutPhysicsWarning;
