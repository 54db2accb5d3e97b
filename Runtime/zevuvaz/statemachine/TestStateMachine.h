#pragma once
// State machines made in code for tests, benchmarks and the fuzz target: a
// description of states (each with an optional blend tree for its one motion
// set), transitions with conditions, any-state transitions and selectors
// becomes a StateMachineConstant in the allocator (a chained allocator frees
// it whole).

#include <vector>

#include "Runtime/zevuvaz/animation/TestBlendTree.h"
#include "Runtime/zevuvaz/statemachine/StateMachine.h"

namespace zevuvaz
{
namespace statemachine
{
struct TestCondition
{
    uint32_t mode;
    uint32_t parameter;
    float threshold = 0.0F;
};

struct TestTransition
{
    uint32_t destination = 0;
    std::vector<TestCondition> conditions;
    float duration = 0.25F;
    float offset = 0.0F;
    float exitTime = 0.0F;
    bool hasExitTime = false;
    bool hasFixedDuration = false;
    uint32_t interruptionSource = kInterruptNone;
    bool orderedInterruption = false;
    bool canTransitionToSelf = false;
};

struct TestSelectorTransition
{
    uint32_t destination;
    std::vector<TestCondition> conditions;
};

struct TestSelector
{
    bool isEntry = true;
    uint32_t fullPathId = 0;
    std::vector<TestSelectorTransition> transitions;
};

struct TestState
{
    std::vector<animation::TestBlendNode> tree;  // empty: no blend tree
    std::vector<TestTransition> transitions;
    uint32_t nameId = 0;
    uint32_t fullPathId = 0;
    float speed = 1.0F;
    uint32_t speedParameter = 0;
    bool writeDefaultValues = true;
    bool outputFlag = false;
};

struct TestStateMachine
{
    std::vector<TestState> states;
    std::vector<TestTransition> anyState;
    std::vector<TestSelector> selectors;
    uint32_t defaultState = 0;
};

// A state playing clip `clip` of the set through a one-leaf tree.
inline TestState TestClipState(int32_t clip, uint32_t nameId)
{
    TestState state;
    state.tree = {animation::TestLeaf(clip)};
    state.nameId = state.fullPathId = nameId;
    return state;
}

inline OffsetPtr<ConditionConstant>* MakeTestConditions(const std::vector<TestCondition>& conditions, memory::Allocator& alloc)
{
    OffsetPtr<ConditionConstant>* list = alloc.ConstructArray<OffsetPtr<ConditionConstant> >(conditions.size(), 8);
    for (size_t i = 0; i < conditions.size(); ++i)
    {
        ConditionConstant* c = alloc.Construct<ConditionConstant>(8);
        *c = {conditions[i].mode, conditions[i].parameter, conditions[i].threshold};
        list[i].Set(c);
    }
    return list;
}

inline OffsetPtr<TransitionConstant>* MakeTestTransitions(const std::vector<TestTransition>& transitions, memory::Allocator& alloc)
{
    OffsetPtr<TransitionConstant>* list = alloc.ConstructArray<OffsetPtr<TransitionConstant> >(transitions.size(), 8);
    for (size_t i = 0; i < transitions.size(); ++i)
    {
        const TestTransition& d = transitions[i];
        TransitionConstant* t = alloc.Construct<TransitionConstant>(8);
        t->conditionCount = (uint32_t)d.conditions.size();
        t->conditions.Set(MakeTestConditions(d.conditions, alloc));
        t->destination = d.destination;
        t->duration = d.duration;
        t->offset = d.offset;
        t->exitTime = d.exitTime;
        t->hasExitTime = d.hasExitTime;
        t->hasFixedDuration = d.hasFixedDuration;
        t->interruptionSource = d.interruptionSource;
        t->orderedInterruption = d.orderedInterruption;
        t->canTransitionToSelf = d.canTransitionToSelf;
        list[i].Set(t);
    }
    return list;
}

inline StateMachineConstant* MakeTestStateMachine(const TestStateMachine& d, memory::Allocator& alloc)
{
    StateMachineConstant* machine = alloc.Construct<StateMachineConstant>(8);
    machine->motionSetCount = 1;
    machine->defaultState = d.defaultState;
    machine->stateCount = (uint32_t)d.states.size();
    OffsetPtr<StateConstant>* states = alloc.ConstructArray<OffsetPtr<StateConstant> >(d.states.size(), 8);
    machine->states.Set(states);
    for (size_t i = 0; i < d.states.size(); ++i)
    {
        const TestState& s = d.states[i];
        StateConstant* state = alloc.Construct<StateConstant>(8);
        states[i].Set(state);
        state->transitionCount = (uint32_t)s.transitions.size();
        state->transitions.Set(MakeTestTransitions(s.transitions, alloc));
        state->blendTreeIndexCount = 1;
        int32_t* indices = alloc.ConstructArray<int32_t>(1, 4);
        indices[0] = s.tree.empty() ? -1 : 0;
        state->blendTreeIndices.Set(indices);
        if (!s.tree.empty())
        {
            state->blendTreeCount = 1;
            OffsetPtr<animation::BlendTreeConstant>* trees = alloc.ConstructArray<OffsetPtr<animation::BlendTreeConstant> >(1, 8);
            trees[0].Set(animation::MakeTestBlendTree(s.tree, alloc));
            state->blendTrees.Set(trees);
        }
        state->nameId = s.nameId;
        state->m_PathID = s.nameId;
        state->fullPathId = s.fullPathId;
        state->speedParamId = s.speedParameter;
        state->speed = s.speed;
        state->outputFlag = s.outputFlag;
        state->writeDefaultValues = s.writeDefaultValues;
        state->loop = true;
    }
    machine->anyStateTransitionCount = (uint32_t)d.anyState.size();
    machine->anyStateTransitions.Set(MakeTestTransitions(d.anyState, alloc));
    machine->selectorCount = (uint32_t)d.selectors.size();
    OffsetPtr<SelectorStateConstant>* selectors = alloc.ConstructArray<OffsetPtr<SelectorStateConstant> >(d.selectors.size(), 8);
    machine->selectors.Set(selectors);
    for (size_t i = 0; i < d.selectors.size(); ++i)
    {
        SelectorStateConstant* selector = alloc.Construct<SelectorStateConstant>(8);
        selectors[i].Set(selector);
        selector->isEntry = d.selectors[i].isEntry;
        selector->fullPathId = d.selectors[i].fullPathId;
        selector->transitionCount = (uint32_t)d.selectors[i].transitions.size();
        OffsetPtr<SelectorTransitionConstant>* list =
            alloc.ConstructArray<OffsetPtr<SelectorTransitionConstant> >(d.selectors[i].transitions.size(), 8);
        selector->transitions.Set(list);
        for (size_t t = 0; t < d.selectors[i].transitions.size(); ++t)
        {
            SelectorTransitionConstant* transition = alloc.Construct<SelectorTransitionConstant>(8);
            transition->destination = d.selectors[i].transitions[t].destination;
            transition->conditionCount = (uint32_t)d.selectors[i].transitions[t].conditions.size();
            transition->conditions.Set(MakeTestConditions(d.selectors[i].transitions[t].conditions, alloc));
            list[t].Set(transition);
        }
    }
    return machine;
}
}
}
