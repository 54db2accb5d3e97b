#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/PhysicsModuleTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Answers a fixed gravity and counts the questions.
class FixedGravityPhysics : public InertPhysics
{
public:
    explicit FixedGravityPhysics(const Vector3f& gravity) : m_Gravity(gravity) {}
    Vector3f GetGravity() override
    {
        ++m_Questions;
        return m_Gravity;
    }
    Vector3f m_Gravity;
    int m_Questions = 0;
};

MinMaxCurve TwoConstants(float lo, float hi)
{
    MinMaxCurve curve;
    curve.minMaxState = kMMCTwoConstants;
    curve.minCurve = ParticleTest::CurveWithKeys({{0.0F, lo}, {1.0F, lo}});
    curve.maxCurve = ParticleTest::CurveWithKeys({{0.0F, hi}, {1.0F, hi}});
    curve.BuildCurves();
    return curve;
}

class InitialModuleTest : public ::testing::Test
{
protected:
    // Starts count new particles behind the existing ones.
    void Start(size_t count, const Matrix4x4f& matrix = Matrix4x4f(), float time = 1.0F)
    {
        const size_t first = m_Particles.array_size();
        m_Particles.array_resize(first + count);
        m_Module.Start(m_ReadOnly, m_State, m_Particles, matrix, first, time);
    }

    ParticleSystemReadOnlyState m_ReadOnly;
    ParticleSystemState m_State;
    ParticleSystemParticles m_Particles;
    InitialModule m_Module;
};
}

TEST_F(InitialModuleTest, OneParticlesStartValues_FollowItsFiveDraws)
{
    m_ReadOnly.randomSeed = 42;
    m_Module.ResetSeed(m_ReadOnly);
    m_Module.startColor.minMaxState = kMMGRandomBetweenTwoColors;
    m_Module.startColor.minColor = ColorRGBA32(0, 0, 0, 0);
    m_Module.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    m_Module.startSize = TwoConstants(1.0F, 3.0F);
    m_Module.startLifetime = TwoConstants(2.0F, 4.0F);
    m_Module.startRotation = TwoConstants(0.5F, 1.5F);
    m_Module.randomizeRotationDirection = 0.5F;
    m_Particles.SetUsesRotationalSpeed();
    m_Particles.SetUsesInitialVelocity();
    m_State.emitterVelocity = Vector3f(1.0F, 2.0F, 3.0F);
    Start(1);

    Rand hand(42);
    const uint32_t o1 = hand.NextUInt(), o2 = hand.NextUInt(), o3 = hand.NextUInt(), o4 = hand.NextUInt(), o5 = hand.NextUInt();
    const uint32_t w = (o1 >> 15) & 0xFF;
    const uint8_t channel = (uint8_t)((255 * w) >> 8);
    EXPECT_EQ(ColorRGBA32(channel, channel, channel, channel), m_Particles.color[0]);
    const float r2 = RandomToFloat(o2), r3 = RandomToFloat(o3), r4 = RandomToFloat(o4);
    EXPECT_FLOAT_EQ((1.0F - r2) * 1.0F + r2 * 3.0F, m_Particles.size[0]);
    EXPECT_FLOAT_EQ(1.0F / ((1.0F - r3) * 2.0F + r3 * 4.0F), m_Particles.invStartLifetime[0]);
    EXPECT_EQ(o5, m_Particles.randomSeed[0]);
    Rand signRand(o5 - 13913692u);
    const float sign = signRand.NextFloat() > 0.5F ? 1.0F : -1.0F;
    EXPECT_FLOAT_EQ(sign * ((1.0F - r4) * 0.5F + r4 * 1.5F), m_Particles.rotation[0]);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 1.0F), m_Particles.velocity[0]);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), m_Particles.position[0]);
    EXPECT_EQ(0.0F, m_Particles.lifetime[0]);
    EXPECT_EQ(0.0F, m_Particles.rotationalSpeed[0]);
    EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), m_Particles.initialVelocity[0]);
    EXPECT_EQ(hand.x, m_Module.GetRandom().x) << "five draws per particle";
}

