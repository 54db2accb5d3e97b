#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

TEST(ModuleRecords, SubModule_StoresSixSystemReferencesInOrder)
{
    SceneTest::EnsureSceneInitialized();
    SubModule module;
    TypeTree tree;
    GenerateTypeTreeOf(module, tree);
    const char* const names[] = {"enabled", "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision", "subEmitterCollision1",
                                 "subEmitterDeath", "subEmitterDeath1"};
    size_t index = 0;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next(), ++index)
    {
        ASSERT_LT(index, std::size(names));
        EXPECT_EQ(std::string(names[index]), std::string(child.Name().m_Str));
        if (index > 0)
        {
            EXPECT_EQ(std::string("PPtr<ParticleSystem>"), std::string(child.Type().m_Str));
        }
    }
    EXPECT_EQ(std::size(names), index);
    ParticleTest::RoundTripEveryKind(module, [](const SubModule& read, const char* kind) {
        EXPECT_TRUE(read.subEmitterDeath1.IsNull()) << kind;
    });
}

namespace
{
    class SubModuleTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            SceneFixture::SetUp();
            ParticleTest::StartTimeAtZero();
        }
        void TearDown() override
        {
            ParticleSystem::SyncJobs();
            SceneFixture::TearDown();
        }
        ParticleSystem& MakeSystem(const char* name)
        {
            Zuvev::GameObject& go = NewGameObject(name);
            ParticleSystem& system = Add<ParticleSystem>(go, ParticleSystem::GetClassIDStatic());
            system.Deactivate(Zuvev::kDeactivateNormal);
            system.GetReadOnlyState().playOnAwake = false;
            system.GetShapeModule().SetEnabled(false);
            system.GetEmissionModule().GetEmissionData().rate.SetScalar(0.0F);
            system.GetInitialModule().startSpeed.SetScalar(0.0F);
            return system;
        }
        static void SetLifetime(ParticleSystem& system, float seconds)
        {
            system.GetInitialModule().startLifetime.minMaxState = kMMCScalar;
            system.GetInitialModule().startLifetime.SetScalar(seconds);
        }
    };
}

TEST_F(SubModuleTest, SecondSlotAlone_CountsAsOneReportedFirst_UnknownKindCountsNone)
{
    ParticleSystem& owner = MakeSystem("Owner");
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    SubModule& sub = owner.GetSubModule();
    sub.subEmitterBirth1 = &a;
    sub.subEmitterDeath = &b;
    sub.subEmitterDeath1 = &a;

    ParticleSystem* all[SubModule::kMaxSubEmitters];
    ASSERT_EQ(3, sub.GetSubEmitterPtrs(all));
    EXPECT_EQ(&a, all[0]);
    EXPECT_EQ(&b, all[1]);
    EXPECT_EQ(&a, all[2]);
    EXPECT_EQ(nullptr, all[3]);
    ParticleSystem* pair[2] = {nullptr, nullptr};
    ASSERT_EQ(1, sub.GetSubEmitterPtrsBirth(pair));
    EXPECT_EQ(&a, pair[0]);
    EXPECT_EQ(0, sub.GetSubEmitterPtrsCollision(pair));
    EXPECT_EQ(2, sub.GetSubEmitterPtrsDeath(pair));
    const int counts[] = {1, 0, 2, 0, 0};
    const int kinds[] = {kParticleSystemSubTypeBirth, kParticleSystemSubTypeCollision, kParticleSystemSubTypeDeath, 3, -1};
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(counts[i], sub.GetSubEmitterTypeCount(kinds[i])) << "kind " << kinds[i];
}

