#include "Runtime/Animation/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    template<class T>
    KeyframeTpl<T> Key(float time, const T& value, const T& slope)
    {
        KeyframeTpl<T> key(time, value);
        key.inSlope = key.outSlope = slope;
        return key;
    }

    class LegacyAnimation : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            EnsureManagerClassesRegistered();
            DestroyManagersInContext();
            Object* object = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
            m_Time = dynamic_instanceID_cast_object<TimeManager>(object);
            SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
            StartTimeManagerAtZero(*m_Time);
        }
        void TearDown() override
        {
            SceneFixture::TearDown();
            DestroyManagersInContext();
            for (int id : m_Clips)
                if (Object* clip = Object::IDToPointer(id))
                    DestroySingleObject(clip);
            m_Clips.clear();
        }

        AnimationClip& NewClip(const char* name, int wrapMode = 0)
        {
            auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            clip->SetName(name);
            clip->m_Legacy = true;
            clip->m_WrapMode = wrapMode;
            m_Clips.push_back(clip->GetInstanceID());
            return *clip;
        }
        // Position of path moving linearly from `from` to `to` over length seconds.
        static void MovePosition(AnimationClip& clip, const char* path, Vector3f from, Vector3f to, float length)
        {
            AnimationClip::Vector3Curve curve;
            curve.path = path;
            const Vector3f slope = (to - from) / length;
            curve.curve.AddKey(Key(0.0F, from, slope));
            curve.curve.AddKey(Key(length, to, slope));
            clip.m_PositionCurves.push_back(curve);
            clip.AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        static void HoldRotation(AnimationClip& clip, const char* path, Quaternionf q, float length)
        {
            AnimationClip::QuaternionCurve curve;
            curve.path = path;
            const Quaternionf zero(0, 0, 0, 0);
            curve.curve.AddKey(Key(0.0F, q, zero));
            curve.curve.AddKey(Key(length, q, zero));
            clip.m_RotationCurves.push_back(curve);
            clip.AwakeFromLoad(kDefaultAwakeFromLoad);
        }

        Animation& NewAnimation(Zuvev::GameObject& gameObject, std::initializer_list<AnimationClip*> clips)
        {
            Animation& animation = Add<Animation>(gameObject, Animation::GetClassIDStatic());
            for (AnimationClip* clip : clips)
                animation.m_Animations.push_back(PPtr<AnimationClip>(clip));
            return animation;
        }

        double Now() const { return m_Time->GetCurTime(); }
        // Runs frames until the time manager's time is t, then the component's update at that time.
        void Tick(Animation& animation, double t)
        {
            RunFramesUntil(*m_Time, *m_Clock, t);
            animation.UpdateAnimation(Now());
        }

        std::vector<int> m_Clips;
        ScopedManualTimeSource m_Clock;
        TimeManager* m_Time = nullptr;
    };
}

// ------------------------------------------------------------------ states

TEST_F(LegacyAnimation, ClampState_WrapsStopsAndSamplesItsEndOnce_AndACrossFadeStartsItsFadeOutBeforeTheEnd)
{
    AnimationClip& clip = NewClip("Slide", 1);
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(10, 0, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&clip});
    animation.Play("Slide", Animation::kStopSameLayer);
    AnimationState& state = *animation.GetState("Slide");
    const struct
    {
        double time;
        float wrapped;
        bool enabled;
        float x;
    } steps[] = {{0.4, 0.4F, true, 4.0F}, {0.8, 0.8F, true, 8.0F}, {1.2, 0.0F, false, 10.0F}};
    for (const auto& step : steps)
    {
        Tick(animation, step.time);
        EXPECT_NEAR(step.wrapped, state.GetWrappedTime(), 1e-6F) << step.time;
        EXPECT_EQ(step.enabled, state.GetEnabled()) << step.time;
        EXPECT_NEAR(step.x, host.GetComponentTransform().GetLocalPosition().x, 1e-4F) << step.time;
    }
    EXPECT_EQ(0.0, state.GetTime()) << "stopped at time 0";

    // The last sample uses a weight just above the threshold; a state alone takes the curve's whole value.
    state.SetupUnstoppedState();
    EXPECT_FLOAT_EQ(0.0001001F, state.GetWeight());
    state.CleanupUnstoppedState();

    // A cross-fade of 0.3 s: the automatic fade-out starts once the time passes 0.7.
    const double start = Now();
    animation.CrossFade("Slide", 0.3F, Animation::kStopSameLayer);
    Tick(animation, start + 0.69);
    EXPECT_FALSE(state.GetWeightDelta() < 0.0F && state.IsFading()) << "still fading in or at full weight";
    Tick(animation, start + 0.75);
    EXPECT_TRUE(state.IsFading());
    EXPECT_LT(state.GetWeightDelta(), 0.0F);
}

