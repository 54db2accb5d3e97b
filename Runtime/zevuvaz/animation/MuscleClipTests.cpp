#include "Runtime/zevuvaz/animation/MuscleClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/zevuvaz/animation/TestMuscleClip.h"
#include "Runtime/zevuvaz/math/Float4TestSupport.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;
using math::float4;
using math::trsX;

namespace
{
const float kMuscleClipPi = 3.14159265F;
const float4 kMuscleClipUp(0.0F, 1.0F, 0.0F, 0.0F);
enum { kMotionRows = 0, kRootRows = 7 };

typedef std::vector<std::pair<int32_t, RowCurveFunction> > Rows;

// (2t, 0, 10t) turning 90°·t about +Y.
trsX Walk(float t) { return trsX(float4(2.0F * t, 0.0F, 10.0F * t, 0.0F), AxisAngleQuat(kMuscleClipUp, kMuscleClipPi / 2.0F * t), math::float4_one()); }

MotionOutput Step(const ClipMuscleConstant& constant, ClipMemory& memory, float previous, float time, float speed = 1.0F)
{
    ClipMuscleInput input;
    input.m_PreviousTime = previous;
    input.m_Time = time;
    input.m_Speed = speed;
    MotionOutput output;
    MotionOutputClear(output);
    EvaluateClipRootMotionDeltaX(constant, input, output, memory);
    return output;
}

// A rigid transform in double precision: composition and inverse with Quaterniond-free arithmetic.
struct X64
{
    double t[3], q[4];  // q: x, y, z, w
};
X64 ToX64(const trsX& x) { return X64{{x.t[0], x.t[1], x.t[2]}, {x.q[0], x.q[1], x.q[2], x.q[3]}}; }
void Rotate(const double q[4], const double v[3], double out[3])
{
    const double u[3] = {q[0], q[1], q[2]}, w = q[3];
    const double c1[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double c2[3] = {u[1] * c1[2] - u[2] * c1[1], u[2] * c1[0] - u[0] * c1[2], u[0] * c1[1] - u[1] * c1[0]};
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] + 2.0 * w * c1[i] + 2.0 * c2[i];
}
X64 Mul(const X64& a, const X64& b)
{
    X64 r;
    Rotate(a.q, b.t, r.t);
    for (int i = 0; i < 3; ++i)
        r.t[i] += a.t[i];
    const double* p = a.q;
    const double* s = b.q;
    r.q[0] = p[3] * s[0] + p[0] * s[3] + p[1] * s[2] - p[2] * s[1];
    r.q[1] = p[3] * s[1] - p[0] * s[2] + p[1] * s[3] + p[2] * s[0];
    r.q[2] = p[3] * s[2] + p[0] * s[1] - p[1] * s[0] + p[2] * s[3];
    r.q[3] = p[3] * s[3] - p[0] * s[0] - p[1] * s[1] - p[2] * s[2];
    return r;
}
X64 Inv(const X64& a)
{
    X64 r{{0, 0, 0}, {-a.q[0], -a.q[1], -a.q[2], a.q[3]}};
    const double minus[3] = {-a.t[0], -a.t[1], -a.t[2]};
    Rotate(r.q, minus, r.t);
    return r;
}
}

