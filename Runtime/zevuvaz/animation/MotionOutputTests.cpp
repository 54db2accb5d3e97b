#include "Runtime/zevuvaz/animation/MotionOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/zevuvaz/math/Float4TestSupport.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using math::float4;
using math::trsX;

namespace
{
const float kMotionOutputPi = 3.14159265F;

void ExpectSameOutput(const MotionOutput& expected, const MotionOutput& actual)
{
    EXPECT_EQ(expected.m_DeltaTime, actual.m_DeltaTime);
    EXPECT_EQ(expected.m_GravityWeight, actual.m_GravityWeight);
    EXPECT_EQ(expected.m_PivotWeight, actual.m_PivotWeight);
    EXPECT_EQ(0, std::memcmp(&expected.m_Velocity, &actual.m_Velocity, 2 * sizeof(float4) + 8 * sizeof(trsX)));
    ExpectNear4(expected.m_FootSpeeds, actual.m_FootSpeeds, 0.0F);
}

human::HumanPoseMask FullMask() { return human::FullBodyMask(); }

// An output whose every field differs from the defaults.
MotionOutput Sample(float angle, float shift)
{
    MotionOutput o;
    MotionOutputClear(o);
    o.m_DeltaTime = 0.25F;
    o.m_Velocity = float4(1.0F + shift, 2.0F, 3.0F, 0.0F);
    o.m_AngularVelocity = float4(0.0F, 0.5F + shift, 0.0F, 0.0F);
    const float4 q = AxisAngleQuat(float4(0.0F, 1.0F, 0.0F, 0.0F), angle);
    for (trsX* x : {&o.m_MotionX, &o.m_MotionStartX, &o.m_MotionStopX, &o.m_PrevRootX, &o.m_PrevLeftFootX,
                    &o.m_PrevRightFootX, &o.m_TargetX})
        *x = trsX(float4(shift, 1.0F, 2.0F, 0.0F), q, math::float4_one());
    o.m_GravityWeight = 0.8F;
    o.m_PivotWeight = 0.6F;
    o.m_FootSpeeds = float4(1.0F + shift, 2.0F, 3.0F - shift, 4.0F);
    return o;
}
}

TEST(MotionOutputBlend, OneInputAtFullWeightKeepsItsTransforms)
{
    const MotionOutput in = Sample(1.0F, 0.5F);
    MotionOutput out;
    MotionOutputBlendBegin(out, true, true);
    MotionOutputBlendNode(out, in, 1.0F, true, true, FullMask());
    MotionOutputBlendEnd(out, true, true, FullMask(), 1.0F);
    ExpectNear4(in.m_MotionX.t, out.m_MotionX.t, 0.0F);
    ExpectNear4(in.m_MotionX.q, out.m_MotionX.q, 1e-6F);
    ExpectNear4(in.m_PrevRightFootX.q, out.m_PrevRightFootX.q, 1e-6F);
    ExpectNear4(in.m_Velocity, out.m_Velocity, 0.0F);
    EXPECT_FLOAT_EQ(in.m_GravityWeight, out.m_GravityWeight);
    EXPECT_FLOAT_EQ(in.m_PivotWeight, out.m_PivotWeight);
    ExpectNear4(in.m_FootSpeeds, out.m_FootSpeeds, 0.0F);
    EXPECT_EQ(0.0F, out.m_DeltaTime);
}

TEST(MotionOutputBlend, MissingWeightIsFilledWithTheIdentityAndAZeroSumDividesNothing)
{
    // Half a weight of a 90° turn fills the other half with the identity: a 45° turn.
    const MotionOutput in = Sample(kMotionOutputPi / 2.0F, 0.0F);
    MotionOutput out;
    MotionOutputBlendBegin(out, true, true);
    MotionOutputBlendNode(out, in, 0.5F, true, true, FullMask());
    MotionOutputBlendEnd(out, true, true, FullMask(), 0.5F);
    for (const trsX* x : {&out.m_MotionX, &out.m_MotionStopX, &out.m_TargetX, &out.m_PrevLeftFootX})
        ExpectNear4(AxisAngleQuat(float4(0.0F, 1.0F, 0.0F, 0.0F), kMotionOutputPi / 4.0F), x->q, 1e-5F);
    EXPECT_FLOAT_EQ(0.8F, out.m_GravityWeight);
    EXPECT_FLOAT_EQ(0.6F, out.m_PivotWeight);
    ExpectNear4(float4(0.0F, 0.5F, 1.0F, 0.0F), out.m_MotionX.t, 1e-6F);  // translations are not divided

    MotionOutput empty = Sample(1.0F, 0.0F);
    MotionOutputBlendBegin(empty, true, true);
    empty.m_GravityWeight = 0.3F;
    empty.m_PivotWeight = 0.2F;
    MotionOutputBlendEnd(empty, true, true, FullMask(), 0.0F);
    EXPECT_EQ(0.3F, empty.m_GravityWeight);
    EXPECT_EQ(0.2F, empty.m_PivotWeight);
    ExpectNear4(math::quatIdentity(), empty.m_MotionX.q, 1e-6F);
    ExpectNear4(math::quatIdentity(), empty.m_PrevRootX.q, 1e-6F);
}

TEST(MotionOutputBlend, OppositeSignsOfOneRotationDoNotCancel)
{
    MotionOutput a = Sample(1.0F, 0.0F), b = Sample(1.0F, 0.0F);
    b.m_MotionX.q = -b.m_MotionX.q;
    MotionOutput out;
    MotionOutputBlendBegin(out, true, false);
    MotionOutputBlendNode(out, a, 0.5F, true, false, FullMask());
    MotionOutputBlendNode(out, b, 0.5F, true, false, FullMask());
    MotionOutputBlendEnd(out, true, false, FullMask(), 1.0F);
    ExpectNear4(a.m_MotionX.q, out.m_MotionX.q, 1e-6F);
}

