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
            ComponentWrappers::SetUp();
            EnsureLegacyAnimationInitialized();
            EnsureAnimatorValidatorsRegistered();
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
    ::Animation& animation = *AnimationFromInstanceID(egg.GetComponentAtIndex(1).GetInstanceID());
    std::vector<int> clips;
    for (const char* name : {"Wobble", "Crack", "Hatch"})
    {
        const MadeClip made = MakeClipOfLength(name, 1.0F);
        clips.push_back(made.instanceID);
        AddClipToAnimation(animation, *made.clip);
    }
    Script::Animation* script = ScriptFor<Script::Animation>(&egg.GetComponentAtIndex(1));
    Script::Animation::Enumerator* states = script->GetEnumerator();
    EXPECT_NE(std::string("nothing"), MessageRaisedBy([&] { states->get_Current(); }));
    std::vector<System::Object*> seen;
    while (states->MoveNext())
        seen.push_back(states->get_Current());
    ASSERT_EQ(3u, seen.size());
    for (System::Object* state : seen)
        EXPECT_NE(nullptr, static_cast<Script::AnimationState*>(state)->m_NativePtr);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_FALSE(states->MoveNext());
    states->Reset();
    ASSERT_TRUE(states->MoveNext());
    EXPECT_EQ(seen[0], states->get_Current()) << "one wrapper per state while it lives";

    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Crack")));
    EXPECT_EQ("Crack", PlayingStateName(animation));
    EXPECT_TRUE(script->get_isPlaying());
    LogCapture log;
    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Fly"), Script::PlayMode::StopAll)) << "a missing name still reports true";
    EXPECT_TRUE(log.Contains("The animation state Fly could not be played because it couldn't be found!"));
    EXPECT_TRUE(log.Contains("the name 'Fly'"));
    script->Stop();
    EXPECT_FALSE(script->get_isPlaying());
    for (int id : clips)
        DestroyObjectHighLevel(Object::IDToPointer(id));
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

TEST_F(AnimationWrappers, Clips_MoveTheirValuesForTheirRangeOfScaledTime_StopKeepsThePose)
{
    ScopedManualTimeSource clock;
    MakeManager<TimeManager>(ManagerContext::kTimeManager);
    MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
    StartTimeManagerAtZero(GetTimeManager());
    GetTimeManager().SetTimeScale(2.0F);
    // RectTransform's "m_AnchoredPosition.y": Show runs from 0 to 100 in 1 s, Hide from 100 to 0 in 0.5 s.
    const MadeClip show = MakeClipMovingFloat("Show", 224, "m_AnchoredPosition.y", 0.0F, 100.0F, 1.0F);
    const MadeClip hide = MakeClipMovingFloat("Hide", 224, "m_AnchoredPosition.y", 100.0F, 0.0F, 0.5F);

    Zuvev::GameObject& banner = Make("Banner", "RectTransform", "Animation");
    auto* rect = banner.QueryComponent<UI::RectTransform>();
    ASSERT_NE(nullptr, rect);
    rect->SetAnchoredPosition(Vector2f(0.0F, 50.0F));
    ::Animation& animation = *AnimationFromInstanceID(banner.GetComponentAtIndex(1).GetInstanceID());
    AddClipToAnimation(animation, *show.clip);
    AddClipToAnimation(animation, *hide.clip);
    Script::Animation* script = ScriptFor<Script::Animation>(&banner.GetComponentAtIndex(1));
    // One frame of 0.1 s of real time, 0.2 s of scaled time, through the player loop's slot.
    auto frame = [&] {
        clock->AdvanceSeconds(0.1);
        GetTimeManager().Update();
        gPlayerLoopCallbacks.LegacyAnimationUpdate();
    };

    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Show")));
    EXPECT_EQ(50.0F, rect->GetAnchoredPosition().y) << "play writes nothing until the next update";
    frame();
    EXPECT_NEAR(20.0F, rect->GetAnchoredPosition().y, 1e-3F);
    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Hide")));
    EXPECT_EQ("Hide", PlayingStateName(animation)) << "the other state of the layer stops";
    frame();
    EXPECT_NEAR(60.0F, rect->GetAnchoredPosition().y, 1e-3F);
    frame();
    EXPECT_TRUE(script->get_isPlaying());
    EXPECT_NEAR(20.0F, rect->GetAnchoredPosition().y, 1e-3F);
    frame();
    EXPECT_FALSE(script->get_isPlaying());
    EXPECT_NEAR(0.0F, rect->GetAnchoredPosition().y, 1e-3F) << "the last sample is the clip's end";

    // Played again from its start and stopped: the pose stays.
    EXPECT_TRUE(script->Play(Vu2Rid::NewString("Hide")));
    frame();
    EXPECT_NEAR(60.0F, rect->GetAnchoredPosition().y, 1e-3F);
    script->Stop();
    EXPECT_FALSE(script->get_isPlaying());
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_NEAR(60.0F, rect->GetAnchoredPosition().y, 1e-3F);
    for (int id : {show.instanceID, hide.instanceID})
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
    const MadeClip idle = MakeClipOfLength("Idle", 100.0F);
    std::vector<::Animation*> kept;
    for (int i = 0; i < 200; ++i)
    {
        Zuvev::GameObject& made = Make("Kept", "Animation");
        ::Animation* animation = AnimationFromInstanceID(made.GetComponentAtIndex(1).GetInstanceID());
        AddClipToAnimation(*animation, *idle.clip);
        ScriptFor<Script::Animation>(&made.GetComponentAtIndex(1))->Play(Vu2Rid::NewString("Idle"));
        kept.push_back(animation);
    }
    CleanupBatchDelete();
    clock->AdvanceSeconds(0.1);
    GetTimeManager().Update();
    gPlayerLoopCallbacks.LegacyAnimationUpdate();
    for (::Animation* animation : kept)
        EXPECT_EQ("Idle", PlayingStateName(*animation));
    DestroyObjectHighLevel(Object::IDToPointer(idle.instanceID));
}