TEST(MuscleClipTime, NormalisedTimesMapToClipTimes)
{
    struct Case
    {
        float time, start, stop, cycleOffset;
        bool loop;
        float speed;
        float normalized, clipTime, timeInt;
    };
    const Case cases[] = {
        {1.25F, 0.0F, 1.0F, 0.0F, true, 1.0F, 0.25F, 0.25F, 1.0F},
        {1.25F, 0.0F, 1.0F, 0.0F, true, -1.0F, 0.75F, 0.75F, 1.0F},
        {-0.25F, 0.0F, 1.0F, 0.0F, true, 1.0F, 0.75F, 0.75F, -0.0F},
        {1.4F, 0.0F, 1.0F, 0.0F, false, 1.0F, 1.0F, 1.0F, 1.0F},
        {1.4F, 0.0F, 1.0F, 0.3F, false, 1.0F, 1.0F, 1.0F, 1.0F},
        {-0.3F, 0.0F, 1.0F, 0.0F, false, 1.0F, 0.0F, 0.0F, -0.0F},
        {-0.3F, 0.0F, 1.0F, 0.2F, false, 1.0F, 0.0F, 0.0F, -0.0F},
        {0.25F, 0.5F, 2.5F, 0.0F, false, 1.0F, 0.25F, 1.0F, 0.0F},
        {0.5F, 0.0F, 2.0F, 0.25F, true, 1.0F, 0.75F, 1.5F, 0.0F},
    };
    for (const Case& c : cases)
    {
        float normalized = -1.0F, timeInt = -1.0F;
        const float clipTime = ComputeClipTime(c.time, c.start, c.stop, c.cycleOffset, c.loop, c.speed, normalized, timeInt, c.time < 0.0F);
        EXPECT_NEAR(c.normalized, normalized, 1e-6F) << c.time << " loop " << c.loop << " speed " << c.speed;
        EXPECT_NEAR(c.clipTime, clipTime, 1e-6F) << c.time;
        EXPECT_EQ(c.timeInt, timeInt) << c.time;
    }
    // While the current time is negative a previous time of 0.1 reads one loop on.
    float normalized = 0.0F, timeInt = 0.0F;
    EXPECT_NEAR(1.1F, ComputeClipTime(0.1F, 0.0F, 1.0F, 0.0F, true, 1.0F, normalized, timeInt, true), 1e-6F);
}

TEST(MuscleClipRootMotion, AStraightWalkAcrossLoopBoundaries)
{
    TestMuscleClip clip({{kRootRows + 2, [](float t) { return 10.0F * t; }}});
    const ClipMuscleConstant& c = *clip.constant;
    ASSERT_TRUE(HasRootCurves(c));
    ASSERT_FALSE(HasMotionCurves(c));
    EXPECT_EQ(1u, GetClipCurveCount(c));

    struct Case
    {
        float previous, time;
        float deltaZ, deltaTime;
    };
    for (const Case& s : {Case{0.9F, 1.2F, 3.0F, 0.3F}, Case{0.9F, 2.2F, 13.0F, 1.3F}, Case{0.2F, 0.5F, 3.0F, 0.3F}})
    {
        const MotionOutput o = Step(c, *clip.memory, s.previous, s.time);
        SCOPED_TRACE(s.time);
        EXPECT_NEAR(s.deltaTime, o.m_DeltaTime, 1e-5F);
        ExpectNear4(float4(0.0F, 0.0F, s.deltaZ, 0.0F), MotionOutputGetDeltaPosition(o), 1e-4F);
        ExpectNear4(float4(0.0F, 0.0F, 10.0F, 0.0F), o.m_Velocity, 1e-3F);
        ExpectNear4(float4(), o.m_AngularVelocity, 1e-6F);
    }
    // Played backwards from 0.2 over the start to 0.9 of the loop before.
    const MotionOutput back = Step(c, *clip.memory, 1.2F, 0.9F, 1.0F);
    ExpectNear4(float4(0.0F, 0.0F, -3.0F, 0.0F), MotionOutputGetDeltaPosition(back), 1e-4F);

    const MotionOutput still = Step(c, *clip.memory, 0.9F, 1.2F, 0.0F);
    EXPECT_EQ(0.0F, still.m_DeltaTime);
    ExpectNear4(float4(), still.m_Velocity, 0.0F);
    ExpectNear4(float4(), still.m_AngularVelocity, 0.0F);
}

