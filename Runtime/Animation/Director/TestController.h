#pragma once
// Animator controllers made in code for tests, benchmarks and the fuzz
// target: parameters with defaults, layers with weights and blending, and
// their state machines (TestStateMachine.h) become a ControllerConstant in
// the allocator (a chained allocator frees it whole).

#include <vector>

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
