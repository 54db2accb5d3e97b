// Decompressing a level-2 mesh of 10,000 vertices (positions, normals, one
// texture-coordinate set, colours and 20,000 triangles) against plain C++
// doing the same bit unpacking and arithmetic into a preallocated buffer of
// the same interleaved layout.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"

namespace
{
    const uint32_t kVertexCount = 10000;
    const uint32_t kIndexCount = 60000;

    struct DecompressBench
    {
        DecompressBench()
        {
            Mesh* source = CreateObjectFromCode<Mesh>();
            std::vector<Vector3f> positions(kVertexCount), normals(kVertexCount);
            std::vector<Vector2f> uv(kVertexCount);
            std::vector<ColorRGBA32> colors(kVertexCount);
            for (uint32_t v = 0; v < kVertexCount; ++v)
            {
                const float a = v * 0.013F, b = v * 0.0071F;
                positions[v] = Vector3f(std::cos(a) * 5.0F, std::sin(b) * 3.0F, (float)(v % 100) * 0.1F);
                normals[v] = Vector3f(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
                uv[v] = Vector2f((float)(v % 101) / 100.0F, (float)(v / 101) / 100.0F);
                colors[v] = ColorRGBA32((uint8_t)v, (uint8_t)(v >> 3), (uint8_t)(v * 7), 255);
            }
            source->SetVertices(positions.data(), kVertexCount);
            source->SetNormals(normals.data(), kVertexCount);
            source->SetUv(0, uv.data(), kVertexCount);
            source->SetColors(colors.data(), kVertexCount);
            std::vector<uint32_t> indices(kIndexCount);
            for (uint32_t i = 0; i < kIndexCount; ++i)
                indices[i] = (i * 7919u) % kVertexCount;
            source->SetIndices(indices.data(), kIndexCount, 0, kPrimitiveTriangles);
            compressed.Compress(*source, CompressedMesh::GetQuality(2));
            DestroySingleObject(source);
            mesh = CreateObjectFromCode<Mesh>();
        }
        ~DecompressBench() { DestroySingleObject(mesh); }

        CompressedMesh compressed;
        Mesh* mesh;
    };

    DecompressBench& Bench()
    {
        static DecompressBench bench;
        return bench;
    }

    // A plain least-significant-bit-first reader over one vector's bytes.
    class BitReader
    {
    public:
        BitReader(const dynamic_array<uint8_t>& data, size_t firstBit) : m_Data(data.data()), m_Size(data.size()), m_Byte(firstBit / 8)
        {
            Fill();
            m_Bits >>= firstBit % 8;
            m_Count -= (int)(firstBit % 8);
        }
        uint32_t Read(int bits)
        {
            if (m_Count < bits)
                Fill();
            const uint32_t value = (uint32_t)(m_Bits & ((1ull << bits) - 1));
            m_Bits >>= bits;
            m_Count -= bits;
            return value;
        }

    private:
        void Fill()
        {
            while (m_Count <= 56 && m_Byte < m_Size)
            {
                m_Bits |= (uint64_t)m_Data[m_Byte++] << m_Count;
                m_Count += 8;
            }
        }
        const uint8_t* m_Data;
        size_t m_Size;
        size_t m_Byte;
        uint64_t m_Bits = 0;
        int m_Count = 0;
    };

    struct Vertex
    {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    };
    static_assert(sizeof(Vertex) == 36, "the mesh's interleaved layout");

    void DecodeFloats(const PackedFloatVector& packed, float* out, int itemsPerChunk, size_t stride)
    {
        const double step = packed.m_Range / (double)((1ull << packed.m_BitSize) - 1);
        BitReader reader(packed.m_Data, 0);
        uint8_t* to = reinterpret_cast<uint8_t*>(out);
        for (uint32_t c = 0; c < packed.m_NumItems / itemsPerChunk; ++c, to += stride)
            for (int i = 0; i < itemsPerChunk; ++i)
                reinterpret_cast<float*>(to)[i] = (float)(reader.Read(packed.m_BitSize) * step + packed.m_Start);
    }
}

static void BM_DecompressMesh(benchmark::State& state)
{
    DecompressBench& bench = Bench();
    for (auto _ : state)
    {
        bench.compressed.Decompress(*bench.mesh);
        benchmark::DoNotOptimize(bench.mesh->GetVertexData().GetDataPtr());
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_DecompressMesh);

static void BM_DecompressMesh_Baseline(benchmark::State& state)
{
    const CompressedMesh& compressed = Bench().compressed;
    std::vector<Vertex> vertices(kVertexCount);
    std::vector<uint16_t> indices(compressed.m_Triangles.m_NumItems);
    std::vector<float> normalXY(2 * kVertexCount), colors(4 * kVertexCount);
    std::vector<uint32_t> signs(kVertexCount);
    for (auto _ : state)
    {
        BitReader triangles(compressed.m_Triangles.m_Data, 0);
        for (uint16_t& index : indices)
            index = (uint16_t)triangles.Read(compressed.m_Triangles.m_BitSize);
        DecodeFloats(compressed.m_Vertices, vertices[0].position, 3, sizeof(Vertex));
        DecodeFloats(compressed.m_UV, vertices[0].uv, 2, sizeof(Vertex));
        DecodeFloats(compressed.m_Normals, normalXY.data(), 2, 2 * sizeof(float));
        BitReader signBits(compressed.m_NormalSigns.m_Data, 0);
        for (uint32_t& sign : signs)
            sign = signBits.Read(compressed.m_NormalSigns.m_BitSize);
        for (uint32_t v = 0; v < kVertexCount; ++v)
        {
            float x = normalXY[2 * v], y = normalXY[2 * v + 1];
            const float z2 = 1.0F - x * x - y * y;
            float z = 0.0F;
            if (z2 >= 0.0F)
                z = std::sqrt(z2);
            else
            {
                const float length = std::sqrt(x * x + y * y);
                x /= length;
                y /= length;
            }
            vertices[v].normal[0] = x;
            vertices[v].normal[1] = y;
            vertices[v].normal[2] = signs[v] != 0 ? z : -z;
        }
        DecodeFloats(compressed.m_FloatColors, colors.data(), 4, 4 * sizeof(float));
        for (uint32_t v = 0; v < kVertexCount; ++v)
            for (int c = 0; c < 4; ++c)
            {
                const float value = colors[4 * v + c];
                vertices[v].color[c] = value > 1.0F ? 255 : value > 0.0F ? (uint8_t)(value * 255.0F + 0.5F) : 0;
            }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_DecompressMesh_Baseline);
