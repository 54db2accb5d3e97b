#pragma once
// The legacy particle model's animator (class 12): ages, moves, colours, spins
// and grows an emitter's particles each frame, and destroys its game object
// once they are gone when autodestruct is armed. Found by the emitter on its
// game object; nothing in the player creates or registers it.
//
// Threads: main thread only.

#include "Runtime/ParticlesLegacy/ParticleEmitter.h"

class ParticleAnimator : public Zuvev::Component
{
public:
    ParticleAnimator(MemLabelIdentifier label, ObjectCreationMode mode);

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 12; }

    void UpdateAnimator(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime);
    void UpdateParticles(ParticleArray& particles, PrivateParticleInfo& info, float deltaTime);
    bool WillAutoDestructIfNoParticles(const PrivateParticleInfo& info) const;

    enum { kColorKeys = 5 };
    enum AutodestructState { kAutodestructOff = 0, kAutodestructArmed = 1, kAutodestructHadParticles = 2 };

    // The fields the update reads, zero at construction.
    Vector3f m_WorldRotationAxis;
    Vector3f m_LocalRotationAxis;
    Vector3f m_RndForce;
    Vector3f m_Force;
    float m_Damping;
    float m_SizeGrow;
    ColorRGBA32 m_ColorAnimation[kColorKeys];
    int m_Autodestruct;
    bool m_DoesAnimateColor;
    bool m_StopSimulation;
};