TEST(MotionOutputBlend, MasksAndFlagsChooseTheFieldsTouched)
{
    const MotionOutput in = Sample(1.0F, 0.5F);
    MotionOutput out;
    MotionOutputClear(out);
    human::HumanPoseMask leftOnly;
    leftOnly.set(human::kMaskGoalStartIndex + (uint32_t)human::kLeftFootGoal);
    MotionOutputCopy(out, in, false, true, leftOnly);
    ExpectNear4(in.m_PrevLeftFootX.t, out.m_PrevLeftFootX.t, 0.0F);
    ExpectNear4(float4(), out.m_PrevRightFootX.t, 0.0F);
    ExpectNear4(float4(), out.m_PrevRootX.t, 0.0F);
    ExpectNear4(float4(), out.m_MotionX.t, 0.0F);
    ExpectNear4(float4(), out.m_Velocity, 0.0F);  // neither motion nor the root bit
    EXPECT_EQ(in.m_PivotWeight, out.m_PivotWeight);
    ExpectNear4(in.m_FootSpeeds, out.m_FootSpeeds, 0.0F);
    EXPECT_EQ(0.0F, out.m_DeltaTime);
}

TEST(MotionOutputLayer, FullWeightCopiesAndZeroWeightOnlyRenormalisesAndTakesTheFasterFeet)
{
    const MotionOutput in = Sample(1.0F, 0.5F);
    for (float weight : {1.0F, 2.0F, std::numeric_limits<float>::quiet_NaN()})
    {
        MotionOutput layered = Sample(0.3F, 0.0F), copied = Sample(0.3F, 0.0F);
        MotionAddOverrideLayer(layered, in, weight, true, true, FullMask());
        MotionOutputCopy(copied, in, true, true, FullMask());
        SCOPED_TRACE(weight);
        ExpectSameOutput(copied, layered);
    }

    MotionOutput base = Sample(0.3F, 0.0F);
    base.m_MotionX.q = base.m_MotionX.q * float4(2.0F);
    const MotionOutput before = base;
    MotionAddOverrideLayer(base, in, 0.0F, true, true, FullMask());
    ExpectNear4(math::normalize(before.m_MotionX.q), base.m_MotionX.q, 1e-6F);
    ExpectNear4(before.m_MotionX.t, base.m_MotionX.t, 0.0F);
    ExpectNear4(before.m_Velocity, base.m_Velocity, 0.0F);
    EXPECT_EQ(before.m_PivotWeight, base.m_PivotWeight);
    ExpectNear4(math::max(before.m_FootSpeeds, in.m_FootSpeeds), base.m_FootSpeeds, 0.0F);

    MotionOutput half = Sample(0.0F, 0.0F);
    MotionAddOverrideLayer(half, Sample(1.0F, 1.0F), 0.5F, true, true, FullMask());
    ExpectNear4(AxisAngleQuat(float4(0.0F, 1.0F, 0.0F, 0.0F), 0.5F), half.m_MotionX.q, 1e-5F);
    ExpectNear4(float4(0.5F, 1.0F, 2.0F, 0.0F), half.m_MotionX.t, 1e-6F);
    EXPECT_FLOAT_EQ(1.5F, half.m_Velocity[0]);
}

TEST(MotionOutputDelta, RotationAndPositionRoundTripAndAZeroStepGivesZeroVelocity)
{
    MotionOutput o;
    MotionOutputClear(o);
    o.m_DeltaTime = 0.5F;
    const float4 turn = AxisAngleQuat(float4(0.0F, 1.0F, 0.0F, 0.0F), kMotionOutputPi / 3.0F);
    MotionOutputSetDeltaTransform(o, trsX(float4(1.0F, 2.0F, -3.0F, 0.0F), turn, float4(5.0F)));
    ExpectNear4(float4(0.0F, 2.0F * kMotionOutputPi / 3.0F, 0.0F, 0.0F), o.m_AngularVelocity, 0.01F);
    ExpectNear4(float4(2.0F, 4.0F, -6.0F, 0.0F), o.m_Velocity, 1e-6F);
    const trsX back = MotionOutputGetDeltaTransform(o);
    ExpectNear4(turn, back.q, 1e-3F);
    ExpectNear4(float4(1.0F, 2.0F, -3.0F, 0.0F), back.t, 1e-6F);
    ExpectNear4(math::float4_one(), back.s, 0.0F);

    // An axis turn at full precision must not give NaN through a vector part a hair above 1.
    MotionOutputSetDeltaRotation(o, float4(0.0F, 1.0F, 0.0F, 0.0F));
    EXPECT_NEAR(2.0F * kMotionOutputPi, o.m_AngularVelocity[1], 0.01F);
    MotionOutputSetDeltaRotation(o, float4(0.70710677F, 0.70710677F, 1e-8F, 0.0F));
    EXPECT_FALSE(std::isnan(o.m_AngularVelocity[0]));

    MotionOutputSetDeltaRotation(o, math::quatIdentity());
    ExpectNear4(float4(), o.m_AngularVelocity, 0.0F);

    o.m_DeltaTime = 0.0F;
    MotionOutputSetDeltaTransform(o, trsX(float4(1.0F, 2.0F, 3.0F, 0.0F), turn, math::float4_one()));
    ExpectNear4(float4(), o.m_Velocity, 0.0F);
    ExpectNear4(float4(), o.m_AngularVelocity, 0.0F);
    ExpectNear4(float4(), MotionOutputGetDeltaPosition(o), 0.0F);
    ExpectNear4(math::quatIdentity(), MotionOutputGetDeltaRotation(o), 0.0F);
}
