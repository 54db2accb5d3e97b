#include "Runtime/Animation/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/AnimatorTestSupport.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"

using namespace AnimatorTest;
using namespace ZuvevEngine::Animation;

namespace
{
const uint32_t kGo = 7;
const uint32_t kSpeed = 8;

class AnimatorComponent : public AnimatorFixture
{
protected:
    // A child "Sprite" of "Host" moved to x = -1 in state 100 and x = 1 in state 101.
    Animator& LeftRight(Zuvev::GameObject& host)
    {
        NewTransform("Sprite", &host.GetComponentTransform());
        AnimationClip* left = Clip({TransformCurve("Sprite", kBindPosition)}, {-1, 0, 0});
        AnimationClip* right = Clip({TransformCurve("Sprite", kBindPosition)}, {1, 0, 0});
        return AddAnimator(host, TwoStateController(left, right, kGo, {{kSpeed, zevuvaz::kValueFloat, 1.0F}}));
    }
    static float X(Zuvev::GameObject& host) { return host.GetComponentTransform().GetChild(0).GetLocalPosition().x; }

    // A time manager in the context whose first frame took seconds of the clock.
    static TimeManager* StartTime(ScopedManualTimeSource& clock, double seconds)
    {
        EnsureManagerClassesRegistered();
        DestroyManagersInContext();
        TimeManager* time = dynamic_instanceID_cast_object<TimeManager>(Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kTimeManager, time);
        StartTimeManagerAtZero(*time);
        uint32_t numerator = 0, denominator = 1;
        clock->GetTimebase(numerator, denominator);
        clock->AdvanceTicks((uint64_t)(seconds * 1e9 * (double)denominator / (double)numerator));
        time->Update();
        return time;
    }

    // An Animator stored as version 2 with its "m_AnimatePhysics" after the velocity flag.
    struct OldAnimator
    {
        bool animatePhysics = false;
        static const char* GetTypeString() { return "Animator"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            PPtr<Object> gameObject, avatar, controller;
            uint8_t enabled = 1;
            int culling = 1, update = 0;
            bool root = true, linear = false, hierarchy = true, constant = true;
            transfer.Transfer(gameObject, "m_GameObject");
            transfer.Transfer(enabled, "m_Enabled");
            transfer.Align();
            transfer.Align();
            transfer.SetVersion(2);
            transfer.Transfer(avatar, "m_Avatar");
            transfer.Transfer(controller, "m_Controller");
            transfer.Transfer(culling, "m_CullingMode");
            transfer.Transfer(update, "m_UpdateMode");
            transfer.Transfer(root, "m_ApplyRootMotion");
            transfer.Transfer(linear, "m_LinearVelocityBlending");
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
            transfer.Align();
            transfer.Transfer(hierarchy, "m_HasTransformHierarchy");
            transfer.Transfer(constant, "m_AllowConstantClipSamplingOptimization");
            transfer.Align();
        }
    };
};
}

