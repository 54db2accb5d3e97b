#include "Runtime/Graphics/MeshStandIn.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

Mesh::Mesh(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_SubMeshes(1)
    , m_LocalAABB(Vector3f::zero, Vector3f::zero)
    , m_IsReadable(true)
{
}

Mesh::~Mesh() {}

void Mesh::Reset()
{
    NamedObject::Reset();
    Clear(false);
    m_IsReadable = true;
}

void Mesh::ResizeVertices(uint32_t vertexCount, const ChannelInfo (&channels)[kShaderChannelCount],
                          const StreamInfo (&streams)[kMaxVertexStreams])
{
    VertexStreamsLayout streamsLayout = {};
    VertexChannelsLayout channelsLayout = {};
    uint32_t mask = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if (!channels[i].IsValid() || channels[i].stream >= kMaxVertexStreams)
            continue;
        mask |= 1u << i;
        streamsLayout.channelMasks[channels[i].stream] |= 1u << i;
        channelsLayout.channels[i] = { channels[i].format, channels[i].dimension };
    }
    VertexData fresh;
    fresh.Resize(vertexCount, mask, 0, streamsLayout, channelsLayout);
    m_VertexData.Swap(fresh);
}

void Mesh::RebuildLayout(uint32_t vertexCount, int changed, VertexChannelFormat format, int dimension)
{
    VertexChannelsLayout layout = m_VertexData.GetChannelsLayout();
    layout.channels[changed] = { (uint8_t)format, (uint8_t)dimension };
    const uint32_t bit = 1u << changed;
    m_VertexData.Resize(vertexCount, dimension != 0 ? bit : 0, dimension != 0 ? 0 : bit, VertexLayouts::kVertexStreamsDefault, layout);
}

uint32_t Mesh::ReferencedVertexCount() const
{
    uint32_t referenced = 0;
    for (const std::vector<uint32_t>& indices : m_SubMeshes)
        for (uint32_t index : indices)
            referenced = std::max(referenced, index + 1);
    return referenced;
}

void Mesh::SetChannel(int channel, VertexChannelFormat format, int dimension, const void* data, size_t count, const char* what)
{
    if (channel == kShaderChannelVertex && (data == nullptr || count == 0) && ReferencedVertexCount() != 0)
    {
        ErrorString("Mesh.vertices cannot be removed while the triangles reference them.");
        return;
    }
    if (data == nullptr || count == 0)
    {
        if (m_VertexData.HasChannel(channel))
            RebuildLayout(m_VertexData.GetVertexCount(), channel, format, 0);
        return;
    }
    const bool isPosition = channel == kShaderChannelVertex;
    if (isPosition && count < ReferencedVertexCount())
    {
        ErrorString(Format("Mesh.vertices has %zu values, fewer than the %u vertices the triangles reference.", count,
                           ReferencedVertexCount()).c_str());
        return;
    }
    if (!isPosition && count != m_VertexData.GetVertexCount())
    {
        ErrorString(Format("Mesh.%s has %zu values, but the mesh has %u vertices: each vertex needs one.", what, count,
                           m_VertexData.GetVertexCount()).c_str());
        return;
    }
    const ChannelInfo& existing = m_VertexData.GetChannel(channel);
    if (existing.dimension != dimension || existing.format != format || count != m_VertexData.GetVertexCount())
        RebuildLayout((uint32_t)count, channel, format, dimension);

    const int size = m_VertexData.GetChannel(channel).GetSize();
    const int stride = m_VertexData.GetChannelStride(channel);
    uint8_t* to = m_VertexData.GetChannelDataPtr(channel);
    CopyStridedElements(to, stride, static_cast<const uint8_t*>(data), size, size, count);
}

void Mesh::SetVertices(const Vector3f* data, size_t count) { SetChannel(kShaderChannelVertex, kChannelFormatFloat, 3, data, count, "vertices"); }
void Mesh::SetNormals(const Vector3f* data, size_t count) { SetChannel(kShaderChannelNormal, kChannelFormatFloat, 3, data, count, "normals"); }
void Mesh::SetTangents(const Vector4f* data, size_t count) { SetChannel(kShaderChannelTangent, kChannelFormatFloat, 4, data, count, "tangents"); }
void Mesh::SetColors(const ColorRGBA32* data, size_t count) { SetChannel(kShaderChannelColor, kChannelFormatColor, 4, data, count, "colors"); }

