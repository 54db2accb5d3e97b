#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>
#include <cstring>

using ParticleTest::CurveWithKeys;
using ParticleTest::ResizeParticles;

namespace
{
// The same values in every form: a curve from 1 at 0 up to 3 at 1 between
// two such curves, optimized or not.
MinMaxCurve RisingCurve(short state, bool optimized)
{
    MinMaxCurve curve;
    curve.minMaxState = state;
    curve.maxCurve = CurveWithKeys({{0.0F, 1.0F}, {1.0F, 3.0F}});
    curve.minCurve = CurveWithKeys({{0.0F, -1.0F}, {1.0F, 0.0F}});
    curve.scalar = 2.0F;
    curve.BuildCurves();
    if (!optimized)
        curve.isOptimized = false;
    return curve;
}

Matrix4x4f Rotated90AboutY()
{
    Matrix4x4f m;
    m.m_Data[0] = 0.0F;
    m.m_Data[2] = -1.0F;
    m.m_Data[8] = 1.0F;
    m.m_Data[10] = 0.0F;
    return m;
}
}

TEST(VelocityModules, SpaceMatrices_ApplyOnlyWhenTheSpacesDiffer)
{
    Matrix4x4f l2w = Rotated90AboutY(), w2l;
    w2l.m_Data[0] = 0.0F;
    w2l.m_Data[2] = 1.0F;
    w2l.m_Data[8] = -1.0F;
    w2l.m_Data[10] = 0.0F;
    struct Row
    {
        bool worldSimulation, worldValues, applies;
        const Matrix4x4f* single;
        const Matrix4x4f* to;
        const Matrix4x4f* from;
    };
    const Row rows[] = {
        {false, false, false, nullptr, nullptr, nullptr},
        {true, true, false, nullptr, nullptr, nullptr},
        {true, false, true, &l2w, &w2l, &l2w},
        {false, true, true, &w2l, &l2w, &w2l},
    };
    for (const Row& row : rows)
    {
        Matrix4x4f single, to, from;
        EXPECT_EQ(row.applies, GetTransformationMatrix(single, row.worldSimulation, row.worldValues, l2w, w2l));
        EXPECT_EQ(row.applies, GetTransformationMatrices(to, from, row.worldSimulation, row.worldValues, l2w, w2l));
        const Matrix4x4f identity;
        EXPECT_EQ(0, std::memcmp(&single, row.single ? row.single : &identity, sizeof(single)));
        EXPECT_EQ(0, std::memcmp(&to, row.to ? row.to : &identity, sizeof(to)));
        EXPECT_EQ(0, std::memcmp(&from, row.from ? row.from : &identity, sizeof(from)));
    }
}

