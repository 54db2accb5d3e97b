#include "Runtime/ParticleSystem/ParticleSystemCurves.h"

#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using ParticleTest::CurveWithKeys;
using ParticleTest::RoundTripEveryKind;

TEST(MinMaxCurve, Default_IsOneInEveryConstantUse_AndItsRangeIsOneToOne)
{
    MinMaxCurve curve;
    EXPECT_EQ(kEMScalar, GetCurveEvalMode(curve));
    for (float t : {0.0F, 0.3F, 1.0F})
        for (float r : {0.0F, 0.5F, 1.0F})
            EXPECT_EQ(1.0F, Evaluate(curve, t, r));
    EXPECT_EQ(Vector2f(1.0F, 1.0F).x, curve.FindMinMax().x);
    EXPECT_EQ(1.0F, curve.FindMinMax().y);
}

TEST(MinMaxCurve, OptimizedForm_FollowsTheKeys_TwoSegmentsForThreeKeysAndThreeSegmentedForInnerEnds)
{
    // Keys at 0, 0.5 and 1: optimized, segment 0 ends at the middle key and serves t = 0.5.
    AnimationCurve three = CurveWithKeys({{0.0F, 0.0F}, {0.5F, 2.0F}, {1.0F, 1.0F}});
    OptimizedPolynomialCurve optimized;
    ASSERT_TRUE(optimized.BuildOptimizedCurve(three, 1.0F));
    EXPECT_EQ(0.5F, optimized.timeValue);
    EXPECT_NEAR(2.0F, optimized.Evaluate(0.5F), 1e-6F);
    const float* s = optimized.segments[0];
    EXPECT_NEAR(2.0F, ((s[0] * 0.5F + s[1]) * 0.5F + s[2]) * 0.5F + s[3], 1e-6F);

    // Keys at 0.2 and 0.8: not optimized, but three segments to integrate.
    AnimationCurve inner = CurveWithKeys({{0.2F, 3.0F}, {0.8F, 5.0F}});
    EXPECT_FALSE(IsValidPolynomialCurve(inner));
    EXPECT_FALSE(optimized.BuildOptimizedCurve(inner, 1.0F));
    EXPECT_EQ(0.5F, optimized.timeValue) << "a failed build leaves the curve as it was";
    PolynomialCurve segmented;
    segmented.BuildCurve(inner, 1.0F);
    ASSERT_EQ(3, segmented.segmentCount);
    EXPECT_EQ(0.2F, segmented.times[0]);
    EXPECT_EQ(0.8F, segmented.times[1]);
    EXPECT_EQ(1.01F, segmented.times[2]);
    EXPECT_EQ(3.0F, segmented.segments[0][3]);
    EXPECT_EQ(0.0F, segmented.segments[0][2]);
    EXPECT_EQ(5.0F, segmented.segments[2][3]);

    // Ten keys need nine segments: no procedural path.
    std::vector<std::pair<float, float> > keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back({i / 9.0F, (float)i});
    AnimationCurve ten = CurveWithKeys(keys);
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(ten));
    EXPECT_FALSE(CurvesSupportProcedural(ten, ten, kMMCCurve));
    AnimationCurve eight;
    for (int i = 0; i < 8; ++i)
        eight.AddKey(AnimationCurve::Keyframe(0.1F + i * 0.1F, 1.0F));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(eight)) << "7 pairs and two constant ends";
    EXPECT_TRUE(CurvesSupportProcedural(three, ten, kMMCCurve)) << "the minimum curve counts only in states 2 and 3";
}

TEST(PolynomialCurve, CubicRoots_AndIntegratedRanges_OfTheTableCases)
{
    struct RootCase
    {
        double a, b, c, d;
        std::vector<float> roots;
    };
    const RootCase cases[] = {
        {1, -6, 11, -6, {1, 2, 3}},
        {0, 1, 0, -1, {-1, 1}},
        {0, 0, 0, 1, {}},
        {0, 0, 2, -1, {0.5F}},
    };
    for (const RootCase& c : cases)
    {
        float roots[3];
        const int count = CubicPolynomialRootsGeneric(roots, c.a, c.b, c.c, c.d);
        ASSERT_EQ((int)c.roots.size(), count) << c.a << " " << c.b << " " << c.c << " " << c.d;
        std::vector<float> found(roots, roots + count);
        std::sort(found.begin(), found.end());
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(c.roots[i], found[i], 1e-4F);
    }

    MinMaxCurve one;
    EXPECT_NEAR(0.0F, one.FindMinMaxIntegrated().x, 1e-6F);
    EXPECT_NEAR(1.0F, one.FindMinMaxIntegrated().y, 1e-6F);
    MinMaxCurve minusOne;
    minusOne.SetScalar(-1.0F);
    EXPECT_NEAR(-1.0F, minusOne.FindMinMaxIntegrated().x, 1e-6F);
    EXPECT_NEAR(0.0F, minusOne.FindMinMaxIntegrated().y, 1e-6F);
}

