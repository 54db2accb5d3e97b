#include "EngineScriptingAPI/Math/Quaternion.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/Math/Vector4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::OverTheEngine;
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

// ---- the rotations the engine computes ----

namespace
{
    void ExpectQuaternion(const Quaternion& expected, const Quaternion& actual, float tolerance = 1e-6F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
        EXPECT_NEAR(expected.w, actual.w, tolerance);
    }
    void ExpectVector(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }
}

TEST_F(OverTheEngine, Euler_InDegrees_TurnsAboutZThenXThenY_AndEulerAnglesReadBackFrom0To360)
{
    ExpectQuaternion(Quaternion::get_identity(), Quaternion::Euler(0.0F, 0.0F, 0.0F), 0.0F);
    ExpectVector(Vector3(0.0F, 0.0F, 0.0F), Quaternion::get_identity().get_eulerAngles(), 0.0F);
    EXPECT_NEAR(270.0F, Quaternion::Euler(0.0F, -90.0F, 0.0F).get_eulerAngles().y, 1e-4F);
    ExpectQuaternion(AxisAngle(0.0F, 1.0F, 0.0F, 1.5707964F), Quaternion::Euler(0.0F, 90.0F, 0.0F));

    const Vector3 v(0.3F, -1.2F, 2.0F);
    for (const Vector3& angles : {Vector3(30.0F, 45.0F, 0.0F), Vector3(-80.0F, 200.0F, 0.0F)})
    {
        const Vector3 direct = Quaternion::Euler(angles.x, angles.y, 0.0F) * v;
        const Vector3 stepped = Quaternion::Euler(0.0F, angles.y, 0.0F) * (Quaternion::Euler(angles.x, 0.0F, 0.0F) * v);
        ExpectVector(stepped, direct);
    }
    // z comes first: a quarter turn about z, then one about x.
    ExpectVector(Vector3(0.0F, 0.0F, 1.0F), Quaternion::Euler(90.0F, 0.0F, 90.0F) * Vector3(1.0F, 0.0F, 0.0F));
    const Vector3 angles = Quaternion::Euler(10.0F, 250.0F, 300.0F).get_eulerAngles();
    ExpectVector(Vector3(10.0F, 250.0F, 300.0F), angles, 1e-3F);
}

TEST_F(OverTheEngine, Inverse_IsTheConjugate_EvenOfANonUnitQuaternion)
{
    const Quaternion inverse = Quaternion::Inverse(Quaternion(1.0F, 2.0F, 3.0F, 4.0F));
    ExpectQuaternion(Quaternion(-1.0F, -2.0F, -3.0F, 4.0F), inverse, 0.0F);
}

TEST_F(OverTheEngine, LookRotation_OfAZeroForward_LogsAndGivesTheIdentity)
{
    LogCapture log;
    ExpectQuaternion(Quaternion::get_identity(), Quaternion::LookRotation(Vector3(0.0F, 0.0F, 0.0F), Vector3::get_up()), 0.0F);
    EXPECT_EQ(1u, log.Count("Look rotation viewing vector is zero"));
    // Along x with y up: the z axis turns onto x.
    ExpectVector(Vector3(1.0F, 0.0F, 0.0F), Quaternion::LookRotation(Vector3(5.0F, 0.0F, 0.0F), Vector3::get_up()) * Vector3::get_forward());
    EXPECT_EQ(1u, log.Count("Look rotation viewing vector is zero"));
}

TEST_F(OverTheEngine, SlerpAndLerp_ClampT_AndTakeTheShorterArc)
{
    const Quaternion a = Quaternion::get_identity();
    const Quaternion b = AxisAngle(0.0F, 1.0F, 0.0F, 1.5707964F);
    ExpectQuaternion(AxisAngle(0.0F, 1.0F, 0.0F, 0.7853982F), Quaternion::Slerp(a, b, 0.5F));
    ExpectQuaternion(Quaternion::Slerp(a, b, 1.0F), Quaternion::Slerp(a, b, 1.5F), 0.0F);
    ExpectQuaternion(Quaternion::Lerp(a, b, 0.0F), Quaternion::Lerp(a, b, -2.0F), 0.0F);
    // Lerp between q and -q flips -q first: q again, normalised.
    const Quaternion q(0.0F, 2.0F, 0.0F, 2.0F);
    ExpectQuaternion(Quaternion(0.0F, 0.70710677F, 0.0F, 0.70710677F), Quaternion::Lerp(q, Quaternion(-q.x, -q.y, -q.z, -q.w), 0.5F));
}
