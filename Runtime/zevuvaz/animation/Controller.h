#pragma once
// An animator controller's runtime records: the constant (layers, their
// state machines and the parameter layout with defaults, owned by the
// controller asset), the input of one evaluation, the memory kept between
// frames (parameter values, layer weights, the state machines' memories;
// recorded as a blob) and the workspace of one evaluation (each state
// machine's outputs and workspaces, the consumed triggers, motion set
// weights).
//
// Records belong to one controller playable, evaluated by one thread at a time.

#include <cstdint>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/human/Human.h"
#include "Runtime/zevuvaz/memory/Allocator.h"
#include "Runtime/zevuvaz/statemachine/StateMachine.h"

namespace zevuvaz
{
namespace animation
{
enum LayerBlendingMode : uint32_t
{
    kLayerBlendingModeOverride = 0,
    kLayerBlendingModeAdditive = 1,
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex;
    // 0 for the layer that owns the state machine; n for a layer synchronised
    // to motion set n of another layer's machine.
    uint32_t m_StateMachineMotionSetIndex;
    human::HumanPoseMask m_BodyMask;
    uint32_t m_LayerBlendingMode;  // 1 additive, any other value override
    float m_DefaultWeight;
    // A synchronised layer passes its weight on as its motion set's weight.
    bool m_SyncedLayerAffectsTiming;
};

struct ControllerConstant
{
    uint32_t m_LayerCount;
    OffsetPtr<OffsetPtr<LayerConstant> > m_LayerArray;
    uint32_t m_StateMachineCount;
    OffsetPtr<OffsetPtr<statemachine::StateMachineConstant> > m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    // Registers the stored data's older names (main thread, at class
    // initialisation): "m_HumanLayerCount" and "m_HumanLayerArray".
    static void InitializeClass();
};

// The controller's speed (copied into every state machine input) and one
// state machine input per layer; the owning layer's is its machine's.
struct ControllerInput
{
    float m_Speed;
    uint64_t m_Reserved[2];
    statemachine::StateMachineInput* m_LayerInputs;
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount;
    OffsetPtr<OffsetPtr<statemachine::StateMachineMemory> > m_StateMachineMemory;
    uint32_t m_LayerCount;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    // 0 at creation, 1 from the first prepare with a time step, 2 once the
    // controller playable cleared it.
    int32_t m_FirstEval;
    bool m_InPlayback;  // driven by recorded data

    static const char* GetTypeString() { return "ControllerMemory"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        OffsetPtrArrayTransfer<OffsetPtr<statemachine::StateMachineMemory> > machines{m_StateMachineMemory, m_StateMachineCount};
        transfer.Transfer(machines, "m_StateMachineMemory");
        OffsetPtrArrayTransfer<float> weights{m_LayerWeights, m_LayerCount};
        transfer.Transfer(weights, "m_LayerWeights");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_InPlayback, "m_InPlayback");
    }
};

struct ControllerWorkspace
{
    statemachine::StateMachineWorkspace** m_StateMachineWorkspace;  // per state machine
    statemachine::StateMachineOutput** m_StateMachineOutput;        // per state machine
    bool* m_ConsumedTriggers;  // per bool-valued parameter (bool and trigger); set ones are cleared after the update
    uint32_t m_StateMachineCount;
    float* m_MotionSetWeights;  // as many as the largest motion set count
    bool m_AnyOutputFlag;
};

// Create functions return null when memory runs out; Destroy accepts null.
ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& alloc);
void DestroyControllerInput(ControllerInput* input, memory::Allocator& alloc);
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& alloc);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& alloc);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& alloc);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& alloc);
// Frees the layer and state machine arrays and the record, not what they point to.
void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& alloc);
}
}