TEST_F(LegacyAnimation, WeightFades_KeepAFasterRunningRate_AndARateOfZeroEndsAtTheNextUpdate)
{
    AnimationState state;
    state.Init(ZuvevStr("S"), nullptr, 0.0, kWrapRepeat);
    state.SetWeight(0.0F);
    state.SetWeightTarget(1.0F, 0.1F, false);
    EXPECT_FLOAT_EQ(10.0F, state.GetWeightDelta());
    state.SetWeightTarget(1.0F, 1.0F, false);
    EXPECT_FLOAT_EQ(10.0F, state.GetWeightDelta()) << "the faster fade toward the same target keeps its rate";
    state.SetWeightTarget(0.5F, 1.0F, false);
    EXPECT_FLOAT_EQ(0.5F, state.GetWeightDelta());

    state.SetWeightTargetImmediate(0.5F, false);
    state.SetWeightTarget(0.5F, 1.0F, false);
    EXPECT_FLOAT_EQ(100000.0F, state.GetWeightDelta());
    EXPECT_FALSE(state.UpdateBlendingWeight(0.01F, false));
    EXPECT_FALSE(state.IsFading()) << "ended at the next update";
    EXPECT_FLOAT_EQ(0.5F, state.GetWeight());
}

TEST_F(LegacyAnimation, WrapTime_ByMode_AndARangeWithoutLengthWrapsToItsStart)
{
    const std::pair<float, float> unit(0.0F, 1.0F);
    const std::pair<float, float> empty(0.5F, 0.5F);
    const struct
    {
        float t;
        std::pair<float, float> range;
        int mode;
        float expected;
    } cases[] = {
        {1.2F, unit, kWrapClamp, 1.0F},  {-0.2F, unit, kWrapClampForever, 0.0F}, {1.2F, unit, kWrapRepeat, 0.2F},
        {1.2F, unit, kWrapPingPong, 0.8F}, {2.3F, unit, kWrapPingPong, 0.3F},     {1.2F, unit, kWrapDefault, 1.2F},
        {3.0F, empty, kWrapRepeat, 0.5F}, {3.0F, empty, kWrapPingPong, 0.5F},    {0.1F, empty, kWrapRepeat, 0.5F},
    };
    for (const auto& c : cases)
    {
        const float wrapped = WrapTime(c.t, c.range, c.mode);
        EXPECT_TRUE(std::isfinite(wrapped)) << c.t << " mode " << c.mode;
        EXPECT_NEAR(c.expected, wrapped, 1e-5F) << c.t << " mode " << c.mode;
    }

    // A zero-length clip played repeating advances without undefined times.
    AnimationClip& clip = NewClip("Empty", kWrapRepeat);
    AnimationClip::Vector3Curve curve;
    curve.curve.AddKey(Key(0.5F, Vector3f(1, 2, 3), Vector3f(0, 0, 0)));
    clip.m_PositionCurves.push_back(curve);
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&clip});
    animation.Play("Empty", 0);
    for (double t : {0.3, 0.9, 2.5})
    {
        Tick(animation, t);
        EXPECT_TRUE(std::isfinite(animation.GetState("Empty")->GetWrappedTime())) << t;
    }
}

TEST_F(LegacyAnimation, UnknownWrapMode_LogsInEachUpdateThatMovesTime_AndEnablingAfterAPauseAdvancesNothing)
{
    AnimationClip& clip = NewClip("Odd", 3);
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&clip});
    animation.Play("Odd", 0);
    LogCapture log;
    Tick(animation, 0.25);
    Tick(animation, 0.25);
    Tick(animation, 0.5);
    int unknown = 0;
    for (const auto& entry : log.Entries())
        unknown += entry.text.find("Unknown wrapMode") != std::string::npos ? 1 : 0;
    EXPECT_EQ(2, unknown);
    EXPECT_DOUBLE_EQ(0.5, animation.GetState("Odd")->GetTime()) << "the time keeps accumulating";

    // A state enabled after a pause starts its clock at the current time.
    AnimationState& state = *animation.GetState("Odd");
    state.Stop();
    RunFramesUntil(*m_Time, *m_Clock, 5.0);
    state.SetEnabled(true);
    state.UpdateAnimationState(Now() + 0.1, animation);
    EXPECT_NEAR(0.1, state.GetTime(), 1e-6) << "not by the pause";
}

TEST_F(LegacyAnimation, AModifiedClip_UpdatesThePlayingStatesRange_AndTheComponentRebinds)
{
    AnimationClip& clip = NewClip("Grow");
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&clip});
    animation.Play("Grow", 0);
    Tick(animation, 0.5);
    EXPECT_EQ(1u, animation.GetBoundCurves().size());
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(0, 4, 0), 2.0F);
    EXPECT_FLOAT_EQ(2.0F, animation.GetState("Grow")->GetRange().second);
    EXPECT_NE(0, animation.GetState("Grow")->GetDirtyMask() & AnimationState::kRebindDirtyMask);
    Tick(animation, 1.0);
    EXPECT_EQ(1u, animation.GetBoundCurves().size()) << "rebound: both curves animate one position";
    EXPECT_NEAR(2.0F, host.GetComponentTransform().GetLocalPosition().y, 1e-4F) << "the new curve is blended half-half with the old one";
}

