#include "Runtime/zevuvaz/animation/Controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/zevuvaz/animation/AnimationSet.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace zevuvaz::statemachine;

namespace
{
// Two float parameters and a bool, three layers over two state machines of two states.
TestController ThreeLayers()
{
    TestController d;
    d.parameters = {{1, kValueFloat, 0.5F}, {2, kValueFloat, -2.0F}, {3, kValueBool, 1.0F}};
    d.layers = {{0, 0, 1.0F}, {1, 0, 0.25F}, {0, 1, 0.75F}};
    TestStateMachine machine;
    machine.states = {TestClipState(0, 10), TestClipState(1, 20)};
    d.stateMachines = {machine, machine};
    return d;
}

class ControllerDataTest : public testing::Test
{
protected:
    ControllerDataTest() : arena(4096), playables(kMemAnimation) {}
    memory::ChainedAllocator arena;
    memory::CountingAllocator counted;
    memory::ZevuvazAllocator playables;
};
}

TEST_F(ControllerDataTest, AMemoryStartsAtTheDefaultsAndAnEmptyControllerStillOwnsValues)
{
    ControllerConstant* empty = MakeTestController(TestController{}, arena);
    ControllerMemory* bare = CreateControllerMemory(*empty, counted);
    ASSERT_NE(nullptr, bare);
    EXPECT_TRUE(bare->m_StateMachineMemory.IsNull());
    EXPECT_TRUE(bare->m_LayerWeights.IsNull());
    EXPECT_FALSE(bare->m_Values.IsNull());
    EXPECT_EQ(0, bare->m_FirstEval);
    EXPECT_FALSE(bare->m_InPlayback);
    DestroyControllerMemory(bare, counted);

    ControllerConstant* controller = MakeTestController(ThreeLayers(), arena);
    ControllerMemory* memory = CreateControllerMemory(*controller, counted);
    ASSERT_NE(nullptr, memory);
    const float weights[] = {1.0F, 0.25F, 0.75F};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(weights[i], memory->m_LayerWeights[i]);
    EXPECT_EQ(0.5F, memory->m_Values->m_FloatValues[0]);
    EXPECT_EQ(-2.0F, memory->m_Values->m_FloatValues[1]);
    EXPECT_TRUE(memory->m_Values->m_BoolValues[0]);
    ASSERT_EQ(2u, memory->m_StateMachineCount);
    EXPECT_EQ(-1, memory->m_StateMachineMemory[1]->m_TransitionIndex);
    DestroyControllerMemory(memory, counted);
    EXPECT_EQ(0u, counted.Live());
}

TEST_F(ControllerDataTest, AWorkspaceIsSizedByTheTreesAndHasConsumedFlagsOnlyForBools)
{
    TestController d = ThreeLayers();
    d.stateMachines[1].states = {TestState{}};  // no blend tree
    ControllerConstant* controller = MakeTestController(d, arena);
    ControllerWorkspace* workspace = CreateControllerWorkspace(*controller, counted);
    ASSERT_NE(nullptr, workspace);
    EXPECT_NE(nullptr, workspace->m_ConsumedTriggers);
    EXPECT_NE(nullptr, workspace->m_MotionSetWeights);
    const StateWorkspace& treeless = *workspace->m_StateMachineWorkspace[1]->m_StateWorkspace;
    EXPECT_EQ(nullptr, treeless.m_BlendTreeWorkspaces[0]->nodeWeights);
    EXPECT_EQ(0u, treeless.m_BlendTreeOutputs[0]->leafCount);
    const StateWorkspace& leafy = *workspace->m_StateMachineWorkspace[0]->m_StateWorkspace;
    EXPECT_NE(nullptr, leafy.m_BlendTreeWorkspaces[0]->nodeWeights);
    EXPECT_EQ(1u, leafy.m_BlendTreeOutputs[0]->leafCount);
    DestroyControllerWorkspace(workspace, counted);

    d.parameters.pop_back();  // floats only
    ControllerWorkspace* floats = CreateControllerWorkspace(*MakeTestController(d, arena), counted);
    ASSERT_NE(nullptr, floats);
    EXPECT_EQ(nullptr, floats->m_ConsumedTriggers);
    DestroyControllerWorkspace(floats, counted);
    EXPECT_EQ(0u, counted.Live());
}

