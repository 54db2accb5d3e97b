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

#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Camera/BasicShaderRenderState.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"

class RenderTexture;
namespace DadedoRoz
{
    class Pass;
    class SubShader;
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

// One light whose shadow map the loop renders; the receiver bounds are the
// union of the world bounds of the objects that receive its shadow.
struct ForwardShadowMap
{
    const ActiveLight* light = nullptr;
    RenderTexture* texture = nullptr;
    Matrix4x4f matrix = Matrix4x4f::identity;
    MinMaxAABB receiverBounds;
    ShadowCachingData* cachedData = nullptr;
    ShadowMapJobHeader* jobHeader = nullptr;
    bool releaseFlag = false;  // a stereo screen-space texture to give back after the loop
};
typedef dynamic_array<ForwardShadowMap> ForwardShadowMaps;

// Adds an object to the shadow map of a further shadow-casting light: grows
// the light's map when it has one, else appends one, except for a local light
// whose nearest view depth (view depth less its range) lies beyond the shadow
// distance.
void PutAdditionalShadowLight(const AABB& bounds, const ActiveLight& light, const Matrix4x4f& cameraMatrix, float shadowDistance,
                              ForwardShadowMaps& maps);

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
    // Shadows on: objects that receive shadows within the shadow range collect
    // the main shadow light and the further lights' maps while passes are built.
    void EnableShadows(float shadowDistance)
    {
        m_Shadows = true;
        m_ShadowDistance = shadowDistance;
    }
    // Looks each light up in the camera's shadow map cache, else prepares its
    // map's jobs; answers the main shadow light to use (null when it has
    // neither cached data nor jobs).
    const ActiveLight* PrepareShadowMaps();
    // Starts the job sort of the pass records into fence.
    void SortRenderPassData(JobFence& fence, bool opaque, bool sortByDistance);
    void PerformRendering(JobFence& fence, const ActiveLight* mainShadowLight, bool disableDynamicBatching, bool clearCamera, int renderFlags);

    const dynamic_array<RenderPassData>& GetPasses() const { return m_PlainRenderPasses; }
    const ForwardShadowMap& GetMainShadowMap() const { return m_MainShadowMap; }
    const ForwardShadowMaps& GetAdditionalShadowMaps() const { return m_ShadowMaps; }
    const ForwardLightsBlock& GetLightsBlock(int objectIndex) const
    {
        return *reinterpret_cast<const ForwardLightsBlock*>(m_LightsData.data() + m_ObjectsCold[(size_t)objectIndex]);
    }

private:
    void DrawCameraRenderablesUpTo(int lastQueue, ShaderPassContext& context);
    void CollectShadowLights(const RenderObjectData& object, const ForwardLightsBlock& block, const DadedoRoz::SubShader& subShader);
    void SetupLightContext(ForwardShadowMap& map, bool additional);
    void RenderLightShadowMaps(ForwardShadowMap& map, bool soft, ShaderPassContext& context);
    // The screen-space texture collected from a directional light's map
    // (null when it could not be made).
    RenderTexture* CollectShadows(const SharedLightData& light, const ShadowCachingData& data, ShaderPassContext& context);
    // The receivers' shadow values: world-to-shadow, the map, the point
    // light's range, the fade and the sample offsets.
    void SetLightShadowProps(const SharedLightData& light, RenderTexture* texture, const Matrix4x4f& matrix, ShaderPassContext& context);
    void CleanupShadowJobHeaders();
    const ForwardShadowMap* FindShadowMap(const ActiveLight* light) const;

    RenderLoopContext& m_Context;
    RenderObjectDataContainer& m_Objects;
    dynamic_array<uint32_t> m_ObjectsCold;  // byte offset of each object's lights block
    dynamic_array<uint8_t> m_LightsData;
    dynamic_array<RenderPassData> m_PlainRenderPasses;
    ForwardShadowMap m_MainShadowMap;
    ForwardShadowMaps m_ShadowMaps;
    float m_ShadowFadeStart = 0.0F, m_ShadowFadeEnd = 0.0F;
    float m_ShadowDistance = 0.0F;
    bool m_Shadows = false;
    int m_NextRenderableQueue = 0;
};

// Draws one list: opaque selects the sorter; disableDynamicBatching draws
// every object that is not statically batched alone; clearCamera clears the
// target first.
void DoForwardShaderRenderLoop(RenderLoopContext& context, RenderObjectDataContainer& objects, bool opaque, bool disableDynamicBatching,
                               const ActiveLights& lights, bool clearCamera, int renderFlags);
