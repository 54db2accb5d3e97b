#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationClipTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/ByteBuilder.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/zevuvaz/CRCKey.h"

using zevuvaz::animation::ClipMuscleConstant;

namespace
{
    const float kInf = std::numeric_limits<float>::infinity();


    class ClipTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            AnimationClip::InitializeClass();
        }
        void TearDown() override
        {
            // Back to the legacy states' callback, which the class initialiser installed.
            AnimationState::InitializeClass();
            for (int id : m_Clips)
                DestroyObjectHighLevel(Object::IDToPointer(id));
            SceneFixture::TearDown();
        }
        AnimationClip& NewClip(const char* name = "Clip")
        {
            auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            clip->SetName(name);
            m_Clips.push_back(clip->GetInstanceID());
            return *clip;
        }
        std::vector<int> m_Clips;
    };

    // Every stored field of the two clips agrees.
    void ExpectSameClip(const AnimationClip& a, const AnimationClip& b, const char* reader)
    {
        EXPECT_STREQ(a.GetName(), b.GetName()) << reader;
        EXPECT_EQ(a.m_Legacy, b.m_Legacy) << reader;
        EXPECT_EQ(a.m_Compressed, b.m_Compressed) << reader;
        EXPECT_EQ(a.m_UseHighQualityCurve, b.m_UseHighQualityCurve) << reader;
        EXPECT_EQ(a.m_SampleRate, b.m_SampleRate) << reader;
        EXPECT_EQ(a.m_WrapMode, b.m_WrapMode) << reader;
        EXPECT_EQ(a.m_Bounds.m_Center, b.m_Bounds.m_Center) << reader;
        EXPECT_EQ(a.m_Bounds.m_Extent, b.m_Bounds.m_Extent) << reader;
        ASSERT_EQ(a.m_RotationCurves.size(), b.m_RotationCurves.size()) << reader;
        for (size_t i = 0; i < a.m_RotationCurves.size(); ++i)
        {
            EXPECT_EQ(a.m_RotationCurves[i].path, b.m_RotationCurves[i].path) << reader;
            ASSERT_EQ(a.m_RotationCurves[i].curve.GetKeyCount(), b.m_RotationCurves[i].curve.GetKeyCount()) << reader;
            for (int k = 0; k < a.m_RotationCurves[i].curve.GetKeyCount(); ++k)
            {
                EXPECT_EQ(a.m_RotationCurves[i].curve.GetKey(k).time, b.m_RotationCurves[i].curve.GetKey(k).time) << reader;
                EXPECT_EQ(a.m_RotationCurves[i].curve.GetKey(k).value, b.m_RotationCurves[i].curve.GetKey(k).value) << reader;
                EXPECT_EQ(a.m_RotationCurves[i].curve.GetKey(k).outSlope, b.m_RotationCurves[i].curve.GetKey(k).outSlope) << reader;
            }
        }
        auto sameVector3 = [reader](const std::vector<AnimationClip::Vector3Curve>& x, const std::vector<AnimationClip::Vector3Curve>& y) {
            ASSERT_EQ(x.size(), y.size()) << reader;
            for (size_t i = 0; i < x.size(); ++i)
            {
                EXPECT_EQ(x[i].path, y[i].path) << reader;
                ASSERT_EQ(x[i].curve.GetKeyCount(), y[i].curve.GetKeyCount()) << reader;
                for (int k = 0; k < x[i].curve.GetKeyCount(); ++k)
                    EXPECT_EQ(x[i].curve.GetKey(k).value, y[i].curve.GetKey(k).value) << reader;
                EXPECT_EQ(x[i].curve.m_PostInfinity, y[i].curve.m_PostInfinity) << reader;
            }
        };
        sameVector3(a.m_EulerCurves, b.m_EulerCurves);
        sameVector3(a.m_PositionCurves, b.m_PositionCurves);
        sameVector3(a.m_ScaleCurves, b.m_ScaleCurves);
        ASSERT_EQ(a.m_FloatCurves.size(), b.m_FloatCurves.size()) << reader;
        for (size_t i = 0; i < a.m_FloatCurves.size(); ++i)
        {
            EXPECT_EQ(a.m_FloatCurves[i].attribute, b.m_FloatCurves[i].attribute) << reader;
            EXPECT_EQ(a.m_FloatCurves[i].classID, b.m_FloatCurves[i].classID) << reader;
            EXPECT_EQ(a.m_FloatCurves[i].script.GetInstanceID(), b.m_FloatCurves[i].script.GetInstanceID()) << reader;
            ASSERT_EQ(a.m_FloatCurves[i].curve.GetKeyCount(), b.m_FloatCurves[i].curve.GetKeyCount()) << reader;
            for (int k = 0; k < a.m_FloatCurves[i].curve.GetKeyCount(); ++k)
                EXPECT_EQ(a.m_FloatCurves[i].curve.GetKey(k).value, b.m_FloatCurves[i].curve.GetKey(k).value) << reader;
        }
        ASSERT_EQ(a.m_PPtrCurves.size(), b.m_PPtrCurves.size()) << reader;
        for (size_t i = 0; i < a.m_PPtrCurves.size(); ++i)
        {
            EXPECT_EQ(a.m_PPtrCurves[i].attribute, b.m_PPtrCurves[i].attribute) << reader;
            ASSERT_EQ(a.m_PPtrCurves[i].curve.size(), b.m_PPtrCurves[i].curve.size()) << reader;
            for (size_t k = 0; k < a.m_PPtrCurves[i].curve.size(); ++k)
            {
                EXPECT_EQ(a.m_PPtrCurves[i].curve[k].time, b.m_PPtrCurves[i].curve[k].time) << reader;
                EXPECT_EQ(a.m_PPtrCurves[i].curve[k].value.GetInstanceID(), b.m_PPtrCurves[i].curve[k].value.GetInstanceID()) << reader;
            }
        }
        ASSERT_EQ(a.m_Events.size(), b.m_Events.size()) << reader;
        for (size_t i = 0; i < a.m_Events.size(); ++i)
        {
            EXPECT_EQ(a.m_Events[i].time, b.m_Events[i].time) << reader;
            EXPECT_EQ(a.m_Events[i].functionName, b.m_Events[i].functionName) << reader;
        }
        EXPECT_EQ(a.m_MuscleClipSize, b.m_MuscleClipSize) << reader;
        ASSERT_EQ(a.m_ClipBindingConstant.genericBindings.size(), b.m_ClipBindingConstant.genericBindings.size()) << reader;
        for (size_t i = 0; i < a.m_ClipBindingConstant.genericBindings.size(); ++i)
        {
            EXPECT_EQ(a.m_ClipBindingConstant.genericBindings[i].path, b.m_ClipBindingConstant.genericBindings[i].path) << reader;
            EXPECT_EQ(a.m_ClipBindingConstant.genericBindings[i].classID, b.m_ClipBindingConstant.genericBindings[i].classID) << reader;
        }
        ASSERT_EQ(a.m_ClipBindingConstant.pptrCurveMapping.size(), b.m_ClipBindingConstant.pptrCurveMapping.size()) << reader;
        ASSERT_NE(nullptr, b.m_MuscleClip) << reader;
        if (a.m_MuscleClip == nullptr)
            return;
        const ClipMuscleConstant& x = *a.m_MuscleClip;
        const ClipMuscleConstant& y = *b.m_MuscleClip;
        EXPECT_EQ(x.m_StopTime, y.m_StopTime) << reader;
        EXPECT_EQ(x.m_LoopTime, y.m_LoopTime) << reader;
        EXPECT_EQ(x.m_AverageSpeed.v[2], y.m_AverageSpeed.v[2]) << reader;
        EXPECT_EQ(std::vector<int32_t>(x.m_IndexArray, x.m_IndexArray + 155), std::vector<int32_t>(y.m_IndexArray, y.m_IndexArray + 155))
            << reader;
        ASSERT_EQ(x.m_ValueArrayDeltaCount, y.m_ValueArrayDeltaCount) << reader;
        for (uint32_t i = 0; i < x.m_ValueArrayDeltaCount; ++i)
            EXPECT_EQ(x.m_ValueArrayDelta[i].m_Stop, y.m_ValueArrayDelta[i].m_Stop) << reader;
        ASSERT_FALSE(y.m_Clip.IsNull()) << reader;
        const zevuvaz::animation::DenseClip& dx = x.m_Clip->m_DenseClip;
        const zevuvaz::animation::DenseClip& dy = y.m_Clip->m_DenseClip;
        EXPECT_EQ(dx.m_FrameCount, dy.m_FrameCount) << reader;
        EXPECT_EQ(dx.m_SampleRate, dy.m_SampleRate) << reader;
        ASSERT_EQ(dx.m_SampleArraySize, dy.m_SampleArraySize) << reader;
        for (uint32_t i = 0; i < dx.m_SampleArraySize; ++i)
            EXPECT_EQ(dx.m_SampleArray[i], dy.m_SampleArray[i]) << reader;
    }

    // The same rotation curves as after one compression round.
    std::vector<AnimationClip::QuaternionCurve> Decompressed(AnimationClip& clip)
    {
        std::vector<CompressedAnimationCurve> compressed;
        clip.CompressCurves(compressed);
        std::vector<AnimationClip::QuaternionCurve> curves(compressed.size());
        for (size_t i = 0; i < compressed.size(); ++i)
            compressed[i].DecompressQuatCurve(curves[i]);
        return curves;
    }
}

