// Mesh particles: the preparation of a mesh-mode renderer's meshes and
// layout on the main thread, and the job's mesh path, which writes one
// transformed copy of a mesh per particle into the renderer's range of the
// mesh chunk.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob.h"

namespace
{
    const char* const kTooManyVertices = "Mesh particle system has too many vertices - some particles will be ignored";

    bool IsFloatChannel(const ChannelInfo& channel, int dimension) { return channel.format == kChannelFormatFloat && channel.dimension >= dimension; }
}

int ChooseParticleMesh(uint32_t randomSeed, int count)
{
    if (count <= 1)
        return 0;
    Rand random(randomSeed + 0xBC524E5Fu);
    const float r = (float)(random.NextUInt() & 0x7FFFFF) * (1.0F / 8388607.0F);
    for (int k = 0; k < count - 1; ++k)
        if (r <= (float)(k + 1) / (float)count)
            return k;
    return count - 1;
}

bool SplitParticleMeshChunks(const uint32_t* seeds, size_t n, const ParticleMeshData* meshes, int meshCount, uint32_t maxVertices,
                             uint32_t maxIndices, ParticleSystemTempMeshData& out)
{
    uint32_t V = 0, I = 0, S = 0;
    int chunks = 0;
    auto close = [&](size_t end) {
        out.chunkEnds[0][chunks] = (uint32_t)end;
        out.chunkEnds[1][chunks] = V;
        out.chunkEnds[2][chunks] = I;
        ++chunks;
        S = V;
    };
    bool complete = true;
    size_t i = 0;
    for (; i < n; ++i)
    {
        const ParticleMeshData& mesh = meshes[ChooseParticleMesh(seeds[i], meshCount)];
        if ((uint64_t)V + mesh.vertexCount > maxVertices || (uint64_t)I + mesh.indexCount > maxIndices)
        {
            complete = false;
            break;
        }
        // A chunk that holds a particle already ends before one that would
        // take it to 32,768 vertices; a lone large mesh keeps its chunk.
        if (V > S && V + mesh.vertexCount >= S + kParticleMeshChunkVertices)
        {
            close(i);
            if (chunks == kParticleMeshMaxChunks)
            {
                out.chunkCount = (uint16_t)chunks;
                return false;
            }
        }
        V += mesh.vertexCount;
        I += mesh.indexCount;
    }
    close(i);
    out.chunkCount = (uint16_t)chunks;
    return complete;
}

// ------------------------------------------------------------------ preparation (main thread)

void ParticleSystemRenderer::PrepareForMeshRender(ParticleSystemTempMeshData& out, const ParticleSystem& system) const
{
    out = ParticleSystemTempMeshData();
    uint8_t dimensions[4] = {0, 0, 0, 0};
    for (int j = 0; j < kParticleSystemMaxMeshes; ++j)
    {
        const Mesh* mesh = m_Data.cachedMesh[j];
        if (mesh == nullptr)
            break;
        SharedMeshData* shared = mesh->AcquireSharedMeshData();
        const VertexData& vertices = shared->m_VertexData;
        if (vertices.GetVertexCount() == 0 || vertices.GetDataPtr() == nullptr || !IsFloatChannel(vertices.GetChannel(kShaderChannelVertex), 3))
        {
            shared->Release(kMemVertexData);
            break;
        }
        ParticleMeshData& used = out.meshes[out.meshCount++];
        used.sharedData = shared;
        used.vertexCount = vertices.GetVertexCount();
        const dynamic_array<uint16_t>& indices = m_CachedIndexBuffer[j];
        used.indexCount = (uint32_t)(indices.size() / 3 * 3);
        used.indices = indices.data();
        for (int c = 0; c < 4; ++c)
        {
            const ChannelInfo& channel = vertices.GetChannel(kShaderChannelTexCoord0 + c);
            if (!IsFloatChannel(channel, 1))
                continue;
            used.texCoordDimensions[c] = channel.dimension;
            dimensions[c] = std::max(dimensions[c], channel.dimension);
            out.texCoordChannelCount = (uint16_t)std::max<int>(out.texCoordChannelCount, c + 1);
        }
    }
    if (out.meshCount == 0)
        return;

    const ParticleSystemParticles& ps = system.GetParticles();
    if (!SplitParticleMeshChunks(ps.randomSeed.data(), ps.array_size(), out.meshes, out.meshCount, 0xFFFFFFFFu, 0xFFFFFFFFu, out))
        DebugStringToFile(kTooManyVertices, 0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());

    const VertexData& first = out.meshes[0].sharedData->m_VertexData;
    out.normalTangentMask = IsFloatChannel(first.GetChannel(kShaderChannelTangent), 4)  ? 130
                            : IsFloatChannel(first.GetChannel(kShaderChannelNormal), 3) ? 2
                                                                                        : 0;
    out.channelMask = (uint32_t)out.normalTangentMask | ((8u << out.texCoordChannelCount) - 8u) | 5u;
    VertexChannelsLayout layout = {};
    layout.channels[kShaderChannelVertex] = {kChannelFormatFloat, 3};
    layout.channels[kShaderChannelNormal] = {kChannelFormatFloat, 3};
    layout.channels[kShaderChannelColor] = {kChannelFormatColor, 4};
    for (int c = 0; c < 4; ++c)
        layout.channels[kShaderChannelTexCoord0 + c] = {kChannelFormatFloat, (uint8_t)std::max<int>(2, dimensions[c])};
    layout.channels[kShaderChannelTangent] = {kChannelFormatFloat, 4};
    out.vertexStride = (uint16_t)BuildSingleStreamChannelInfo(out.channelMask, layout, out.layout);
    out.vertexFormat = GetMeshVertexFormatManager().GetMeshVertexFormat(VertexChannelsInfo(out.layout));
}

