#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Graphics/Mesh/PackedBitVector.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    std::vector<float> Unpack(const PackedFloatVector& packed)
    {
        std::vector<float> values(packed.m_NumItems);
        packed.UnpackFloats(values.data(), 1, sizeof(float));
        return values;
    }

    std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& data) { return std::vector<uint8_t>(data.begin(), data.end()); }
}

TEST(PackedFloatVector, EqualValuesTakeNoBits_AndNoValuesLeaveAnEmptyRange)
{
    const float same[] = { 2.5F, 2.5F, 2.5F };
    PackedFloatVector packed;
    packed.PackFloats(same, 1, sizeof(float), 3, 16, false);
    EXPECT_EQ(0, packed.m_BitSize);
    EXPECT_TRUE(packed.m_Data.empty());
    EXPECT_EQ(std::vector<float>(3, 2.5F), Unpack(packed));

    PackedFloatVector none;
    none.PackFloats(same, 3, 12, 0, 16, true);
    EXPECT_EQ(0u, none.m_NumItems);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), none.m_Range);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), none.m_Start);
    EXPECT_TRUE(none.m_Data.empty());
}

TEST(PackedFloatVector, ItemsFollowEachOtherLeastSignificantBitFirst_AndUnpackByChunksFromAnyItem)
{
    // Range 7 in 3 bits: every value is its own code.
    const float values[] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    PackedFloatVector packed;
    packed.PackFloats(values, 2, 2 * sizeof(float), 4, 3, false);
    EXPECT_EQ(8u, packed.m_NumItems);
    EXPECT_EQ(3, packed.m_BitSize);
    EXPECT_EQ(std::vector<uint8_t>({ 0x88, 0xC6, 0xFA }), Bytes(packed.m_Data));

    // Items 3 to 6 into chunks of two floats, 3 floats apart.
    float out[6] = { -1, -1, -1, -1, -1, -1 };
    packed.UnpackFloats(out, 2, 3 * sizeof(float), 3, 2);
    EXPECT_EQ(std::vector<float>({ 3, 4, -1, 5, 6, -1 }), std::vector<float>(out, out + 6));

    // A chunk count past the items stops at the last whole chunk.
    float tail[4] = { -1, -1, -1, -1 };
    packed.UnpackFloats(tail, 3, 3 * sizeof(float), 6, 5);
    EXPECT_EQ(-1.0F, tail[0]) << "only two items remain: no whole chunk of three";
}

TEST(PackedFloatVector, QuantisesWithinOneStep_AndThirtyTwoBitsKeepTheTopValue)
{
    std::vector<float> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(std::sin(i * 0.37F) * 3.0F);
    for (int bits : { 4, 10, 16, 32 })
    {
        PackedFloatVector packed;
        packed.PackFloats(values.data(), 1, sizeof(float), (int)values.size(), bits, false);
        const std::vector<float> decoded = Unpack(packed);
        const double step = packed.m_Range / (std::pow(2.0, bits) - 1);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], decoded[i], step * 0.5 + 1e-6) << bits << " bits, item " << i;
    }
    const float ends[] = { -1.0F, 1.0F };
    PackedFloatVector wide;
    wide.PackFloats(ends, 1, sizeof(float), 2, 32, false);
    EXPECT_EQ(std::vector<float>({ -1.0F, 1.0F }), Unpack(wide)) << "the top code must not wrap to 0";
}

TEST(PackedFloatVector, AdjustedBitSizeFollowsTheRange_AndATinyRangeKeepsOneBit)
{
    const struct { float range; int bits; int expected; } cases[] = {
        { 4.0F, 16, 18 },
        { 0.25F, 16, 14 },
        { 3.0F, 10, 12 },
        { 1e-6F, 10, 1 },
        { 1e9F, 16, 32 },
    };
    for (const auto& c : cases)
    {
        const float values[] = { 0.5F, 0.5F + c.range };
        PackedFloatVector packed;
        packed.PackFloats(values, 1, sizeof(float), 2, c.bits, true);
        EXPECT_EQ(c.expected, packed.m_BitSize) << "range " << c.range;
        EXPECT_EQ(std::vector<float>({ values[0], values[1] }), Unpack(packed)) << "range " << c.range;
    }
}

