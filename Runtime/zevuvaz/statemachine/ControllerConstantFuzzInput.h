#pragma once
// The byte form of the controller constant fuzz target's input, shared by
// the target and its seed writer: little-endian 32-bit words (missing words
// read as 0) describing a state machine (states with their blend-tree nodes
// and transitions, any-state transitions, selectors, the default state) and
// the steps to evaluate it for (a time step and the four parameters: float
// 1, int 2, bool 3, trigger 4). Counts are taken modulo small bounds so that
// any bytes describe a machine; indices are kept as they come, for the
// check to refuse.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/zevuvaz/statemachine/TestStateMachine.h"

namespace zevuvaz
{
namespace statemachine
{
struct ControllerConstantFuzzStep
{
    float deltaTime = 0.1F;
    float floatParameter = 0.0F;
    int32_t intParameter = 0;
    bool boolParameter = false;
    bool trigger = false;
};

struct ControllerConstantFuzzInput
{
    TestStateMachine machine;
    std::vector<ControllerConstantFuzzStep> steps;

    static ControllerConstantFuzzInput Parse(const uint8_t* data, size_t size)
    {
        Reader reader{data, size};
        ControllerConstantFuzzInput input;
        input.Visit(reader);
        return input;
    }

    std::vector<uint8_t> Write()
    {
        Writer writer;
        Visit(writer);
        return writer.bytes;
    }

private:
    struct Reader
    {
        const uint8_t* data;
        size_t size;
        static constexpr bool kReading = true;
        void Word(uint32_t& word)
        {
            word = 0;
            const size_t n = size < 4 ? size : 4;
            std::memcpy(&word, data, n);
            data += n;
            size -= n;
        }
    };
    struct Writer
    {
        std::vector<uint8_t> bytes;
        static constexpr bool kReading = false;
        void Word(uint32_t& word)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&word);
            bytes.insert(bytes.end(), p, p + 4);
        }
    };

    template<class IO>
    static void U32(IO& io, uint32_t& value) { io.Word(value); }
    template<class IO>
    static void I32(IO& io, int32_t& value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        io.Word(word);
        std::memcpy(&value, &word, 4);
    }
    template<class IO>
    static void F32(IO& io, float& value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        io.Word(word);
        std::memcpy(&value, &word, 4);
    }
    template<class IO>
    static void Bool(IO& io, bool& value)
    {
        uint32_t word = value ? 1 : 0;
        io.Word(word);
        value = (word & 1) != 0;
    }
    // A count below bound, and the list resized to it when reading.
    template<class IO, class T>
    static void Count(IO& io, std::vector<T>& list, uint32_t bound)
    {
        uint32_t count = (uint32_t)list.size();
        io.Word(count);
        if (IO::kReading)
            list.resize(count % bound);
    }

    template<class IO>
    static void VisitConditions(IO& io, std::vector<TestCondition>& conditions)
    {
        Count(io, conditions, 3);
        for (TestCondition& c : conditions)
        {
            U32(io, c.mode);
            U32(io, c.parameter);
            F32(io, c.threshold);
        }
    }

    template<class IO>
    static void VisitTransitions(IO& io, std::vector<TestTransition>& transitions)
    {
        Count(io, transitions, 4);
        for (TestTransition& t : transitions)
        {
            U32(io, t.destination);
            VisitConditions(io, t.conditions);
            F32(io, t.duration);
            F32(io, t.offset);
            F32(io, t.exitTime);
            uint32_t flags = (t.hasExitTime ? 1u : 0u) | (t.hasFixedDuration ? 2u : 0u) | (t.orderedInterruption ? 4u : 0u) |
                             (t.canTransitionToSelf ? 8u : 0u);
            U32(io, flags);
            t.hasExitTime = (flags & 1) != 0;
            t.hasFixedDuration = (flags & 2) != 0;
            t.orderedInterruption = (flags & 4) != 0;
            t.canTransitionToSelf = (flags & 8) != 0;
            U32(io, t.interruptionSource);
        }
    }

    template<class IO>
    static void VisitNode(IO& io, animation::TestBlendNode& node)
    {
        U32(io, node.type);
        U32(io, node.parameter);
        U32(io, node.parameterY);
        I32(io, node.clip);
        Count(io, node.children, 5);
        for (uint32_t& child : node.children)
            U32(io, child);
        Count(io, node.thresholds, 5);
        for (float& threshold : node.thresholds)
            F32(io, threshold);
        Count(io, node.positions, 5);
        for (Vector2f& position : node.positions)
        {
            F32(io, position.x);
            F32(io, position.y);
        }
        Count(io, node.directParameters, 5);
        for (uint32_t& id : node.directParameters)
            U32(io, id);
        Bool(io, node.normalize);
        F32(io, node.durationScale);
        F32(io, node.cycleOffset);
        Bool(io, node.mirror);
    }

    template<class IO>
    void Visit(IO& io)
    {
        Count(io, machine.states, 5);
        for (TestState& state : machine.states)
        {
            Count(io, state.tree, 7);
            for (animation::TestBlendNode& node : state.tree)
                VisitNode(io, node);
            VisitTransitions(io, state.transitions);
            U32(io, state.nameId);
            F32(io, state.speed);
            U32(io, state.speedParameter);
            Bool(io, state.writeDefaultValues);
        }
        VisitTransitions(io, machine.anyState);
        Count(io, machine.selectors, 3);
        for (TestSelector& selector : machine.selectors)
        {
            Bool(io, selector.isEntry);
            U32(io, selector.fullPathId);
            Count(io, selector.transitions, 3);
            for (TestSelectorTransition& t : selector.transitions)
            {
                U32(io, t.destination);
                VisitConditions(io, t.conditions);
            }
        }
        U32(io, machine.defaultState);
        Count(io, steps, 9);
        for (ControllerConstantFuzzStep& step : steps)
        {
            F32(io, step.deltaTime);
            F32(io, step.floatParameter);
            I32(io, step.intParameter);
            Bool(io, step.boolParameter);
            Bool(io, step.trigger);
        }
    }
};
}
}
