#include "EngineScriptingAPI/Animation/Animator.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Director/TestController.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/CRC32.h"

using EngineScriptingAPITest::MessageRaisedBy;
namespace Script = ZuvevEngine;

namespace
{
    class AnimatorWrapper : public EngineScriptingAPITest::ComponentWrappers
    {
    };

    int32_t Hash(const char* name) { return (int32_t)CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name))); }
}

TEST_F(AnimatorWrapper, AnimatorTriggers_SetAndResetTriggerParameters_AndWarnForOtherNames)
{
    Zuvev::GameObject& hen = Make("Hen", "Animator");
    ::Animator& animator = *hen.QueryComponent<::Animator>();
    Script::Animator* script = ScriptFor<Script::Animator>(&animator);
    {
        LogCapture log;
        script->SetTrigger(Vu2Rid::NewString("Flap"));
        EXPECT_TRUE(log.Entries().empty()) << "without a controller a trigger call is quiet";
    }
    EXPECT_TRUE(script->get_runtimeAnimatorController() == nullptr);

    zevuvaz::animation::TestController description;
    description.parameters = {{(uint32_t)Hash("Flap"), zevuvaz::kValueTrigger}, {(uint32_t)Hash("Speed"), zevuvaz::kValueFloat}};
    description.layers = {{}};
    description.stateMachines = {zevuvaz::statemachine::TestStateMachine{{zevuvaz::statemachine::TestState{}}}};
    TestAnimatorController* controller = CreateObjectFromCode<TestAnimatorController>();
    controller->Build(description, {});
    animator.SetRuntimeAnimatorController(controller);
    ASSERT_TRUE(script->get_runtimeAnimatorController() != nullptr);
    EXPECT_EQ(controller->GetInstanceID(), script->get_runtimeAnimatorController()->GetInstanceID());
    bool set = false;
    script->SetTrigger(Vu2Rid::NewString("Flap"));
    ASSERT_EQ(kParameterDone, animator.GetControllerPlayable()->GetBool((uint32_t)Hash("Flap"), set));
    EXPECT_TRUE(set);
    script->ResetTrigger(Vu2Rid::NewString("Flap"));
    animator.GetControllerPlayable()->GetBool((uint32_t)Hash("Flap"), set);
    EXPECT_FALSE(set);

    const struct
    {
        const char* name;
        const char* warning;
    } cases[] = {{"Speed", "Parameter type 'Speed' does not match."}, {"Jump", "Parameter 'Jump' does not exist."}};
    for (const auto& c : cases)
    {
        LogCapture log;
        script->SetTrigger(Vu2Rid::NewString(c.name));
        ASSERT_EQ(1u, log.Entries().size()) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        EXPECT_EQ(animator.GetInstanceID(), log.Entries()[0].instanceID);
    }
    float speed = 5.0F;
    animator.GetControllerPlayable()->GetFloat((uint32_t)Hash("Speed"), speed);
    EXPECT_EQ(0.0F, speed) << "a trigger call by a float's name changes nothing";

    EXPECT_EQ(0, ZUVEV_INTERNAL_CALL(int (*)(ICallString), "ZuvevEngine.Animator::StringToHash(System.String)")(ICallString{}));
    EXPECT_EQ(0, Script::Animator::StringToHash(Vu2Rid::NewString("")));
    EXPECT_EQ(Hash("Pressed"), Script::Animator::StringToHash(Vu2Rid::NewString("Pressed")));

    DestroyObjectHighLevel(&hen, true);
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { script->SetTrigger(Vu2Rid::NewString("Flap")); }).substr(0, 22));
    DestroySingleObject(controller);
}
