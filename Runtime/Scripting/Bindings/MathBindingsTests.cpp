#include <gtest/gtest.h>

#include <cmath>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef void (*Vector3Slerp)(const Vector3f*, const Vector3f*, float, Vector3f*);
    typedef void (*QuaternionBlend)(const Quaternionf*, const Quaternionf*, float, Quaternionf*);

    class MathBindings : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
        }

        template<class Fn>
        static Fn Call(const char* name) { return Vu2Rid::InternalCall<Fn>(name); }
    };

    const float kDegrees = 3.14159265F / 180.0F;

    bool Same(const Quaternionf& a, const Quaternionf& b, float tolerance = 1e-5F)
    {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance &&
               std::fabs(a.w - b.w) <= tolerance;
    }
}

TEST_F(MathBindings, BothSlerps_ClampTheFactor_AboveOneToOne_BelowZeroToZero)
{
    auto vectorSlerp = Call<Vector3Slerp>("ZuvevEngine.Vector3::INTERNAL_CALL_Slerp(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,System.Single,ZuvevEngine.Vector3&)");
    auto rotationSlerp = Call<QuaternionBlend>("ZuvevEngine.Quaternion::INTERNAL_CALL_Slerp(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)");

    const Vector3f a(1.0F, 0.0F, 0.0F), b(0.0F, 2.0F, 0.0F);
    Vector3f at1, over, at0, under, half;
    vectorSlerp(&a, &b, 1.0F, &at1);
    vectorSlerp(&a, &b, 1.5F, &over);
    vectorSlerp(&a, &b, 0.0F, &at0);
    vectorSlerp(&a, &b, -2.0F, &under);
    vectorSlerp(&a, &b, 0.5F, &half);
    EXPECT_EQ(at1, over);
    EXPECT_EQ(at0, under);
    EXPECT_TRUE(CompareApproximately(b, at1, 1e-5F));
    EXPECT_TRUE(CompareApproximately(Slerp(a, b, 0.5F), half)) << "factors inside pass unchanged";

    const Quaternionf p = AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 20.0F * kDegrees);
    const Quaternionf q = AxisAngleToQuaternion(Vector3f(1.0F, 0.0F, 0.0F), 120.0F * kDegrees);
    Quaternionf r1, rOver, r0, rUnder;
    rotationSlerp(&p, &q, 1.0F, &r1);
    rotationSlerp(&p, &q, 1.5F, &rOver);
    rotationSlerp(&p, &q, 0.0F, &r0);
    rotationSlerp(&p, &q, -2.0F, &rUnder);
    EXPECT_EQ(r1, rOver);
    EXPECT_EQ(r0, rUnder);
    EXPECT_TRUE(Same(q, r1));
    EXPECT_TRUE(Same(p, r0));
}

TEST_F(MathBindings, LookRotation_ZeroForwardLogsOnceAndGivesIdentity_ForwardAlongUpTurnsTheZAxisSilently)
{
    auto lookRotation = Call<void (*)(const Vector3f*, const Vector3f*, Quaternionf*)>(
        "ZuvevEngine.Quaternion::INTERNAL_CALL_LookRotation(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)");
    const Vector3f up(0.0F, 1.0F, 0.0F);
    {
        LogCapture log;
        const Vector3f zero(0.0F, 0.0F, 0.0F);
        Quaternionf result(9.0F, 9.0F, 9.0F, 9.0F);
        lookRotation(&zero, &up, &result);
        EXPECT_EQ(Quaternionf(0.0F, 0.0F, 0.0F, 1.0F), result);
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ(1u, log.Count("Look rotation viewing vector is zero"));
        EXPECT_EQ(kLog, log.Entries()[0].mode);
    }
    {
        LogCapture log;
        const Vector3f alongUp(0.0F, 3.0F, 0.0F);
        Quaternionf result;
        lookRotation(&alongUp, &up, &result);
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        EXPECT_TRUE(CompareApproximately(Vector3f(0.0F, 1.0F, 0.0F), result * Vector3f(0.0F, 0.0F, 1.0F), 1e-5F))
            << "the z axis turned onto the forward, up ignored";
    }
    const Vector3f forward(1.0F, 0.0F, 1.0F);
    Quaternionf expected, result;
    ASSERT_TRUE(LookRotationToQuaternion(forward, up, &expected));
    lookRotation(&forward, &up, &result);
    EXPECT_EQ(expected, result);
}

