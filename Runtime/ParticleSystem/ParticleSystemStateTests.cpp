#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>

namespace
{
// The main settings as the component stores them: flat among its own fields.
struct StoredMainSettings
{
    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        settings.Transfer(transfer);
    }
    ParticleSystemReadOnlyState settings;
    int version = 2;
};

// The first stored layout: a plain start delay and no scaling mode.
struct StoredMainSettingsVersion1
{
    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
    }
    float lengthInSec = 0.0F;
    float startDelay = 2.5F;
    float speed = -2.0F;
};

// The initial module of version 1, with its inherit velocity after the last field.
struct InitialModuleVersion1
{
    static const char* GetTypeString() { return "InitialModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.SetVersion(1);
        transfer.Transfer(maxNumParticles, "maxNumParticles");
        transfer.Transfer(rotation3D, "rotation3D");
        transfer.Align();
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    }
    bool enabled = false;
    int maxNumParticles = 12;
    bool rotation3D = true;
    float inheritVelocity = 0.5F;
};
}

TEST(ParticleSystemState, Defaults_AreTheFreshlyResetSystem)
{
    const ParticleSystemReadOnlyState settings;
    EXPECT_EQ(5.0F, settings.lengthInSec);
    EXPECT_EQ(1.0F, settings.speed);
    EXPECT_TRUE(settings.looping);
    EXPECT_TRUE(settings.playOnAwake);
    EXPECT_TRUE(settings.moveWithTransform);
    EXPECT_FALSE(settings.prewarm);
    EXPECT_EQ(1, settings.scalingMode);
    EXPECT_EQ(0u, settings.randomSeed);
    EXPECT_EQ(0.0F, Evaluate(settings.startDelay, 0.0F));
    const ParticleSystemState state;
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.needRestart);
    EXPECT_TRUE(state.firstUpdate);
    EXPECT_EQ(Vector3f(1.0F, 1.0F, 1.0F), state.shapeScale);
    EXPECT_GT(state.minMaxAABB.m_Min.x, state.minMaxAABB.m_Max.x) << "empty bounds";
}

TEST(ParticleSystemState, StoredSettings_RoundTripClampAndUpgradeVersion1)
{
    StoredMainSettings source;
    source.settings.lengthInSec = 3.0F;
    source.settings.startDelay.SetScalar(0.5F);
    source.settings.speed = 2.0F;
    source.settings.randomSeed = 99;
    source.settings.looping = false;
    source.settings.prewarm = true;
    source.settings.playOnAwake = false;
    source.settings.moveWithTransform = false;
    source.settings.scalingMode = 0;
    ParticleTest::RoundTripEveryKind(source, [](const StoredMainSettings& read, const char* kind) {
        const ParticleSystemReadOnlyState& s = read.settings;
        EXPECT_EQ(3.0F, s.lengthInSec) << kind;
        EXPECT_EQ(0.5F, s.startDelay.scalar) << kind;
        EXPECT_EQ(2.0F, s.speed) << kind;
        EXPECT_EQ(99u, s.randomSeed) << kind;
        EXPECT_FALSE(s.looping) << kind;
        EXPECT_TRUE(s.prewarm) << kind;
        EXPECT_FALSE(s.playOnAwake) << kind;
        EXPECT_FALSE(s.moveWithTransform) << kind;
        EXPECT_EQ(0, s.scalingMode) << kind;
    });

    struct Row
    {
        float length, speed, delay;
        float expectedLength, expectedSpeed, expectedDelay;
    };
    const Row rows[] = {{0.0F, -2.0F, -1.0F, 0.1F, 0.0F, 0.0F}, {1e9F, std::nanf(""), 1.0F, 100000.0F, 0.0F, 1.0F}};
    for (const Row& row : rows)
    {
        ParticleSystemReadOnlyState settings;
        settings.lengthInSec = row.length;
        settings.speed = row.speed;
        settings.startDelay.scalar = row.delay;
        settings.CheckConsistency();
        EXPECT_EQ(row.expectedLength, settings.lengthInSec);
        EXPECT_EQ(row.expectedSpeed, settings.speed);
        EXPECT_EQ(row.expectedDelay, settings.startDelay.scalar);
    }

    StoredMainSettingsVersion1 old;
    StoredMainSettings upgraded;
    ParticleTest::ReadOldLayout(old, upgraded);
    EXPECT_EQ(0.1F, upgraded.settings.lengthInSec);
    EXPECT_EQ(2.5F, upgraded.settings.startDelay.scalar);
    EXPECT_EQ(0.0F, upgraded.settings.speed);
    EXPECT_EQ(2, upgraded.settings.scalingMode);

    InitialModuleVersion1 oldInitial;
    InitialModule initial;
    ParticleTest::ReadOldLayout(oldInitial, initial);
    EXPECT_TRUE(initial.GetEnabled());
    EXPECT_EQ(12, initial.maxNumParticles);
    EXPECT_EQ(0.5F, initial.inheritVelocity);
}

TEST(ParticleSystemState, Tick_WrapsALoopOnceAndHoldsTheEndOtherwise_AgeingTheCommands)
{
    ParticleSystemReadOnlyState settings;
    settings.lengthInSec = 1.0F;
    ParticleSystemState state;
    SubEmitterEmitCommand commands[2] = {};
    state.subEmitterCommands = commands;
    state.numCachedSubDataCommands = 1;
    state.Tick(settings, 0.75F);
    state.Tick(settings, 0.5F);
    EXPECT_FLOAT_EQ(0.25F, state.t);
    EXPECT_EQ(1, state.numLoops);
    EXPECT_FLOAT_EQ(1.25F, commands[0].timeAlive);
    EXPECT_EQ(0.0F, commands[1].timeAlive);
    settings.looping = false;
    state.Tick(settings, 3.0F);
    EXPECT_EQ(1.0F, state.t);
    EXPECT_EQ(1, state.numLoops);

    // A seed of 0 takes a new one from the process counter at every reset.
    EXPECT_NE(GetModuleSeed(settings), GetModuleSeed(settings));
    settings.randomSeed = 5;
    EXPECT_EQ(5u, GetModuleSeed(settings));
}
