#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>

namespace
{
struct Window
{
    uint64_t total = 0;
    uint64_t continuous = 0;
};

class EmissionTest : public ::testing::Test
{
protected:
    Window Emit(float start, float end, float dt, const Vector3f& velocity = Vector3f(0.0F, 0.0F, 0.0F))
    {
        Window window;
        EmissionModule::Emit(m_State, window.total, window.continuous, m_Random, m_Data, velocity, start, end, dt, m_Length);
        return window;
    }

    void SetBurst(int slot, float time, uint16_t lo, uint16_t hi)
    {
        m_Data.burstTime[slot] = time;
        m_Data.burstParticleCount[slot] = lo;
        m_Data.burstParticleMaxCount[slot] = hi;
        if (m_Data.burstCount < slot + 1)
            m_Data.burstCount = (uint8_t)(slot + 1);
    }

    ParticleSystemEmissionData m_Data;
    ParticleSystemEmissionState m_State;
    Rand m_Random;
    float m_Length = 2.0F;
};
}

TEST_F(EmissionTest, RateZero_AndAZeroWindow_EmitNothing_KeepingTheCarry)
{
    m_Data.rate.SetScalar(0.0F);
    m_State.toEmitAccumulator = 0.5F;
    EXPECT_EQ(0u, Emit(0.0F, 0.1F, 0.1F).total);
    EXPECT_EQ(0.5F, m_State.toEmitAccumulator);
    EXPECT_EQ(1.0F, m_State.particleSpacing);

    m_Data.rate.SetScalar(100.0F);
    SetBurst(0, 0.5F, 10, 10);
    const Window window = Emit(0.7F, 0.7F, 0.0F);
    EXPECT_EQ(0u, window.total);
    EXPECT_EQ(0.5F, m_State.toEmitAccumulator);
}

TEST_F(EmissionTest, TenPerSecondInSixtiethSteps_EmitsOnEverySixthOrSeventhStep)
{
    m_Data.rate.SetScalar(10.0F);
    const float dt = 1.0F / 60.0F;
    float t = 0.0F;
    int emitted = 0;
    for (int step = 1; step <= 600; ++step)
    {
        const float start = t;
        t = std::fmod(t + dt, m_Length);
        const Window window = Emit(start, t, dt);
        ASSERT_LE(window.total, 1u);
        emitted += (int)window.total;
        // One particle per six steps, the carry deciding between the sixth and the seventh.
        ASSERT_NEAR(step / 6.0, emitted, 1.0) << step;
        ASSERT_LT(m_State.toEmitAccumulator, 1.0F);
    }
    EXPECT_NEAR(100, emitted, 1);
}

TEST_F(EmissionTest, BurstsOnALoopingCycle_FireOncePerCycle_AndOnesPastTheLengthOnlyAtTheWrap)
{
    m_Data.rate.SetScalar(0.0F);
    SetBurst(0, 0.0F, 5, 5);
    SetBurst(1, 1.0F, 7, 7);
    const float dt = 0.1F;
    float t = 0.0F;
    uint64_t total = 0;
    uint64_t firstWindow = Emit(0.0F, dt, dt).total;
    EXPECT_EQ(5u, firstWindow) << "the first window starts at 0";
    t = dt;
    for (int step = 0; step < 38; ++step)
    {
        const float start = t;
        t = std::fmod(t + dt, m_Length);
        total += Emit(start, t, dt).total;
    }
    EXPECT_EQ(7u + 5u + 7u, total) << "up to 3.9 s: burst 1 of the first cycle, then both of the second";

    // At and past the length: only at the wrap, and only below L + 0.0001.
    SetBurst(0, 2.0F, 3, 3);
    SetBurst(1, 2.001F, 100, 100);
    EXPECT_EQ(0u, Emit(1.5F, 1.9F, 0.4F).total);
    EXPECT_EQ(3u, Emit(1.9F, 0.1F, 0.2F).total);
}

TEST_F(EmissionTest, DistanceMode_WithAStillEmitterEmitsNothingAndNeverBursts)
{
    m_Data.type = ParticleSystemEmissionData::kEmissionTypeDistance;
    m_Data.rate.SetScalar(10.0F);
    SetBurst(0, 0.0F, 30, 30);
    EXPECT_EQ(0u, Emit(0.0F, 0.5F, 0.5F).total);
    const Window moving = Emit(0.5F, 1.0F, 0.5F, Vector3f(2.0F, 0.0F, 0.0F));
    EXPECT_EQ(10u, moving.total);
    EXPECT_EQ(10u, moving.continuous);
}

TEST_F(EmissionTest, ABurstOfTenToTwenty_GivesTenToNineteen)
{
    m_Data.rate.SetScalar(0.0F);
    SetBurst(0, 0.0F, 10, 20);
    bool seen[21] = {};
    for (int i = 0; i < 10000; ++i)
    {
        const uint64_t count = EmissionModule::AccumulateBursts(m_Data, 0.0F, 1.0F, m_Random);
        ASSERT_GE(count, 10u);
        ASSERT_LE(count, 19u);
        seen[count] = true;
    }
    for (int count = 10; count < 20; ++count)
        EXPECT_TRUE(seen[count]) << count;
    SetBurst(0, 0.0F, 20, 10);
    for (int i = 0; i < 1000; ++i)
    {
        const uint64_t count = EmissionModule::AccumulateBursts(m_Data, 0.0F, 1.0F, m_Random);
        ASSERT_GT(count, 10u);
        ASSERT_LE(count, 20u);
    }
}