// Three parents living 1 s with a birth sub-emitter (10 a second unless a case says), run
// synchronously in steps of 20 ms: the children each parent particle made.
TEST_F(SubModuleTest, BirthEmission_FollowsTheSubEmittersRateDurationAndDelay)
{
    struct Case
    {
        const char* name;
        bool looping;
        float length;
        float delay;
        float rate;
        float childrenPerParent;
        float tolerance;
    };
    const Case cases[] = {
        {"looping", true, 0.25F, 0.0F, 10.0F, 10.0F, 1.0F},  // loops the whole second
        {"stops at its length", false, 0.5F, 0.0F, 10.0F, 5.0F, 1.0F},
        {"delayed looping", true, 0.5F, 0.3F, 10.0F, 7.0F, 1.0F},
        {"delay past the lifetime", true, 0.5F, 2.0F, 10.0F, 0.0F, 0.0F},
        // 1.5 a second: one child each; one accumulator shared by the three would make a fourth.
        {"each parent's own accumulator", true, 1.0F, 0.0F, 1.5F, 1.0F, 0.0F},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& parent = MakeSystem("Parent");
        ParticleSystem& child = MakeSystem("Child");
        SetLifetime(parent, 1.0F);
        SetLifetime(child, 100.0F);
        child.GetEmissionModule().SetEnabled(true);
        child.GetEmissionModule().GetEmissionData().rate.minMaxState = kMMCScalar;
        child.GetEmissionModule().GetEmissionData().rate.SetScalar(c.rate);
        child.GetReadOnlyState().looping = c.looping;
        child.GetReadOnlyState().lengthInSec = c.length;
        child.GetReadOnlyState().startDelay.SetScalar(c.delay);
        parent.GetSubModule().SetEnabled(true);
        parent.GetSubModule().subEmitterBirth = &child;
        parent.Play(false);
        parent.Emit(3);
        // Parent k starts one unit along axis k and moves along it: its
        // children, born where it is, lie on that axis.
        for (int k = 0; k < 3; ++k)
        {
            Vector3f axis(0.0F, 0.0F, 0.0F);
            axis[k] = 1.0F;
            parent.GetParticles().position[k] = axis;
            parent.GetParticles().velocity[k] = axis;
        }
        for (int step = 0; step < 60; ++step)
            ParticleSystem::Update(parent, 0.02F, false, false, 0);
        EXPECT_EQ(0u, parent.GetParticleCount()) << c.name;
        int children[3] = {0, 0, 0};
        for (const ParticleSystemParticles* ps : {&child.GetStagingParticles(), &child.GetParticles()})
            for (size_t i = 0; i < ps->array_size(); ++i)
            {
                const Vector3f& at = ps->position[i];
                ++children[at.x >= 1.0F ? 0 : at.y >= 1.0F ? 1 : 2];
            }
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.childrenPerParent, (float)children[k], c.tolerance) << c.name << ", parent " << k;
    }
}

// A floor from a transform's up axis, one particle falling onto it once: the
// collision sub-emitter's burst at time 0 fires once for the collision.
TEST_F(SubModuleTest, CollisionSubEmitter_FiresItsTimeZeroBurstOncePerCollision)
{
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& child = MakeSystem("Child");
    Zuvev::GameObject& floor = NewGameObject("Floor");
    floor.GetComponentTransform().SetPosition(Vector3f(0.0F, -1.0F, 0.0F));
    SetLifetime(parent, 10.0F);
    SetLifetime(child, 10.0F);
    ParticleSystemEmissionData& burst = child.GetEmissionModule().GetEmissionData();
    burst.burstTime[0] = 0.0F;
    burst.burstParticleCount[0] = burst.burstParticleMaxCount[0] = 5;
    burst.burstCount = 1;
    CollisionModule& collision = parent.GetCollisionModule();
    collision.SetEnabled(true);
    collision.planes[0] = &floor.GetComponentTransform();
    collision.m_Bounce.SetScalar(0.5F);
    parent.GetSubModule().SetEnabled(true);
    parent.GetSubModule().subEmitterCollision = &child;
    parent.Play(false);
    parent.Emit(1);
    parent.GetParticles().velocity[0] = Vector3f(0.0F, -4.0F, 0.0F);
    for (int step = 0; step < 30; ++step)
        ParticleSystem::Update(parent, 0.02F, false, false, 0);
    ASSERT_EQ(1u, parent.GetParticleCount());
    EXPECT_GT(parent.GetParticles().velocity[0].y, 0.0F) << "bounced off the floor once and rising";
    EXPECT_GE(parent.GetParticles().position[0].y, -1.0F);
    EXPECT_EQ(5u, child.GetStagingParticles().array_size() + child.GetParticleCount());
}
