#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"

#include "Runtime/ParticleSystem/Modules/ModuleEvaluation.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <vector>

using ParticleTest::CurveWithKeys;
using ParticleTest::ResizeParticles;

TEST(ColorSizeRotation, SpeedParameter_ClampsBelowAndAboveTheRange)
{
    ParticleSystemParticles ps;
    ResizeParticles(ps, 3);
    ps.velocity[0] = Vector3f(0.5F, 0.0F, 0.0F);
    ps.velocity[1] = Vector3f(0.0F, 9.0F, 0.0F);
    ps.velocity[2] = Vector3f(0.0F, 0.0F, 1.5F);
    ps.animatedVelocity[2] = Vector3f(0.0F, 0.0F, 0.5F);
    const SpeedParameter parameter(Vector2f(1.0F, 3.0F));
    EXPECT_EQ(0.0F, parameter(ps, 0));
    EXPECT_EQ(1.0F, parameter(ps, 1));
    EXPECT_FLOAT_EQ(0.5F, parameter(ps, 2));
}

TEST(ColorSizeRotation, ColourBlendFactor_IgnoresTheLowFifteenBits_AndWhiteTimesGIsG)
{
    // Seeds whose first draws differ only in bits 0 to 14 blend alike.
    ColorModule module;
    module.gradient.minMaxState = kMMGRandomBetweenTwoColors;
    module.gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    module.gradient.maxColor = ColorRGBA32(255, 200, 100, 50);
    ParticleSystemParticles ps;
    ResizeParticles(ps, 2);
    uint32_t firstDraw = 0;
    for (uint32_t seed = 1;; ++seed)
    {
        const uint32_t draw = GenerateRandomUInt(seed + kColorModuleSeedOffset);
        if (firstDraw == 0)
        {
            firstDraw = draw;
            ps.randomSeed[0] = seed;
        }
        else if ((draw >> 15) == (firstDraw >> 15) && draw != firstDraw)
        {
            ps.randomSeed[1] = seed;
            break;
        }
        ASSERT_LT(seed, 50000000u);
    }
    std::vector<ColorRGBA32> colors(2, ColorRGBA32(255, 255, 255, 255));
    module.Update(ps, colors.data(), 0, 2);
    EXPECT_EQ(colors[0], colors[1]);

    for (int g = 0; g < 256; ++g)
    {
        const ColorRGBA32 gradient((uint8_t)g, (uint8_t)g, (uint8_t)g, (uint8_t)g);
        EXPECT_EQ(gradient, MultiplyColors(ColorRGBA32(255, 255, 255, 255), gradient)) << g;
    }
}

TEST(ColorSizeRotation, ColourOverLifetime_FollowsTheGradient_AndSizeNeverGoesNegative)
{
    ColorModule color;
    color.gradient.minMaxState = kMMGGradient;
    color.gradient.maxGradient.m_Keys[1] = ColorRGBA32(0, 0, 0, 255);
    ParticleSystemParticles ps;
    ResizeParticles(ps, 2);
    ps.lifetime[1] = 100.0F;
    std::vector<ColorRGBA32> colors(2, ColorRGBA32(255, 255, 255, 255));
    color.Update(ps, colors.data(), 0, 2);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), colors[0]);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), colors[1]);

    SizeModule size;
    size.curve.minMaxState = kMMCCurve;
    size.curve.maxCurve = CurveWithKeys({{0.0F, 1.0F}, {1.0F, -1.0F}});
    size.curve.BuildCurves();
    std::vector<float> sizes(2, 2.0F);
    size.Update(ps, sizes.data(), 0, 2);
    EXPECT_NEAR(2.0F, sizes[0], 1e-6F);
    EXPECT_EQ(0.0F, sizes[1]);
}

TEST(ColorSizeRotation, AFlipOfHalf_ReversesAboutHalf_TheSameParticlesUnderBothRotationModules)
{
    const size_t count = 10000;
    ParticleSystemParticles ps;
    ResizeParticles(ps, count);
    ps.SetUsesRotationalSpeed();
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    RotationModule overLifetime;
    overLifetime.curve.SetScalar(1.0F);
    overLifetime.Update(readOnly, state, ps, 0.5F, 0, count);
    std::vector<float> lifetimeSpeeds(ps.rotationalSpeed.begin(), ps.rotationalSpeed.end());
    std::fill(ps.rotationalSpeed.begin(), ps.rotationalSpeed.end(), 0.0F);
    RotationBySpeedModule bySpeed;
    bySpeed.curve.SetScalar(1.0F);
    bySpeed.Update(readOnly, state, ps, 0.5F, 0, count);
    size_t reversed = 0;
    for (size_t i = 0; i < count; ++i)
    {
        reversed += lifetimeSpeeds[i] < 0.0F;
        EXPECT_EQ(lifetimeSpeeds[i], ps.rotationalSpeed[i]) << i;
    }
    EXPECT_NEAR(5000.0, (double)reversed, 250.0);

    // Without the speed channels nothing is written.
    ParticleSystemParticles plain;
    ResizeParticles(plain, 2);
    overLifetime.Update(readOnly, state, plain, 0.5F, 0, 2);
    EXPECT_EQ(0u, plain.rotationalSpeed.size());
}