// ---- The asset ----

TEST_F(ClipTest, Range_CombinesEveryCurveKindAndTheEvents_AndOnlyAwakeDropsTheCache)
{
    AnimationClip& empty = NewClip();
    empty.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(std::make_pair(0.0F, 1.0F), empty.GetRange());

    AnimationClip& references = NewClip();
    AnimationClip::PPtrCurve curve;
    curve.curve.push_back({0.0F, PPtr<Object>()});
    curve.curve.push_back({2.0F, PPtr<Object>()});
    references.m_PPtrCurves.push_back(curve);
    references.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(std::make_pair(0.0F, 2.0F + 1.0F / 60.0F), references.GetRange());

    AnimationClip& all = NewClip();
    AnimationClip::QuaternionCurve rotation;
    rotation.curve.AddKey(AnimationCurveQuat::Keyframe(-0.5F, Quaternionf(0, 0, 0, 1)));
    all.m_RotationCurves.push_back(rotation);
    AnimationClip::Vector3Curve scale;
    scale.curve.AddKey(AnimationCurveVec3::Keyframe(3.0F, Vector3f(1, 1, 1)));
    all.m_ScaleCurves.push_back(scale);
    all.m_FloatCurves.push_back(FloatCurveOn(1, "m_IsActive", {0.0F, 1.0F}));
    all.m_Events.push_back(EventAt(4.0F, "Late"));
    all.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(std::make_pair(-0.5F, 4.0F), all.GetRange());

    all.m_Events.clear();
    EXPECT_EQ(std::make_pair(-0.5F, 4.0F), all.GetRange()) << "cached until the next awake";
    all.SetName("Renamed");
    EXPECT_EQ(std::make_pair(-0.5F, 4.0F), all.GetRange());
    all.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(std::make_pair(-0.5F, 3.0F), all.GetRange());
}

