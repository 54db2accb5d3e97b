// State machine behaviours of a controller playable, as script classes:
// shared ones serve every playable and outlive clean-up, the others are
// clones of the controller's; each behaviour of a state gets the message in
// order, a throwing one is logged and the next still runs, the longer forms
// receive the controller playable's script object, and a state machine's
// selector reaches its behaviours.
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineScriptingAPI/Animation/Animator.h"
#include "EngineScriptingAPI/Attributes/SerializeField.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Animation/AnimationScriptingClasses.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Scripting/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

namespace Script = ZuvevEngine;
using zevuvaz::statemachine::kSelectorStateEncoding;

namespace BehaviourScripts
{
// What the longer forms are expected to receive.
ScriptingObjectPtr& ExpectedPlayable()
{
    static ScriptingObjectPtr playable = nullptr;
    return playable;
}

std::string Describe(const char* who, Script::Animator* animator, int32_t id, int32_t layer)
{
    return OwnerNameOf(animator) + "." + who + " " + std::to_string(id) + " " + std::to_string(layer);
}

class Tracer : public Script::StateMachineBehaviour
{
    VU2RID_CLASS(Tracer, Script::StateMachineBehaviour)
public:
    void OnStateEnter(Script::Animator* animator, Script::AnimatorStateInfo info, int32_t layer) override
    {
        ScriptTrace().push_back(Describe("Tracer.OnStateEnter", animator, info.m_FullPath, layer));
    }
    void OnStateMachineEnter(Script::Animator* animator, int32_t path) override
    {
        ScriptTrace().push_back(Describe("Tracer.OnStateMachineEnter", animator, path, 0));
    }
};

class Thrower : public Script::StateMachineBehaviour
{
    VU2RID_CLASS(Thrower, Script::StateMachineBehaviour)
public:
    void OnStateEnter(Script::Animator*, Script::AnimatorStateInfo, int32_t) override
    {
        ScriptTrace().push_back("Thrower.OnStateEnter");
        Vu2Rid::RaiseException("System", "InvalidOperationException", "the behaviour failed");
    }
};

class WithPlayable : public Script::StateMachineBehaviour
{
    VU2RID_CLASS(WithPlayable, Script::StateMachineBehaviour)
public:
    void OnStateEnter(Script::Animator*, Script::AnimatorStateInfo, int32_t, ControllerPlayable* playable) override
    {
        const bool expected = playable != nullptr && (ScriptingObjectPtr)playable == ExpectedPlayable();
        ScriptTrace().push_back(std::string("WithPlayable.OnStateEnter ") + (expected ? "with the playable" : "without it"));
    }
};

class Shared : public Script::StateMachineBehaviour
{
    VU2RID_CLASS(Shared, Script::StateMachineBehaviour)
};
}
VU2RID_DESCRIBE(BehaviourScripts::Tracer)
{
    c.Virtual<static_cast<void (Self::*)(Script::Animator*, Script::AnimatorStateInfo, int32_t)>(&Self::OnStateEnter)>("OnStateEnter");
    c.Virtual<static_cast<void (Self::*)(Script::Animator*, int32_t)>(&Self::OnStateMachineEnter)>("OnStateMachineEnter");
}
VU2RID_DESCRIBE(BehaviourScripts::Thrower)
{
    c.Virtual<static_cast<void (Self::*)(Script::Animator*, Script::AnimatorStateInfo, int32_t)>(&Self::OnStateEnter)>("OnStateEnter");
}
VU2RID_DESCRIBE(BehaviourScripts::WithPlayable)
{
    c.Virtual<static_cast<void (Self::*)(Script::Animator*, Script::AnimatorStateInfo, int32_t, Self::ControllerPlayable*)>(&Self::OnStateEnter)>(
        "OnStateEnter");
}
VU2RID_DESCRIBE(BehaviourScripts::Shared) { c.Attribute<Script::SharedBetweenAnimatorsAttribute>(); }

