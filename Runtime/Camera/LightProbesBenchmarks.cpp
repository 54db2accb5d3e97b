// 10,000 renderers, each moved a little every frame, interpolated from the
// cell each one cached in a probe grid of 1,050 tetrahedra, against the same
// barycentric weights computed on the cell known to hold each position, and
// the same weighted sums of the four probes' SH.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Camera/LightProbes.h"
#include "Tools/DataWriter/LightProbeMeshes.h"

namespace
{
    const int kRenderers = 10000;
    // 5 x 5 x 7 cubes of six tetrahedra.
    const int kCubes[3] = { 5, 5, 7 };
    const float kEdge = 2.0F;

    struct Fixture
    {
        Fixture()
        {
            EnsureAllClassesRegistered();
            probes = static_cast<LightProbes*>(Object::Produce(LightProbes::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            probes->Reset();
            BuildLightProbes(MakeGridLightProbeMesh(kCubes[0], kCubes[1], kCubes[2], kEdge), *probes);
            uint32_t seed = 11;
            auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return (float)(seed >> 8) / (float)(1u << 24); };
            for (int i = 0; i < kRenderers; ++i)
            {
                const Vector3f base(0.2F + next() * (kCubes[0] * kEdge - 0.4F), 0.2F + next() * (kCubes[1] * kEdge - 0.4F),
                                    0.2F + next() * (kCubes[2] * kEdge - 0.4F));
                const Vector3f step(next() * 0.2F - 0.1F, next() * 0.2F - 0.1F, next() * 0.2F - 0.1F);
                // Two places a frame apart; the cells holding each, found by
                // walks from cell 0, are the baseline's known cells.
                for (int phase = 0; phase < 2; ++phase)
                {
                    const Vector3f position = phase == 0 ? base : base + step;
                    positions[phase].push_back(position);
                    int index = 0;
                    Vector4f weights;
                    float t;
                    int steps;
                    probes->GetData().GetLightProbeInterpolationWeights(position, index, weights, t, steps);
                    cells[phase].push_back(index);
                }
                cached.push_back(cells[0].back());
            }
            // The steps a frame's move costs the walk, on average.
            int total = 0;
            for (int i = 0; i < kRenderers; ++i)
            {
                int index = cells[0][(size_t)i];
                Vector4f weights;
                float t;
                int steps;
                probes->GetData().GetLightProbeInterpolationWeights(positions[1][(size_t)i], index, weights, t, steps);
                total += steps;
            }
            stepsPerMove = (double)total / kRenderers;
        }
        double stepsPerMove = 0.0;
        LightProbes* probes;
        std::vector<Vector3f> positions[2];
        std::vector<int> cells[2];
        std::vector<int> cached;
    };

    Fixture& GetFixture()
    {
        static Fixture fixture;
        return fixture;
    }

    void BM_LightProbeInterpolation(benchmark::State& state)
    {
        Fixture& f = GetFixture();
        const LightProbes& probes = *f.probes;
        int phase = 0;
        for (auto _ : state)
        {
            phase ^= 1;
            const std::vector<Vector3f>& positions = f.positions[phase];
            float sum = 0.0F;
            for (int i = 0; i < kRenderers; ++i)
            {
                Vector4f weights;
                float t;
                SphericalHarmonicsL2 sh;
                probes.GetInterpolatedLightProbe(positions[(size_t)i], 0.0F, f.cached[(size_t)i], weights, t, sh);
                sum += sh.sh[0] + sh.sh[26];
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * kRenderers);
        state.counters["walk_steps_per_move"] = f.stepsPerMove;
    }
    BENCHMARK(BM_LightProbeInterpolation);

    void BM_LightProbeInterpolation_Baseline(benchmark::State& state)
    {
        Fixture& f = GetFixture();
        const LightProbes::LightProbeData& data = f.probes->GetData();
        const Tetrahedron* cells = data.m_Tetrahedralization.m_Tetrahedra.data();
        const Vector3f* probePositions = data.m_Positions.data();
        const SphericalHarmonicsL2* baked = f.probes->GetBakedCoefficients().data();
        int phase = 0;
        for (auto _ : state)
        {
            phase ^= 1;
            const std::vector<Vector3f>& positions = f.positions[phase];
            const std::vector<int>& known = f.cells[phase];
            float sum = 0.0F;
            for (int i = 0; i < kRenderers; ++i)
            {
                const Tetrahedron& cell = cells[known[(size_t)i]];
                const Matrix3x4f& m = cell.matrix;
                const Vector3f d = positions[(size_t)i] - probePositions[cell.indices[3]];
                float w[4];
                w[0] = m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
                w[1] = m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
                w[2] = m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z;
                w[3] = 1.0F - w[0] - w[1] - w[2];
                SphericalHarmonicsL2 sh;
                sh.SetZero();
                for (int v = 0; v < 4; ++v)
                    sh.AddWeighted(baked[cell.indices[v]], w[v]);
                sum += sh.sh[0] + sh.sh[26];
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * kRenderers);
    }
    BENCHMARK(BM_LightProbeInterpolation_Baseline);
}
