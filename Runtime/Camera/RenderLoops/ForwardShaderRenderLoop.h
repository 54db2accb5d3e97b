#pragma once
// The forward loop: draws one list of RenderObjectData with the passes of one
// sub-shader per object (its forward sub-shader, or the vertex-lit one for
// its lightmap state), a base pass with the main light, ambient, vertex
// lights and lightmaps and one additive pass per extra pixel light. It builds
// one record per suitable pass, sorts them on jobs and walks them in order,
// setting material passes only when the state differs from the previous
// pass's and handing the draws to the batch renderer.
//
// Threads: main thread; the sort runs on jobs and is joined before drawing.

#include <cstdint>

#include "Runtime/Camera/LightingStandIn.h"
#include "Runtime/Camera/RenderLoops/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/JobFence.h"

namespace DadedoRoz
{
    class Pass;
}

// One suitable pass of one object.
struct RenderPassData
{
    enum : uint32_t
    {
        kPassIndexMask = 0xFF,
        kPassTypeShift = 8,
        kFirstPassBit = 1u << 24,
        kMultiPassBit = 1u << 25,  // the object has two suitable passes or more
    };

    DadedoRoz::Pass* pass;
    int32_t objectIndex;
    uint32_t data;

    int GetPassIndex() const { return (int)(data & kPassIndexMask); }
    int GetPassType() const { return (int)((data >> kPassTypeShift) & 0xFF); }
};

// Pass types (light modes) by value.
enum
{
    kForwardPassAlways = 0,
    kForwardPassVertex = 1,
    kForwardPassVertexLM = 2,
    kForwardPassVertexLMRGBM = 3,
    kForwardPassForwardBase = 4,
    kForwardPassForwardAdd = 5,
};

// Whether a pass of the type is drawn for an object: every required option
// present; vertex-lit objects draw type 0 always, 1 unlightmapped, 2
// lightmapped without rgbm, 3 lightmapped with rgbm; other objects types 0,
// 4 and 5, 5 only with additional lights.
bool IsPassSuitable(uint32_t renderOptions, uint32_t requiredOptions, int passType, bool lightmapped, bool rgbm, bool vertexLit,
                    bool hasAdditionalLights);

// The object's range of the cull's per-object lights: entries k and k + 1 of
// the per-node offset table, which holds one entry more than there are nodes
// (the last one the culled-light count). None when the table does not match
// the nodes or the range leaves the light array.
void GetNodeLightRange(const CullResults& results, size_t nodeIndex, const CulledLight*& lights, int& count);

// Pass order of the opaque (front to back by material) and the transparent
// (back to front) lists; a total order ending with the object index.
template<bool kOpaque>
struct RenderObjectSorter
{
    bool operator()(const RenderPassData& a, const RenderPassData& b) const;

    const RenderObjectData* objects;
    bool sortByDistance;
};

// Two states are equal when the basic states are not different, the passes
// are the same and both objects have lights blocks with the same lights and
// last-light fades within 1e-6.
struct ForwardShaderRenderState
{
    bool operator==(const ForwardShaderRenderState& other) const;

    BasicShaderRenderState basic;  // bit 16 of the sub-shader word: receives shadows
    DadedoRoz::Pass* pass = nullptr;
    const ForwardLightsBlock* lights = nullptr;
};

class ForwardShaderRenderLoop
{
public:
    ForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects);

    // One lights block and the pass records of every object, in list order
    // (an object without a usable sub-shader gets none). vertexLitPath: every
    // object takes its vertex-lit sub-shader.
    void BuildPasses(bool vertexLitPath, bool rgbm, int pixelLightCount, const ActiveLights& lights);
    // Starts the job sort of the pass records into fence.
    void SortRenderPassData(JobFence& fence, bool opaque, bool sortByDistance);
    void PerformRendering(JobFence& fence, bool disableDynamicBatching, bool clearCamera, bool opaque);

    const dynamic_array<RenderPassData>& GetPasses() const { return m_PlainRenderPasses; }
    const ForwardLightsBlock& GetLightsBlock(int objectIndex) const
    {
        return *reinterpret_cast<const ForwardLightsBlock*>(m_LightsData.data() + m_ObjectsCold[(size_t)objectIndex]);
    }

private:
    void DrawCameraRenderablesUpTo(int lastQueue, ShaderPassContext& context);

    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
    dynamic_array<uint32_t> m_ObjectsCold;  // byte offset of each object's lights block
    dynamic_array<uint8_t> m_LightsData;
    dynamic_array<RenderPassData> m_PlainRenderPasses;
    int m_NextRenderableQueue = 0;
};

// Draws one list: opaque selects the sorter; disableDynamicBatching draws
// every object that is not statically batched alone; clearCamera clears the
// target first.
void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque, bool disableDynamicBatching,
                               const ActiveLights& lights, bool clearCamera, int renderFlags);
