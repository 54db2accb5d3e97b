#pragma once
// The list of particle systems the frame update visits (a system is listed
// while it plays or has particles; its index in the list is kept on the
// system) and the fences of the current frame's update jobs.
//
// Threads: main thread only; the update jobs never read the list.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobFence.h"

#include <cstdint>

class ParticleSystem;

class ParticleSystemManager
{
public:
    ParticleSystemManager();
    ~ParticleSystemManager();

    dynamic_array<ParticleSystem*> m_ActiveSystems;
    JobFence m_CollisionJobsFence;
    JobFence m_JobsFence;
    uint32_t m_GeometryJobsFence;
    bool m_NeedsSync;
};

// The manager of InitializeClass; null before it and after CleanupClass.
ParticleSystemManager* GetParticleSystemManagerPtr();