// ------------------------------------------------------------------ binder

TEST_F(LegacyAnimation, CurveIDHash_IsTheElfHashOfPathAndAttribute_NeverBelowTwo)
{
    auto elf = [](const char* text) {
        uint32_t h = 0;
        for (; *text != '\0'; ++text)
        {
            h = (h << 4) + (uint32_t)(signed char)*text;
            const uint32_t g = h & 0xF0000000u;
            h = (h & 0x0FFFFFFFu) ^ (g >> 24);
        }
        return h;
    };
    CurveID position("", 4, "m_LocalPosition", nullptr, 0);
    position.CalculateHash();
    EXPECT_EQ((int)(0u ^ 4u ^ elf("m_LocalPosition")), position.hash);
    EXPECT_EQ(0x05D9BE6Eu ^ 4u, (uint32_t)position.hash) << "the hand-computed ELF hash of \"m_LocalPosition\"";
    CurveID empty("", 4, "", nullptr, 0);
    empty.CalculateHash();
    EXPECT_EQ(4, empty.hash);
    CurveID low("", 1, "\x04", nullptr, 0);
    low.CalculateHash();
    EXPECT_EQ(2, low.hash) << "0 and 1 mark the lookup's free slots";
}

TEST_F(LegacyAnimation, Binder_SharesOneValueBetweenClips_SkipsCurvesWithoutKeys_AndBindsRotationAndEulerToOneRotation)
{
    AnimationClip& a = NewClip("A");
    AnimationClip& b = NewClip("B");
    MovePosition(a, "Child", Vector3f(0, 0, 0), Vector3f(2, 0, 0), 1.0F);
    MovePosition(b, "Child", Vector3f(0, 0, 0), Vector3f(0, 2, 0), 1.0F);
    AnimationClip::Vector3Curve keyless;
    keyless.path = "Child";
    b.m_ScaleCurves.push_back(keyless);
    HoldRotation(a, "Child", Quaternionf::identity(), 1.0F);
    AnimationClip::Vector3Curve euler;
    euler.path = "Child";
    euler.curve.AddKey(Key(0.0F, Vector3f(0, 90, 0), Vector3f(0, 0, 0)));
    b.m_EulerCurves.push_back(euler);
    b.AwakeFromLoad(kDefaultAwakeFromLoad);

    Zuvev::GameObject& host = NewGameObject("Host");
    Transform& child = NewTransform("Child", &host.GetComponentTransform());
    Animation& animation = NewAnimation(host, {&a, &b});
    animation.Play("A", 0);
    Tick(animation, 0.5);
    const std::vector<BoundCurveDeprecated>& bound = animation.GetBoundCurves();
    // Rotation, Euler, position (shared), scale.
    ASSERT_EQ(4u, bound.size());
    int kinds[16] = {};
    for (const BoundCurveDeprecated& curve : bound)
    {
        ++kinds[curve.Kind()];
        EXPECT_EQ(&child, curve.targetObject);
    }
    EXPECT_EQ(1, kinds[kBindTransformPosition]);
    EXPECT_EQ(1, kinds[kBindTransformRotation]);
    EXPECT_EQ(1, kinds[kBindTransformEuler]);
    EXPECT_EQ(1, kinds[kBindTransformScale]);
    AnimationState& stateA = *animation.GetState("A");
    AnimationState& stateB = *animation.GetState("B");
    int shared = 0;
    for (size_t j = 0; j < bound.size(); ++j)
    {
        if (bound[j].Kind() == kBindTransformPosition)
        {
            shared = (int)j;
            EXPECT_EQ(&a.m_PositionCurves[0].curve, stateA.GetCurves()[j]);
            EXPECT_EQ(&b.m_PositionCurves[0].curve, stateB.GetCurves()[j]);
        }
        if (bound[j].Kind() == kBindTransformScale)
            EXPECT_EQ(nullptr, stateB.GetCurves()[j]) << "a curve without keys gets no slot";
        if (bound[j].Kind() == kBindTransformRotation || bound[j].Kind() == kBindTransformEuler)
            EXPECT_EQ(bound[j].targetPtr, &child.GetLocalRotation()) << "one rotation";
    }
    (void)shared;
    EXPECT_NEAR(1.0F, child.GetLocalPosition().x, 1e-4F);

    // A destroyed child: the next sample rebinds and its curves stay unbound.
    DestroyObjectHighLevel(child.GetGameObjectPtr());
    Tick(animation, 0.6);
    for (const BoundCurveDeprecated& curve : animation.GetBoundCurves())
        EXPECT_EQ(kUnbound, curve.Kind());
}

