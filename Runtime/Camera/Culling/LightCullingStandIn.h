#pragma once
// Stand-in for what light culling keeps in the cull results until lighting
// is built: the light manager lists no light, so a cull's light culling stops
// at its first step and every list below stays empty. The light records
// themselves are the lighting stand-in's (LightingStandIn.h).
//
// Threads: main thread.

#include "Runtime/Camera/LightingStandIn.h"

// The lights of the light manager: none.
inline int GetLightManagerLightCount() { return 0; }