TEST_F(AnimatorComponent, TheStoredFormIsVersion3_ResetGivesTheDefaults_AndVersion2ReadsAnimatePhysicsAsTheUpdateMode)
{
    Animator& animator = Add<Animator>(NewGameObject("Host"), Animator::GetClassIDStatic());
    TypeTree tree;
    GenerateTypeTree(animator, tree, 0);
    EXPECT_EQ(3, tree.Root().GetNode()->m_Version);
    const ExpectedTypeTreeField expected[] = {
        {"m_GameObject", "PPtr<GameObject>", 0x10041, false},
        {"m_Enabled", "UInt8", 0x101, true},
        {"m_Avatar", "PPtr<Avatar>", 0, false},
        {"m_Controller", "PPtr<RuntimeAnimatorController>", 0, false},
        {"m_CullingMode", "int", 0, false},
        {"m_UpdateMode", "int", 0, false},
        {"m_ApplyRootMotion", "bool", 0, false},
        {"m_LinearVelocityBlending", "bool", 0, true},
        {"m_HasTransformHierarchy", "bool", 0, false},
        {"m_AllowConstantClipSamplingOptimization", "bool", 0, true},
    };
    size_t index = 0;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull() && index < std::size(expected); child = child.Next(), ++index)
        ExpectTypeTreeField(expected[index], child, index);
    EXPECT_EQ(std::size(expected), index);

    animator.SetCullingMode(Animator::kCullCompletely);
    animator.SetApplyRootMotion(true);
    animator.SetUpdateMode(Animator::kUnscaledTime);
    EXPECT_EQ(kDirectorUpdateModeUnscaledGameTime, animator.GetTimeUpdateMode());
    animator.Reset();
    EXPECT_EQ(Animator::kAlwaysAnimate, animator.GetCullingMode());
    EXPECT_FALSE(animator.GetApplyRootMotion());
    EXPECT_EQ(Animator::kNormal, animator.GetUpdateMode());
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
    EXPECT_EQ(kDirectorUpdateModeGameTime, animator.GetTimeUpdateMode());

    for (bool physics : {true, false})
    {
        OldAnimator old;
        old.animatePhysics = physics;
        TypeTree oldTree;
        GenerateTypeTreeOf(old, oldTree);
        const std::vector<uint8_t> bytes = WriteToBytes(old);
        Animator& read = Add<Animator>(NewGameObject("Read"), Animator::GetClassIDStatic());
        BlockedBytes memory(bytes);
        MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
        SafeBinaryRead reader;
        reader.Init(oldTree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
        reader.SetAllowNameConversions(&GetGlobalAllowNameConversions());
        read.VirtualRedirectTransfer(reader);
        EXPECT_EQ(physics ? Animator::kAnimatePhysics : Animator::kNormal, read.GetUpdateMode());
        EXPECT_EQ(Animator::kCullUpdateTransforms, read.GetCullingMode());
        EXPECT_TRUE(read.GetApplyRootMotion());
        dynamic_array<StageDesc> stages(kMemTempAlloc);
        read.GetStages(stages);
        ASSERT_EQ(2u, stages.size());
        EXPECT_EQ(physics ? kDirectorStageFixedUpdate : kDirectorStageUpdateAnimationBegin, stages[0].stage);
        EXPECT_EQ(physics ? kDirectorStageFixedUpdatePostPhysics : kDirectorStageUpdateAnimationEnd, stages[1].stage);
        zevuvaz::memory::ZevuvazAllocator alloc(kMemAnimation);
        AnimationPlayable* graph = AnimationPlayable::Create<AnimationPlayable>(alloc);
        read.Play(graph, nullptr);
        ASSERT_NE(nullptr, read.GetController());
        EXPECT_EQ(physics ? kDirectorStageFixedUpdate : kDirectorStageUpdateAnimationBegin, read.GetController()->GetPrepareStage());
        read.Stop();
        graph->Destroy(alloc);
    }
}

TEST_F(AnimatorComponent, ATriggerMovesTheHierarchyToTheNextStatesValues_ThroughBothPasses)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    ASSERT_TRUE(animator.Prepare());
    ASSERT_NE(nullptr, animator.GetControllerPlayable());
    EXPECT_EQ(animator.GetControllerPlayable(), animator.GetBoundPlayable());
    Frame({&animator});
    EXPECT_FLOAT_EQ(-1.0F, X(host));

    EXPECT_EQ(kParameterDone, animator.SetTrigger((int)kGo));
    Frame({&animator});
    Frame({&animator});
    EXPECT_FLOAT_EQ(1.0F, X(host));
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, kCurrentState, info));
    EXPECT_EQ(101, info.fullPathHash);

    // A change message invalidates the data sets; the next prepare rebuilds them.
    for (const MessageIdentifier* message : {&kDidModifyAnimatorController, &kDidModifyMotion, &kDidDeleteMotion, &kDidModifyAvatar})
    {
        ASSERT_TRUE(animator.IsValid());
        MessageData data;
        host.SendMessageAny(*message, data);
        EXPECT_FALSE(animator.IsValid()) << message->messageName;
        EXPECT_TRUE(animator.Prepare()) << message->messageName;
    }
}

