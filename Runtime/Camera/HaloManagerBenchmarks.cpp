// The halo geometry job over 1,024 halos (16 jobs of 64, each made, run and
// freed as a render makes them) into memory, against a plain loop writing the
// same 21 vertices a halo with the same near fade.
#include <benchmark/benchmark.h>

#include <cmath>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/HaloManager.h"

namespace
{
    const int kHalos = 1024;

    struct Vertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };

    std::vector<HaloManager::Halo> MakeHalos()
    {
        std::vector<HaloManager::Halo> halos(kHalos);
        for (int i = 0; i < kHalos; ++i)
        {
            halos[(size_t)i].cameraSpacePosition = Vector3f(0.01F * (float)(i % 97), 0.02F * (float)(i % 31), -1.2F - 0.01F * (float)(i % 200));
            halos[(size_t)i].size = 1.0F;
            halos[(size_t)i].color = ColorRGBA32(200, 150, 100, 255);
        }
        return halos;
    }

    void BM_HaloGeometry(benchmark::State& state)
    {
        const std::vector<HaloManager::Halo> halos = MakeHalos();
        std::vector<Vertex> vertices(21 * (size_t)kHalos);
        for (auto _ : state)
        {
            for (int first = 0; first < kHalos; first += HaloManagerGeometryJob::kMaxHalos)
            {
                HaloManagerGeometryJob* job =
                    static_cast<HaloManagerGeometryJob*>(ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(HaloManagerGeometryJob), 16));
                new (job) HaloManagerGeometryJob();
                job->head.vertexData = vertices.data() + 21 * (size_t)first;
                job->head.vertexAmount = 21u * HaloManagerGeometryJob::kMaxHalos;
                job->count = HaloManagerGeometryJob::kMaxHalos;
                job->linear = false;
                for (int i = 0; i < job->count; ++i)
                    job->halos[i] = halos[(size_t)(first + i)];
                HaloManager::RenderGeometryJob(job);
            }
            benchmark::DoNotOptimize(vertices.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kHalos);
    }

    void BM_HaloGeometry_Baseline(benchmark::State& state)
    {
        const std::vector<HaloManager::Halo> halos = MakeHalos();
        std::vector<Vertex> vertices(21 * (size_t)kHalos);
        for (auto _ : state)
        {
            Vertex* v = vertices.data();
            for (const HaloManager::Halo& halo : halos)
            {
                const float x = halo.cameraSpacePosition.x, y = halo.cameraSpacePosition.y, z = halo.cameraSpacePosition.z, r = halo.size;
                ColorRGBA32 c = halo.color;
                if (z > -2.0F * r)
                {
                    const int f = (int)std::floor(-255.0F * z / r - 255.0F + 0.5F) + 1;
                    c = ColorRGBA32((uint8_t)((c.r * f) >> 8), (uint8_t)((c.g * f) >> 8), (uint8_t)((c.b * f) >> 8), (uint8_t)((c.a * f) >> 8));
                }
                const Vertex m = { Vector3f(x, y, z + 0.333F * r), c, 0.5F, 0.5F };
                const Vertex ring[9] = {
                    { Vector3f(x - r, y, z), c, 0.0F, 0.5F },     { Vector3f(x - r, y - r, z), c, 0.0F, 0.0F },
                    { Vector3f(x, y - r, z), c, 0.5F, 0.0F },     { Vector3f(x + r, y - r, z), c, 1.0F, 0.0F },
                    { Vector3f(x + r, y, z), c, 1.0F, 0.5F },     { Vector3f(x + r, y + r, z), c, 1.0F, 1.0F },
                    { Vector3f(x, y + r, z), c, 0.5F, 1.0F },     { Vector3f(x - r, y + r, z), c, 0.0F, 1.0F },
                    { Vector3f(x - r, y, z), c, 0.0F, 0.5F },
                };
                *v++ = m;
                for (const Vertex& p : ring)
                {
                    *v++ = m;
                    *v++ = p;
                }
                *v++ = m;
                *v++ = m;
            }
            benchmark::DoNotOptimize(vertices.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kHalos);
    }
}

BENCHMARK(BM_HaloGeometry);
BENCHMARK(BM_HaloGeometry_Baseline);