TEST_F(ClipTest, EventsOfAPlayedInterval_FollowTheDirectionAndTheWrap)
{
    AnimationClip& clip = NewClip();
    for (float time : {0.5F, 1.0F, 1.5F})
        clip.m_Events.push_back(EventAt(time, "At"));
    const struct { float from, to; bool reverse; std::vector<float> delivered; } cases[] = {
        {0.5F, 1.0F, false, {1.0F}},
        {1.2F, 0.5F, false, {1.5F}},
        {1.5F, 0.5F, true, {1.0F, 0.5F}},
        {0.6F, 1.5F, true, {0.5F}},
        {1.0F, 1.0F, false, {}},
        {1.0F, 1.0F, true, {}},
        {0.0F, 2.0F, false, {0.5F, 1.0F, 1.5F}},
    };
    for (const auto& c : cases)
    {
        std::vector<float> delivered;
        clip.VisitEventsInInterval(c.from, c.to, c.reverse, [&](size_t i) { delivered.push_back(clip.m_Events[i].time); });
        EXPECT_EQ(c.delivered, delivered) << c.from << " to " << c.to << (c.reverse ? " reverse" : "");
    }

    // A visit that removes the events ends the walk inside the list.
    std::vector<float> delivered;
    clip.VisitEventsInInterval(2.0F, 0.0F, true, [&](size_t i) {
        delivered.push_back(clip.m_Events[i].time);
        clip.m_Events.clear();
    });
    EXPECT_EQ(std::vector<float>{1.5F}, delivered);
}

TEST_F(ClipTest, MuscleClipQueries_ReadTheRecord_AndAStoredSizeOfZeroHasNoRuntimeAsset)
{
    AnimationClip& bare = NewClip();
    EXPECT_EQ(nullptr, bare.GetRuntimeAsset());
    EXPECT_FALSE(bare.IsLooping());
    EXPECT_EQ(0.0F, bare.GetAverageDuration());
    EXPECT_EQ(0.0F, bare.GetApparentSpeed());

    AnimationClip& written = NewClip();
    ObjectFields<AnimationClip> writtenFields{written};
    const std::vector<uint8_t> bytes = WriteToBytes(writtenFields);
    AnimationClip& read = NewClip();
    ObjectFields<AnimationClip> fields{read};
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, fields));
    ASSERT_NE(nullptr, read.m_MuscleClip) << "a default record was read";
    EXPECT_EQ(0u, read.m_MuscleClipSize);
    EXPECT_EQ(nullptr, read.GetRuntimeAsset());

    AnimationClip& muscle = NewClip();
    GiveMuscleClip(muscle);
    EXPECT_EQ(muscle.m_MuscleClip, muscle.GetRuntimeAsset());
    EXPECT_TRUE(muscle.IsLooping());
    EXPECT_EQ(2.0F, muscle.GetAverageDuration());
    EXPECT_EQ(2.0F, muscle.GetAverageAngularSpeed());
    EXPECT_EQ(Vector3f(3.0F, 0.0F, 4.0F), muscle.GetAverageSpeed());
    EXPECT_EQ(10.0F, muscle.GetApparentSpeed()) << "5 × (1 + (2 × 0.5)²)";
    ASSERT_EQ(1u, muscle.GetAnimationClips().size());
    EXPECT_EQ(muscle.GetInstanceID(), muscle.GetAnimationClips()[0].GetInstanceID());
}

TEST_F(ClipTest, IsHumanMotion_FromMuscleCurvesOrAnimatorBindings)
{
    const struct { const char* attribute; int classID; bool human; } cases[] = {
        {"RootT.x", 95, false},
        {"Spine Front-Back", 95, true},
        {"Spine Front-Back", 224, false},
        {"m_IsActive", 95, false},
    };
    for (const auto& c : cases)
    {
        AnimationClip& clip = NewClip();
        clip.m_FloatCurves.push_back(FloatCurveOn(c.classID, c.attribute, {0.0F}));
        EXPECT_EQ(c.human, clip.IsHumanMotion()) << c.attribute << " on " << c.classID;
    }
    AnimationClip& bound = NewClip();
    ZuvevEngine::Animation::GenericBinding binding;
    binding.classID = 95;
    bound.m_ClipBindingConstant.genericBindings.push_back(binding);
    EXPECT_FALSE(bound.IsHumanMotion()) << "bindings count only with a muscle clip";
    GiveMuscleClip(bound);
    EXPECT_TRUE(bound.IsHumanMotion());
}