TEST_F(AnimatorComponent, TriggerCallsAnswerWithResultCodes_AndNameFailuresWarnWithTheAnimator)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& bare = Add<Animator>(host, Animator::GetClassIDStatic());
    EXPECT_EQ(kAnimatorHasNoController, bare.SetTrigger((int)kGo));
    EXPECT_EQ(kAnimatorHasNoController, bare.ResetTrigger((int)kGo));

    // A controller destroyed under a bound animator leaves its playable
    // uninitialised; one that never loads makes no playable. Nothing binds
    // and nothing is logged.
    Zuvev::GameObject& other = NewGameObject("Other");
    AnimationClip* clip = Clip({TransformCurve("", kBindPosition)}, {0, 0, 0});
    TestAnimatorController* doomed = TwoStateController(clip, clip, kGo);
    Animator& orphan = AddAnimator(other, doomed);
    const PPtr<RuntimeAnimatorController> gone(doomed);
    m_Controllers.pop_back();
    DestroySingleObject(doomed);
    Animator& unloaded = AddAnimator(NewGameObject("Unloaded"), gone);
    {
        LogCapture log;
        EXPECT_FALSE(orphan.Prepare());
        EXPECT_EQ(kAnimatorNotInitialized, orphan.SetTrigger((int)kGo));
        EXPECT_FALSE(unloaded.Prepare());
        EXPECT_EQ(kAnimatorHasNoController, unloaded.SetTrigger((int)kGo));
        EXPECT_EQ(nullptr, unloaded.GetRuntimeAnimatorController());
        EXPECT_TRUE(log.Entries().empty());
    }

    Zuvev::GameObject& named = NewGameObject("Named");
    Animator& animator = LeftRight(named);
    EXPECT_EQ(kParameterMismatchType, animator.SetTrigger((int)kSpeed));
    EXPECT_EQ(kParameterDoesNotExist, animator.SetTrigger((int)Animator::StringToHash("Jump")));
    const struct
    {
        int result;
        const char* text;
    } cases[] = {
        {kParameterMismatchType, "Parameter type 'Speed' does not match."},
        {kParameterDoesNotExist, "Parameter 'Speed' does not exist."},
        {kParameterIsControlledByCurve, "Parameter 'Speed' is controlled by a curve."},
        {kAnimatorHasNoController, nullptr},
        {kAnimatorNotInitialized, nullptr},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        animator.ValidateParameterString(c.result, "Speed");
        if (c.text == nullptr)
        {
            EXPECT_TRUE(log.Entries().empty()) << c.result;
            continue;
        }
        ASSERT_EQ(1u, log.Entries().size()) << c.result;
        EXPECT_EQ(0u, log.Entries()[0].text.find(c.text)) << log.Entries()[0].text;
        EXPECT_EQ(kScriptingWarning, log.Entries()[0].mode);
        EXPECT_EQ(animator.GetInstanceID(), log.Entries()[0].instanceID);
    }
    Frame({&animator});
    EXPECT_FLOAT_EQ(-1.0F, X(named)) << "a refused trigger changes nothing";
}

TEST_F(AnimatorComponent, BindingAForeignGraph_DropsTheControllerAndItsPlayable)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    ASSERT_TRUE(animator.Prepare());
    ASSERT_NE(nullptr, animator.GetControllerPlayable());
    zevuvaz::memory::ZevuvazAllocator alloc(kMemAnimation);
    AnimationPlayable* foreign = AnimationPlayable::Create<AnimationPlayable>(alloc);
    animator.SetPlayable(foreign);
    EXPECT_EQ(nullptr, animator.GetRuntimeAnimatorController());
    EXPECT_EQ(nullptr, animator.GetControllerPlayable());
    EXPECT_EQ(foreign, animator.GetBoundPlayable());
    animator.SetPlayable(nullptr);
    foreign->Destroy(alloc);
}