namespace
{
using namespace zevuvaz;
using namespace zevuvaz::animation;
using namespace zevuvaz::statemachine;

const uint32_t kGo = 2;
const uint32_t kEntered = 100, kOther = 200, kSubMachine = 77;

void RegisterBehaviourScriptsImage()
{
    Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-BehaviourScripts.dll");
    Vu2Rid::RegisterClass<BehaviourScripts::Tracer>(image, "BehaviourScripts", "Tracer");
    Vu2Rid::RegisterClass<BehaviourScripts::Thrower>(image, "BehaviourScripts", "Thrower");
    Vu2Rid::RegisterClass<BehaviourScripts::WithPlayable>(image, "BehaviourScripts", "WithPlayable");
    Vu2Rid::RegisterClass<BehaviourScripts::Shared>(image, "BehaviourScripts", "Shared");
}

// A playable with a script object, as one made from script code has.
class ScriptedControllerPlayable : public AnimatorControllerPlayable
{
public:
    void GiveScriptObject(ScriptingObjectPtr object) { m_ScriptInstance = object; }
};

// One layer: state 100 goes on trigger 2 through sub-machine 77's entry
// selector to state 200. The controller's behaviours, in order: Shared,
// Thrower, Tracer, WithPlayable.
class StateMachineBehaviourTest : public ScriptComponentTest
{
protected:
    StateMachineBehaviourTest() : ScriptComponentTest({"Assembly-BehaviourScripts.dll"}), playables(kMemAnimation)
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterBehaviourScriptsImage), true);
        (void)s_Queued;
    }
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        // Script-made behaviours and logged exceptions go through the engine's bindings.
        RegisterAllInternalCalls();
        owner = &MakeGameObject("Hen");
        animator = static_cast<Animator*>(AddComponent(*owner, Animator::GetClassIDStatic(), nullptr, nullptr));
        ASSERT_NE(nullptr, animator);

        TestController description;
        description.parameters = {{kGo, kValueTrigger}};
        description.layers = {{0, 0, 1.0F}};
        TestStateMachine machine;
        TestState entered, other;
        entered.nameId = entered.fullPathId = kEntered;
        other.nameId = other.fullPathId = kOther;
        TestTransition go;
        go.destination = kSelectorStateEncoding + 0;
        go.conditions = {{kConditionIf, kGo}};
        entered.transitions = {go};
        machine.states = {entered, other};
        TestSelector selector;
        selector.fullPathId = kSubMachine;
        selector.transitions = {{1, {}}};
        machine.selectors = {selector};
        description.stateMachines = {machine};
        controller = CreateObjectFromCode<TestAnimatorController>();
        controller->Build(description, {});

        for (const char* name : {"Shared", "Thrower", "Tracer", "WithPlayable"})
            sources.push_back(Make(name));
        StateMachineBehaviourVectorDescription behaviours;
        // State 100: Thrower, Tracer, WithPlayable and an index past the list.
        behaviours.m_StateMachineBehaviourIndices = {1, 2, 3, 9, 2};
        behaviours.m_StateMachineBehaviourRanges[StateKey{kEntered, 0}] = StateRange{0, 4};
        behaviours.m_StateMachineBehaviourRanges[StateKey{kSubMachine, 0}] = StateRange{4, 1};
        controller->SetBehaviours({sources.begin(), sources.end()}, behaviours);

        playable = AnimationPlayable::Create<ScriptedControllerPlayable>(playables);
        playable->SetPlayState(kPlayStatePlaying);
        playable->SetAnimatorController(controller);
    }
    void TearDown() override
    {
        playable->CleanupStateMachineBehaviours();
        playable->DestroyRecursive(playables);
        DestroySingleObject(controller);
        for (MonoBehaviour* source : sources)
            DestroySingleObject(source);
        BehaviourScripts::ExpectedPlayable() = nullptr;
        ScriptComponentTest::TearDown();
    }
    // A behaviour asset of the script class, as a controller holds it.
    MonoBehaviour* Make(const char* name)
    {
        ScriptingObjectPtr object =
            Scripting::CreateScriptableObjectWithType(scripting_class_get_object(ScriptClass("BehaviourScripts", name)), false);
        auto* behaviour = static_cast<MonoBehaviour*>(Scripting::GetCachedPtrFromScriptingWrapper(object));
        EXPECT_NE(nullptr, behaviour) << name;
        return behaviour;
    }
    MonoBehaviour* Instance(AnimatorControllerPlayable& of, size_t i) { return of.GetStateMachineBehaviours()[i]; }

    memory::ZevuvazAllocator playables;
    Zuvev::GameObject* owner = nullptr;
    Animator* animator = nullptr;
    TestAnimatorController* controller = nullptr;
    std::vector<MonoBehaviour*> sources;
    ScriptedControllerPlayable* playable = nullptr;
};
}

TEST_F(StateMachineBehaviourTest, SharedClassesServeEveryPlayableAndSurviveCleanup_OthersAreClonesDestroyedThere)
{
    EXPECT_FALSE(playable->HasStateMachineBehaviour());
    playable->SetupStateMachineBehaviours(animator);
    AnimatorControllerPlayable* second = AnimationPlayable::Create<AnimatorControllerPlayable>(playables);
    second->SetAnimatorController(controller);
    second->SetupStateMachineBehaviours(animator);
    ASSERT_TRUE(playable->HasStateMachineBehaviour());
    ASSERT_EQ(4u, playable->GetStateMachineBehaviours().size());

    EXPECT_EQ(sources[0], Instance(*playable, 0));
    EXPECT_EQ(sources[0], Instance(*second, 0)) << "one object for both";
    std::vector<int> clones;
    for (size_t i = 1; i < 4; ++i)
    {
        MonoBehaviour* clone = Instance(*playable, i);
        ASSERT_NE(nullptr, clone);
        EXPECT_NE(sources[i], clone);
        EXPECT_NE(Instance(*second, i), clone) << "each playable its own";
        EXPECT_EQ(61, clone->GetHideFlags());
        EXPECT_EQ(sources[i]->GetClass(), clone->GetClass());
        clones.push_back(clone->GetInstanceID());
    }
    playable->SetupStateMachineBehaviours(animator);
    EXPECT_EQ(clones[0], Instance(*playable, 1)->GetInstanceID()) << "set up once";

    playable->CleanupStateMachineBehaviours();
    EXPECT_FALSE(playable->HasStateMachineBehaviour());
    EXPECT_NE(nullptr, Object::IDToPointer(sources[0]->GetInstanceID()));
    for (int id : clones)
        EXPECT_EQ(nullptr, Object::IDToPointer(id));
    EXPECT_EQ(sources[0], Instance(*second, 0));
    second->CleanupStateMachineBehaviours();
    second->DestroyRecursive(playables);
}

