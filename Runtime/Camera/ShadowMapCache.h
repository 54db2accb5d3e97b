#pragma once
// A camera's shadow maps by light within one frame, so that several render
// passes of the camera reuse a light's map. Entries live from their store
// until the camera's next clear; a stored map stays out of the temporary
// pool until then.
//
// Threads: main thread; one cache per camera.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class RenderTexture;

// What a render pass needs of a rendered shadow map.
struct ShadowCachingData
{
    // The shadow map, or for a directional light collected into screen space
    // (outside stereo rendering) the screen-space shadow texture.
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f cascadeMatrices[4];
    float splitDistances[5] = { 0.0F, 0.0F, 0.0F, 0.0F, 0.0F };
    Vector4f splitSpheres[4];  // centre and squared radius
    int cascadeCount = 0;
};

struct ShadowMapCache;

ShadowMapCache* CreateShadowMapCache();
// Gives the cached maps back to the pool first (null does nothing).
void DestroyShadowMapCache(ShadowMapCache* cache);
// Every cached map back to the temporary pool; the cache is left empty.
void ClearShadowMapCache(ShadowMapCache* cache);
// The light's entry (key: its instance ID) or null.
ShadowCachingData* FindShadowMapInCache(ShadowMapCache* cache, int key);
// A copy under the key; an entry already there is kept.
void StoreShadowMapInCache(ShadowMapCache* cache, const ShadowCachingData& data, int key);