TEST_F(AnimatorComponent, TransformChanges_MoveTheAvatarRootChannelByChannel)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    ASSERT_TRUE(animator.Prepare());
    Transform& transform = host.GetComponentTransform();
    transform.SetLocalPositionWithoutNotification(Vector3f(3, 4, 5));
    transform.SetLocalScaleWithoutNotification(Vector3f(2, 2, 2));
    transform.SetCacheDirty();
    const math::trsX before = animator.GetAvatarDataSet().m_AvatarMemory->m_AvatarX;
    animator.TransformChanged(kScaleChanged);
    const math::trsX& after = animator.GetAvatarDataSet().m_AvatarMemory->m_AvatarX;
    EXPECT_EQ(0.0F, before.t.x());
    EXPECT_EQ(0.0F, after.t.x()) << "only the scale bit";
    EXPECT_EQ(before.q.w(), after.q.w());
    EXPECT_EQ(2.0F, after.s.x());
    EXPECT_EQ(1.0F, after.s.w());
    animator.TransformChanged(kPositionChanged | kRotationChanged);
    EXPECT_EQ(3.0F, animator.GetAvatarDataSet().m_AvatarMemory->m_AvatarX.t.x());
}

namespace
{
// What the last FK pass evaluated: a mark in the output values that an evaluation overwrites.
void MarkOutput(Animator& animator) { animator.GetAvatarDataSet().m_AvatarOutput->m_DynamicValuesOutput->m_PositionValues[0] = math::float4(99.0F); }
bool Evaluated(Animator& animator) { return animator.GetAvatarDataSet().m_AvatarOutput->m_DynamicValuesOutput->m_PositionValues[0].x() != 99.0F; }
}

TEST_F(AnimatorComponent, CullCompletely_RunsItsFKPassUntilAWrittenFrame_ThenOnlyWhileARendererIsVisible)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    Add<Renderer>(NewGameObject("Mesh", &host.GetComponentTransform()), 23);
    animator.SetCullingMode(Animator::kCullCompletely);
    animator.InitializeVisibilityCulling();
    ASSERT_EQ(1u, animator.GetContainedRendererCount());
    animator.SetVisibleRenderers(animator.IsAnyRendererVisible());  // as its renderer's invisible event does
    ASSERT_FALSE(animator.IsVisible());
    ASSERT_TRUE(animator.Prepare());
    for (int frame = 0; frame < 3; ++frame)
    {
        MarkOutput(animator);
        Frame({&animator});
        EXPECT_TRUE(Evaluated(animator)) << "never written, frame " << frame;
    }
    EXPECT_EQ(0.0F, X(host)) << "an invisible animator writes nothing";

    animator.SetVisibleRenderers(true);  // no frame time (no time manager): only the flag
    EXPECT_TRUE(animator.IsVisible());
    Frame({&animator});
    EXPECT_FLOAT_EQ(-1.0F, X(host));
    EXPECT_FALSE(animator.GetAvatarDataSet().m_AvatarMemory->m_FirstEval);
    animator.SetVisibleRenderers(false);
    MarkOutput(animator);
    Frame({&animator});
    EXPECT_FALSE(Evaluated(animator)) << "culled completely once written";
}

