#pragma once
// Stand-in for what light culling keeps in the cull results until lighting
// is built: the light manager lists no light, so a cull's light culling stops
// at its first step and every list below stays empty.
//
// Threads: main thread.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector4.h"

struct ShadowedLight;

struct ActiveLight
{
    ShadowedLight* shadowedLight = nullptr;
};

struct ActiveLights
{
    dynamic_array<ActiveLight> lights;
    int numDirLights = 0;
    int numOffScreenLocalLights = 0;
    int numOnScreenLocalLights = 0;
    bool hasMainLight = false;
    bool hasShadowedLights = false;
    dynamic_array<Vector4f> localLightSpheres;

    void ClearCounts()
    {
        numDirLights = 0;
        numOffScreenLocalLights = 0;
        numOnScreenLocalLights = 0;
    }
};

struct ShadowedLight
{
    int activeLightIndex = 0;
};

struct CulledLight
{
    int activeLightIndex = 0;
};

// The lights of the light manager: none.
inline int GetLightManagerLightCount() { return 0; }
