// Groups of mesh renderers: static batches drawn as one multi-range call,
// small meshes joined into the device's dynamic batch buffers, the rest one
// by one. The renderer form reads the meshes, the node form only the nodes'
// mesh snapshots; both walk the group the same way.
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/RenderQueueFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Mesh/MeshUpload.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
GetMeshFromRendererFunc* s_GetMeshFromRenderer = nullptr;

const unsigned kContiguousChannelsFirst = kShaderChannelColor;
const unsigned kContiguousChannelsLast = kShaderChannelTexCoord3;
// The draw range records of a static batch live on the stack up to this size.
const size_t kMaxStackDrawRangeBytes = 1999;

// Colours and texture coordinates (bits 2 to 6) without gaps: every bit
// between the lowest and the highest set one of that range.
unsigned MakeChannelsContiguous(unsigned mask)
{
    const unsigned range = ((1u << (kContiguousChannelsLast + 1)) - 1) & ~((1u << kContiguousChannelsFirst) - 1);
    const unsigned set = mask & range;
    if (set == 0)
        return mask;
    const unsigned low = (unsigned)std::countr_zero(set);
    const unsigned high = 31u - (unsigned)std::countl_zero(set);
    const unsigned filled = ((1u << (high + 1)) - 1) & ~((1u << low) - 1);
    return mask | filled;
}

// What one instance draws, whichever form it came in.
struct InstanceMesh
{
    const VertexDataInfo* vertices = nullptr;  // null: the instance is skipped
    const SubMesh* subMeshes = nullptr;
    size_t subMeshCount = 0;
    const SubMesh* subMesh = nullptr;          // the instance's, of subMeshes
    const uint8_t* indexBytes = nullptr;
    size_t indexByteCount = 0;
    int staticBatchIndex = 0;
    bool hasAdditionalStreams = false;
    MeshBuffers buffers;
    Mesh* mesh = nullptr;                                 // renderer form
    const MeshRenderingData* renderingData = nullptr;     // node form

    unsigned GetAvailableChannels(unsigned mask) const { return vertices->GetChannelMask() & mask; }
    GfxBuffer* GetVertexBuffer() const { return buffers.vertexStreamCount > 0 ? buffers.vertexStreams[0].buffer : nullptr; }
    // The sub-mesh's 16-bit indices when the CPU copy holds all of them.
    const uint16_t* GetIndices() const
    {
        const uint64_t end = (uint64_t)subMesh->firstByte + (uint64_t)subMesh->indexCount * 2;
        if (indexBytes == nullptr || (subMesh->firstByte & 1) != 0 || end > indexByteCount)
            return nullptr;
        return reinterpret_cast<const uint16_t*>(indexBytes + subMesh->firstByte);
    }
};

// Clamped as the draw utilities do: an index past the last (or negative,
// read unsigned) selects the last sub-mesh.
const SubMesh* PickSubMesh(const SubMesh* subMeshes, size_t count, int subsetIndex)
{
    if (count == 0)
        return nullptr;
    return &subMeshes[std::min((uint32_t)subsetIndex, (uint32_t)count - 1)];
}

// Which mesh an instance draws: instances of one key resolve alike.
struct MeshKey
{
    const void* parts[4];
    bool operator==(const MeshKey& other) const
    {
        return parts[0] == other.parts[0] && parts[1] == other.parts[1] && parts[2] == other.parts[2] && parts[3] == other.parts[3];
    }
};

bool IsTessellating(const GfxDevice& device)
{
    return device.IsShaderActive(kShaderHull) || device.IsShaderActive(kShaderDomain);
}

class RendererInstances
{
public:
    explicit RendererInstances(const RenderMultipleMeshData& data) : m_Data(data) {}

