#include "EngineScriptingAPI/Animation/Animation.h"

#include "EngineScriptingAPI/Animation/Animator.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Platform/Clock/PlatformClock.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Animation/MadeClip.h"
#include "Runtime/Scripting/Bindings/AnimationBindingsStandIn.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/CRC32.h"

using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;
namespace Script = ZuvevEngine;

namespace AnimationTests
{
    // Overrides only OnStateEnter, in its short form.
    class OnEnterOnly : public Script::StateMachineBehaviour
    {
        VU2RID_CLASS(OnEnterOnly, Script::StateMachineBehaviour)
    public:
        void OnStateEnter(Script::Animator*, Script::AnimatorStateInfo, int32_t) override {}
    };
    // Overrides OnStateExit in the long form and declares an OnStateMove of other parameters.
    class Mixed : public Script::StateMachineBehaviour
    {
        VU2RID_CLASS(Mixed, Script::StateMachineBehaviour)
    public:
        void OnStateExit(Script::Animator*, Script::AnimatorStateInfo, int32_t, ControllerPlayable*) override {}
        void OnStateMove(float) {}
    };
}
VU2RID_DESCRIBE(AnimationTests::OnEnterOnly)
{
    c.Virtual<static_cast<void (Self::*)(Script::Animator*, Script::AnimatorStateInfo, int32_t)>(&Self::OnStateEnter)>("OnStateEnter");
}
VU2RID_DESCRIBE(AnimationTests::Mixed)
{
    c.Virtual<static_cast<void (Self::*)(Script::Animator*, Script::AnimatorStateInfo, int32_t, Self::ControllerPlayable*)>(&Self::OnStateExit)>(
        "OnStateExit");
    c.Method<static_cast<void (Self::*)(float)>(&Self::OnStateMove)>("OnStateMove");
}

namespace
{
    void RegisterAnimationTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("AnimationTests.dll");
        Vu2Rid::RegisterClass<AnimationTests::OnEnterOnly>(image, "AnimationTests", "OnEnterOnly");
        Vu2Rid::RegisterClass<AnimationTests::Mixed>(image, "AnimationTests", "Mixed");
    }

    class AnimationWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            RegisterAnimationStandIn();
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterAnimationTestClasses), true);
            (void)s_Registered;
        }
    };

    int32_t Hash(const char* name) { return (int32_t)CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name))); }
}

TEST_F(AnimationWrappers, NewAnimationEvent_HasEmptyStringsAndNoSource_AndDataMirrorsStringParameter)
{
    Script::AnimationEvent* event = Vu2Rid::New<Script::AnimationEvent>();
    ASSERT_NE(nullptr, event->get_functionName());
    EXPECT_EQ("", U8(event->get_functionName()));
    EXPECT_EQ("", U8(event->get_stringParameter()));
    EXPECT_FALSE(event->get_isFiredByLegacy());
    EXPECT_FALSE(event->get_isFiredByAnimator());
    EXPECT_TRUE(event->get_objectReferenceParameter() == nullptr);

    event->set_data(Vu2Rid::NewString("egg"));
    EXPECT_EQ("egg", U8(event->get_stringParameter()));
    event->set_stringParameter(Vu2Rid::NewString("car"));
    EXPECT_EQ("car", U8(event->get_data()));

    event->set_functionName(Vu2Rid::NewString("Crack"));
    event->set_time(0.0F);
    EXPECT_EQ((int32_t)((uint32_t)Vu2Rid::NewString("Crack")->GetHashCode() * 33u), event->GetHash());
    event->set_functionName(nullptr);
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { event->GetHash(); }).substr(0, 22));
}

TEST_F(AnimationWrappers, StatePropertiesUnderTheWrongSource_LogAndStillReturnTheField)
{
    Script::AnimationEvent* event = Vu2Rid::New<Script::AnimationEvent>();
    event->m_AnimatorStateInfo.m_FullPath = 42;
    event->m_AnimatorClipInfo.m_Weight = 0.5F;
    event->m_Source = Script::AnimationEvent::kSourceLegacy;
    LogCapture log;
    EXPECT_EQ(42, event->get_animatorStateInfo().get_fullPathHash());
    EXPECT_EQ(0.5F, event->get_animatorClipInfo().m_Weight);
    EXPECT_TRUE(event->get_animationState() == nullptr);
    EXPECT_EQ(2u, log.Entries().size());
    EXPECT_TRUE(log.Contains("animatorStateInfo"));
    EXPECT_TRUE(log.Contains("animatorClipInfo"));

    event->m_Source = Script::AnimationEvent::kSourceAnimator;
    EXPECT_TRUE(event->get_isFiredByAnimator());
    event->get_animatorStateInfo();
    event->get_animationState();
    EXPECT_EQ(3u, log.Entries().size());
    EXPECT_TRUE(log.Contains("animationState"));
}

