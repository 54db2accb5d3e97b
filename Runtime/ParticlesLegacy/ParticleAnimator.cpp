#include "Runtime/ParticlesLegacy/ParticleAnimator.h"

#include <cmath>

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

ParticleAnimator::ParticleAnimator(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode), m_WorldRotationAxis(0, 0, 0), m_LocalRotationAxis(0, 0, 0), m_RndForce(0, 0, 0), m_Force(0, 0, 0),
      m_Damping(0), m_SizeGrow(0), m_Autodestruct(kAutodestructOff), m_DoesAnimateColor(false), m_StopSimulation(false)
{
    for (ColorRGBA32& color : m_ColorAnimation)
        color = ColorRGBA32(0U);
}

bool ParticleAnimator::WillAutoDestructIfNoParticles(const PrivateParticleInfo& info) const
{
    if (m_Autodestruct == kAutodestructOff || !IsWorldPlaying())
        return false;
    return m_Autodestruct == kAutodestructHadParticles || (info.hasEmitted && !info.isEmitting);
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime)
{
    if (particles.size() == 0)
    {
        if (WillAutoDestructIfNoParticles(info))
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0F);
        return;
    }
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructHadParticles;
    if (m_StopSimulation)
        return;

    info.SetEmptyBounds();
    UpdateParticles(particles, info, deltaTime);
    if (m_SizeGrow >= 0.0F)
        info.maxParticleSize = info.emitterMaxSize * std::pow(1.0F + m_SizeGrow, info.maxEnergy);
    else
        info.maxParticleSize = info.emitterMaxSize;
}

void ParticleAnimator::UpdateParticles(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime)
{
    Vector3f axis;
    if (info.worldSpace)
        axis = m_WorldRotationAxis + GetComponentTransform().TransformDirection(m_LocalRotationAxis);
    else
        axis = GetComponentTransform().InverseTransformDirection(m_WorldRotationAxis) + m_LocalRotationAxis;
    const Vector3f axisStep = axis * deltaTime;
    const float damping = std::pow(m_Damping, deltaTime);
    const float growth = std::pow(m_SizeGrow + 1.0F, deltaTime);
    const Vector3f forceStep = m_Force * deltaTime;
    const Vector3f randomStep = m_RndForce * deltaTime;
    Rand& random = GetParticleAnimRand();

    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= deltaTime;
        if (p.energy <= 0.0F)
        {
            KillLegacyParticle(particles, i);
            continue;
        }
        if (m_DoesAnimateColor)
        {
            const float t = std::max(std::min(p.energy * 4.0F / p.startEnergy, 4.0F - 0.00001F), 0.0F);
            const int j = (int)t;
            const unsigned c = (unsigned)((t - (float)j) * 255.0F + 0.5F);
            p.color = BlendColors(m_ColorAnimation[4 - j], m_ColorAnimation[3 - j], c);
        }
        p.velocity = p.velocity * damping + forceStep;
        const float r1 = random.NextFloat();
        const float r2 = random.NextFloat();
        const float r3 = random.NextFloat();
        p.velocity += Vector3f(randomStep.x * (1.0F - 2.0F * r1), randomStep.y * (1.0F - 2.0F * r2), randomStep.z * (1.0F - 2.0F * r3));
        p.velocity += Cross(axisStep, p.velocity);
        p.position += p.velocity * deltaTime;
        p.size *= growth;
        p.rotation += p.angularVelocity * deltaTime;
        info.Encapsulate(p.position);
        ++i;
    }
}