    bool Identify(uint32_t i, MeshKey& key) const
    {
        BaseRenderer* renderer = m_Data.instances[i].renderer;
        if (renderer == nullptr)
            return false;
        Mesh* additional = nullptr;
        Mesh* mesh = GetMeshFromRenderer(*renderer, additional);
        key = MeshKey{{mesh, additional, nullptr, nullptr}};
        return mesh != nullptr;
    }
    // The buffers (uploading a dirty mesh first) and the CPU data.
    bool ResolveMesh(uint32_t, const MeshKey& key, unsigned channelMask, InstanceMesh& out) const
    {
        Mesh* mesh = const_cast<Mesh*>(static_cast<const Mesh*>(key.parts[0]));
        const Mesh* additional = static_cast<const Mesh*>(key.parts[1]);
        if (!mesh->GetMeshBuffers(out.buffers, channelMask, additional, false) || mesh->GetSubMeshCount() == 0)
            return false;
        out.mesh = mesh;
        out.hasAdditionalStreams = additional != nullptr;
        out.subMeshes = &mesh->GetSubMesh(0);
        out.subMeshCount = (size_t)mesh->GetSubMeshCount();
        out.vertices = &mesh->GetVertexData();
        out.indexBytes = mesh->GetIndexBuffer().data();
        out.indexByteCount = mesh->GetIndexBuffer().size();
        return true;
    }
    int GetStaticBatchIndex(uint32_t i) const { return m_Data.instances[i].renderer->GetStaticBatchIndex(); }

    SharedMeshData* Acquire(const InstanceMesh& mesh) const { return mesh.mesh->AcquireSharedMeshData(); }
    ShaderPropertySheet* GetPropertyBlock() const
    {
        const BaseRenderer* first = m_Data.instances[0].renderer;
        return first != nullptr ? first->GetCustomProperties() : nullptr;
    }

    void DrawStatic(const InstanceMesh& first, const BatchInstanceData* instances, int count, const ChannelAssigns& channels) const
    {
        RenderStaticBatchDrawRanges(*first.mesh, first.buffers, instances, count, channels);
    }

    void DrawAlone(const InstanceMesh& mesh, uint32_t i, const ChannelAssigns& channels) const
    {
        const BatchInstanceData& instance = m_Data.instances[i];
        DrawUtil::DrawMeshBuffersRaw(mesh.buffers, *mesh.mesh, channels, instance.subsetIndex, 0);
    }

private:
    const RenderMultipleMeshData& m_Data;
};

class NodeInstances
{
public:
    NodeInstances(const RenderNodeQueue& queue, const RenderMultipleMeshData& data) : m_Queue(queue), m_Data(data) {}

    bool Identify(uint32_t i, MeshKey& key) const
    {
        const MeshRenderingData* data = GetMeshRenderingDataFromNode(m_Queue, m_Data.instances[i].nodeIndex);
        if (data == nullptr || data->m_SharedMeshData == nullptr)
            return false;
        key = MeshKey{{data->m_SharedMeshData, data->m_SharedRenderingData, data->m_AdditionalSharedRenderingData, data->m_Stream0Replacement}};
        return true;
    }
    bool ResolveMesh(uint32_t i, const MeshKey&, unsigned channelMask, InstanceMesh& out) const
    {
        const MeshRenderingData* data = GetMeshRenderingDataFromNode(m_Queue, m_Data.instances[i].nodeIndex);
        const SharedMeshData& shared = *data->m_SharedMeshData;
        if (!data->ExtractMeshBuffers(channelMask, out.buffers, false) || shared.m_SubMeshes.empty())
            return false;
        out.renderingData = data;
        out.hasAdditionalStreams = data->m_AdditionalSharedMeshData != nullptr;
        out.subMeshes = shared.m_SubMeshes.data();
        out.subMeshCount = shared.m_SubMeshes.size();
        out.vertices = &shared.m_VertexData;
        out.indexBytes = shared.m_IndexBuffer.data();
        out.indexByteCount = shared.m_IndexBuffer.size();
        return true;
    }
    int GetStaticBatchIndex(uint32_t i) const { return m_Queue[(int)m_Data.instances[i].nodeIndex].meshInstanceID; }

    SharedMeshData* Acquire(const InstanceMesh& mesh) const
    {
        SharedMeshData* data = mesh.renderingData->m_SharedMeshData;
        data->AddRef();
        return data;
    }
    ShaderPropertySheet* GetPropertyBlock() const
    {
        const uint32_t first = m_Data.instances[0].nodeIndex;
        return first < (uint32_t)m_Queue.size() ? m_Queue[(int)first].customProperties : nullptr;
    }

    void DrawAlone(const InstanceMesh& mesh, uint32_t, const ChannelAssigns& channels) const
    {
        GfxDevice& device = GetGfxDevice();
        const DrawBuffersRange range = GetSubMeshDrawBuffersRange(*mesh.subMesh, IsTessellating(device));
        if (range.vertexCount == 0)
            return;
        device.DrawBuffers(mesh.buffers.indexBuffer, mesh.buffers.vertexStreams, mesh.buffers.vertexStreamCount, &range, 1,
                           mesh.buffers.vertexDecl, channels);
    }

