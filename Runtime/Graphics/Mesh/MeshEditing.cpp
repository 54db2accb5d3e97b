// The mesh's editing operations: reading channels into plain arrays, writing
// positions, normals, tangents, colours and texture coordinates, sub-meshes
// and their indices, clearing, and copying another mesh under a matrix.
// Every write makes the shared data private first, tests its limits before it
// changes anything (a refusal logs one message and leaves the geometry as it
// was), and tells the mesh's users what changed.
#include "Runtime/Graphics/Mesh/MeshEditing.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBlendShaping.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const uint32_t kPositionBit = 1u << kShaderChannelVertex;
    const char* const kUvNames[kMaxTexCoordSets] = {"uv", "uv2", "uv3", "uv4"};

    // context: the mesh the message is about, or null for none.
    void LogMeshError(const std::string& message, const Mesh* context)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }

    void LogArraySizeMismatch(const char* name)
    {
        LogMeshError(Format("Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", name), nullptr);
    }

    // Whether resizing data to count vertices with the channel declared as
    // formatDimension in streams would leave every record as it is; such a
    // resize is skipped, so that same-sized writes keep the block where it is.
    bool ResizeChangesNothing(const VertexData& data, uint32_t count, ShaderChannel channel, ChannelFormatDimension formatDimension,
                              const VertexStreamsLayout& streams)
    {
        const ChannelInfo& info = data.GetChannel(channel);
        if (count != data.GetVertexCount() || info.format != formatDimension.format || info.dimension != formatDimension.dimension)
            return false;
        for (int s = 0; s < kMaxVertexStreams; ++s)
            if ((streams.channelMasks[s] & data.GetChannelMask()) != data.GetStream(s).channelMask)
                return false;
        return true;
    }

    // Declares the channel as formatDimension for count vertices, converting
    // its earlier values and keeping the other channels'.
    void DeclareChannel(VertexData& data, uint32_t count, ShaderChannel channel, ChannelFormatDimension formatDimension,
                        const VertexStreamsLayout& streams)
    {
        if (ResizeChangesNothing(data, count, channel, formatDimension, streams))
            return;
        VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
        layout.channels[channel] = formatDimension;
        data.Resize(count, 1u << channel, 0, streams, layout);
    }

    // Writes count packed elements of the channel's size into the channel.
    void WriteChannelBytes(VertexData& data, ShaderChannel channel, const void* from, size_t count)
    {
        if (count == 0 || data.GetDataPtr() == nullptr || !data.HasChannel(channel))
            return;
        const size_t size = data.GetChannelSize(channel);
        CopyStridedElements(data.GetChannelDataPtr(channel), data.GetChannelStride(channel), static_cast<const uint8_t*>(from), size, size,
                            count);
    }

    // The same for a channel declared to hold elements of T. With the size
    // known here the loop is one load and store per vertex, as a hand-written
    // copy is; CopyStridedElements, with size and stride in registers, costs
    // about a third more on the hot SetVertices and Mesh.vertices paths.
    template<class T>
    void WriteChannel(VertexData& data, ShaderChannel channel, const T* from, size_t count)
    {
        StrideIterator<T> to = data.MakeStrideIterator<T>(channel);
        if (to.GetPointer() == nullptr)
            return;
        for (const T* end = from + count; from != end; ++from, ++to)
            std::memcpy(to.GetPointer(), from, sizeof(T));
    }

    void SetColorsSwizzled(Mesh& mesh, bool swizzled)
    {
        const uint8_t flags = mesh.GetMeshStateFlags();
        mesh.SetMeshStateFlags(swizzled ? (uint8_t)(flags | Mesh::kMeshColorsSwizzled) : (uint8_t)(flags & ~Mesh::kMeshColorsSwizzled));
    }

    // Normal, tangent and colour: null or count 0 removes the channel,
    // otherwise count must be the vertex count.
    template<class T>
    void SetDefaultFormatChannel(Mesh& mesh, ShaderChannel channel, const T* from, size_t count, const char* name)
    {
        mesh.UnshareMeshData();
        VertexData& data = mesh.GetVertexDataForWriting();
        const bool removes = from == nullptr || count == 0;
        if (removes)
        {
            if (data.HasChannel(channel))
                mesh.RemoveChannel(channel);
        }
        else
        {
            if (count != mesh.GetVertexCount())
            {
                LogArraySizeMismatch(name);
                return;
            }
            DeclareChannel(data, (uint32_t)count, channel, VertexLayouts::kVertexChannelsDefault.channels[channel], mesh.CalculateStreamsLayout());
            // Colours are held in the device's order when it asks for it;
            // that order keeps a colour's bytes (see ExtractColorArray), so
            // they are copied as they come.
            if (channel == kShaderChannelColor)
                SetColorsSwizzled(mesh, GetGraphicsCaps().needsVertexColorSwizzle);
            WriteChannel(data, channel, from, count);
        }
        // Neither the collision meshes nor the bounds depend on these channels.
        mesh.SetChannelsDirty(1u << channel, false);
        if (removes && channel == kShaderChannelColor)
            SetColorsSwizzled(mesh, false);
    }

    template<class T>
    T Load(const T* at)
    {
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }

    template<class T>
    void Store(T* at, const T& value)
    {
        std::memcpy(at, &value, sizeof(T));
    }

    // n normalised, or zero when it is 1e-5 long or shorter.
    Vector3f NormalizeOrZero(const Vector3f& n)
    {
        const float length = Magnitude(n);
        return length > 1e-5F ? n / length : Vector3f::zero;
    }

    bool IsFloatVector3(const ChannelInfo& info) { return info.format == kChannelFormatFloat && info.dimension >= 3; }

    template<class Index>
    bool FindIndexNotBelow(const Index* indices, uint32_t count, uint32_t limit)
    {
        for (uint32_t i = 0; i < count; ++i)
            if ((uint32_t)indices[i] >= limit)
                return true;
        return false;
    }
}