// Bad data: a rate of 1e30 and a burst count of 9 emit a bounded count without a fault.
TEST_F(EmissionTest, AHugeRate_IsBoundedToA32BitCount)
{
    m_Data.rate.SetScalar(1e30F);
    const Window window = Emit(0.0F, 1.0F, 1.0F);
    EXPECT_EQ(2147483520u, window.continuous);
    EXPECT_LT(m_State.toEmitAccumulator, 1.0F);
    m_Data.type = ParticleSystemEmissionData::kEmissionTypeDistance;
    m_Data.rate.SetScalar(1.0F);
    EXPECT_EQ(2147483520u, Emit(0.0F, 1.0F, 1.0F, Vector3f(1e38F, 0.0F, 0.0F)).continuous) << "a teleport";
    m_Data.rate.SetScalar(std::nanf(""));
    EXPECT_EQ(0u, Emit(0.0F, 1.0F, 1.0F, Vector3f(1.0F, 0.0F, 0.0F)).continuous);
}

namespace
{
// The stored layout of an older version: no maximum counts.
struct EmissionModuleVersion1
{
    static const char* GetTypeString() { return "EmissionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kCountNames[] = {"cnt0", "cnt1", "cnt2", "cnt3"};
        static const char* const kTimeNames[] = {"time0", "time1", "time2", "time3"};
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.SetVersion(1);
        transfer.Transfer(type, "m_Type");
        transfer.Transfer(rate, "rate");
        for (int k = 0; k < 4; ++k)
            transfer.Transfer(cnt[k], kCountNames[k]);
        for (int k = 0; k < 4; ++k)
            transfer.Transfer(time[k], kTimeNames[k]);
        transfer.Transfer(burstCount, "m_BurstCount");
        transfer.Align();
    }
    bool enabled = true;
    int type = 0;
    MinMaxCurve rate;
    uint16_t cnt[4] = {11, 12, 13, 14};
    float time[4] = {0.5F, 1.0F, 1.5F, 2.0F};
    uint8_t burstCount = 9;
};
}

TEST(EmissionModule, RoundTripsEveryField_Version1GetsFixedCounts_AndABurstCountOfNineBecomesFour)
{
    EmissionModule source;
    ParticleSystemEmissionData& data = source.GetEmissionData();
    data.type = 1;
    data.rate.SetScalar(12.5F);
    for (int k = 0; k < 4; ++k)
    {
        data.burstParticleCount[k] = (uint16_t)(k + 1);
        data.burstParticleMaxCount[k] = (uint16_t)(k + 10);
        data.burstTime[k] = 0.25F * (float)k;
    }
    data.burstCount = 3;
    ParticleTest::RoundTripEveryKind(source, [](const EmissionModule& read, const char* kind) {
        const ParticleSystemEmissionData& d = read.GetEmissionData();
        EXPECT_EQ(1, d.type) << kind;
        EXPECT_EQ(12.5F, d.rate.scalar) << kind;
        EXPECT_EQ(4, d.burstParticleCount[3]) << kind;
        EXPECT_EQ(13, d.burstParticleMaxCount[3]) << kind;
        EXPECT_EQ(0.75F, d.burstTime[3]) << kind;
        EXPECT_EQ(3, d.burstCount) << kind;
    });

    EmissionModuleVersion1 old;
    EmissionModule read;
    ParticleTest::ReadOldLayout(old, read);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(read.GetEmissionData().burstParticleCount[k], read.GetEmissionData().burstParticleMaxCount[k]) << k;
    EXPECT_EQ(4, read.GetEmissionData().burstCount);
    read.CheckConsistency();
    ParticleSystemEmissionState state;
    uint64_t total = 0, continuous = 0;
    EmissionModule::Emit(state, total, continuous, read.GetRandom(), read.GetEmissionData(), Vector3f(0.0F, 0.0F, 0.0F), 0.0F, 3.0F, 3.0F, 5.0F);
    EXPECT_EQ(3u + 11 + 12 + 13 + 14, total);

    EmissionModule clamped;
    clamped.GetEmissionData().rate.scalar = -3.0F;
    clamped.GetEmissionData().burstCount = 2;
    clamped.GetEmissionData().burstTime[1] = -1.0F;
    clamped.GetEmissionData().burstParticleCount[1] = 50;
    clamped.GetEmissionData().burstParticleMaxCount[1] = 20;
    clamped.CheckConsistency();
    EXPECT_EQ(0.0F, clamped.GetEmissionData().rate.scalar);
    EXPECT_EQ(0.0F, clamped.GetEmissionData().burstTime[1]);
    EXPECT_EQ(50, clamped.GetEmissionData().burstParticleMaxCount[1]);
}