TEST(PackedIntVector, TakesTheBitLengthOfTheLargestValue_InBothItemSizes)
{
    const uint32_t values[] = { 5, 0, 3, 1 };
    PackedIntVector packed;
    packed.PackInts(values, 4);
    EXPECT_EQ(3, packed.m_BitSize);
    EXPECT_EQ(2u, packed.m_Data.size());
    uint32_t out[4] = {};
    packed.UnpackInts(out);
    EXPECT_EQ(std::vector<uint32_t>(values, values + 4), std::vector<uint32_t>(out, out + 4));

    const uint16_t wide[] = { 65535, 1, 40000 };
    packed.PackInts(wide, 3);
    EXPECT_EQ(16, packed.m_BitSize);
    uint16_t wideOut[3] = {};
    packed.UnpackInts(wideOut);
    EXPECT_EQ(std::vector<uint16_t>(wide, wide + 3), std::vector<uint16_t>(wideOut, wideOut + 3));

    const uint32_t zeros[] = { 0, 0 };
    packed.PackInts(zeros, 2);
    EXPECT_EQ(0, packed.m_BitSize);
    EXPECT_TRUE(packed.m_Data.empty());
}

TEST(PackedQuatVector, DropsTheLargestComponentWithTiesToTheLower_AndDecodesWithinTheSteps)
{
    const Quaternionf quats[] = {
        Quaternionf(0.5F, 0.5F, 0.5F, 0.5F),       // all equal: x dropped
        Quaternionf(0, 0, 0, -1),                  // w dropped, negative: header 7
        Quaternionf(-0.6F, 0.0F, 0.0F, 0.8F),
        Quaternionf(0.1F, -0.9F, 0.3F, 0.3F),
        Quaternionf(0.2F, 0.3F, -0.85F, 0.38F),
    };
    PackedQuatVector packed;
    packed.PackQuats(quats, 5);
    ASSERT_EQ(20u, packed.m_Data.size());
    EXPECT_EQ(0, packed.m_Data[0] & 7);
    EXPECT_EQ(7, packed.m_Data[4] & 7);
    EXPECT_EQ(3, packed.m_Data[8] & 7);
    EXPECT_EQ(1 | 4, packed.m_Data[12] & 7);
    EXPECT_EQ(2 | 4, packed.m_Data[16] & 7);

    Quaternionf out[5];
    packed.UnpackQuats(out);
    for (int q = 0; q < 5; ++q)
    {
        const float length = std::sqrt(quats[q].x * quats[q].x + quats[q].y * quats[q].y + quats[q].z * quats[q].z + quats[q].w * quats[q].w);
        const int dropped = packed.m_Data[4 * q] & 3;
        for (int c = 0; c < 4; ++c)
        {
            // Truncated codes: within one step of 9 bits; the dropped one
            // carries the others' errors.
            const double tolerance = c == dropped ? 0.02 : 2.0 / 511;
            EXPECT_NEAR(quats[q][c] / length, out[q][c], tolerance) << "quaternion " << q << " component " << c;
        }
    }
}

TEST(CompressedAnimationCurve, KeyTimesBecomeHundredthsFromZero_AndSlopesArePackedOnceWhenEqual)
{
    AnimationClipQuaternionCurve curve;
    curve.path = "Body/Arm";
    curve.curve.m_PreInfinity = kCurveWrapRepeat;
    curve.curve.m_PostInfinity = kCurveWrapPingPong;
    const float times[] = { 0.3F, 1.0F };
    for (float time : times)
    {
        AnimationCurveQuat::Keyframe key(time, Quaternionf(0, 0, 0.6F, 0.8F));
        key.inSlope = key.outSlope = Quaternionf(0.5F, -0.5F, 0.25F, 0.0F);
        curve.curve.AddKey(key);
    }

    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    uint32_t deltas[2] = {};
    compressed.m_Times.UnpackInts(deltas);
    EXPECT_EQ(30u, deltas[0]);
    EXPECT_EQ(70u, deltas[1]);
    EXPECT_EQ(8u, compressed.m_Slopes.m_NumItems);
    EXPECT_EQ(6, compressed.m_Slopes.m_BitSize);

    AnimationClipQuaternionCurve decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    EXPECT_EQ("Body/Arm", decoded.path);
    EXPECT_EQ(kCurveWrapRepeat, decoded.curve.m_PreInfinity);
    EXPECT_EQ(kCurveWrapPingPong, decoded.curve.m_PostInfinity);
    ASSERT_EQ(2, decoded.curve.GetKeyCount());
    for (int k = 0; k < 2; ++k)
    {
        const AnimationCurveQuat::Keyframe& key = decoded.curve.GetKey(k);
        EXPECT_NEAR(times[k], key.time, 1e-6);
        EXPECT_NEAR(0.6F, key.value.z, 2.0 / 1023);
        EXPECT_NEAR(0.8F, key.value.w, 2.0 / 1023);
        EXPECT_NEAR(-0.5F, key.inSlope.y, 1.0 / 63 + 1e-6);
        EXPECT_EQ(key.inSlope, key.outSlope);
    }
}