TEST_F(ControllerDataTest, ASetEntryWithoutARuntimeClipGetsNoClipMemory)
{
    EnsureAllClassesRegistered();
    AnimationClip* built = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    AnimationClip* bare = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GiveMuscleClip(*built);
    AnimationSet* set = CreateAnimationSet(3, 1, 2, counted);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(-1, set->m_AdditionalIndexArray[1]);
    EXPECT_EQ(-1, set->m_GravityWeightIndex);
    set->m_ClipConstArray[0].m_Clip = bare;
    set->m_ClipConstArray[1].m_Clip = built;
    AnimationSetMemory* memory = CreateAnimationSetMemory(*set, false, counted);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(nullptr, memory->m_ClipMemory[0]);
    EXPECT_NE(nullptr, memory->m_ClipMemory[1]);
    EXPECT_EQ(nullptr, memory->m_ClipMemory[2]);
    EXPECT_EQ(2u, memory->m_ClipOutput->m_Count);
    DestroyAnimationSetMemory(memory, counted);
    DestroyAnimationSet(set, counted);
    EXPECT_EQ(0u, counted.Live());
    DestroySingleObject(built);
    DestroySingleObject(bare);
}

TEST_F(ControllerDataTest, AMemoryBlobHoldsItsPartsInOrderAndReadsBackByACopy)
{
    ControllerConstant* controller = MakeTestController(ThreeLayers(), arena);
    ControllerMemory* memory = CreateControllerMemory(*controller, counted);
    memory->m_StateMachineMemory[1]->m_CurrentStateIndex = 1;
    memory->m_StateMachineMemory[1]->m_MotionSetAutoWeightArray[0] = 0.5F;
    memory->m_LayerWeights[2] = 0.125F;
    memory->m_FirstEval = 2;

    BlobWrite::container_type blob(kMemDefault);
    BlobWrite(blob, 0, -2).Transfer(*memory, "Base");
    std::vector<math::float4> storage(blob.size() / 16 + 1);
    std::memcpy(storage.data(), blob.data(), blob.size());
    const uint8_t* base = reinterpret_cast<const uint8_t*>(storage.data());
    const ControllerMemory& back = *reinterpret_cast<const ControllerMemory*>(base);

    // The record, the two pointers, each machine's memory with its weights, the layer weights, the values.
    const uint8_t* pointers = reinterpret_cast<const uint8_t*>(back.m_StateMachineMemory.Get());
    const uint8_t* first = reinterpret_cast<const uint8_t*>(back.m_StateMachineMemory[0].Get());
    const uint8_t* firstWeights = reinterpret_cast<const uint8_t*>(back.m_StateMachineMemory[0]->m_MotionSetAutoWeightArray.Get());
    const uint8_t* second = reinterpret_cast<const uint8_t*>(back.m_StateMachineMemory[1].Get());
    const uint8_t* layerWeights = reinterpret_cast<const uint8_t*>(back.m_LayerWeights.Get());
    const uint8_t* values = reinterpret_cast<const uint8_t*>(back.m_Values.Get());
    EXPECT_LT(base, pointers);
    EXPECT_LT(pointers, first);
    EXPECT_LT(first, firstWeights);
    EXPECT_LT(firstWeights, second);
    EXPECT_LT(second, layerWeights);
    EXPECT_LT(layerWeights, values);
    EXPECT_LT(values, base + blob.size());

    EXPECT_EQ(1u, back.m_StateMachineMemory[1]->m_CurrentStateIndex);
    EXPECT_EQ(0.5F, back.m_StateMachineMemory[1]->m_MotionSetAutoWeightArray[0]);
    EXPECT_EQ(0.125F, back.m_LayerWeights[2]);
    EXPECT_EQ(-2.0F, back.m_Values->m_FloatValues[1]);
    EXPECT_EQ(2, back.m_FirstEval);
    DestroyControllerMemory(memory, counted);
}

TEST(ControllerConstantClass, OlderStoredLayerNamesReadAsTheLayers)
{
    ControllerConstant::InitializeClass();
    const struct
    {
        const char* field;
        const char* old;
    } renames[] = {{"m_LayerCount", "m_HumanLayerCount"}, {"m_LayerArray", "m_HumanLayerArray"}};
    for (const auto& rename : renames)
    {
        const AllowNameConversions::OldNames* old =
            GetAllowNameConversions(&GetGlobalAllowNameConversions(), "ControllerConstant", rename.field);
        ASSERT_NE(nullptr, old) << rename.field;
        EXPECT_EQ(1u, old->count(rename.old)) << rename.field;
    }
}
