#include "Runtime/Graphics/Mesh/CompressedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshEditing.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Color.h"

namespace
{
    const CompressedMeshQuality kQualities[4] = {
        { -1, -1, -1, -1 },
        { 20, 8, 16, 8 },
        { 16, 8, 10, 6 },
        { 10, 6, 8, 4 },
    };

    const char* const kCorruptMessage = "Corrupt compressed mesh";

    // Dimensions (0 when absent) of the four texture-coordinate sets that
    // uvInfo and uvItems describe for vertexCount vertices.
    void GetUvDimensions(uint32_t uvInfo, uint32_t uvItems, uint32_t vertexCount, int (&dimensions)[kMaxTexCoordSets])
    {
        for (int set = 0; set < kMaxTexCoordSets; ++set)
        {
            const uint32_t nibble = (uvInfo >> (4 * set)) & 0xF;
            dimensions[set] = (nibble & 4) != 0 ? (int)(nibble & 3) + 1 : 0;
        }
        if (uvInfo == 0 && uvItems != 0)
        {
            dimensions[0] = 2;
            if (uvItems == 4ull * vertexCount)
                dimensions[1] = 2;
        }
    }

    uint32_t GetVertexCount(const CompressedMesh& mesh) { return mesh.m_Vertices.m_NumItems / 3; }

    // Walks the weight codes over vertexCount records of skin (zeroed by the
    // caller; null only checks). False when the codes run past the vertices
    // or call for more bone indices than there are.
    bool DecodeWeights(const uint32_t* codes, uint32_t codeCount, const uint32_t* indices, uint32_t indexCount, uint32_t vertexCount,
                       BoneInfluence* skin)
    {
        uint32_t vertex = 0, index = 0;
        int slot = 0;
        uint64_t sum = 0;
        for (uint32_t c = 0; c < codeCount; ++c)
        {
            if (vertex >= vertexCount || index >= indexCount)
                return false;
            sum += codes[c];
            if (skin != nullptr)
            {
                skin[vertex].weight[slot] = (float)((double)codes[c] / 31.0);
                skin[vertex].boneIndex[slot] = (int32_t)indices[index];
            }
            ++index;
            ++slot;
            if (sum >= 31)
            {
                // The remaining slots stay zero.
                ++vertex;
                slot = 0;
                sum = 0;
            }
            else if (slot == 3)
            {
                if (index >= indexCount)
                    return false;
                if (skin != nullptr)
                {
                    skin[vertex].weight[3] = (float)((double)(31 - sum) / 31.0);
                    skin[vertex].boneIndex[3] = (int32_t)indices[index];
                }
                ++index;
                ++vertex;
                slot = 0;
                sum = 0;
            }
        }
        return true;
    }

    // The triangles as the index buffer's bytes; false when one names a vertex past vertexCount.
    bool UnpackTriangles(const PackedIntVector& triangles, uint32_t vertexCount, dynamic_array<uint8_t>& buffer)
    {
        if (!buffer.resize_uninitialized((size_t)triangles.m_NumItems * sizeof(uint16_t)))
            return false;
        uint16_t* indices = reinterpret_cast<uint16_t*>(buffer.data());
        triangles.UnpackInts(indices);
        for (uint32_t i = 0; i < triangles.m_NumItems; ++i)
            if (indices[i] >= vertexCount)
                return false;
        return true;
    }

    // The skin the weight codes describe, or false (see DecodeWeights).
    bool UnpackWeights(const CompressedMesh& mesh, dynamic_array<BoneInfluence>* skin)
    {
        const uint32_t vertexCount = GetVertexCount(mesh);
        dynamic_array<uint32_t> codes(kMemTempAlloc), indices(kMemTempAlloc);
        if (!codes.resize_uninitialized(mesh.m_Weights.m_NumItems) || !indices.resize_uninitialized(mesh.m_BoneIndices.m_NumItems))
            return false;
        mesh.m_Weights.UnpackInts(codes.data());
        mesh.m_BoneIndices.UnpackInts(indices.data());
        if (skin != nullptr)
        {
            BoneInfluence zero;
            std::memset(&zero, 0, sizeof(zero));
            skin->clear();
            skin->resize_initialized(vertexCount, zero);
        }
        return DecodeWeights(codes.data(), (uint32_t)codes.size(), indices.data(), (uint32_t)indices.size(), vertexCount,
                             skin != nullptr ? skin->data() : nullptr);
    }