TEST_F(LegacyAnimation, MaterialAttributes_BindComponentsOfProperties_AndBoolFieldsReadTheThreshold)
{
    const struct
    {
        const char* attribute;
        bool binds;
        int kind;
        int component;
        intptr_t material;
    } cases[] = {
        {"[1]._Color.a", true, kBindMaterialColor, 3, 1},
        {"_MainTex.offset.y", true, kBindMaterialScaleAndOffset, 3, 0},
        {"_MainTex.scale.x", true, kBindMaterialScaleAndOffset, 0, 0},
        {"_Color.r", true, kBindMaterialColor, 0, 0},
        {"_Color.r2", false, kUnbound, 0, 0},
        {"_Glossiness", true, kBindMaterialFloat, 0, 0},
        {"[2]", false, kUnbound, 0, 0},
        {"_Color.q", false, kUnbound, 0, 0},
    };
    Zuvev::GameObject& host = NewGameObject("Host");
    for (const auto& c : cases)
    {
        void* pointer = nullptr;
        uint32_t type = 0;
        EXPECT_EQ(c.binds, GetAnimationBinder().CalculateTargetPtr(21, &host, c.attribute, pointer, type)) << c.attribute;
        if (!c.binds)
            continue;
        BoundCurveDeprecated bound;
        bound.targetType = type;
        EXPECT_EQ(c.kind, bound.Kind()) << c.attribute;
        EXPECT_EQ(c.component, bound.Component()) << c.attribute;
        EXPECT_EQ(c.material, reinterpret_cast<intptr_t>(pointer)) << c.attribute;
    }

    uint8_t flag = 7;
    BoundCurveDeprecated boolField;
    boolField.targetType = kBindFloatToBool;
    boolField.targetPtr = &flag;
    for (const auto& c : std::initializer_list<std::pair<float, uint8_t>>{{0.0005F, 0}, {-0.5F, 1}, {0.002F, 1}, {-0.0009F, 0}})
    {
        EXPECT_TRUE(AnimationBinder::SetFloatValue(boolField, c.first));
        EXPECT_EQ(c.second, flag) << c.first;
    }
    BoundCurveDeprecated unbound;
    EXPECT_FALSE(AnimationBinder::SetFloatValue(unbound, 1.0F)) << "kind 0 writes nothing";
}

// ------------------------------------------------------------------ blending

TEST_F(LegacyAnimation, LayeredWeights_ByLayerAndGroup_NormaliseToOne)
{
    AnimationState states[3];
    AnimationState* order[3] = {&states[0], &states[1], &states[2]};
    for (AnimationState& state : states)
    {
        state.Init(ZuvevStr("S"), nullptr, 0.0, 0);
        state.SetEnabled(true);
    }
    const struct
    {
        int count;
        int layers[3];
        float weights[3];
        uint32_t mask;
        float expected[3];
    } cases[] = {
        {1, {0}, {0.3F}, 1, {1.0F}},
        {2, {0, 0}, {1.0F, 1.0F}, 3, {0.5F, 0.5F}},
        {2, {1, 0}, {0.5F, 1.0F}, 3, {0.5F, 0.5F}},
        {2, {1, 0}, {1.0F, 1.0F}, 3, {1.0F, 0.0F}},
        // [layer 2, excluded layer 1, included layer 1]: the included two share one group.
        {3, {2, 1, 1}, {0.5F, 1.0F, 0.5F}, 5, {0.5F, 0.0F, 0.5F}},
        {2, {0, 0}, {0.00001F, 0.00001F}, 0, {0.0F, 0.0F}},
    };
    for (const auto& c : cases)
    {
        for (int i = 0; i < c.count; ++i)
        {
            states[i].SetLayer(c.layers[i]);
            states[i].SetWeight(c.weights[i]);
        }
        float weights[3] = {};
        CalculateWeights<true>(order, c.count, 0, weights, c.mask);
        for (int i = 0; i < c.count; ++i)
            EXPECT_NEAR(c.expected[i], weights[i], 1e-6F) << "case of " << c.count << " layers " << c.layers[0] << " state " << i;
    }
}

