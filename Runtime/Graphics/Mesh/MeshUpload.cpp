#include "Runtime/Graphics/Mesh/MeshUpload.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderingData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
const uint8_t kMeshDirtyBits = Mesh::kMeshVerticesDirty | Mesh::kMeshIndicesDirty;

VertexChannelsInfo ChannelsOf(const VertexData& vertices)
{
    VertexChannelsInfo info;
    std::memcpy(info.channels, vertices.GetChannels(), sizeof(info.channels));
    return info;
}

bool SameTriangulation(const SubMesh& a, const SubMesh& b)
{
    return a.triangulatedFirstByte == b.triangulatedFirstByte && a.triangulatedIndexCount == b.triangulatedIndexCount;
}
}

// ---------------------------------------------------------------- sub-meshes

void ConvertSubMeshesToTriangles(dynamic_array<SubMesh>& subMeshes, dynamic_array<uint16_t>& indices)
{
    for (SubMesh& sub : subMeshes)
    {
        const bool strip = sub.topology == kPrimitiveTriangleStrip && sub.indexCount > 2;
        const bool quads = sub.topology == kPrimitiveQuads && sub.indexCount > 3;
        if (!strip && !quads)
            continue;
        const size_t start = indices.size();
        sub.triangulatedFirstByte = (uint32_t)(2 * start);
        sub.triangulatedIndexCount = 0;
        const size_t first = sub.firstByte / 2;
        if (first > start || sub.indexCount > start - first)
            continue;
        if (strip)
        {
            indices.reserve(start + 3 * (size_t)sub.indexCount - 6);
            for (uint32_t l = 0; l + 2 < sub.indexCount; ++l)
            {
                // Read through the index: appending may have moved the array.
                const uint16_t a = indices[first + l];
                const uint16_t b = indices[first + l + 1];
                const uint16_t c = indices[first + l + 2];
                if (a == b || b == c || a == c)
                    continue;
                if ((l & 1) != 0)
                {
                    indices.push_back(b);
                    indices.push_back(a);
                }
                else
                {
                    indices.push_back(a);
                    indices.push_back(b);
                }
                indices.push_back(c);
            }
        }
        else
        {
            const uint32_t quadCount = sub.indexCount / 4;
            indices.reserve(start + 6 * (size_t)quadCount);
            for (uint32_t q = 0; q < quadCount; ++q)
            {
                const size_t at = first + 4 * (size_t)q;
                const uint16_t q0 = indices[at], q1 = indices[at + 1], q2 = indices[at + 2], q3 = indices[at + 3];
                for (uint16_t index : { q0, q1, q2, q0, q2, q3 })
                    indices.push_back(index);
            }
        }
        sub.triangulatedIndexCount = (uint32_t)(indices.size() - start);
    }
}

bool HasSubMeshesToTriangulate(const dynamic_array<SubMesh>& subMeshes)
{
    return std::any_of(subMeshes.begin(), subMeshes.end(),
                       [](const SubMesh& sub) { return sub.topology == kPrimitiveTriangleStrip || sub.topology == kPrimitiveQuads; });
}

DrawBuffersRange GetSubMeshDrawBuffersRange(const SubMesh& subMesh, bool stripsAsLists)
{
    DrawBuffersRange range;
    range.topology = (GfxPrimitiveType)subMesh.topology;
    range.firstIndexByte = subMesh.firstByte;
    range.indexCount = subMesh.indexCount;
    range.baseVertex = (uint32_t)subMesh.baseVertex;
    range.firstVertex = subMesh.firstVertex;
    range.vertexCount = subMesh.vertexCount;
    range.instanceCount = (uint32_t)subMesh.instanceCount;
    const GfxPrimitiveType drawnAsList = stripsAsLists ? kPrimitiveTriangleStrip : kPrimitiveQuads;
    if (subMesh.topology == drawnAsList)
    {
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = subMesh.triangulatedFirstByte;
        range.indexCount = subMesh.triangulatedIndexCount;
    }
    return range;
}

// ---------------------------------------------------------------- upload

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCache();
    UpdateVertexFormat();
    if ((m_MeshStateFlags & kMeshDirtyBits) != 0)
        CreateMesh();
    // Skinning reads the CPU data every frame; data that did not reach a
    // device (none yet) is all the mesh has.
    if (m_IsReadable || !GetSkin().empty() || (m_MeshStateFlags & kMeshDirtyBits) != 0)
        return;
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedMeshData->m_VertexData.Deallocate();
    if (!m_KeepIndices)
    {
        m_SharedMeshData->m_IndexBuffer.clear();
        m_SharedMeshData->m_IndexBuffer.shrink_to_fit();
    }
}

