// The whole-pose global pass of a 128-node trsX skeleton against the same
// hierarchy composed as Matrix4x4f TRS products (parent × local); and the
// two-bone solver on 10,000 three-joint limbs toward reachable goals against
// a closed-form law-of-cosines solve on Vector3f and Quaternionf writing the
// same local rotations.

#include "Runtime/zevuvaz/skeleton/SkeletonDoF.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Matrix4x4.h"

using namespace zevuvaz;
using namespace zevuvaz::skeleton;
using math::float4;
using math::trsX;

namespace
{
const int kNodes = 128;

trsX RandomTransform(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0F, 1.0F), scale(0.8F, 1.25F);
    const float4 q = math::normalize(float4(unit(random), unit(random), unit(random), unit(random) + 2.0F));
    return trsX(float4(unit(random), unit(random), unit(random), 0.0F), q,
                float4(scale(random), scale(random), scale(random), 1.0F));
}

struct Hierarchy
{
    memory::ZevuvazAllocator allocator{kMemAnimation};
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    std::vector<int32_t> parents;

    explicit Hierarchy(int count)
    {
        std::mt19937 random(21);
        std::vector<uint32_t> ids;
        for (int i = 0; i < count; ++i)
        {
            // Mostly chains with branches, as in a character.
            parents.push_back(i == 0 ? -1 : (random() % 4 == 0 ? (int32_t)(random() % (unsigned)i) : i - 1));
            ids.push_back((uint32_t)i);
        }
        skeleton = CreateSkeleton((uint32_t)count, parents.data(), ids.data(), nullptr, 0, nullptr, allocator);
        local = CreateSkeletonPose<trsX>(*skeleton, allocator);
        global = CreateSkeletonPose<trsX>(*skeleton, allocator);
        for (int i = 0; i < count; ++i)
            local->m_Transforms[i] = RandomTransform(random);
    }
    ~Hierarchy()
    {
        DestroySkeletonPose(global, allocator);
        DestroySkeletonPose(local, allocator);
        DestroySkeleton(skeleton, allocator);
    }
};