TEST(VelocityModules, EveryEvaluationPath_GivesTheSameValues)
{
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    // Two constants (paths 0 and 3 need states that have them).
    auto run = [&](const MinMaxCurve& curve) {
        VelocityModule module;
        module.x = module.y = module.z = curve;
        ParticleSystemParticles ps;
        ResizeParticles(ps, 50);
        for (size_t i = 0; i < 50; ++i)
            ps.lifetime[i] = (float)i * 2.0F;
        module.Update(readOnly, state, ps, 0, 50);
        return ps;
    };
    for (short stateValue : {kMMCCurve, kMMCTwoCurves})
    {
        const ParticleSystemParticles fast = run(RisingCurve(stateValue, true));
        const ParticleSystemParticles slow = run(RisingCurve(stateValue, false));
        EXPECT_EQ(stateValue == kMMCCurve ? kEMOptimized : kEMOptimizedMinMax, GetCurveEvalMode(RisingCurve(stateValue, true)));
        for (size_t i = 0; i < 50; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(slow.animatedVelocity[i][k], fast.animatedVelocity[i][k], 1e-5F) << i;
    }
    MinMaxCurve constant;
    constant.SetScalar(4.0F);
    MinMaxCurve slowConstant = RisingCurve(kMMCCurve, false);
    slowConstant.maxCurve = CurveWithKeys({{0.0F, 2.0F}, {1.0F, 2.0F}});
    const ParticleSystemParticles a = run(constant), b = run(slowConstant);
    for (size_t i = 0; i < 50; ++i)
    {
        EXPECT_EQ(Vector3f(4.0F, 4.0F, 4.0F), a.animatedVelocity[i]);
        EXPECT_NEAR(4.0F, b.animatedVelocity[i].x, 1e-6F);
    }
}

TEST(VelocityModules, Limit_ZeroSpeedHeldLimitAndDampenPerThirtiethSecond)
{
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    ClampVelocityModule module;
    module.magnitude.SetScalar(2.0F);
    module.dampen = 0.5F;
    ParticleSystemParticles ps;
    ResizeParticles(ps, 4);
    ps.velocity[0] = Vector3f(0.0F, 0.0F, 0.0F);
    ps.animatedVelocity[0] = Vector3f(0.000001F, 3.0F, 0.0F);
    ps.velocity[0] = Vector3f(-0.000001F, -3.0F, 0.0F);   // a total below the epsilon
    ps.velocity[1] = Vector3f(1.5F, 0.0F, 0.0F);
    ps.velocity[2] = Vector3f(6.0F, 0.0F, 0.0F);
    ps.velocity[3] = Vector3f(0.0F, 6.0F, 0.0F);
    module.Update(readOnly, state, ps, 0, 3, 1.0F / 30.0F);
    module.Update(readOnly, state, ps, 3, 4, 1.0F / 15.0F);
    EXPECT_EQ(-ps.animatedVelocity[0], ps.velocity[0]);
    EXPECT_EQ(Vector3f(1.5F, 0.0F, 0.0F), ps.velocity[1]);
    EXPECT_NEAR(4.0F, ps.velocity[2].x, 1e-5F) << "half of the excess";
    EXPECT_NEAR(3.0F, ps.velocity[3].y, 1e-5F) << "three quarters of the excess";

    module.separateAxis = true;
    module.x.SetScalar(1.0F);
    module.y.SetScalar(10.0F);
    module.z.SetScalar(1.0F);
    module.dampen = 1.0F;
    ps.velocity[1] = Vector3f(-5.0F, 5.0F, 0.5F);
    module.Update(readOnly, state, ps, 1, 2, 0.02F);
    EXPECT_EQ(Vector3f(-1.0F, 5.0F, 0.5F), ps.velocity[1]);

    ClampVelocityModule clamped;
    clamped.dampen = 2.0F;
    clamped.magnitude.scalar = -1.0F;
    clamped.CheckConsistency();
    EXPECT_EQ(1.0F, clamped.dampen);
    EXPECT_EQ(0.0F, clamped.magnitude.scalar);
}

TEST(VelocityModules, InheritVelocity_NothingInLocalSpaceOrForConstantBirthShares_AndCurrentVelocityOtherwise)
{
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    state.emitterVelocity = Vector3f(10.0F, 0.0F, 0.0F);
    InheritVelocityModule module;
    module.m_Curve.SetScalar(0.5F);
    ParticleSystemParticles ps;
    ResizeParticles(ps, 3);
    ps.SetUsesInitialVelocity();
    module.m_Mode = InheritVelocityModule::kModeCurrent;
    module.Update(readOnly, state, ps, 0, 3);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.animatedVelocity[0]) << "local simulation";
    readOnly.moveWithTransform = false;
    module.m_Mode = InheritVelocityModule::kModeInitial;
    module.Update(readOnly, state, ps, 0, 3);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.animatedVelocity[0]) << "constant share at birth";
    module.m_Mode = InheritVelocityModule::kModeCurrent;
    module.Update(readOnly, state, ps, 0, 3);
    EXPECT_EQ(Vector3f(5.0F, 0.0F, 0.0F), ps.animatedVelocity[2]);

    module.m_Curve = RisingCurve(kMMCCurve, true);
    module.m_Mode = InheritVelocityModule::kModeInitial;
    ps.initialVelocity[1] = Vector3f(0.0F, 1.0F, 0.0F);
    ps.lifetime[1] = 100.0F;
    module.Update(readOnly, state, ps, 1, 2);
    EXPECT_NEAR(6.0F, ps.animatedVelocity[1].y, 1e-5F);
}