    void DrawStatic(const InstanceMesh& first, const BatchInstanceData* instances, int count, const ChannelAssigns& channels) const
    {
        RenderStaticBatchCmdDrawRanges(m_Queue[(int)instances[0].nodeIndex], *first.renderingData, *first.renderingData->m_SharedMeshData,
                                       first.buffers, instances, count, channels);
    }

private:
    const RenderNodeQueue& m_Queue;
    const RenderMultipleMeshData& m_Data;
};


// The last mesh resolved in a group: instances that draw it (the usual
// case for a batch) copy its resolution instead of asking for the buffers again.
struct ResolvedMesh
{
    MeshKey key;
    bool valid = false;
    bool usable = false;
    InstanceMesh mesh;
};

template<class Instances>
bool Resolve(const Instances& instances, const RenderMultipleMeshData& data, uint32_t i, unsigned channelMask, ResolvedMesh& last,
             InstanceMesh& out)
{
    MeshKey key;
    if (!instances.Identify(i, key))
        return false;
    if (!last.valid || !(key == last.key))
    {
        last.key = key;
        last.valid = true;
        last.mesh = InstanceMesh();
        last.usable = instances.ResolveMesh(i, key, channelMask, last.mesh);
    }
    if (!last.usable)
        return false;
    out = last.mesh;
    out.subMesh = PickSubMesh(out.subMeshes, out.subMeshCount, data.instances[i].subsetIndex);
    out.staticBatchIndex = instances.GetStaticBatchIndex(i);
    return true;
}

bool CanBatchVertices(const VertexDataInfo& vertices, unsigned channelMask, uint32_t vertexCount)
{
    return vertexCount <= (uint32_t)kDynamicBatchingMaxVertices && vertices.GetDataPtr() != nullptr &&
           vertexCount * (uint32_t)std::popcount(channelMask) <= (uint32_t)kDynamicBatchingMaxAttributes;
}

int StripExtraIndices(const SubMesh& subMesh, int extra)
{
    return subMesh.topology == kPrimitiveTriangleStrip ? extra : 0;
}

// The colour and texture-coordinate channels the batch copies keep their
// formats from mesh to mesh.
bool SameCopiedChannelFormats(const VertexDataInfo& a, const VertexDataInfo& b, unsigned mask)
{
    for (unsigned c = kContiguousChannelsFirst; c <= kContiguousChannelsLast; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        const ChannelInfo& x = a.GetChannel((int)c);
        const ChannelInfo& y = b.GetChannel((int)c);
        if (x.format != y.format || x.dimension != y.dimension)
            return false;
    }
    return true;
}

// What every mesh of a dynamic batch needs: vertex data within the limits,
// its vertices and 16-bit indices on the CPU, a vertex buffer, no additional
// streams, no odd negative scale.
bool CanJoinDynamicBatch(const InstanceMesh& mesh, const BatchInstanceData& instance, unsigned channelMask)
{
    const SubMesh& subMesh = *mesh.subMesh;
    return mesh.GetVertexBuffer() != nullptr && !mesh.hasAdditionalStreams && subMesh.topology != kPrimitiveLineStrip &&
           (instance.xformType & kOddNegativeScaleTransform) == 0 &&
           CanBatchVertices(*mesh.vertices, channelMask, subMesh.vertexCount) &&
           (uint64_t)subMesh.firstVertex + subMesh.vertexCount <= mesh.vertices->GetVertexCount() && mesh.GetIndices() != nullptr;
}

VertexBufferData GetVertexBufferData(const VertexDataInfo& vertices)
{
    VertexBufferData data;
    std::memcpy(data.channels.channels, vertices.GetChannels(), sizeof(data.channels.channels));
    std::memcpy(data.streams, vertices.GetStreams(), sizeof(data.streams));
    data.buffer = vertices.GetDataPtr();
    data.bufferSize = vertices.GetDataSize();
    data.vertexCount = vertices.GetVertexCount();
    return data;
}

