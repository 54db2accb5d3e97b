#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModuleTestSupport.h"

#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <cmath>
#include <vector>

using ParticleTest::ResizeParticles;

namespace
{
    // Removes like the particle system does and counts what it was asked.
    class RecordingCollisionHost : public RemovingCollisionHost
    {
    public:
        void EmitCollisionSubEmitters(ParticleSystemParticles&, size_t i) override { emittedFrom.push_back(i); }
        void KillParticle(ParticleSystemParticles& ps, size_t i, size_t& count) override
        {
            killedSeeds.push_back(ps.randomSeed[i]);
            RemovingCollisionHost::KillParticle(ps, i, count);
        }
        std::vector<size_t> emittedFrom;
        std::vector<uint32_t> killedSeeds;
    };

    // A 3D world of horizontal planes y = height, each its own collider:
    // a segment crossing one (either way) hits it, the nearest first.
    class PlaneWorldRaycast : public IRaycast
    {
    public:
        int BatchIntersect(const dynamic_array<BatchedRaycast>& raycasts, dynamic_array<BatchedRaycastResult>& results, int, bool, int, int,
                           bool) override
        {
            ++batches;
            int written = 0;
            for (const BatchedRaycast& cast : raycasts)
            {
                castIndices.push_back(cast.index);
                for (size_t k = 0; k < heights.size(); ++k)
                {
                    const float a = cast.from.y - heights[k], b = cast.to.y - heights[k];
                    if ((a > 0.0F) == (b > 0.0F) || a == b)
                        continue;
                    BatchedRaycastResult& result = results[written++];
                    result.index = (int)cast.index;
                    const float t = a / (a - b);
                    result.point = cast.from + (cast.to - cast.from) * t;
                    result.normal = Vector3f(0.0F, a > 0.0F ? 1.0F : -1.0F, 0.0F);
                    result.colliderInstanceID = 100 + (int)k;
                    result.bodyInstanceID = 100 + (int)k;
                    break;
                }
            }
            return written;
        }
        bool Raycast(const Ray&, float, int, int, RaycastHit&) override { return false; }
        void RaycastAll(const Ray&, float, int, int, dynamic_array<RaycastHit>&) override {}
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }
        bool Intersect(const Vector3f&, const Vector3f&, const AABB*, size_t) const { return false; }

        std::vector<float> heights;
        std::vector<uint32_t> castIndices;
        int batches = 0;
    };

    class ScopedRaycast
    {
    public:
        explicit ScopedRaycast(IRaycast* raycast) : m_Old(GetRaycastInterface()) { SetRaycastInterface(raycast); }
        ~ScopedRaycast() { SetRaycastInterface(m_Old); }

    private:
        IRaycast* m_Old;
    };

    struct CollisionFixture
    {
        CollisionFixture(size_t count)
        {
            ResizeParticles(ps, count);
            module.SetEnabled(true);
            module.ResetSeed(readOnly);
            readOnly.moveWithTransform = false;
        }
        void Step(float dt = 0.02F)
        {
            for (size_t i = 0; i < ps.array_size(); ++i)
                ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
            module.Update(readOnly, state, ps, 0, dt, host);
        }
        ParticleSystemReadOnlyState readOnly;
        ParticleSystemState state;
        ParticleSystemParticles ps;
        CollisionModule module;
        RecordingCollisionHost host;
    };

    void SetConstant(MinMaxCurve& curve, float value)
    {
        curve.minMaxState = kMMCScalar;
        curve.SetScalar(value);
    }
}

