#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"

#include <string>

using ParticleTest::ResizeParticles;

TEST(ParticleSystemParticles, ChannelSwitches_FillTheExistingParticles)
{
    ParticleSystemParticles particles;
    ResizeParticles(particles, 5);
    particles.SetUsesRotationalSpeed();
    for (size_t i = 0; i < 5; ++i)
        particles.rotationalSpeed[i] = 3.0F;
    particles.SetUses3DRotation();
    ASSERT_EQ(5u, particles.rotationalSpeedX.size());
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(0.0F, particles.rotationalSpeed[i]) << "all three speeds are zeroed";
        EXPECT_EQ(0.0F, particles.rotationalSpeedX[i]);
        EXPECT_EQ(0.0F, particles.rotationalSpeedY[i]);
        EXPECT_EQ(0.0F, particles.rotationX[i]);
    }

    particles.SetUsesAxisOfRotation();
    ASSERT_EQ(5u, particles.axisOfRotation.size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Vector3f(0.0F, 1.0F, 0.0F), particles.axisOfRotation[i]);

    particles.SetUsesEmitAccumulator(2);
    EXPECT_EQ(5u, particles.emitAccumulator[1].size());
    particles.SetUsesEmitAccumulator(7);
    EXPECT_EQ(2, particles.numEmitAccumulators) << "two accumulators exist";

    // A resize reaches every present channel, the switched-on ones included.
    particles.array_resize(9);
    EXPECT_EQ(9u, particles.rotationalSpeedY.size());
    EXPECT_EQ(9u, particles.axisOfRotation.size());
    EXPECT_EQ(9u, particles.emitAccumulator[0].size());
    EXPECT_EQ(0u, particles.initialVelocity.size());
}

TEST(ParticleSystemParticles, MergeAtAnOffset_KeepsTheFirstAndCopiesTheStagedInOrder_AndAssignMovesEveryChannel)
{
    ParticleSystemParticles main, staging;
    ResizeParticles(main, 10);
    main.SetUsesAxisOfRotation();
    ResizeParticles(staging, 3);
    staging.SetUsesAxisOfRotation();
    for (size_t i = 0; i < 3; ++i)
    {
        staging.randomSeed[i] = 100 + (uint32_t)i;
        staging.position[i] = Vector3f((float)i, 1.0F, 2.0F);
        staging.axisOfRotation[i] = Vector3f(1.0F, 0.0F, (float)i);
    }
    main.array_resize(13);
    main.array_merge_preallocated(staging, 10, true, false);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(i + 1, main.randomSeed[i]);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(100 + i, main.randomSeed[10 + i]);
        EXPECT_EQ(Vector3f((float)i, 1.0F, 2.0F), main.position[10 + i]);
        EXPECT_EQ(Vector3f(1.0F, 0.0F, (float)i), main.axisOfRotation[10 + i]);
    }

    main.element_assign(0, 12);
    EXPECT_EQ(102u, main.randomSeed[0]);
    EXPECT_EQ(Vector3f(1.0F, 0.0F, 2.0F), main.axisOfRotation[0]);
    main.element_swap(0, 1);
    EXPECT_EQ(2u, main.randomSeed[0]);
    EXPECT_EQ(102u, main.randomSeed[1]);
}

namespace
{
ParticleCollisionEvent EventFor(int receiverID)
{
    ParticleCollisionEvent event = {};
    event.colliderInstanceID = receiverID;
    event.rigidBodyOrColliderInstanceID = receiverID;
    return event;
}
}

TEST(CollisionEvents, SwitchingOff_FreesBothBuffers_AndOnAgainStartsEmpty)
{
    ParticleSystemParticles particles;
    particles.SetUsesCollisionEvents(true);
    particles.collisionEvents.AddEvent(EventFor(3));
    particles.collisionEvents.SwapCollisionEventArrays();
    particles.collisionEvents.AddEvent(EventFor(4));
    ASSERT_EQ(1u, particles.collisionEvents.GetBufferToSend().size());
    ASSERT_EQ(1u, particles.collisionEvents.GetCurrentBuffer().size());
    particles.SetUsesCollisionEvents(false);
    EXPECT_EQ(0u, particles.collisionEvents.GetBufferToSend().capacity());
    EXPECT_EQ(0u, particles.collisionEvents.GetCurrentBuffer().capacity());
    particles.SetUsesCollisionEvents(true);
    EXPECT_TRUE(particles.GetUsesCollisionEvents());
    EXPECT_EQ(0u, particles.collisionEvents.GetCurrentBuffer().size());
}