void Mesh::UpdateVertexFormat()
{
    const VertexData& vertices = GetVertexData();
    VertexChannelsLayout layout = vertices.GetChannelsLayout();
    const GraphicsCaps& caps = GetGraphicsCaps();
    uint32_t formatMask = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        ChannelFormatDimension& channel = layout.channels[c];
        if (channel.dimension == 0)
            continue;
        const bool readable = channel.format == kChannelFormatFloat || channel.format == kChannelFormatColor ||
                              (channel.format == kChannelFormatFloat16 && caps.hasHalfFloatVertexFormat) ||
                              (channel.format == kChannelFormatByte && caps.hasByteVertexFormat);
        if (!readable)
        {
            channel.format = kChannelFormatFloat;
            formatMask |= 1u << c;
        }
        if (c == kShaderChannelNormal && channel.format == kChannelFormatFloat && channel.dimension != 3)
        {
            channel.dimension = 3;
            formatMask |= 1u << c;
        }
    }
    // Re-laying the block costs a copy of every vertex: only when a format or
    // a stream changes.
    const VertexStreamsLayout streams = CalculateStreamsLayout();
    bool streamsChange = false;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        streamsChange |= (streams.channelMasks[s] & vertices.GetChannelMask()) != vertices.GetStream(s).channelMask;
    if (formatMask != 0 || streamsChange)
    {
        const uint32_t vertexCount = vertices.GetVertexCount();
        UnshareMeshData();
        m_SharedMeshData->m_VertexData.Resize(vertexCount, formatMask, 0, streams, layout);
        m_MeshStateFlags |= kMeshVerticesDirty;
    }
    SwizzleVertexColorsIfNeeded(true);
}

void Mesh::CreateMesh()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    const GfxBufferMode mode = (m_MeshStateFlags & kMeshBufferMode) != 0 ? kGfxBufferModeDynamic : kGfxBufferModeImmutable;
    const GfxBufferLabel label = (m_MeshStateFlags & kMeshBufferLabel) != 0 ? kGfxBufferLabelInternal : kGfxBufferLabelDefault;
    uint8_t dirty = m_MeshStateFlags & kMeshDirtyBits;
    // New buffers get everything.
    if (UnshareMeshRenderingData())
        dirty = kMeshDirtyBits;

    // The copies' places are recorded in the block's sub-meshes, which other
    // holders may be reading: the block is made private only when a place
    // changes.
    dynamic_array<uint16_t> triangulated(kMemTempAlloc);
    bool uploadTriangulated = false;
    const dynamic_array<uint8_t>& indexBytes = m_SharedMeshData->m_IndexBuffer;
    if ((dirty & kMeshIndicesDirty) != 0 && indexBytes.size() >= 2 && HasSubMeshesToTriangulate(m_SharedMeshData->m_SubMeshes))
    {
        const size_t indexCount = indexBytes.size() / 2;
        triangulated.resize_uninitialized(indexCount);
        std::memcpy(triangulated.data(), indexBytes.data(), indexCount * 2);
        dynamic_array<SubMesh> subMeshes(m_SharedMeshData->m_SubMeshes);
        ConvertSubMeshesToTriangles(subMeshes, triangulated);
        if (!std::equal(subMeshes.begin(), subMeshes.end(), m_SharedMeshData->m_SubMeshes.begin(), SameTriangulation))
        {
            UnshareMeshData();
            std::copy(subMeshes.begin(), subMeshes.end(), m_SharedMeshData->m_SubMeshes.begin());
        }
        uploadTriangulated = true;
    }

    // Keeps the pointers handed to the device valid until it releases them.
    SharedMeshData* data = AcquireSharedMeshData();
    SharedMeshRenderingData& holder = *m_SharedMeshRenderingData;
    const char* name = GetName();

    const VertexData& vertices = data->m_VertexData;
    // A mesh whose CPU vertices were freed keeps the buffers it has.
    if ((dirty & kMeshVerticesDirty) != 0 && (vertices.GetDataPtr() != nullptr || vertices.GetVertexCount() == 0))
    {
        InvalidateGpuSkinSourceBuffers();
        const uint32_t vertexCount = vertices.GetVertexCount();
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            const StreamInfo& stream = vertices.GetStream(s);
            if (stream.channelMask == 0 || vertexCount == 0)
            {
                holder.UnloadVertexStream(s);
                continue;
            }
            SharedMeshRenderingData::VertexStream& record = holder.m_VertexStreams[s];
            if (record.buffer == nullptr)
                record.buffer = device->CreateVertexBuffer();
            device->UpdateBuffer(record.buffer, mode, label, (size_t)stream.stride * vertexCount, vertices.GetDataPtr() + stream.offset, 1);
            device->SetBufferName(record.buffer, name);
            record.stride = stream.stride;
        }
        holder.m_VertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(ChannelsOf(vertices));
    }

    if ((dirty & kMeshIndicesDirty) != 0)
    {
        const dynamic_array<uint8_t>& indices = data->m_IndexBuffer;
        if (indices.size() / 2 < 1)
            holder.UnloadIndexBuffer();
        else
        {
            if (holder.m_IndexBuffer == nullptr)
                holder.CreateIndexBuffer();
            if (uploadTriangulated)
                device->UpdateBuffer(holder.m_IndexBuffer, mode, label, triangulated.size() * 2, triangulated.data(), 0);
            else
                device->UpdateBuffer(holder.m_IndexBuffer, mode, label, indices.size() / 2 * 2, indices.data(), 1);
            device->SetBufferName(holder.m_IndexBuffer, name);
        }
    }

    device->ReleaseSharedMeshData(data);
    m_MeshStateFlags &= ~kMeshDirtyBits;
    InvalidateGpuSkinSourceBuffers();
}

