#pragma once
// Stand-in for the pool of temporary render textures: it pools none, so its
// clean-up and its collection of textures unused for some frames do nothing.
// Exists between InitRenderBufferManager and CleanupRenderBufferManager.
//
// Threads: main thread.

#include "Runtime/Utilities/StandInCallLog.h"

class RenderBufferManager
{
public:
    void Cleanup() { StandInCallLog::Note("RenderBufferManager::Cleanup"); }
    // Releases textures not used for more than the given number of frames.
    void GarbageCollect(int /*frames*/) { StandInCallLog::Note("RenderBufferManager::GarbageCollect"); }
};

namespace RenderBufferManagerStandIn
{
    inline RenderBufferManager*& Instance()
    {
        static RenderBufferManager* manager = nullptr;
        return manager;
    }
}

inline void InitRenderBufferManager()
{
    if (RenderBufferManagerStandIn::Instance() == nullptr)
        RenderBufferManagerStandIn::Instance() = new RenderBufferManager();
}
inline void CleanupRenderBufferManager()
{
    delete RenderBufferManagerStandIn::Instance();
    RenderBufferManagerStandIn::Instance() = nullptr;
}
inline RenderBufferManager* GetRenderBufferManagerPtr() { return RenderBufferManagerStandIn::Instance(); }