// Random curves of 2 and 3 keys in [0, 1]: the optimized form equals the
// keyframe evaluation, and both integrated forms equal numerical integrals.
TEST(PolynomialCurve, OnRandomValidCurves_EvaluationAndIntegralsMatchTheKeyframeCurve)
{
    Rand rand(1234);
    for (int n = 0; n < 200; ++n)
    {
        AnimationCurve curve;
        const int keys = 2 + n % 2;
        for (int k = 0; k < keys; ++k)
        {
            const float time = keys == 2 ? (float)k : (k == 1 ? 0.2F + 0.6F * rand.NextFloat() : (float)k * 0.5F);
            AnimationCurve::Keyframe key(time, rand.NextFloat() * 4.0F - 2.0F);
            key.inSlope = rand.NextFloat() * 6.0F - 3.0F;
            key.outSlope = rand.NextFloat() * 6.0F - 3.0F;
            curve.AddKey(key);
        }
        const float scale = 0.5F + rand.NextFloat();
        OptimizedPolynomialCurve optimized;
        ASSERT_TRUE(optimized.BuildOptimizedCurve(curve, scale));
        PolynomialCurve segmented;
        segmented.BuildCurve(curve, scale);
        OptimizedPolynomialCurve integrated = optimized, doubleIntegrated = optimized;
        integrated.Integrate();
        doubleIntegrated.DoubleIntegrate();
        PolynomialCurve segmentedIntegrated = segmented, segmentedDouble = segmented;
        segmentedIntegrated.Integrate();
        segmentedDouble.DoubleIntegrate();

        // Midpoint sums of the keyframe curve and of its running integral.
        const int steps = 2000;
        double sum = 0.0, doubleSum = 0.0;
        for (int i = 0; i < steps; ++i)
        {
            const float t = (i + 0.5F) / steps;
            float value;
            curve.EvaluateWithoutCache(t, value);
            ASSERT_NEAR(value * scale, optimized.Evaluate(t), 1e-5F) << n << " t " << t;
            const double before = sum;
            sum += value * scale / steps;
            doubleSum += 0.5 * (before + sum) / steps;
            if ((i + 1) % 400 == 0)
            {
                const float end = (i + 1) / (float)steps;
                EXPECT_NEAR(sum, integrated.EvaluateIntegrated(end), 1e-4) << n << " t " << end;
                EXPECT_NEAR(sum, segmentedIntegrated.EvaluateIntegrated(end), 1e-4) << n << " t " << end;
                EXPECT_NEAR(doubleSum, doubleIntegrated.EvaluateDoubleIntegrated(end), 1e-4) << n << " t " << end;
                EXPECT_NEAR(doubleSum, segmentedDouble.EvaluateDoubleIntegrated(end), 1e-4) << n << " t " << end;
            }
        }
    }
}

TEST(MinMaxGradient, RandomBetweenTwoColours_BlendsEachChannelByTheByte)
{
    MinMaxGradient gradient;
    gradient.minMaxState = kMMGRandomBetweenTwoColors;
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    EXPECT_EQ(ColorRGBA32(127, 127, 127, 127), Evaluate(gradient, 0.3F, 128));
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), Evaluate(gradient, 0.3F, 0));
    gradient.minColor = ColorRGBA32(200, 10, 100, 50);
    gradient.maxColor = ColorRGBA32(100, 210, 100, 250);
    EXPECT_EQ(ColorRGBA32(150, 110, 100, 150), Evaluate(gradient, 0.0F, 128));

    // One gradient evaluation serves every state: the optimized form agrees with the keys.
    gradient.minMaxState = kMMGRandomBetweenTwoGradients;
    gradient.maxGradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    gradient.maxGradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 0);
    gradient.minGradient.m_Keys[0] = ColorRGBA32(0, 255, 0, 0);
    OptimizedMinMaxGradient optimized;
    gradient.InitializeOptimized(optimized);
    for (float t : {0.0F, 0.25F, 0.5F, 0.9F, 1.0F})
        for (uint32_t w : {0u, 77u, 255u})
        {
            const ColorRGBA32 keys = Evaluate(gradient, t, w);
            const ColorRGBA32 fast = EvaluateRandomGradient(optimized, t, w);
            EXPECT_NEAR(keys.r, fast.r, 1) << t;
            EXPECT_NEAR(keys.g, fast.g, 1) << t;
            EXPECT_NEAR(keys.b, fast.b, 1) << t;
            EXPECT_NEAR(keys.a, fast.a, 1) << t;
        }
}

