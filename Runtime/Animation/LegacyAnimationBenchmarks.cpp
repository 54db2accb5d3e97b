// BM_LegacyAnimationUpdate: one frame of the animation manager over 100
// Animation components, each cross-fading two repeating states whose clips
// animate the positions and rotations of its 8 children (8 position and 8
// rotation curves of 4 cubic keys each).
// Baseline: the same curves evaluated with EvaluateClamp at the states'
// wrapped times, weighted, the rotations summed with sign correction and
// normalised, written to the same transforms without notification and each
// child told once, in plain loops. Both advance the time manager by one
// frame of 1/64 s per iteration.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBenchmarkSupport.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"

namespace
{
const int kComponents = 100;
const int kChildren = 8;
const float kClipLength = 2.0F;

AnimationClip* NewClip(const char* name, float phase)
{
    auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    clip->m_Legacy = true;
    clip->m_WrapMode = kWrapRepeat;
    for (int c = 0; c < kChildren; ++c)
    {
        const std::string path = "C" + std::to_string(c);
        AnimationClip::Vector3Curve position;
        position.path = path.c_str();
        AnimationClip::QuaternionCurve rotation;
        rotation.path = path.c_str();
        for (int k = 0; k < 4; ++k)
        {
            const float t = kClipLength * (float)k / 3.0F;
            const float a = phase + 0.7F * (float)k + 0.1F * (float)c;
            AnimationCurveVec3::Keyframe p(t, Vector3f(std::sin(a), std::cos(a), 0.5F * a));
            p.inSlope = p.outSlope = Vector3f(0.3F, -0.2F, 0.1F);
            position.curve.AddKey(p);
            AnimationCurveQuat::Keyframe q(t, Normalize(Quaternionf(0.1F * a, std::sin(a), 0.2F, 1.0F)));
            q.inSlope = q.outSlope = Quaternionf(0.05F, 0.0F, -0.05F, 0.0F);
            rotation.curve.AddKey(q);
        }
        clip->m_PositionCurves.push_back(position);
        clip->m_RotationCurves.push_back(rotation);
    }
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    return clip;
}

struct Scene
{
    ScopedManualTimeSource clock;
    TimeManager* time = nullptr;
    AnimationClip* a = nullptr;
    AnimationClip* b = nullptr;
    std::vector<Zuvev::GameObject*> roots;
    std::vector<Animation*> animations;

    Scene()
    {
        InitializeAnimationBenchmarkClasses();
        Object* object = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
        time = dynamic_instanceID_cast_object<TimeManager>(object);
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
        StartTimeManagerAtZero(*time);
        a = NewClip("A", 0.0F);
        b = NewClip("B", 1.3F);
        for (int i = 0; i < kComponents; ++i)
        {
            Zuvev::GameObject* root = NewBenchmarkGameObject("Root", nullptr);
            for (int c = 0; c < kChildren; ++c)
                NewBenchmarkGameObject("C" + std::to_string(c), &root->GetComponentTransform());
            auto* animation = static_cast<Animation*>(AddComponentUnchecked(*root, Animation::GetClassIDStatic(), nullptr, nullptr, nullptr));
            animation->m_Animations.push_back(PPtr<AnimationClip>(a));
            animation->m_Animations.push_back(PPtr<AnimationClip>(b));
            animation->Play("A", 0);
            // A fade that outlasts the run: both states blend in every frame.
            animation->CrossFade("B", 1.0e6F, 0);
            roots.push_back(root);
            animations.push_back(animation);
        }
        Frame();
    }
    ~Scene()
    {
        for (Zuvev::GameObject* root : roots)
            DestroyObjectHighLevel(root);
        DestroySingleObject(a);
        DestroySingleObject(b);
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(time);
    }
    void Frame()
    {
        clock->AdvanceSeconds(1.0 / 64.0);
        time->Update();
    }
};

void BM_LegacyAnimationUpdate(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        scene.Frame();
        GetAnimationManager().Update();
    }
    benchmark::DoNotOptimize(scene.roots[0]->GetComponentTransform().GetChild(0).GetLocalPosition());
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LegacyAnimationUpdate);

void BM_LegacyAnimationUpdate_Baseline(benchmark::State& state)
{
    Scene scene;
    struct Child
    {
        Transform* transform;
        const AnimationCurveVec3* positions[2];
        const AnimationCurveQuat* rotations[2];
    };
    std::vector<Child> children;
    for (Zuvev::GameObject* root : scene.roots)
        for (int c = 0; c < kChildren; ++c)
            children.push_back(Child{&root->GetComponentTransform().GetChild(c),
                                     {&scene.a->m_PositionCurves[(size_t)c].curve, &scene.b->m_PositionCurves[(size_t)c].curve},
                                     {&scene.a->m_RotationCurves[(size_t)c].curve, &scene.b->m_RotationCurves[(size_t)c].curve}});
    double times[2] = {0.0, 0.0};
    const float weights[2] = {0.5F, 0.5F};
    for (auto _ : state)
    {
        // The same frame advance as ours: both pay for it.
        scene.Frame();
        const float dt = 1.0F / 64.0F;
        float wrapped[2];
        for (int s = 0; s < 2; ++s)
        {
            times[s] += dt;
            wrapped[s] = (float)std::fmod(times[s], (double)kClipLength);
        }
        for (Child& child : children)
        {
            Vector3f position(0, 0, 0);
            Quaternionf rotation(0, 0, 0, 0);
            for (int s = 0; s < 2; ++s)
            {
                position += child.positions[s]->EvaluateClamp(wrapped[s]) * weights[s];
                const Quaternionf q = child.rotations[s]->EvaluateClamp(wrapped[s]);
                rotation += Dot(rotation, q) < 0.0F ? q * -weights[s] : q * weights[s];
            }
            const float length = std::sqrt(Dot(rotation, rotation));
            rotation = length < 0.00001F ? Quaternionf::identity() : rotation / length;
            child.transform->SetLocalPositionOnCompareWithoutNotification(position);
            child.transform->SetLocalRotationOnCompareWithoutNotification(rotation);
            child.transform->SendTransformChanged(kPositionChanged | kRotationChanged);
        }
    }
    benchmark::DoNotOptimize(children[0].transform->GetLocalPosition());
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_LegacyAnimationUpdate_Baseline);
}
