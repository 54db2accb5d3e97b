// BM_AnimatorFrame: one frame of 200 animators, each a one-layer controller
// whose state is a 1D blend tree over three clips of dense position and
// rotation curves of 30 child transforms: every controller's state machine
// prepared (the director's prepare pass), then both director passes over
// the batch (FK: evaluation, root motion, events, move; IK: writes).
// Baseline: the same three clips sampled with EvaluateClip at the same time,
// the weighted ones blended with the same 1D weights (rotations normalised)
// and written to the same transforms with Transform::SetLocalPosition and
// SetLocalRotation, 200 times.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationBenchmarkSupport.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/zevuvaz/CRCKey.h"
#include "Runtime/zevuvaz/animation/BlendTree.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace zevuvaz::statemachine;

namespace
{
const int kAnimators = 200;
const uint32_t kTransforms = 30;
const uint32_t kCurvesPerTransform = 7;  // position, then rotation
const uint32_t kCurves = kCurvesPerTransform * kTransforms;
const int32_t kFrames = 31;
const uint32_t kBlend = 1;
const float kStep = 1.0F / 60.0F;

std::string ChildName(uint32_t t) { return "Bone" + std::to_string(t); }

// A one-second looping clip, 30 frames a second: per transform a position
// and a rotation about its own axis that drift with the phase.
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
        for (uint32_t t = 0; t < kTransforms; ++t)
        {
            float* s = samples + f * kCurves + t * kCurvesPerTransform;
            s[0] = phase + 0.01F * (float)f;
            s[1] = 0.1F * (float)t;
            s[2] = -phase;
            const float half = 0.5F * (phase + 0.02F * (float)f);
            s[3] = 0.0F, s[4] = std::sin(half), s[5] = 0.0F, s[6] = std::cos(half);
        }
    runtime->m_DenseClip.m_SampleArray.Set(samples);
    record->m_Clip.Set(runtime);
    record->m_StartTime = 0.0F;
    record->m_StopTime = 1.0F;
    record->m_LoopTime = true;
    clip->m_MuscleClip = record;
    clip->m_MuscleClipSize = 4096;
    for (uint32_t t = 0; t < kTransforms; ++t)
        for (uint32_t type : {ZuvevEngine::Animation::kBindPosition, ZuvevEngine::Animation::kBindRotation})
        {
            ZuvevEngine::Animation::GenericBinding binding;
            binding.classID = 4;
            binding.attribute = type;
            binding.path = zevuvaz::crc32(ChildName(t).c_str());
            clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        }
    return clip;
}

struct Scene
{
    std::vector<AnimationClip*> clips;
    TestAnimatorController* controller = nullptr;
    std::vector<Zuvev::GameObject*> roots;
    std::vector<std::vector<Transform*>> bones;

    Scene()
    {
        InitializeAnimationBenchmarkClasses();
        for (float phase : {0.0F, 1.0F, 2.0F})
            clips.push_back(MakeClip(phase));
        controller = CreateObjectFromCode<TestAnimatorController>();
        controller->Build(TestBlend1dController(kBlend, 0.25F), clips);
        for (int i = 0; i < kAnimators; ++i)
        {
            Zuvev::GameObject* go = NewBenchmarkGameObject("Animated" + std::to_string(i), nullptr);
            roots.push_back(go);
            bones.emplace_back();
            for (uint32_t t = 0; t < kTransforms; ++t)
                bones.back().push_back(&NewBenchmarkGameObject(ChildName(t), &go->GetComponentTransform())->GetComponentTransform());
        }
    }
    ~Scene()
    {
        for (Zuvev::GameObject* root : roots)
            DestroyObjectHighLevel(root);
        DestroySingleObject(controller);
        for (AnimationClip* clip : clips)
            DestroySingleObject(clip);
    }
};

void BM_AnimatorFrame(benchmark::State& state)
{
    Scene scene;
    std::vector<Animator*> animators;
    for (Zuvev::GameObject* root : scene.roots)
    {
        Animator* animator = static_cast<Animator*>(AddComponentUnchecked(*root, Animator::GetClassIDStatic(), nullptr, nullptr, nullptr));
        animator->SetRuntimeAnimatorController(scene.controller);
        animator->Prepare();
        animators.push_back(animator);
    }
    PlayableController clock;
    dynamic_array<DirectorJob> jobs(kMemTempAlloc);
    for (Animator* animator : animators)
        jobs.push_back(DirectorJob{&clock, animator, -1, animator->GetBoundPlayable(), 0});
    for (auto _ : state)
    {
        FrameData& frame = clock.GetFrameData();
        frame.previousTime = frame.time;
        frame.time += kStep;
        ++frame.frameId;
        for (Animator* animator : animators)
            animator->GetBoundPlayable()->PrepareFrame(frame, nullptr);
        Animator::BatchedFKPass(jobs);
        Animator::BatchedIKPass(jobs);
        benchmark::DoNotOptimize(scene.bones.back().back()->GetLocalPosition());
    }
    if (scene.bones[0][0]->GetLocalPosition().y != 0.0F || scene.bones[0][1]->GetLocalPosition().y == 0.0F)
        state.SkipWithError("the animators did not write the bones");
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

void BM_AnimatorFrame_Baseline(benchmark::State& state)
{
    Scene scene;
    ThreeClipSampler sampler(scene.clips.data(), kCurves);
    float time = 0.0F;
    for (auto _ : state)
    {
        time += kStep;
        const float clipTime = time - (float)(int)time;
        for (int i = 0; i < kAnimators; ++i)
        {
            float weights[3];
            sampler.Weights(0.25F, weights);
            float blended[kCurves] = {};
            for (int c = 0; c < 3; ++c)
            {
                if (!(weights[c] > 0.0F))
                    continue;
                const float* v = sampler.Sample(c, clipTime);
                for (uint32_t k = 0; k < kCurves; ++k)
                    blended[k] += weights[c] * v[k];
            }
            for (uint32_t t = 0; t < kTransforms; ++t)
            {
                const float* b = blended + t * kCurvesPerTransform;
                scene.bones[i][t]->SetLocalPosition(Vector3f(b[0], b[1], b[2]));
                scene.bones[i][t]->SetLocalRotation(Normalize(Quaternionf(b[3], b[4], b[5], b[6])));
            }
        }
        benchmark::DoNotOptimize(scene.bones.back().back()->GetLocalPosition());
    }
}
BENCHMARK(BM_AnimatorFrame_Baseline)->Unit(benchmark::kMicrosecond);
}