void BM_SkeletonPoseComputeGlobal(benchmark::State& state)
{
    Hierarchy h(kNodes);
    for (auto _ : state)
    {
        SkeletonPoseComputeGlobal(*h.skeleton, *h.local, *h.global);
        benchmark::DoNotOptimize(h.global->m_Transforms.Get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_SkeletonPoseComputeGlobal);

void BM_SkeletonPoseComputeGlobal_Baseline(benchmark::State& state)
{
    Hierarchy h(kNodes);
    std::vector<Matrix4x4f> local(kNodes), global(kNodes);
    for (int i = 0; i < kNodes; ++i)
    {
        const trsX& x = h.local->m_Transforms[i];
        local[i].SetTRS(math::float4ToVector3(x.t), math::float4ToQuaternion(x.q), math::float4ToVector3(x.s));
    }
    for (auto _ : state)
    {
        global[0] = local[0];
        for (int i = 1; i < kNodes; ++i)
            global[i] = global[h.parents[i]] * local[i];
        benchmark::DoNotOptimize(global.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_SkeletonPoseComputeGlobal_Baseline);

const int kLimbs = 10000;

// Root, top, middle (with joint axes, bending about Z) and end of one limb.
struct Limbs
{
    memory::ZevuvazAllocator allocator{kMemAnimation};
    Skeleton* skeleton = nullptr;
    std::vector<SkeletonPose*> local, global;
    std::vector<trsX> start;  // kLimbs × 4 local transforms
    std::vector<float4> goals;

    Limbs()
    {
        const int32_t parents[4] = {-1, 0, 1, 2}, axesIndex[4] = {-1, -1, 0, -1};
        const uint32_t ids[4] = {1, 2, 3, 4};
        JointAxes axes;
        axes.m_PreRotation = math::quatIdentity();
        axes.m_PostRotation = math::quatIdentity();
        axes.m_Sign = math::float4_one();
        axes.m_MinLimit = float4(-3.1415927F);
        axes.m_MaxLimit = float4(3.1415927F);
        axes.m_BoneLength = 1.0F;
        axes.m_AxesType = kAxesTangent;
        skeleton = CreateSkeleton(4, parents, ids, axesIndex, 1, &axes, allocator);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(-1.0F, 1.0F), bend(0.3F, 1.5F), reach(0.3F, 1.8F);
        for (int i = 0; i < kLimbs; ++i)
        {
            local.push_back(CreateSkeletonPose<trsX>(*skeleton, allocator));
            global.push_back(CreateSkeletonPose<trsX>(*skeleton, allocator));
            trsX root = RandomTransform(random);
            root.s = math::float4_one();
            trsX top;
            top.q = math::normalize(float4(unit(random), unit(random), unit(random), 2.0F));
            trsX middle(float4(1.0F, 0.0F, 0.0F, 0.0F), float4(0.0F, 0.0F, std::sin(bend(random) / 2), 1.0F), math::float4_one());
            middle.q = math::normalize(middle.q);
            const trsX end(float4(1.0F, 0.0F, 0.0F, 0.0F), math::quatIdentity(), math::float4_one());
            start.insert(start.end(), {root, top, middle, end});
            const float4 direction = math::normalize(float4(unit(random), unit(random), unit(random), 0.0F));
            goals.push_back(root.t + direction * float4(reach(random)));
        }
    }
    ~Limbs()
    {
        for (int i = 0; i < kLimbs; ++i)
        {
            DestroySkeletonPose(global[i], allocator);
            DestroySkeletonPose(local[i], allocator);
        }
        DestroySkeleton(skeleton, allocator);
    }
};

void BM_TwoBoneIK(benchmark::State& state)
{
    Limbs limbs;
    for (auto _ : state)
    {
        for (int i = 0; i < kLimbs; ++i)
        {
            SkeletonPose& local = *limbs.local[i];
            SkeletonPose& global = *limbs.global[i];
            for (int n = 0; n < 4; ++n)
                local.m_Transforms[n] = limbs.start[i * 4 + n];
            SkeletonPoseComputeGlobal(*limbs.skeleton, local, global);
            Skeleton2BoneIK(*limbs.skeleton, 1, 2, 3, limbs.goals[i], 1.0F, local, global);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLimbs);
}
BENCHMARK(BM_TwoBoneIK);

struct PlainX
{
    Vector3f t;
    Quaternionf q;
};

inline PlainX Compose(const PlainX& parent, const PlainX& local)
{
    return PlainX{parent.t + RotateVectorByQuat(parent.q, local.t), Normalize(parent.q * local.q)};
}

inline Quaternionf FromTo(const Vector3f& from, const Vector3f& to)
{
    const Vector3f axis = Cross(from, to);
    const float w = Dot(from, to) + std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    return Normalize(Quaternionf(axis.x, axis.y, axis.z, w));
}

void BM_TwoBoneIK_Baseline(benchmark::State& state)
{
    Limbs limbs;
    std::vector<PlainX> start(limbs.start.size()), local(4), global(4);
    for (size_t i = 0; i < start.size(); ++i)
        start[i] = PlainX{math::float4ToVector3(limbs.start[i].t), math::float4ToQuaternion(limbs.start[i].q)};
    std::vector<Quaternionf> result(kLimbs * 2);
    for (auto _ : state)
    {
        for (int i = 0; i < kLimbs; ++i)
        {
            for (int n = 0; n < 4; ++n)
                local[n] = start[i * 4 + n];
            global[0] = local[0];
            for (int n = 1; n < 4; ++n)
                global[n] = Compose(global[n - 1], local[n]);
            const Vector3f a = global[1].t, b = global[2].t, c = global[3].t;
            const Vector3f goal = math::float4ToVector3(limbs.goals[i]);
            const float ab = Magnitude(b - a), bc = Magnitude(c - b), ac = Magnitude(c - a), ag = Magnitude(goal - a);
            const float current = std::acos(std::fmax(-1.0F, std::fmin(1.0F, (ab * ab + bc * bc - ac * ac) / (2 * ab * bc))));
            const float wanted = std::acos(std::fmax(-1.0F, std::fmin(1.0F, (ab * ab + bc * bc - ag * ag) / (2 * ab * bc))));
            const Vector3f n = Normalize(Cross(b - a, c - b));
            const Quaternionf bend = AxisAngleToQuaternion(n, current - wanted);
            const Quaternionf middleGlobal = Normalize(bend * global[2].q);
            const Quaternionf middleLocal = Normalize(Conjugate(global[1].q) * middleGlobal);
            const Vector3f newEnd = b + RotateVectorByQuat(bend, c - b);
            const Quaternionf topGlobal = Normalize(FromTo(newEnd - a, goal - a) * global[1].q);
            result[i * 2] = Normalize(Conjugate(global[0].q) * topGlobal);
            result[i * 2 + 1] = middleLocal;
        }
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLimbs);
}
BENCHMARK(BM_TwoBoneIK_Baseline);
}
