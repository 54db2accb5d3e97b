#include <gtest/gtest.h>

#include "External/Box2D/Common/b2Math.h"
#include "External/Box2D/Common/b2Settings.h"

namespace
{
struct TunableValues
{
    float values[13];
};

TunableValues ReadTunables()
{
    return { { b2_polygonRadius, b2_velocityThreshold, b2_maxLinearCorrection, b2_maxAngularCorrection,
               b2_maxTranslation, b2_maxTranslationSquared, b2_maxRotation, b2_maxRotationSquared,
               b2_baumgarte, b2_toiBaugarte, b2_timeToSleep, b2_linearSleepTolerance, b2_angularSleepTolerance } };
}

class TunablesFixture : public ::testing::Test
{
protected:
    void TearDown() override { b2ResetTunables(); }
};

TEST_F(TunablesFixture, Tunables_BeforeSettingsLoad_HaveInitialValues)
{
    b2ResetTunables();
    const float expected[13] = { 0.01f, 1.0f, 0.2f, 0.13962635f, 100.0f, 10000.0f, 157.07964f, 24674.012f,
                                 0.2f, 0.75f, 0.5f, 0.01f, 3.4906588e-2f };
    TunableValues actual = ReadTunables();
    for (int32 i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ(expected[i], actual.values[i]) << "tunable " << i;
}

TEST(Mat33, Mat33_Solvers_MatchHandComputedInverses)
{
    b2Mat33 m(b2Vec3(2, 0, 1), b2Vec3(0, 3, 0), b2Vec3(1, 0, 4));
    b2Vec3 x = m.Solve33(b2Vec3(3, 6, 9));
    b2Vec3 back = b2Mul(m, x);
    EXPECT_NEAR(3.0f, back.x, 1e-5f);
    EXPECT_NEAR(6.0f, back.y, 1e-5f);
    EXPECT_NEAR(9.0f, back.z, 1e-5f);

    b2Vec2 y = m.Solve22(b2Vec2(4, 6));
    EXPECT_NEAR(2.0f, y.x, 1e-6f);
    EXPECT_NEAR(2.0f, y.y, 1e-6f);

    b2Mat33 inv;
    m.GetInverse22(&inv);
    EXPECT_NEAR(0.5f, inv.ex.x, 1e-6f);
    EXPECT_NEAR(1.0f / 3.0f, inv.ey.y, 1e-6f);
    EXPECT_EQ(0.0f, inv.ez.z);
    EXPECT_EQ(0.0f, inv.ex.z);

    b2Mat33 sym;
    m.GetSymInverse33(&sym);
    b2Vec3 col = b2Mul(m, sym.ex);  // first column of m * m^-1
    EXPECT_NEAR(1.0f, col.x, 1e-5f);
    EXPECT_NEAR(0.0f, col.y, 1e-5f);
    EXPECT_NEAR(0.0f, col.z, 1e-5f);

    b2Mat33 singular(b2Vec3(1, 2, 0), b2Vec3(2, 4, 0), b2Vec3(0, 0, 0));
    b2Vec3 zero = singular.Solve33(b2Vec3(1, 1, 1));
    EXPECT_EQ(0.0f, zero.x);
    singular.GetSymInverse33(&sym);
    EXPECT_EQ(0.0f, sym.ex.x);
    EXPECT_EQ(0.0f, sym.ez.z);
}

TEST(Sweep, Sweep_NormalizeAndAdvance_KeepTransforms)
{
    b2Sweep sweep;
    sweep.localCenter.Set(0.5f, 0.0f);
    sweep.c0.Set(0, 0);
    sweep.c.Set(2, 0);
    sweep.a0 = 7.0f;
    sweep.a = 8.0f;
    sweep.alpha0 = 0.0f;

    b2Transform before;
    sweep.GetTransform(&before, 0.5f);
    b2Sweep normalized = sweep;
    normalized.Normalize();
    EXPECT_NEAR(7.0f - 2.0f * b2_pi, normalized.a0, 1e-5f);
    b2Transform after;
    normalized.GetTransform(&after, 0.5f);
    EXPECT_NEAR(before.p.x, after.p.x, 1e-5f);
    EXPECT_NEAR(before.q.s, after.q.s, 1e-5f);

    sweep.Advance(0.5f);
    EXPECT_NEAR(1.0f, sweep.c0.x, 1e-6f);
    EXPECT_NEAR(7.5f, sweep.a0, 1e-6f);
    EXPECT_EQ(0.5f, sweep.alpha0);
}
}