TEST(MuscleClipRootMotion, ATurningWalkComposesTheLoopInDoublePrecision)
{
    Rows rows;
    TestMuscleClip::AddTransformRows(rows, kRootRows, Walk);
    TestMuscleClip clip(rows);
    const ClipMuscleConstant& c = *clip.constant;

    const X64 expected = Mul(Mul(Inv(ToX64(Walk(0.9F))), ToX64(Walk(1.0F))), ToX64(Walk(0.2F)));
    const trsX delta = GetDeltaX(EvaluateRoot(c, *clip.memory, 0.2F), EvaluateRoot(c, *clip.memory, 0.9F), GetRootStartX(c),
                                 GetRootStopX(c), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected.t[i], delta.t[i], 1e-4) << i;
    const float4 q = SameHemisphere(float4((float)expected.q[0], (float)expected.q[1], (float)expected.q[2], (float)expected.q[3]), delta.q);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected.q[i], q[i], 1e-4) << i;

    const MotionOutput o = Step(c, *clip.memory, 0.9F, 1.2F);
    EXPECT_NEAR(0.3F, o.m_DeltaTime, 1e-6F);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected.t[i], MotionOutputGetDeltaPosition(o)[i], 1e-4) << i;
    // A 27° turn about +Y: the angle through the fast arccosine, within a few thousandths.
    EXPECT_NEAR(2.0 * std::asin(expected.q[1]) / 0.3, o.m_AngularVelocity[1], 0.02);
    EXPECT_NEAR(0.0F, o.m_AngularVelocity[0], 1e-6F);
    ExpectNear4(Walk(1.0F).q, o.m_MotionStopX.q, 1e-5F);
    ExpectNear4(Walk(0.2F).t, o.m_MotionX.t, 1e-4F);

    // Motion curves win over root curves and are not adjusted.
    Rows both = rows;
    TestMuscleClip::AddTransformRows(both, kMotionRows, [](float t) { return trsX(float4(0.0F, 5.0F * t, 0.0F, 0.0F), math::quatIdentity(), math::float4_one()); });
    TestMuscleClip motion(both);
    const MotionOutput m = Step(*motion.constant, *motion.memory, 0.2F, 0.4F);
    ExpectNear4(float4(0.0F, 5.0F, 0.0F, 0.0F), m.m_Velocity, 1e-3F);
    ExpectNear4(float4(0.0F, 2.0F, 0.0F, 0.0F), m.m_MotionX.t, 1e-4F);
}

TEST(MuscleClipRootMotion, OffsetsKeepFlagsAndDegenerateClips)
{
    Rows rows;
    TestMuscleClip::AddTransformRows(rows, kRootRows, [](float t) {
        return trsX(float4(1.0F + 2.0F * t, 0.0F, 3.0F + 10.0F * t, 0.0F), AxisAngleQuat(kMuscleClipUp, kMuscleClipPi / 2.0F * t), math::float4_one());
    });
    {
        TestMuscleClip clip(rows);
        clip.constant->m_OrientationOffsetY = 30.0F;
        const MotionOutput o = Step(*clip.constant, *clip.memory, 0.2F, 0.5F);
        const float4 turn = AxisAngleQuat(kMuscleClipUp, kMuscleClipPi / 6.0F);
        ExpectNear4(math::quatMul(turn, AxisAngleQuat(kMuscleClipUp, kMuscleClipPi / 4.0F)), SameHemisphere(turn, o.m_MotionX.q), 1e-3F);
        ExpectNear4(turn, SameHemisphere(turn, o.m_MotionStartX.q), 1e-3F);
        ExpectNear4(float4(2.0F, 0.0F, 8.0F, 0.0F), o.m_MotionX.t, 1e-4F);
        ExpectNear4(float4(1.0F, 0.0F, 3.0F, 0.0F), o.m_MotionStartX.t, 1e-6F);
    }
    {
        TestMuscleClip clip(rows);
        clip.constant->m_KeepOriginalPositionXZ = true;
        const MotionOutput o = Step(*clip.constant, *clip.memory, 0.2F, 0.5F);
        ExpectNear4(float4(), o.m_MotionStartX.t, 1e-6F);
        ExpectNear4(float4(1.0F, 0.0F, 5.0F, 0.0F), o.m_MotionX.t, 1e-4F);
    }
    {
        // Neither motion nor root curves: the step's time and the start and stop stay.
        TestMuscleClip clip({{42, [](float t) { return t; }}});
        ClipMuscleInput input;
        input.m_PreviousTime = 0.1F;
        input.m_Time = 0.3F;
        MotionOutput o;
        MotionOutputClear(o);
        o.m_DeltaTime = 0.7F;
        o.m_MotionStartX.t = float4(1.0F, 2.0F, 3.0F, 0.0F);
        o.m_MotionStopX.t = float4(4.0F, 5.0F, 6.0F, 0.0F);
        o.m_Velocity = float4(1.0F);
        EvaluateClipRootMotionDeltaX(*clip.constant, input, o, *clip.memory);
        EXPECT_EQ(0.7F, o.m_DeltaTime);
        ExpectNear4(float4(1.0F, 2.0F, 3.0F, 0.0F), o.m_MotionStartX.t, 0.0F);
        ExpectNear4(float4(4.0F, 5.0F, 6.0F, 0.0F), o.m_MotionStopX.t, 0.0F);
        ExpectNear4(float4(), o.m_Velocity, 0.0F);
    }
    {
        // A half turn over the step: the delta's scalar part is exactly 0.
        Rows half;
        half.emplace_back(kRootRows + 4, [](float t) { return std::sin(kMuscleClipPi / 2.0F * t); });
        half.emplace_back(kRootRows + 6, [](float t) { return t >= 1.0F ? 0.0F : std::cos(kMuscleClipPi / 2.0F * t); });
        TestMuscleClip clip(half);
        clip.constant->m_LoopTime = false;
        const MotionOutput o = Step(*clip.constant, *clip.memory, 0.0F, 1.0F);
        EXPECT_NEAR(kMuscleClipPi, o.m_AngularVelocity[1], 0.01F);
        EXPECT_FALSE(std::isnan(o.m_AngularVelocity[0]));
        // Not looping and standing still: no motion at all.
        const MotionOutput still = Step(*clip.constant, *clip.memory, 0.4F, 0.4F);
        ExpectNear4(float4(), still.m_AngularVelocity, 0.0F);
        EXPECT_EQ(0.0F, still.m_DeltaTime);
    }
}

