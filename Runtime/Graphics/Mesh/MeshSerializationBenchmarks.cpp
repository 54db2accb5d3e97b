// The streamed read of a stored 10,000-vertex uncompressed mesh (positions,
// normals, one texture-coordinate set, colours, 60,000 indices) into a mesh,
// against copying the same payload bytes into buffers allocated for them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"

namespace
{
    const uint32_t kVertexCount = 10000;
    const uint32_t kIndexCount = 60000;

    struct MeshFields
    {
        Mesh& mesh;
        static const char* GetTypeString() { return "Base"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { mesh.Transfer(transfer); }
    };

    struct ReadBench
    {
        ReadBench()
        {
            Mesh* source = CreateObjectFromCode<Mesh>();
            std::vector<Vector3f> positions(kVertexCount), normals(kVertexCount);
            std::vector<Vector2f> uv(kVertexCount);
            std::vector<ColorRGBA32> colors(kVertexCount);
            for (uint32_t v = 0; v < kVertexCount; ++v)
            {
                positions[v] = Vector3f(std::cos(v * 0.01F), std::sin(v * 0.02F), (float)v);
                normals[v] = Vector3f(0, 1, 0);
                uv[v] = Vector2f((float)(v % 100) / 100.0F, 0.5F);
                colors[v] = ColorRGBA32((uint8_t)v, 2, 3, 255);
            }
            source->SetVertices(positions.data(), kVertexCount);
            source->SetNormals(normals.data(), kVertexCount);
            source->SetUv(0, uv.data(), kVertexCount);
            source->SetColors(colors.data(), kVertexCount);
            std::vector<uint32_t> indices(kIndexCount);
            for (uint32_t i = 0; i < kIndexCount; ++i)
                indices[i] = (i * 7919u) % kVertexCount;
            source->SetIndices(indices.data(), kIndexCount, 0, kPrimitiveTriangles);
            MeshFields fields{ *source };
            bytes = WriteToBytes(fields);
            indexBytes.assign(source->GetIndexBuffer().begin(), source->GetIndexBuffer().end());
            const uint8_t* block = source->GetVertexData().GetDataPtr();
            vertexBytes.assign(block, block + source->GetVertexData().GetDataSize());
            DestroySingleObject(source);
            mesh = CreateObjectFromCode<Mesh>();
        }
        ~ReadBench() { DestroySingleObject(mesh); }

        std::vector<uint8_t> bytes;
        std::vector<uint8_t> indexBytes, vertexBytes;
        Mesh* mesh;
    };

    ReadBench& Bench()
    {
        static ReadBench bench;
        return bench;
    }
}

static void BM_ReadMeshStreamed(benchmark::State& state)
{
    ReadBench& bench = Bench();
    for (auto _ : state)
    {
        uint8_t* blocks[] = { bench.bytes.data() };
        MemoryCacherReadBlocks back(blocks, bench.bytes.size(), (int)bench.bytes.size());
        StreamedBinaryRead<false> reader;
        reader.Init(0).InitRead(back, 0, bench.bytes.size());
        MeshFields fields{ *bench.mesh };
        reader.Transfer(fields, "Base");
        benchmark::DoNotOptimize(bench.mesh->GetVertexData().GetDataPtr());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)bench.bytes.size());
}
BENCHMARK(BM_ReadMeshStreamed);

static void BM_ReadMeshStreamed_Baseline(benchmark::State& state)
{
    ReadBench& bench = Bench();
    const size_t indexSize = bench.indexBytes.size(), vertexSize = bench.vertexBytes.size();
    for (auto _ : state)
    {
        uint8_t* indexCopy = static_cast<uint8_t*>(std::malloc(indexSize));
        // The vertex block's alignment and spare bytes, as the mesh allocates it.
        uint8_t* vertexCopy = static_cast<uint8_t*>(std::aligned_alloc(32, (vertexSize + 16 + 31) & ~size_t(31)));
        std::memcpy(indexCopy, bench.indexBytes.data(), indexSize);
        std::memcpy(vertexCopy, bench.vertexBytes.data(), vertexSize);
        benchmark::DoNotOptimize(indexCopy);
        benchmark::DoNotOptimize(vertexCopy);
        std::free(indexCopy);
        std::free(vertexCopy);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)bench.bytes.size());
}
BENCHMARK(BM_ReadMeshStreamed_Baseline);
