#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "Runtime/ParticleSystem/ParticleSystemCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
    UVModule Sheet(int tilesX, int tilesY, int animationType, float frame, float cycles)
    {
        UVModule module;
        module.SetEnabled(true);
        module.tilesX = tilesX;
        module.tilesY = tilesY;
        module.animationType = animationType;
        module.cycles = cycles;
        module.frameOverTime.minMaxState = kMMCScalar;
        module.frameOverTime.SetScalar(frame);
        module.CheckConsistency();
        return module;
    }

    std::vector<float> Positions(const UVModule& module, const ParticleSystemParticles& ps)
    {
        std::vector<float> out(ps.array_size(), -1.0F);
        module.Update(ps, out.data(), 0, ps.array_size());
        return out;
    }
}

TEST(UVModule, WholeCyclesWrapToTheFirstFrame_OneTileAddressesTheOneFrame)
{
    ParticleSystemParticles ps;
    ParticleTest::ResizeParticles(ps, 5);
    for (float p : Positions(Sheet(4, 4, 0, 1.0F, 1.0F), ps))
        EXPECT_EQ(0.0F, p);
    // 1 × 1 tiles: frac(0.3 × 2) in both modes, inside the single frame.
    for (int type : {0, 1})
        for (float p : Positions(Sheet(1, 1, type, 0.3F, 2.0F), ps))
        {
            EXPECT_NEAR(0.6F, p, 1e-6F) << type;
            EXPECT_EQ(0, (int)std::floor(p * 1.0F));
        }
}

TEST(UVModule, SingleRow_StaysInsideItsRow_RandomRowsSpreadAndFollowTheSeed)
{
    ParticleSystemParticles ps;
    ParticleTest::ResizeParticles(ps, 60);
    for (size_t i = 0; i < 60; ++i)
        ps.lifetime[i] = (float)i * 1.6F;
    UVModule fixed = Sheet(4, 3, 1, 0.7F, 1.0F);
    fixed.randomRow = false;
    fixed.rowIndex = 2;
    for (float p : Positions(fixed, ps))
    {
        EXPECT_GE(p, 2.0F / 3.0F);
        EXPECT_LT(p, 1.0F);
    }

    UVModule random = Sheet(4, 3, 1, 0.7F, 1.0F);
    random.frameOverTime.minMaxState = kMMCCurve;
    random.frameOverTime.maxCurve = ParticleTest::CurveWithKeys({{0.0F, 0.0F}, {1.0F, 1.0F}});
    random.frameOverTime.SetScalar(1.0F);
    const std::vector<float> positions = Positions(random, ps);
    std::set<int> rows;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const float p = positions[i];
        const int row = (int)std::floor(p * 3.0F);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 3);
        rows.insert(row);
    }
    EXPECT_EQ(3u, rows.size()) << "rows drawn per particle";

    // Equal seeds and ages: equal positions (frames and rows).
    ParticleSystemParticles twins;
    ParticleTest::ResizeParticles(twins, 2);
    twins.randomSeed[0] = twins.randomSeed[1] = 77;
    twins.lifetime[0] = twins.lifetime[1] = 40.0F;
    for (const UVModule* module : {&fixed, &random})
    {
        const std::vector<float> p = Positions(*module, twins);
        EXPECT_EQ(p[0], p[1]);
    }
}

TEST(UVModule, ARowWeightOfExactlyOne_ShowsTheLastRow)
{
    // A seed whose row draw has every low 23 bits set: a weight of exactly 1.
    uint32_t seed = 0;
    for (uint32_t s = 1; s < (1u << 27); ++s)
        if (GenerateRandom(s + 0xAF502044u) == 1.0F)
        {
            seed = s;
            break;
        }
    ASSERT_NE(0u, seed);
    ParticleSystemParticles ps;
    ParticleTest::ResizeParticles(ps, 1);
    ps.randomSeed[0] = seed;
    ps.lifetime[0] = 0.0F;
    const float p = Positions(Sheet(2, 4, 1, 0.5F, 1.0F), ps)[0];
    EXPECT_GE(p, 0.75F);
    EXPECT_LT(p, 1.0F);
}
