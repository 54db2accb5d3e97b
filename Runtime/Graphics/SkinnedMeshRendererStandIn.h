#pragma once
// Stand-in for the skinned-mesh renderer until the mesh subsystem exists:
// there are no skinned meshes, so the per-frame update does nothing (counted).
//
// Threads: main thread.

#include "Runtime/Utilities/StandInCallLog.h"

class SkinnedMeshRenderer
{
public:
    static void UpdateAllSkinnedMeshes() { StandInCallLog::Note("SkinnedMeshRenderer::UpdateAllSkinnedMeshes"); }
};
