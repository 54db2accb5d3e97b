#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cstring>
#include <vector>

using ParticleTest::CurveWithKeys;

namespace
{
const size_t kCount = 10000;

MinMaxCurve TwoCurves(float lo, float hi)
{
    MinMaxCurve curve;
    curve.minMaxState = kMMCTwoCurves;
    curve.maxCurve = CurveWithKeys({{0.0F, hi}, {0.5F, lo}, {1.0F, hi}});
    curve.minCurve = CurveWithKeys({{0.0F, lo}, {1.0F, hi}});
    curve.BuildCurves();
    return curve;
}

// Every channel a module step writes, with the output buffers.
struct Outcome
{
    ParticleSystemParticles particles;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
};

// Starts kCount particles, then runs every update module over the ranges.
Outcome RunModules(const std::vector<std::pair<size_t, size_t> >& ranges)
{
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = false;
    readOnly.randomSeed = 7;
    ParticleSystemState state;
    state.emitterVelocity = Vector3f(1.0F, 0.0F, 2.0F);
    InitialModule initial;
    initial.ResetSeed(readOnly);
    initial.startSpeed = TwoCurves(1.0F, 5.0F);
    initial.startSize = TwoCurves(0.5F, 2.0F);
    initial.randomizeRotationDirection = 0.5F;
    ShapeModule shape;
    shape.ResetSeed(readOnly);
    VelocityModule velocity;
    velocity.x = TwoCurves(-1.0F, 1.0F);
    velocity.y = TwoCurves(0.0F, 3.0F);
    velocity.z = TwoCurves(-2.0F, 0.5F);
    ClampVelocityModule clamp;
    clamp.magnitude = TwoCurves(1.0F, 2.0F);
    clamp.dampen = 0.5F;
    InheritVelocityModule inherit;
    inherit.m_Mode = InheritVelocityModule::kModeCurrent;
    inherit.m_Curve = TwoCurves(0.0F, 1.0F);
    RotationModule rotation;
    rotation.curve = TwoCurves(-3.0F, 3.0F);
    ColorModule color;
    color.gradient.minMaxState = kMMGRandomBetweenTwoColors;
    color.gradient.minColor = ColorRGBA32(10, 200, 30, 255);
    SizeModule size;
    size.curve = TwoCurves(0.0F, 1.5F);

    Outcome outcome;
    ParticleSystemParticles& ps = outcome.particles;
    ps.SetUsesRotationalSpeed();
    ps.array_resize(kCount);
    initial.Start(readOnly, state, ps, Matrix4x4f(), 0, 1.0F);
    shape.Start(readOnly, state, ps, Matrix4x4f(), 0, 1.0F, true);
    for (size_t i = 0; i < kCount; ++i)
        ps.lifetime[i] = (float)(i % 100);
    outcome.colors.assign(ps.color.begin(), ps.color.end());
    outcome.sizes.assign(ps.size.begin(), ps.size.end());
    for (const std::pair<size_t, size_t>& range : ranges)
    {
        initial.Update(readOnly, state, ps, range.first, range.second, 0.02F, true);
        rotation.Update(readOnly, state, ps, initial.randomizeRotationDirection, range.first, range.second);
        velocity.Update(readOnly, state, ps, range.first, range.second);
        inherit.Update(readOnly, state, ps, range.first, range.second);
        clamp.Update(readOnly, state, ps, range.first, range.second, 0.02F);
        color.Update(ps, outcome.colors.data(), range.first, range.second);
        size.Update(ps, outcome.sizes.data(), range.first, range.second);
    }
    return outcome;
}

template<class T>
bool SameBytes(const dynamic_array<T>& a, const dynamic_array<T>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

void ExpectSame(const Outcome& a, const Outcome& b)
{
    EXPECT_TRUE(SameBytes(a.particles.position, b.particles.position));
    EXPECT_TRUE(SameBytes(a.particles.velocity, b.particles.velocity));
    EXPECT_TRUE(SameBytes(a.particles.animatedVelocity, b.particles.animatedVelocity));
    EXPECT_TRUE(SameBytes(a.particles.rotationalSpeed, b.particles.rotationalSpeed));
    EXPECT_TRUE(SameBytes(a.particles.randomSeed, b.particles.randomSeed));
    EXPECT_EQ(0, std::memcmp(a.colors.data(), b.colors.data(), a.colors.size() * sizeof(ColorRGBA32)));
    EXPECT_EQ(0, std::memcmp(a.sizes.data(), b.sizes.data(), a.sizes.size() * sizeof(float)));
}
}

TEST(ModuleDeterminism, TenThousandParticles_GiveTheSameBytes_OnTwoRunsAndInTwoHalves)
{
    const Outcome whole = RunModules({{0, kCount}});
    ExpectSame(whole, RunModules({{0, kCount}}));
    ExpectSame(whole, RunModules({{0, 5000}, {5000, kCount}}));
}
