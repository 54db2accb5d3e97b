// The render manager's calls into the lighting code (halos, reflection
// probes), apart from the cull results, whose light records the lighting
// declarations would meet twice.
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/ReflectionProbes.h"

namespace RenderManagerLighting
{
    void InitializeHalos() { InitializeHaloManager(); }
    void CleanupHalos() { CleanupHaloManager(); }
    void UpdateReflectionProbes() { GetReflectionProbes().Update(); }
}