TEST(VelocityModules, EqualSeedsGiveEqualFactors_AndTheProceduralDisplacementMatchesSmallSteps)
{
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    VelocityModule module;
    module.x = RisingCurve(kMMCTwoCurves, true);
    module.y = RisingCurve(kMMCTwoCurves, true);
    module.z = RisingCurve(kMMCTwoCurves, true);
    ParticleSystemParticles ps;
    ResizeParticles(ps, 2);
    ps.randomSeed[1] = ps.randomSeed[0];
    module.Update(readOnly, state, ps, 0, 2);
    EXPECT_EQ(ps.animatedVelocity[0], ps.animatedVelocity[1]);

    // One particle of a 2 s lifetime at 60 % of it: the closed form against 1,000 steps.
    for (bool optimized : {true, false})
    {
        SCOPED_TRACE(optimized ? "optimized" : "segmented");
        for (MinMaxCurve* axis : {&module.x, &module.y, &module.z})
            *axis = RisingCurve(kMMCTwoCurves, optimized);
        ParticleSystemParticles one;
        ResizeParticles(one, 1);
        one.invStartLifetime[0] = 0.5F;
        one.lifetime[0] = 60.0F;
        module.UpdateProcedural(readOnly, state, one);
        ParticleSystemParticles stepped;
        ResizeParticles(stepped, 1);
        stepped.invStartLifetime[0] = 0.5F;
        const float age = 1.2F, dt = age / 1000.0F;
        Vector3f position(0.0F, 0.0F, 0.0F);
        for (int step = 0; step < 1000; ++step)
        {
            stepped.lifetime[0] = ((float)step + 0.5F) * dt * 50.0F;
            stepped.animatedVelocity[0] = Vector3f(0.0F, 0.0F, 0.0F);
            module.Update(readOnly, state, stepped, 0, 1);
            position += stepped.animatedVelocity[0] * dt;
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(position[k], one.position[0][k], 1e-3F) << k;
    }
}

TEST(VelocityModules, Records_RoundTripAndClampTheInheritMode)
{
    VelocityModule velocity;
    velocity.SetEnabled(true);
    velocity.y.SetScalar(3.0F);
    velocity.inWorldSpace = true;
    ParticleTest::RoundTripEveryKind(velocity, [](const VelocityModule& read, const char* kind) {
        EXPECT_TRUE(read.GetEnabled()) << kind;
        EXPECT_EQ(3.0F, read.y.scalar) << kind;
        EXPECT_TRUE(read.inWorldSpace) << kind;
    });
    ClampVelocityModule clamp;
    clamp.magnitude.SetScalar(7.0F);
    clamp.separateAxis = true;
    clamp.dampen = 0.25F;
    ParticleTest::RoundTripEveryKind(clamp, [](const ClampVelocityModule& read, const char* kind) {
        EXPECT_EQ(7.0F, read.magnitude.scalar) << kind;
        EXPECT_TRUE(read.separateAxis) << kind;
        EXPECT_EQ(0.25F, read.dampen) << kind;
    });
    InheritVelocityModule inherit;
    inherit.m_Mode = 5;
    inherit.m_Curve.SetScalar(0.75F);
    ParticleTest::RoundTripEveryKind(inherit, [](const InheritVelocityModule& read, const char* kind) {
        EXPECT_EQ(InheritVelocityModule::kModeCurrent, read.m_Mode) << kind << ": a mode of 5 is clamped";
        EXPECT_EQ(0.75F, read.m_Curve.scalar) << kind;
    });
}