// ---------------------------------------------------------------- reading

void ExtractVertexChannel(const VertexData& data, ShaderChannel channel, void* out, ChannelFormatDimension formatDimension)
{
    const uint32_t count = data.GetVertexCount();
    if (count == 0 || out == nullptr)
        return;
    VertexDataInfo view;
    view.SetAsSingleChannel(out, count, channel, formatDimension);
    CopyVertexDataChannels(count, 1u << channel, data, view);
}

void Mesh::GetIndices(std::vector<uint32_t>& indices, int submesh) const
{
    indices.clear();
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        LogMeshError("Failed getting indices. Submesh index is out of bounds.", this);
        return;
    }
    const uint16_t* from = GetSubMeshBuffer16(submesh);
    if (from == nullptr)
        return;
    const SubMesh& sub = GetSubMesh((unsigned)submesh);
    // A slice never reaches past the buffer; the clamp keeps a corrupt one inside it.
    const size_t count = std::min<size_t>(sub.indexCount, (GetIndexBuffer().size() - sub.firstByte) / sizeof(uint16_t));
    indices.assign(from, from + count);
}

void Mesh::ExtractVertexArray(Vector3f* out) const
{
    StrideIterator<Vector3f> from = GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    if (from.GetPointer() == nullptr || out == nullptr)
    {
        ExtractVertexChannel(GetVertexData(), kShaderChannelVertex, out, {kChannelFormatFloat, 3});
        return;
    }
    // Float positions, the usual case, copy as typed elements (see WriteChannel).
    for (Vector3f* end = out + GetVertexCount(); out != end; ++out, ++from)
        std::memcpy(out, from.GetPointer(), sizeof(Vector3f));
}

// Swizzled colours are held in the device's byte order, which leaves the four
// bytes of a colour as they are on every device this engine runs on: reading
// them back needs no conversion.
void Mesh::ExtractColorArray(ColorRGBA32* out) const
{
    ExtractVertexChannel(GetVertexData(), kShaderChannelColor, out, {kChannelFormatColor, 4});
}

void Mesh::ExtractColorArray(ColorRGBAf* out) const
{
    ExtractVertexChannel(GetVertexData(), kShaderChannelColor, out, {kChannelFormatFloat, 4});
}

void Mesh::ExtractUvArray(int set, float* out, int dimension) const
{
    if (set < 0 || set >= kMaxTexCoordSets || dimension < 1 || dimension > 4)
        return;
    ExtractVertexChannel(GetVertexData(), (ShaderChannel)(kShaderChannelTexCoord0 + set), out, {kChannelFormatFloat, (uint8_t)dimension});
}

