#include "Runtime/zevuvaz/math/Transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/zevuvaz/math/Float4TestSupport.h"

namespace
{
math::float4 AxisQuat(int axis, float angle)
{
    float xyz[3] = {0.0F, 0.0F, 0.0F};
    xyz[axis] = std::sin(angle * 0.5F);
    return math::float4(xyz[0], xyz[1], xyz[2], std::cos(angle * 0.5F));
}
}

TEST(ZevuvazMath, ReciprocalSquareRoot_TwoNewtonStepsReachFullPrecision)
{
    for (float x : {1e-6F, 0.25F, 1.0F, 2.0F, 12345.0F})
        EXPECT_NEAR(1.0 / std::sqrt((double)x), (double)math::rsqrt(x), 1e-6 / std::sqrt((double)x)) << x;
    EXPECT_TRUE(std::isinf(math::rsqrt(0.0F)));
    ExpectNear4(math::float4(0.6F, 0.0F, 0.8F, 0.0F), math::normalize(math::float4(3.0F, 0.0F, 4.0F, 0.0F)), 1e-7F);
}

TEST(ZevuvazMath, FastTrigonometry_StaysWithinItsErrorOfTheExactFunctions)
{
    for (float x = -10.0F; x <= 10.0F; x += 0.037F)
    {
        EXPECT_NEAR(std::sin(x), math::sin(x), 4e-4F) << x;
        EXPECT_NEAR(std::cos(x), math::cos(x), 4e-4F) << x;
    }
    for (float x = -1.0F; x <= 1.0F; x += 0.01F)
        EXPECT_NEAR(std::asin(x), math::asin(x), 1e-3F) << x;
    for (float y = -2.0F; y <= 2.0F; y += 0.13F)
        for (float x = -2.0F; x <= 2.0F; x += 0.17F)
            EXPECT_NEAR(std::atan2(y, x), math::atan2(y, x), 5.5e-3F) << y << " " << x;
    for (float x : {0.1F, 0.5F, 1.0F, 1.7F, 3.0F})
        EXPECT_NEAR(std::pow(x, 4.0F), math::pow4(x), 0.01F * std::pow(x, 4.0F)) << x;
}

TEST(ZevuvazMath, EulerToQuaternion_MatchesTheAxisProductOfEveryOrder)
{
    const int axes[math::kRotationOrderCount][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    const float angles[3] = {0.7F, -1.2F, 2.1F};
    for (int order = 0; order < math::kRotationOrderCount; ++order)
    {
        SCOPED_TRACE(order);
        const int* a = axes[order];
        // The first axis turns first: it is the rightmost factor.
        const math::float4 expected =
            math::quatMul(AxisQuat(a[2], angles[a[2]]), math::quatMul(AxisQuat(a[1], angles[a[1]]), AxisQuat(a[0], angles[a[0]])));
        ExpectNear4(expected, math::eulerToQuat(math::float4(angles[0], angles[1], angles[2], 0.0F), (math::RotationOrder)order), 1.5e-3F);
    }
}

TEST(ZevuvazMath, RotationAndTransforms_AgreeWithTheEngineMathTypes)
{
    const math::float4 q = math::normalize(math::float4(0.3F, -0.2F, 0.5F, 0.8F));
    const math::float4 v(1.0F, 2.0F, -3.0F, 0.0F);
    const Vector3f expected = RotateVectorByQuat(math::float4ToQuaternion(q), math::float4ToVector3(v));
    ExpectNear4(math::float4FromVector3(expected), math::quatMulVec(q, v), 1e-5F);

    const math::trsX x(math::float4(1.0F, 2.0F, 3.0F, 0.0F), q, math::float4(2.0F, 1.0F, 0.5F, 1.0F));
    const math::affineX affine = math::toAffine(x);
    const math::float4 recovered = math::quatFromMatrixColumns(math::normalize(affine.c0), math::normalize(affine.c1), math::normalize(affine.c2));
    ExpectNear4(q, math::dot(q, recovered) < 0.0F ? -recovered : recovered, 1e-5F);

    const Matrix4x4f m = math::affineToMatrix(affine);
    const Vector3f moved = m.MultiplyPoint3(math::float4ToVector3(v));
    ExpectNear4(math::mul(x, v), math::float4FromVector3(moved), 1e-5F);
    ExpectNear4(math::float4(0.0F, 0.0F, 0.0F, -1.0F), math::quatMul(math::float4(1.0F, 0.0F, 0.0F, 0.0F), math::float4(1.0F, 0.0F, 0.0F, 0.0F)), 0.0F);
}
