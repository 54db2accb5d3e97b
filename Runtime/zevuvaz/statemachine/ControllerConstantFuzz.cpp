// libFuzzer target: arbitrary bytes read as a state machine with its blend
// trees (ControllerConstantFuzzInput.h) and built through the test
// builder, then checked; a machine the check accepts is evaluated for the
// input's steps, its parameters set as each step says, over a set of two
// clips without runtime clips. Any crash, hang, huge allocation or
// sanitizer report is a fault.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"
#include "Runtime/zevuvaz/statemachine/ControllerConstantFuzzInput.h"

using namespace zevuvaz;
using namespace zevuvaz::statemachine;

static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    return 0;
}

namespace
{
class QuietBehaviourPlayer : public StateMachineBehaviourPlayer
{
public:
    bool IsSenderDisabled() const override { return false; }
    bool HasStateMachineBehaviours() const override { return true; }
    void FireStateMachineMessage(uint32_t, uint32_t, int32_t) override {}
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ControllerConstantFuzzInput input = ControllerConstantFuzzInput::Parse(data, size);
    memory::ChainedAllocator arena(4096);
    memory::ZevuvazAllocator playables(kMemAnimation);
    const StateMachineConstant* machine = MakeTestStateMachine(input.machine, arena);
    const uint32_t leaves = GetMaxBlendTreeLeafCount(*machine);
    if (!IsValidStateMachine(*machine, 2, leaves))
        return 0;

    animation::AnimationSet* set = animation::CreateAnimationSet(2, 1, 0, arena);
    ValueArrayConstant* parameters = animation::MakeTestParameterLayout(
        {{1, kValueFloat}, {2, kValueInt}, {3, kValueBool}, {4, kValueTrigger}}, arena);
    ValueArray* values = CreateValueArray(parameters, arena);
    StateMachineMemory* memory = CreateStateMachineMemory(*machine, arena);
    StateMachineWorkspace* workspace = CreateStateMachineWorkspace(*machine, GetMaxBlendTreeNodeCount(*machine), arena);
    StateMachineOutput* output = CreateStateMachineOutput(*machine, arena);
    if (set == nullptr || values == nullptr || memory == nullptr || workspace == nullptr || output == nullptr ||
        !CreateTransitionMixers(*output, playables))
    {
        if (output != nullptr)
            DestroyTransitionMixers(*output, playables);
        return 0;
    }
    bool consumed[2] = {};
    workspace->m_ParameterConstant = parameters;
    workspace->m_ConsumedTriggers = consumed;
    QuietBehaviourPlayer player;
    GotoStateInfo request;
    const float motionSetWeight = 1.0F;
    StateMachineInput stepInput;
    stepInput.m_AnimationSet = set;
    stepInput.m_Values = values;
    stepInput.m_MotionSetWeights = &motionSetWeight;
    stepInput.m_GotoStateInfo = &request;
    stepInput.m_BehaviourPlayer = &player;
    stepInput.m_PlayableAllocator = &playables;
    for (const ControllerConstantFuzzStep& step : input.steps)
    {
        stepInput.m_DeltaTime = step.deltaTime;
        values->m_FloatValues[0] = step.floatParameter;
        values->m_IntValues[0] = step.intParameter;
        values->m_BoolValues[0] = step.boolParameter;
        values->m_BoolValues[1] = step.trigger && !consumed[1];
        consumed[0] = consumed[1] = false;
        EvaluateStateMachine(*machine, stepInput, *output, *memory, *workspace);
    }
    DestroyTransitionMixers(*output, playables);
    return 0;
}