TEST_F(InitialModuleTest, EdgeValues_DegenerateAxisTinyLifetimeNegativeSizeAndFullFlip)
{
    Matrix4x4f squashed;
    squashed.SetScale(Vector3f(1.0F, 1.0F, 0.000001F));
    m_Module.startLifetime.SetScalar(0.000001F);
    m_Module.startSize.SetScalar(-2.0F);
    m_Module.startRotation.SetScalar(0.75F);
    m_Module.randomizeRotationDirection = 1.0F;
    Start(100, squashed);
    for (size_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), m_Particles.velocity[i]);
        EXPECT_EQ(100000.0F, m_Particles.invStartLifetime[i]);
        EXPECT_EQ(0.0F, m_Particles.size[i]);
        EXPECT_EQ(-0.75F, m_Particles.rotation[i]);
    }

    // The procedural path copies the raw emitter axis.
    m_ReadOnly.moveWithTransform = false;
    m_State.localToWorld = squashed;
    m_Module.startLifetime.SetScalar(2.0F);
    ParticleSystemEmitReplay replay = {};
    replay.particleCount = 3;
    m_Module.GenerateProcedural(m_ReadOnly, m_State, m_Particles, replay);
    ASSERT_EQ(103u, m_Particles.array_size());
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.000001F), m_Particles.velocity[102]);
    EXPECT_EQ(0.0F, m_Particles.lifetime[102]);
}

TEST_F(InitialModuleTest, AReplayOlderThanEveryLifetime_CreatesNoParticle_AndAYoungerOneAgesThem)
{
    m_Module.startLifetime.SetScalar(2.0F);
    ParticleSystemEmitReplay replay = {};
    replay.particleCount = 10;
    replay.aliveTime = 2.5F;
    const uint32_t before = m_Module.GetRandom().w;
    m_Module.GenerateProcedural(m_ReadOnly, m_State, m_Particles, replay);
    EXPECT_EQ(0u, m_Particles.array_size());
    EXPECT_NE(before, m_Module.GetRandom().w) << "the four draws are spent";

    replay.aliveTime = 0.5F;
    replay.continuousCount = 10;
    replay.emissionGap = 0.1F;
    m_Module.GenerateProcedural(m_ReadOnly, m_State, m_Particles, replay);
    ASSERT_EQ(10u, m_Particles.array_size());
    EXPECT_NEAR(25.0F, m_Particles.lifetime[0], 1e-4F);
    EXPECT_NEAR((1.0F - (1.5F - 0.9F) / 2.0F) * 100.0F, m_Particles.lifetime[9], 1e-4F);
}

TEST_F(InitialModuleTest, Gravity_ScaledAndTurnedIntoLocalSpace_AndModifierZeroAsksNothing)
{
    FixedGravityPhysics physics(Vector3f(0.0F, -20.0F, 0.0F));
    SetIPhysics(&physics);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), m_Module.GetGravity(m_ReadOnly, m_State));
    EXPECT_EQ(0, physics.m_Questions);

    m_Module.gravityModifier = 0.5F;
    m_ReadOnly.moveWithTransform = true;
    Matrix4x4f rotation;
    rotation.SetScale(Vector3f(1.0F, 2.0F, 1.0F));
    m_State.worldToLocal = rotation;
    EXPECT_EQ(Vector3f(0.0F, -20.0F, 0.0F), m_Module.GetGravity(m_ReadOnly, m_State));
    m_ReadOnly.moveWithTransform = false;
    EXPECT_EQ(Vector3f(0.0F, -10.0F, 0.0F), m_Module.GetGravity(m_ReadOnly, m_State));
    EXPECT_EQ(2, physics.m_Questions);

    ParticleTest::ResizeParticles(m_Particles, 4);
    m_Particles.SetUsesRotationalSpeed();
    m_Particles.rotationalSpeed[2] = 5.0F;
    m_Particles.animatedVelocity[1] = Vector3f(1.0F, 1.0F, 1.0F);
    m_Module.Update(m_ReadOnly, m_State, m_Particles, 1, 3, 0.1F, true);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), m_Particles.velocity[0]) << "outside the range";
    EXPECT_NEAR(-1.0F, m_Particles.velocity[1].y, 1e-6F);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), m_Particles.animatedVelocity[1]);
    EXPECT_EQ(0.0F, m_Particles.rotationalSpeed[2]);
    SetIPhysics(nullptr);
}