TEST_F(AnimationWrappers, IsName_MatchesTheShortNameAndTheFullPath_AndTransitionTypesSetEntryAndExit)
{
    EXPECT_EQ(Hash("Base Layer.Run"), Script::Animator::StringToHash(Vu2Rid::NewString("Base Layer.Run")));
    Script::AnimatorStateInfo state{};
    state.m_Name = Hash("Run");
    state.m_FullPath = Hash("Base Layer.Run");
    state.m_Tag = Hash("Moving");
    EXPECT_TRUE(state.IsName(Vu2Rid::NewString("Run")));
    EXPECT_TRUE(state.IsName(Vu2Rid::NewString("Base Layer.Run")));
    EXPECT_FALSE(state.IsName(Vu2Rid::NewString("Walk")));
    EXPECT_TRUE(state.IsTag(Vu2Rid::NewString("Moving")));
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { state.IsName(nullptr); }).substr(0, 22));

    const struct
    {
        int32_t type;
        bool entry;
        bool exit;
    } cases[] = {{2, true, false}, {4, false, true}, {6, true, true}, {0, false, false}};
    for (const auto& c : cases)
    {
        Script::AnimatorTransitionInfo transition{};
        transition.m_TransitionType = c.type;
        EXPECT_EQ(c.entry, transition.get_entry()) << c.type;
        EXPECT_EQ(c.exit, transition.get_exit()) << c.type;
    }
    Script::AnimatorTransitionInfo transition{};
    transition.m_FullPath = Hash("Base Layer.Run -> Base Layer.Jump");
    transition.m_UserName = Hash("Leap");
    EXPECT_TRUE(transition.IsName(Vu2Rid::NewString("Base Layer.Run -> Base Layer.Jump")));
    EXPECT_TRUE(transition.IsUserName(Vu2Rid::NewString("Leap")));
}

TEST_F(AnimationWrappers, ThreeStates_EnumerateInOrder_AndCurrentOutsideRaises)
{
    Zuvev::GameObject& egg = Make("Egg", "Animation");
    ::Animation& animation = *egg.QueryComponent<::Animation>();
    for (const char* name : {"Wobble", "Crack", "Hatch"})
        animation.AddState(name);
    Script::Animation* script = ScriptFor<Script::Animation>(&animation);
    Script::Animation::Enumerator* states = script->GetEnumerator();
    EXPECT_NE(std::string("nothing"), MessageRaisedBy([&] { states->get_Current(); }));
    std::vector<void*> seen;
    while (states->MoveNext())
        seen.push_back(static_cast<Script::AnimationState*>(states->get_Current())->m_NativePtr);
    EXPECT_EQ((std::vector<void*>{animation.m_States[0], animation.m_States[1], animation.m_States[2]}), seen);
    EXPECT_FALSE(states->MoveNext());
    states->Reset();
    EXPECT_TRUE(states->MoveNext());

    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Crack")));
    EXPECT_EQ(0, animation.m_States[1]->m_PlayMode);
    EXPECT_TRUE(script->get_isPlaying());
    EXPECT_FALSE(script->Play(Vu2Rid::NewString("Fly"), Script::PlayMode::StopAll));
    script->Stop();
    EXPECT_FALSE(script->get_isPlaying());
}

TEST_F(AnimationWrappers, AnimatorTriggers_ChangeOnlyTriggerParameters)
{
    Zuvev::GameObject& hen = Make("Hen", "Animator");
    ::Animator& animator = *hen.QueryComponent<::Animator>();
    animator.AddTrigger("Flap");
    Script::Animator* script = ScriptFor<Script::Animator>(&animator);
    script->SetTrigger(Vu2Rid::NewString("Flap"));
    script->SetTrigger(Vu2Rid::NewString("Cluck"));
    EXPECT_TRUE(animator.IsTriggerSet("Flap"));
    EXPECT_EQ(1u, animator.m_Triggers.size());
    script->ResetTrigger(Vu2Rid::NewString("Flap"));
    EXPECT_FALSE(animator.IsTriggerSet("Flap"));
    EXPECT_TRUE(script->get_runtimeAnimatorController() == nullptr);
}