    // x and y from pairs, z from the sign: a pair outside the unit circle
    // becomes the unit (x, y, 0).
    inline void DecodeUnitXY(float x, float y, bool positive, float* out)
    {
        const float z2 = 1.0F - x * x - y * y;
        float z;
        if (z2 >= 0.0F)
            z = std::sqrt(z2);
        else
        {
            z = 0.0F;
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
        }
        out[0] = x;
        out[1] = y;
        out[2] = positive ? z : -z;
    }
}

CompressedMeshQuality CompressedMesh::GetQuality(int level)
{
    return kQualities[(level >= 0 && level < 4) ? level : 0];
}

// ---------------------------------------------------------------- compressing

void CompressedMesh::Compress(const Mesh& mesh, const CompressedMeshQuality& quality)
{
    *this = CompressedMesh();
    const VertexData& data = mesh.GetVertexData();
    const int n = (int)mesh.GetVertexCount();

    // Positions straight from the vertices when they are floats.
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    if (position.format == kChannelFormatFloat && position.dimension == 3 && data.GetDataPtr() != nullptr)
        m_Vertices.PackFloats(reinterpret_cast<const float*>(data.GetChannelDataPtr(kShaderChannelVertex)), 3,
                              data.GetChannelStride(kShaderChannelVertex), n, quality.positionBits, false);
    else
    {
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        positions.resize_initialized(n, Vector3f::zero);
        ExtractVertexChannel(data, kShaderChannelVertex, positions.data(), {kChannelFormatFloat, 3});
        m_Vertices.PackFloats(&positions.data()->x, 3, sizeof(Vector3f), n, quality.positionBits, false);
    }

    const dynamic_array<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    m_Triangles.PackInts(reinterpret_cast<const uint16_t*>(indexBuffer.data()), (int)(indexBuffer.size() / sizeof(uint16_t)));

    // Every present texture-coordinate set, one after the other, as one chunk.
    dynamic_array<float> uv(kMemTempAlloc);
    for (int set = 0; set < kMaxTexCoordSets; ++set)
    {
        const ShaderChannel channel = (ShaderChannel)(kShaderChannelTexCoord0 + set);
        const int dimension = data.GetChannel(channel).dimension;
        if (dimension == 0)
            continue;
        m_UVInfo |= (4u | (uint32_t)(dimension - 1)) << (4 * set);
        const size_t first = uv.size();
        uv.resize_initialized(first + (size_t)n * dimension, 0.0F);
        ExtractVertexChannel(data, channel, uv.data() + first, {kChannelFormatFloat, (uint8_t)dimension});
    }
    if (!uv.empty())
        m_UV.PackFloats(uv.data(), (int)uv.size(), 0, 1, quality.uvBits, true);

    dynamic_array<uint32_t> signs(kMemTempAlloc);
    if (data.HasChannel(kShaderChannelNormal))
    {
        dynamic_array<Vector3f> normals(kMemTempAlloc);
        normals.resize_initialized(n, Vector3f::zero);
        ExtractVertexChannel(data, kShaderChannelNormal, normals.data(), {kChannelFormatFloat, 3});
        m_Normals.PackFloats(&normals.data()->x, 2, sizeof(Vector3f), n, quality.normalBits, false);
        signs.resize_uninitialized(n);
        for (int v = 0; v < n; ++v)
            signs[v] = normals[v].z > 0.0F ? 1 : 0;
        m_NormalSigns.PackInts(signs.data(), n);
    }
    if (data.HasChannel(kShaderChannelTangent))
    {
        dynamic_array<Vector4f> tangents(kMemTempAlloc);
        tangents.resize_initialized(n, Vector4f(0, 0, 0, 0));
        ExtractVertexChannel(data, kShaderChannelTangent, tangents.data(), {kChannelFormatFloat, 4});
        m_Tangents.PackFloats(&tangents.data()->x, 2, sizeof(Vector4f), n, quality.normalBits, false);
        signs.resize_uninitialized(2 * (size_t)n);
        for (int v = 0; v < n; ++v)
        {
            signs[2 * v] = tangents[v].z > 0.0F ? 1 : 0;
            signs[2 * v + 1] = tangents[v].w > 0.0F ? 1 : 0;
        }
        m_TangentSigns.PackInts(signs.data(), 2 * n);
    }
    if (data.HasChannel(kShaderChannelColor))
    {
        dynamic_array<ColorRGBAf> colors(kMemTempAlloc);
        colors.resize_initialized(n, ColorRGBAf(0, 0, 0, 0));
        mesh.ExtractColorArray(colors.data());
        m_FloatColors.PackFloats(&colors.data()->r, 4, sizeof(ColorRGBAf), n, quality.colorBits, false);
    }

    // Bone weights as 5-bit codes summing to 31; a last weight that the
    // codes imply is not stored, its bone index is.
    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty())
    {
        const size_t count = std::min<size_t>(skin.size(), (size_t)n);
        dynamic_array<uint32_t> codes(kMemTempAlloc), indices(kMemTempAlloc);
        codes.reserve(count * 4);
        indices.reserve(count * 4);
        for (size_t v = 0; v < count; ++v)
        {
            const BoneInfluence& influence = skin[v];
            int last = 0;
            for (int l = 1; l < 4; ++l)
                if (influence.weight[l] != 0.0F)
                    last = l;
            uint32_t total = 0;
            for (int l = 0; l < 3 && l <= last && total <= 30; ++l)
            {
                const uint32_t code = (uint32_t)(influence.weight[l] * 31.0F);
                codes.push_back(code);
                indices.push_back((uint32_t)influence.boneIndex[l]);
                total += code;
            }
            if (total <= 30)
            {
                if (last == 3)
                    indices.push_back((uint32_t)influence.boneIndex[3]);
                else
                    codes.back() += 31 - total;
            }
        }
        m_Weights.PackInts(codes.data(), (int)codes.size());
        m_BoneIndices.PackInts(indices.data(), (int)indices.size());
    }
}