void Mesh::SetUv(int set, const Vector2f* data, size_t count)
{
    SetUv(set, reinterpret_cast<const float*>(data), 2, count);
}

void Mesh::SetUv(int set, const float* data, int dimension, size_t count)
{
    if (set < 0 || set >= kMaxTexCoordSets || dimension < 2 || dimension > 4)
    {
        ErrorString(Format("Mesh texture coordinates: set %d with %d floats per vertex is not supported.", set, dimension).c_str());
        return;
    }
    SetChannel(kShaderChannelTexCoord0 + set, kChannelFormatFloat, dimension, data, count, "uv");
}

void Mesh::ExtractUvArray(int set, int dimension, float* out) const
{
    const int channel = kShaderChannelTexCoord0 + set;
    const int stored = m_VertexData.GetChannel(channel).dimension;
    const int copied = std::min(stored, dimension);
    const int stride = m_VertexData.GetChannelStride(channel);
    const uint8_t* from = m_VertexData.GetDataPtr() != nullptr ? m_VertexData.GetChannelDataPtr(channel) : nullptr;
    for (uint32_t v = 0; v < m_VertexData.GetVertexCount(); ++v, out += dimension)
    {
        std::memcpy(out, from + (size_t)v * stride, copied * sizeof(float));
        std::fill(out + copied, out + dimension, 0.0F);
    }
}

void Mesh::ExtractColorArray(ColorRGBA32* out) const
{
    if (m_VertexData.GetDataPtr() == nullptr)
        return;
    CopyStridedElements(reinterpret_cast<uint8_t*>(out), sizeof(ColorRGBA32), m_VertexData.GetChannelDataPtr(kShaderChannelColor),
                        m_VertexData.GetChannelStride(kShaderChannelColor), sizeof(ColorRGBA32), m_VertexData.GetVertexCount());
}

void Mesh::SetIndices(const uint32_t* indices, size_t count, int submesh, GfxPrimitiveType topology)
{
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorString(Format("Failed setting triangles: submesh %d does not exist (the mesh has %d).", submesh, GetSubMeshCount()).c_str());
        return;
    }
    if (indices == nullptr)
        count = 0;
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorString("Failed setting triangles: the number of indices must be a multiple of 3.");
        return;
    }
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    if (std::any_of(indices, indices + count, [vertexCount](uint32_t index) { return index >= vertexCount; }))
    {
        ErrorString("Failed setting triangles: some indices reference vertices the mesh does not have.");
        return;
    }
    m_SubMeshes[(size_t)submesh].assign(indices, indices + count);
}

void Mesh::GetIndices(std::vector<uint32_t>& indices, int submesh) const
{
    indices.clear();
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorString(Format("Failed getting indices: submesh %d does not exist (the mesh has %d).", submesh, GetSubMeshCount()).c_str());
        return;
    }
    indices = m_SubMeshes[(size_t)submesh];
}

void Mesh::RecalculateBounds()
{
    MinMaxAABB bounds;
    if (m_VertexData.HasChannel(kShaderChannelVertex) && m_VertexData.GetDataPtr() != nullptr)
    {
        const uint8_t* from = m_VertexData.GetChannelDataPtr(kShaderChannelVertex);
        const int stride = m_VertexData.GetChannelStride(kShaderChannelVertex);
        for (uint32_t v = 0; v < m_VertexData.GetVertexCount(); ++v)
        {
            Vector3f position;
            std::memcpy(&position, from + (size_t)v * stride, sizeof(position));
            bounds.Encapsulate(position);
        }
    }
    m_LocalAABB = bounds.IsValid() ? AABB(bounds) : AABB(Vector3f::zero, Vector3f::zero);
}

void Mesh::Clear(bool keepVertexLayout)
{
    m_VertexData.Resize(0, 0, keepVertexLayout ? 0 : 0xFFu, m_VertexData.GetStreamsLayout(), m_VertexData.GetChannelsLayout());
    for (std::vector<uint32_t>& indices : m_SubMeshes)
        indices.clear();
    m_LocalAABB = AABB(Vector3f::zero, Vector3f::zero);
}

void RegisterMeshStandIn()
{
    SetClassTableStandIn(Mesh::GetClassIDStatic(), &ProduceObject<Mesh>, (int)sizeof(Mesh));
}
