// Culling 10,000 spheres in 4 groups with 3 distance bands through the
// manager's jobs (scheduled, run and waited for on the calling thread: no
// workers), against one plain loop with the same sphere-plane test and band
// counts writing the same state bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Camera/Camera.h"

namespace
{
    const int kGroups = 4;
    const int kSpheresPerGroup = 2500;
    const float kBands[3] = { 10.0F, 30.0F, 60.0F };

    struct GroupsFixture
    {
        GroupsFixture()
        {
            systeminfo::SetProcessorCountOverride(1);
            CreateJobSystem();
            camera = CreateObjectFromCode<Camera>();
            SetPerspectiveCullingPlanes(view, 60.0F, 1.5F, 0.3F, 100.0F);
            uint32_t seed = 7;
            auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return (float)(seed >> 8) / (float)(1u << 24); };
            spheres.resize(kGroups);
            for (int g = 0; g < kGroups; ++g)
            {
                for (int i = 0; i < kSpheresPerGroup; ++i)
                    spheres[g].push_back(Vector4f(next() * 160 - 80, next() * 160 - 80, next() * 200 - 150, next() * 2));
                CullingGroup* group = new CullingGroup;
                group->SetTargetCamera(camera);
                group->SetBoundingSpheres(spheres[g].data(), kSpheresPerGroup);
                group->SetDistanceBands(kBands, 3);
                group->SetReferencePoint(Vector3f(0, 0, 0));
                groups.push_back(group);
            }
            plainStates.resize(kGroups, std::vector<uint8_t>(kSpheresPerGroup));
        }
        Camera* camera;
        SceneCullingParameters view;
        std::vector<std::vector<Vector4f>> spheres;
        std::vector<CullingGroup*> groups;
        std::vector<std::vector<uint8_t>> plainStates;
    };

    // Made once and kept for the process.
    GroupsFixture& Fixture()
    {
        static GroupsFixture* s_Fixture = new GroupsFixture;
        return *s_Fixture;
    }
}

static void BM_CullingGroups(benchmark::State& state)
{
    GroupsFixture& f = Fixture();
    CullingGroupManager& manager = *GetCullingGroupManagerPtr();
    for (auto _ : state)
    {
        JobFence fence;
        manager.ScheduleCullingAllGroups(f.view, *f.camera, nullptr, JobFence(), fence);
        SyncFence(fence);
        benchmark::DoNotOptimize(f.groups[0]->GetStates());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kSpheresPerGroup);
}
BENCHMARK(BM_CullingGroups);

static void BM_CullingGroups_Baseline(benchmark::State& state)
{
    GroupsFixture& f = Fixture();
    float squaredBands[3];
    for (int b = 0; b < 3; ++b)
        squaredBands[b] = kBands[b] * kBands[b];
    for (auto _ : state)
    {
        for (int g = 0; g < kGroups; ++g)
        {
            const Vector4f* spheres = f.spheres[g].data();
            uint8_t* states = f.plainStates[g].data();
            for (int i = 0; i < kSpheresPerGroup; ++i)
            {
                const Vector4f& s = spheres[i];
                const float q = s.x * s.x + s.y * s.y + s.z * s.z - s.w * s.w;
                int band = 0;
                for (int b = 0; b < 3; ++b)
                    band += squaredBands[b] < q ? 1 : 0;
                const bool inside = IntersectSpherePlaneBoundsOptimized(s, f.view.optimizedCullingPlanes, f.view.optimizedCullingPlaneCount);
                const bool visible = inside && band < 3;
                states[i] = (uint8_t)(band | (visible ? kCullingStateVisible : 0));
            }
        }
        benchmark::DoNotOptimize(f.plainStates[0].data());
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kSpheresPerGroup);
}
BENCHMARK(BM_CullingGroups_Baseline);