TEST_F(AnimatorComponent, CullUpdateTransforms_EvaluatesWithoutARenderer_ButNeverWrites_AndAlwaysAnimateWatchesNoRenderer)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    Renderer& first = Add<Renderer>(NewGameObject("First", &host.GetComponentTransform()), 23);
    Renderer& second = Add<Renderer>(NewGameObject("Second", &host.GetComponentTransform()), 23);
    animator.InitializeVisibilityCulling();
    EXPECT_EQ(0u, animator.GetContainedRendererCount()) << "AlwaysAnimate";
    EXPECT_TRUE(animator.IsVisible());

    animator.SetCullingMode(Animator::kCullUpdateTransforms);
    animator.InitializeVisibilityCulling();
    ASSERT_EQ(2u, animator.GetContainedRendererCount());
    second.RendererBecameVisible();
    animator.SetVisibleRenderers(animator.IsAnyRendererVisible());
    EXPECT_EQ(second.GetSceneHandle() != -1, animator.IsVisible()) << "visible only once in the scene";
    DestroyObjectHighLevel(first.GetGameObjectPtr(), true);
    EXPECT_EQ(1u, animator.GetContainedRendererCount()) << "the destroyed renderer leaves the list";
    DestroyObjectHighLevel(second.GetGameObjectPtr(), true);
    EXPECT_EQ(0u, animator.GetContainedRendererCount());
    EXPECT_FALSE(animator.IsVisible());

    ASSERT_TRUE(animator.Prepare());
    for (int frame = 0; frame < 3; ++frame)
    {
        MarkOutput(animator);
        Frame({&animator});
        EXPECT_TRUE(Evaluated(animator)) << frame;
    }
    EXPECT_EQ(0.0F, X(host));
}

namespace
{
// A one-second clip whose motion curves go from (0, 0, 0) to (0, 0, 10), rotation the identity.
AnimationClip* MakeMotionClip()
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    Object::AllocateAndAssignInstanceID(clip);
    zevuvaz::memory::ChainedAllocator& arena = clip->GetBlobAllocator();
    zevuvaz::animation::ClipMuscleConstant* record = zevuvaz::animation::CreateClipMuscleConstant(arena);
    zevuvaz::animation::Clip* runtime = arena.Construct<zevuvaz::animation::Clip>(8);
    const float frames[2][7] = {{0, 0, 0, 0, 0, 0, 1}, {0, 0, 10, 0, 0, 0, 1}};
    float* samples = arena.ConstructArray<float>(14, 4);
    std::copy(&frames[0][0], &frames[0][0] + 14, samples);
    runtime->m_DenseClip.m_FrameCount = 2;
    runtime->m_DenseClip.m_CurveCount = 7;
    runtime->m_DenseClip.m_SampleRate = 1.0F;
    runtime->m_DenseClip.m_SampleArraySize = 14;
    runtime->m_DenseClip.m_SampleArray.Set(samples);
    record->m_Clip.Set(runtime);
    for (int32_t row = 0; row < 7; ++row)
        record->m_IndexArray[row] = row;  // the motion rows: T x, y, z, then Q x, y, z, w
    record->m_StartTime = 0.0F;
    record->m_StopTime = 1.0F;
    clip->m_MuscleClip = record;
    clip->m_MuscleClipSize = 4096;
    return clip;
}
}

TEST_F(AnimatorComponent, RootMotionMovesTheObjectAlongItsWorldForward_OrOnlyReportsTheDeltasWhenNotApplied)
{
    for (bool apply : {true, false})
    {
        m_Clips.push_back(MakeMotionClip());
        Zuvev::GameObject& host = NewGameObject(apply ? "Applied" : "Reported");
        host.GetComponentTransform().SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707963F));
        zevuvaz::animation::TestController description;
        description.layers = {{}};
        zevuvaz::statemachine::TestStateMachine machine;
        machine.states = {zevuvaz::statemachine::TestClipState(0, 100)};
        description.stateMachines = {machine};
        Animator& animator = AddAnimator(host, Controller(description, {m_Clips.back()}));
        animator.SetApplyRootMotion(apply);
        ASSERT_TRUE(animator.Prepare());
        for (int frame = 0; frame < 30; ++frame)
            Frame({&animator});
        const Vector3f position = host.GetComponentTransform().GetPosition();
        EXPECT_NEAR(apply ? 5.0F : 0.0F, position.x, 1e-3F) << apply;
        EXPECT_NEAR(0.0F, position.z, 1e-3F) << apply;
        EXPECT_NEAR(10.0F, animator.GetVelocity().x, 1e-3F) << apply;
        EXPECT_NEAR(0.0F, animator.GetVelocity().z, 1e-3F) << apply;
        EXPECT_NEAR(10.0F / 60.0F, animator.GetDeltaPosition().x, 1e-4F) << apply;
    }
}

