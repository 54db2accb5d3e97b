#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

#include <cmath>
#include <limits>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"

namespace
{
    const int kParticleRendererClassID = 26;

    List<ListNode<ParticleEmitter> >& ActiveEmitters()
    {
        static List<ListNode<ParticleEmitter> > s_ActiveEmitters;   // gActiveEmitters
        return s_ActiveEmitters;
    }

    Rand MakeParticleAnimRand()
    {
        Rand r;
        r.x = 2;
        r.y = 0xD80F12CBU;
        r.z = 0x768E0D18U;
        r.w = 0x46B50279U;
        return r;
    }

    Rand s_EmitterRand(5);                           // gEmitterRand
    Rand s_ParticleAnimRand = MakeParticleAnimRand(); // gParticleAnimRand
}

Rand& GetEmitterRand() { return s_EmitterRand; }
Rand& GetParticleAnimRand() { return s_ParticleAnimRand; }

void ResetLegacyParticleRandsForTests()
{
    s_EmitterRand = Rand(5);
    s_ParticleAnimRand = MakeParticleAnimRand();
}

void PrivateParticleInfo::SetEmptyBounds()
{
    const float inf = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(inf, inf, inf);
    boundsMax = Vector3f(-inf, -inf, -inf);
}

ParticleEmitter::ParticleEmitter(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode), m_EmitterPos(0, 0, 0), m_PreviousEmitterPos(0, 0, 0), m_EmissionFrac(0), m_MaxSize(0), m_MaxEnergy(0),
      m_MinEmission(0), m_MaxEmission(0), m_EmitterVelocityScale(0), m_WorldVelocity(0, 0, 0), m_LocalVelocity(0, 0, 0),
      m_UseWorldSpace(false), m_Enabled(false), m_Emit(false), m_OneShot(false), m_FirstFrame(false), m_Particles(kMemParticles),
      m_PrivateInfo(), m_EmittersListNode(this)
{
    m_PrivateInfo.boundsMin = m_PrivateInfo.boundsMax = Vector3f(0, 0, 0);
}

ParticleEmitter::~ParticleEmitter()
{
    RemoveFromActiveList();
}

void ParticleEmitter::AddToActiveList()
{
    if (!m_EmittersListNode.IsInList())
        ActiveEmitters().push_back(m_EmittersListNode);
}

void ParticleEmitter::RemoveFromActiveList()
{
    if (m_EmittersListNode.IsInList())
        m_EmittersListNode.RemoveFromList();
}

void ParticleEmitter::UpdateAllParticleSystems()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    const float deltaTime = time->GetDeltaTime();
    if (deltaTime < 0.0001F)
        return;
    List<ListNode<ParticleEmitter> >& emitters = ActiveEmitters();
    for (auto it = emitters.begin(); it != emitters.end();)
    {
        ParticleEmitter& emitter = *(*it).GetData();
        ++it;   // the emitter may leave the list during its update
        emitter.UpdateParticleSystem(deltaTime);
    }
}