TEST(MuscleClipRootMotion, PowersOfATransform)
{
    const trsX step = Walk(0.25F);
    ExpectNear4(math::quatIdentity(), xformPow(step, 0).q, 0.0F);
    ExpectNear4(float4(), xformPow(step, -2).t, 0.0F);
    ExpectNear4(step.t, xformPow(step, 1).t, 0.0F);
    const trsX three = xformPow(step, 3);
    ExpectNear4(xformMul(xformMul(step, step), step).t, three.t, 1e-5F);
    ExpectNear4(AxisAngleQuat(kMuscleClipUp, 3.0F * kMuscleClipPi / 8.0F), three.q, 1e-5F);
}

namespace
{
enum { kLeftFootRows = 14, kRightFootRows = 21 };

const float4 kRight(1.0F, 0.0F, 0.0F, 0.0F);
trsX Body(float t) { return xformMul(Walk(t), trsX(float4(0.0F, 1.0F, 0.0F, 0.0F), AxisAngleQuat(kRight, 0.2F * t), math::float4_one())); }
// A left foot planted at one spot of the clip, a right foot swinging forward.
const trsX kPlanted(float4(0.3F, 0.0F, 1.0F, 0.0F), AxisAngleQuat(kMuscleClipUp, 0.4F), math::float4_one());
trsX LeftFoot(float t) { return xformInvMul(Body(t), kPlanted); }
trsX RightFoot(float t) { return trsX(float4(-0.2F, -1.0F + 0.1F * t, 0.5F * t, 0.0F), AxisAngleQuat(kRight, t), math::float4_one()); }

Rows HumanRows(bool motion)
{
    Rows rows;
    if (motion)
        TestMuscleClip::AddTransformRows(rows, kMotionRows, Walk);
    TestMuscleClip::AddTransformRows(rows, kRootRows, Body);
    TestMuscleClip::AddTransformRows(rows, kLeftFootRows, LeftFoot);
    TestMuscleClip::AddTransformRows(rows, kRightFootRows, RightFoot);
    return rows;
}

struct HumanStep
{
    MotionOutput output;
    human::HumanPose pose;
};

HumanStep EvaluateHuman(TestMuscleClip& clip, const ClipMuscleInput& input)
{
    const ClipMuscleConstant& c = *clip.constant;
    HumanStep step;
    MotionOutputClear(step.output);
    EvaluateClipMusclePrevTime(c, input, step.output, *clip.memory);
    float normalized = 0.0F, whole = 0.0F;
    const float clipTime = ComputeClipTime(input.m_Time, c.m_StartTime, c.m_StopTime, c.m_CycleOffset + input.m_CycleOffset,
                                           c.m_LoopTime, input.m_Speed, normalized, whole, input.m_Time < 0.0F);
    const std::vector<float> values = clip.Sample(clipTime);
    EvaluateClipMuscle(c, input, values.data(), step.output, step.pose, *clip.memory);
    return step;
}

ClipMuscleInput Times(float previous, float time)
{
    ClipMuscleInput input;
    input.m_PreviousTime = previous;
    input.m_Time = time;
    return input;
}

void ExpectNearX(const trsX& expected, const trsX& actual, float tolerance)
{
    ExpectNear4(expected.t, actual.t, tolerance);
    ExpectNear4(expected.q, SameHemisphere(expected.q, actual.q), tolerance);
}
}

