#include "Runtime/zevuvaz/animation/Controller.h"

#include <algorithm>
#include <new>

#include "Runtime/Serialize/AllowNameConversions.h"

using namespace zevuvaz::statemachine;

namespace zevuvaz
{
namespace animation
{
void ControllerConstant::InitializeClass()
{
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
}

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& alloc)
{
    ControllerInput* input = alloc.Construct<ControllerInput>(8);
    if (input == nullptr)
        return nullptr;
    input->m_Speed = 1.0F;
    if (constant.m_LayerCount != 0)
    {
        void* layers = alloc.Allocate(sizeof(StateMachineInput) * constant.m_LayerCount, alignof(StateMachineInput));
        if (layers == nullptr)
        {
            alloc.Deallocate(input);
            return nullptr;
        }
        input->m_LayerInputs = static_cast<StateMachineInput*>(layers);
        for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
            new (&input->m_LayerInputs[i]) StateMachineInput();
    }
    return input;
}

void DestroyControllerInput(ControllerInput* input, memory::Allocator& alloc)
{
    if (input == nullptr)
        return;
    alloc.Deallocate(input->m_LayerInputs);
    alloc.Deallocate(input);
}

ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& alloc)
{
    ControllerMemory* memory = alloc.Construct<ControllerMemory>(8);
    if (memory == nullptr)
        return nullptr;
    memory->m_LayerCount = constant.m_LayerCount;
    memory->m_StateMachineCount = constant.m_StateMachineCount;
    bool failed = false;
    if (constant.m_StateMachineCount != 0)
    {
        memory->m_StateMachineMemory.Set(alloc.ConstructArray<OffsetPtr<StateMachineMemory> >(constant.m_StateMachineCount, 8));
        failed |= memory->m_StateMachineMemory.IsNull();
    }
    if (constant.m_LayerCount != 0)
    {
        memory->m_LayerWeights.Set(alloc.ConstructArray<float>(constant.m_LayerCount, 4));
        failed |= memory->m_LayerWeights.IsNull();
    }
    ValueArray* values = CreateValueArray(constant.m_Values.Get(), alloc);
    memory->m_Values.Set(values);
    failed |= values == nullptr;
    if (!failed)
    {
        if (!constant.m_DefaultValues.IsNull())
            ValueArrayCopy(constant.m_DefaultValues.Get(), values);
        for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
            memory->m_LayerWeights[i] = constant.m_LayerArray[i]->m_DefaultWeight;
        for (uint32_t i = 0; i < constant.m_StateMachineCount && !failed; ++i)
        {
            memory->m_StateMachineMemory[i].Set(CreateStateMachineMemory(*constant.m_StateMachineArray[i], alloc));
            failed = memory->m_StateMachineMemory[i].IsNull();
        }
    }
    if (failed)
    {
        DestroyControllerMemory(memory, alloc);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; !memory->m_StateMachineMemory.IsNull() && i < memory->m_StateMachineCount; ++i)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[i].Get(), alloc);
    DestroyValueArray(memory->m_Values.Get(), alloc);
    alloc.Deallocate(memory->m_LayerWeights.Get());
    alloc.Deallocate(memory->m_StateMachineMemory.Get());
    alloc.Deallocate(memory);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& alloc)
{
    ControllerWorkspace* workspace = alloc.Construct<ControllerWorkspace>(8);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machines = constant.m_StateMachineCount;
    workspace->m_StateMachineCount = machines;
    workspace->m_StateMachineWorkspace = alloc.ConstructArray<StateMachineWorkspace*>(machines, 8);
    workspace->m_StateMachineOutput = alloc.ConstructArray<StateMachineOutput*>(machines, 8);
    bool failed = machines != 0 && (workspace->m_StateMachineWorkspace == nullptr || workspace->m_StateMachineOutput == nullptr);
    uint32_t motionSets = 0;
    for (uint32_t i = 0; i < machines; ++i)
        motionSets = std::max(motionSets, constant.m_StateMachineArray[i]->motionSetCount);
    if (!failed && motionSets != 0)
    {
        workspace->m_MotionSetWeights = alloc.ConstructArray<float>(motionSets, 4);
        failed = workspace->m_MotionSetWeights == nullptr;
    }
    for (uint32_t i = 0; i < machines && !failed; ++i)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[i];
        workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(machine, alloc);
        workspace->m_StateMachineWorkspace[i] = CreateStateMachineWorkspace(machine, GetMaxBlendTreeNodeCount(machine), alloc);
        failed = workspace->m_StateMachineOutput[i] == nullptr || workspace->m_StateMachineWorkspace[i] == nullptr;
    }
    uint32_t bools = 0;
    const ValueArrayConstant* values = constant.m_Values.Get();
    for (uint32_t i = 0; values != nullptr && i < values->m_Count; ++i)
        if (values->m_ValueArray[i].m_Type == kValueBool || values->m_ValueArray[i].m_Type == kValueTrigger)
            ++bools;
    if (!failed && bools != 0)
    {
        workspace->m_ConsumedTriggers = alloc.ConstructArray<bool>(bools, 1);
        failed = workspace->m_ConsumedTriggers == nullptr;
    }
    if (failed)
    {
        DestroyControllerWorkspace(workspace, alloc);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& alloc)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        if (workspace->m_StateMachineOutput != nullptr)
            DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], alloc);
        if (workspace->m_StateMachineWorkspace != nullptr)
            DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[i], alloc);
    }
    alloc.Deallocate(workspace->m_MotionSetWeights);
    alloc.Deallocate(workspace->m_ConsumedTriggers);
    alloc.Deallocate(workspace->m_StateMachineWorkspace);
    alloc.Deallocate(workspace->m_StateMachineOutput);
    alloc.Deallocate(workspace);
}

void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    alloc.Deallocate(constant->m_LayerArray.Get());
    alloc.Deallocate(constant->m_StateMachineArray.Get());
    alloc.Deallocate(constant);
}
}
}