TEST_F(MathBindings, Lerp_FlipsTheSecondRotationToTheShorterArc_AndNormalizes)
{
    auto lerp = Call<QuaternionBlend>("ZuvevEngine.Quaternion::INTERNAL_CALL_Lerp(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&,System.Single,ZuvevEngine.Quaternion&)");
    const Quaternionf q = AxisAngleToQuaternion(Normalize(Vector3f(1.0F, 2.0F, 3.0F)), 70.0F * kDegrees);
    const Quaternionf minusQ = -q;
    Quaternionf result;
    lerp(&q, &minusQ, 0.5F, &result);
    EXPECT_TRUE(Same(q, result));

    const Quaternionf identity;
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), 90.0F * kDegrees);
    lerp(&identity, &turned, 3.0F, &result);
    EXPECT_TRUE(Same(turned, result)) << "t clamped to 1";
    lerp(&identity, &turned, 0.5F, &result);
    EXPECT_NEAR(1.0F, Magnitude(result), 1e-6F);
    EXPECT_TRUE(Same(Normalize(identity + (turned - identity) * 0.5F), result));
}

TEST_F(MathBindings, EulerConversions_UseTheScriptRotationOrder_AndAZeroQuaternionReadsAsIdentity)
{
    auto toEuler = Call<void (*)(const Quaternionf*, Vector3f*)>("ZuvevEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(ZuvevEngine.Quaternion&,ZuvevEngine.Vector3&)");
    auto fromEuler = Call<void (*)(const Vector3f*, Quaternionf*)>("ZuvevEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(ZuvevEngine.Vector3&,ZuvevEngine.Quaternion&)");
    auto inverse = Call<void (*)(const Quaternionf*, Quaternionf*)>("ZuvevEngine.Quaternion::INTERNAL_CALL_Inverse(ZuvevEngine.Quaternion&,ZuvevEngine.Quaternion&)");

    const Quaternionf zero(0.0F, 0.0F, 0.0F, 0.0F);
    Vector3f euler(7.0F, 7.0F, 7.0F);
    toEuler(&zero, &euler);
    EXPECT_TRUE(CompareApproximately(Vector3f(0.0F, 0.0F, 0.0F), euler, 1e-4F)) << euler.x << " " << euler.y << " " << euler.z;

    const Vector3f angles(0.3F, 1.1F, -0.4F);
    Quaternionf rotation;
    fromEuler(&angles, &rotation);
    EXPECT_EQ(EulerToQuaternion(angles, math::kOrderZXY), rotation);
    const Quaternionf scaled = rotation * 4.0F;
    toEuler(&scaled, &euler);
    EXPECT_TRUE(CompareApproximately(QuaternionToEuler(rotation, math::kOrderZXY), euler, 1e-5F)) << "normalized first";

    const Quaternionf q(0.1F, -0.2F, 0.3F, 0.9F);
    Quaternionf inverted;
    inverse(&q, &inverted);
    EXPECT_EQ(Quaternionf(-0.1F, 0.2F, -0.3F, 0.9F), inverted);
}

TEST_F(MathBindings, PerlinNoise_IsTheEngineNoiseShiftedAndScaled)
{
    auto noise = Call<float (*)(float, float)>("ZuvevEngine.Mathf::PerlinNoise(System.Single,System.Single)");
    const float points[][2] = {{0.0F, 0.0F}, {0.37F, 1.81F}, {12.5F, -3.25F}, {-100.7F, 42.9F}};
    for (const auto& point : points)
    {
        const float n = PerlinNoise::Noise(point[0], point[1]);
        EXPECT_EQ((n + 0.69F) / 1.483F, noise(point[0], point[1])) << point[0] << ", " << point[1];
    }
    EXPECT_EQ(0.69F / 1.483F, noise(3.0F, 4.0F)) << "zero at lattice points";
}