TEST(MuscleClipHuman, PoseInTheMotionFrameWithTheMotionCurvesVelocityAndPlantedFeet)
{
    TestMuscleClip clip(HumanRows(true));
    const HumanStep step = EvaluateHuman(clip, Times(0.4F, 0.5F));
    const trsX inMotion = xformInvMul(Walk(0.5F), Body(0.5F));
    ExpectNearX(inMotion, step.pose.m_RootX, 1e-3F);
    ExpectNearX(xformMul(inMotion, LeftFoot(0.5F)), step.pose.m_GoalArray[0].m_X, 1e-3F);
    ExpectNearX(xformMul(inMotion, RightFoot(0.5F)), step.pose.m_GoalArray[1].m_X, 1e-3F);
    ExpectNearX(Walk(0.5F), step.output.m_MotionX, 1e-4F);

    const MotionOutput rootMotion = Step(*clip.constant, *clip.memory, 0.4F, 0.5F);
    ExpectNear4(rootMotion.m_Velocity, step.output.m_Velocity, 1e-4F);
    ExpectNear4(rootMotion.m_AngularVelocity, step.output.m_AngularVelocity, 1e-4F);
    EXPECT_NEAR(0.1F, step.output.m_DeltaTime, 1e-6F);
    EXPECT_EQ(0.0F, step.output.m_PivotWeight);  // left alone with motion curves

    // The planted foot has not moved; the swinging one moved and turned as it did in the clip.
    EXPECT_NEAR(0.0F, step.output.m_FootSpeeds[0], 2e-2F);
    EXPECT_NEAR(0.0F, step.output.m_FootSpeeds[1], 2e-2F);
    const trsX before = xformMul(Body(0.4F), RightFoot(0.4F)), after = xformMul(Body(0.5F), RightFoot(0.5F));
    const float4 moved = after.t - before.t;
    EXPECT_NEAR(std::sqrt(math::dot3(moved, moved)) / 0.1F, step.output.m_FootSpeeds[2], 0.02F);
    const float4 turned = math::quatMul(math::quatConj(before.q), after.q);
    EXPECT_NEAR(2.0F * std::acos(std::fabs(turned[3])) / 0.1F, step.output.m_FootSpeeds[3], 0.02F);
    // The previous feet in the previous motion frame.
    ExpectNearX(xformMul(xformInvMul(Walk(0.4F), Body(0.4F)), LeftFoot(0.4F)), step.output.m_PrevLeftFootX, 1e-3F);
}

TEST(MuscleClipHuman, WithoutMotionCurvesTheFrameFollowsTheBodyOnTheGround)
{
    TestMuscleClip clip(HumanRows(false));
    clip.constant->m_KeepOriginalPositionY = false;
    HumanStep step = EvaluateHuman(clip, Times(0.4F, 0.5F));
    ExpectNear4(float4(), step.pose.m_RootX.t, 1e-4F);
    EXPECT_NEAR(0.0F, step.pose.m_RootX.q[1], 1e-4F);  // no turn about +Y left
    EXPECT_NEAR(std::sin(0.05F), std::fabs(step.pose.m_RootX.q[0]), 1e-3F);
    EXPECT_EQ(1.0F, step.output.m_PivotWeight);

    clip.constant->m_HeightFromFeet = true;
    step = EvaluateHuman(clip, Times(0.4F, 0.5F));
    EXPECT_NEAR(0.0F, std::min(step.pose.m_GoalArray[0].m_X.t[1], step.pose.m_GoalArray[1].m_X.t[1]), 1e-4F);
}