namespace
{
    std::vector<std::pair<AnimationClip*, size_t> >& CallbackCalls()
    {
        static std::vector<std::pair<AnimationClip*, size_t> > calls;
        return calls;
    }
    void RecordCallback(AnimationClip* clip, AnimationClip::AnimationStateList& states)
    {
        CallbackCalls().push_back(std::make_pair(clip, states.size_slow()));
        // As a legacy state does when its clip goes away: it leaves the list.
        if (clip == nullptr && !states.empty())
            AnimationClip::AnimationStateList::erase(*states.begin());
    }
}

TEST_F(ClipTest, AwakeAndCleanUp_CallTheStateCallback_AndCleanUpLeavesNoStateOrUserLinked)
{
    Zuvev::GameObject& user = NewGameObject("User");
    UserList users(&user);
    AnimationClip& clip = NewClip("Walk");
    clip.AddSelfToDependencies(users);
    EXPECT_EQ(1u, users.size());
    clip.SetName("Walk");
    clip.SetName("Run");
    EXPECT_STREQ("Run", clip.GetName());

    CallbackCalls().clear();
    AnimationClip::SetDidModifyClipCallback(&RecordCallback);
    ListNode<AnimationState> state;
    clip.GetAnimationStateList().push_back(state);
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(1u, CallbackCalls().size());
    EXPECT_EQ(&clip, CallbackCalls()[0].first);
    EXPECT_EQ(1u, CallbackCalls()[0].second);

    ListNode<AnimationState> stubborn;
    clip.GetAnimationStateList().push_back(stubborn);
    clip.MainThreadCleanup();
    ASSERT_EQ(2u, CallbackCalls().size());
    EXPECT_EQ(nullptr, CallbackCalls()[1].first);
    EXPECT_EQ(2u, CallbackCalls()[1].second);
    EXPECT_TRUE(clip.GetAnimationStateList().empty()) << "the clip unlinks the states the callback left";
    EXPECT_FALSE(stubborn.IsInList());
    EXPECT_EQ(0u, users.size());

    AnimationClip::SetDidModifyClipCallback(nullptr);
    ListNode<AnimationState> later;
    clip.GetAnimationStateList().push_back(later);
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(2u, CallbackCalls().size()) << "a removed callback is not called";
    AnimationClip::AnimationStateList::erase(later);
}

TEST_F(ClipTest, CompressingARotationCurveWithNegativeTimes_LogsOncePerCompression)
{
    AnimationClip& clip = NewClip("Early");
    for (int i = 0; i < 2; ++i)
    {
        AnimationClip::QuaternionCurve curve;
        curve.curve.AddKey(AnimationCurveQuat::Keyframe(-0.5F, Quaternionf(0, 0, 0, 1)));
        clip.m_RotationCurves.push_back(curve);
    }
    const std::string message = "Animation Clip Early contains negative time keys. This may cause your animation to look wrong, as negative "
                                "time keys are not supported in compressed animation clips!";
    for (int round = 0; round < 2; ++round)
    {
        LogCapture log;
        std::vector<CompressedAnimationCurve> compressed;
        clip.CompressCurves(compressed);
        EXPECT_EQ(2u, compressed.size());
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(1u, log.Count(message));
        EXPECT_EQ(LogType_Log, log.Entries()[0].type);
        EXPECT_EQ(clip.GetInstanceID(), log.Entries()[0].instanceID);
    }
}

// ---- The stored form ----

TEST_F(ClipTest, Format_EveryReaderGetsBackAFullClip)
{
    AnimationClip& written = NewClip("Full");
    FillFullClip(written);
    written.m_Compressed = true;
    ObjectFields<AnimationClip> writtenFields{written};
    // What every reader should see: the rotations after one compression.
    AnimationClip& expected = NewClip("Full");
    FillFullClip(expected);
    expected.m_Compressed = true;
    expected.m_RotationCurves = Decompressed(expected);

    {
        AnimationClip& read = NewClip("");
        ObjectFields<AnimationClip> fields{read};
        const std::vector<uint8_t> bytes = WriteToBytes(writtenFields);
        EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, fields));
        ExpectSameClip(expected, read, "streamed");
    }
    {
        AnimationClip& read = NewClip("");
        ObjectFields<AnimationClip> fields{read};
        const std::vector<uint8_t> swapped = WriteInByteOrder<true>(writtenFields);
        EXPECT_EQ(swapped.size(), ReadFromBytes<true>(swapped, fields));
        ExpectSameClip(expected, read, "streamed, other byte order");
    }
    {
        AnimationClip& read = NewClip("");
        ObjectFields<AnimationClip> fields{read};
        TypeTree tree;
        GenerateTypeTreeOf(writtenFields, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(writtenFields);
        EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, fields));
        ExpectSameClip(expected, read, "tolerant");
    }
}

