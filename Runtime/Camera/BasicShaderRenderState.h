#pragma once
// The key that decides whether consecutive objects of a render loop can share
// render state: the material, the shader, the renderer's property block, the
// chosen sub-shader with the odd-negative-scale bit, the lightmaps and the
// LOD fade. A loop keeps the previous object's state and sets the material
// pass, the LOD fade and the handedness again only when the next one differs.
//
// Threads: the thread that draws.

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"

class Shader;
struct RenderObjectData;
namespace Zuvev
{
    class Material;
}

struct BasicShaderRenderState
{
    // The empty state, which differs from every object's: the first object of
    // a loop always changes state.
    BasicShaderRenderState() = default;

    // From one record: its material and shader, the hash of its renderer's
    // property sheet (0 without one), its sub-shader word, its lightmap
    // indices and its node's LOD fade.
    void Init(const RenderObjectData& object);

    // True when material, shader, sub-shader word, property block or lightmap
    // indices differ; otherwise by the LOD fades: fades of different sign
    // (0 counting as its own sign) differ, negative fades (cross-fading out)
    // differ by more than 1e-6, zero or positive fades in different sixteenths.
    bool IsDifferent(const BasicShaderRenderState& other) const;

    Zuvev::Material* material = nullptr;
    Shader* shader = nullptr;
    int32_t propertyBlockKey = -1;
    uint32_t subShaderWord = 0xFFFFFFFFu;  // low 15 bits the index, bit 15 odd negative scale
    LightmapIndices lightmapIndices;
    float lodFade = -1.0F;
};
