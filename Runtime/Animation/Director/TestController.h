#pragma once
// Animator controllers made in code for tests, benchmarks and the fuzz
// target: parameters with defaults, layers with weights and blending, and
// their state machines (TestStateMachine.h) become a ControllerConstant in
// the allocator (a chained allocator frees it whole); TestAnimatorController
// is a controller asset around one, with its clips' merged bindings.

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/zevuvaz/animation/Controller.h"
#include "Runtime/zevuvaz/statemachine/TestStateMachine.h"

namespace zevuvaz
{
namespace animation
{
struct TestParameter
{
    uint32_t id;
    uint32_t type;  // kValueFloat, kValueInt, kValueBool or kValueTrigger
    float defaultValue = 0.0F;
};

struct TestLayer
{
    uint32_t stateMachine = 0;
    uint32_t motionSet = 0;
    float defaultWeight = 1.0F;
    bool additive = false;
    bool syncedLayerAffectsTiming = false;
};

struct TestController
{
    std::vector<TestParameter> parameters;
    std::vector<TestLayer> layers;
    std::vector<statemachine::TestStateMachine> stateMachines;
};

// The layout of the parameters: each type numbered on its own.
inline ValueArrayConstant* MakeTestParameterLayout(const std::vector<TestParameter>& parameters, memory::Allocator& alloc)
{
    ValueArrayConstant* layout = CreateValueArrayConstant(kValueFloat, (uint32_t)parameters.size(), alloc);
    uint32_t next[16] = {};
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const uint32_t kind = parameters[i].type == kValueTrigger ? kValueBool : parameters[i].type;
        layout->m_ValueArray[i].m_ID = parameters[i].id;
        layout->m_ValueArray[i].m_Type = parameters[i].type;
        layout->m_ValueArray[i].m_Index = next[kind % 16]++;
    }
    return layout;
}

inline ControllerConstant* MakeTestController(const TestController& d, memory::Allocator& alloc)
{
    ControllerConstant* controller = alloc.Construct<ControllerConstant>(8);
    ValueArrayConstant* layout = MakeTestParameterLayout(d.parameters, alloc);
    controller->m_Values.Set(layout);
    ValueArray* defaults = CreateValueArray(layout, alloc);
    for (size_t i = 0; i < d.parameters.size(); ++i)
    {
        const ValueConstant& entry = layout->m_ValueArray[i];
        const float value = d.parameters[i].defaultValue;
        if (entry.m_Type == kValueFloat)
            defaults->m_FloatValues[entry.m_Index] = value;
        else if (entry.m_Type == kValueInt)
            defaults->m_IntValues[entry.m_Index] = (int32_t)value;
        else
            defaults->m_BoolValues[entry.m_Index] = value != 0.0F;
    }
    controller->m_DefaultValues.Set(defaults);
    controller->m_LayerCount = (uint32_t)d.layers.size();
    OffsetPtr<LayerConstant>* layers = alloc.ConstructArray<OffsetPtr<LayerConstant> >(d.layers.size(), 8);
    controller->m_LayerArray.Set(layers);
    for (size_t i = 0; i < d.layers.size(); ++i)
    {
        LayerConstant* layer = alloc.Construct<LayerConstant>(8);
        layer->m_StateMachineIndex = d.layers[i].stateMachine;
        layer->m_StateMachineMotionSetIndex = d.layers[i].motionSet;
        layer->m_BodyMask = human::FullBodyMask();
        layer->m_LayerBlendingMode = d.layers[i].additive ? kLayerBlendingModeAdditive : kLayerBlendingModeOverride;
        layer->m_DefaultWeight = d.layers[i].defaultWeight;
        layer->m_SyncedLayerAffectsTiming = d.layers[i].syncedLayerAffectsTiming;
        layers[i].Set(layer);
    }
    controller->m_StateMachineCount = (uint32_t)d.stateMachines.size();
    OffsetPtr<statemachine::StateMachineConstant>* machines =
        alloc.ConstructArray<OffsetPtr<statemachine::StateMachineConstant> >(d.stateMachines.size(), 8);
    controller->m_StateMachineArray.Set(machines);
    for (size_t i = 0; i < d.stateMachines.size(); ++i)
        machines[i].Set(statemachine::MakeTestStateMachine(d.stateMachines[i], alloc));
    return controller;
}
}
}

namespace zevuvaz
{
namespace animation
{
// One layer whose one state is a 1D blend tree over clips 0, 1 and 2 at
// thresholds 0, 1 and 2, driven by a float parameter starting at value.
inline TestController TestBlend1dController(uint32_t parameter, float value)
{
    TestController description;
    description.parameters = {{parameter, kValueFloat, value}};
    description.layers = {{}};
    statemachine::TestState state;
    TestBlendNode root;
    root.parameter = parameter;
    root.thresholds = {0.0F, 1.0F, 2.0F};
    root.children = {1, 2, 3};
    state.tree = {root, TestLeaf(0), TestLeaf(1), TestLeaf(2)};
    statemachine::TestStateMachine machine;
    machine.states = {state};
    description.stateMachines = {machine};
    return description;
}
}
}

// A controller asset made in code: Build gives it a controller and the clips
// its blend-tree leaves index. Create it with CreateObjectFromCode.
class TestAnimatorController : public RuntimeAnimatorController
{
public:
    TestAnimatorController(MemLabelIdentifier label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode), m_Arena(4096) {}
    ~TestAnimatorController() override { ZuvevEngine::Animation::DestroyAnimationSetBindings(m_Bindings, m_Arena); }
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }

    void Build(const zevuvaz::animation::TestController& description, const std::vector<AnimationClip*>& clips)
    {
        m_Constant = zevuvaz::animation::MakeTestController(description, m_Arena);
        m_Clips = clips;
        m_Bindings = ZuvevEngine::Animation::CreateAnimationSetBindings(m_Clips.data(), m_Clips.size(), m_Constant->m_LayerCount,
                                                                         m_Constant->m_Values.Get(), m_Arena);
    }
    // Another constant in place of the current one (a playable rebuilds on its next sync).
    void Rebuild(const zevuvaz::animation::TestController& description)
    {
        m_Constant = zevuvaz::animation::MakeTestController(description, m_Arena);
    }

    // The behaviours of states and state machines, and which key names which.
    void SetBehaviours(const std::vector<PPtr<MonoBehaviour>>& behaviours, const StateMachineBehaviourVectorDescription& description)
    {
        m_Behaviours = behaviours;
        m_Description = description;
    }

    const zevuvaz::animation::ControllerConstant* GetAsset() override { return m_Constant; }
    const ZuvevEngine::Animation::AnimationSetBindings* GetAnimationSetBindings() override { return m_Bindings; }
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override
    {
        std::vector<PPtr<AnimationClip>> clips;
        for (AnimationClip* clip : m_Clips)
            clips.push_back(PPtr<AnimationClip>(clip));
        return clips;
    }
    const std::vector<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const override { return m_Behaviours; }
    const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const override { return &m_Description; }
    const zevuvaz::statemachine::ClipOverride* GetClipOverrides(uint32_t& count) const override
    {
        count = 0;
        return nullptr;
    }

private:
    zevuvaz::memory::ChainedAllocator m_Arena;
    zevuvaz::animation::ControllerConstant* m_Constant = nullptr;
    ZuvevEngine::Animation::AnimationSetBindings* m_Bindings = nullptr;
    std::vector<AnimationClip*> m_Clips;
    std::vector<PPtr<MonoBehaviour>> m_Behaviours;
    StateMachineBehaviourVectorDescription m_Description;
};