// Which missing channels the batch fills with defaults (those the device
// would otherwise supply from default streams), and whether normals must be
// renormalised under non-uniform scale.
unsigned GetFilledChannels(unsigned requested, unsigned available)
{
    const unsigned fillable = (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                              (1u << kShaderChannelTangent);
    return requested & ~available & fillable & GetGraphicsCaps().defaultStreamChannelMask;
}

GfxTransformVerticesFlags GetTransformFlags(unsigned filled, unsigned requested, int xformType)
{
    unsigned flags = 0;
    if ((filled & (1u << kShaderChannelNormal)) != 0)
        flags |= kGfxTransformVerticesAddNormal;
    if ((filled & (1u << kShaderChannelColor)) != 0)
        flags |= kGfxTransformVerticesAddColor;
    if ((filled & (1u << kShaderChannelTexCoord0)) != 0)
        flags |= kGfxTransformVerticesAddTexCoord0;
    if ((filled & (1u << kShaderChannelTangent)) != 0)
        flags |= kGfxTransformVerticesAddTangent;
    if ((xformType & kNonUniformScaleTransform) != 0 && (requested & (1u << kShaderChannelNormal)) != 0)
        flags |= kGfxTransformVerticesNormalize;
    return (GfxTransformVerticesFlags)flags;
}

template<class Instances>
void DrawDynamicBatch(const Instances& instances, const RenderMultipleMeshData& data, uint32_t begin, uint32_t end,
                      const InstanceMesh* meshes, unsigned channelMask, const ChannelAssigns& channels, uint32_t vertexTotal,
                      uint32_t indexTotal)
{
    GfxDevice& device = GetGfxDevice();
    const InstanceMesh& first = meshes[0];
    const unsigned available = first.GetAvailableChannels(channelMask);
    const unsigned filled = GetFilledChannels(channelMask, available);
    ChannelInfo layout[kShaderChannelCount] = {};
    const uint32_t stride = BuildSingleStreamChannelInfo(available, first.vertices->GetChannelsLayout(), filled,
                                                         VertexLayouts::kVertexChannelsDefault, layout);
    VertexDeclaration* declaration = device.GetVertexDeclaration(VertexChannelsInfo(layout));
    const GfxPrimitiveType topology = (GfxPrimitiveType)first.subMesh->topology;
    bool begun = false;
    VertexBufferData vertices;
    const VertexDataInfo* described = nullptr;
    for (uint32_t i = begin; i < end; ++i)
    {
        const InstanceMesh& mesh = meshes[i - begin];
        const SubMesh& subMesh = *mesh.subMesh;
        if (subMesh.indexCount == 0 || subMesh.vertexCount == 0)
            continue;
        if (!begun)
        {
            device.BeginDynamicBatching(channels, available | filled, stride, declaration, vertexTotal, indexTotal, topology);
            begun = true;
        }
        const BatchInstanceData& instance = data.instances[i];
        SharedMeshData* held = instances.Acquire(mesh);
        if (mesh.vertices != described)
        {
            vertices = GetVertexBufferData(*mesh.vertices);
            described = mesh.vertices;
        }
        device.DynamicBatchMesh(instance.xform, vertices, subMesh.firstVertex, subMesh.vertexCount, mesh.GetIndices(),
                                subMesh.indexCount, GetTransformFlags(filled, channelMask, instance.xformType));
        device.ReleaseSharedMeshData(held);
    }
    if (begun)
        device.EndDynamicBatching(kNoScaleTransform);
}

template<class Instances>
void RenderMultipleMeshesImpl(const Instances& instances, const RenderMultipleMeshData& data, const ChannelAssigns& channels,
                              bool shareProperties)
{
    GfxDevice& device = GetGfxDevice();
    const ShaderPropertySheet* block = instances.GetPropertyBlock();
    if (block != nullptr)
    {
        if (shareProperties)
            device.SetShaderPropertiesShared(*block);
        else
            device.SetShaderPropertiesCopied(*block);
    }
    const unsigned channelMask = MakeChannelsContiguous(channels.sourceMask);
    const uint32_t count = data.count;
    // The meshes of the group being extended; a group never outgrows the
    // instances handed in.
    dynamic_array<InstanceMesh> meshes(kMemTempAlloc);
    if (!meshes.resize_uninitialized(count))
        return;
    ResolvedMesh last;

    uint32_t i = 0;
    while (i < count)
    {
        InstanceMesh& first = meshes[0];
        if (!Resolve(instances, data, i, channelMask, last, first))
        {
            ++i;
            continue;
        }
        const BatchInstanceData& firstInstance = data.instances[i];
        const SubMesh& firstSubMesh = *first.subMesh;
        const unsigned firstChannels = first.GetAvailableChannels(channelMask);
        uint32_t end = i + 1;

        if (first.staticBatchIndex != 0)
        {
            const uint32_t maxIndices = (uint32_t)GfxDevice::GetMaxStaticBatchIndices();
            uint64_t indices = firstSubMesh.indexCount + (uint32_t)StripExtraIndices(firstSubMesh, 3);
            for (; end < count; ++end)
            {
                InstanceMesh& next = meshes[end - i];
                if (!Resolve(instances, data, end, channelMask, last, next) || next.staticBatchIndex != first.staticBatchIndex ||
                    next.subMesh->topology != firstSubMesh.topology || next.GetVertexBuffer() != first.GetVertexBuffer() ||
                    next.GetAvailableChannels(channelMask) != firstChannels)
                    break;
                indices += next.subMesh->indexCount + (uint32_t)StripExtraIndices(*next.subMesh, 3);
                if (indices > maxIndices)
                    break;
            }
            if (first.GetVertexBuffer() != nullptr)
                instances.DrawStatic(first, data.instances + i, (int)(end - i), channels);
            i = end;
            continue;
        }

        if (data.allowDynamicBatching && CanJoinDynamicBatch(first, firstInstance, channelMask) &&
            firstSubMesh.indexCount + (uint32_t)StripExtraIndices(firstSubMesh, 1) < (uint32_t)kDynamicBatchingMaxBatchIndices)
        {
            uint32_t vertices = firstSubMesh.vertexCount;
            uint32_t indices = firstSubMesh.indexCount + (uint32_t)StripExtraIndices(firstSubMesh, 1);
            for (; end < count; ++end)
            {
                InstanceMesh& next = meshes[end - i];
                if (!Resolve(instances, data, end, channelMask, last, next) || next.staticBatchIndex != 0 ||
                    next.subMesh->topology != firstSubMesh.topology || !CanJoinDynamicBatch(next, data.instances[end], channelMask))
                    break;
                const uint32_t nextVertices = vertices + next.subMesh->vertexCount;
                const uint32_t nextIndices = indices + next.subMesh->indexCount + (uint32_t)StripExtraIndices(*next.subMesh, 3);
                if (nextVertices > (uint32_t)kDynamicBatchingMaxBatchVertices || nextIndices > (uint32_t)kDynamicBatchingMaxBatchIndices ||
                    !SameCopiedChannelFormats(*first.vertices, *next.vertices, firstChannels) ||
                    next.GetAvailableChannels(channelMask) != firstChannels)
                    break;
                vertices = nextVertices;
                indices = nextIndices;
            }
            if (end - i >= 2)
            {
                DrawDynamicBatch(instances, data, i, end, meshes.data(), channelMask, channels, vertices, indices);
                i = end;
                continue;
            }
        }

        // Alone: the property block by copy, the object matrix, the sub-mesh.
        if (block != nullptr)
            device.SetShaderPropertiesCopied(*block);
        SetupObjectMatrix(firstInstance.xform, firstInstance.xformType);
        instances.DrawAlone(first, i, channels);
        i = i + 1;
    }
}
}

