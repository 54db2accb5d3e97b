#include "Runtime/Math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0F, float outSlope = 0.0F)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

AnimationCurve MakeCurve(const std::vector<Keyframe>& keys, int pre = kCurveWrapClamp, int post = kCurveWrapClamp)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    curve.m_PreInfinity = pre;
    curve.m_PostInfinity = post;
    return curve;
}

// Smoothstep: the linear ramp (0, 0) - (1, 1) with flat tangents.
float Ramp(float s) { return 3.0F * s * s - 2.0F * s * s * s; }
}

TEST(AnimationCurve, Evaluate_WrapModesGiveValueAndCachedSpan)
{
    struct Case
    {
        int pre, post;
        float time;
        float value;
        float cacheTime, cacheEnd;
    };
    const Case cases[] = {
        {kCurveWrapClamp, kCurveWrapClamp, 0.5F, 0.5F, 0.0F, 1.0F},
        {kCurveWrapClamp, kCurveWrapClamp, 1.0F, 1.0F, 1.0F, kInf},
        {kCurveWrapClamp, kCurveWrapClamp, 7.0F, 1.0F, 1.0F, kInf},
        {kCurveWrapClamp, kCurveWrapClamp, -5.0F, 0.0F, -1005.0F, 0.0F},
        {kCurveWrapClamp, kCurveWrapRepeat, 1.25F, Ramp(0.25F), 1.0F, 2.0F},
        {kCurveWrapClamp, kCurveWrapRepeat, 2.5F, 0.5F, 2.0F, 3.0F},
        // The last key's own time wraps to the first key under repeat.
        {kCurveWrapClamp, kCurveWrapRepeat, 1.0F, 0.0F, 1.0F, 2.0F},
        {kCurveWrapRepeat, kCurveWrapClamp, -0.75F, Ramp(0.25F), -1.0F, 0.0F},
        {kCurveWrapRepeat, kCurveWrapClamp, -2.5F, 0.5F, -3.0F, -2.0F},
        // Ping-pong evaluates without touching the (still invalid) cache.
        {kCurveWrapClamp, kCurveWrapPingPong, 1.25F, Ramp(0.75F), kInf, 0.0F},
        {kCurveWrapPingPong, kCurveWrapClamp, -0.25F, Ramp(0.25F), kInf, 0.0F},
        {kCurveWrapClamp, kCurveWrapPingPong, 2.25F, Ramp(0.25F), kInf, 0.0F},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)}, c.pre, c.post);
        EXPECT_NEAR(c.value, curve.Evaluate(c.time), 1e-5F) << "t " << c.time << " pre " << c.pre << " post " << c.post;
        EXPECT_EQ(c.cacheTime, curve.GetCache().time) << "t " << c.time;
        EXPECT_EQ(c.cacheEnd, curve.GetCache().timeEnd) << "t " << c.time;
        // A second evaluation inside the span is a cache hit with the same value.
        EXPECT_NEAR(c.value, curve.Evaluate(c.time), 1e-5F);
    }
}

TEST(AnimationCurve, Evaluate_CachedCubicMatchesUncachedHermiteInEveryWrapMode)
{
    const int modes[] = {kCurveWrapPingPong, kCurveWrapRepeat, kCurveWrapClamp};
    for (int pre : modes)
    {
        for (int post : modes)
        {
            AnimationCurve curve = MakeCurve({Key(0, 0, 0, 1), Key(1, 1, 1, -2), Key(3, -1, 0.5F, 0)}, pre, post);
            for (float t = -6.93F; t < 9.0F; t += 0.113F)
            {
                float uncached;
                curve.EvaluateWithoutCache(t, uncached);
                EXPECT_NEAR(uncached, curve.Evaluate(t), 1e-4F) << "t " << t << " pre " << pre << " post " << post;
            }
        }
    }
}

TEST(AnimationCurve, FindIndexForSampling_HintedProbeAndBinarySearchAgree)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1), Key(2, 0), Key(3, 1), Key(4, 0), Key(5, 1), Key(6, 0)});
    for (int hint = -1; hint < curve.GetKeyCount(); ++hint)
    {
        for (float t = 0.0F; t <= 6.0F; t += 0.25F)
        {
            AnimationCurve::Cache cache;
            cache.index = hint;
            int lhs = -2, rhs = -2;
            curve.FindIndexForSampling(cache, t, lhs, rhs);
            const int expectedLhs = t >= 6.0F ? 6 : (int)std::floor(t);
            EXPECT_EQ(expectedLhs, lhs) << "hint " << hint << " t " << t;
            EXPECT_EQ(expectedLhs < 6 ? expectedLhs + 1 : 6, rhs) << "hint " << hint << " t " << t;
        }
    }
}

