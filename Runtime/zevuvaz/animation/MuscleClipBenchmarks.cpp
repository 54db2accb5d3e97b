// Root motion and humanoid evaluation of muscle clips, each against the
// plain work it adds to: 10,000 root-motion steps of a looping clip with
// seven root curves, against the same seven curves sampled with
// EvaluateClipAtIndex and inv(prev)·cur composed with Quaternionf and
// Vector3f (no loop crossings, twists or offsets); and a humanoid clip of all
// 155 rows sampled with EvaluateClip and evaluated into a pose and motion
// output, against the same sampling followed by GetHumanPose alone.

#include "Runtime/zevuvaz/animation/MuscleClip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/zevuvaz/animation/TestMuscleClip.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using math::float4;
using math::trsX;

namespace
{
const int kSteps = 10000;
const float kStep = 1.0F / 60.0F;

trsX Walk(float t)
{
    const float half = 0.7853982F * t;
    return trsX(float4(2.0F * t, 0.1F * std::sin(6.0F * t), 10.0F * t, 0.0F), float4(0.0F, std::sin(half), 0.0F, std::cos(half)),
                math::float4_one());
}

std::vector<std::pair<int32_t, RowCurveFunction> > RootRows()
{
    std::vector<std::pair<int32_t, RowCurveFunction> > rows;
    TestMuscleClip::AddTransformRows(rows, 7, Walk);
    return rows;
}

// Every one of the 155 rows: motion, root and goals as transforms, the rest waves.
std::vector<std::pair<int32_t, RowCurveFunction> > HumanRows()
{
    std::vector<std::pair<int32_t, RowCurveFunction> > rows;
    TestMuscleClip::AddTransformRows(rows, 0, Walk);
    TestMuscleClip::AddTransformRows(rows, 7, [](float t) { return mul(Walk(t), trsX(float4(0.0F, 1.0F, 0.0F, 0.0F), math::quatIdentity(), math::float4_one())); });
    for (int32_t goal = 0; goal < 4; ++goal)
        TestMuscleClip::AddTransformRows(rows, 14 + 7 * goal, [goal](float t) {
            return trsX(float4(0.2F * (float)goal, -1.0F + 0.1F * std::sin(4.0F * t), 0.3F * t, 0.0F),
                        math::normalize(float4(0.1F * t, 0.0F, 0.05F * (float)goal, 1.0F)), math::float4_one());
        });
    for (int32_t row = 42; row < s_ClipMuscleCurveCount; ++row)
        rows.emplace_back(row, [row](float t) { return 0.5F * std::sin(3.0F * t + (float)row); });
    return rows;
}

void BM_ClipRootMotion(benchmark::State& state)
{
    TestMuscleClip clip(RootRows(), 0.0F, 1.0F, 30.0F);
    ClipMuscleInput input;
    MotionOutput output;
    MotionOutputClear(output);
    for (auto _ : state)
    {
        float time = 0.0F;
        for (int i = 0; i < kSteps; ++i)
        {
            input.m_PreviousTime = time;
            time += kStep;
            input.m_Time = time;
            EvaluateClipRootMotionDeltaX(*clip.constant, input, output, *clip.memory);
        }
        benchmark::DoNotOptimize(output.m_Velocity);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_ClipRootMotion_Baseline(benchmark::State& state)
{
    TestMuscleClip clip(RootRows(), 0.0F, 1.0F, 30.0F);
    const Clip& c = *clip.constant->m_Clip;
    auto sample = [&](float clipTime, Vector3f& t, Quaternionf& q) {
        const ClipInput input{clipTime};
        float v[7];
        for (uint32_t curve = 0; curve < 7; ++curve)
            v[curve] = EvaluateClipAtIndex(c, input, *clip.memory, curve);
        t = Vector3f(v[0], v[1], v[2]);
        q = Normalize(Quaternionf(v[3], v[4], v[5], v[6]));
    };
    Vector3f velocity;
    for (auto _ : state)
    {
        float time = 0.0F;
        for (int i = 0; i < kSteps; ++i)
        {
            const float previous = time;
            time += kStep;
            Vector3f prevT, curT;
            Quaternionf prevQ, curQ;
            sample(previous - std::floor(previous), prevT, prevQ);
            sample(time - std::floor(time), curT, curQ);
            const Quaternionf inverse = Conjugate(prevQ);
            const Vector3f deltaT = RotateVectorByQuat(inverse, curT - prevT);
            const Quaternionf deltaQ = Normalize(inverse * curQ);
            velocity = deltaT / kStep;
            benchmark::DoNotOptimize(deltaQ);
        }
        benchmark::DoNotOptimize(velocity);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

struct HumanBench
{
    HumanBench() : clip(HumanRows(), 0.0F, 1.0F, 30.0F)
    {
        output = CreateClipOutput(&*clip.constant->m_Clip, alloc);
        MotionOutputClear(motion);
    }
    ~HumanBench() { DestroyClipOutput(output, alloc); }

    // Sampling at the step's current clip time.
    void Sample(const ClipMuscleInput& input)
    {
        float normalized = 0.0F, whole = 0.0F;
        const ClipMuscleConstant& c = *clip.constant;
        const float clipTime = ComputeClipTime(input.m_Time, c.m_StartTime, c.m_StopTime, c.m_CycleOffset, c.m_LoopTime,
                                               input.m_Speed, normalized, whole, input.m_Time < 0.0F);
        EvaluateClip(*c.m_Clip, ClipInput{clipTime}, *clip.memory, *output);
    }

    memory::CountingAllocator alloc;
    TestMuscleClip clip;
    ClipOutput* output = nullptr;
    MotionOutput motion;
    human::HumanPose pose;
};

const int kHumanSteps = 1000;

// Steps of 1/60 s through the clip, each handed to step with its input.
template<typename Step>
void RunHumanSteps(benchmark::State& state, HumanBench& bench, Step step)
{
    ClipMuscleInput input;
    for (auto _ : state)
    {
        float time = 0.0F;
        for (int i = 0; i < kHumanSteps; ++i)
        {
            input.m_PreviousTime = time;
            time += kStep;
            input.m_Time = time;
            step(input);
        }
        benchmark::DoNotOptimize(bench.pose.m_RootX);
        benchmark::DoNotOptimize(bench.motion.m_Velocity);
    }
    state.SetItemsProcessed(state.iterations() * kHumanSteps);
}

void BM_EvaluateClipMuscle(benchmark::State& state)
{
    HumanBench bench;
    RunHumanSteps(state, bench, [&](const ClipMuscleInput& input) {
        EvaluateClipMusclePrevTime(*bench.clip.constant, input, bench.motion, *bench.clip.memory);
        bench.Sample(input);
        EvaluateClipMuscle(*bench.clip.constant, input, bench.output->m_Values.Get(), bench.motion, bench.pose, *bench.clip.memory);
    });
}

void BM_EvaluateClipMuscle_Baseline(benchmark::State& state)
{
    HumanBench bench;
    RunHumanSteps(state, bench, [&](const ClipMuscleInput& input) {
        bench.Sample(input);
        GetHumanPose(*bench.clip.constant, bench.output->m_Values.Get(), bench.pose);
    });
}
}

BENCHMARK(BM_ClipRootMotion);
BENCHMARK(BM_ClipRootMotion_Baseline);
BENCHMARK(BM_EvaluateClipMuscle);
BENCHMARK(BM_EvaluateClipMuscle_Baseline);