// ---------------------------------------------------------------- checking

bool CompressedMesh::ValidateCounts() const
{
    const PackedFloatVector* floats[] = { &m_Vertices, &m_UV, &m_Normals, &m_Tangents, &m_FloatColors };
    for (const PackedFloatVector* vector : floats)
        if (!vector->IsConsistent())
            return false;
    const PackedIntVector* ints[] = { &m_Weights, &m_NormalSigns, &m_TangentSigns, &m_BoneIndices, &m_Triangles };
    for (const PackedIntVector* vector : ints)
        if (!vector->IsConsistent())
            return false;

    if (m_Vertices.m_NumItems % 3 != 0)
        return false;
    const uint64_t n = GetVertexCount(*this);
    if (n > Mesh::kMaxVertexCount)
        return false;
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    if (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    if (m_FloatColors.m_NumItems != 0 && m_FloatColors.m_NumItems != 4 * n)
        return false;
    // A vertex has at most three weight codes (a fourth weight is implied)
    // and four bone indices; more cannot decode, so they are not unpacked.
    if (m_Weights.m_NumItems > 3 * n || m_BoneIndices.m_NumItems > 4 * n)
        return false;
    // Indices of bit size 0 take no bytes, so nothing in the data bounds their
    // count: they are all 0, degenerate triangles only, and more of them than
    // a mesh of the most vertices has corners is a corrupt count, not a mesh.
    if (m_Triangles.m_BitSize == 0 && m_Triangles.m_NumItems > 3 * (uint64_t)Mesh::kMaxVertexCount)
        return false;

    int dimensions[kMaxTexCoordSets];
    GetUvDimensions(m_UVInfo, m_UV.m_NumItems, (uint32_t)n, dimensions);
    uint64_t uvItems = 0;
    for (int dimension : dimensions)
        uvItems += (uint64_t)dimension * n;
    return m_UV.m_NumItems == uvItems;
}

bool CompressedMesh::Validate() const
{
    if (!ValidateCounts())
        return false;
    dynamic_array<uint8_t> indices(kMemTempAlloc);
    if (!UnpackTriangles(m_Triangles, GetVertexCount(*this), indices))
        return false;
    return m_Weights.m_NumItems == 0 || UnpackWeights(*this, nullptr);
}

// ---------------------------------------------------------------- decompressing

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    const uint32_t n = GetVertexCount(*this);
    dynamic_array<uint8_t> indexBuffer(mesh.GetIndexBuffer().get_memory_label());
    dynamic_array<BoneInfluence> skin(kMemVertexData);
    const bool hasWeights = m_Weights.m_NumItems != 0;
    if (!ValidateCounts() || !UnpackTriangles(m_Triangles, n, indexBuffer) || (hasWeights && !UnpackWeights(*this, &skin)))
    {
        DebugStringToFile(kCorruptMessage, 0, __FILE__, __LINE__, kError, mesh.GetInstanceID());
        return false;
    }

    // The channels and formats the record holds.
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    uint32_t channels = 0;
    if (m_Vertices.m_NumItems != 0)
        channels |= 1u << kShaderChannelVertex;
    if (m_Normals.m_NumItems != 0)
        channels |= 1u << kShaderChannelNormal;
    if (m_Tangents.m_NumItems != 0)
        channels |= 1u << kShaderChannelTangent;
    int uvDimensions[kMaxTexCoordSets];
    GetUvDimensions(m_UVInfo, m_UV.m_NumItems, n, uvDimensions);
    for (int set = 0; set < kMaxTexCoordSets; ++set)
        if (uvDimensions[set] != 0)
        {
            channels |= 1u << (kShaderChannelTexCoord0 + set);
            layout.channels[kShaderChannelTexCoord0 + set] = { kChannelFormatFloat, (uint8_t)uvDimensions[set] };
        }
    const bool floatColors = m_FloatColors.m_Start < 0.0F || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0F;
    if (m_FloatColors.m_NumItems != 0)
    {
        channels |= 1u << kShaderChannelColor;
        if (floatColors)
            layout.channels[kShaderChannelColor] = { kChannelFormatFloat, 4 };
    }

    mesh.UnshareMeshData();
    mesh.UnswizzleVertexColors(false);
    if (hasWeights)
    {
        // Before the resize, which picks the skinned streams for a skinned mesh.
        mesh.GetSkin().swap(skin);
        mesh.ClearSkinCache();
    }
    mesh.ResizeVertices(n, channels, channels, layout);
    mesh.GetIndexBufferForWriting().swap(indexBuffer);

    VertexData& data = mesh.GetVertexDataForWriting();
    if (n == 0)
    {
        mesh.SetChannelsDirty(channels, true);
        return true;
    }
    if ((channels & (1u << kShaderChannelVertex)) != 0)
        m_Vertices.UnpackFloats(reinterpret_cast<float*>(data.GetChannelDataPtr(kShaderChannelVertex)), 3,
                                data.GetChannelStride(kShaderChannelVertex), 0, (int)n);
    uint32_t uvItem = 0;
    for (int set = 0; set < kMaxTexCoordSets; ++set)
    {
        const int dimension = uvDimensions[set];
        if (dimension == 0)
            continue;
        const int channel = kShaderChannelTexCoord0 + set;
        m_UV.UnpackFloats(reinterpret_cast<float*>(data.GetChannelDataPtr(channel)), dimension, data.GetChannelStride(channel), (int)uvItem,
                          (int)n);
        uvItem += (uint32_t)dimension * n;
    }

    dynamic_array<float> values(kMemTempAlloc);
    dynamic_array<uint32_t> signs(kMemTempAlloc);
    if (m_Normals.m_NumItems != 0)
    {
        values.resize_uninitialized(2 * (size_t)n);
        signs.resize_uninitialized(n);
        m_Normals.UnpackFloats(values.data(), 2, 2 * sizeof(float));
        m_NormalSigns.UnpackInts(signs.data());
        uint8_t* to = data.GetChannelDataPtr(kShaderChannelNormal);
        const int stride = data.GetChannelStride(kShaderChannelNormal);
        for (uint32_t v = 0; v < n; ++v, to += stride)
        {
            float normal[3];
            DecodeUnitXY(values[2 * v], values[2 * v + 1], signs[v] != 0, normal);
            std::memcpy(to, normal, sizeof(normal));
        }
    }
    if (m_Tangents.m_NumItems != 0)
    {
        values.resize_uninitialized(2 * (size_t)n);
        signs.resize_uninitialized(2 * (size_t)n);
        m_Tangents.UnpackFloats(values.data(), 2, 2 * sizeof(float));
        m_TangentSigns.UnpackInts(signs.data());
        uint8_t* to = data.GetChannelDataPtr(kShaderChannelTangent);
        const int stride = data.GetChannelStride(kShaderChannelTangent);
        for (uint32_t v = 0; v < n; ++v, to += stride)
        {
            float tangent[4];
            DecodeUnitXY(values[2 * v], values[2 * v + 1], signs[2 * v] != 0, tangent);
            tangent[3] = signs[2 * v + 1] != 0 ? 1.0F : -1.0F;
            std::memcpy(to, tangent, sizeof(tangent));
        }
    }
    if (m_FloatColors.m_NumItems != 0)
    {
        if (floatColors)
            m_FloatColors.UnpackFloats(reinterpret_cast<float*>(data.GetChannelDataPtr(kShaderChannelColor)), 4,
                                       data.GetChannelStride(kShaderChannelColor), 0, (int)n);
        else
        {
            // Through the vertex data's float-to-colour rule.
            values.resize_uninitialized(4 * (size_t)n);
            m_FloatColors.UnpackFloats(values.data(), 4, 4 * sizeof(float));
            VertexDataInfo unpacked;
            unpacked.SetAsSingleChannel(values.data(), n, kShaderChannelColor, {kChannelFormatFloat, 4});
            CopyVertexDataChannels(n, 1u << kShaderChannelColor, unpacked, data);
            mesh.SwizzleVertexColorsIfNeeded(true);
        }
    }
    mesh.SetChannelsDirty(channels, true);
    return true;
}
