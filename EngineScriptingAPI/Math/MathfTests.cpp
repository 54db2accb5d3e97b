#include "EngineScriptingAPI/Math/Mathf.h"

#include <cmath>
#include <limits>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Runtime/Terrain/PerlinNoise.h"

using namespace ZuvevEngine;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptSide;

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(Mathf, Round_GoesHalfToEven_AndRoundToIntAgrees)
{
    struct Case { float value; float rounded; };
    const Case cases[] = {{2.5F, 2.0F}, {3.5F, 4.0F}, {-2.5F, -2.0F}, {-3.5F, -4.0F}, {2.4999F, 2.0F}, {0.5F, 0.0F}, {1.5F, 2.0F}, {-0.6F, -1.0F}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.rounded, Mathf::Round(c.value)) << c.value;
        EXPECT_EQ(static_cast<int32_t>(c.rounded), Mathf::RoundToInt(c.value)) << c.value;
    }
}

TEST(Mathf, IntegerConversions_TruncateAndSaturate)
{
    EXPECT_EQ(0, Mathf::CeilToInt(-0.5F));
    EXPECT_EQ(-1, Mathf::FloorToInt(-0.5F));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), Mathf::CeilToInt(3e9F));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), Mathf::FloorToInt(-3e9F));
    EXPECT_EQ(0, Mathf::RoundToInt(kNaN));
    EXPECT_EQ(0, Mathf::FloorToInt(kNaN));
}

TEST(Mathf, Approximately_ScalesWithTheValues_AndHasAFloorOfEightEpsilons)
{
    EXPECT_TRUE(Mathf::Approximately(0.0F, 1e-38F));
    EXPECT_TRUE(Mathf::Approximately(1.0F, 1.000001F));
    EXPECT_FALSE(Mathf::Approximately(1.0F, 1.00001F));
    EXPECT_FALSE(Mathf::Approximately(0.0F, 1e-36F));
}

TEST(Mathf, Epsilon_IsTheSmallestNormalFloat)
{
    EXPECT_EQ(1.17549435e-38F, Mathf::Epsilon);
    EXPECT_EQ(std::numeric_limits<float>::min(), Mathf::Epsilon);
    EXPECT_EQ(std::numeric_limits<float>::denorm_min(), MathfInternal::MinDenormal);
    EXPECT_TRUE(MathfInternal::FlushToZeroEnabled);
}

TEST(Mathf, InterpolationAndAngles_FollowTheirEdgeCases)
{
    EXPECT_EQ(0.0F, Mathf::InverseLerp(5.0F, 5.0F, 7.0F));
    EXPECT_EQ(1.0F, Mathf::InverseLerp(0.0F, 10.0F, 15.0F));
    EXPECT_EQ(0.0F, Mathf::InverseLerp(0.0F, 10.0F, -5.0F));
    EXPECT_EQ(-170.0F, Mathf::DeltaAngle(0.0F, 190.0F));
    EXPECT_EQ(180.0F, Mathf::DeltaAngle(0.0F, 180.0F));
    EXPECT_EQ(20.0F, Mathf::DeltaAngle(350.0F, 10.0F));
    EXPECT_EQ(2.0F, Mathf::Repeat(-1.0F, 3.0F));
    EXPECT_EQ(0.5F, Mathf::MoveTowards(0.0F, 0.5F, 1.0F));
    EXPECT_EQ(1.0F, Mathf::MoveTowards(0.0F, 5.0F, 1.0F));
    EXPECT_EQ(-1.0F, Mathf::MoveTowards(0.0F, -5.0F, 1.0F));
    EXPECT_EQ(10.0F, Mathf::Lerp(0.0F, 10.0F, 3.0F));
    EXPECT_EQ(0.0F, Mathf::Lerp(0.0F, 10.0F, -1.0F));
}

TEST(Mathf, SignClampAndMinMax_KeepTheirOrderOfTests)
{
    EXPECT_EQ(-1.0F, Mathf::Sign(kNaN));
    EXPECT_EQ(1.0F, Mathf::Sign(0.0F));
    EXPECT_EQ(1.0F, Mathf::Sign(-0.0F));
    // min is tested first: with min > max, small values give min and large ones max.
    EXPECT_EQ(5.0F, Mathf::Clamp(0.0F, 5.0F, 1.0F));
    EXPECT_EQ(1.0F, Mathf::Clamp(9.0F, 5.0F, 1.0F));
    EXPECT_EQ(5, Mathf::Clamp(0, 5, 1));
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
    // Min and Max answer b when the comparison fails, NaN included.
    EXPECT_EQ(2.0F, Mathf::Min(kNaN, 2.0F));
    EXPECT_TRUE(std::isnan(Mathf::Max(2.0F, kNaN)));
}

TEST(Mathf, Log_ZeroIsPositive_AndTheTrigonometryIsDoublePrecision)
{
    EXPECT_FALSE(std::signbit(Mathf::Log(1.0F, 0.5F)));
    EXPECT_FLOAT_EQ(3.0F, Mathf::Log(8.0F, 2.0F));
    EXPECT_EQ(static_cast<float>(std::sin(0.5)), Mathf::Sin(0.5F));
    EXPECT_EQ(static_cast<float>(std::atan2(1.0, -1.0)), Mathf::Atan2(1.0F, -1.0F));
}

TEST(Mathf, SmoothDamp_ReachesTheTargetWithoutOvershooting)
{
    float velocity = 0.0F;
    float value = 0.0F;
    for (int i = 0; i < 200; ++i)
    {
        value = Mathf::SmoothDamp(value, 10.0F, velocity, 0.3F, std::numeric_limits<float>::infinity(), 0.02F);
        ASSERT_LE(value, 10.0F);
    }
    EXPECT_NEAR(10.0F, value, 1e-3F);
    // maxSpeed limits the first step's pull: change is clamped to maxSpeed * smoothTime.
    velocity = 0.0F;
    float limited = Mathf::SmoothDamp(0.0F, 100.0F, velocity, 1.0F, 1.0F, 0.1F);
    float free = 0.0F;
    float unlimited = Mathf::SmoothDamp(0.0F, 100.0F, free, 1.0F, std::numeric_limits<float>::infinity(), 0.1F);
    EXPECT_LT(limited, unlimited);
    EXPECT_LT(limited, 1.0F);
}

TEST_F(ScriptSide, MathfMax_OfAnArray_EmptyGivesZero_NullRaises)
{
    EXPECT_EQ(0.0F, Mathf::Max(Vu2Rid::ArrayOf<float>::New(0)));
    Vu2Rid::ArrayOf<float> values = Vu2Rid::ArrayOf<float>::New(3);
    values[0] = -3.0F;
    values[1] = -1.0F;
    values[2] = -2.0F;
    EXPECT_EQ(-1.0F, Mathf::Max(values));
    EXPECT_EQ("NullReferenceException: ",
              MessageRaisedBy([] { Mathf::Max(Vu2Rid::ArrayOf<float>()); }));
}

TEST_F(OverTheEngine, PerlinNoise_IsTheEngineNoise_ShiftedAndScaled)
{
    for (float x : {0.0F, 0.37F, 12.9F, -3.25F})
        EXPECT_EQ((PerlinNoise::Noise(x, x * 0.5F + 0.1F) + 0.69F) / 1.483F, Mathf::PerlinNoise(x, x * 0.5F + 0.1F)) << x;
}