TEST_F(ClipTest, Format_GoldenBytesPinASmallClip)
{
    AnimationClip& clip = NewClip("C");
    clip.m_Legacy = true;
    clip.m_FloatCurves.push_back(FloatCurveOn(224, "x", {0.5F}));
    clip.m_Events.push_back(EventAt(0.25F, "F"));
    ObjectFields<AnimationClip> fields{clip};

    ByteBuilder b(ByteBuilder::kLittleEndian);
    auto f32 = [&b](float v) { uint32_t u; std::memcpy(&u, &v, 4); b.U32(u); };
    auto text = [&b](const char* s) {
        const size_t n = std::strlen(s);
        b.U32((uint32_t)n).Bytes(s, n);
        while (b.Size() % 4 != 0)
            b.U8(0);
    };
    auto xform = [&] { for (float v : {0.F, 0.F, 0.F, 0.F, 0.F, 0.F, 0.F, 1.F, 1.F, 1.F, 1.F, 1.F}) f32(v); };
    auto zeros = [&](int n) { for (int i = 0; i < n; ++i) f32(0.0F); };
    text("C");
    b.U8(1).U8(0).U8(1).U8(0);                    // legacy, not compressed, high quality, alignment
    b.U32(0).U32(0);                              // rotation and compressed rotation curves
    b.U32(0).U32(0).U32(0);                       // Euler, position, scale curves
    b.U32(1);                                     // one float curve:
    b.U32(1); f32(0.5F); f32(1.0F); f32(0.0F); f32(0.0F);  // its key (time, value, slopes)
    b.I32(2).I32(2).I32(4);                       // clamp, clamp, rotation order ZXY
    text("x"); text("");                          // attribute, path
    b.I32(224).I32(0).I64(0);                     // class, no script
    b.U32(0);                                     // object-reference curves
    f32(60.0F); b.I32(0);                         // sample rate, wrap mode
    zeros(6);                                     // bounds
    b.U32(0);                                     // runtime clip size, then the default record:
    xform(); zeros(8);                            // root, look-at position and weight
    b.U32(4);
    for (int goal = 0; goal < 4; ++goal) { xform(); zeros(2 + 4 + 1); }
    for (int hand = 0; hand < 2; ++hand) { xform(); b.U32(20); zeros(20 + 4); }
    b.U32(52); zeros(52);
    b.U32(7); zeros(28);
    xform(); xform(); xform(); zeros(4);          // start transforms, average speed
    b.U32(0).U32(0);                              // Clip: streamed (no words, no curves),
    b.I32(0).U32(0); f32(0.0F); f32(0.0F); b.U32(0);  //   dense (frames, curves, rate, begin, no samples),
    b.U32(0).U32(0);                              //   constants, binding entries
    f32(0.0F); f32(1.0F); zeros(4);               // start, stop, offsets, angular speed
    b.U32(155); for (int i = 0; i < 155; ++i) b.I32(-1);
    b.U32(0).U32(0);                              // deltas, reference pose
    for (int flag = 0; flag < 10; ++flag) b.U8(flag == 7 ? 1 : 0);
    b.U8(0).U8(0);                                // alignment
    b.U32(0).U32(0);                              // bindings, reference mapping
    b.U32(1); f32(0.25F); text("F"); text(""); b.I32(0).I64(0); f32(0.0F); b.I32(0).I32(0);  // the event
    EXPECT_EQ(b.Data(), WriteToBytes(fields));

    AnimationClip& read = NewClip("");
    ObjectFields<AnimationClip> readFields{read};
    EXPECT_EQ(b.Data().size(), ReadFromBytes<false>(b.Data(), readFields));
    ExpectSameClip(clip, read, "golden");
}

TEST_F(ClipTest, Format_CompressedClipsStoreNoQuaternionKeys_AndTheReferenceFlagLeavesThemOut)
{
    AnimationClip& written = NewClip("Turn");
    FillFullClip(written);
    written.m_Compressed = true;
    ObjectFields<AnimationClip> fields{written};
    const std::vector<uint8_t> bytes = WriteToBytes(fields);

    AnimationClip& plain = NewClip("Turn");
    FillFullClip(plain);
    plain.m_RotationCurves.clear();
    plain.m_Compressed = true;
    ObjectFields<AnimationClip> plainFields{plain};
    const std::vector<uint8_t> withoutRotations = WriteToBytes(plainFields);
    EXPECT_LT(withoutRotations.size(), bytes.size()) << "the compressed records are stored";

    AnimationClip& read = NewClip("");
    ObjectFields<AnimationClip> readFields{read};
    ReadFromBytes<false>(bytes, readFields);
    const std::vector<AnimationClip::QuaternionCurve> expected = Decompressed(written);
    ASSERT_EQ(1u, read.m_RotationCurves.size());
    EXPECT_EQ(expected[0].curve.GetKey(1).value, read.m_RotationCurves[0].curve.GetKey(1).value);
    EXPECT_EQ("Body/Arm", read.m_RotationCurves[0].path);

    // With kGarbageCollectReferences the records are neither written, read nor described.
    const std::vector<uint8_t> flagged = WriteToBytes(fields, kGarbageCollectReferences);
    EXPECT_EQ(withoutRotations.size() - 4, flagged.size()) << "not even the empty array";
    AnimationClip& flaggedRead = NewClip("");
    ObjectFields<AnimationClip> flaggedFields{flaggedRead};
    EXPECT_EQ(flagged.size(), ReadFromBytes<false>(flagged, flaggedFields, kGarbageCollectReferences));
    EXPECT_TRUE(flaggedRead.m_RotationCurves.empty());
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree, kGarbageCollectReferences);
    bool described = false;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        described = described || child.Name() == "m_CompressedRotationCurves";
    EXPECT_FALSE(described);
    GenerateTypeTreeOf(fields, tree);
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
        described = described || child.Name() == "m_CompressedRotationCurves";
    EXPECT_TRUE(described);
}