TEST_F(LegacyAnimation, Blending_OppositeQuaternionsGiveTheFirst_TwoStatesShareAPosition_And33StatesTakeTheGenericPath)
{
    const Quaternionf q = Normalize(Quaternionf(0.2F, 0.3F, 0.1F, 0.9F));
    AnimationClip& a = NewClip("A", kWrapRepeat);
    AnimationClip& b = NewClip("B", kWrapRepeat);
    // B blends first (the larger name): its q leads the sign correction.
    HoldRotation(a, "", -q, 1.0F);
    HoldRotation(b, "", q, 1.0F);
    MovePosition(a, "", Vector3f(2, 0, 0), Vector3f(2, 0, 0), 1.0F);
    MovePosition(b, "", Vector3f(0, 4, 0), Vector3f(0, 4, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&a, &b});
    animation.Play("A", 0);
    animation.GetState("B")->SetEnabled(true);
    animation.GetState("B")->SetWeight(1.0F);
    Tick(animation, 0.1);
    const Quaternionf r = host.GetComponentTransform().GetLocalRotation();
    EXPECT_NEAR(1.0F, std::fabs(Dot(r, q)), 1e-5F);
    EXPECT_GT(Dot(r, q), 0.0F) << "q and -q blend to q, not to nothing";
    EXPECT_NEAR(1.0F, host.GetComponentTransform().GetLocalPosition().x, 1e-4F);
    EXPECT_NEAR(2.0F, host.GetComponentTransform().GetLocalPosition().y, 1e-4F);

    // 32 blending states take the optimised path; a 33rd the generic one, with the same result.
    Zuvev::GameObject& crowd = NewGameObject("Crowd");
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < 33; ++i)
    {
        AnimationClip& clip = NewClip(("C" + std::to_string(i)).c_str(), kWrapRepeat);
        MovePosition(clip, "", Vector3f((float)i, 0, 0), Vector3f((float)i, 0, 0), 1.0F);
        clips.push_back(&clip);
    }
    Animation& many = Add<Animation>(crowd, Animation::GetClassIDStatic());
    for (AnimationClip* clip : clips)
        many.m_Animations.push_back(PPtr<AnimationClip>(clip));
    for (int count : {32, 33})
    {
        for (int i = 0; i < many.GetAnimationStateCount(); ++i)
        {
            AnimationState& state = many.GetAnimationStateAtIndex(i);
            const bool on = std::stoi(std::string(state.GetName().c_str() + 1)) < count;
            state.SetEnabled(on);
            state.SetWeight(on ? 1.0F : 0.0F);
        }
        Tick(many, 0.2 * count);
        EXPECT_EQ(count == 32, many.RebuildBoundStateMask()) << count;
        EXPECT_NEAR((float)(count - 1) / 2.0F, crowd.GetComponentTransform().GetLocalPosition().x, 1e-3F) << count;
    }
}

TEST_F(LegacyAnimation, AdditiveState_AddsItsDeltaFromTheFirstKey)
{
    AnimationClip& base = NewClip("Base", kWrapRepeat);
    AnimationClip& add = NewClip("Add", kWrapRepeat);
    MovePosition(base, "", Vector3f(1, 1, 1), Vector3f(1, 1, 1), 1.0F);
    MovePosition(add, "", Vector3f(5, 0, 0), Vector3f(7, 0, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&base, &add});
    animation.Play("Base", 0);
    AnimationState& additive = *animation.GetState("Add");
    additive.SetBlendMode(AnimationState::kAdditive);
    additive.SetEnabled(true);
    additive.SetWeight(0.5F);
    Tick(animation, 0.5);
    // Base at (1, 1, 1); the additive delta at 0.5 s is (1, 0, 0), weighted 0.5.
    EXPECT_NEAR(1.5F, host.GetComponentTransform().GetLocalPosition().x, 1e-4F);
    EXPECT_NEAR(1.0F, host.GetComponentTransform().GetLocalPosition().y, 1e-4F);
}

// ------------------------------------------------------------------ component

TEST_F(LegacyAnimation, Play_ByMissingNameOrMissingDefault_LogsAndReports)
{
    AnimationClip& listed = NewClip("Listed");
    AnimationClip& other = NewClip("Other");
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&listed});
    LogCapture log;
    EXPECT_TRUE(animation.Play("Nope", 0));
    EXPECT_TRUE(log.Contains("The animation state Nope could not be played because it couldn't be found!\nPlease attach an animation clip "
                             "with the name 'Nope' or call this function only for existing animations."));
    EXPECT_FALSE(animation.IsPlaying());
    animation.m_Animation = &other;
    EXPECT_FALSE(animation.Play(Animation::kStopAll));
    EXPECT_TRUE(log.Contains("Default clip could not be found in attached animations list."));
    animation.m_Animation = &listed;
    EXPECT_TRUE(animation.Play(Animation::kStopAll));
    EXPECT_TRUE(animation.IsPlaying());
}

TEST_F(LegacyAnimation, PlayingAPlayingStateGoesOn_AfterStopItStartsAtZero_AndStopKeepsThePose)
{
    AnimationClip& clip = NewClip("Run", kWrapRepeat);
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(10, 0, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&clip});
    animation.Play("Run", 0);
    EXPECT_EQ(0.0F, host.GetComponentTransform().GetLocalPosition().x) << "nothing is written until the next update";
    Tick(animation, 0.3);
    animation.Play("Run", 0);
    Tick(animation, 0.5);
    EXPECT_NEAR(5.0F, host.GetComponentTransform().GetLocalPosition().x, 1e-4F);
    animation.Stop();
    Tick(animation, 0.7);
    EXPECT_NEAR(5.0F, host.GetComponentTransform().GetLocalPosition().x, 1e-4F) << "no sample after Stop";
    animation.Play("Run", 0);
    Tick(animation, 0.8);
    EXPECT_NEAR(1.0F, host.GetComponentTransform().GetLocalPosition().x, 1e-4F) << "from time 0";
}

