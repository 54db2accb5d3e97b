#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/Geometry/AABB.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>

using ParticleTest::CurveWithKeys;
using ParticleTest::ResizeParticles;

namespace
{
    // From 1 at birth up to 3 at death, between that curve and one from -1 to 0.
    MinMaxCurve RisingCurves(float scalar)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMMCTwoCurves;
        curve.maxCurve = CurveWithKeys({{0.0F, 1.0F}, {1.0F, 3.0F}});
        curve.minCurve = CurveWithKeys({{0.0F, -1.0F}, {1.0F, 0.0F}});
        curve.scalar = scalar;
        curve.BuildCurves();
        return curve;
    }

    struct ForceFixture
    {
        explicit ForceFixture(size_t count)
        {
            ResizeParticles(ps, count);
            module.SetEnabled(true);
            module.x = RisingCurves(2.0F);
            module.y = RisingCurves(-1.0F);
            module.z = RisingCurves(0.5F);
        }
        ParticleSystemReadOnlyState readOnly;
        ParticleSystemState state;
        ParticleSystemParticles ps;
        ForceModule module;
    };
}

TEST(ForceModule, RandomizePerFrame_DrawsFromTheModulesOwnGenerator_TwoNewModulesGiveTheSameFactors)
{
    ForceFixture a(4), b(4);
    for (ForceFixture* f : {&a, &b})
    {
        f->module.randomizePerFrame = true;
        for (size_t i = 0; i < 4; ++i)
            f->ps.randomSeed[i] = (uint32_t)(i * 7919 + (f == &a ? 0 : 13));   // the seeds play no part
        f->module.Update(f->readOnly, f->state, f->ps, 0, 4, 0.1F);
    }
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a.ps.velocity[i].x, b.ps.velocity[i].x) << i;
        EXPECT_EQ(a.ps.velocity[i].z, b.ps.velocity[i].z) << i;
    }
    EXPECT_NE(a.ps.velocity[0].x, a.ps.velocity[1].x) << "three draws a particle, in index order";
    // The next step draws new factors.
    const Vector3f before = a.ps.velocity[0];
    a.module.Update(a.readOnly, a.state, a.ps, 0, 1, 0.1F);
    EXPECT_NE(before.x * 2.0F, a.ps.velocity[0].x);
}

// Particles of lifetimes 0.5 s to 2 s through their whole lives: the closed
// form against 1,000 steps, and the procedural bounds around the paths.
TEST(ForceModule, Procedural_Equals1000IncrementalSteps_AndItsBoundsContainTheParticles)
{
    for (bool optimized : {true, false})
    {
        ForceFixture stepped(4), closed(4);
        if (!optimized)
        {
            // Four keys: beyond what the two-cubic form holds.
            for (ForceFixture* f : {&stepped, &closed})
            {
                f->module.y.minMaxState = kMMCCurve;
                f->module.y.maxCurve = CurveWithKeys({{0.0F, 0.0F}, {0.3F, 2.0F}, {0.6F, -1.0F}, {1.0F, 1.0F}});
                f->module.y.BuildCurves();
            }
        }
        const float lifetimes[4] = {0.5F, 1.0F, 1.5F, 2.0F};
        for (size_t i = 0; i < 4; ++i)
        {
            stepped.ps.invStartLifetime[i] = closed.ps.invStartLifetime[i] = 1.0F / lifetimes[i];
            stepped.ps.randomSeed[i] = closed.ps.randomSeed[i] = 100u + (uint32_t)i;
        }
        MinMaxAABB bounds;
        closed.module.CalculateProceduralBounds(bounds, Matrix4x4f::identity, 2.0F);
        const int kSteps = 1000;
        for (size_t i = 0; i < 4; ++i)
        {
            const float dt = lifetimes[i] / kSteps;
            for (int step = 0; step < kSteps; ++step)
            {
                // The acceleration of the middle of the step, as the closed form integrates it.
                stepped.ps.lifetime[i] = (step + 0.5F) * 100.0F / kSteps;
                const Vector3f v0 = stepped.ps.velocity[i];
                stepped.module.Update(stepped.readOnly, stepped.state, stepped.ps, i, i + 1, dt);
                stepped.ps.position[i] += (v0 + stepped.ps.velocity[i]) * (0.5F * dt);
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_GE(stepped.ps.position[i][axis], bounds.m_Min[axis] - 1e-3F);
                    EXPECT_LE(stepped.ps.position[i][axis], bounds.m_Max[axis] + 1e-3F);
                }
            }
            closed.ps.lifetime[i] = 100.0F;
        }
        closed.module.UpdateProcedural(closed.readOnly, closed.state, closed.ps);
        for (size_t i = 0; i < 4; ++i)
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_NEAR(stepped.ps.velocity[i][axis], closed.ps.velocity[i][axis], 1e-3F) << i << " axis " << axis << " optimized " << optimized;
                EXPECT_NEAR(stepped.ps.position[i][axis], closed.ps.position[i][axis], 1e-3F) << i << " axis " << axis << " optimized " << optimized;
            }
    }
}