TEST(Rand, SeededWithZero_HasTheFixedStartState)
{
    Rand rand(0);
    EXPECT_EQ(0u, rand.x);
    EXPECT_EQ(1u, rand.y);
    EXPECT_EQ(1812433254u, rand.z);
    EXPECT_EQ(1900727103u, rand.w);
}

// Every transfer kind carries the stored fields; reads rebuild the optimized
// form and bring a stored state back into range.
TEST(MinMaxCurve, RoundTripsThroughEveryTransferKind_RebuildingTheOptimizedForm)
{
    MinMaxCurve source;
    source.scalar = 2.5F;
    source.minMaxState = kMMCTwoCurves;
    source.maxCurve = CurveWithKeys({{0.0F, 1.0F}, {0.5F, 3.0F}, {1.0F, 2.0F}});
    source.minCurve = CurveWithKeys({{0.0F, -1.0F}, {1.0F, 0.5F}});
    source.isOptimized = false;
    RoundTripEveryKind(source, [&](const MinMaxCurve& read, const char* kind) {
        EXPECT_EQ(2.5F, read.scalar) << kind;
        EXPECT_EQ(kMMCTwoCurves, read.minMaxState) << kind;
        ASSERT_EQ(3, read.maxCurve.GetKeyCount()) << kind;
        EXPECT_EQ(3.0F, read.maxCurve.GetKey(1).value) << kind;
        EXPECT_EQ(0.5F, read.minCurve.GetKey(1).value) << kind;
        EXPECT_TRUE(read.isOptimized) << kind;
        EXPECT_NEAR(7.5F, read.polyCurves.max.Evaluate(0.5F), 1e-5F) << kind;
    });
}

TEST(MinMaxGradient, RoundTripsThroughEveryTransferKind_KeepingTheColourBytes)
{
    MinMaxGradient source;
    source.minMaxState = kMMGRandomBetweenTwoGradients;
    source.minColor = ColorRGBA32(1, 2, 3, 4);
    source.maxColor = ColorRGBA32(250, 128, 7, 99);
    source.maxGradient.m_Keys[1] = ColorRGBA32(9, 8, 7, 6);
    source.minGradient.m_ColorTimes[1] = 40000;
    RoundTripEveryKind(source, [&](const MinMaxGradient& read, const char* kind) {
        EXPECT_EQ(kMMGRandomBetweenTwoGradients, read.minMaxState) << kind;
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), read.minColor) << kind;
        EXPECT_EQ(ColorRGBA32(250, 128, 7, 99), read.maxColor) << kind;
        EXPECT_EQ(ColorRGBA32(9, 8, 7, 6), read.maxGradient.m_Keys[1]) << kind;
        EXPECT_EQ(40000, read.minGradient.m_ColorTimes[1]) << kind;
    });
}

// Bad data: a state outside 0 to 3, and a two-constants curve whose keys were
// all stripped as invalid, load and evaluate without a fault.
TEST(MinMaxCurve, BadStoredStates_AndKeylessConstants_LoadAndEvaluate)
{
    MinMaxCurve source;
    source.minMaxState = 7;
    MinMaxCurve read;
    ParticleTest::StreamedRoundTrip(source, read);
    EXPECT_EQ(kMMCTwoConstants, read.minMaxState);
    source.minMaxState = -4;
    ParticleTest::StreamedRoundTrip(source, read);
    EXPECT_EQ(kMMCScalar, read.minMaxState);

    MinMaxCurve keyless;
    keyless.minMaxState = kMMCTwoConstants;
    keyless.scalar = 3.0F;
    keyless.maxCurve = CurveWithKeys({{0.0F, std::nanf("")}});
    keyless.minCurve = CurveWithKeys({{std::numeric_limits<float>::infinity(), 1.0F}});
    keyless.maxCurve.StripInvalidKeys();
    keyless.minCurve.StripInvalidKeys();
    keyless.BuildCurves();
    EXPECT_EQ(0.0F, Evaluate(keyless, 0.5F, 0.5F));
    EXPECT_EQ(0.0F, EvaluateSlow(keyless, 0.5F, 0.5F));
    const Vector2f range = keyless.FindMinMaxIntegrated();
    EXPECT_EQ(0.0F, range.x);
    EXPECT_EQ(0.0F, range.y);

    MinMaxGradient gradient;
    gradient.minMaxState = 9;
    MinMaxGradient gradientRead;
    ParticleTest::StreamedRoundTrip(gradient, gradientRead);
    EXPECT_EQ(kMMGRandomBetweenTwoGradients, gradientRead.minMaxState);
}