// ---------------------------------------------------------------- vertex channels

void Mesh::SetVertices(const Vector3f* data, size_t count)
{
    if (data == nullptr)
        count = 0;
    if (count > kMaxVertexCount)
    {
        LogMeshError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", this);
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    if (count < oldCount)
    {
        const dynamic_array<uint8_t>& buffer = GetIndexBuffer();
        if (FindIndexNotBelow(reinterpret_cast<const uint16_t*>(buffer.data()), (uint32_t)(buffer.size() / sizeof(uint16_t)), (uint32_t)count))
        {
            LogMeshError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
                         this);
            return;
        }
    }

    UnshareMeshData();
    const uint32_t newCount = (uint32_t)count;
    if (newCount != oldCount)
    {
        const uint32_t channels = GetAvailableChannels();
        ResizeVertices(newCount, channels | kPositionBit);
        // New vertices of the other channels: opaque white colours, zero elsewhere.
        const uint32_t others = channels & ~kPositionBit;
        if (oldCount != 0 && newCount > oldCount && others != 0)
            ClearVertexDataChannels(oldCount, newCount - oldCount, others, GetVertexDataForWriting());
    }
    VertexData& vertexData = GetVertexDataForWriting();
    DeclareChannel(vertexData, newCount, kShaderChannelVertex, {kChannelFormatFloat, 3}, CalculateStreamsLayout());
    WriteChannel(vertexData, kShaderChannelVertex, data, count);
    SetChannelsDirty(kPositionBit, false);

    // The same number of positions keeps the bounds: callers that move
    // vertices set or recalculate them themselves.
    if (newCount != oldCount)
    {
        RecalculateBoundsInternal();
        NotifyObjectUsers(kDidModifyBounds);
        m_IntermediateUsers.Notify(IntermediateUsers::kAssetBoundsChanged);
    }
}

void Mesh::SetNormals(const Vector3f* data, size_t count)
{
    SetDefaultFormatChannel(*this, kShaderChannelNormal, data, count, "normals");
}

void Mesh::SetTangents(const Vector4f* data, size_t count)
{
    SetDefaultFormatChannel(*this, kShaderChannelTangent, data, count, "tangents");
}

void Mesh::SetColors(const ColorRGBA32* data, size_t count)
{
    SetDefaultFormatChannel(*this, kShaderChannelColor, data, count, "colors");
}

void Mesh::SetUv(int set, const Vector2f* data, size_t count)
{
    SetUv(set, reinterpret_cast<const float*>(data), 2, count);
}

void Mesh::SetUv(int set, const float* data, int dimension, size_t count)
{
    if (set < 0 || set >= kMaxTexCoordSets || dimension < 1 || dimension > 4)
        return;
    UnshareMeshData();
    const ShaderChannel channel = (ShaderChannel)(kShaderChannelTexCoord0 + set);
    if (data == nullptr || count == 0)
    {
        RemoveChannel(channel);
        SetChannelsDirty(1u << channel, false);
        return;
    }
    if (count != GetVertexCount())
    {
        LogArraySizeMismatch(kUvNames[set]);
        return;
    }
    VertexData& vertexData = GetVertexDataForWriting();
    DeclareChannel(vertexData, (uint32_t)count, channel, {kChannelFormatFloat, (uint8_t)dimension}, CalculateStreamsLayout());
    WriteChannelBytes(vertexData, channel, data, count);
    SetChannelsDirty(1u << channel, false);
}

// ---------------------------------------------------------------- sub-meshes and indices

bool Mesh::SetIndices(const uint32_t* indices, uint32_t count, int submesh, GfxPrimitiveType topology)
{
    return SetIndicesComplex(indices, count, submesh, topology, kRebuildCollisionTriangles);
}