// The only test that asks for gravity without a physics module: the warning's
// once-per-process flag is first set here, by eight threads at once.
TEST_F(InitialModuleTest, GravityWithoutPhysics_WarnsOncePerProcess_FromEightThreadsAtOnce)
{
    ASSERT_EQ(nullptr, GetIPhysics());
    m_Module.gravityModifier = 2.0F;
    m_ReadOnly.moveWithTransform = false;
    LogCapture log;
    std::atomic<int> ready{0};
    std::vector<Vector3f> gravity(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < 8)
                std::this_thread::yield();
            gravity[i] = m_Module.GetGravity(m_ReadOnly, m_State);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const Vector3f& g : gravity)
        EXPECT_NEAR(-19.62F, g.y, 1e-5F);
    EXPECT_EQ(1u, log.Count(kParticleGravityWithoutPhysicsWarning));
    m_Module.GetGravity(m_ReadOnly, m_State);
    EXPECT_EQ(1u, log.Count(kParticleGravityWithoutPhysicsWarning));
}

TEST(InitialModule, RoundTripsEveryField_AndTheConsistencyClamps)
{
    InitialModule source;
    source.SetEnabled(false);
    source.startLifetime.SetScalar(3.0F);
    source.startSpeed = TwoConstants(2.0F, 7.0F);
    source.startColor.maxColor = ColorRGBA32(10, 20, 30, 40);
    source.startSize.SetScalar(0.25F);
    source.startRotationX.SetScalar(0.1F);
    source.startRotationY.SetScalar(0.2F);
    source.startRotation.SetScalar(0.3F);
    source.randomizeRotationDirection = 0.4F;
    source.gravityModifier = -1.5F;
    source.maxNumParticles = 77;
    source.rotation3D = true;
    ParticleTest::RoundTripEveryKind(source, [](const InitialModule& read, const char* kind) {
        EXPECT_TRUE(read.GetEnabled()) << kind << ": always enabled";
        EXPECT_EQ(3.0F, read.startLifetime.scalar) << kind;
        EXPECT_EQ(7.0F, read.startSpeed.GetMaxConstant()) << kind;
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), read.startColor.maxColor) << kind;
        EXPECT_EQ(0.25F, read.startSize.scalar) << kind;
        EXPECT_EQ(0.2F, read.startRotationY.scalar) << kind;
        EXPECT_EQ(0.3F, read.startRotation.scalar) << kind;
        EXPECT_EQ(0.4F, read.randomizeRotationDirection) << kind;
        EXPECT_EQ(-1.5F, read.gravityModifier) << kind;
        EXPECT_EQ(77, read.maxNumParticles) << kind;
        EXPECT_TRUE(read.rotation3D) << kind;
    });

    InitialModule module;
    module.startLifetime.scalar = 0.0F;
    module.startSize.scalar = -1.0F;
    module.maxNumParticles = -5;
    module.randomizeRotationDirection = 3.0F;
    module.CheckConsistency();
    EXPECT_EQ(0.05F, module.startLifetime.scalar);
    EXPECT_EQ(0.0F, module.startSize.scalar);
    EXPECT_EQ(0, module.maxNumParticles);
    EXPECT_EQ(1.0F, module.randomizeRotationDirection);
    module.startLifetime.scalar = 1e9F;
    module.CheckConsistency();
    EXPECT_EQ(100000.0F, module.startLifetime.scalar);
}
