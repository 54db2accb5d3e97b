// Writes the seed corpus of the controller constant fuzz target into a
// folder: two states crossing by exit time, a 1D blend tree driven by the
// float parameter, a trigger through an entry selector, and a 2D freeform
// tree interrupted from any state.
// Usage: WriteControllerConstantFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/zevuvaz/statemachine/ControllerConstantFuzzInput.h"

using namespace zevuvaz;
using namespace zevuvaz::statemachine;

namespace
{
bool WriteSeed(const std::string& path, ControllerConstantFuzzInput& input)
{
    for (int i = 0; i < 8; ++i)
    {
        ControllerConstantFuzzStep step;
        step.deltaTime = 0.125F;
        step.floatParameter = 0.25F * (float)i;
        step.intParameter = i;
        step.boolParameter = (i & 1) != 0;
        step.trigger = i == 3;
        input.steps.push_back(step);
    }
    const std::vector<uint8_t> bytes = input.Write();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

TestTransition Transition(uint32_t destination, float exitTime, std::vector<TestCondition> conditions = {})
{
    TestTransition t;
    t.destination = destination;
    t.exitTime = exitTime;
    t.hasExitTime = exitTime > 0.0F;
    t.conditions = conditions;
    return t;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;

    ControllerConstantFuzzInput exitTime;
    exitTime.machine.states = {TestClipState(0, 10), TestClipState(1, 20)};
    exitTime.machine.states[0].transitions = {Transition(1, 0.75F)};
    exitTime.machine.states[1].transitions = {Transition(0, 0.5F)};
    ok &= WriteSeed(folder + "/exit-time", exitTime);

    ControllerConstantFuzzInput oneD;
    TestState blended;
    animation::TestBlendNode root;
    root.parameter = 1;
    root.thresholds = {0.0F, 1.0F, 2.0F};
    root.children = {1, 2, 3};
    blended.tree = {root, animation::TestLeaf(0), animation::TestLeaf(1), animation::TestLeaf(0, 2.0F)};
    oneD.machine.states = {blended, TestClipState(1, 20)};
    oneD.machine.states[0].transitions = {Transition(1, 0.0F, {{kConditionGreater, 2, 3.0F}})};
    ok &= WriteSeed(folder + "/blend-1d", oneD);

    ControllerConstantFuzzInput selector;
    selector.machine.states = {TestClipState(0, 10), TestClipState(1, 20), TestClipState(0, 30)};
    selector.machine.states[0].transitions = {Transition(kSelectorStateEncoding, 0.0F, {{kConditionIf, 4}})};
    TestSelector entry;
    entry.transitions = {{2, {{kConditionIf, 3}}}, {1, {}}};
    selector.machine.selectors = {entry};
    ok &= WriteSeed(folder + "/selector", selector);

    ControllerConstantFuzzInput freeform;
    TestState planar;
    animation::TestBlendNode plane;
    plane.type = animation::kBlend2DFreeformDirectional;
    plane.parameter = 1;
    plane.parameterY = 1;
    plane.positions = {{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}};
    plane.children = {1, 2, 3};
    planar.tree = {plane, animation::TestLeaf(0), animation::TestLeaf(1), animation::TestLeaf(1)};
    freeform.machine.states = {planar, TestClipState(1, 20)};
    TestTransition cut = Transition(1, 0.0F, {{kConditionIf, 3}});
    cut.interruptionSource = kInterruptSourceThenDestination;
    freeform.machine.anyState = {cut};
    ok &= WriteSeed(folder + "/freeform-any-state", freeform);

    if (!ok)
        std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