TEST_F(AnimationWrappers, StateCalls_BuildTheStatesOnlyWhenAsked_RaiseOutOfBounds_AndAWrapperDiesWithItsState)
{
    Zuvev::GameObject& egg = Make("Egg", "Animation");
    ::Animation& animation = *AnimationFromInstanceID(egg.GetComponentAtIndex(1).GetInstanceID());
    const MadeClip wobble = MakeClipOfLength("Wobble", 1.0F);
    const MadeClip crack = MakeClipOfLength("Crack", 1.0F);
    const MadeClip modern = MakeClipOfLength("Modern", 1.0F);
    SetClipLegacy(*modern.clip, false);
    for (const MadeClip* clip : {&wobble, &modern, &crack})
        AddClipToAnimation(animation, *clip->clip);
    Script::Animation* script = ScriptFor<Script::Animation>(&egg.GetComponentAtIndex(1));
    EXPECT_FALSE(script->get_isPlaying());
    EXPECT_EQ(0, BuiltStateCount(animation)) << "isPlaying builds nothing";
    LogCapture log;
    EXPECT_EQ(2, script->GetStateCount());
    EXPECT_EQ(1u, log.Entries().size());
    EXPECT_TRUE(log.Contains("The AnimationClip 'Modern' used by the Animation component 'Egg' must be marked as Legacy."));
    for (int index : {-1, 2})
        EXPECT_EQ("ZuvevException: Animation State out of bounds!", MessageRaisedBy([&] { script->GetStateAtIndex(index); })) << index;
    Script::AnimationState* state = script->GetStateAtIndex(1);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(state, script->GetStateAtIndex(1)) << "one wrapper while the state lives";
    EXPECT_NE(nullptr, state->m_NativePtr);
    DestroyObjectHighLevel(&egg.GetComponentAtIndex(1));
    EXPECT_EQ(nullptr, state->m_NativePtr) << "dead with its state";
    for (const MadeClip* clip : {&wobble, &modern, &crack})
        DestroyObjectHighLevel(Object::IDToPointer(clip->instanceID));
}
