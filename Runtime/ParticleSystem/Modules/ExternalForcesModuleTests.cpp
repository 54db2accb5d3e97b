#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Terrain/WindZoneTestSupport.h"

using ParticleTest::ResizeParticles;

namespace
{
    class ExternalForces : public WindZoneTest
    {
    protected:
        ExternalForces()
        {
            ResizeParticles(ps, 3);
            module.SetEnabled(true);
            readOnly.moveWithTransform = false;
            // The system's particles lie within the unit box around the origin.
            state.minMaxAABB = MinMaxAABB(Vector3f(-1.0F, -1.0F, -1.0F), Vector3f(1.0F, 1.0F, 1.0F));
        }
        void Step(float dt = 0.5F)
        {
            module.Allocate(state);
            module.Cache(state);
            module.Update(readOnly, state, ps, 0, ps.array_size(), dt);
            ExternalForcesModule::FreeCache(state);
        }
        ParticleSystemReadOnlyState readOnly;
        ParticleSystemState state;
        ParticleSystemParticles ps;
        ExternalForcesModule module;
    };
}

TEST_F(ExternalForces, NoZones_MissedBounds_Centre_Radius_AndRadiusZero_ChangeNothing)
{
    ps.position[0] = Vector3f(0.0F, 0.0F, 0.0F);
    ps.position[1] = Vector3f(1.0F, 0.0F, 0.0F);
    ps.position[2] = Vector3f(0.5F, 0.0F, 0.0F);
    Step();
    EXPECT_EQ(0, state.numWindZones);
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.velocity[0]);

    WindZone& far = AddZone(WindZone::Spherical, Vector3f(50.0F, 0.0F, 0.0F), 1e9F, 10.0F);
    Step();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.velocity[i]) << "a zone that misses the bounds, whatever its strength";

    // Centred on particle 0, reaching exactly particle 1.
    far.GetGameObject().GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, 0.0F));
    far.radius = 1.0F;
    far.mainStrength = 4.0F;
    Step();
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.velocity[0]) << "at the centre";
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.velocity[1]) << "at the radius";
    EXPECT_NEAR(-4.0F * 0.75F * 0.5F, ps.velocity[2].x, 1e-5F) << "towards the centre, (1 - k²) of its strength";

    far.radius = 0.0F;
    ps.velocity[2] = Vector3f(0.0F, 0.0F, 0.0F);
    Step();
    EXPECT_EQ(Vector3f(0.0F, 0.0F, 0.0F), ps.velocity[2]) << "a zone of radius 0 pulls nothing";
    EXPECT_FALSE(std::isnan(ps.velocity[0].x));
}

TEST_F(ExternalForces, Pulse_AndALocalSpaceSystemTurnsADirectionalZoneIntoItsSpace)
{
    WindZone& zone = AddZone(WindZone::Directional, Vector3f(30.0F, 40.0F, 50.0F), 2.0F);
    zone.pulseMagnitude = 0.0F;
    zone.pulseFrequency = 3.0F;
    module.Allocate(state);
    module.Cache(state);
    ASSERT_EQ(1, state.numWindZones);
    EXPECT_EQ(2.0F, state.windZones[0].strength);
    zone.pulseMagnitude = 0.5F;
    zone.pulseFrequency = 0.0F;
    module.Cache(state);
    EXPECT_FLOAT_EQ(2.0F * (0.5F * 0.999F + 1.0F), state.windZones[0].strength);
    ExternalForcesModule::FreeCache(state);
    EXPECT_EQ(nullptr, state.windZones);

    // The emitter turned a quarter about y: the zone's +z is the system's -x.
    zone.pulseMagnitude = 0.0F;
    module.multiplier = 0.5F;
    readOnly.moveWithTransform = true;
    state.localToWorld.SetTRS(Vector3f(-7.0F, 3.0F, 9.0F), AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 1.5707964F), Vector3f(1.0F, 1.0F, 1.0F));
    state.worldToLocal = state.localToWorld;
    state.worldToLocal.Invert_Full();
    Step(1.0F);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(-1.0F, ps.velocity[i].x, 1e-5F) << i;
        EXPECT_NEAR(0.0F, ps.velocity[i].z, 1e-5F) << i;
    }
}