TEST_F(AnimatorComponent, InOneBatch_AnUnscaledTimeAnimatorGetsTheUnscaledDelta_AndANormalOneTheFirstJobsFrameDelta)
{
    ScopedManualTimeSource clock;
    TimeManager* time = StartTime(clock, 0.25);
    ASSERT_NEAR(0.25, time->GetUnscaledDeltaTime(), 1e-6);

    Animator& unscaled = LeftRight(NewGameObject("Unscaled"));
    unscaled.SetUpdateMode(Animator::kUnscaledTime);
    Animator& normal = LeftRight(NewGameObject("Normal"));
    Frame({&unscaled, &normal}, 0.125F);
    EXPECT_NEAR(0.25F, unscaled.GetAvatarDataSet().m_AvatarInput->m_DeltaTime, 1e-6F);
    EXPECT_EQ(0.125F, normal.GetAvatarDataSet().m_AvatarInput->m_DeltaTime);
    DestroyManagersInContext();
}

TEST_F(AnimatorComponent, TargetMatching_ChangesNothingWithoutAMatch_AndAtItsTargetTimeCorrectsAtTheRateOfTheWholeWindow)
{
    m_Clips.push_back(MakeMotionClip());
    Zuvev::GameObject& host = NewGameObject("Host");
    zevuvaz::animation::TestController description;
    description.layers = {{}};
    zevuvaz::statemachine::TestStateMachine machine;
    machine.states = {zevuvaz::statemachine::TestClipState(0, 100)};
    description.stateMachines = {machine};
    Animator& animator = AddAnimator(host, Controller(description, {m_Clips.back()}));
    ASSERT_TRUE(animator.Prepare());
    for (int frame = 0; frame < 30; ++frame)
        Frame({&animator});
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, kCurrentState, info));
    ASSERT_NEAR(0.5F, info.normalizedTime, 1e-4F);

    zevuvaz::animation::MotionOutput& motion = *animator.GetAvatarDataSet().m_AvatarOutput->m_MotionOutput;
    zevuvaz::animation::AvatarInput& input = *animator.GetAvatarDataSet().m_AvatarInput;
    const math::float4 before = zevuvaz::animation::MotionOutputGetDeltaPosition(motion);
    animator.TargetMatch();
    EXPECT_EQ(before.z(), zevuvaz::animation::MotionOutputGetDeltaPosition(motion).z()) << "no match pending";

    // The target time is now: the correction spreads over the whole window,
    // (dt / length) / target time of the way each step.
    input.m_TargetTime = info.normalizedTime;
    const math::trsX& root = animator.GetAvatarDataSet().m_AvatarMemory->m_AvatarX;
    Animator::MatchTarget& match = animator.GetMatchTarget();
    match.startTime = 0.0F;
    match.stateID = 100;
    match.position = Vector3f(root.t.x() + before.x(), root.t.y() + before.y(), root.t.z() + before.z() + 3.0F);
    const float fraction = (input.m_DeltaTime / info.length) / info.normalizedTime;
    animator.TargetMatch();
    EXPECT_NEAR(before.z() + 3.0F * fraction, zevuvaz::animation::MotionOutputGetDeltaPosition(motion).z(), 1e-4F);
    EXPECT_EQ(0.0F, match.startTime) << "the window goes on";
    match.startTime = -1.0F;
}