// ---------------------------------------------------------------- lookups

GetMeshFromRendererFunc* SetGetMeshFromRenderer(GetMeshFromRendererFunc* lookup)
{
    GetMeshFromRendererFunc* previous = s_GetMeshFromRenderer;
    s_GetMeshFromRenderer = lookup;
    return previous;
}

Mesh* GetMeshFromRenderer(BaseRenderer& renderer, Mesh*& additionalStreams)
{
    additionalStreams = nullptr;
    return s_GetMeshFromRenderer != nullptr ? s_GetMeshFromRenderer(renderer, additionalStreams) : nullptr;
}

const MeshRenderingData* GetMeshRenderingDataFromNode(const RenderNodeQueue& queue, uint32_t nodeIndex)
{
    // Instances added by renderer have no node.
    if (nodeIndex >= (uint32_t)queue.size())
        return nullptr;
    const RenderNodeQueue::Node& node = queue[(int)nodeIndex];
    if (node.rendererDataOffset < 0 || (size_t)node.rendererDataOffset + sizeof(MeshRenderingData) > queue.GetAdditionalDataSize())
        return nullptr;
    return reinterpret_cast<const MeshRenderingData*>(queue.GetAdditionalData() + node.rendererDataOffset);
}

const SharedMeshData* GetSharedMeshDataFromNode(const RenderNodeQueue& queue, uint32_t nodeIndex, int& staticBatchIndex,
                                                const SharedMeshData*& additionalStreams)
{
    const MeshRenderingData* renderingData = GetMeshRenderingDataFromNode(queue, nodeIndex);
    staticBatchIndex = renderingData != nullptr ? queue[(int)nodeIndex].meshInstanceID : 0;
    additionalStreams = renderingData != nullptr ? renderingData->m_AdditionalSharedMeshData : nullptr;
    return renderingData != nullptr ? renderingData->m_SharedMeshData : nullptr;
}