namespace
{
    // Stored data of older clips: only the fields a case needs.
    struct OldClip
    {
        int version = 6;
        std::vector<AnimationClip::FloatCurve> floatCurves;
        bool hasAnimationType = false;
        int animationType = 1;
        bool useCompression = false;
        ClipMuscleConstant* muscleClip = nullptr;
        zevuvaz::memory::ChainedAllocator* arena = nullptr;
        static const char* GetTypeString() { return "AnimationClip"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            ZuvevStr name("Old");
            transfer.Transfer(name, "m_Name");
            if (useCompression)
                transfer.Transfer(useCompression, "m_UseCompression");
            transfer.Transfer(floatCurves, "m_FloatCurves");
            if (hasAnimationType)
                transfer.Transfer(animationType, "m_AnimationType");
            if (muscleClip != nullptr)
            {
                uint32_t size = 4096;
                transfer.Transfer(size, "m_MuscleClipSize");
                transfer.SetBlobAllocator(arena);
                transfer.Transfer(*muscleClip, "m_MuscleClip");
            }
        }
    };

    void ReadOld(OldClip& old, AnimationClip& clip)
    {
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(old);
        // Through the clip's own redirect, as the loader reads it: renames are looked up under "AnimationClip".
        BlockedBytes memory(bytes);
        MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
        reader.SetAllowNameConversions(&GetGlobalAllowNameConversions());
        clip.VirtualRedirectTransfer(reader);
        EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());
    }
}

TEST_F(ClipTest, Format_OldDataIsConverted)
{
    {
        OldClip old;
        old.version = 4;
        old.floatCurves.push_back(FloatCurveOn(95, "MotionT.y", {0.0F}));
        old.floatCurves.push_back(FloatCurveOn(224, "MotionT.x", {0.0F}));
        AnimationClip& clip = NewClip();
        ReadOld(old, clip);
        ASSERT_EQ(2u, clip.m_FloatCurves.size());
        EXPECT_EQ("RootT.y", clip.m_FloatCurves[0].attribute);
        EXPECT_EQ("MotionT.x", clip.m_FloatCurves[1].attribute) << "only animator curves";

        old.floatCurves.push_back(FloatCurveOn(95, "Spine Front-Back", {0.0F}));
        AnimationClip& human = NewClip();
        ReadOld(old, human);
        EXPECT_EQ("MotionT.y", human.m_FloatCurves[0].attribute) << "a humanoid clip keeps its names";
    }
    for (int stored : {0, 1, 2})
    {
        OldClip old;
        old.version = 5;
        old.hasAnimationType = stored != 0;
        old.animationType = stored;
        AnimationClip& clip = NewClip();
        ReadOld(old, clip);
        EXPECT_EQ(stored != 2, clip.m_Legacy) << "m_AnimationType " << stored;
    }
    {
        OldClip old;
        old.useCompression = true;
        AnimationClip& clip = NewClip();
        ReadOld(old, clip);
        EXPECT_TRUE(clip.m_Compressed);
    }
    {
        // Bindings from an old runtime clip's value array; the last group is cut short by the count.
        const uint32_t px = zevuvaz::CRCKey(zevuvaz::ePositionX), qx = zevuvaz::CRCKey(zevuvaz::eQuaternionX);
        const uint32_t sx = zevuvaz::CRCKey(zevuvaz::eScaleX);
        const std::vector<zevuvaz::ValueConstant> values = {
            {11, px, 6, 0}, {11, zevuvaz::CRCKey(zevuvaz::ePositionY), 6, 0}, {11, zevuvaz::CRCKey(zevuvaz::ePositionZ), 6, 0},
            {12, qx, 7, 0}, {12, zevuvaz::CRCKey(zevuvaz::eQuaternionY), 7, 0}, {12, zevuvaz::CRCKey(zevuvaz::eQuaternionZ), 7, 0},
            {12, zevuvaz::CRCKey(zevuvaz::eQuaternionW), 7, 0}, {13, sx, 8, 0}, {13, zevuvaz::CRCKey(zevuvaz::eScaleY), 8, 0},
            {13, zevuvaz::CRCKey(zevuvaz::eScaleZ), 8, 0}, {99, 5, 1, 0}, {14, qx, 7, 0}};
        AnimationClip& source = NewClip();
        GiveMuscleClip(source, values);
        OldClip old;
        old.muscleClip = source.m_MuscleClip;
        old.arena = &source.GetBlobAllocator();
        AnimationClip& clip = NewClip();
        ReadOld(old, clip);
        const auto& bindings = clip.m_ClipBindingConstant.genericBindings;
        ASSERT_EQ(5u, bindings.size());
        const struct { uint32_t path, attribute; uint16_t classID; } expected[] = {
            {11, 1, 4}, {12, 2, 4}, {13, 3, 4}, {0, 99, 95}, {14, 2, 4}};
        for (size_t i = 0; i < 5; ++i)
        {
            EXPECT_EQ(expected[i].path, bindings[i].path) << i;
            EXPECT_EQ(expected[i].attribute, bindings[i].attribute) << i;
            EXPECT_EQ(expected[i].classID, bindings[i].classID) << i;
        }

        // Stored with its bindings, a clip keeps them as they are.
        ObjectFields<AnimationClip> fields{clip};
        TypeTree tree;
        GenerateTypeTreeOf(fields, tree);
        AnimationClip& again = NewClip();
        ObjectFields<AnimationClip> againFields{again};
        SafeReadFromBytes(WriteToBytes(fields), tree, againFields);
        EXPECT_EQ(5u, again.m_ClipBindingConstant.genericBindings.size());
    }
}