bool Mesh::SetIndicesComplex(const void* indices, uint32_t count, int submesh, GfxPrimitiveType topology, int flags)
{
    UnshareMeshData();
    if (indices == nullptr && count != 0)
    {
        LogMeshError("failed setting triangles. triangles is NULL", this);
        return false;
    }
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        LogMeshError("Failed setting triangles. Submesh index is out of bounds.", this);
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        LogMeshError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", this);
        return false;
    }
    const uint32_t vertexCount = GetVertexCount();
    const bool outOfRange = (flags & k16BitIndices) != 0 ? FindIndexNotBelow(static_cast<const uint16_t*>(indices), count, vertexCount)
                                                         : FindIndexNotBelow(static_cast<const uint32_t*>(indices), count, vertexCount);
    if (outOfRange)
    {
        LogMeshError(Format("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d",
                            (int)count, (int)vertexCount),
                     this);
        return false;
    }

    SetIndexData(submesh, count, indices, topology, flags);
    UpdateSubMeshVertexRange((unsigned)submesh);
    RecalculateSubmeshBoundsInternal((unsigned)submesh);
    NotifyObjectUsers(kDidModifyBounds);
    m_IntermediateUsers.Notify(IntermediateUsers::kAssetBoundsChanged);
    if ((flags & kRebuildCollisionTriangles) != 0)
        m_CollisionMesh.VertexDataHasChanged();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::SetIndexData(int submesh, uint32_t count, const void* indices, GfxPrimitiveType topology, int flags)
{
    dynamic_array<uint8_t>& buffer = m_SharedMeshData->m_IndexBuffer;
    dynamic_array<SubMesh>& subMeshes = m_SharedMeshData->m_SubMeshes;
    SubMesh& sub = subMeshes[(size_t)submesh];

    // Slices are consecutive and inside the buffer; the clamps keep a corrupt
    // record from moving bytes outside it.
    const size_t first = std::min<size_t>(sub.firstByte, buffer.size());
    const size_t oldBytes = std::min<size_t>((size_t)sub.indexCount * sizeof(uint16_t), buffer.size() - first);
    const size_t newBytes = (size_t)count * sizeof(uint16_t);
    const size_t tail = buffer.size() - first - oldBytes;
    if (newBytes > oldBytes)
    {
        if (!buffer.resize_uninitialized(buffer.size() + newBytes - oldBytes))
            return;
        std::memmove(buffer.data() + first + newBytes, buffer.data() + first + oldBytes, tail);
    }
    else if (newBytes < oldBytes)
    {
        std::memmove(buffer.data() + first + newBytes, buffer.data() + first + oldBytes, tail);
        buffer.resize_uninitialized(buffer.size() - (oldBytes - newBytes));
    }

    sub.firstByte = (uint32_t)first;
    sub.indexCount = count;
    sub.topology = topology;
    for (size_t j = (size_t)submesh + 1; j < subMeshes.size(); ++j)
        subMeshes[j].firstByte = subMeshes[j - 1].firstByte + subMeshes[j - 1].indexCount * (uint32_t)sizeof(uint16_t);

    uint16_t* to = reinterpret_cast<uint16_t*>(buffer.data() + first);
    if (count == 0)
        return;
    if ((flags & k16BitIndices) != 0)
        std::memcpy(to, indices, newBytes);
    else
    {
        const uint32_t* from = static_cast<const uint32_t*>(indices);
        for (uint32_t i = 0; i < count; ++i)
            to[i] = (uint16_t)from[i];
    }
}

void Mesh::SetSubMeshCount(unsigned count, bool recalculateBounds)
{
    UnshareMeshData();
    dynamic_array<uint8_t>& buffer = m_SharedMeshData->m_IndexBuffer;
    dynamic_array<SubMesh>& subMeshes = m_SharedMeshData->m_SubMeshes;
    const size_t current = subMeshes.size();
    if (count == 0)
    {
        buffer.clear();
        subMeshes.clear();
    }
    else if (count < current)
    {
        buffer.resize_uninitialized(std::min<size_t>(subMeshes[count].firstByte, buffer.size()));
        subMeshes.resize_uninitialized(count);
    }
    else if (count > current)
    {
        SubMesh appended;
        appended.firstByte = (uint32_t)buffer.size();
        subMeshes.resize_initialized(count, appended);
        if (recalculateBounds)
        {
            RecalculateBoundsInternal();
            NotifyObjectUsers(kDidModifyBounds);
            m_IntermediateUsers.Notify(IntermediateUsers::kAssetBoundsChanged);
        }
    }
    // The caller sets the indices next, which marks them dirty.
}