TEST(MuscleClipHuman, TargetsAtTheStopAtATimeAndLoopsLater)
{
    TestMuscleClip clip(HumanRows(true));
    struct Case
    {
        float targetTime;
        bool loopBlend;
        trsX expected;
    };
    const trsX now = Walk(0.5F);
    const Case cases[] = {
        {1.0F, false, xformInvMul(now, Walk(1.0F))},
        {0.7F, false, xformInvMul(now, Walk(0.7F))},
        {1.7F, false, xformInvMul(now, Walk(0.7F))},
        {1.7F, true, xformMul(xformInvMul(now, Walk(0.7F)), Walk(1.0F))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.targetTime);
        clip.constant->m_LoopBlend = c.loopBlend;
        ClipMuscleInput input = Times(0.4F, 0.5F);
        input.m_TargetTime = c.targetTime;
        ExpectNearX(c.expected, EvaluateHuman(clip, input).output.m_TargetX, 1e-3F);
    }
    ClipMuscleInput body = Times(0.4F, 0.5F);
    body.m_TargetIndex = 3;
    body.m_TargetTime = 0.7F;
    ExpectNearX(xformInvMul(now, xformMul(Body(0.7F), RightFoot(0.7F))), EvaluateHuman(clip, body).output.m_TargetX, 1e-3F);
}

TEST(MuscleClipHuman, MirroringSwapsTheSidesAndFlipsTheMotion)
{
    TestMuscleClip clip(HumanRows(true));
    ClipMuscleInput input = Times(0.4F, 0.5F);
    input.m_TargetIndex = 2;
    input.m_TargetTime = 0.7F;
    const HumanStep plain = EvaluateHuman(clip, input);
    input.m_Mirror = true;
    const HumanStep mirrored = EvaluateHuman(clip, input);

    auto mirrorFoot = [](trsX x) {
        x.t = float4(-x.t[0], x.t[1], x.t[2], 0.0F);
        x.q = math::quatMul(float4(x.q[0], -x.q[1], -x.q[2], x.q[3]), float4(0.0F, 1.0F, 0.0F, 0.0F));
        return x;
    };
    ExpectNearX(mirrorFoot(plain.output.m_PrevRightFootX), mirrored.output.m_PrevLeftFootX, 1e-5F);
    ExpectNearX(mirrorFoot(plain.output.m_PrevLeftFootX), mirrored.output.m_PrevRightFootX, 1e-5F);
    ExpectNear4(swizzle<2, 3, 0, 1>(plain.output.m_FootSpeeds), mirrored.output.m_FootSpeeds, 1e-5F);
    ExpectNear4(plain.output.m_Velocity * float4(-1.0F, 1.0F, 1.0F, 1.0F), mirrored.output.m_Velocity, 1e-5F);
    ExpectNear4(plain.output.m_AngularVelocity * float4(1.0F, -1.0F, -1.0F, 1.0F), mirrored.output.m_AngularVelocity, 1e-5F);
    ExpectNearX(plain.output.m_MotionX, mirrored.output.m_MotionX, 0.0F);
    // Goal target 2 mirrored is the right foot's target seen in the mirror.
    input.m_Mirror = false;
    input.m_TargetIndex = 3;
    ExpectNearX(mirrorFoot(EvaluateHuman(clip, input).output.m_TargetX), mirrored.output.m_TargetX, 1e-5F);
    // The pose mirrored: the feet goals change sides.
    EXPECT_NEAR(-plain.pose.m_GoalArray[1].m_X.t[0], mirrored.pose.m_GoalArray[0].m_X.t[0], 1e-5F);
}

TEST(MuscleClipHuman, AStandingStepOfAClipThatDoesNotLoopHasNoMotion)
{
    TestMuscleClip clip(HumanRows(true));
    clip.constant->m_LoopTime = false;
    const HumanStep step = EvaluateHuman(clip, Times(0.6F, 0.6F));
    EXPECT_EQ(0.0F, step.output.m_DeltaTime);
    ExpectNear4(float4(), step.output.m_Velocity, 0.0F);
    ExpectNear4(float4(), step.output.m_AngularVelocity, 0.0F);
    ExpectNear4(float4(), step.output.m_FootSpeeds, 0.0F);
}