TEST_F(StateMachineBehaviourTest, AStateMessageCallsEachBehaviourInOrder_AThrowIsLoggedAndTheNextRuns)
{
    ScriptingObjectPtr scriptObject = Vu2Rid::New<Script::Experimental::Director::AnimatorControllerPlayable>();
    playable->GiveScriptObject(scriptObject);
    BehaviourScripts::ExpectedPlayable() = scriptObject;
    playable->SetupStateMachineBehaviours(animator);
    ::StateMachineBehaviourPlayer& player = playable->GetBehaviourPlayer();
    AnimatorStateInfo info;
    info.fullPathHash = (int)kEntered;

    LogCapture log;
    EXPECT_TRUE(player.FireStateBehaviour(info, 0, kStateMachineMessageEnter));
    const std::vector<std::string> expected = {"Thrower.OnStateEnter", "Hen.Tracer.OnStateEnter 100 0",
                                               "WithPlayable.OnStateEnter with the playable"};
    EXPECT_EQ(expected, ScriptTrace());
    EXPECT_TRUE(log.Contains("the behaviour failed"));

    ScriptTrace().clear();
    log.Clear();
    EXPECT_FALSE(player.FireStateBehaviour(info, 0, kStateMachineMessageExit)) << "no behaviour has OnStateExit";
    EXPECT_FALSE(player.FireStateBehaviour(info, 1, kStateMachineMessageEnter)) << "another layer's key";
    EXPECT_TRUE(ScriptTrace().empty());
    EXPECT_FALSE(player.FireStateBehaviour(info, 0, 256));
    EXPECT_EQ(3u, log.Count("Unknow Message ID: 100")) << "once per behaviour of the state";
    playable->GiveScriptObject(nullptr);
}

TEST_F(StateMachineBehaviourTest, ASelectorOnTheWayReachesItsStateMachinesBehaviours)
{
    playable->SetupStateMachineBehaviours(animator);
    FrameData frame;
    frame.time = 0.1;
    frame.frameId = 1;
    playable->PrepareFrame(frame, nullptr);
    EXPECT_TRUE(ScriptTrace().empty());
    ASSERT_EQ(kParameterDone, playable->SetTrigger(kGo));
    frame.previousTime = frame.time;
    frame.time += 0.1;
    ++frame.frameId;
    playable->PrepareFrame(frame, nullptr);
    EXPECT_EQ(std::vector<std::string>{"Hen.Tracer.OnStateMachineEnter 77 0"}, ScriptTrace());
}

TEST_F(StateMachineBehaviourTest, TheAnimationClassTableHoldsTheEngineClasses_NullAndUnloggedForAMissingOptionalOne)
{
    LogCapture log;
    InitializeAnimationScriptingClasses();
    const AnimationScriptingClasses& classes = GetAnimationScriptingClasses();
    const struct
    {
        ScriptingClassPtr entry;
        const char* nameSpace;
        const char* name;
        bool required;
    } cases[] = {
        {classes.animationEvent, "ZuvevEngine", "AnimationEvent", true},
        {classes.animationState, "ZuvevEngine", "AnimationState", false},
        {classes.animator, "ZuvevEngine", "Animator", false},
        {classes.animatorClipInfo, "ZuvevEngine", "AnimatorClipInfo", false},
        {classes.animatorStateInfo, "ZuvevEngine", "AnimatorStateInfo", true},
        {classes.animatorTransitionInfo, "ZuvevEngine", "AnimatorTransitionInfo", true},
        {classes.animatorControllerPlayable, "ZuvevEngine.Experimental.Director", "AnimatorControllerPlayable", false},
        {classes.humanBone, "ZuvevEngine", "HumanBone", true},
        {classes.skeletonBone, "ZuvevEngine", "SkeletonBone", true},
    };
    for (const auto& c : cases)
    {
        ScriptingClassPtr found = scripting_class_from_fullname("ZuvevEngine.dll", c.nameSpace, c.name);
        EXPECT_EQ(found, c.entry) << c.name;
        if (found == nullptr && !c.required)
            EXPECT_FALSE(log.Contains(c.name)) << "an optional class is not reported: " << c.name;
    }
    EXPECT_NE(nullptr, classes.animator);
    EXPECT_EQ(&classes, GetAnimationScriptingClassesPtr());
    ScriptingClassPtr animator = classes.animator;
    CleanupAnimationScriptingClasses();
    EXPECT_EQ(animator, GetAnimationScriptingClasses().animator) << "built again on the next use";
}