TEST_F(LegacyAnimation, CrossFade_LowersTheOtherStateAtItsRate_AndPlayModeAllFadesOtherLayers)
{
    AnimationClip& a = NewClip("A", kWrapRepeat);
    AnimationClip& b = NewClip("B", kWrapRepeat);
    AnimationClip& c = NewClip("C", kWrapRepeat);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&a, &b, &c});
    AnimationState& stateA = *animation.GetState("A");
    AnimationState& stateB = *animation.GetState("B");
    AnimationState& stateC = *animation.GetState("C");
    stateC.SetLayer(1);
    animation.Play("A", 0);
    animation.Play("C", 0);
    animation.CrossFade("B", 0.3F, 0);
    EXPECT_NEAR(-1.0F / 0.3F, stateA.GetWeightDelta(), 1e-4F);
    Tick(animation, 0.15);
    EXPECT_NEAR(0.5F, stateA.GetWeight(), 1e-4F);
    EXPECT_TRUE(stateC.GetEnabled()) << "mode 0 leaves the other layer";
    Tick(animation, 0.31);
    EXPECT_FALSE(stateA.GetEnabled()) << "stopped once faded";
    EXPECT_FLOAT_EQ(1.0F, stateB.GetWeight());

    animation.CrossFade("A", 0.001F, Animation::kStopAll);
    EXPECT_FALSE(stateB.GetEnabled()) << "0.001 or less stops at once";
    EXPECT_FALSE(stateC.GetEnabled()) << "mode 4 reaches other layers";
    EXPECT_FLOAT_EQ(1.0F, stateA.GetWeight());
}

TEST_F(LegacyAnimation, QueuedClone_StartsWhenTheClampStateNearlyEnds_NeverUnderARepeat_AndGoesWhenItEnds)
{
    AnimationClip& intro = NewClip("Intro", kWrapClamp);
    MovePosition(intro, "", Vector3f(0, 0, 0), Vector3f(2, 0, 0), 2.0F);
    AnimationClip& next = NewClip("Next", kWrapClamp);
    MovePosition(next, "", Vector3f(0, 5, 0), Vector3f(0, 5, 0), 0.25F);
    AnimationClip& loop = NewClip("Loop", kWrapRepeat);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&intro, &next, &loop});
    animation.Play("Intro", 0);
    AnimationState* clone = animation.QueueCrossFade("Next", 0.5F, 0, 0);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("Next - Queued Clone", std::string(clone->GetName().c_str()));
    EXPECT_EQ("Next", clone->GetParentName());
    Tick(animation, 1.4);
    EXPECT_FALSE(clone->GetEnabled()) << "0.6 s left";
    Tick(animation, 1.5);
    EXPECT_TRUE(clone->GetEnabled()) << "0.5 s left";
    const int withClone = (int)animation.GetStates().size();
    Tick(animation, 1.8);
    Tick(animation, 2.1);
    EXPECT_EQ(withClone - 1, (int)animation.GetStates().size()) << "deleted in the update it ends";
    EXPECT_EQ("Next", std::string(animation.GetState("Next")->GetName().c_str()));

    // Under a repeat state the clone never starts; in an empty layer it starts at the next update.
    animation.Stop();
    animation.Play("Loop", 0);
    AnimationState* waiting = animation.QueueCrossFade("Next", 0.5F, 0, 0);
    for (double t : {3.0, 5.0, 9.0})
        Tick(animation, t);
    EXPECT_FALSE(waiting->GetEnabled());
    animation.Stop();
    Tick(animation, 9.1);
    AnimationState* empty = animation.QueueCrossFade("Next", 0.0F, 0, 0);
    Tick(animation, 9.2);
    EXPECT_TRUE(empty->GetEnabled());
}

TEST_F(LegacyAnimation, CloneOfACloneWhoseOwnerGoes_RebindsBeforeItBlends)
{
    AnimationClip& clip = NewClip("Hop", kWrapClamp);
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(0, 3, 0), 0.2F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&clip});
    AnimationState* first = animation.QueueCrossFade("Hop", 0.0F, 1, 0);
    ASSERT_NE(nullptr, first);
    Tick(animation, 0.05);  // rebinds: the first clone now owns its curve array
    EXPECT_TRUE(first->OwnsCurves());
    AnimationState* second = animation.QueueCrossFade(*first, 0.0F, 0, 0);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first->GetCurves(), second->GetCurves());
    // The first ends and is deleted; the second starts and blends through its own rebound curves.
    Tick(animation, 0.3);
    EXPECT_EQ(2u, animation.GetStates().size()) << "the source and the second clone";
    EXPECT_NEAR(0.0F, host.GetComponentTransform().GetLocalPosition().y, 1e-4F);
    Tick(animation, 0.35);
    EXPECT_NEAR(0.75F, host.GetComponentTransform().GetLocalPosition().y, 1e-3F);
}

TEST_F(LegacyAnimation, ANonLegacyClip_WarnsOncePerBuild_AndMakesNoState)
{
    AnimationClip& legacy = NewClip("Legacy");
    AnimationClip& modern = NewClip("Modern");
    modern.m_Legacy = false;
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&legacy, &modern, nullptr});
    LogCapture log;
    EXPECT_EQ(1, animation.GetAnimationStateCount());
    EXPECT_EQ(1, animation.GetAnimationStateCount());
    EXPECT_EQ(1u, log.Entries().size());
    EXPECT_TRUE(log.Contains("The AnimationClip 'Modern' used by the Animation component 'Host' must be marked as Legacy."));
}