TEST(AnimationCurve, FindIndexForSampling_StaleHintAndTimeBeforeFirstKey_StayInBounds)
{
    AnimationCurve curve = MakeCurve({Key(1, 0), Key(2, 1)});
    AnimationCurve::Cache cache;
    cache.index = 40;   // left over from a longer key list
    int lhs, rhs;
    curve.FindIndexForSampling(cache, 0.5F, lhs, rhs);
    EXPECT_EQ(0, lhs);
    EXPECT_EQ(1, rhs);
}

TEST(AnimationCurve, SteppedAndShortSegments)
{
    AnimationCurve stepped = MakeCurve({Key(0, 2, 0, kInf), Key(1, 5)});
    EXPECT_EQ(2.0F, stepped.Evaluate(0.0F));
    EXPECT_EQ(2.0F, stepped.Evaluate(0.99F));
    EXPECT_EQ(5.0F, stepped.Evaluate(1.0F));
    float uncached;
    stepped.EvaluateWithoutCache(0.5F, uncached);
    EXPECT_EQ(2.0F, uncached);

    AnimationCurve shortSegment = MakeCurve({Key(0, 0), Key(0.00001F, 1)});
    const float value = shortSegment.Evaluate(0.000005F);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_TRUE(std::isfinite(shortSegment.GetCache().coeff[0]));
    EXPECT_TRUE(std::isfinite(shortSegment.EvaluateClamp(0.000005F)));
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(kInf, empty.GetRange().first);
    EXPECT_EQ(-kInf, empty.GetRange().second);
    EXPECT_EQ(0.0F, empty.Evaluate(0.5F));
    EXPECT_EQ(0.0F, empty.EvaluateClamp(0.5F));
    float uncached = 1.0F;
    empty.EvaluateWithoutCache(0.5F, uncached);
    EXPECT_EQ(0.0F, uncached);

    AnimationCurve single = MakeCurve({Key(3, 7)}, kCurveWrapRepeat, kCurveWrapPingPong);
    EXPECT_EQ(7.0F, single.Evaluate(-100.0F));
    EXPECT_EQ(7.0F, single.EvaluateClamp(100.0F));
}

TEST(AnimationCurve, EvaluateClamp_UsesItsOwnCacheWithClampSpans)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)}, kCurveWrapRepeat, kCurveWrapRepeat);
    EXPECT_EQ(1.0F, curve.EvaluateClamp(3.0F));
    EXPECT_EQ(1.0F, curve.GetClampCache().time);
    EXPECT_EQ(kInf, curve.GetClampCache().timeEnd);
    EXPECT_EQ(kInf, curve.GetCache().time);   // the wrapped cache is untouched

    EXPECT_EQ(0.0F, curve.EvaluateClamp(-2.0F));
    EXPECT_EQ(-1002.0F, curve.GetClampCache().time);
    EXPECT_EQ(0.0F, curve.GetClampCache().timeEnd);

    EXPECT_NEAR(0.5F, curve.EvaluateClamp(0.5F), 1e-6F);
    EXPECT_EQ(0.0F, curve.GetClampCache().time);
    EXPECT_EQ(1.0F, curve.GetClampCache().timeEnd);
    EXPECT_EQ(1.0F, curve.EvaluateClamp(1.0F));
}

TEST(AnimationCurve, AddKey_InsertsInOrderAndRejectsDuplicateTimes)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(2, 2)});
    EXPECT_EQ(1, curve.AddKey(Key(1, 5)));
    EXPECT_EQ(3, curve.AddKey(Key(3, 1)));
    EXPECT_EQ(0, curve.AddKey(Key(-1, 1)));

    curve.Evaluate(0.5F);
    curve.EvaluateClamp(0.5F);
    EXPECT_EQ(-1, curve.AddKey(Key(1, 9)));
    ASSERT_EQ(5, curve.GetKeyCount());
    const float times[] = {-1, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(times[i], curve.GetKey(i).time);
    EXPECT_EQ(5.0F, curve.GetKey(2).value);
    EXPECT_EQ(kInf, curve.GetCache().time);
    EXPECT_EQ(kInf, curve.GetClampCache().time);
    EXPECT_EQ(0, curve.GetCache().index);
}

TEST(AnimationCurve, RemoveAndStripKeys_KeepOrderAndResetCaches)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1), Key(2, 2), Key(3, 3), Key(4, 4)});
    curve.m_Curve[1].value = nan;
    curve.m_Curve[3].time = kInf;
    curve.StripInvalidKeys();
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(0.0F, curve.GetKey(0).time);
    EXPECT_EQ(2.0F, curve.GetKey(1).time);
    EXPECT_EQ(4.0F, curve.GetKey(2).time);

    curve.Evaluate(3.0F);
    curve.RemoveKeys(0, 2);
    ASSERT_EQ(1, curve.GetKeyCount());
    EXPECT_EQ(4.0F, curve.GetKey(0).time);
    EXPECT_EQ(kInf, curve.GetCache().time);
}