TEST_F(AnimatorComponent, AnimatorsWhoseControllerDoesNotResolve_AreSkippedByBothPasses_WithoutALog)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    AnimationClip* clip = Clip({TransformCurve("", kBindPosition)}, {0, 0, 0});
    TestAnimatorController* doomed = TwoStateController(clip, clip, kGo);
    Animator& orphan = AddAnimator(NewGameObject("Orphan"), doomed);
    ASSERT_TRUE(orphan.Prepare());
    const PPtr<RuntimeAnimatorController> gone(doomed);
    m_Controllers.pop_back();
    DestroySingleObject(doomed);
    Animator& unloaded = AddAnimator(NewGameObject("Unloaded"), gone);

    LogCapture log;
    Frame({&orphan, &animator, &unloaded});
    EXPECT_EQ(kParameterDone, animator.SetTrigger((int)kGo));
    Frame({&unloaded, &animator, &orphan});
    Frame({&orphan, &unloaded, &animator});
    EXPECT_FLOAT_EQ(1.0F, X(host)) << "the resolved animator in the same batch still runs";
    EXPECT_FALSE(orphan.IsValid());
    EXPECT_FALSE(unloaded.IsValid());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AnimatorComponent, AStillRectTransformAnimatorWithRootMotion_LeavesItsTransformUntouched)
{
    Zuvev::GameObject& host = NewGameObject("Panel", nullptr, 224);
    Transform& transform = host.GetComponentTransform();
    transform.SetLocalPosition(Vector3f(3, 4, 0));
    transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5F));
    Animator& animator = LeftRight(host);
    animator.SetApplyRootMotion(true);
    ASSERT_TRUE(animator.Prepare());
    ASSERT_EQ(1, animator.GetBindingsDataSet().m_GenericBindingConstant->hasRectTransform);
    Frame({&animator});
    // A layout pass moves the panel without telling the animator: a write of
    // the root would put it back where the animator last saw it.
    transform.SetLocalPositionWithoutNotification(Vector3f(7, 8, 0));
    transform.SetCacheDirty();
    const Quaternionf rotation = transform.GetLocalRotation();
    for (int frame = 0; frame < 3; ++frame)
        Frame({&animator});
    EXPECT_EQ(Vector3f(0, 0, 0), animator.GetVelocity());
    EXPECT_EQ(Vector3f(7, 8, 0), transform.GetLocalPosition());
    EXPECT_EQ(rotation.z, transform.GetLocalRotation().z);
    EXPECT_FLOAT_EQ(-1.0F, X(host)) << "the children are still animated";
}

