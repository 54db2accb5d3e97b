#pragma once
// The particle system and its internal calls until the particle subsystem
// exists: a ParticleSystem on its class-table row with the plain fields the
// script calls reach. Each call first completes the running particle jobs
// (counted here), then applies itself.
//
// Threads: main thread.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Color.h"

class ParticleSystem : public Zuvev::Component
{
public:
    ParticleSystem(MemLabelIdentifier label, ObjectCreationMode mode) : Zuvev::Component(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 198; }
    // The start colour, as the maximum colour of the initial module's start
    // colour (8 bits a channel); the playback position is not kept.
    DECLARE_OBJECT_SERIALIZE()

    // The playback position in seconds.
    float m_Time = 0.0F;
    ColorRGBAf m_StartColor = ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F);
    int m_EmittedCount = 0;
    // How often the running jobs were completed before a change.
    int m_JobSyncCount = 0;
};

// Gives the row its stand-in.
void RegisterParticleSystemStandIn();