TEST(MuscleClipHuman, GetHumanPoseReadsTheMuscleClipRows)
{
    ClipMuscleConstant constant;
    std::vector<float> values(s_ClipMuscleCurveCount);
    std::vector<ValueDelta> deltas(s_ClipMuscleCurveCount);
    for (int32_t row = 0; row < s_ClipMuscleCurveCount; ++row)
    {
        constant.m_IndexArray[row] = row;
        values[row] = 0.01F * (float)row;
        deltas[row] = ValueDelta{-values[row], 0.0F};
    }
    constant.m_IndexArray[13] = -1;  // the root's Q.w
    constant.m_ValueArrayDeltaCount = s_ClipMuscleCurveCount;
    constant.m_ValueArrayDelta.Set(deltas.data());

    human::HumanPose pose;
    GetHumanPose(constant, values.data(), pose);
    for (int32_t i = 0; i < human::kLastDoF; ++i)
        EXPECT_EQ(values[42 + i], pose.m_DoFArray[i]) << i;
    for (int32_t i = 0; i < hand::s_DoFCount; ++i)
    {
        EXPECT_EQ(values[94 + i], pose.m_LeftHandPose.m_DoFArray[i]) << i;
        EXPECT_EQ(values[114 + i], pose.m_RightHandPose.m_DoFArray[i]) << i;
    }
    for (int32_t k = 0; k < human::kLastTDoF; ++k)
        ExpectNear4(float4(values[134 + 3 * k], values[135 + 3 * k], values[136 + 3 * k], 0.0F), pose.m_TDoFArray[k], 0.0F);
    ExpectNear4(float4(0.07F, 0.08F, 0.09F, 0.0F), pose.m_RootX.t, 1e-6F);
    ExpectNear4(math::normalize(float4(0.10F, 0.11F, 0.12F, 1.0F)), pose.m_RootX.q, 1e-6F);
    ExpectNear4(math::normalize(float4(values[38], values[39], values[40], values[41])), pose.m_GoalArray[3].m_X.q, 1e-6F);

    GetHumanPose(constant, deltas.data(), pose);
    EXPECT_EQ(-values[42], pose.m_DoFArray[0]);
    EXPECT_EQ(-values[154], pose.m_TDoFArray[6][2]);
    // Start values past the stored ones read as absent.
    constant.m_ValueArrayDeltaCount = 100;
    GetHumanPose(constant, deltas.data(), pose);
    EXPECT_EQ(0.0F, pose.m_TDoFArray[0][0]);
}

TEST(MuscleClipHuman, LoopBlendSpreadsTheSeamOverTheLoop)
{
    Rows rows = HumanRows(true);
    rows.emplace_back(42 + 3, [](float) { return 0.1F; });
    TestMuscleClip clip(rows);
    clip.constant->m_LoopBlend = true;
    clip.constant->m_DeltaPose.m_DoFArray[3] = 0.4F;
    clip.constant->m_DeltaPose.m_TDoFArray[2] = float4(1.0F, 2.0F, 3.0F, 4.0F);
    const HumanStep step = EvaluateHuman(clip, Times(0.4F, 0.5F));
    EXPECT_NEAR(0.1F + 0.5F * 0.4F, step.pose.m_DoFArray[3], 1e-6F);
    ExpectNear4(float4(0.5F, 1.0F, 1.5F, 0.0F), step.pose.m_TDoFArray[2], 1e-6F);

    // The root takes half the loop's mismatch: C = stop · inv(start) with the clip starting at the identity.
    const trsX loop = Walk(1.0F);
    const trsX half(float4(0.5F) * loop.t, math::normalize(float4(0.5F * loop.q[0], 0.5F * loop.q[1], 0.5F * loop.q[2], loop.q[3])),
                    math::float4_one());
    const trsX corrected = xformMul(Body(0.5F), half);
    ExpectNearX(xformInvMul(Walk(0.5F), corrected), step.pose.m_RootX, 1e-3F);
    ExpectNear4(xformMul(xformInvMul(Walk(0.5F), corrected), LeftFoot(0.5F)).t, step.pose.m_GoalArray[0].m_X.t, 1e-3F);
}