TEST_F(AnimatorComponent, ClipInfoForScripts_CarriesTheClipsID_OrZeroForAClipThatDoesNotLoad)
{
    AnimationClip* clip = Clip({TransformCurve("", kBindPosition)}, {0, 0, 0});
    AnimationClip* doomed = MakeConstantClip({TransformCurve("", kBindPosition)}, {0, 0, 0});
    const int goneID = doomed->GetInstanceID();
    DestroySingleObject(doomed);
    const struct
    {
        int clipID;
        int expected;
    } cases[] = {{clip->GetInstanceID(), clip->GetInstanceID()}, {goneID, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        AnimatorClipInfo info;
        info.clip = PPtr<Object>(c.clipID);
        info.weight = 0.25F;
        MonoAnimatorClipInfo mono{-7, 0.0F};
        Animator::AnimatorClipInfoToMono(info, mono);
        EXPECT_EQ(c.expected, mono.clipInstanceID) << c.clipID;
        EXPECT_EQ(0.25F, mono.weight) << c.clipID;
    }
}

TEST_F(AnimatorComponent, MaterialPropertyCurves_CollectTheirRenderersOnce_WhoseBlocksDestroyingTheAnimatorClears)
{
    Zuvev::GameObject& host = NewGameObject("Host");
    Renderer& mesh = Add<Renderer>(NewGameObject("Mesh", &host.GetComponentTransform()), 23);
    Renderer& plain = Add<Renderer>(NewGameObject("Plain", &host.GetComponentTransform()), 23);
    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    ASSERT_NE(nullptr, cache);
    // The renderer registers its material binding with the animation module, which this
    // process does not install: register it with the cache once, as the module would.
    static RendererMaterialAnimationBinding materialBinding;
    static const bool registered = (cache->RegisterIAnimationBinding(Renderer::GetClassIDStatic(), kBindMaterialProperty, &materialBinding), true);
    (void)registered;
    // Two property curves on "Mesh" and a transform curve on "Plain": one renderer to clear.
    GenericBinding glossiness, red;
    cache->CreateGenericBinding(ZuvevStr("Mesh"), Renderer::GetClassIDStatic(), PPtr<MonoScript>(), ZuvevStr("material._Glossiness"), false, glossiness);
    cache->CreateGenericBinding(ZuvevStr("Mesh"), Renderer::GetClassIDStatic(), PPtr<MonoScript>(), ZuvevStr("material._Color.r"), false, red);
    ASSERT_EQ((uint32_t)kBindMaterialProperty, (uint32_t)glossiness.customType);
    AnimationClip* clip = Clip({glossiness, red, TransformCurve("Plain", kBindPosition)}, {0.5F, 0.25F, 1, 2, 3});
    Animator& animator = AddAnimator(host, TwoStateController(clip, clip, kGo));
    ASSERT_TRUE(animator.Prepare());
    ASSERT_EQ(1u, animator.GetPropertyBlockRenderers().size());
    EXPECT_EQ(mesh.GetInstanceID(), animator.GetPropertyBlockRenderers()[0]);

    const DadedoRoz::FastPropertyName name("_Mark");
    for (Renderer* renderer : {&mesh, &plain})
        renderer->GetCustomPropertiesRememberToUpdateHash().SetFloat(name, 1.0F);
    DestroyObjectHighLevel(&animator);
    EXPECT_EQ(nullptr, mesh.GetCustomProperties()) << "the animated renderer's block goes with its animator";
    ASSERT_NE(nullptr, plain.GetCustomProperties()) << "a renderer it did not animate keeps its own";
    EXPECT_TRUE(plain.GetCustomProperties()->HasProperty(name));
}

TEST_F(AnimatorComponent, CullCompletely_CatchesUpInOneStepInsideTheVisibleEvent_WhenTheFrameHasTime)
{
    ScopedManualTimeSource clock;
    TimeManager* time = StartTime(clock, 0.1);
    ASSERT_LT(0.0F, (float)time->GetDeltaTime());
    const bool wasPlaying = IsWorldPlaying();
    SetWorldPlayingForTests(true);

    Zuvev::GameObject& host = NewGameObject("Host");
    Animator& animator = LeftRight(host);
    Add<Renderer>(NewGameObject("Mesh", &host.GetComponentTransform()), 23);
    animator.SetCullingMode(Animator::kCullCompletely);
    animator.InitializeVisibilityCulling();
    animator.SetVisibleRenderers(animator.IsAnyRendererVisible());
    ASSERT_TRUE(animator.Prepare());
    ASSERT_NE(nullptr, animator.GetController());
    Frame({&animator});
    EXPECT_EQ(0.0F, X(host));

    animator.SetVisibleRenderers(true);
    EXPECT_FLOAT_EQ(-1.0F, X(host)) << "written inside the event, before any frame";
    EXPECT_FALSE(animator.GetAvatarDataSet().m_AvatarMemory->m_FirstEval);

    // Culled again, the trigger waits; the next visible event takes it at once.
    animator.SetVisibleRenderers(false);
    EXPECT_EQ(kParameterDone, animator.SetTrigger((int)kGo));
    for (int frame = 0; frame < 3; ++frame)
        Frame({&animator});
    EXPECT_FLOAT_EQ(-1.0F, X(host)) << "culled completely";
    animator.SetVisibleRenderers(true);
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, kCurrentState, info));
    EXPECT_EQ(101, info.fullPathHash);
    EXPECT_FLOAT_EQ(1.0F, X(host));

    SetWorldPlayingForTests(wasPlaying);
    DestroyManagersInContext();
}