TEST(CompressedAnimationCurve, KeysBeforeZeroStartAtZero_AndDifferentOutSlopesFollowTheInSlopes)
{
    AnimationClipQuaternionCurve curve;
    const float times[] = { -0.5F, 0.0F, 0.25F };
    for (int k = 0; k < 3; ++k)
    {
        AnimationCurveQuat::Keyframe key(times[k], Quaternionf(0, 0, 0, 1));
        key.inSlope = Quaternionf(0, 0, 0, 0);
        key.outSlope = Quaternionf(0, 0, k == 1 ? 1.0F : 0.0F, 0);
        curve.curve.AddKey(key);
    }
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    EXPECT_EQ(24u, compressed.m_Slopes.m_NumItems);

    AnimationClipQuaternionCurve decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    ASSERT_EQ(3, decoded.curve.GetKeyCount());
    EXPECT_FLOAT_EQ(0.0F, decoded.curve.GetKey(0).time);
    EXPECT_FLOAT_EQ(0.5F, decoded.curve.GetKey(1).time);
    EXPECT_FLOAT_EQ(0.75F, decoded.curve.GetKey(2).time);
    EXPECT_EQ(1.0F, decoded.curve.GetKey(1).outSlope.z);
    EXPECT_EQ(0.0F, decoded.curve.GetKey(1).inSlope.z);
    EXPECT_EQ(0.0F, decoded.curve.GetKey(2).outSlope.z);
}

TEST(CompressedAnimationCurve, CorruptCountsLeaveTheCurveEmpty)
{
    AnimationClipQuaternionCurve curve;
    for (float time : { 0.0F, 1.0F })
        curve.curve.AddKey(AnimationCurveQuat::Keyframe(time, Quaternionf(0, 0, 0, 1)));
    CompressedAnimationCurve valid;
    valid.CompressQuatCurve(curve);

    const struct { const char* name; void (*corrupt)(CompressedAnimationCurve&); } cases[] = {
        { "more times than values", [](CompressedAnimationCurve& c) { c.m_Times.m_NumItems = 3; c.m_Times.m_Data.resize_initialized(4, 0); } },
        { "3 slopes per key", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 6; } },
        { "value bytes short", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize_uninitialized(7); } },
        { "slope bytes short", [](CompressedAnimationCurve& c) { c.m_Slopes.m_BitSize = 6; c.m_Slopes.m_Data.resize_uninitialized(1); } },
        { "time bits above 32", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 40; c.m_Times.m_Data.resize_initialized(10, 0); } },
    };
    for (const auto& c : cases)
    {
        CompressedAnimationCurve corrupt = valid;
        c.corrupt(corrupt);
        AnimationClipQuaternionCurve decoded = curve;
        LogCapture log;
        EXPECT_FALSE(corrupt.DecompressQuatCurve(decoded)) << c.name;
        EXPECT_EQ(0, decoded.curve.GetKeyCount()) << c.name;
        EXPECT_EQ(1u, log.Count("Corrupt compressed mesh")) << c.name;
    }
}

namespace
{
    // Bits [first, first + count) of the stream, least significant first.
    uint32_t StoredBits(const dynamic_array<uint8_t>& data, size_t first, int count)
    {
        uint32_t value = 0;
        for (int b = 0; b < count; ++b)
            value |= (uint32_t)((data[(first + b) / 8] >> ((first + b) % 8)) & 1) << b;
        return value;
    }

    AnimationClipQuaternionCurve CurveWithKeysAt(std::initializer_list<float> times)
    {
        AnimationClipQuaternionCurve curve;
        for (float time : times)
            curve.curve.AddKey(AnimationCurveQuat::Keyframe(time, Quaternionf(0, 0, 0, 1)));
        for (AnimationCurveQuat::Keyframe& key : curve.curve.m_Curve)
            key.inSlope = key.outSlope = Quaternionf(0, 0, 0, 0);
        return curve;
    }
}

TEST(PackedQuatVector, IdentityAndItsNegativeKeepXYZ_AndDecodeFromTheStoredCodes)
{
    const Quaternionf quats[] = { Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, -1) };
    PackedQuatVector packed;
    packed.PackQuats(quats, 2);
    for (int q = 0; q < 2; ++q)
    {
        const size_t first = 32 * (size_t)q;
        EXPECT_EQ(3u, StoredBits(packed.m_Data, first, 2)) << "w is omitted, quaternion " << q;
        EXPECT_EQ(q == 0 ? 0u : 1u, StoredBits(packed.m_Data, first + 2, 1)) << "sign, quaternion " << q;
        EXPECT_EQ(255u, StoredBits(packed.m_Data, first + 3, 9)) << "x after the omitted w takes 9 bits";
        EXPECT_EQ(511u, StoredBits(packed.m_Data, first + 12, 10));
        EXPECT_EQ(511u, StoredBits(packed.m_Data, first + 22, 10));
    }
    Quaternionf out[2];
    packed.UnpackQuats(out);
    for (int q = 0; q < 2; ++q)
    {
        EXPECT_EQ((float)(255.0 / 255.5 - 1.0), out[q].x);
        EXPECT_EQ((float)(511.0 / 511.5 - 1.0), out[q].y);
        EXPECT_EQ((float)(511.0 / 511.5 - 1.0), out[q].z);
        EXPECT_NEAR(q == 0 ? 1.0 : -1.0, out[q].w, 1e-5);
    }
}