// ------------------------------------------------------------------ the mesh path (job)

namespace
{
    const float kZeros[4] = {0.0F, 0.0F, 0.0F, 0.0F};
    const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

    // A channel of a mesh's vertices as bytes and a stride; an absent one
    // reads one constant (stride 0): zeros, or white for the colour.
    struct Stream
    {
        const uint8_t* data;
        size_t stride;
        const uint8_t* At(uint32_t v) const { return data + stride * v; }
    };

    // One output texture coordinate set: where it goes, how many floats, and
    // which of the four read from the mesh are kept (the others become 0).
    struct UvPlan
    {
        Stream source;
        uint32_t offset;
        uint32_t dimension;
        uint32_t keep[4];
        bool third;   // the mesh's set has a third component (the blend fraction's place)
    };

    struct MeshStreams
    {
        Stream position, normal, color, tangent;
        UvPlan uv[4];
    };

    Stream StreamOf(const VertexData& vertices, int channel, int dimension, const void* absent)
    {
        const ChannelInfo& info = vertices.GetChannel(channel);
        const bool present = channel == kShaderChannelColor ? info.format == kChannelFormatColor && info.dimension != 0 : IsFloatChannel(info, dimension);
        if (!present)
            return Stream{static_cast<const uint8_t*>(absent), 0};
        return Stream{vertices.GetChannelDataPtr(channel), (size_t)vertices.GetChannelStride(channel)};
    }

    MeshStreams StreamsOf(const ParticleMeshData& mesh, const ParticleSystemTempMeshData& layout)
    {
        const VertexData& vertices = mesh.sharedData->m_VertexData;
        MeshStreams s;
        s.position = StreamOf(vertices, kShaderChannelVertex, 3, kZeros);
        s.normal = StreamOf(vertices, kShaderChannelNormal, 3, kZeros);
        s.color = StreamOf(vertices, kShaderChannelColor, 1, &kOpaqueWhite);
        s.tangent = StreamOf(vertices, kShaderChannelTangent, 4, kZeros);
        for (int c = 0; c < 4; ++c)
        {
            UvPlan& plan = s.uv[c];
            plan.source = StreamOf(vertices, kShaderChannelTexCoord0 + c, 1, kZeros);
            plan.offset = layout.layout[kShaderChannelTexCoord0 + c].offset;
            plan.dimension = layout.layout[kShaderChannelTexCoord0 + c].dimension;
            const int dimension = std::min<int>(mesh.texCoordDimensions[c], (int)plan.dimension);
            for (int k = 0; k < 4; ++k)
                plan.keep[k] = k < dimension ? 0xFFFFFFFFu : 0u;
            plan.third = mesh.texCoordDimensions[c] >= 3;
        }
        return s;
    }

    inline Vector3f Load3(const uint8_t* p)
    {
        Vector3f v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }

    // Component by component: a vector assembled in registers and copied as
    // one block would go through the stack and stall the store.
    inline void Store3(uint8_t* p, const Vector3f& v)
    {
        std::memcpy(p, &v.x, 4);
        std::memcpy(p + 4, &v.y, 4);
        std::memcpy(p + 8, &v.z, 4);
    }

    // ((mesh colour + 1) × particle colour) / 256 per channel: white keeps the particle's.
    inline std::array<uint8_t, 4> Tint(const uint8_t* m, const uint32_t (&c)[4])
    {
        return {(uint8_t)(((m[0] + 1u) * c[0]) >> 8), (uint8_t)(((m[1] + 1u) * c[1]) >> 8), (uint8_t)(((m[2] + 1u) * c[2]) >> 8),
                (uint8_t)(((m[3] + 1u) * c[3]) >> 8)};
    }

