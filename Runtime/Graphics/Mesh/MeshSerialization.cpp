#include "Runtime/Graphics/Mesh/MeshSerialization.h"

#include <algorithm>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/StoredEnum.h"

void Mesh::ByteSwapIndices()
{
    dynamic_array<uint8_t>& buffer = m_SharedMeshData->m_IndexBuffer;
    for (size_t i = 0; i + 1 < buffer.size(); i += 2)
        std::swap(buffer[i], buffer[i + 1]);
}

namespace
{
    template<class T>
    void CopyIntoChannel(const std::vector<T>& values, VertexData& data, ShaderChannel channel)
    {
        StrideIterator<T> it = data.MakeStrideIterator<T>(channel);
        const size_t count = std::min<size_t>(values.size(), data.GetVertexCount());
        for (size_t v = 0; it.GetPointer() != nullptr && v < count; ++v, ++it)
            *it = values[v];
    }
}

// Versions 1 to 5 stored one array per channel; each fills its channel for
// the vertices both have, the rest stays zero.
template<class TransferFunction>
void Mesh::TransferOlderVertexArrays(TransferFunction& transfer)
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uv, uv1;
    std::vector<Vector4f> tangents;
    std::vector<ColorRGBA32> colors;
    transfer.Transfer(positions, "m_Vertices");
    transfer.Transfer(uv, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");
    if (!transfer.IsReading())
        return;

    uint32_t mask = 0;
    mask |= positions.empty() ? 0 : 1u << kShaderChannelVertex;
    mask |= normals.empty() ? 0 : 1u << kShaderChannelNormal;
    mask |= colors.empty() ? 0 : 1u << kShaderChannelColor;
    mask |= uv.empty() ? 0 : 1u << kShaderChannelTexCoord0;
    mask |= uv1.empty() ? 0 : 1u << kShaderChannelTexCoord1;
    mask |= tangents.empty() ? 0 : 1u << kShaderChannelTangent;
    const uint32_t count = (uint32_t)std::min<size_t>(positions.size(), kMaxVertexCount);
    if (count != GetVertexCount() || mask != GetAvailableChannels())
        ResizeVertices(count, mask, 0, VertexLayouts::kVertexChannelsDefault, CalculateStreamsLayout());
    VertexData& data = m_SharedMeshData->m_VertexData;
    CopyIntoChannel(positions, data, kShaderChannelVertex);
    CopyIntoChannel(normals, data, kShaderChannelNormal);
    CopyIntoChannel(uv, data, kShaderChannelTexCoord0);
    CopyIntoChannel(uv1, data, kShaderChannelTexCoord1);
    CopyIntoChannel(tangents, data, kShaderChannelTangent);
    if (data.GetChannel(kShaderChannelColor).format == kChannelFormatColor)
        CopyIntoChannel(colors, data, kShaderChannelColor);
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(8);
    UnshareMeshData();
    // Colours travel in stored order; the device order comes back afterwards.
    const bool swizzled = (m_MeshStateFlags & kMeshColorsSwizzled) != 0;
    UnswizzleVertexColors(true);

    const int hidden = kHideInEditorMask;
    transfer.Transfer(m_SharedMeshData->m_SubMeshes, "m_SubMeshes", hidden);
    if (transfer.IsReading())
        for (SubMesh& subMesh : m_SharedMeshData->m_SubMeshes)
            subMesh.topology = (int)CheckStoredEnum(subMesh.topology, kPrimitiveTriangles, kPrimitivePoints, kPrimitiveTriangles, "topology of m_SubMeshes", this);
    transfer.Transfer(m_Shapes, "m_Shapes", hidden);
    transfer.Transfer(m_SharedMeshData->m_Skinning.m_BindPose, "m_BindPose", hidden);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", hidden);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", hidden);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", hidden);
    transfer.Transfer(m_IsReadable, "m_IsReadable", hidden);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", hidden);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", hidden);
    transfer.Align();

    // A clone copies the raw form whatever the compression.
    const bool raw = m_MeshCompression == 0 || (transfer.GetFlags() & kIsCloningObject) != 0;
    if (raw)
    {
        transfer.Transfer(m_SharedMeshData->m_IndexBuffer, "m_IndexBuffer", hidden);
        transfer.Align();
        if (transfer.IsReading() && transfer.ConvertEndianess())
            ByteSwapIndices();
        transfer.Transfer(m_SharedMeshData->m_Skinning.m_Skin, "m_Skin", hidden);
        // Only the tolerant reader meets versions 5 and older.
        if (transfer.IsVersionSmallerOrEqual(5))
            TransferOlderVertexArrays(transfer);
        else
            transfer.Transfer(m_SharedMeshData->m_VertexData, "m_VertexData", hidden);
        transfer.Align();
        CompressedMesh empty;
        transfer.Transfer(empty, "m_CompressedMesh", hidden);
    }
    else
    {
        dynamic_array<uint8_t> noIndices(kMemTempAlloc);
        dynamic_array<BoneInfluence> noSkin(kMemTempAlloc);
        VertexData noVertices;
        transfer.Transfer(noIndices, "m_IndexBuffer", hidden);
        transfer.Align();
        transfer.Transfer(noSkin, "m_Skin", hidden);
        transfer.Transfer(noVertices, "m_VertexData", hidden);
        transfer.Align();
        CompressedMesh compressed;
        if (transfer.IsWriting())
            compressed.Compress(*this, CompressedMesh::GetQuality(m_MeshCompression));
        // The tolerant reader leaves a missing record as it is: a marker no
        // stored record holds (1 position item of 255 bits) tells it apart.
        const bool marked = transfer.IsSafeBinaryRead();
        if (marked)
        {
            compressed.m_Vertices.m_NumItems = 1;
            compressed.m_Vertices.m_BitSize = 0xFF;
        }
        transfer.Transfer(compressed, "m_CompressedMesh", hidden);
        const bool present = !marked || compressed.m_Vertices.m_NumItems != 1 || compressed.m_Vertices.m_BitSize != 0xFF;
        if (transfer.IsReading() && present)
            compressed.Decompress(*this);
    }
    if (swizzled)
        SwizzleVertexColorsIfNeeded(true);

    transfer.Transfer(m_LocalAABB, "m_LocalAABB", hidden);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", hidden);
    m_CollisionMesh.Transfer(transfer, *this);

    if (transfer.IsReading())
    {
        ClearSkinCache();
        ValidateLoadedData();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)
