#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>

TEST(ModuleRecords, UVModule_RoundTripsAndClampsCyclesTilesAndRow)
{
    UVModule source;
    source.SetEnabled(true);
    source.frameOverTime.SetScalar(0.5F);
    source.tilesX = 4;
    source.tilesY = 3;
    source.animationType = 1;
    source.rowIndex = 2;
    source.cycles = 3.0F;
    source.randomRow = false;
    ParticleTest::RoundTripEveryKind(source, [](const UVModule& read, const char* kind) {
        EXPECT_TRUE(read.GetEnabled()) << kind;
        EXPECT_EQ(0.5F, read.frameOverTime.scalar) << kind;
        EXPECT_EQ(4, read.tilesX) << kind;
        EXPECT_EQ(3, read.tilesY) << kind;
        EXPECT_EQ(1, read.animationType) << kind;
        EXPECT_EQ(2, read.rowIndex) << kind;
        EXPECT_EQ(3.0F, read.cycles) << kind;
        EXPECT_FALSE(read.randomRow) << kind;
    });

    struct Row
    {
        float cycles;
        int rowIndex, tilesY;
        float expectedCycles;
        int expectedRow;
    };
    const Row rows[] = {{2.7F, 7, 4, 2.0F, 3}, {-3.0F, -1, 0, 1.0F, 0}, {std::nanf(""), 0, 1, 1.0F, 0}};
    for (const Row& row : rows)
    {
        UVModule module;
        module.cycles = row.cycles;
        module.rowIndex = row.rowIndex;
        module.tilesY = row.tilesY;
        module.animationType = 5;
        module.frameOverTime.scalar = 4.0F;
        module.CheckConsistency();
        EXPECT_EQ(row.expectedCycles, module.cycles) << row.cycles;
        EXPECT_EQ(row.expectedRow, module.rowIndex) << row.rowIndex;
        EXPECT_EQ(1, module.animationType);
        EXPECT_EQ(1.0F, module.frameOverTime.scalar);
    }
}

namespace
{
// The first stored layout of the collision module: its three values as plain floats.
struct CollisionModuleVersion1
{
    static const char* GetTypeString() { return "CollisionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.SetVersion(1);
        transfer.Transfer(type, "type");
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLoss, "energyLossOnCollision");
    }
    bool enabled = true;
    int type = 1;
    float dampen = 0.25F, bounce = 1.5F, energyLoss = 0.125F;
};
}

TEST(ModuleRecords, CollisionModule_RoundTrips_UpgradesVersion1AndClamps)
{
    CollisionModule source;
    source.type = 1;
    source.collisionMode = 1;
    source.m_Dampen.SetScalar(0.3F);
    source.m_Bounce.SetScalar(0.7F);
    source.m_EnergyLossOnCollision.SetScalar(0.1F);
    source.minKillSpeed = 2.0F;
    source.radiusScale = 0.5F;
    source.collidesWith = BitField(0x00F0u);
    source.maxCollisionShapes = 12;
    source.quality = 2;
    source.voxelSize = 0.25F;
    source.collisionMessages = true;
    source.collidesWithDynamic = false;
    source.interiorCollisions = false;
    ParticleTest::RoundTripEveryKind(source, [](const CollisionModule& read, const char* kind) {
        EXPECT_EQ(1, read.type) << kind;
        EXPECT_EQ(1, read.collisionMode) << kind;
        EXPECT_EQ(0.3F, read.m_Dampen.scalar) << kind;
        EXPECT_EQ(0.7F, read.m_Bounce.scalar) << kind;
        EXPECT_EQ(0.1F, read.m_EnergyLossOnCollision.scalar) << kind;
        EXPECT_EQ(2.0F, read.minKillSpeed) << kind;
        EXPECT_EQ(0.5F, read.radiusScale) << kind;
        EXPECT_EQ(0x00F0u, read.collidesWith.m_Bits) << kind;
        EXPECT_EQ(12, read.maxCollisionShapes) << kind;
        EXPECT_EQ(2, read.quality) << kind;
        EXPECT_EQ(0.25F, read.voxelSize) << kind;
        EXPECT_TRUE(read.collisionMessages) << kind;
        EXPECT_FALSE(read.collidesWithDynamic) << kind;
        EXPECT_FALSE(read.interiorCollisions) << kind;
    });

    CollisionModuleVersion1 old;
    CollisionModule upgraded;
    ParticleTest::ReadOldLayout(old, upgraded);
    EXPECT_EQ(1, upgraded.type);
    EXPECT_EQ(0.25F, upgraded.m_Dampen.scalar);
    EXPECT_EQ(1.5F, upgraded.m_Bounce.scalar);
    EXPECT_EQ(0.125F, upgraded.m_EnergyLossOnCollision.scalar);
    EXPECT_EQ(kMMCScalar, upgraded.m_Bounce.minMaxState);

    CollisionModule clamped;
    clamped.m_Dampen.scalar = 1.5F;
    clamped.m_Bounce.scalar = 3.0F;
    clamped.m_EnergyLossOnCollision.scalar = -1.0F;
    clamped.radiusScale = 0.0F;
    clamped.CheckConsistency();
    EXPECT_EQ(1.0F, clamped.m_Dampen.scalar);
    EXPECT_EQ(2.0F, clamped.m_Bounce.scalar);
    EXPECT_EQ(0.0F, clamped.m_EnergyLossOnCollision.scalar);
    EXPECT_EQ(0.01F, clamped.radiusScale);
    CollisionModule fresh;
    EXPECT_EQ(0xFFFFFFFFu, fresh.collidesWith.m_Bits);
    EXPECT_TRUE(fresh.m_Bounce.isOptimized);
}

TEST(ModuleRecords, ForceAndExternalForces_RoundTrip)
{
    ForceModule force;
    force.x.SetScalar(-9.0F);
    force.inWorldSpace = true;
    force.randomizePerFrame = true;
    ParticleTest::RoundTripEveryKind(force, [](const ForceModule& read, const char* kind) {
        EXPECT_EQ(-9.0F, read.x.scalar) << kind;
        EXPECT_TRUE(read.inWorldSpace) << kind;
        EXPECT_TRUE(read.randomizePerFrame) << kind;
    });
    EXPECT_EQ(1900727103u, force.GetRandom().w) << "seeded with 0";
    ExternalForcesModule external;
    EXPECT_EQ(1.0F, external.multiplier);
    external.multiplier = 2.5F;
    ParticleTest::RoundTripEveryKind(external, [](const ExternalForcesModule& read, const char* kind) {
        EXPECT_EQ(2.5F, read.multiplier) << kind;
    });
}