TEST_F(LegacyAnimation, RendererCulling_KeepsAnInvisibleComponentOutOfTheManager_AndAVisibleOneCatchesUpAtOnce)
{
    AnimationClip& clip = NewClip("Spin", kWrapRepeat);
    MovePosition(clip, "", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Renderer& renderer = Add<Renderer>(host, 212);
    Animation& animation = NewAnimation(host, {&clip});
    animation.m_CullingType = Animation::kCulling_BasedOnRenderers;
    animation.Play("Spin", 0);
    animation.RecomputeContainedRenderers();
    EXPECT_FALSE(animation.GetManagerNode().IsInList()) << "no renderer is visible";
    renderer.RendererBecameVisible();
    EXPECT_TRUE(animation.GetManagerNode().IsInList());
    EXPECT_TRUE(animation.IsVisible());
}

// ------------------------------------------------------------------ manager and network

TEST_F(LegacyAnimation, NetworkRecords_EnableWeightAndTime_OnlyUpToTheStateCount_AndSkipValuesThatAreNotFinite)
{
    AnimationClip& a = NewClip("A", kWrapRepeat);
    MovePosition(a, "", Vector3f(0, 0, 0), Vector3f(4, 0, 0), 2.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&a});
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(nullptr, provider);
    ASSERT_EQ(1, provider->GetNetworkAnimationStateCount(animation));
    const AnimationStateForNetwork records[3] = {{true, 0.5F, 1.25F}, {true, 9.0F, 9.0F}, {true, 9.0F, 9.0F}};
    provider->SetNetworkAnimationState(animation, records, 3);
    AnimationState& state = *animation.GetState("A");
    EXPECT_TRUE(state.GetEnabled());
    EXPECT_FLOAT_EQ(0.5F, state.GetWeight());
    EXPECT_DOUBLE_EQ(1.25, state.GetTime());
    Tick(animation, 0.25);
    EXPECT_NEAR(1.5, state.GetTime(), 1e-6) << "advances from there";
    const AnimationStateForNetwork bad = {true, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    provider->SetNetworkAnimationState(animation, &bad, 1);
    EXPECT_FLOAT_EQ(0.5F, state.GetWeight());
    EXPECT_NEAR(1.5, state.GetTime(), 1e-6);
    AnimationStateForNetwork out[2] = {};
    provider->GetNetworkAnimationState(animation, out, 2);
    EXPECT_TRUE(out[0].enabled);
    EXPECT_FLOAT_EQ(1.5F, out[0].time);
}

TEST_F(LegacyAnimation, Manager_SkipsAComponentDisabledEarlierInThePass_AndKeepsStoppedOnesListedWithoutSampling)
{
    // The parent's clip switches the child's game object off; the child joined after it.
    AnimationClip& hide = NewClip("Hide", kWrapRepeat);
    AnimationClip::FloatCurve off;
    off.path = "Child";
    off.classID = 1;
    off.attribute = "m_IsActive";
    off.curve.AddKey(Key(0.0F, 0.0F, 0.0F));
    off.curve.AddKey(Key(1.0F, 0.0F, 0.0F));
    hide.m_FloatCurves.push_back(off);
    hide.AwakeFromLoad(kDefaultAwakeFromLoad);
    AnimationClip& slide = NewClip("Slide", kWrapRepeat);
    MovePosition(slide, "", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0F);
    Zuvev::GameObject& parent = NewGameObject("Parent");
    Zuvev::GameObject& child = NewGameObject("Child", &parent.GetComponentTransform());
    Animation& first = NewAnimation(parent, {&hide});
    Animation& second = NewAnimation(child, {&slide});
    first.Play("Hide", 0);
    second.Play("Slide", 0);
    RunFramesUntil(*m_Time, *m_Clock, 0.5);
    GetAnimationManager().Update();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(0.0F, child.GetComponentTransform().GetLocalPosition().x) << "disabled before its turn: not updated";
    EXPECT_FALSE(second.GetManagerNode().IsInList());

    // Stopped states: the component stays listed and writes nothing.
    first.Stop();
    parent.GetComponentTransform().SetLocalPosition(Vector3f(0, 7, 0));
    RunFramesUntil(*m_Time, *m_Clock, 1.0);
    GetAnimationManager().Update();
    EXPECT_TRUE(first.GetManagerNode().IsInList());
    EXPECT_EQ(7.0F, parent.GetComponentTransform().GetLocalPosition().y);
}

TEST_F(LegacyAnimation, Manager_UpdatesAPhysicsAnimatedComponentOncePerFixedStep_NeverInTheFrameSlot)
{
    AnimationClip& slide = NewClip("Slide", kWrapRepeat);
    MovePosition(slide, "", Vector3f(0, 0, 0), Vector3f(100, 0, 0), 100.0F);
    Zuvev::GameObject& host = NewGameObject("Host");
    Animation& animation = NewAnimation(host, {&slide});
    animation.m_AnimatePhysics = true;
    animation.Play("Slide", 0);
    const double played = Now();
    double lastTime = 0.0;
    // Frames of three fixed steps (0.06 s at the 0.02 s step).
    for (double frameEnd : {0.06, 0.12})
    {
        RunFramesUntil(*m_Time, *m_Clock, frameEnd);
        GetAnimationManager().Update();  // the frame slot
        EXPECT_EQ(lastTime, animation.GetState("Slide")->GetTime()) << "not in the frame slot";
        int steps = 0;
        while (m_Time->StepFixedTime())
        {
            GetAnimationManager().Update();
            ++steps;
            EXPECT_NEAR(Now() - played, animation.GetState("Slide")->GetTime(), 1e-6) << "at each fixed step's time";
        }
        EXPECT_GE(steps, 3) << frameEnd;
        lastTime = animation.GetState("Slide")->GetTime();
    }
    GetAnimationManager().Update();
    int none = 0;
    while (m_Time->StepFixedTime())
        ++none;
    EXPECT_EQ(0, none) << "a frame without time has no fixed step";
}

namespace
{
    // An Animation as older data stored it: version 1 with "m_AnimateOnlyIfVisible"
    // and "m_PlayFixedFrameRate", or a later version with its culling type.
    struct OldAnimation
    {
        int version = 1;
        bool onlyIfVisible = false;
        bool fixedFrameRate = false;
        bool storesCulling = false;
        int culling = 0;
        static const char* GetTypeString() { return "Animation"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            PPtr<Object> gameObject;
            uint8_t enabled = 1;
            transfer.Transfer(gameObject, "m_GameObject");
            transfer.Transfer(enabled, "m_Enabled");
            transfer.Align();
            transfer.SetVersion(version);
            PPtr<AnimationClip> clip;
            std::vector<PPtr<AnimationClip>> clips;
            int wrapMode = 2;
            bool playAutomatically = false;
            transfer.Transfer(clip, "m_Animation");
            transfer.Transfer(clips, "m_Animations");
            transfer.Transfer(wrapMode, "m_WrapMode");
            if (version < 2)
                transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            transfer.Transfer(playAutomatically, "m_PlayAutomatically");
            transfer.Transfer(fixedFrameRate, version < 2 ? "m_PlayFixedFrameRate" : "m_AnimatePhysics");
            transfer.Align();
            if (storesCulling)
                transfer.Transfer(culling, "m_CullingType");
        }
    };
}

TEST_F(LegacyAnimation, OldData_ReadsItsCullingAndPhysicsFields_AndStoredCullingTypesTwoAndThreeReadAsRenderers)
{
    const struct
    {
        int version;
        bool onlyIfVisible;
        bool storesCulling;
        int culling;
        bool fixedFrameRate;
        int expectedCulling;
    } cases[] = {
        {1, true, false, 0, true, 1}, {1, false, false, 0, false, 0}, {1, true, true, 0, false, 0},
        {3, false, true, 2, false, 1}, {3, false, true, 3, true, 1},  {3, false, true, 1, false, 1},
    };
    for (const auto& c : cases)
    {
        Zuvev::GameObject& host = NewGameObject("Host");
        OldAnimation old;
        old.version = c.version;
        old.onlyIfVisible = c.onlyIfVisible;
        old.storesCulling = c.storesCulling;
        old.culling = c.culling;
        old.fixedFrameRate = c.fixedFrameRate;
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(old);
        Animation& animation = Add<Animation>(host, Animation::GetClassIDStatic());
        BlockedBytes memory(bytes);
        MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
        reader.SetAllowNameConversions(&GetGlobalAllowNameConversions());
        animation.VirtualRedirectTransfer(reader);
        EXPECT_EQ(c.expectedCulling, animation.m_CullingType) << "version " << c.version << " culling " << c.culling;
        EXPECT_EQ(c.fixedFrameRate, animation.m_AnimatePhysics) << "version " << c.version;
        EXPECT_EQ(2, animation.m_WrapMode);
        EXPECT_FALSE(animation.m_PlayAutomatically);
    }

    // Every streamed read maps 2 and 3 to 1 too.
    Animation& stored = Add<Animation>(NewGameObject("Stored"), Animation::GetClassIDStatic());
    stored.m_CullingType = 3;
    ObjectFields<Animation> storedFields{stored};
    for (bool swap : {false, true})
    {
        Animation& read = Add<Animation>(NewGameObject("Read"), Animation::GetClassIDStatic());
        ObjectFields<Animation> readFields{read};
        if (swap)
            ReadFromBytes<true>(WriteInByteOrder<true>(storedFields), readFields);
        else
            ReadFromBytes<false>(WriteToBytes(storedFields), readFields);
        EXPECT_EQ(1, read.m_CullingType) << (swap ? "swapped" : "native");
    }
}