TEST_F(AnimationWrappers, StateMachineBehaviourOverrides_FillOnlyTheirMethodCacheSlots)
{
    const struct
    {
        ScriptingClassPtr klass;
        int filledSlot;
    } cases[] = {
        {Vu2Rid::ClassOf<AnimationTests::OnEnterOnly>(), kFirstRegisteredSlot},      // OnStateEnter
        {Vu2Rid::ClassOf<AnimationTests::Mixed>(), kFirstRegisteredSlot + 1},        // OnStateExit; OnStateMove(float) is not used
        {Vu2Rid::ClassOf<Script::StateMachineBehaviour>(), -1},
    };
    for (const auto& c : cases)
    {
        MonoScriptCache* cache = CreateMonoScriptCache(BuildScriptClassId(c.klass), c.klass, 0, nullptr);
        ASSERT_NE(nullptr, cache);
        ASSERT_LE((size_t)kMethodSlotCount, cache->methods.size()) << scripting_class_get_name(c.klass);
        for (int slot = kFirstRegisteredSlot; slot < kMethodSlotCount; ++slot)
            EXPECT_EQ(slot == c.filledSlot, !cache->methods[slot].IsNull()) << scripting_class_get_name(c.klass) << " slot " << slot;
        cache->Release();
    }
    EXPECT_STREQ("OnStateEnter", GetScriptMethodSlotName(kFirstRegisteredSlot));
    EXPECT_STREQ("OnStateMachineExit", GetScriptMethodSlotName(kMethodSlotCount - 1));
}

TEST_F(AnimationWrappers, Clips_PlayAloneForTheirRangeOfScaledTime_WriteNoValues_StopEndsEvery)
{
    ScopedManualTimeSource clock;
    MakeManager<TimeManager>(ManagerContext::kTimeManager);
    MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
    StartTimeManagerAtZero(GetTimeManager());
    GetTimeManager().SetTimeScale(2.0F);
    std::vector<int> clips;
    auto newClip = [&](const char* name, float length) {
        const MadeClip made = MakeClipOfLength(name, length);
        clips.push_back(made.instanceID);
        return made;
    };
    const MadeClip show = newClip("Show", 1.0F);
    const MadeClip hide = newClip("Hide", 0.5F);

    Zuvev::GameObject& banner = Make("Banner", "RectTransform", "Animation");
    auto* rect = banner.QueryComponent<UI::RectTransform>();
    ASSERT_NE(nullptr, rect);
    rect->SetAnchoredPosition(Vector2f(0.0F, 50.0F));
    ::Animation& animation = *banner.QueryComponent<::Animation>();
    animation.AddClip(*show.clip);
    animation.AddClip(*hide.clip);
    ASSERT_EQ(2u, animation.m_Animations.size());
    EXPECT_EQ(hide.instanceID, animation.m_Animations[1].GetInstanceID());
    Script::Animation* script = ScriptFor<Script::Animation>(&animation);
    // One frame of 0.1 s of real time, 0.2 s of scaled time, through the player loop's slot.
    auto frame = [&] {
        clock->AdvanceSeconds(0.1);
        GetTimeManager().Update();
        gPlayerLoopCallbacks.LegacyAnimationUpdate();
    };

    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Show")));
    frame();
    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Hide")));
    EXPECT_FALSE(animation.m_States[0]->m_Playing);
    frame();
    frame();
    EXPECT_TRUE(script->get_isPlaying());
    EXPECT_EQ(50.0F, rect->GetAnchoredPosition().y);
    frame();
    EXPECT_FALSE(script->get_isPlaying());
    EXPECT_EQ(50.0F, rect->GetAnchoredPosition().y) << "the clip's curves are not sampled yet";

    // Played again from its start and stopped.
    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Hide")));
    frame();
    script->Stop();
    EXPECT_FALSE(script->get_isPlaying());
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(50.0F, rect->GetAnchoredPosition().y);

    // A state without a clip plays until stopped.
    animation.AddState("Idle");
    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Idle")));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(script->get_isPlaying());
    script->Stop();
    EXPECT_FALSE(script->get_isPlaying());
    for (int id : clips)
        DestroyObjectHighLevel(Object::IDToPointer(id));
}

TEST_F(AnimationWrappers, AnimationsDestroyedOnTheBatchDeleteThread_LeaveTheManagerOnTheMainThread)
{
    // While the delete thread runs the destructors, the main thread keeps
    // filing new animations: the destructors must not touch the manager's list.
    ScopedManualTimeSource clock;
    MakeManager<TimeManager>(ManagerContext::kTimeManager);
    StartTimeManagerAtZero(GetTimeManager());
    InitializeBatchDelete();
    for (int i = 0; i < 200; ++i)
        DestroyObjectHighLevel(&Make("Doomed", "Animation"));
    std::vector<::Animation*> kept;
    for (int i = 0; i < 200; ++i)
    {
        ::Animation* animation = Make("Kept", "Animation").QueryComponent<::Animation>();
        animation->AddState("Idle");
        ASSERT_TRUE(animation->Play("Idle", 0));
        kept.push_back(animation);
    }
    CleanupBatchDelete();
    clock->AdvanceSeconds(0.1);
    GetTimeManager().Update();
    gPlayerLoopCallbacks.LegacyAnimationUpdate();
    for (::Animation* animation : kept)
        EXPECT_TRUE(animation->IsPlaying());
}
