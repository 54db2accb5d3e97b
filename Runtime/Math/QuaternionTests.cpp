#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <random>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
const math::RotationOrder kAllOrders[] = {math::kOrderXYZ, math::kOrderXZY, math::kOrderYZX,
                                          math::kOrderYXZ, math::kOrderZXY, math::kOrderZYX};

// The axis (0 x, 1 y, 2 z) applied first / in the middle by each order.
const int kFirstAxis[] = {0, 0, 1, 1, 2, 2};
const int kMiddleAxis[] = {1, 2, 2, 0, 0, 1};

float AngleDistance(float a, float b)
{
    float d = std::fmod(Abs(a - b), kTwoPI);
    return std::min(d, kTwoPI - d);
}
}

TEST(Quaternion, EulerRoundTrip_AllOrders_AwayFromSingularity)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> outer(-3.0F, 3.0F), middle(-1.4F, 1.4F);
    for (math::RotationOrder order : kAllOrders)
    {
        for (int i = 0; i < 200; ++i)
        {
            Vector3f e(outer(rng), outer(rng), outer(rng));
            e[kMiddleAxis[order]] = middle(rng);
            const Vector3f back = QuaternionToEuler(EulerToQuaternion(e, order), order);
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_LT(AngleDistance(back[axis], e[axis]), 1e-3F) << "order " << order << " axis " << axis;
                EXPECT_GE(back[axis], -0.0001F);
                EXPECT_LE(back[axis], 6.2830853F);
            }
        }
    }
}

TEST(Quaternion, EulerRoundTrip_AllOrders_SingularMiddleAngle_SameRotationFirstAngleZero)
{
    for (math::RotationOrder order : kAllOrders)
    {
        for (float sign : {1.0F, -1.0F})
        {
            Vector3f e(0.4F, 0.7F, -1.1F);
            e[kMiddleAxis[order]] = sign * kHalfPI;
            const Quaternionf q = EulerToQuaternion(e, order);
            const Vector3f back = QuaternionToEuler(q, order);
            EXPECT_EQ(back[kFirstAxis[order]], 0.0F) << "order " << order;
            // The middle angle comes from asin of a single-precision value next to 1,
            // which costs up to about 0.0005 radians there.
            EXPECT_TRUE(CompareApproximately(EulerToQuaternion(back, order), q, 1e-3F)) << "order " << order << " sign " << sign;
        }
    }
}

TEST(Quaternion, QuaternionToEuler_Identity_IsZeroNotTwoPi)
{
    for (math::RotationOrder order : kAllOrders)
        EXPECT_EQ(QuaternionToEuler(Quaternionf::identity(), order), Vector3f::zero) << order;
}

TEST(Quaternion, EulerToQuaternion_ComposesInTheOrdersAxes)
{
    // Order ZXY applies z first: a quarter turn about z then about x takes x to z.
    const Quaternionf q = EulerToQuaternion(Vector3f(kHalfPI, 0.0F, kHalfPI), math::kOrderZXY);
    EXPECT_TRUE(CompareApproximately(q * Vector3f(1, 0, 0), Vector3f(0, 0, 1), 1e-5F));
    // And EulerToMatrix uses that same order.
    Matrix3x3f m;
    const Vector3f e(0.3F, -0.8F, 1.9F);
    EulerToMatrix(e, m);
    Matrix3x3f fromQ;
    QuaternionToMatrix(EulerToQuaternion(e, math::kOrderZXY), fromQ);
    EXPECT_TRUE(CompareApproximately(m, fromQ, 1e-5F));
}

TEST(Quaternion, MatrixToQuaternion_RoundTripsEveryBranch)
{
    // Trace > 0 and each of the three largest-diagonal branches.
    const Quaternionf cases[] = {Normalize(Quaternionf(0.1F, 0.2F, 0.3F, 0.9F)), Normalize(Quaternionf(0.9F, 0.2F, 0.1F, 0.1F)),
                                 Normalize(Quaternionf(0.2F, 0.9F, 0.1F, 0.1F)), Normalize(Quaternionf(0.1F, 0.2F, 0.9F, 0.1F))};
    for (const Quaternionf& q : cases)
    {
        Matrix4x4f m;
        QuaternionToMatrix(q, m);
        Quaternionf back;
        MatrixToQuaternion(m, back);
        EXPECT_TRUE(CompareApproximately(back, q, 1e-5F));
        EXPECT_NEAR(Magnitude(back), 1.0F, 1e-6F);
    }
}

TEST(Quaternion, Slerp_NegativeDotAndNearlyEqualCases)
{
    const Quaternionf a = Quaternionf::identity();
    // Dot -1: interpolates toward -b, which is a itself here.
    const Quaternionf b(0, 0, 0, -1);
    EXPECT_TRUE(CompareApproximately(Slerp(a, b, 0.5F), a, 1e-6F));

    // Dot 0.96: normalised linear blend.
    const Quaternionf c(0.28F, 0.0F, 0.0F, 0.96F);
    const Quaternionf expected = Normalize(a + (c - a) * 0.25F);
    const Quaternionf r = Slerp(a, c, 0.25F);
    EXPECT_FLOAT_EQ(r.x, expected.x);
    EXPECT_FLOAT_EQ(r.w, expected.w);

    // Far apart: the angle is split evenly.
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f(0, 1, 0), kHalfPI);
    EXPECT_TRUE(CompareApproximately(Slerp(a, quarter, 0.5F), AxisAngleToQuaternion(Vector3f(0, 1, 0), kHalfPI * 0.5F), 1e-5F));
}

TEST(Quaternion, LookRotation_FailuresAndSuccess)
{
    Matrix3x3f m;
    m.SetScale(Vector3f(5, 5, 5));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 2, 0), Vector3f(0, 1, 0), &m));
    EXPECT_TRUE(CompareApproximately(m, Matrix3x3f::identity, 0.0F));
    m.SetScale(Vector3f(5, 5, 5));
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0.000001F), Vector3f(0, 1, 0), &m));
    EXPECT_TRUE(CompareApproximately(m, Matrix3x3f::identity, 0.0F));

    Quaternionf q(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 1, 0), Vector3f(0, 1, 0), &q));
    EXPECT_EQ(q, Quaternionf(1, 2, 3, 4));
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &q));
    EXPECT_TRUE(CompareApproximately(q * Vector3f(0, 0, 1), Vector3f(1, 0, 0), 1e-5F));
    EXPECT_TRUE(CompareApproximately(q * Vector3f(0, 1, 0), Vector3f(0, 1, 0), 1e-5F));
}

TEST(Quaternion, FromToRotation_TurnsFromIntoTo_IncludingOppositeAndEqual)
{
    struct Case { Vector3f from, to; };
    const Case cases[] = {
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)},  // opposite, from.y² + from.z² small
        {Vector3f(0, 0, 1), Vector3f(0, 0, -1)},
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, 0.5F))},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        EXPECT_TRUE(CompareApproximately(m * c.from, c.to, 1e-5F));
        Matrix3x3f orthonormal = m;
        orthonormal.Transpose();
        EXPECT_TRUE(CompareApproximately(orthonormal * m, Matrix3x3f::identity, 1e-5F));
    }
}