void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    if (GetGameObjectPtr() == nullptr || !IsActive() || !m_Enabled)
        return;

    m_PrivateInfo.emitterMaxSize = m_MaxSize;
    m_PrivateInfo.maxParticleSize = m_MaxSize;
    m_PrivateInfo.maxEnergy = std::min(std::max(m_MaxEnergy, 0.0F), 1e20F);
    m_PrivateInfo.worldSpace = m_UseWorldSpace;
    m_PrivateInfo.isEmitting = m_Emit;
    if (m_Emit)
        m_PrivateInfo.hasEmitted = true;

    ParticleAnimator* animator = QueryComponent<ParticleAnimator>();
    // An empty one-shot emitter whose animator will destroy the game object
    // does not burst again.
    const bool holdBack = animator != nullptr && m_OneShot && m_Particles.size() == 0 && animator->WillAutoDestructIfNoParticles(m_PrivateInfo);
    if (m_Emit && !holdBack)
        TimedEmit(deltaTime);

    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_PrivateInfo, deltaTime);

    if (WorldParticleCollider* collider = QueryComponent<WorldParticleCollider>())
        collider->UpdateParticleCollider(m_Particles, m_PrivateInfo, deltaTime);

    // The legacy particle renderer (26) on the game object, when it is one
    // of the renderers: it joins their per-frame transform update.
    if (GetGameObjectPtr() == nullptr)
        return;
    Zuvev::Component* renderer = GetGameObject().QueryComponentImplementation(kParticleRendererClassID);
    if (renderer != nullptr && Object::IsDerivedFromClassID(renderer->GetClassID(), Renderer::GetClassIDStatic()))
        static_cast<Renderer*>(renderer)->UpdateManagerState(true);
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
    unsigned capacity;
    if (m_OneShot)
    {
        const float wanted = m_MaxEmission + 0.5F;
        capacity = wanted > (float)kMaxLegacyParticles ? (unsigned)kMaxLegacyParticles : (wanted > 0.0F ? (unsigned)wanted : 0U);
    }
    else
    {
        const float product = m_MaxEmission * m_PrivateInfo.maxEnergy;
        const float wanted = product + 0.99999994F;
        capacity = product > (float)kMaxLegacyParticles ? (unsigned)kMaxLegacyParticles + 1U : (wanted > 0.0F ? (unsigned)wanted : 0U);
    }
    m_Particles.reserve(capacity);

    const float f = s_EmitterRand.NextFloat();
    float rate = m_MinEmission * f + m_MaxEmission * (1.0F - f);
    rate = std::min(rate, (float)capacity);

    unsigned count = 0;
    if (m_OneShot)
    {
        if (m_Particles.size() == 0)
            count = rate + 0.5F > 0.0F ? (unsigned)(rate + 0.5F) : 0U;
    }
    else
    {
        const float accumulated = rate * deltaTime + m_EmissionFrac;
        count = accumulated > 0.0F ? (unsigned)accumulated : 0U;
        m_EmissionFrac = accumulated - (float)count;
    }
    const size_t free = m_Particles.capacity() - m_Particles.size();
    if (count > free)
        count = (unsigned)free;

    if (m_UseWorldSpace)
    {
        m_PreviousEmitterPos = m_EmitterPos;
        m_EmitterPos = GetComponentTransform().GetPosition();
    }
    else
    {
        m_PreviousEmitterPos = Vector3f(0, 0, 0);
        m_EmitterPos = Vector3f(0, 0, 0);
    }

    if (count >= 1)
        Emit(count, CalcInvDeltaTime(deltaTime));
}

void ParticleEmitter::ResetEmitterPos()
{
    m_EmitterPos = m_UseWorldSpace ? GetComponentTransform().GetPosition() : Vector3f(0, 0, 0);
    m_PreviousEmitterPos = m_EmitterPos;
}

void ParticleEmitter::Emit(unsigned count, float invDeltaTime)
{
    if (m_FirstFrame)
    {
        ResetEmitterPos();
        m_FirstFrame = false;
    }
    const size_t oldSize = m_Particles.size();
    const size_t newSize = std::min<size_t>(oldSize + count, kMaxLegacyParticles);
    if (newSize == oldSize)
        return;
    m_Particles.resize_uninitialized(newSize);
    Vector3f velocityOffset;
    Matrix3x3f rotation;
    CalcOffsets(velocityOffset, rotation, invDeltaTime);
    SetupParticles(m_Particles, velocityOffset, rotation, (int)oldSize);
}

void ParticleEmitter::CalcOffsets(Vector3f& velocityOffset, Matrix3x3f& rotation, float invDeltaTime)
{
    Transform& transform = GetComponentTransform();
    if (!m_UseWorldSpace)
    {
        rotation.SetIdentity();
        velocityOffset = m_LocalVelocity + transform.InverseTransformDirection(m_WorldVelocity);
        return;
    }
    m_EmitterPos = transform.GetPosition();
    QuaternionToMatrix(transform.GetRotation(), rotation);
    velocityOffset = m_WorldVelocity + rotation.MultiplyVector3(m_LocalVelocity) +
                     (m_EmitterPos - m_PreviousEmitterPos) * invDeltaTime * m_EmitterVelocityScale;
}

// ------------------------------------------------------------------ module

namespace
{
    void UpdateAfterLoad() { ParticleEmitter::UpdateAllParticleSystems(); }

    void RegisterModuleICalls_ParticlesLegacy() {}

    void InitializeModule_ParticlesLegacy()
    {
        gPlayerLoopCallbacks.ParticlesLegacyUpdateAllParticleSystems = &ParticleEmitter::UpdateAllParticleSystems;
        if (!GlobalCallbacks::Get().cleanupAfterLoad.IsRegistered(&UpdateAfterLoad))
            GlobalCallbacks::Get().cleanupAfterLoad.Register(&UpdateAfterLoad);
    }

    void CleanupModule_ParticlesLegacy() {}
}

void RegisterModule_ParticlesLegacy()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_ParticlesLegacy);
    modules.GetSetupCallbacks().Register(&InitializeModule_ParticlesLegacy);
    modules.GetCleanupCallbacks().Register(&CleanupModule_ParticlesLegacy);
}