TEST(CompressedAnimationCurve, KeyTimesStoreHundredthDeltas_AndNegativeTimesComeBackFromZero)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(CurveWithKeysAt({ 0.0F, 0.5F, 1.25F }));
    ASSERT_EQ(3u, compressed.m_Times.m_NumItems);
    EXPECT_EQ(7, compressed.m_Times.m_BitSize);
    uint32_t deltas[3] = {};
    compressed.m_Times.UnpackInts(deltas);
    EXPECT_EQ(0u, deltas[0]);
    EXPECT_EQ(50u, deltas[1]);
    EXPECT_EQ(75u, deltas[2]);
    AnimationClipQuaternionCurve decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    ASSERT_EQ(3, decoded.curve.GetKeyCount());
    EXPECT_EQ(0.0F, decoded.curve.GetKey(0).time);
    EXPECT_EQ(0.5F, decoded.curve.GetKey(1).time);
    EXPECT_EQ(1.25F, decoded.curve.GetKey(2).time);

    CompressedAnimationCurve shifted;
    shifted.CompressQuatCurve(CurveWithKeysAt({ -0.5F, 0.5F }));
    ASSERT_TRUE(shifted.DecompressQuatCurve(decoded));
    ASSERT_EQ(2, decoded.curve.GetKeyCount());
    EXPECT_EQ(0.0F, decoded.curve.GetKey(0).time);
    EXPECT_EQ(1.0F, decoded.curve.GetKey(1).time);
}

TEST(CompressedAnimationCurve, AllEqualSlopesTakeNoBits_AndDecodeToThatValue)
{
    AnimationClipQuaternionCurve curve = CurveWithKeysAt({ 0.0F, 1.0F, 2.0F });
    for (AnimationCurveQuat::Keyframe& key : curve.curve.m_Curve)
        key.inSlope = key.outSlope = Quaternionf(0.75F, 0.75F, 0.75F, 0.75F);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    EXPECT_EQ(12u, compressed.m_Slopes.m_NumItems) << "in-slopes only";
    EXPECT_EQ(0, compressed.m_Slopes.m_BitSize);
    EXPECT_TRUE(compressed.m_Slopes.m_Data.empty());
    AnimationClipQuaternionCurve decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    for (const AnimationCurveQuat::Keyframe& key : decoded.curve.m_Curve)
    {
        EXPECT_EQ(Quaternionf(0.75F, 0.75F, 0.75F, 0.75F), key.inSlope);
        EXPECT_EQ(key.inSlope, key.outSlope);
    }
}

TEST(CompressedAnimationCurve, ValuesAndSlopesPastTheKeyCount_AreIgnored)
{
    AnimationClipQuaternionCurve curve = CurveWithKeysAt({ 0.0F, 1.0F });
    curve.curve.m_Curve[1].outSlope = Quaternionf(0, 0, 1, 0);
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve(curve);
    ASSERT_EQ(16u, compressed.m_Slopes.m_NumItems);
    // One key fewer: two values and 16 slopes remain for it, which is not
    // exactly 8 per key, so the out-slopes follow the in-slopes.
    uint32_t deltas[2] = {};
    compressed.m_Times.UnpackInts(deltas);
    compressed.m_Times.PackInts(deltas, 1);
    AnimationClipQuaternionCurve decoded;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    ASSERT_EQ(1, decoded.curve.GetKeyCount());
    EXPECT_EQ(decoded.curve.GetKey(0).inSlope, decoded.curve.GetKey(0).outSlope);
    EXPECT_NEAR(1.0, decoded.curve.GetKey(0).value.w, 1e-5);

    // A stored slope count without bits takes no bytes: only the key's slopes are decoded.
    compressed.m_Slopes.m_NumItems = 0x40000000;
    compressed.m_Slopes.m_BitSize = 0;
    compressed.m_Slopes.m_Data.clear();
    compressed.m_Slopes.m_Start = 0.5F;
    ASSERT_TRUE(compressed.DecompressQuatCurve(decoded));
    EXPECT_EQ(Quaternionf(0.5F, 0.5F, 0.5F, 0.5F), decoded.curve.GetKey(0).inSlope);
}