namespace
{
    class RecordingRemapper : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            seen.push_back(oldInstanceID);
            return oldInstanceID;
        }
        std::vector<int> seen;
    };
}

TEST_F(ClipTest, Format_RemappingVisitsEveryReference)
{
    AnimationClip& clip = NewClip();
    FillFullClip(clip);
    clip.m_ClipBindingConstant.genericBindings[0].script = PPtr<Object>(44);
    clip.m_PPtrCurves[0].script = PPtr<MonoScript>(45);
    clip.m_Events[1].objectReferenceParameter = PPtr<Object>(46);
    RecordingRemapper remapper;
    RemapPPtrTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&remapper);
    ObjectFields<AnimationClip> fields{clip};
    remap.Transfer(fields, "Base");
    EXPECT_EQ((std::vector<int>{31, 41, 42, 45, 44, 43, 0, 46, 0}), remapper.seen);
}

TEST_F(ClipTest, Format_CorruptRuntimeClipData_LeavesTheClipWithoutARuntimeAsset)
{
    AnimationClip& written = NewClip("Broken");
    GiveMuscleClip(written);
    ObjectFields<AnimationClip> fields{written};
    {
        written.m_MuscleClipSize = 0x7FFFFFFF;
        const std::vector<uint8_t> bytes = WriteToBytes(fields);
        AnimationClip& read = NewClip("");
        ObjectFields<AnimationClip> readFields{read};
        LogCapture log;
        EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, readFields));
        EXPECT_EQ(nullptr, read.GetRuntimeAsset());
        EXPECT_TRUE(log.Contains("AnimationClip 'Broken': the stored runtime clip size")) << log.Text();
        EXPECT_EQ(2.5F, read.m_MuscleClip->m_StopTime) << "the fields after the size still read";
    }
    {
        written.m_MuscleClipSize = 4096;
        written.m_MuscleClip->m_IndexArray[3] = 7;   // the clip has two curves
        const std::vector<uint8_t> bytes = WriteToBytes(fields);
        AnimationClip& read = NewClip("");
        ObjectFields<AnimationClip> readFields{read};
        LogCapture log;
        ReadFromBytes<false>(bytes, readFields);
        EXPECT_EQ(nullptr, read.GetRuntimeAsset());
        EXPECT_TRUE(log.Contains("AnimationClip 'Broken': the runtime clip's curve data is corrupt")) << log.Text();
    }
    {
        written.m_MuscleClip->m_IndexArray[3] = -1;
        written.m_MuscleClip->m_Clip->m_StreamedClip.curveCount = 0x40000000;   // no key in its stream
        const std::vector<uint8_t> bytes = WriteToBytes(fields);
        AnimationClip& read = NewClip("");
        ObjectFields<AnimationClip> readFields{read};
        LogCapture log;
        ReadFromBytes<false>(bytes, readFields);
        EXPECT_EQ(nullptr, read.GetRuntimeAsset()) << "its sampling memory would be sized by the count";
        written.m_MuscleClip->m_Clip->m_StreamedClip.curveCount = 0;
    }
    {
        std::vector<uint8_t> bytes = WriteToBytes(fields);
        for (size_t cut : {bytes.size() / 2, bytes.size() - 10, (size_t)9})
        {
            std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + (ptrdiff_t)cut);
            AnimationClip& read = NewClip("");
            ObjectFields<AnimationClip> readFields{read};
            LogCapture log;
            ReadFromBytes<false>(truncated, readFields);
            EXPECT_TRUE(log.Contains("its stored data is truncated or corrupt")) << cut;
        }
    }
}

// ---- The runtime clip's record ----

