// Particle systems colliding with a 2D world: the engine's own 2D physics
// answers the systems' batched casts from their update jobs.

#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
    const float kRadius = 0.1F;

    class ParticleWorldCollision : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            EnsurePhysics2DInitialized();
            RestartPhysics2DState();
            ParticleTest::StartTimeAtZero();
            // The ground: a box 40 wide whose top is at y = 0.
            Zuvev::GameObject& ground = NewGameObject("Ground");
            ground.GetComponentTransform().SetPosition(Vector3f(0.0F, -0.5F, 0.0F));
            ground.GetComponentTransform().SetLocalScale(Vector3f(40.0F, 1.0F, 1.0F));
            m_Ground = &Add<BoxCollider2D>(ground, BoxCollider2D::GetClassIDStatic());
        }
        void TearDown() override
        {
            ParticleSystem::SyncJobs();
            for (ParticleSystem* system : m_Systems)
                system->RemoveFromManager();
            SceneFixture::TearDown();
        }

        // Ten particles of radius 0.1 that fall onto the ground from y = 1
        // at 8 units a second, spread along x; the game's spark settings.
        ParticleSystem& MakeFallingSparks(const char* name, float x)
        {
            Zuvev::GameObject& go = NewGameObject(name);
            ParticleSystem& system = Add<ParticleSystem>(go, ParticleSystem::GetClassIDStatic());
            system.Deactivate(Zuvev::kDeactivateNormal);
            system.GetReadOnlyState().playOnAwake = false;
            system.GetReadOnlyState().randomSeed = 77;
            system.GetShapeModule().SetEnabled(false);
            system.GetEmissionModule().GetEmissionData().rate.SetScalar(0.0F);
            system.GetInitialModule().startLifetime.SetScalar(10.0F);
            system.GetInitialModule().startSize.SetScalar(2.0F * kRadius);
            CollisionModule& collision = system.GetCollisionModule();
            collision.SetEnabled(true);
            collision.type = 1;
            collision.collisionMode = 1;
            collision.quality = 0;
            collision.m_Bounce.SetScalar(0.3F);
            collision.m_Dampen.SetScalar(0.2F);
            collision.ResetSeed(system.GetReadOnlyState());
            system.Play(false);
            system.Emit(10);
            ParticleSystemParticles& ps = system.GetParticles();
            for (size_t i = 0; i < ps.array_size(); ++i)
            {
                ps.position[i] = Vector3f(x + 0.3F * (float)i, 1.0F, 0.0F);
                ps.velocity[i] = Vector3f(0.5F, -8.0F, 0.0F);
            }
            m_Systems.push_back(&system);
            return system;
        }
        void Frame()
        {
            m_Clock->AdvanceSeconds(1.0 / 60.0);
            GetTimeManager().Update();
            ParticleSystem::BeginUpdateAll();
            ParticleSystem::EndUpdateAll();
        }
        static void ExpectAboveTheGround(const ParticleSystem& system, int frame)
        {
            const ParticleSystemParticles& ps = const_cast<ParticleSystem&>(system).GetParticles();
            for (size_t i = 0; i < ps.array_size(); ++i)
                EXPECT_GE(ps.position[i].y, -kRadius) << "frame " << frame << ", particle " << i;
        }
        static std::vector<uint8_t> PositionBytes(ParticleSystem& system)
        {
            const ParticleSystemParticles& ps = system.GetParticles();
            std::vector<uint8_t> bytes(ps.array_size() * (sizeof(Vector3f) * 2));
            for (size_t i = 0; i < ps.array_size(); ++i)
            {
                std::memcpy(&bytes[i * 24], &ps.position[i], 12);
                std::memcpy(&bytes[i * 24 + 12], &ps.velocity[i], 12);
            }
            return bytes;
        }

        BoxCollider2D* m_Ground = nullptr;
        std::vector<ParticleSystem*> m_Systems;
        ScopedManualTimeSource m_Clock;
    };
}

TEST_F(ParticleWorldCollision, FallingOnABox_BounceAtItsTop_NeverEndAStepBelowItByMoreThanTheirRadius)
{
    ScopedJobWorkers workers(2);
    ParticleSystem& sparks = MakeFallingSparks("Sparks", 0.0F);
    bool bounced = false;
    for (int frame = 0; frame < 90; ++frame)
    {
        Frame();
        ExpectAboveTheGround(sparks, frame);
        for (size_t i = 0; i < sparks.GetParticleCount(); ++i)
            bounced = bounced || sparks.GetParticles().velocity[i].y > 0.0F;
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(10u, sparks.GetParticleCount());
}

// What the frame sends as "OnParticleCollision" (one pair of messages per
// receiver, as the collision events' own tests check): the events the jobs
// recorded, seen before the frame's end sends them.
TEST_F(ParticleWorldCollision, TenParticlesHittingOneCollider_RecordTenEventsNamingIt_NoneWhenOff)
{
    for (bool messages : {true, false})
    {
        ParticleSystem& sparks = MakeFallingSparks("Sparks", 0.0F);
        sparks.GetCollisionModule().collisionMessages = messages;
        size_t recorded = 0;
        for (int frame = 0; frame < 30 && recorded == 0; ++frame)
        {
            m_Clock->AdvanceSeconds(1.0 / 60.0);
            GetTimeManager().Update();
            ParticleSystem::BeginUpdateAll();
            ParticleSystem::SyncJobs();
            const dynamic_array<ParticleCollisionEvent>& events = sparks.GetParticles().collisionEvents.GetCurrentBuffer();
            recorded = events.size();
            for (const ParticleCollisionEvent& event : events)
            {
                EXPECT_EQ(m_Ground->GetInstanceID(), event.colliderInstanceID);
                EXPECT_EQ(m_Ground->GetInstanceID(), event.rigidBodyOrColliderInstanceID) << "no body: the collider";
                EXPECT_NEAR(1.0F, event.normal.y, 1e-4F);
                EXPECT_LT(event.velocity.y, 0.0F) << "the incoming velocity";
            }
            ParticleSystem::EndUpdateAll();
            EXPECT_TRUE(sparks.GetParticles().collisionEvents.GetBufferToSend().empty()) << "sent at the frame's end";
        }
        EXPECT_EQ(messages ? 10u : 0u, recorded);
        sparks.RemoveFromManager();
        sparks.Clear(false, false);
        m_Systems.clear();
    }
}

// Four systems over one world, on the workers and then on the calling thread
// alone: the same bytes. Under ThreadSanitizer the four jobs query the world at once.
TEST_F(ParticleWorldCollision, FourCollidingSystems_GiveTheSameBytesWithWorkersAndWithout)
{
    std::vector<std::vector<uint8_t> > runs[2];
    for (int run = 0; run < 2; ++run)
    {
        ScopedJobWorkers workers(run == 0 ? 4 : 0);
        std::vector<ParticleSystem*> systems;
        for (int s = 0; s < 4; ++s)
            systems.push_back(&MakeFallingSparks("Sparks", (float)s * 5.0F - 10.0F));
        for (int frame = 0; frame < 40; ++frame)
        {
            Frame();
            for (ParticleSystem* system : systems)
                ExpectAboveTheGround(*system, frame);
        }
        for (ParticleSystem* system : systems)
        {
            runs[run].push_back(PositionBytes(*system));
            system->RemoveFromManager();
            system->Clear(false, false);
        }
        m_Systems.clear();
    }
    EXPECT_EQ(runs[0], runs[1]);
}
