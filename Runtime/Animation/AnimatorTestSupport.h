#pragma once
// Test support for animators: clips made in code whose runtime clip holds
// constant curves only (each binding held at one value), and a scene fixture
// that drives animators through both director passes frame by frame.

#include <map>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/zevuvaz/CRCKey.h"

namespace AnimatorTest
{
inline ZuvevEngine::Animation::GenericBinding TransformCurve(const char* path, uint32_t bindType)
{
    ZuvevEngine::Animation::GenericBinding binding;
    binding.path = zevuvaz::crc32(path);
    binding.attribute = bindType;
    binding.classID = 4;
    return binding;
}

// A one-second clip holding each binding at its values (as many per binding as its type has curves).
inline AnimationClip* MakeConstantClip(const std::vector<ZuvevEngine::Animation::GenericBinding>& bindings, const std::vector<float>& constants)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    Object::AllocateAndAssignInstanceID(clip);
    GiveMuscleClip(*clip);
    std::fill(clip->m_MuscleClip->m_IndexArray, clip->m_MuscleClip->m_IndexArray + zevuvaz::animation::s_ClipMuscleCurveCount, -1);
    clip->m_MuscleClip->m_StartTime = 0.0F;
    clip->m_MuscleClip->m_StopTime = 1.0F;
    clip->m_MuscleClip->m_ValueArrayDeltaCount = 0;
    zevuvaz::animation::Clip& runtime = *clip->m_MuscleClip->m_Clip;
    runtime.m_DenseClip.m_CurveCount = 0;
    runtime.m_DenseClip.m_FrameCount = 0;
    runtime.m_DenseClip.m_SampleArraySize = 0;
    runtime.m_ConstantClip.curveCount = (uint32_t)constants.size();
    float* data = clip->GetBlobAllocator().ConstructArray<float>(constants.size(), 4);
    std::copy(constants.begin(), constants.end(), data);
    runtime.m_ConstantClip.data.Set(data);
    clip->m_ClipBindingConstant.genericBindings.assign(bindings.data(), bindings.data() + bindings.size());
    return clip;
}

// Game objects, clips and controllers made by the test, and a frame driver:
// the controller playable's prepare (the director's), then both passes.
class AnimatorFixture : public SceneTest::SceneFixture
{
protected:
    void TearDown() override
    {
        SceneFixture::TearDown();
        for (TestAnimatorController* controller : m_Controllers)
            DestroySingleObject(controller);
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
        m_Controllers.clear();
        m_Clips.clear();
    }

    AnimationClip* Clip(const std::vector<ZuvevEngine::Animation::GenericBinding>& bindings, const std::vector<float>& constants)
    {
        m_Clips.push_back(MakeConstantClip(bindings, constants));
        return m_Clips.back();
    }

    TestAnimatorController* Controller(const zevuvaz::animation::TestController& description, const std::vector<AnimationClip*>& clips)
    {
        TestAnimatorController* controller = CreateObjectFromCode<TestAnimatorController>();
        controller->Build(description, clips);
        m_Controllers.push_back(controller);
        return controller;
    }

    // One state per clip, state i named 100 + i; state 0 goes to 1 on trigger `go` at once.
    TestAnimatorController* TwoStateController(AnimationClip* first, AnimationClip* second, uint32_t go, std::vector<zevuvaz::animation::TestParameter> more = {})
    {
        zevuvaz::animation::TestController description;
        description.parameters = {{go, zevuvaz::kValueTrigger}};
        description.parameters.insert(description.parameters.end(), more.begin(), more.end());
        description.layers = {{}};
        zevuvaz::statemachine::TestStateMachine machine;
        machine.states = {zevuvaz::statemachine::TestClipState(0, 100), zevuvaz::statemachine::TestClipState(1, 101)};
        zevuvaz::statemachine::TestTransition transition;
        transition.destination = 1;
        transition.duration = 0.0F;
        transition.conditions = {{zevuvaz::statemachine::kConditionIf, go}};
        machine.states[0].transitions = {transition};
        description.stateMachines = {machine};
        return Controller(description, {first, second});
    }

    Animator& AddAnimator(Zuvev::GameObject& gameObject, RuntimeAnimatorController* controller)
    {
        Animator& animator = Add<Animator>(gameObject, Animator::GetClassIDStatic());
        animator.SetRuntimeAnimatorController(controller);
        return animator;
    }

    // One frame of dt for the animators, in one batch.
    void Frame(std::vector<Animator*> animators, float dt = 1.0F / 60.0F, bool fk = true, bool ik = true)
    {
        FrameData& frame = m_Controller.GetFrameData();
        frame.previousTime = frame.time;
        frame.time += dt;
        ++frame.frameId;
        dynamic_array<DirectorJob> jobs(kMemTempAlloc);
        for (Animator* animator : animators)
        {
            AnimationPlayable* root = animator->GetBoundPlayable();
            if (fk && root != nullptr)
            {
                // The director's prepare, and its rebind after a change of
                // the graph since the last (the first is the binding's).
                const uint64_t hash = m_Controller.PrepareFrame(root);
                auto known = m_TopologyHashes.find(animator);
                if (known != m_TopologyHashes.end() && known->second != hash)
                    animator->PostProcessTopologyChangeMultithreaded(frame, root, -1);
                m_TopologyHashes[animator] = hash;
            }
            jobs.push_back(DirectorJob{&m_Controller, animator, -1, root, 0});
        }
        if (fk)
            Animator::BatchedFKPass(jobs);
        if (ik)
            Animator::BatchedIKPass(jobs);
    }

    PlayableController m_Controller;
    std::map<Animator*, uint64_t> m_TopologyHashes;
    std::vector<AnimationClip*> m_Clips;
    std::vector<TestAnimatorController*> m_Controllers;
};
}
