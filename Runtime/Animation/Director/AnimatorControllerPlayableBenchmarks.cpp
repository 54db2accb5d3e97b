// BM_ControllerEvaluate: one frame of 256 animator controller playables,
// each one layer whose state is a 1D blend tree over three clips of 300
// dense curves (100 transform positions): every controller's state machine
// evaluated (PrepareFrame), then its graph evaluated into a node state
// (begin, ProcessAnimation, end). The parameter puts the tree between its
// first two clips.
// Baseline: the same three clips sampled with EvaluateClip at the same time
// and the weighted ones blended with the same 1D weights into plain arrays
// of 100 positions, 256 times.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationBenchmarkSupport.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/Misc/DestroyObject.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace zevuvaz::statemachine;

namespace
{
const int kControllers = 256;
const uint32_t kTransforms = 100;
const uint32_t kCurves = 3 * kTransforms;
const int32_t kFrames = 31;
const uint32_t kBlend = 1;
const float kStep = 1.0F / 60.0F;

// A one-second looping clip of dense position curves, 30 frames a second, bound to 100 transforms.
AnimationClip* MakeClip(float phase)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    Object::AllocateAndAssignInstanceID(clip);
    memory::ChainedAllocator& arena = clip->GetBlobAllocator();
    ClipMuscleConstant* record = CreateClipMuscleConstant(arena);
    Clip* runtime = arena.Construct<Clip>(8);
    runtime->m_DenseClip.m_FrameCount = kFrames;
    runtime->m_DenseClip.m_CurveCount = kCurves;
    runtime->m_DenseClip.m_SampleRate = 30.0F;
    runtime->m_DenseClip.m_SampleArraySize = kFrames * kCurves;
    float* samples = arena.ConstructArray<float>(kFrames * kCurves, 4);
    for (int32_t f = 0; f < kFrames; ++f)
        for (uint32_t c = 0; c < kCurves; ++c)
            samples[f * kCurves + c] = phase + 0.01F * (float)f + 0.001F * (float)c;
    runtime->m_DenseClip.m_SampleArray.Set(samples);
    record->m_Clip.Set(runtime);
    record->m_StartTime = 0.0F;
    record->m_StopTime = 1.0F;
    record->m_LoopTime = true;
    clip->m_MuscleClip = record;
    clip->m_MuscleClipSize = 4096;
    for (uint32_t t = 0; t < kTransforms; ++t)
    {
        ZuvevEngine::Animation::GenericBinding binding;
        binding.classID = 4;
        binding.attribute = ZuvevEngine::Animation::kBindPosition;
        binding.path = t + 1;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
    }
    return clip;
}

struct Scene
{
    std::vector<AnimationClip*> clips;
    TestAnimatorController* controller = nullptr;

    Scene()
    {
        InitializeAnimationBenchmarkClasses();
        for (float phase : {0.0F, 1.0F, 2.0F})
            clips.push_back(MakeClip(phase));
        controller = CreateObjectFromCode<TestAnimatorController>();
        controller->Build(TestBlend1dController(kBlend, 0.25F), clips);
    }
    ~Scene()
    {
        DestroySingleObject(controller);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
    }
};

void BM_ControllerEvaluate(benchmark::State& state)
{
    Scene scene;
    memory::ZevuvazAllocator alloc(kMemAnimation);
    const AnimationSet& set = *scene.controller->GetAnimationSetBindings()->animationSet;
    ValueArray* defaults = CreateValueArray(set.m_DynamicFullValuesConstant, alloc);
    AnimationPlayableEvaluationConstant constant;
    constant.m_ValueConstant = set.m_DynamicFullValuesConstant;
    constant.m_DefaultValues = defaults;
    constant.m_ClipBindings = set.m_ClipConstArray;
    constant.m_ClipCount = set.m_ClipCount;
    constant.m_UseSetCurveCounts = true;
    AvatarInput timing;
    timing.m_DeltaTime = kStep;
    AnimationPlayableEvaluationInput input;
    input.m_Timing = &timing;
    std::vector<AnimatorControllerPlayable*> playables;
    std::vector<AnimationNodeState*> outputs;
    for (int i = 0; i < kControllers; ++i)
    {
        AnimatorControllerPlayable* playable = AnimationPlayable::Create<AnimatorControllerPlayable>(alloc);
        playable->SetAnimatorController(scene.controller);
        playables.push_back(playable);
        outputs.push_back(CreateAnimationNodeState(constant.m_ValueConstant, false, false, true, alloc));
    }
    FrameData frame;
    for (auto _ : state)
    {
        frame.previousTime = frame.time;
        frame.time += kStep;
        ++frame.frameId;
        for (int i = 0; i < kControllers; ++i)
        {
            AnimatorControllerPlayable& playable = *playables[i];
            playable.PrepareFrame(frame, nullptr);
            playable.AnimationPlayableAllocateRecursive(constant);
            AnimationPlayableEvaluationOutput output{outputs[i]};
            AnimationPlayableEvaluateBegin(constant, input, output);
            playable.ProcessAnimation(constant, input, output);
            AnimationPlayableEvaluateEnd(constant, input, output);
        }
        benchmark::DoNotOptimize(outputs[kControllers - 1]->m_Values->m_PositionValues[kTransforms - 1]);
    }
    for (int i = 0; i < kControllers; ++i)
    {
        playables[i]->DestroyRecursive(alloc);
        DestroyAnimationNodeState(outputs[i], alloc);
    }
    DestroyValueArray(defaults, alloc);
}
BENCHMARK(BM_ControllerEvaluate)->Unit(benchmark::kMicrosecond);

void BM_ControllerEvaluate_Baseline(benchmark::State& state)
{
    Scene scene;
    ThreeClipSampler sampler(scene.clips.data(), kCurves);
    std::vector<math::float4> blended((size_t)kControllers * kTransforms);
    float time = 0.0F;
    for (auto _ : state)
    {
        time += kStep;
        const float clipTime = time - (float)(int)time;
        for (int i = 0; i < kControllers; ++i)
        {
            float weights[3];
            sampler.Weights(0.25F, weights);
            math::float4* out = &blended[(size_t)i * kTransforms];
            for (uint32_t t = 0; t < kTransforms; ++t)
                out[t] = math::float4(0.0F);
            for (int c = 0; c < 3; ++c)
            {
                if (!(weights[c] > 0.0F))
                    continue;
                const float* v = sampler.Sample(c, clipTime);
                const math::float4 w(weights[c]);
                for (uint32_t t = 0; t < kTransforms; ++t)
                    out[t] += w * math::float4(v[3 * t], v[3 * t + 1], v[3 * t + 2], 0.0F);
            }
        }
        benchmark::DoNotOptimize(blended.back());
    }
}
BENCHMARK(BM_ControllerEvaluate_Baseline)->Unit(benchmark::kMicrosecond);
}