TEST_F(ClipTest, MuscleClip_DefaultsAndTheArena)
{
    zevuvaz::memory::ChainedAllocator arena(4096);
    const ClipMuscleConstant* record = zevuvaz::animation::CreateClipMuscleConstant(arena);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(record) % 16);
    EXPECT_EQ(1.0F, record->m_StopTime);
    EXPECT_TRUE(record->m_KeepOriginalPositionY);
    EXPECT_FALSE(record->m_LoopTime);
    EXPECT_TRUE(record->m_Clip.IsNull());
    for (int32_t index : record->m_IndexArray)
        EXPECT_EQ(-1, index);
    EXPECT_EQ(1.0F, record->m_StartX.q.v[3]);
    EXPECT_EQ(1.0F, record->m_DeltaPose.m_RootX.s.v[0]);

    // A written clip without a record writes a default one with an empty Clip and binding.
    AnimationClip& bare = NewClip();
    ObjectFields<AnimationClip> bareFields{bare};
    WriteToBytes(bareFields);
    ASSERT_NE(nullptr, bare.m_MuscleClip);
    ASSERT_FALSE(bare.m_MuscleClip->m_Clip.IsNull());
    EXPECT_FALSE(bare.m_MuscleClip->m_Clip->m_Binding.IsNull());
    EXPECT_EQ(0u, bare.m_MuscleClip->m_Clip->m_Binding->m_Count);

    // Read back, the record and all it points to lie in one block of the stored size.
    AnimationClip& written = NewClip();
    GiveMuscleClip(written);
    ObjectFields<AnimationClip> fields{written};
    AnimationClip& read = NewClip();
    ObjectFields<AnimationClip> readFields{read};
    ReadFromBytes<false>(WriteToBytes(fields), readFields);
    const zevuvaz::memory::ChainedAllocator::Block* block = read.GetBlobAllocator().FirstBlock();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(nullptr, block->next);
    EXPECT_EQ(4096u, block->capacity);
    const uint8_t* first = block->data;
    auto inBlock = [&](const void* p) { return p >= first && p < first + block->capacity; };
    EXPECT_TRUE(inBlock(read.m_MuscleClip));
    EXPECT_TRUE(inBlock(read.m_MuscleClip->m_Clip.Get()));
    EXPECT_TRUE(inBlock(read.m_MuscleClip->m_Clip->m_DenseClip.m_SampleArray.Get()));
    EXPECT_TRUE(inBlock(read.m_MuscleClip->m_ValueArrayDelta.Get()));

    read.CleanupZevuvazData();
    EXPECT_EQ(nullptr, read.GetBlobAllocator().FirstBlock());
    EXPECT_EQ(nullptr, read.m_MuscleClip);
    EXPECT_TRUE(read.m_ClipBindingConstant.genericBindings.empty());
}

namespace
{
    // A record stored with an index array of count entries and, for version 1, loop blend set.
    struct StoredRecord
    {
        int version = 2;
        uint32_t indexCount = 155;
        static const char* GetTypeString() { return "ClipMuscleConstant"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            float stop = 3.0F;
            transfer.Transfer(stop, "m_StopTime");
            std::vector<int32_t> indices(indexCount);
            for (uint32_t i = 0; i < indexCount; ++i)
                indices[i] = (int32_t)i;
            transfer.Transfer(indices, "m_IndexArray");
            float level = 0.75F;
            transfer.Transfer(level, "m_Level");
            bool loopTime = false, loopBlend = true;
            transfer.Transfer(loopTime, "m_LoopTime");
            transfer.Transfer(loopBlend, "m_LoopBlend");
        }
    };
}

namespace
{
    struct StreamedIndices
    {
        static const char* GetTypeString() { return "Streamed"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            std::vector<int32_t> indices(160, 4);
            transfer.Transfer(indices, "m_IndexArray");
            float after = 9.0F;
            transfer.Transfer(after, "after");
        }
    };
    struct StaticIndices
    {
        int32_t (&indices)[155];
        float& after;
        static const char* GetTypeString() { return "Streamed"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            zevuvaz::animation::TransferStaticVector(indices, "m_IndexArray", transfer);
            transfer.Transfer(after, "after");
        }
    };
}

TEST_F(ClipTest, MuscleClip_LongIndexArraysKeepTheirFirst155_AndVersion1TakesLoopTimeFromLoopBlend)
{
    for (int version : {1, 2})
    {
        StoredRecord stored;
        stored.version = version;
        stored.indexCount = 160;
        TypeTree tree;
        GenerateTypeTreeOf(stored, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(stored);
        zevuvaz::memory::ChainedAllocator arena(4096);
        ClipMuscleConstant* record = zevuvaz::animation::CreateClipMuscleConstant(arena);
        SafeBinaryRead reader;
        BlockedBytes memory(bytes);
        MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
        reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
        reader.SetBlobAllocator(&arena);
        reader.Transfer(*record, "Base");
        EXPECT_EQ(3.0F, record->m_StopTime);
        EXPECT_EQ(154, record->m_IndexArray[154]);
        EXPECT_EQ(0.75F, record->m_Level) << "the field after the array";
        EXPECT_EQ(version == 1, record->m_LoopTime) << version;
    }
    // The streamed reader steps over the five extra entries.
    StreamedIndices streamed;
    const std::vector<uint8_t> bytes = WriteToBytes(streamed);
    int32_t indices[155];
    float after = 0.0F;
    StaticIndices reading{indices, after};
    EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, reading));
    EXPECT_EQ(4, indices[154]);
    EXPECT_EQ(9.0F, after);
}
