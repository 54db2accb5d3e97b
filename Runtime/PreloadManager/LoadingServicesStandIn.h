#pragma once
// Stand-in for what the loading code needs of the procedural-texture system
// until it exists, with the asynchronous texture-upload manager of the
// graphics device (AsyncUploadManager.h) that its callers reach through
// here. Exactly the contract the loading code relies on, plus the controls
// tests need (a procedural system that is busy). The player's own loading steps are in SceneLoadingServices.h.
//
// Threads: the upload queries on any thread; the rest on the main thread.

#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/AsyncUploadManager.h"


// ---------------------------------------------------------------- procedural textures

class SubstanceSystem
{
public:
    // True while any work counter is above 0.
    bool IsProcessing() const { return m_WorkCounters[0].load() > 0 || m_WorkCounters[1].load() > 0 || m_WorkCounters[2].load() > 0; }
    // The main-thread step (stand-in: counts calls; stopping is recorded).
    void Update(bool stopping)
    {
        ++m_UpdateCount;
        m_LastUpdateWasStopping = stopping;
    }

    // Waits until the pending work is done; no progress record is kept
    // (stand-in: counts calls, the work is never pending).
    void WaitFinished(void* progress) { ++m_WaitFinishedCount; }
    int m_WaitFinishedCount = 0;

    // Incremented by every load operation's Perform.
    std::atomic<int> m_LoadCounter{ 0 };
    std::atomic<int> m_WorkCounters[3] = {};
    int m_UpdateCount = 0;
    bool m_LastUpdateWasStopping = false;
};

// Null unless one was installed.
SubstanceSystem* GetSubstanceSystemPtr();
// Stand-in control: installs the system (null removes it); not owned.
void SetSubstanceSystemPtr(SubstanceSystem* system);