TEST(ColorSizeRotation, ProceduralRotation_EqualsTheSummedSteps)
{
    RotationModule module;
    module.curve.minMaxState = kMMCTwoCurves;
    module.curve.maxCurve = CurveWithKeys({{0.0F, 1.0F}, {0.4F, 3.0F}, {1.0F, 2.0F}});
    module.curve.minCurve = CurveWithKeys({{0.0F, -1.0F}, {1.0F, 1.0F}});
    module.curve.scalar = 1.5F;
    module.curve.BuildCurves();
    ASSERT_TRUE(module.curve.isOptimized);
    ParticleSystemReadOnlyState readOnly;
    ParticleSystemState state;
    ParticleSystemParticles one, stepped;
    ResizeParticles(one, 1);
    ResizeParticles(stepped, 1);
    stepped.SetUsesRotationalSpeed();
    one.invStartLifetime[0] = stepped.invStartLifetime[0] = 0.25F;
    one.lifetime[0] = 80.0F;
    module.UpdateProcedural(state, one, 0.3F);
    const float age = 3.2F, dt = age / 1000.0F;
    float rotation = 0.0F;
    for (int step = 0; step < 1000; ++step)
    {
        stepped.lifetime[0] = ((float)step + 0.5F) * dt * 25.0F;
        stepped.rotationalSpeed[0] = 0.0F;
        module.Update(readOnly, state, stepped, 0.3F, 0, 1);
        rotation += stepped.rotationalSpeed[0] * dt;
    }
    EXPECT_NEAR(rotation, one.rotation[0], 1e-3F);
}

TEST(ColorSizeRotation, Records_RoundTrip_AndTheRangesMoveTheirOwnEnd)
{
    ColorBySpeedModule colorBySpeed;
    colorBySpeed.gradient.maxColor = ColorRGBA32(1, 2, 3, 4);
    colorBySpeed.range = Vector2f(1.0F, 1.0F);
    ParticleTest::RoundTripEveryKind(colorBySpeed, [](const ColorBySpeedModule& read, const char* kind) {
        EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), read.gradient.maxColor) << kind;
        EXPECT_EQ(1.0F, read.range.x) << kind;
    });
    colorBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(0.999F, colorBySpeed.range.x);

    SizeBySpeedModule sizeBySpeed;
    sizeBySpeed.range = Vector2f(1.0F, 1.0F);
    sizeBySpeed.curve.SetScalar(4.0F);
    ParticleTest::RoundTripEveryKind(sizeBySpeed, [](const SizeBySpeedModule& read, const char* kind) {
        EXPECT_EQ(4.0F, read.curve.scalar) << kind;
    });
    sizeBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(0.999F, sizeBySpeed.range.x);

    RotationBySpeedModule rotationBySpeed;
    rotationBySpeed.range = Vector2f(1.0F, 1.0F);
    rotationBySpeed.separateAxes = true;
    rotationBySpeed.y.SetScalar(-2.0F);
    ParticleTest::RoundTripEveryKind(rotationBySpeed, [](const RotationBySpeedModule& read, const char* kind) {
        EXPECT_TRUE(read.separateAxes) << kind;
        EXPECT_EQ(-2.0F, read.y.scalar) << kind;
        EXPECT_EQ(1.0F, read.range.y) << kind;
    });
    rotationBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(1.001F, rotationBySpeed.range.y);

    ColorModule color;
    color.gradient.minMaxState = kMMGRandomBetweenTwoColors;
    ParticleTest::RoundTripEveryKind(color, [](const ColorModule& read, const char* kind) {
        EXPECT_EQ(kMMGRandomBetweenTwoColors, read.gradient.minMaxState) << kind;
    });
    SizeModule size;
    size.curve.SetScalar(0.5F);
    ParticleTest::RoundTripEveryKind(size, [](const SizeModule& read, const char* kind) { EXPECT_EQ(0.5F, read.curve.scalar) << kind; });
    RotationModule rotation;
    rotation.curve.SetScalar(0.25F);
    ParticleTest::RoundTripEveryKind(rotation, [](const RotationModule& read, const char* kind) { EXPECT_EQ(0.25F, read.curve.scalar) << kind; });
}
