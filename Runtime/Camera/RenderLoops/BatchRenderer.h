#pragma once
// The batch renderer: the render loops hand it every draw of a material pass.
// It collects consecutive draws that may share one draw call (same channel
// assignments, same renderer type, batchable) and flushes them as a group:
// two or more through the first renderer's RenderMultiple (or the first
// node's draw-multiple callback), one directly. Mesh renderers draw a group
// with RenderMultipleMeshes: sub-meshes of one static batch (one combined
// mesh) with a single multi-range draw, small meshes joined into the
// device's dynamic batch buffers, everything else one by one.
//
// Threads: the thread that draws. The node forms read only the render node
// queue and the nodes' mesh snapshots.

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/BuiltinInstanceProperties.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

class Mesh;
class SharedMeshData;
struct MeshRenderingData;
struct RenderLoopStats;

// One collected draw.
struct BatchInstanceData
{
    enum : uint32_t { kNoNode = 0xFFFFFFFFu };

    Matrix4x4f xform;
    BaseRenderer* renderer;
    uint32_t nodeIndex;     // into the render node queue; kNoNode when added by renderer
    int32_t subsetIndex;
    int32_t xformType;      // TransformType bits (non-uniform, odd negative scale)
};

// A group handed to RenderMultiple.
struct RenderMultipleMeshData
{
    const BatchInstanceData* instances;
    uint32_t count;
    bool allowDynamicBatching;
};

class BatchRenderer : public ApplyBuiltinInstanceProperty
{
public:
    // Bound to the current device; room for 128 instances.
    explicit BatchRenderer(RenderLoopStats* stats = nullptr);
    ~BatchRenderer() override;

    // Collects a draw of the renderer, or, when it cannot be batched (no
    // position channel, or the renderer does not allow batching), flushes and
    // draws it at once. A change of channel assignments or renderer type
    // flushes the group first. Pending per-instance values go to the device
    // before anything else.
    void Add(BaseRenderer* renderer, const TransformInfo& xform, int subsetIndex, const ChannelAssigns& channels);
    // The same for a node of the render node queue (nothing without one).
    void Add(uint32_t nodeIndex, int subsetIndex, const ChannelAssigns& channels);

    // Hands pending per-instance values to the device, loads the matrix and
    // draws at once, leaving the collected group as it is.
    void RenderSingle(BaseRenderer* renderer, const TransformInfo& xform, int subsetIndex, const ChannelAssigns& channels);
    void RenderSingle(uint32_t nodeIndex, int subsetIndex, const ChannelAssigns& channels);

    // Draws the collected group and empties it.
    void Flush();
    // The caches call it before they write new values.
    void FlushPendingGroup() override { Flush(); }

    // The queue the node forms read; null unsets it.
    void SetRenderNodeQueue(RenderNodeQueue* queue) { m_RenderNodeQueue = queue; }
    RenderNodeQueue* GetRenderNodeQueue() const { return m_RenderNodeQueue; }
    // The renderer's own switch (on at construction); with it or the build
    // setting "enableDynamicBatching" off, no group is batched dynamically.
    void SetDynamicBatchingAllowed(bool allowed) { m_DynamicBatchingAllowed = allowed; }
    bool IsDynamicBatchingAllowed() const { return m_DynamicBatchingAllowed; }

    size_t GetPendingInstanceCount() const { return m_Instances.size(); }
    RenderLoopStats* GetStats() const { return m_Stats; }

private:
    bool BeginAdd(bool batchable, int batchKey, bool isNode, const ChannelAssigns& channels);
    void DrawNodeAlone(uint32_t nodeIndex, int subsetIndex, const ChannelAssigns& channels);

    dynamic_array<BatchInstanceData> m_Instances;
    // A copy of the group's channel assignments, which the caller's may not outlive.
    ChannelAssigns m_ActiveChannels;
    bool m_HasActiveChannels = false;
    bool m_ActiveIsNode = false;
    int32_t m_ActiveBatchKey = 0;
    RenderLoopStats* m_Stats;
    RenderNodeQueue* m_RenderNodeQueue = nullptr;
    bool m_DynamicBatchingAllowed = true;
};

// Mesh batching limits.
enum
{
    kDynamicBatchingMaxVertices = 300,          // per mesh
    kDynamicBatchingMaxAttributes = 900,        // vertices times channels, per mesh
    kDynamicBatchingMaxBatchVertices = 0xFFFF,  // per batch: indices stay 16-bit
    kDynamicBatchingMaxBatchIndices = 32000,    // per batch
};

// The RenderMultiple of mesh renderers (they share their property block with
// the device: shareProperties true).
void RenderMultipleMeshes(const RenderMultipleMeshData& data, const ChannelAssigns& channels, bool shareProperties);
// The draw-multiple callback of mesh renderers' render nodes.
void RenderMultipleMeshes(const RenderNodeQueue& queue, const RenderMultipleMeshData& data, const ChannelAssigns& channels,
                          bool shareProperties);

// Whether a mesh of vertexCount vertices with the channels of channelMask may
// join a dynamic batch: at most 300 vertices and 900 attributes, and it has
// vertex data.
bool CanUseDynamicBatching(const SharedMeshData& data, unsigned channelMask, uint32_t vertexCount);
bool CanUseDynamicBatching(const Mesh& mesh, unsigned channelMask, uint32_t vertexCount);

// The mesh a renderer of a batch draws and its additional vertex-streams mesh
// (null when none). The mesh renderer installs its lookup at registration;
// without one no renderer has a mesh. Answers the lookup it replaces.
typedef Mesh* GetMeshFromRendererFunc(BaseRenderer& renderer, Mesh*& additionalStreams);
GetMeshFromRendererFunc* SetGetMeshFromRenderer(GetMeshFromRendererFunc* lookup);
Mesh* GetMeshFromRenderer(BaseRenderer& renderer, Mesh*& additionalStreams);
// The mesh snapshot of a node (null when it has none).
const MeshRenderingData* GetMeshRenderingDataFromNode(const RenderNodeQueue& queue, uint32_t nodeIndex);
// Its shared mesh data, static batch index and additional streams' data.
const SharedMeshData* GetSharedMeshDataFromNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int& staticBatchIndex,
                                                const SharedMeshData*& additionalStreams);

// A static batch group: the instances' sub-mesh ranges of one combined mesh
// drawn with one call from the first instance's matrix; adds the static-batch
// statistics.
void RenderStaticBatchDrawRanges(Mesh& mesh, const MeshBuffers& buffers, const BatchInstanceData* instances, int count,
                                 const ChannelAssigns& channels);
// The same for render nodes: the ranges come from the node's mesh snapshot;
// no statistics.
void RenderStaticBatchCmdDrawRanges(const RenderNodeQueue::Node& node, const MeshRenderingData& renderingData,
                                    const SharedMeshData& sharedData, const MeshBuffers& buffers,
                                    const BatchInstanceData* instances, int count, const ChannelAssigns& channels);

// Primitives drawn by count indices of a topology: triangles count / 3,
// strip count - 2, quads count / 4, lines count / 2, line strip count - 1,
// points count; 0 for anything else.
int GetStaticBatchPrimitiveCount(int topology, int indexCount);
