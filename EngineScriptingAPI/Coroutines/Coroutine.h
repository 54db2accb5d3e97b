#pragma once
// ZuvevEngine.Coroutine: the handle StartCoroutine returns for a routine
// still running after its first step (one that ends at once gives null).
// The engine makes it and stores its record's address in m_NativePtr;
// scripts never construct one. Yield it to resume when that routine ends
// (at once when it already has); only one routine may wait for it. Pass it
// to StopCoroutine to stop exactly that routine.
//
// The handle keeps the engine's record alive, not the routine's execution:
// its finalizer hands the record back (ReleaseCoroutine).

#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"

namespace ZuvevEngine
{
    class Coroutine : public YieldInstruction
    {
        VU2RID_CLASS(Coroutine, YieldInstruction)
    public:
        void* m_NativePtr;

        // Runs on the runtime's finalizer thread; the engine hands the
        // release to the main thread. The root finalizer runs afterwards
        // whatever happens, and an exception is raised again after it.
        void Finalize() override;

        // Tells the engine the script side no longer refers to the record
        // and forgets it, so a second call does nothing.
        void ReleaseCoroutine();
    };
}