TEST(AnimationCurve, ScaleCurveTime_StretchesTimesAndSlopes)
{
    AnimationCurve curve = MakeCurve({Key(0, 0, 0, 2), Key(1, 1, -1, 0)});
    const float before = curve.Evaluate(0.3F);
    ScaleCurveTime(curve, 2.0F);
    EXPECT_EQ(2.0F, curve.GetKey(1).time);
    EXPECT_EQ(1.0F, curve.GetKey(0).outSlope);
    EXPECT_EQ(-0.5F, curve.GetKey(1).inSlope);
    EXPECT_EQ(kInf, curve.GetCache().time);
    EXPECT_NEAR(before, curve.Evaluate(0.6F), 1e-5F);
}

TEST(AnimationCurve, VectorCurves_StepPerComponentAndQuaternionsAsAWhole)
{
    AnimationCurveVec3 vec;
    KeyframeTpl<Vector3f> v0(0.0F, Vector3f(0, 0, 0));
    v0.outSlope = Vector3f(0, kInf, 0);
    vec.AddKey(v0);
    vec.AddKey(KeyframeTpl<Vector3f>(1.0F, Vector3f(1, 1, 1)));
    const Vector3f mid = vec.EvaluateClamp(0.5F);
    EXPECT_NEAR(0.5F, mid.x, 1e-6F);
    EXPECT_EQ(0.0F, mid.y);
    EXPECT_NEAR(0.5F, mid.z, 1e-6F);
    EXPECT_EQ(Vector3f(1, 1, 1), vec.EvaluateClamp(2.0F));
    EXPECT_EQ(Vector3f(0, 0, 0), AnimationCurveVec3().EvaluateClamp(1.0F));

    AnimationCurveQuat quat;
    KeyframeTpl<Quaternionf> q0(0.0F, Quaternionf(0, 0, 0, 1));
    q0.outSlope = Quaternionf(0, 0, kInf, 0);
    quat.AddKey(q0);
    quat.AddKey(KeyframeTpl<Quaternionf>(1.0F, Quaternionf(1, 1, 1, 0)));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), quat.EvaluateClamp(0.5F));
    EXPECT_EQ(Quaternionf(1, 1, 1, 0), quat.EvaluateClamp(1.5F));
    EXPECT_EQ(Quaternionf(0, 0, 0, 0), AnimationCurveQuat().EvaluateClamp(1.0F));
}

namespace
{
// Reads the plain binary layout: a key count, 16-byte float keys, three ints.
struct PlainCurveReader
{
    const uint8_t* bytes;
    size_t offset = 0;

    bool IsReading() const { return true; }
    void Transfer(float& v, const char*, int) { Read(&v, 4); }
    void Transfer(int& v, const char*, int) { Read(&v, 4); }
    void Transfer(Keyframe& key, const char*, int) { key.Transfer(*this); }
    void Transfer(dynamic_array<Keyframe>& keys, const char* name, int flags)
    {
        int32_t count;
        Read(&count, 4);
        keys.resize_uninitialized((size_t)count);
        for (Keyframe& key : keys)
            Transfer(key, "data", flags);
    }
    void Read(void* out, size_t size)
    {
        std::memcpy(out, bytes + offset, size);
        offset += size;
    }
};
}

TEST(AnimationCurve, Transfer_ReadsPlainLayoutAndResetsCaches)
{
    const float keys[2][4] = {{0, 0, 0, 0}, {2, 4, 0, 0}};
    const int32_t count = 2;
    const int32_t modes[3] = {kCurveWrapRepeat, kCurveWrapPingPong, math::kOrderXYZ};
    std::vector<uint8_t> bytes(4 + sizeof(keys) + sizeof(modes));
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, keys, sizeof(keys));
    std::memcpy(bytes.data() + 4 + sizeof(keys), modes, sizeof(modes));

    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_EQ(1.0F, curve.Evaluate(5.0F));   // fills the cache with the clamp span
    PlainCurveReader reader{bytes.data()};
    curve.Transfer(reader);
    EXPECT_EQ(bytes.size(), reader.offset);
    ASSERT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(kCurveWrapRepeat, curve.m_PreInfinity);
    EXPECT_EQ(kCurveWrapPingPong, curve.m_PostInfinity);
    EXPECT_EQ(math::kOrderXYZ, curve.m_RotationOrder);
    EXPECT_EQ(kInf, curve.GetCache().time);
    EXPECT_NEAR(4.0F * Ramp(0.5F), curve.Evaluate(5.0F), 1e-5F);   // ping-pong: 5 mirrors to 1
}
