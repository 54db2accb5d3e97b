#pragma once
// The legacy particle model's emitter (class 88): the particle array, timed and
// one-shot emission and the per-frame update of every active emitter, which
// runs the animator (class 12), the world collider (class 76) and marks the
// renderer (class 26) found on the same game object. Nothing in the player
// creates, loads or registers emitters, so the active list stays empty there;
// the concrete emitter shapes implement SetupParticles.
//
// Threads: main thread only (the player-loop slot and the cleanup after a
// load); the shared generators are not locked.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Math/Vector3.h"

struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};

typedef dynamic_array<Particle> ParticleArray;

// An emitter's per-frame summary, shared with the animator, the collider and
// the renderer.
struct PrivateParticleInfo
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float emitterMaxSize;
    float maxParticleSize;
    float maxEnergy;
    bool worldSpace;
    bool hasEmitted;
    bool isEmitting;

    void SetEmptyBounds();
    void Encapsulate(const Vector3f& p)
    {
        boundsMin = Min(boundsMin, p);
        boundsMax = Max(boundsMax, p);
    }
};

// An emitter never holds more particles than this.
enum { kMaxLegacyParticles = 16250 };

// Removes particle i by moving the last particle into its place.
inline void KillLegacyParticle(ParticleArray& particles, size_t i)
{
    particles[i] = particles[particles.size() - 1];
    particles.pop_back();
}

class ParticleEmitter : public Zuvev::Component
{
public:
    ParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 88; }

    // The per-frame entry: every active emitter in list order (nothing for a
    // frame below 0.0001 s). An emitter may leave the list during its update.
    static void UpdateAllParticleSystems();

    void UpdateParticleSystem(float deltaTime);
    void TimedEmit(float deltaTime);
    void Emit(unsigned count, float invDeltaTime);
    void CalcOffsets(Vector3f& velocityOffset, Matrix3x3f& rotation, float invDeltaTime);
    void ResetEmitterPos();

    // Makes the count particles from firstIndex on: a concrete emitter shape.
    virtual void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation, int firstIndex) = 0;

    // The active list (gActiveEmitters); the player adds nothing to it.
    void AddToActiveList();
    void RemoveFromActiveList();
    bool IsInActiveList() const { return m_EmittersListNode.IsInList(); }

    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleArray& GetParticles() const { return m_Particles; }
    PrivateParticleInfo& GetPrivateInfo() { return m_PrivateInfo; }
    const PrivateParticleInfo& GetPrivateInfo() const { return m_PrivateInfo; }

    // The fields the update reads, zero at construction.
    Vector3f m_EmitterPos;
    Vector3f m_PreviousEmitterPos;
    float m_EmissionFrac;
    float m_MaxSize;
    float m_MaxEnergy;
    float m_MinEmission;
    float m_MaxEmission;
    float m_EmitterVelocityScale;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    bool m_UseWorldSpace;
    bool m_Enabled;
    bool m_Emit;
    bool m_OneShot;
    bool m_FirstFrame;

private:
    ParticleArray m_Particles;
    PrivateParticleInfo m_PrivateInfo;
    ListNode<ParticleEmitter> m_EmittersListNode;
};

// The shared generators: gEmitterRand seeded with 5, gParticleAnimRand from
// the state of seed 2. Both advance with every draw of every emitter or animator.
Rand& GetEmitterRand();
Rand& GetParticleAnimRand();
// Test-only: both generators back to their start-up states.
void ResetLegacyParticleRandsForTests();

void RegisterModule_ParticlesLegacy();