bool CanUseDynamicBatching(const SharedMeshData& data, unsigned channelMask, uint32_t vertexCount)
{
    return CanBatchVertices(data.m_VertexData, channelMask, vertexCount);
}

bool CanUseDynamicBatching(const Mesh& mesh, unsigned channelMask, uint32_t vertexCount)
{
    return CanBatchVertices(mesh.GetVertexData(), channelMask, vertexCount);
}

// ---------------------------------------------------------------- groups

void RenderMultipleMeshes(const RenderMultipleMeshData& data, const ChannelAssigns& channels, bool shareProperties)
{
    RenderMultipleMeshesImpl(RendererInstances(data), data, channels, shareProperties);
}

void RenderMultipleMeshes(const RenderNodeQueue& queue, const RenderMultipleMeshData& data, const ChannelAssigns& channels,
                          bool shareProperties)
{
    RenderMultipleMeshesImpl(NodeInstances(queue, data), data, channels, shareProperties);
}

// ---------------------------------------------------------------- static batches

int GetStaticBatchPrimitiveCount(int topology, int indexCount)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return indexCount / 3;
        case kPrimitiveTriangleStrip: return indexCount - 2;
        case kPrimitiveQuads: return indexCount / 4;
        case kPrimitiveLines: return indexCount / 2;
        case kPrimitiveLineStrip: return indexCount - 1;
        case kPrimitivePoints: return indexCount;
    }
    return 0;
}

namespace
{
// The draw range records of one static batch: on the stack when small.
class DrawRanges
{
public:
    explicit DrawRanges(int count) : m_Heap(kMemTempAlloc)
    {
        if ((size_t)count * sizeof(DrawBuffersRange) <= kMaxStackDrawRangeBytes)
            m_Ranges = m_Stack;
        else if (m_Heap.resize_uninitialized((size_t)count))
            m_Ranges = m_Heap.data();
    }
    DrawBuffersRange* get() { return m_Ranges; }

private:
    DrawBuffersRange m_Stack[kMaxStackDrawRangeBytes / sizeof(DrawBuffersRange)];
    dynamic_array<DrawBuffersRange> m_Heap;
    DrawBuffersRange* m_Ranges = nullptr;
};
}

void RenderStaticBatchDrawRanges(Mesh& mesh, const MeshBuffers& buffers, const BatchInstanceData* instances, int count,
                                 const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(instances[0].xform, kNoScaleTransform);
    const bool tessellation = IsTessellating(device);
    DrawRanges ranges(count);
    if (ranges.get() == nullptr)
        return;
    const int subMeshCount = mesh.GetSubMeshCount();
    if (subMeshCount == 0)
        return;
    unsigned primitives = 0;
    unsigned vertices = 0;
    for (int i = 0; i < count; ++i)
    {
        const int subMesh = (int)std::min((uint32_t)instances[i].subsetIndex, (uint32_t)subMeshCount - 1);
        DrawBuffersRange& range = ranges.get()[i];
        range = mesh.GetSubMeshDrawBuffersRange(subMesh, tessellation);
        primitives += (unsigned)std::max(0, GetStaticBatchPrimitiveCount(range.topology, (int)range.indexCount));
        vertices += range.vertexCount;
    }
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, ranges.get(), count, buffers.vertexDecl,
                       channels);
    device.AddStaticBatchStats(primitives, vertices, (unsigned)count);
}

void RenderStaticBatchCmdDrawRanges(const RenderNodeQueue::Node&, const MeshRenderingData&, const SharedMeshData& sharedData,
                                    const MeshBuffers& buffers, const BatchInstanceData* instances, int count,
                                    const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrixAndType(instances[0].xform, kNoScaleTransform);
    const bool tessellation = IsTessellating(device);
    const dynamic_array<SubMesh>& subMeshes = sharedData.m_SubMeshes;
    if (subMeshes.empty())
        return;
    DrawRanges ranges(count);
    if (ranges.get() == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        ranges.get()[i] = GetSubMeshDrawBuffersRange(*PickSubMesh(subMeshes.data(), subMeshes.size(), instances[i].subsetIndex), tessellation);
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, ranges.get(), count, buffers.vertexDecl,
                       channels);
}