// ---------------------------------------------------------------- whole mesh

void Mesh::Clear(bool keepVertexLayout)
{
    const uint32_t channelsAtEntry = GetAvailableChannels();
    UnshareMeshData();
    dynamic_array<SubMesh>& subMeshes = m_SharedMeshData->m_SubMeshes;
    subMeshes.clear();
    subMeshes.push_back(SubMesh());
    ClearBlendShapes(m_Shapes);
    m_SharedMeshData->m_IndexBuffer.clear();

    if (keepVertexLayout)
    {
        if (GetVertexCount() != 0)
            ResizeVertices(0, GetAvailableChannels(), 0, VertexLayouts::kVertexChannelsDefault, CalculateStreamsLayout());
    }
    else if (GetVertexCount() != 0 || channelsAtEntry != 0)
    {
        // Also a mesh left with channels and no vertices by an earlier Clear(true).
        VertexData empty;
        m_SharedMeshData->m_VertexData.Swap(empty);
        m_MeshStateFlags |= kMeshVerticesDirty;
    }

    dynamic_array<BoneInfluence>& skin = GetSkin();
    skin.clear();
    skin.shrink_to_fit();
    m_MeshStateFlags &= ~kMeshColorsSwizzled;
    ClearSkinCache();
    SetChannelsDirty(channelsAtEntry, true);
    // The bounds, bind poses and bone name hashes stay as they were.
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& transform)
{
    UnshareMeshData();
    const bool self = &source == this;
    const VertexData& from = source.GetVertexData();
    const uint32_t channels = from.GetChannelMask();
    const uint32_t count = from.GetVertexCount();
    VertexData& to = GetVertexDataForWriting();
    if (!self)
    {
        // The source's channels in its formats and streams, every value as it
        // is; positions, normals and tangents are then transformed in place.
        to.Resize(count, channels, 0xFFu & ~channels, from.GetStreamsLayout(), from.GetChannelsLayout());
        CopyVertexDataChannels(count, channels, from, to);
        m_SharedMeshData->m_IndexBuffer = source.m_SharedMeshData->m_IndexBuffer;
        m_SharedMeshData->m_SubMeshes = source.m_SharedMeshData->m_SubMeshes;
        GetSkin() = source.GetSkin();
    }

    // Channels of another format than float vectors stay as they are.
    if (count != 0 && IsFloatVector3(to.GetChannel(kShaderChannelVertex)))
    {
        Vector3f* positions = to.MakeStrideIterator<Vector3f>(kShaderChannelVertex).GetPointer();
        const size_t stride = to.GetChannelStride(kShaderChannelVertex);
        TransformPoints3x4(transform, positions, stride, positions, stride, (int)count);
    }
    const Matrix3x3f linear(transform);
    if (IsFloatVector3(to.GetChannel(kShaderChannelNormal)))
    {
        Matrix3x3f normalMatrix = linear;
        normalMatrix.InvertTranspose();
        StrideIterator<Vector3f> normal = to.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (uint32_t v = 0; v < count; ++v, ++normal)
            Store(normal.GetPointer(), NormalizeOrZero(normalMatrix.MultiplyVector3(Load(normal.GetPointer()))));
    }
    const ChannelInfo& tangentChannel = to.GetChannel(kShaderChannelTangent);
    if (tangentChannel.format == kChannelFormatFloat && tangentChannel.dimension == 4)
    {
        StrideIterator<Vector4f> tangent = to.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        for (uint32_t v = 0; v < count; ++v, ++tangent)
        {
            const Vector4f t = Load(tangent.GetPointer());
            const Vector3f xyz = NormalizeOrZero(linear.MultiplyVector3(Vector3f(t.x, t.y, t.z)));
            Store(tangent.GetPointer(), Vector4f(xyz.x, xyz.y, xyz.z, t.w));
        }
    }

    // The bounds are the source's, untransformed: a caller that needs them
    // transformed sets them itself.
    m_MeshStateFlags = (uint8_t)((m_MeshStateFlags & ~kMeshColorsSwizzled) | (source.m_MeshStateFlags & kMeshColorsSwizzled));
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionMesh.VertexDataHasChanged();
    SetChannelsDirty(channels, true);
    ClearSkinCache();
}