    // What one particle's copy needs.
    struct ParticleTransform
    {
        Matrix4x4f scaled;     // Ms: rotation, translation and the size per axis
        Matrix4x4f rotation;   // Mr: rotation and translation
        Vector3f pivot;        // q, in mesh space
        ColorRGBA32 color;
        float sheetU, sheetV;  // the sheet frame's offsets
        float fraction;        // the blend to the next frame
    };

    // The 3×4 part of a matrix in locals: stores through the output bytes
    // cannot alias them, so nothing is reloaded per vertex.
    struct Affine
    {
        float m[12];
        explicit Affine(const Matrix4x4f& a)
        {
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 3; ++r)
                    m[3 * c + r] = a.Get(r, c);
        }
        Vector3f Point(const Vector3f& v) const
        {
            return Vector3f(m[0] * v.x + m[3] * v.y + m[6] * v.z + m[9], m[1] * v.x + m[4] * v.y + m[7] * v.z + m[10],
                            m[2] * v.x + m[5] * v.y + m[8] * v.z + m[11]);
        }
        Vector3f Direction(const Vector3f& v) const
        {
            return Vector3f(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z, m[2] * v.x + m[5] * v.y + m[8] * v.z);
        }
    };

    // Writes the mesh's vertices for one particle in the output layout. The
    // texture coordinates are read 16 bytes at a time: a mesh's vertex block
    // carries 16 spare bytes past its end, and the absent ones read kZeros.
    template<bool kNormals, bool kTangents, bool kSheet>
    uint8_t* TransformParticleMesh(const ParticleMeshData& mesh, const MeshStreams& in, const ParticleSystemTempData& renderData,
                                   const ParticleTransform& t, const ParticleSystemTempMeshData& layout, uint8_t* out)
    {
        const uint32_t stride = layout.vertexStride;
        const uint32_t positionAt = layout.layout[kShaderChannelVertex].offset, normalAt = layout.layout[kShaderChannelNormal].offset;
        const uint32_t colorAt = layout.layout[kShaderChannelColor].offset, tangentAt = layout.layout[kShaderChannelTangent].offset;
        const int uvChannels = layout.texCoordChannelCount;
        const Affine scaled(t.scaled), rotation(t.rotation);
        const Stream positions = in.position, normals = in.normal, colors = in.color, tangents = in.tangent;
        const Vector3f pivot = t.pivot;
        const uint32_t c[4] = {t.color.r, t.color.g, t.color.b, t.color.a};
        const std::array<uint8_t, 4> constantColor = Tint(colors.At(0), c);
        const float tileWidth = renderData.tileWidth, tileHeight = renderData.tileHeight;
        const float sheetU = t.sheetU, sheetV = t.sheetV, fraction = t.fraction;
        UvPlan uv[4];
        for (int j = 0; j < uvChannels; ++j)
            uv[j] = in.uv[j];
        const uint32_t vertexCount = mesh.vertexCount;
        for (uint32_t v = 0; v < vertexCount; ++v, out += stride)
        {
            const Vector3f position = scaled.Point(Load3(positions.At(v)) + pivot);
            Store3(out + positionAt, position);
            if constexpr (kNormals)
            {
                const Vector3f normal = rotation.Direction(Load3(normals.At(v)));
                Store3(out + normalAt, normal);
            }
            if (colors.stride != 0)
                std::memcpy(out + colorAt, Tint(colors.At(v), c).data(), 4);
            else
                std::memcpy(out + colorAt, constantColor.data(), 4);
            for (int j = 0; j < uvChannels; ++j)
            {
                const UvPlan& plan = uv[j];
                float value[4];
                std::memcpy(value, plan.source.At(v), 16);
                for (int k = 0; k < 4; ++k)
                    value[k] = plan.keep[k] != 0 ? value[k] : 0.0F;
                if constexpr (kSheet)
                {
                    value[0] = tileWidth * value[0] + sheetU;
                    value[1] = tileHeight * value[1] + sheetV;
                    value[2] = plan.third ? fraction : 0.0F;
                    value[3] = 0.0F;
                }
                uint8_t* to = out + plan.offset;
                for (uint32_t k = 0; k < plan.dimension; ++k)
                    std::memcpy(to + 4 * k, &value[k], 4);
            }
            if constexpr (kTangents)
            {
                float tangent[4];
                std::memcpy(tangent, tangents.At(v), sizeof(tangent));
                const Vector3f xyz = rotation.Direction(Vector3f(tangent[0], tangent[1], tangent[2]));
                Store3(out + tangentAt, xyz);
                std::memcpy(out + tangentAt + 12, &tangent[3], 4);
            }
        }
        return out;
    }

    typedef uint8_t* (*TransformFunction)(const ParticleMeshData&, const MeshStreams&, const ParticleSystemTempData&, const ParticleTransform&,
                                          const ParticleSystemTempMeshData&, uint8_t*);

    // The six instances, by the normal and tangent mask and the sheet flag.
    TransformFunction TransformFor(int normalTangentMask, bool sheet)
    {
        switch (normalTangentMask)
        {
            case 130: return sheet ? &TransformParticleMesh<true, true, true> : &TransformParticleMesh<true, true, false>;
            case 2: return sheet ? &TransformParticleMesh<true, false, true> : &TransformParticleMesh<true, false, false>;
            default: return sheet ? &TransformParticleMesh<false, false, true> : &TransformParticleMesh<false, false, false>;
        }
    }

    Quaternionf ParticleRotation(const ParticleSystemParticles& ps, size_t i)
    {
        if (ps.uses3DRotation)
            return EulerToQuaternion(Vector3f(ps.rotationX[i], ps.rotationY[i], ps.rotation[i]), math::kOrderZXY);
        Vector3f axis(0.0F, 1.0F, 0.0F);
        if (ps.usesAxisOfRotation)
        {
            const float length = Magnitude(ps.axisOfRotation[i]);
            if (length > 1e-5F)
                axis = ps.axisOfRotation[i] / length;
        }
        const float half = 0.5F * ps.rotation[i];
        const float s = std::sin(half);
        return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    }
}