class CollisionEventsMessages : public SceneTest::SceneFixture
{
protected:
    // A game object with a recording script component: it records every message.
    Zuvev::GameObject& Receiver(const char* name)
    {
        Zuvev::GameObject& gameObject = NewGameObject(name);
        AddComponentUnchecked(gameObject, SceneTest::kMonoBehaviour, nullptr, nullptr, nullptr);
        return gameObject;
    }

    Zuvev::Component& System(Zuvev::GameObject& gameObject)
    {
        return *AddComponentUnchecked(gameObject, SceneTest::kParticleSystem, nullptr, nullptr, nullptr);
    }

    std::vector<std::string> Collisions() { return SceneTest::EventsWith("OnParticleCollision"); }
};

TEST_F(CollisionEventsMessages, TenHitsOnOneCollider_SendOnePairPerGameObject_AndADeadObjectGetsNone)
{
    Zuvev::GameObject& smoke = Receiver("Smoke");
    Zuvev::Component& system = System(smoke);
    Zuvev::GameObject& wall = Receiver("Wall");
    Zuvev::Component& wallCollider = wall.GetComponentTransform();
    ParticleSystemParticles particles;
    particles.SetUsesCollisionEvents(true);
    for (int i = 0; i < 10; ++i)
        particles.collisionEvents.AddEvent(EventFor(wallCollider.GetInstanceID()));
    // An instance ID that names nothing alive.
    particles.collisionEvents.AddEvent(EventFor(wallCollider.GetInstanceID() + 1000000));
    particles.collisionEvents.SortCollisionEventThreadArray();
    particles.collisionEvents.SwapCollisionEventArrays();
    particles.collisionEvents.SendCollisionEvents(system);
    const std::vector<std::string> sent = Collisions();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(0u, sent[0].find("Smoke.")) << sent[0];
    EXPECT_EQ(0u, sent[1].find("Wall.")) << sent[1];
    EXPECT_EQ(0u, particles.collisionEvents.GetBufferToSend().size()) << "the sent buffer was taken";
}

TEST_F(CollisionEventsMessages, AScriptThatDestroysTheSystemOrSwitchesEventsOff_StopsTheSendingSafely)
{
    Zuvev::GameObject& smoke = Receiver("Smoke");
    Zuvev::Component& system = System(smoke);
    Zuvev::GameObject& a = Receiver("A");
    Zuvev::GameObject& b = Receiver("B");
    const int systemID = system.GetInstanceID();

    // Events off from inside the first message: the taken buffer is still sent whole.
    {
        ParticleSystemParticles particles;
        particles.SetUsesCollisionEvents(true);
        particles.collisionEvents.AddEvent(EventFor(a.GetComponentTransform().GetInstanceID()));
        particles.collisionEvents.AddEvent(EventFor(b.GetComponentTransform().GetInstanceID()));
        particles.collisionEvents.SwapCollisionEventArrays();
        SceneTest::OnMessage() = [&](Zuvev::Component&, int) { particles.SetUsesCollisionEvents(false); };
        particles.collisionEvents.SendCollisionEvents(system);
        EXPECT_EQ(4u, Collisions().size());
    }
    SceneTest::Events().clear();

    // The system destroyed by the first receiver: nothing more is sent.
    {
        ParticleSystemParticles particles;
        particles.SetUsesCollisionEvents(true);
        particles.collisionEvents.AddEvent(EventFor(a.GetComponentTransform().GetInstanceID()));
        particles.collisionEvents.AddEvent(EventFor(b.GetComponentTransform().GetInstanceID()));
        particles.collisionEvents.SwapCollisionEventArrays();
        SceneTest::OnMessage() = [&](Zuvev::Component& receiver, int) {
            if (Object* live = Object::IDToPointer(systemID))
            {
                Zuvev::Component* component = static_cast<Zuvev::Component*>(live);
                Zuvev::GameObject& owner = component->GetGameObject();
                owner.GetComponentContainerInternal().erase(owner.GetComponentContainerInternal().end() - 1);
                DestroySingleObject(component);
            }
        };
        particles.collisionEvents.SendCollisionEvents(system);
        EXPECT_EQ(1u, Collisions().size());
        EXPECT_EQ(nullptr, Object::IDToPointer(systemID));
    }
}