// A particle of size 1 (radius 0.5) falls at 5 per second onto the ground
// plane from just above its touching height.
TEST(CollisionModule, PlaneResponse_BounceDampenAndLifetimeLoss)
{
    struct Case
    {
        const char* name;
        float bounce, dampen, energyLoss, minKillSpeed;
        Vector3f velocity;   // after the collision
        float lifetime;
        bool dies;
    };
    const Case cases[] = {
        {"mirror", 1.0F, 0.0F, 0.0F, 0.0F, Vector3f(2.0F, 5.0F, 0.0F), 10.0F, false},
        {"no bounce", 0.0F, 0.0F, 0.0F, 0.0F, Vector3f(2.0F, 0.0F, 0.0F), 10.0F, false},
        {"half dampen", 1.0F, 0.5F, 0.0F, 0.0F, Vector3f(1.0F, 2.5F, 0.0F), 10.0F, false},
        {"full dampen", 1.0F, 1.0F, 0.0F, 0.0F, Vector3f(0.0F, 0.0F, 0.0F), 10.0F, false},
        {"full dampen kills", 1.0F, 1.0F, 0.0F, 0.1F, Vector3f(0.0F, 0.0F, 0.0F), 10.0F, true},
        {"half the life", 1.0F, 0.0F, 0.5F, 0.0F, Vector3f(2.0F, 5.0F, 0.0F), 60.0F, false},
    };
    for (const Case& c : cases)
    {
        CollisionFixture f(1);
        SetConstant(f.module.m_Bounce, c.bounce);
        SetConstant(f.module.m_Dampen, c.dampen);
        SetConstant(f.module.m_EnergyLossOnCollision, c.energyLoss);
        f.module.minKillSpeed = c.minKillSpeed;
        f.state.collisionPlanes[0] = Plane(0.0F, 1.0F, 0.0F, 0.0F);
        f.state.numCollisionPlanes = 1;
        f.ps.position[0] = Vector3f(0.0F, 0.55F, 0.0F);
        f.ps.velocity[0] = Vector3f(2.0F, -5.0F, 0.0F);
        f.ps.lifetime[0] = 10.0F;
        f.Step();
        if (c.dies)
        {
            EXPECT_EQ(0u, f.ps.array_size()) << c.name;
            EXPECT_EQ(1u, f.host.killedSeeds.size()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, f.ps.array_size()) << c.name;
        EXPECT_EQ(c.velocity.x, f.ps.velocity[0].x) << c.name;
        EXPECT_EQ(c.velocity.y, f.ps.velocity[0].y) << c.name;
        EXPECT_NEAR(c.lifetime, f.ps.lifetime[0], 1e-4F) << c.name;
        EXPECT_GE(f.ps.position[0].y, 0.5F - 1e-5F) << c.name << ": never ends the step inside its radius";
        EXPECT_TRUE(f.ps.collisionEvents.GetCurrentBuffer().empty()) << c.name << ": plane contacts record no event";
    }
}

TEST(CollisionModule, Planes_FirstTouchedInSlotOrderWins_AKilledParticleIsReplacedByTheLastAndHandledToo)
{
    CollisionFixture f(3);
    f.module.collisionMessages = true;
    // Slot 0 far below, slot 1 the floor, slot 2 a wall every particle also touches.
    f.state.collisionPlanes[0] = Plane(0.0F, 1.0F, 0.0F, 100.0F);
    f.state.collisionPlanes[1] = Plane(0.0F, 1.0F, 0.0F, 0.0F);
    f.state.collisionPlanes[2] = Plane(1.0F, 0.0F, 0.0F, 100.0F);
    f.state.numCollisionPlanes = 3;
    f.state.numSubEmitterCollision = 1;
    for (size_t i = 0; i < 3; ++i)
    {
        f.ps.position[i] = Vector3f((float)i, i == 1 ? 5.0F : 0.4F, 0.0F);
        f.ps.velocity[i] = Vector3f(0.0F, -1.0F, 0.0F);
    }
    // The first and the last collide and die; the middle one flies.
    f.module.minKillSpeed = 2.0F;
    f.module.Update(f.readOnly, f.state, f.ps, 0, 0.02F, f.host);
    ASSERT_EQ(1u, f.ps.array_size());
    EXPECT_EQ(2u, f.ps.randomSeed[0]);
    EXPECT_EQ((std::vector<uint32_t>{1u, 3u}), f.host.killedSeeds) << "the last one moved into slot 0 and was handled there";
    EXPECT_EQ((std::vector<size_t>{0u, 0u}), f.host.emittedFrom) << "one collision sub-emission per collision";
    EXPECT_TRUE(f.ps.collisionEvents.GetCurrentBuffer().empty());

    // The floor, not the wall: the bounce is vertical.
    CollisionFixture g(1);
    g.state.collisionPlanes[0] = Plane(0.0F, 1.0F, 0.0F, 0.0F);
    g.state.collisionPlanes[1] = Plane(1.0F, 0.0F, 0.0F, 100.0F);
    g.state.numCollisionPlanes = 2;
    g.ps.position[0] = Vector3f(0.0F, 0.4F, 0.0F);
    g.ps.velocity[0] = Vector3f(-1.0F, -1.0F, 0.0F);
    g.module.Update(g.readOnly, g.state, g.ps, 0, 0.02F, g.host);
    EXPECT_EQ(-1.0F, g.ps.velocity[0].x);
    EXPECT_EQ(1.0F, g.ps.velocity[0].y);
}

TEST(CollisionModule, World3D_NoInterfaceNoCollision_HighQualityIsTwoSided_EventsOnlyWhenAsked)
{
    const Vector3f down(0.0F, -5.0F, 0.0F);
    {
        ScopedRaycast none(nullptr);
        CollisionFixture f(1);
        f.module.type = 1;
        f.ps.position[0] = Vector3f(0.0F, 0.05F, 0.0F);
        f.ps.velocity[0] = down;
        f.Step();
        EXPECT_EQ(-5.0F, f.ps.velocity[0].y);
    }
    PlaneWorldRaycast world;
    world.heights = {0.0F};
    ScopedRaycast scoped(&world);
    for (bool messages : {true, false})
    {
        CollisionFixture f(10);
        f.module.type = 1;
        f.module.collisionMessages = messages;
        for (size_t i = 0; i < 10; ++i)
        {
            // Half fall through the plane from above, half rise through it from below.
            f.ps.position[i] = Vector3f((float)i, i < 5 ? 0.05F : -0.05F, 0.0F);
            f.ps.velocity[i] = i < 5 ? down : -down;
        }
        world.batches = 0;
        f.Step();
        EXPECT_EQ(1, world.batches) << "one batched query a step";
        for (size_t i = 0; i < 10; ++i)
        {
            EXPECT_EQ(i < 5 ? 5.0F : -5.0F, f.ps.velocity[i].y) << i;
            EXPECT_EQ(i < 5, f.ps.position[i].y > 0.0F) << i << ": back on the side it came from";
        }
        const dynamic_array<ParticleCollisionEvent>& events = f.ps.collisionEvents.GetCurrentBuffer();
        ASSERT_EQ(messages ? 10u : 0u, events.size());
        if (messages)
        {
            EXPECT_EQ(100, events[0].colliderInstanceID);
            EXPECT_EQ(100, events[9].rigidBodyOrColliderInstanceID);
        }
    }
}

// At medium quality with a budget of 4 a step, 10 particles: the casts walk
// through them and the rest read the cache, which accepts only hits that the
// particle moves into and reaches within the step.
TEST(CollisionModule, World3D_ReducedQuality_CastsRoundRobinWithinTheBudget_CachedHitsAreOneSided)
{
    PlaneWorldRaycast world;
    world.heights = {0.0F};
    ScopedRaycast scoped(&world);
    CollisionFixture f(10);
    f.module.type = 1;
    f.module.quality = 1;
    f.module.voxelSize = 100.0F;   // one cell for every particle
    for (size_t i = 0; i < 10; ++i)
    {
        f.ps.position[i] = Vector3f((float)i, 10.0F, 0.0F);
        f.ps.velocity[i] = Vector3f(0.0F, -1.0F, 0.0F);
    }
    std::vector<size_t> firstCasts;
    for (int frame = 0; frame < 3; ++frame)
    {
        f.state.rayBudget = 4;
        firstCasts.push_back((size_t)f.state.nextParticleToTrace);
        world.castIndices.clear();
        f.module.Update(f.readOnly, f.state, f.ps, 0, 0.02F, f.host);
        EXPECT_EQ(frame < 2 ? 0 : 2, f.state.rayBudget) << "what the casts left of the budget";
        EXPECT_EQ(frame < 2 ? 4u : 2u, world.castIndices.size()) << "frame " << frame;
    }
    EXPECT_EQ((std::vector<size_t>{0u, 4u, 8u}), firstCasts);
    // The casts reach 4 cells' heights ahead: the plane is cached though far away.
    EXPECT_EQ(1u, f.module.GetPlaneCache().size());
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(-1.0F, f.ps.velocity[i].y) << "a cached plane not reached within the step is no hit";

    // With no budget left, a particle crossing the cached plane downwards bounces, one rising through it does not.
    f.ps.array_resize(2);
    f.ps.position[0] = Vector3f(0.0F, -0.01F, 0.0F);
    f.ps.velocity[0] = Vector3f(0.0F, -1.0F, 0.0F);
    f.ps.position[1] = Vector3f(1.0F, 0.01F, 0.0F);
    f.ps.velocity[1] = Vector3f(0.0F, 1.0F, 0.0F);
    f.state.rayBudget = 0;
    world.castIndices.clear();
    f.module.Update(f.readOnly, f.state, f.ps, 0, 0.02F, f.host);
    EXPECT_TRUE(world.castIndices.empty());
    EXPECT_EQ(1.0F, f.ps.velocity[0].y);
    EXPECT_EQ(1.0F, f.ps.velocity[1].y);
}

TEST(CollisionModule, PlaneCache_IsClearedWhenFull)
{
    PlaneWorldRaycast world;
    world.heights = {0.0F};
    ScopedRaycast scoped(&world);
    CollisionFixture f(1);
    f.module.type = 1;
    f.module.quality = 1;
    f.module.voxelSize = 1.0F;
    size_t largest = 0;
    for (int step = 0; step < CollisionModule::kMaxPlaneCacheEntries + 10; ++step)
    {
        // Along an endless road: a new cell every step.
        f.ps.position[0] = Vector3f((float)step * 2.0F, 1.0F, 0.0F);
        f.ps.velocity[0] = Vector3f(0.0F, -1.0F, 0.0F);
        f.state.rayBudget = 1;
        f.state.nextParticleToTrace = 0;
        f.module.Update(f.readOnly, f.state, f.ps, 0, 0.02F, f.host);
        largest = std::max(largest, f.module.GetPlaneCache().size());
    }
    EXPECT_EQ((size_t)CollisionModule::kMaxPlaneCacheEntries, largest);
    EXPECT_EQ(10u, f.module.GetPlaneCache().size());
}