void WriteMeshParticles(const ParticleSystemTempData& renderData, const ParticleSystemRendererData& settings, const ParticleSystemParticles& ps,
                        const ParticleSystemParticlesTempData& moduleOutput, GeometryJobData& output, ParticleSystemTempMeshData& meshData)
{
    const size_t n = std::min(ps.array_size(), moduleOutput.particleCount);
    const int meshCount = meshData.meshCount;
    // The chunks of the particles in their sorted order, within what was reserved.
    SplitParticleMeshChunks(ps.randomSeed.data(), n, meshData.meshes, meshCount, output.vertexAmount, output.indexAmount, meshData);
    uint8_t* vertices = static_cast<uint8_t*>(output.vertexData);
    uint16_t* indices = output.indexData;
    if (vertices == nullptr)
    {
        // No memory from the device: nothing to draw.
        meshData.chunkCount = 0;
        return;
    }

    MeshStreams streams[kParticleSystemMaxMeshes];
    for (int k = 0; k < meshCount; ++k)
        streams[k] = StreamsOf(meshData.meshes[k], meshData);
    const bool sheet = renderData.HasSheet() && moduleOutput.sheetIndex != nullptr;
    const TransformFunction transform = TransformFor(meshData.normalTangentMask, sheet);
    const Vector3f& scale = renderData.emitterRenderScale;
    const Vector3f& pivot = settings.pivot;
    const uint32_t tiles = (uint32_t)std::max(renderData.tileCount, 1.0F);
    const uint32_t tilesX = std::max<uint32_t>(renderData.tilesX, 1);

    size_t i = 0;
    for (int chunk = 0; chunk < meshData.chunkCount; ++chunk)
    {
        const size_t end = meshData.chunkEnds[0][chunk];
        uint32_t inChunk = 0;
        for (; i < end; ++i)
        {
            const ParticleMeshData& mesh = meshData.meshes[ChooseParticleMesh(ps.randomSeed[i], meshCount)];
            const MeshStreams& in = streams[&mesh - meshData.meshes];
            const float s = moduleOutput.size[i];
            ParticleTransform t;
            QuaternionToMatrix(ParticleRotation(ps, i), t.rotation);
            t.rotation.SetPosition(ps.position[i]);
            t.scaled = t.rotation;
            for (int row = 0; row < 3; ++row)
            {
                t.scaled.Get(row, 0) *= scale.x * s;
                t.scaled.Get(row, 1) *= scale.y * s;
                t.scaled.Get(row, 2) *= scale.z * s;
            }
            t.pivot = Vector3f(pivot.x * s, -pivot.z * s, pivot.y * s);
            t.color = moduleOutput.color[i];
            t.sheetU = t.sheetV = t.fraction = 0.0F;
            if (sheet)
            {
                const float f = moduleOutput.sheetIndex[i] * renderData.tileCount;
                const uint32_t k = std::min(f > 0.0F ? (uint32_t)f : 0u, tiles - 1);
                t.fraction = f - (float)k;
                t.sheetU = renderData.tileWidth * (float)(k % tilesX);
                t.sheetV = 1.0F - renderData.tileHeight - renderData.tileHeight * (float)(k / tilesX);
            }
            vertices = transform(mesh, in, renderData, t, meshData, vertices);
            if (indices != nullptr)
            {
                const uint16_t last = (uint16_t)(mesh.vertexCount - 1);
                for (uint32_t x = 0; x < mesh.indexCount; ++x)
                    indices[x] = (uint16_t)(std::min(mesh.indices[x], last) + inChunk);
                indices += mesh.indexCount;
            }
            inChunk += mesh.vertexCount;
        }
    }
}
