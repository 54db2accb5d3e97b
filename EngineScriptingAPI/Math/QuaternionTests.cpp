#include "EngineScriptingAPI/Math/Quaternion.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "Runtime/Math/Quaternion.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::ScriptSide;
using EngineScriptingAPITest::U8;

namespace
{
    Quaternion AxisAngle(float x, float y, float z, float radians)
    {
        float s = std::sin(radians * 0.5F);
        return Quaternion(x * s, y * s, z * s, std::cos(radians * 0.5F));
    }
}

TEST(Quaternions, Inequality_CountsMinusQAsDifferent_AndNaNAsNeverDifferent)
{
    const Quaternion q = AxisAngle(0.0F, 1.0F, 0.0F, 0.7F);
    const Quaternion minus(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(q != minus);
    EXPECT_FALSE(q != q);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternion broken(nan, 0.0F, 0.0F, 1.0F);
    EXPECT_FALSE(broken != q);
    EXPECT_FALSE(q != broken);
    EXPECT_FALSE(broken != broken);
}

TEST(Quaternions, Product_AppliesTheRightFactorFirst)
{
    const Quaternion aboutX = AxisAngle(1.0F, 0.0F, 0.0F, 1.5707964F);
    const Quaternion aboutY = AxisAngle(0.0F, 1.0F, 0.0F, 1.5707964F);
    const Vector3 v(0.0F, 0.0F, 1.0F);
    // About x first, (0, 0, 1) goes to (0, -1, 0), which y leaves alone.
    Vector3 combined = (aboutY * aboutX) * v;
    Vector3 stepwise = aboutY * (aboutX * v);
    EXPECT_NEAR(0.0F, combined.x, 1e-6F);
    EXPECT_NEAR(-1.0F, combined.y, 1e-6F);
    EXPECT_NEAR(0.0F, combined.z, 1e-6F);
    EXPECT_NEAR(stepwise.x, combined.x, 1e-6F);
    EXPECT_NEAR(stepwise.y, combined.y, 1e-6F);
    EXPECT_NEAR(stepwise.z, combined.z, 1e-6F);
    Vector3 same = Quaternion::get_identity() * Vector3(1.0F, 2.0F, 3.0F);
    EXPECT_EQ(1.0F, same.x);
    EXPECT_EQ(2.0F, same.y);
    EXPECT_EQ(3.0F, same.z);
}

TEST(Quaternions, Rotation_MatchesTheEnginesForUnitQuaternions_AndIsTheMatrixFormOtherwise)
{
    const Quaternion q = AxisAngle(0.48F, 0.6F, 0.64F, 2.1F);
    const Vector3 v(1.0F, -2.0F, 0.5F);
    Vector3 ours = q * v;
    Vector3f engine = RotateVectorByQuat(Quaternionf(q.x, q.y, q.z, q.w), Vector3f(v.x, v.y, v.z));
    EXPECT_NEAR(engine.x, ours.x, 1e-5F);
    EXPECT_NEAR(engine.y, ours.y, 1e-5F);
    EXPECT_NEAR(engine.z, ours.z, 1e-5F);
    // No normalisation: (0, 0, 0, 2) keeps the vector, as its matrix is the identity.
    Vector3 kept = Quaternion(0.0F, 0.0F, 0.0F, 2.0F) * v;
    EXPECT_EQ(v.x, kept.x);
    EXPECT_EQ(v.y, kept.y);
    EXPECT_EQ(v.z, kept.z);
    // (0, 0, 2, 0): 1 - 2 * 4 scales x and y by -7.
    Vector3 scaled = Quaternion(0.0F, 0.0F, 2.0F, 0.0F) * Vector3(1.0F, 0.0F, 0.0F);
    EXPECT_EQ(-7.0F, scaled.x);
}

TEST_F(ScriptSide, QuaternionObjectMethods_HashEqualsAndText)
{
    const Quaternion q(1.0F, 0.0F, 0.0F, -2.0F);
    EXPECT_EQ(static_cast<int32_t>(0x3F800000u ^ 0xE0000000u), q.GetHashCode());
    EXPECT_TRUE(q.Equals(Vu2Rid::Box(Quaternion(1.0F, 0.0F, 0.0F, -2.0F))));
    EXPECT_FALSE(q.Equals(Vu2Rid::Box(Quaternion(-1.0F, 0.0F, 0.0F, 2.0F))));
    EXPECT_FALSE(q.Equals(Vu2Rid::Box(Vector4(1.0F, 0.0F, 0.0F, -2.0F))));
    EXPECT_EQ("(1.0, 0.0, 0.0, -2.0)", U8(Vu2Rid::Box(q)->ToString()));
}
