#pragma once
// Two light loops that draw a list of objects with another shader than their
// own material's. The replacement pass draws every object with the sub-shader
// of a replacement shader that a shader tag picks (the camera's
// depth-normals texture uses it); the depth pass draws the opaque objects
// with their shadow caster pass (the camera's depth texture, and the
// deferred loops' forward-only objects into depth). Both take either the
// culled visible nodes or a render loop's RenderObjectData list, flatten the
// renderers into their own render node queue, sort their records on jobs and
// draw in a job handed to the device (GfxDevice::ExecuteAsync), which waits
// for the sort first.
//
// Threads: prepared on the main thread; the sort runs on workers; the draw job
// runs on the thread the device chooses (the caller's for the base device).
// Each pass object holds its own copy of the pass context and is destroyed
// with its last reference, after its job ran.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"

class Camera;
class Shader;
class SharedMaterialData;
namespace Zuvev
{
    class Material;
}

// ---- Entry points

// The tag name's ID (-1 for an empty name) with the shader.
void RenderSceneShaderReplacement(const dynamic_array<VisibleNode>& nodes, Shader* shader, const std::string& tag, ShaderPassContext& passContext);
void RenderSceneShaderReplacement(const RenderObjectDataContainer& objects, Shader* shader, const std::string& tag,
                                  ShaderPassContext& passContext);
// Prepared with the render manager's current camera and performed.
void RenderSceneShaderReplacement(const dynamic_array<VisibleNode>& nodes, const ShaderReplaceData& data, ShaderPassContext& passContext);
void RenderSceneShaderReplacement(const RenderObjectDataContainer& objects, const ShaderReplaceData& data, ShaderPassContext& passContext);
// disableDynamicBatching: consecutive objects of one state that are not
// statically batched still draw one by one (the deferred loops' depth pass).
void RenderSceneDepthPass(const dynamic_array<VisibleNode>& nodes, const ShaderReplaceData& data, bool disableDynamicBatching,
                          ShaderPassContext& passContext);
void RenderSceneDepthPass(const RenderObjectDataContainer& objects, const ShaderReplaceData& data, bool disableDynamicBatching,
                          ShaderPassContext& passContext);

// ---- The passes (tests and the entry points)

// Bits 27-31 the sub-shader index, 19-26 the low 8 bits of the static batch
// index, 9-18 the top 10 bits of the depth's IEEE pattern, 4-8 bits 1-5 of
// the material's instance ID, 0-3 zero: sub-shader, then static batch, then
// a coarse front-to-back bucket, then material.
uint32_t PackReplacementSortKey(int subShaderIndex, int staticBatchIndex, float depth, int materialInstanceID);

struct RODataReplacement
{
    uint32_t sortKey;
    uint32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;
    int32_t materialIndex;
    float lodFade;
    uint32_t globalLayeringData = 0x80008000u;
    uint16_t distanceSortPriority;
};

struct RODataDepthPass
{
    uint32_t sortKey;
    uint32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;  // the replacement shader, or the material's own
    int32_t materialIndex;
    float lodFade;
};

// By layering key, then sort key (both smaller first), then distance sort
// priority (greater first).
struct ROSorterReplacement
{
    bool operator()(const RODataReplacement& a, const RODataReplacement& b) const;
};
struct ROSorterDepthPass
{
    bool operator()(const RODataDepthPass& a, const RODataDepthPass& b) const { return a.sortKey < b.sortKey; }
};

// What the depth pass compares from draw to draw. LOD fades are equal with
// the same sign and, negative, within 1e-6, or, zero or positive, in the same
// whole sixteenth.
struct DepthPassRenderState
{
    bool operator==(const DepthPassRenderState& other) const;
    bool operator!=(const DepthPassRenderState& other) const { return !(*this == other); }

    float lodFade = 0.0F;
    const SharedMaterialData* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShaderIndex = -1;
    int32_t reserved = -1;
    int32_t propertiesKey = 0;
};

// Each renderer's node in a pass's queue while the pass is prepared.
typedef std::unordered_map<BaseRenderer*, uint32_t> RendererNodeMap;

// Shared by both passes: the renderers' nodes and the records of their
// slots, prepared from either input and handed to the device. Pass gives
// PrepareSubset, Job (the draw job) and its Sorter, and says whether it
// skips shadows-only renderers and empty material slots.
template<class Pass, class Record>
class SceneReplacementPassBase : public GfxDeviceAsyncCommand::Arg
{
public:
    SceneReplacementPassBase() : m_Queue(kMemTempJobAlloc), m_Records(kMemTempJobAlloc) {}

    // camera null: identity view matrix.
    void Prepare(const Camera* camera, const dynamic_array<VisibleNode>& nodes, const ShaderReplaceData& data);
    void Prepare(const Camera* camera, const RenderObjectDataContainer& objects, const ShaderReplaceData& data);
    // Copies the pass context, sorts and hands the job to the device; gives
    // up the caller's reference (the device holds the pass until the job ran).
    void PerformRendering(const ShaderPassContext& passContext);

    RenderNodeQueue& GetNodeQueue() { return m_Queue; }
    const dynamic_array<Record>& GetRecords() const { return m_Records; }
    const ShaderPassContext& GetPassContext() const { return m_PassContext; }

protected:
    RenderNodeQueue m_Queue;
    ShaderPassContext m_PassContext;
    dynamic_array<Record> m_Records;
    JobFence m_SortFence;
    Matrix4x4f m_CameraMatrix = Matrix4x4f::identity;
};

class ReplacementPass : public SceneReplacementPassBase<ReplacementPass, RODataReplacement>
{
public:
    typedef ROSorterReplacement Sorter;
    enum { kReserveDivisor = 4, kSkipsShadowsOnly = 0, kSkipsEmptySlots = 0 };

    static void Job(void* pass);
    void PrepareSubset(Zuvev::Material* material, int slot, const VisibleNode& node, float depth, const ShaderReplaceData& data,
                       RendererNodeMap& nodeMap);
};

class DepthPass : public SceneReplacementPassBase<DepthPass, RODataDepthPass>
{
public:
    typedef ROSorterDepthPass Sorter;
    enum { kReserveDivisor = 2, kSkipsShadowsOnly = 1, kSkipsEmptySlots = 1 };

    explicit DepthPass(bool disableDynamicBatching) : m_DisableDynamicBatching(disableDynamicBatching) {}
    static void Job(void* pass);
    void PrepareSubset(Zuvev::Material* material, int slot, const VisibleNode& node, float depth, const ShaderReplaceData& data,
                       RendererNodeMap& nodeMap);

private:
    bool m_DisableDynamicBatching;
};