bool Mesh::UnshareMeshRenderingData()
{
    if (m_SharedMeshRenderingData->GetRefCount() == 1)
        return false;
    // No buffer is named by two holders: the old one keeps drawing for the
    // renderers that hold it and deletes its buffers with its last reference.
    SharedMeshRenderingData* fresh = ZUVEV_NEW_ALIGNED(SharedMeshRenderingData, kMemVertexData, 16)();
    fresh->m_VertexFormat = m_SharedMeshRenderingData->m_VertexFormat;
    m_SharedMeshRenderingData->Release(kMemVertexData);
    m_SharedMeshRenderingData = fresh;
    return true;
}

// ---------------------------------------------------------------- reading the buffers

DrawBuffersRange Mesh::GetSubMeshDrawBuffersRange(int submesh, bool stripsAsLists) const
{
    // A sub-mesh that does not exist (a script may leave a mesh without any)
    // draws nothing.
    if (submesh < 0 || submesh >= GetSubMeshCount())
        return DrawBuffersRange();
    return ::GetSubMeshDrawBuffersRange(GetSubMesh((unsigned)submesh), stripsAsLists);
}

bool Mesh::GetMeshBuffers(MeshBuffers& buffers, unsigned wantedChannels, const Mesh* additionalMesh, bool appendOnly)
{
    // A mesh without its CPU vertices was uploaded when it was loaded.
    if ((m_IsReadable || m_KeepVertices) && (m_MeshStateFlags & kMeshDirtyBits) != 0)
        CreateMesh();
    const VertexData& vertices = GetVertexData();
    return FillMeshBuffers(*m_SharedMeshRenderingData, vertices.GetVertexCount(), vertices.GetChannelMask(), nullptr,
                           additionalMesh != nullptr ? additionalMesh->m_SharedMeshRenderingData : nullptr,
                           additionalMesh != nullptr ? additionalMesh->GetAvailableChannels() : 0, wantedChannels, buffers, appendOnly);
}

void Mesh::GetVertexBufferData(VertexBufferData& data) const
{
    const VertexData& vertices = GetVertexData();
    data.channels = ChannelsOf(vertices);
    std::copy(vertices.GetStreams(), vertices.GetStreams() + kMaxVertexStreams, data.streams);
    data.buffer = vertices.GetDataPtr();
    data.bufferSize = vertices.GetDataSize();
    data.vertexCount = vertices.GetVertexCount();
}

GfxBuffer* Mesh::QueryGpuSkinSourceBuffer(int bonesPerVertex)
{
    if (GetSkinInfluence(bonesPerVertex) == nullptr)
        return nullptr;
    MeshBuffers buffers;
    if (!GetMeshBuffers(buffers, GetAvailableChannels()) || buffers.indexBuffer == nullptr)
        return nullptr;
    const int slot = bonesPerVertex == 4 ? 0 : bonesPerVertex == 2 ? 1 : 2;
    if (m_GpuSkinSourceBuffers[slot] != nullptr)
        return m_GpuSkinSourceBuffers[slot];
    static const size_t kBytesPerVertex[] = { sizeof(BoneInfluence), sizeof(BoneInfluence2), sizeof(int32_t) };
    // Asked again: the upload above may have replaced the block.
    const void* influences = GetSkinInfluence(bonesPerVertex);
    GfxDevice& device = GetGfxDevice();
    GfxBuffer* buffer = device.CreateVertexBuffer();
    device.UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, GetSkin().size() * kBytesPerVertex[slot], influences, 0);
    m_GpuSkinSourceBuffers[slot] = buffer;
    return buffer;
}
