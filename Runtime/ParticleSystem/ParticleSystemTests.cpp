#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>

#include "Platform/Clock/PlatformClock.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/ScopedJobWorkers.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleBenchmarkCurves.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Terrain/WindZoneTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // A scene where the tests may also add wind zones.
    class ParticleSystemTest : public WindZoneTest
    {
    protected:
        void SetUp() override
        {
            WindZoneTest::SetUp();
            ParticleTest::StartTimeAtZero();
        }
        void TearDown() override
        {
            ParticleSystem::SyncJobs();
            for (Object* object : m_Detached)
                DestroySingleObject(object);
            WindZoneTest::TearDown();
        }
        std::vector<Object*> m_Detached;

        // Added in a playing world, the system plays on awake: stopped again
        // here, as one whose object was switched off.
        ParticleSystem& MakeSystem(const char* name = "Smoke", Transform* parent = nullptr)
        {
            Zuvev::GameObject& go = NewGameObject(name, parent);
            ParticleSystem& system = Add<ParticleSystem>(go, ParticleSystem::GetClassIDStatic());
            system.Deactivate(Zuvev::kDeactivateNormal);
            system.GetReadOnlyState().randomSeed = 1234;
            system.GetReadOnlyState().playOnAwake = false;
            // Particles start at the emitter unless a test gives a shape.
            system.GetShapeModule().SetEnabled(false);
            ResetSeeds(system);
            return system;
        }
        // A system on no game object (a loaded one before its object is linked), destroyed at the end.
        ParticleSystem& MakeDetached()
        {
            Object* object = Object::Produce(ParticleSystem::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
            m_Detached.push_back(object);
            return *static_cast<ParticleSystem*>(object);
        }
        static void ResetSeeds(ParticleSystem& system)
        {
            system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
            system.GetEmissionModule().ResetSeed(system.GetReadOnlyState());
            system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
        }
        static void SetRate(ParticleSystem& system, float rate)
        {
            system.GetEmissionModule().SetEnabled(true);
            system.GetEmissionModule().GetEmissionData().rate.minMaxState = kMMCScalar;
            system.GetEmissionModule().GetEmissionData().rate.SetScalar(rate);
        }
        static void AddBurst(ParticleSystem& system, float time, uint16_t count)
        {
            ParticleSystemEmissionData& data = system.GetEmissionModule().GetEmissionData();
            data.burstTime[data.burstCount] = time;
            data.burstParticleCount[data.burstCount] = count;
            data.burstParticleMaxCount[data.burstCount] = count;
            ++data.burstCount;
        }
        static void SetLifetime(ParticleSystem& system, float seconds)
        {
            system.GetInitialModule().startLifetime.minMaxState = kMMCScalar;
            system.GetInitialModule().startLifetime.SetScalar(seconds);
        }
        void Frame(double seconds)
        {
            m_Clock->AdvanceSeconds(seconds);
            GetTimeManager().Update();
            ParticleSystem::BeginUpdateAll();
            ParticleSystem::EndUpdateAll();
        }

        ScopedManualTimeSource m_Clock;
    };

    bool IsListed(const ParticleSystem& system)
    {
        const dynamic_array<ParticleSystem*>& list = ParticleSystem::GetActiveSystems();
        return system.GetManagerIndex() >= 0 && (size_t)system.GetManagerIndex() < list.size() && list[system.GetManagerIndex()] == &system;
    }
}

// ------------------------------------------------------------------ component

TEST_F(ParticleSystemTest, Reset_GivesTheDefaults)
{
    ParticleSystem& system = MakeSystem();
    system.SmartReset();
    const ParticleSystemReadOnlyState& ro = system.GetReadOnlyState();
    EXPECT_EQ(5.0F, ro.lengthInSec);
    EXPECT_EQ(1.0F, ro.speed);
    EXPECT_TRUE(ro.looping);
    EXPECT_FALSE(ro.prewarm);
    EXPECT_TRUE(ro.playOnAwake);
    EXPECT_TRUE(ro.moveWithTransform);
    EXPECT_EQ(1, ro.scalingMode);
    EXPECT_EQ(0u, ro.randomSeed);
    EXPECT_EQ(0.0F, ro.startDelay.scalar);
    EXPECT_EQ(InitialModule().maxNumParticles, system.GetInitialModule().maxNumParticles);
    EXPECT_FALSE(system.GetSubModule().GetEnabled());
    EXPECT_TRUE(system.GetState().needRestart);
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_EQ(-1, system.GetManagerIndex());
}

// The slot it gets is checked where class 199 is the player's renderer (Game/Car/CarTests.cpp).
TEST_F(ParticleSystemTest, AddRenderer_AddsOneOnlyWhereThereIsNone)
{
    auto renderers = [](const Zuvev::GameObject& go) {
        int n = 0;
        for (int i = 0; i < go.GetComponentCount(); ++i)
            n += go.GetComponentClassIDAtIndex(i) == ParticleSystemRenderer::GetClassIDStatic() ? 1 : 0;
        return n;
    };
    // Added by the system's reset; a second call and a second reset add none.
    ParticleSystem& system = MakeSystem();
    Zuvev::GameObject& go = system.GetGameObject();
    ASSERT_EQ(1, renderers(go));
    LogCapture log;
    system.AddParticleSystemRenderer();
    system.SmartReset();
    EXPECT_EQ(1, renderers(go));

    // Without a game object there is nothing to add to.
    MakeDetached().AddParticleSystemRenderer();
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

namespace
{
    // The first fields of the old layout: a float delay, no scaling mode,
    // the inherited velocity inside the initial module.
    struct OldInitialModule
    {
        float inheritVelocity = 0.0F;
        static const char* GetTypeString() { return "InitialModule"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(inheritVelocity, "inheritVelocity");
        }
    };
    struct OldSystem
    {
        float lengthInSec = 2.0F;
        float startDelay = 0.75F;
        OldInitialModule initial;
        static const char* GetTypeString() { return "ParticleSystem"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(lengthInSec, "lengthInSec");
            transfer.Transfer(startDelay, "startDelay");
            transfer.Transfer(initial, "InitialModule");
        }
    };

    void ReadOld(ParticleSystem& system, OldSystem& old)
    {
        TypeTree tree;
        GenerateTypeTreeOf(old, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(old);
        ObjectFields<ParticleSystem> fields{system};
        SafeReadFromBytes(bytes, tree, fields);
    }
}

TEST_F(ParticleSystemTest, VersionOneData_FloatDelay_ShapeScaling_InheritVelocityModule)
{
    ParticleSystem& system = MakeDetached();
    OldSystem old;
    old.initial.inheritVelocity = 0.5F;
    ReadOld(system, old);
    EXPECT_EQ(2.0F, system.GetReadOnlyState().lengthInSec);
    EXPECT_EQ(0.75F, system.GetReadOnlyState().startDelay.scalar);
    EXPECT_EQ(2, system.GetReadOnlyState().scalingMode);
    EXPECT_TRUE(system.GetState().transformChangedPending);
    const InheritVelocityModule& inherit = system.GetInheritVelocityModule();
    EXPECT_TRUE(inherit.GetEnabled());
    EXPECT_EQ(kMMCScalar, inherit.m_Curve.minMaxState);
    EXPECT_EQ(0.5F, inherit.m_Curve.scalar);

    ParticleSystem& plain = MakeDetached();
    OldSystem none;
    ReadOld(plain, none);
    EXPECT_FALSE(plain.GetInheritVelocityModule().GetEnabled());
}

TEST_F(ParticleSystemTest, Load_ClampsTheMainSettings_AndEveryKindRoundTrips)
{
    struct Case
    {
        float length, speed, delay;
        float expectedLength, expectedSpeed, expectedDelay;
    };
    const Case cases[] = {{0.0F, -2.0F, -1.0F, 0.1F, 0.0F, 0.0F}, {1e9F, 3.0F, 0.5F, 100000.0F, 3.0F, 0.5F}};
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeDetached();
        system.GetReadOnlyState().lengthInSec = c.length;
        system.GetReadOnlyState().speed = c.speed;
        system.GetReadOnlyState().startDelay.scalar = c.delay;
        system.GetReadOnlyState().scalingMode = 0;
        SetRate(system, 7.0F);
        ObjectFields<ParticleSystem> source{system};
        ParticleSystem& read = MakeDetached();
        ObjectFields<ParticleSystem> target{read};
        const std::vector<uint8_t> bytes = WriteToBytes(source);
        EXPECT_EQ(bytes.size(), ReadFromBytes<false>(bytes, target));
        EXPECT_EQ(c.expectedLength, read.GetReadOnlyState().lengthInSec);
        EXPECT_EQ(c.expectedSpeed, read.GetReadOnlyState().speed);
        EXPECT_EQ(c.expectedDelay, read.GetReadOnlyState().startDelay.scalar);
        EXPECT_EQ(0, read.GetReadOnlyState().scalingMode);
        EXPECT_TRUE(read.GetState().transformChangedPending) << "the scaling mode changed";
        EXPECT_TRUE(read.GetState().invalidateProcedural);
        EXPECT_EQ(7.0F, read.GetEmissionModule().GetEmissionData().rate.scalar);

        // The tolerant reader over the system's own tree.
        TypeTree tree;
        GenerateTypeTreeOf(source, tree);
        ParticleSystem& safe = MakeDetached();
        ObjectFields<ParticleSystem> safeTarget{safe};
        EXPECT_EQ(bytes.size(), SafeReadFromBytes(bytes, tree, safeTarget));
        EXPECT_EQ(c.expectedLength, safe.GetReadOnlyState().lengthInSec);
        EXPECT_EQ(7.0F, safe.GetEmissionModule().GetEmissionData().rate.scalar);
    }
}

TEST_F(ParticleSystemTest, TypeTree_ListsTheSeventeenModulesInOrder)
{
    ParticleSystem& system = MakeDetached();
    ObjectFields<ParticleSystem> fields{system};
    TypeTree tree;
    GenerateTypeTreeOf(fields, tree);
    const char* const modules[] = {"InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule", "ColorModule",
                                   "UVModule", "VelocityModule", "InheritVelocityModule", "ForceModule", "ExternalForcesModule",
                                   "ClampVelocityModule", "SizeBySpeedModule", "RotationBySpeedModule", "ColorBySpeedModule",
                                   "CollisionModule", "SubModule"};
    std::vector<std::string> names, types;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next())
    {
        names.push_back(child.Name().m_Str);
        types.push_back(child.Type().m_Str);
    }
    const std::vector<std::string> head = {"m_GameObject", "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm",
                                           "playOnAwake", "moveWithTransform", "scalingMode"};
    ASSERT_EQ(head.size() + std::size(modules), names.size());
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(head[i], names[i]);
    EXPECT_EQ("MinMaxCurve", types[2]);
    for (size_t i = 0; i < std::size(modules); ++i)
    {
        EXPECT_EQ(modules[i], names[head.size() + i]);
        EXPECT_EQ(modules[i], types[head.size() + i]);
    }
}

TEST_F(ParticleSystemTest, EmitterMatrix_FollowsTheScalingMode)
{
    Transform& parent = NewTransform("Parent");
    parent.SetLocalScale(Vector3f(2.0F, 3.0F, 4.0F));
    ParticleSystem& system = MakeSystem("Child", &parent);
    Transform& transform = system.GetComponentTransform();
    transform.SetLocalScale(Vector3f(0.5F, 0.5F, 0.5F));
    transform.SetLocalPosition(Vector3f(1.0F, 0.0F, 0.0F));
    const ParticleSystemState& state = system.GetState();

    system.GetReadOnlyState().scalingMode = 0;
    system.UpdateLocalToWorldMatrixAndScales();
    EXPECT_EQ(Vector3f(1.0F, 1.5F, 2.0F), state.emitterScale);
    EXPECT_EQ(Vector3f(1.0F, 1.0F, 1.0F), state.shapeScale);
    EXPECT_FLOAT_EQ(1.0F, state.localToWorld.MultiplyVector3(Vector3f(1.0F, 0.0F, 0.0F)).x);
    EXPECT_FLOAT_EQ(2.0F, state.localToWorld.GetPosition().x);

    system.GetReadOnlyState().scalingMode = 1;
    system.UpdateLocalToWorldMatrixAndScales();
    EXPECT_EQ(Vector3f(0.5F, 0.5F, 0.5F), state.emitterScale);
    EXPECT_EQ(Vector3f(1.0F, 1.0F, 1.0F), state.shapeScale);
    EXPECT_FLOAT_EQ(0.5F, state.localToWorld.MultiplyVector3(Vector3f(0.0F, 1.0F, 0.0F)).y);

    system.GetReadOnlyState().scalingMode = 2;
    system.UpdateLocalToWorldMatrixAndScales();
    EXPECT_EQ(Vector3f(1.0F, 1.0F, 1.0F), state.emitterScale);
    EXPECT_EQ(Vector3f(1.0F, 1.5F, 2.0F), state.shapeScale);
    EXPECT_FLOAT_EQ(1.0F, state.localToWorld.MultiplyVector3(Vector3f(0.0F, 0.0F, 1.0F)).z);
}

TEST_F(ParticleSystemTest, Reparenting_CopiesTheRootsPlayOnAwakeDownTheChain)
{
    ParticleSystem& root = MakeSystem("Root");
    root.GetReadOnlyState().playOnAwake = true;
    ParticleSystem& child = MakeSystem("Child");
    ParticleSystem& grandChild = MakeSystem("GrandChild", &child.GetComponentTransform());
    child.GetComponentTransform().SetParent(&root.GetComponentTransform(), Transform::kKeepLocalValues);
    EXPECT_TRUE(child.GetReadOnlyState().playOnAwake);
    EXPECT_TRUE(grandChild.GetReadOnlyState().playOnAwake);
}

TEST_F(ParticleSystemTest, SharedData_OutlivesTheSystemWhileReferenced)
{
    ParticleSystem& system = MakeSystem();
    system.Emit(5);
    ParticleSystemSharedData* shared = system.GetSharedData();
    shared->AddReference();
    DestroyObjectHighLevel(&system, false);
    // Still readable (ASan would flag a freed block); the last release frees it (LeakSanitizer would flag a leak).
    EXPECT_EQ(1, shared->particles.refCount);
    EXPECT_EQ(0u, shared->particles.array_size()) << "cleared when destroyed";
    EXPECT_EQ(InitialModule().maxNumParticles, shared->initialModule->maxNumParticles);
    EXPECT_FALSE(shared->colorModule->GetEnabled());
    ParticleSystemSharedData::Release(shared);
}

TEST_F(ParticleSystemTest, Registration_InstallsSlotsCallbacksAndInterface)
{
    EXPECT_EQ(&ParticleSystem::BeginUpdateAll, gPlayerLoopCallbacks.ParticleSystemBeginUpdateAll);
    EXPECT_EQ(&ParticleSystem::EndUpdateAll, gPlayerLoopCallbacks.ParticleSystemEndUpdateAll);
    EXPECT_NE(nullptr, GetParticleSystemManagerPtr());
    EXPECT_TRUE(Zuvev::GameObject::GetMessageHandler().HasMessageCallback(ParticleSystem::GetClassIDStatic(), kTransformChanged.messageID));
    RegisterModule_ParticleSystem();
    ModuleManager::Get().GetSetupCallbacks().Invoke();
    ASSERT_NE(nullptr, GetIParticleSystem());
    GetIParticleSystem()->SyncJobs();
}

// ------------------------------------------------------------------ emission and start

TEST_F(ParticleSystemTest, AddNewParticles_StopsAtTheCap)
{
    ParticleSystemParticles ps;
    ps.array_resize(8);
    EXPECT_EQ(8u, ParticleSystem::AddNewParticles(ps, 5, 10));
    EXPECT_EQ(10u, ps.array_size());
    EXPECT_EQ(10u, ParticleSystem::AddNewParticles(ps, 5, 10));
    EXPECT_EQ(10u, ps.array_size());
}

TEST_F(ParticleSystemTest, ContinuousParticles_AreSpreadOverTheStep_BurstsAreNot)
{
    ParticleSystem& system = MakeSystem();
    SetLifetime(system, 10.0F);
    system.GetInitialModule().startSpeed.SetScalar(0.0F);
    ParticleSystemParticles& ps = system.GetParticles();
    ParticleSystemEmissionState emission;
    emission.particleSpacing = 0.2F;
    const size_t first = ParticleSystem::AddNewParticles(ps, 6, 1000);
    system.StartModules(emission, Vector3f(0.0F, 0.0F, 0.0F), Matrix4x4f(), ps, first, 0.1F, 0.0F, 0.0F, 5);
    ASSERT_EQ(6u, ps.array_size());
    const float expected[] = {0.0F, 0.02F, 0.04F, 0.06F, 0.08F, 0.0F};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(expected[i], ps.lifetime[i] * 0.01F * 10.0F, 1e-5F) << i;

    // World space: the emitter moves at 10 units/s; fraction 0.5 of a 0.02 s
    // step starts 0.1 behind, plus 0.2 per remaining whole step.
    system.GetReadOnlyState().moveWithTransform = false;
    ps.array_resize(0);
    ParticleSystemEmissionState half;
    half.particleSpacing = 0.5F;
    half.toEmitAccumulator = 1.0F;
    ParticleSystem::AddNewParticles(ps, 1, 1000);
    system.StartModules(half, Vector3f(10.0F, 0.0F, 0.0F), Matrix4x4f(), ps, 0, 0.02F, 0.0F, 2.0F, 1);
    EXPECT_NEAR(-0.1F - 0.4F, ps.position[0].x, 1e-5F);
}

TEST_F(ParticleSystemTest, DeathSubEmitter_RecordsOneCommand_PlaybackCatchesUp)
{
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& death = MakeSystem("Death");
    SetLifetime(parent, 0.01F);
    SetRate(parent, 0.0F);
    AddBurst(death, 0.0F, 20);
    SetRate(death, 0.0F);
    SetLifetime(death, 5.0F);
    death.GetInitialModule().startSpeed.SetScalar(0.0F);
    parent.GetSubModule().SetEnabled(true);
    parent.GetSubModule().subEmitterDeath = &death;
    parent.GetComponentTransform().SetLocalPosition(Vector3f(3.0F, 0.0F, 0.0F));
    parent.GetInitialModule().startSpeed.SetScalar(2.0F);
    parent.Emit(1);

    parent.GetState().recordSubEmits = true;
    ParticleSystem::Update0(parent, 0.02F, false);
    ASSERT_GT(parent.GetState().maxNumCachedSubDataCommands, 0);
    parent.GetState().playing = true;
    ParticleSystem::Update1(parent, parent.GetParticles(), 0.02F, false, false, 0);
    ASSERT_EQ(1, parent.GetState().numCachedSubDataCommands);
    const SubEmitterEmitCommand command = parent.GetState().subEmitterCommands[0];
    EXPECT_EQ(kParticleSystemSubTypeDeath, command.subEmitterType);
    EXPECT_EQ(20, command.particlesToEmit);
    EXPECT_NEAR(3.0F, command.position.x, 0.1F);
    EXPECT_GT(Magnitude(command.velocity), 0.0F);
    EXPECT_TRUE(death.GetState().isSubEmitter);
    ParticleSystem::Update2(parent);
    EXPECT_EQ(20u, death.GetParticleCount());
    EXPECT_TRUE(IsListed(death));

    // A command 0.05 s old at the fixed step of 0.02 s: two catch-up steps.
    SubEmitterEmitCommand old = command;
    old.timeAlive = 0.05F;
    death.Clear(false, true);
    death.Emit(old, kParticleSystemEmitDirect);
    ASSERT_EQ(20u, death.GetParticleCount());
    EXPECT_NEAR(0.04F, death.GetParticles().lifetime[0] * 0.01F * 5.0F, 1e-5F);
}

TEST_F(ParticleSystemTest, Play_OnASubEmitter_OnlyStartsItPlaying)
{
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& death = MakeSystem("Death");
    SetRate(death, 10.0F);
    parent.GetSubModule().SetEnabled(true);
    parent.GetSubModule().subEmitterDeath = &death;
    parent.GetState().recordSubEmits = true;
    ParticleSystem::Update0(parent, 0.02F, false);
    ASSERT_TRUE(death.GetState().isSubEmitter);
    ASSERT_TRUE(death.GetState().stopEmitting);
    ASSERT_FALSE(death.GetState().playing);
    ASSERT_FALSE(IsListed(death));

    // Its parent's commands emit for it: Play neither restarts its loop nor
    // lets it emit on its own.
    death.GetState().t = 0.3F;
    death.GetState().needRestart = false;
    death.Play(true);
    EXPECT_TRUE(death.GetState().playing);
    EXPECT_TRUE(death.GetState().needRestart);
    EXPECT_TRUE(death.GetState().stopEmitting);
    EXPECT_EQ(0.3F, death.GetState().t);
    EXPECT_TRUE(IsListed(death));

    // Already playing: nothing changes.
    death.GetState().needRestart = false;
    death.Play(true);
    EXPECT_FALSE(death.GetState().needRestart);
    EXPECT_TRUE(IsListed(death));
    ParticleSystem::Update2(parent);
}

TEST_F(ParticleSystemTest, CommandBuffer_DropsWhenFull_SkipsADestroyedSubEmitter)
{
    ParticleSystem& parent = MakeSystem("Parent");
    ParticleSystem& death = MakeSystem("Death");
    AddBurst(death, 0.0F, 1);
    SetRate(death, 0.0F);
    SetLifetime(parent, 0.001F);
    SetRate(parent, 0.0F);
    parent.GetSubModule().SetEnabled(true);
    parent.GetSubModule().subEmitterDeath = &death;
    parent.Emit(50);
    parent.GetState().recordSubEmits = true;
    ParticleSystem::Update0(parent, 0.02F, false);
    parent.GetState().maxNumCachedSubDataCommands = std::min(parent.GetState().maxNumCachedSubDataCommands, 3);
    ParticleSystem::Update1(parent, parent.GetParticles(), 0.02F, false, false, 0);
    EXPECT_EQ(3, parent.GetState().numCachedSubDataCommands);
    DestroyObjectHighLevel(&death, false);
    ParticleSystem::Update2(parent);   // the three commands are skipped
    EXPECT_EQ(0u, parent.GetParticleCount());
}

TEST_F(ParticleSystemTest, MaxActiveParticles_CountsOverlappingBursts)
{
    ParticleSystem& system = MakeSystem();
    SetRate(system, 0.0F);
    SetLifetime(system, 1.0F);
    AddBurst(system, 0.0F, 10);
    AddBurst(system, 0.5F, 10);
    AddBurst(system, 2.0F, 10);
    EXPECT_EQ(20, system.CalculateMaxActiveParticles());
}

// ------------------------------------------------------------------ active list

TEST_F(ParticleSystemTest, ActiveList_AddsOnce_RemovesByMovingTheLast)
{
    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    ParticleSystem& c = MakeSystem("C");
    const size_t before = ParticleSystem::GetActiveSystems().size();
    a.AddToManager();
    a.AddToManager();
    EXPECT_EQ(before + 1, ParticleSystem::GetActiveSystems().size());
    b.AddToManager();
    c.AddToManager();
    const int bIndex = b.GetManagerIndex();
    b.RemoveFromManager();
    b.RemoveFromManager();
    EXPECT_EQ(-1, b.GetManagerIndex());
    EXPECT_EQ(bIndex, c.GetManagerIndex());
    EXPECT_TRUE(IsListed(a) && IsListed(c));
    EXPECT_EQ(before + 2, ParticleSystem::GetActiveSystems().size());

    ParticleSystem& big = MakeSystem("Big");
    SetRate(big, 1e6F);
    SetLifetime(big, 10.0F);
    big.GetInitialModule().maxNumParticles = 100000;
    big.AddToManager();
    EXPECT_LE(big.GetParticles().position.capacity(), 50000u + 64u);
    ParticleSystem& small = MakeSystem("Small");
    SetRate(small, 1e6F);
    small.GetInitialModule().maxNumParticles = 7;
    small.AddToManager();
    EXPECT_LE(small.GetParticles().position.capacity(), 64u);
    a.RemoveFromManager();
    c.RemoveFromManager();
    big.RemoveFromManager();
    small.RemoveFromManager();
}

// ------------------------------------------------------------------ update loop

TEST_F(ParticleSystemTest, TimeStep_SplitsIntoEqualStepsOfAtMost30ms)
{
    EXPECT_FLOAT_EQ(0.025F, ParticleSystem::GetTimeStep(0.1F, false));
    EXPECT_FLOAT_EQ(0.03F, ParticleSystem::GetTimeStep(0.03F, false));
    EXPECT_FLOAT_EQ(GetTimeManager().GetFixedDeltaTime(), ParticleSystem::GetTimeStep(0.1F, true));

    ParticleSystem& system = MakeSystem();
    SetRate(system, 0.0F);
    system.Play(false);
    ParticleSystem::Update(system, 0.1F, false, false);
    EXPECT_NEAR(0.1F, system.GetState().t, 1e-6F);
    system.GetReadOnlyState().speed = 0.0F;
    ParticleSystem::Update(system, 0.1F, false, false);
    EXPECT_NEAR(0.1F, system.GetState().t, 1e-6F);

    // A speed no float step can eat ends the update with the backlog dropped.
    system.GetReadOnlyState().speed = 1e30F;
    ParticleSystem::Update(system, 0.1F, false, false);
    EXPECT_EQ(0.0F, system.GetState().accumulatedDt);
}

TEST_F(ParticleSystemTest, StartDelay_IsConsumedFirst)
{
    ParticleSystem& system = MakeSystem();
    SetRate(system, 0.0F);
    system.GetReadOnlyState().startDelay.SetScalar(0.5F);
    system.Play(false);
    ParticleSystem::Update(system, 0.3F, false, false);
    EXPECT_NEAR(0.2F, system.GetState().delayT, 1e-6F);
    EXPECT_EQ(0.0F, system.GetState().t);
    ParticleSystem::Update(system, 0.3F, false, false);
    EXPECT_EQ(0.0F, system.GetState().delayT);
    EXPECT_NEAR(0.09F, system.GetState().t, 1e-5F);
    EXPECT_NEAR(0.01F, system.GetState().accumulatedDt, 1e-5F);
}

TEST_F(ParticleSystemTest, Frames_NonLoopingSystemStops_ThenLeavesTheList)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().looping = false;
    system.GetReadOnlyState().lengthInSec = 1.0F;
    SetRate(system, 10.0F);
    SetLifetime(system, 0.5F);
    system.Play(false);
    ASSERT_TRUE(IsListed(system));
    for (int i = 0; i < 30; ++i)
        Frame(1.0 / 30.0);
    EXPECT_EQ(1.0F, system.GetState().t);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.GetState().needRestart);
    for (int i = 0; i < 30 && IsListed(system); ++i)
        Frame(1.0 / 30.0);
    EXPECT_FALSE(IsListed(system));
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_FALSE(system.GetState().playing);

    // Switched off, the system leaves the list.
    system.Play(false);
    ASSERT_TRUE(IsListed(system));
    system.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_FALSE(IsListed(system));
}

TEST_F(ParticleSystemTest, Frames_DeltaTimeZero_StartsNoJobAndChangesNothing)
{
    ParticleSystem& system = MakeSystem();
    SetRate(system, 50.0F);
    SetLifetime(system, 2.0F);
    system.Play(false);
    Frame(0.1);
    const size_t count = system.GetParticleCount();
    const float t = system.GetState().t;
    ASSERT_GT(count, 0u);

    // A paused game's frame: time scale 0.
    GetTimeManager().SetTimeScale(0.0F);
    m_Clock->AdvanceSeconds(0.1);
    GetTimeManager().Update();
    ASSERT_EQ(0.0F, GetTimeManager().GetDeltaTime());
    ParticleSystem::BeginUpdateAll();
    const ParticleSystemManager& manager = *GetParticleSystemManagerPtr();
    EXPECT_TRUE(manager.m_JobsFence.IsEmpty());
    EXPECT_TRUE(manager.m_CollisionJobsFence.IsEmpty());
    EXPECT_FALSE(manager.m_NeedsSync);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(count, system.GetParticleCount());
    EXPECT_EQ(t, system.GetState().t);
    EXPECT_TRUE(IsListed(system));

    // The next real frame goes on from there.
    GetTimeManager().SetTimeScale(1.0F);
    Frame(0.1);
    EXPECT_NEAR(t + 0.1F, system.GetState().t, 1e-4F);
}

TEST_F(ParticleSystemTest, Simulate_LongRestartRunsOnlyTheLifetime_AndMatchesATwin)
{
    auto make = [&](const char* name) -> ParticleSystem& {
        ParticleSystem& system = MakeSystem(name);
        system.GetReadOnlyState().lengthInSec = 2.0F;
        SetRate(system, 10.0F);
        SetLifetime(system, 3.0F);
        return system;
    };
    ParticleSystem& fast = make("Fast");
    fast.Simulate(1000.0F, true);
    EXPECT_FALSE(fast.GetState().playing);
    EXPECT_FALSE(fast.GetState().needRestart);
    ParticleSystem& slow = make("Slow");
    slow.Simulate(100.0F, true);
    // Steady state: rate × lifetime particles.
    EXPECT_NEAR(30.0, (double)fast.GetParticleCount(), 2.0);
    EXPECT_NEAR((double)slow.GetParticleCount(), (double)fast.GetParticleCount(), 1.0);
}

TEST_F(ParticleSystemTest, Prewarm_PrecisionFailureLogsAndClears_SubEmitterCycleEnds)
{
    // 1e7 s into a long loop: a fixed step no longer changes the time.
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().lengthInSec = 100000.0F;
    SetLifetime(system, 1.0F);
    LogCapture log;
    system.Simulate(1e7F, true);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(0u, log.Entries()[0].text.find(ParticleSystem::kPrewarmPrecisionMessage)) << log.Entries()[0].text;
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_TRUE(system.GetState().needRestart);

    ParticleSystem& a = MakeSystem("A");
    ParticleSystem& b = MakeSystem("B");
    a.GetSubModule().SetEnabled(true);
    a.GetSubModule().subEmitterBirth = &b;
    b.GetSubModule().SetEnabled(true);
    b.GetSubModule().subEmitterDeath = &a;
    SetLifetime(a, 1.0F);
    SetLifetime(b, 2.0F);
    float time = 0.0F;
    a.GetReadOnlyState().prewarm = true;
    EXPECT_TRUE(a.ComputePrewarmStartParameters(time, 10.0F));
    EXPECT_NEAR(3.0F, time, 0.03F);
}

// ------------------------------------------------------------------ playback

TEST_F(ParticleSystemTest, Emit_OnAStoppedSystem_StartsThemAtTheLoopTime)
{
    ParticleSystem& system = MakeSystem();
    system.Emit(0);
    system.Emit(-5);
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_FALSE(system.GetState().playing);
    system.GetState().localToWorld.SetPosition(Vector3f(9.0F, 9.0F, 9.0F));
    system.GetComponentTransform().SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));
    system.GetReadOnlyState().moveWithTransform = false;
    system.GetInitialModule().startSpeed.SetScalar(0.0F);
    system.Emit(10);
    EXPECT_EQ(10u, system.GetParticleCount());
    EXPECT_TRUE(system.GetState().playing);
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_EQ(Vector3f(1.0F, 2.0F, 3.0F), system.GetParticles().position[0]);
    EXPECT_EQ(Vector3f(9.0F, 9.0F, 9.0F), system.GetState().localToWorld.GetPosition()) << "restored";
    EXPECT_TRUE(IsListed(system));
    system.RemoveFromManager();
}

TEST_F(ParticleSystemTest, Simulate_PausesAtTheTime_PlayGoesOn_PastTheEndEmpties)
{
    ParticleSystem& system = MakeSystem();
    SetRate(system, 10.0F);
    system.Simulate(3.0F, true);
    EXPECT_NEAR(3.0F, system.GetState().t, 0.021F);
    EXPECT_FALSE(system.GetState().playing);
    system.Play(false);
    EXPECT_NEAR(3.0F, system.GetState().t, 0.021F) << "resumed, not restarted";
    system.RemoveFromManager();

    ParticleSystem& once = MakeSystem("Once");
    once.GetReadOnlyState().looping = false;
    once.GetReadOnlyState().lengthInSec = 1.0F;
    SetLifetime(once, 1.0F);
    SetRate(once, 10.0F);
    once.Simulate(10.0F, true);
    EXPECT_EQ(0u, once.GetParticleCount());
    EXPECT_TRUE(once.GetState().needRestart);
}

TEST_F(ParticleSystemTest, SetStartColor_KeepsTheMode_SetTimeIgnoresNaNAndWraps)
{
    ParticleSystem& system = MakeSystem();
    system.GetInitialModule().startColor.minMaxState = kMMGRandomBetweenTwoGradients;
    system.SetStartColor(ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F));
    EXPECT_EQ(kMMGRandomBetweenTwoGradients, system.GetInitialModule().startColor.minMaxState);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), system.GetInitialModule().startColor.maxColor);

    system.SetSecPosition(2.5F);
    EXPECT_EQ(2.5F, system.GetState().t);
    system.SetSecPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(2.5F, system.GetState().t);
    system.SetSecPosition(12.0F);
    EXPECT_FLOAT_EQ(2.0F, system.GetState().t);
    system.SetSecPosition(1e30F);
    EXPECT_GE(system.GetState().t, 0.0F);
    EXPECT_LT(system.GetState().t, 5.0F);
    system.GetReadOnlyState().looping = false;
    system.SetSecPosition(12.0F);
    EXPECT_EQ(5.0F, system.GetState().t);
    system.SetSecPosition(-1.0F);
    EXPECT_EQ(0.0F, system.GetState().t);
}

// ------------------------------------------------------------------ determinism and threads

namespace
{
    std::vector<uint8_t> Bytes(const ParticleSystemParticles& ps)
    {
        std::vector<uint8_t> bytes;
        auto add = [&](const auto& channel) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(channel.data());
            bytes.insert(bytes.end(), p, p + channel.size() * sizeof(channel[0]));
        };
        add(ps.position);
        add(ps.velocity);
        add(ps.lifetime);
        add(ps.randomSeed);
        add(ps.color);
        add(ps.size);
        return bytes;
    }

    // The particles of the systems in order, each system then taken off the list.
    std::vector<uint8_t> BytesTakingThemOffTheList(const std::vector<ParticleSystem*>& systems)
    {
        std::vector<uint8_t> bytes;
        for (ParticleSystem* system : systems)
        {
            const std::vector<uint8_t> b = Bytes(system->GetParticles());
            bytes.insert(bytes.end(), b.begin(), b.end());
            system->RemoveFromManager();
        }
        return bytes;
    }
}

TEST_F(ParticleSystemTest, Frames_SeededSystemsWithSubEmitters_GiveTheSameBytesEveryRun)
{
    auto run = [&]() {
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 8; ++i)
        {
            ParticleSystem& system = MakeSystem("Seeded");
            system.GetReadOnlyState().randomSeed = 100 + (uint32_t)i;
            ResetSeeds(system);
            SetRate(system, 30.0F + (float)i);
            SetLifetime(system, 0.5F + 0.1F * (float)i);
            system.GetReadOnlyState().moveWithTransform = (i % 2) == 0;
            systems.push_back(&system);
        }
        for (int i = 0; i < 8; i += 2)
        {
            systems[i]->GetSubModule().SetEnabled(true);
            systems[i]->GetSubModule().subEmitterDeath = systems[i + 1];
            AddBurst(*systems[i + 1], 0.0F, 3);
        }
        for (ParticleSystem* system : systems)
            system->Play(false);
        for (int frame = 0; frame < 300; ++frame)
            Frame(1.0 / 64.0);
        return BytesTakingThemOffTheList(systems);
    };
    std::vector<uint8_t> withWorkers, onThisThread, again;
    {
        ScopedJobWorkers workers(3);
        withWorkers = run();
    }
    StartTimeManagerAtZero(GetTimeManager());
    onThisThread = run();
    {
        ScopedJobWorkers workers(3);
        StartTimeManagerAtZero(GetTimeManager());
        again = run();
    }
    EXPECT_FALSE(withWorkers.empty());
    EXPECT_TRUE(withWorkers == onThisThread);
    EXPECT_TRUE(withWorkers == again);
}

// Systems in a directional and a spherical wind, in world and local space:
// the same bytes with no worker, one and four.
TEST_F(ParticleSystemTest, Frames_SystemsInTheWind_GiveTheSameBytesOverZeroOneAndFourWorkers)
{
    AddZone(WindZone::Directional, Vector3f(0.0F, 0.0F, 0.0F), 0.7F);
    WindZone& gust = AddZone(WindZone::Spherical, Vector3f(1.0F, 2.0F, 0.5F), 3.0F, 4.0F);
    gust.pulseMagnitude = 0.6F;
    gust.pulseFrequency = 1.3F;
    auto run = [&](int workerCount) {
        ScopedJobWorkers workers(workerCount);
        StartTimeManagerAtZero(GetTimeManager());
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i)
        {
            ParticleSystem& system = MakeSystem("Blown");
            system.GetReadOnlyState().randomSeed = 300 + (uint32_t)i;
            system.GetShapeModule().SetEnabled(true);
            ResetSeeds(system);
            SetRate(system, 40.0F);
            SetLifetime(system, 1.5F);
            system.GetReadOnlyState().moveWithTransform = (i % 2) == 0;
            system.GetComponentTransform().SetPosition(Vector3f((float)i - 2.0F, 0.0F, 0.0F));
            system.GetExternalForcesModule().SetEnabled(true);
            system.GetExternalForcesModule().multiplier = 0.5F + 0.25F * (float)i;
            system.Play(false);
            systems.push_back(&system);
        }
        // Frames of 0.07 s take three passes each.
        for (int frame = 0; frame < 60; ++frame)
            Frame(0.07);
        return BytesTakingThemOffTheList(systems);
    };
    const std::vector<uint8_t> none = run(0);
    EXPECT_FALSE(none.empty());
    EXPECT_TRUE(none == run(1));
    EXPECT_TRUE(none == run(4));
}

// A spherical zone that only particles born in a frame's first pass reach:
// the frame's later passes find them in the bounds, which the frame before
// left empty, far away.
TEST_F(ParticleSystemTest, ExternalForces_BoundsAreRecomputedBetweenPasses)
{
    AddZone(WindZone::Spherical, Vector3f(101.0F, 0.0F, 0.0F), 10.0F, 5.0F);
    ParticleSystem& system = MakeSystem("Blown");
    system.GetComponentTransform().SetPosition(Vector3f(100.0F, 0.0F, 0.0F));
    system.GetReadOnlyState().moveWithTransform = false;
    system.GetEmissionModule().GetEmissionData().rate.SetScalar(0.0F);
    AddBurst(system, 0.03F, 5);
    SetLifetime(system, 10.0F);
    system.GetInitialModule().startSpeed.SetScalar(0.0F);
    system.GetInitialModule().gravityModifier = 0.0F;
    system.GetExternalForcesModule().SetEnabled(true);
    system.Play(false);
    Frame(0.025);
    ASSERT_EQ(0u, system.GetParticleCount());
    // Four passes of 0.025 s: the burst at the end of the first.
    Frame(0.1);
    ASSERT_EQ(5u, system.GetParticleCount());
    for (size_t i = 0; i < 5; ++i)
    {
        const Vector3f velocity = system.GetParticles().velocity[i];
        // Three passes pulled towards the centre 1 away (and drawn a little closer meanwhile).
        EXPECT_NEAR(3.0F * 10.0F * (1.0F - 0.04F) * 0.025F, velocity.x, 1e-3F) << i;
        EXPECT_EQ(0.0F, velocity.y) << i;
    }
    system.RemoveFromManager();
}

TEST_F(ParticleSystemTest, DestroyInsideTheJobWindow_CompletesTheJobFirst)
{
    ScopedJobWorkers workers(2);
    ParticleSystem& system = MakeSystem();
    SetRate(system, 1000.0F);
    system.Play(false);
    m_Clock->AdvanceSeconds(1.0 / 60.0);
    GetTimeManager().Update();
    ParticleSystem::BeginUpdateAll();
    DestroyObjectHighLevel(&system, false);
    ParticleSystem::EndUpdateAll();
    SUCCEED();
}

TEST_F(ParticleSystemTest, Procedural_MatchesIncrementalSteps_ASubModuleIsNeverProcedural)
{
    auto make = [&](const char* name) -> ParticleSystem& {
        ParticleSystem& system = MakeSystem(name);
        SetRate(system, 10.0F);
        SetLifetime(system, 4.0F);
        system.GetInitialModule().startSpeed.SetScalar(2.0F);
        system.GetInitialModule().gravityModifier = 0.0F;
        return system;
    };
    ParticleSystem& procedural = make("Procedural");
    procedural.Simulate(3.0F, true);
    ParticleSystem& incremental = make("Incremental");
    ResetSeeds(incremental);
    incremental.Play(false);
    incremental.GetState().emissionState.toEmitAccumulator = procedural.GetState().emissionState.toEmitAccumulator;
    ParticleSystem::Update(incremental, 3.0F, true, false);
    ASSERT_GT(procedural.GetParticleCount(), 20u);
    ASSERT_EQ(incremental.GetParticleCount(), procedural.GetParticleCount());
    for (size_t i = 0; i < procedural.GetParticleCount(); ++i)
    {
        EXPECT_NEAR(incremental.GetParticles().position[i].z, procedural.GetParticles().position[i].z, 1e-3F) << i;
        EXPECT_NEAR(incremental.GetParticles().lifetime[i], procedural.GetParticles().lifetime[i], 1e-2F) << i;
    }

    EXPECT_TRUE(procedural.DetermineSupportsProcedural());
    procedural.GetSubModule().SetEnabled(true);
    EXPECT_FALSE(procedural.DetermineSupportsProcedural());
}

TEST_F(ParticleSystemTest, CollisionJobs_AreCompleteWhenBeginUpdateAllReturns_AScriptCallSeesCompletedData)
{
    ScopedJobWorkers workers(2);
    ParticleSystem& colliding = MakeSystem("Colliding");
    colliding.GetCollisionModule().SetEnabled(true);
    SetRate(colliding, 100.0F);
    colliding.Play(false);
    ParticleSystem& other = MakeSystem("Other");
    SetRate(other, 100.0F);
    other.Play(false);
    m_Clock->AdvanceSeconds(0.25);
    GetTimeManager().Update();
    ParticleSystem::BeginUpdateAll();
    EXPECT_GT(colliding.GetState().t, 0.0F) << "its job ran before BeginUpdateAll returned";
    // What a script call does first: the other job is complete after it.
    ParticleSystem::SyncJobs();
    EXPECT_GT(other.GetParticleCount(), 0u);
    other.Emit(3);
    ParticleSystem::EndUpdateAll();
    colliding.RemoveFromManager();
    other.RemoveFromManager();
}

// ------------------------------------------------------------------ bounds, culling, ray budgets

namespace
{
    ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        ParticleSystemRenderer* renderer = system.GetRenderer();
        EXPECT_NE(nullptr, renderer);
        return *renderer;
    }

    // One particle at the origin of size 1, the particle path of the bounds.
    void OneParticleAtTheOrigin(ParticleSystem& system)
    {
        system.GetState().invalidateProcedural = true;
        ParticleTest::ResizeParticles(system.GetParticles(), 1);
        system.GetInitialModule().startSize.minMaxState = kMMCScalar;
        system.GetInitialModule().startSize.SetScalar(1.0F);
    }
}

TEST_F(ParticleSystemTest, Bounds_EmptyFarAway_OneParticlePadded_StretchedTail_PivotMargin)
{
    ParticleSystem& system = MakeSystem();
    ParticleSystem::UpdateBounds(system, system.GetParticles(), system.GetState());
    EXPECT_EQ(Vector3f(3.4e19F, 3.4e19F, 3.4e19F), system.GetState().minMaxAABB.m_Min);
    EXPECT_EQ(Vector3f(3.4e19F, 3.4e19F, 3.4e19F), system.GetState().minMaxAABB.m_Max);

    OneParticleAtTheOrigin(system);
    ParticleSystem::UpdateBounds(system, system.GetParticles(), system.GetState());
    EXPECT_EQ(Vector3f(-0.71F, -0.71F, -0.71F), system.GetState().minMaxAABB.m_Min);
    EXPECT_EQ(Vector3f(0.71F, 0.71F, 0.71F), system.GetState().minMaxAABB.m_Max);

    // The tail of a stretched particle: −v·0.5 − v̂·2·1.
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetRenderMode(kParticleSystemRenderModeStretch);
    renderer.GetDataForWriting().velocityScale = 0.5F;
    renderer.GetDataForWriting().lengthScale = 2.0F;
    system.GetParticles().velocity[0] = Vector3f(0.0F, 0.0F, 2.0F);
    ParticleSystem::UpdateBounds(system, system.GetParticles(), system.GetState());
    EXPECT_NEAR(-3.71F, system.GetState().minMaxAABB.m_Min.z, 1e-3F);
    EXPECT_NEAR(0.71F, system.GetState().minMaxAABB.m_Max.z, 1e-5F);

    // The pivot's largest component widens every side.
    renderer.SetRenderMode(kParticleSystemRenderModeBillboard);
    renderer.GetDataForWriting().pivot = Vector3f(0.1F, -0.5F, 0.2F);
    ParticleSystem::UpdateBounds(system, system.GetParticles(), system.GetState());
    EXPECT_NEAR(1.21F, system.GetState().minMaxAABB.m_Max.x, 1e-5F);
    EXPECT_NEAR(-1.21F, system.GetState().minMaxAABB.m_Min.y, 1e-5F);
}

TEST_F(ParticleSystemTest, Bounds_ProceduralBoxOfAConeWithGravityAndVelocity_HoldsEveryParticleOfItsLife)
{
    ParticleBenchmarkCurves::EarthGravity gravity;
    SetIPhysics(&gravity);
    for (uint32_t seed = 1; seed <= 200; ++seed)
    {
        ParticleSystem& system = MakeSystem("Cone");
        system.GetReadOnlyState().randomSeed = seed;
        system.GetReadOnlyState().lengthInSec = 1.0F;
        SetRate(system, 20.0F);
        SetLifetime(system, 1.5F);
        system.GetInitialModule().gravityModifier = 0.5F;
        system.GetShapeModule().SetEnabled(true);
        system.GetShapeModule().type = kShapeCone;
        system.GetVelocityModule().SetEnabled(true);
        system.GetVelocityModule().x.minMaxState = kMMCScalar;
        system.GetVelocityModule().x.SetScalar(1.5F);
        ResetSeeds(system);
        for (float t : {0.4F, 1.3F, 2.2F})
        {
            system.Simulate(t, true);
            ASSERT_TRUE(system.CheckSupportsProcedural());
            const MinMaxAABB box = system.GetState().minMaxAABB;
            const ParticleSystemParticles& ps = system.GetParticles();
            for (size_t i = 0; i < ps.array_size(); ++i)
                ASSERT_TRUE(box.IsInside(ps.position[i])) << "seed " << seed << " time " << t << " particle " << i;
        }
        DestroyObjectHighLevel(&system.GetGameObject());
    }
    SetIPhysics(nullptr);
}

TEST_F(ParticleSystemTest, Bounds_TheRenderersWorldBoundsAreTheSystemsLastReport)
{
    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().moveWithTransform = true;
    system.GetGameObject().GetComponentTransform().SetPosition(Vector3f(4.0F, 0.0F, 0.0F));
    SetRate(system, 30.0F);
    system.Play();
    Frame(0.1);
    Frame(0.1);
    ASSERT_GT(system.GetParticleCount(), 0u);
    ParticleSystemRenderer& renderer = RendererOf(system);
    const AABB reported = ParticleSystemRenderer::CalculateLocalBounds(system);
    EXPECT_NEAR(4.0F, reported.GetCenter().x, 1.0F) << "the local box moved into world space";
    AABB world;
    renderer.GetWorldAABB(world);
    EXPECT_EQ(reported.GetCenter(), world.GetCenter());
    EXPECT_EQ(reported.GetExtent(), world.GetExtent());
}

TEST_F(ParticleSystemTest, Culling_OnlyProceduralSystems_ACulledOneRunsNoJob_PlayCullsAgain)
{
    auto make = [&](const char* name, bool local) -> ParticleSystem& {
        ParticleSystem& system = MakeSystem(name);
        system.GetReadOnlyState().moveWithTransform = local;
        SetRate(system, 20.0F);
        system.Play();
        Frame(0.1);
        Renderer::UpdateAllRenderersInternal(true);
        return system;
    };
    ParticleSystem& procedural = make("Procedural", true);
    ParticleSystem& world = make("World", false);
    ASSERT_TRUE(RendererOf(procedural).IsInScene());
    RendererOf(procedural).RendererBecameInvisible();
    RendererOf(world).RendererBecameInvisible();
    EXPECT_TRUE(procedural.GetState().culled);
    EXPECT_EQ(0u, procedural.GetParticleCount());
    EXPECT_TRUE(procedural.GetState().playing);
    EXPECT_FALSE(IsListed(procedural));
    EXPECT_FALSE(world.GetState().culled);
    EXPECT_TRUE(IsListed(world));
    const float t = procedural.GetState().t;
    Frame(0.1);
    EXPECT_EQ(t, procedural.GetState().t) << "a culled system does no work";
    EXPECT_GT(world.GetParticleCount(), 0u);
    procedural.Play();
    EXPECT_TRUE(procedural.GetState().culled);
    EXPECT_FALSE(IsListed(procedural));
}

TEST_F(ParticleSystemTest, Culling_SeenAgain_CatchesUpWithATwin_OrFinishedIsClearedForRestart)
{
    auto make = [&](const char* name, bool looping, float length, float lifetime) -> ParticleSystem& {
        ParticleSystem& system = MakeSystem(name);
        system.GetReadOnlyState().looping = looping;
        system.GetReadOnlyState().lengthInSec = length;
        SetRate(system, 10.0F);
        SetLifetime(system, lifetime);
        ResetSeeds(system);
        system.Play();
        return system;
    };
    ParticleSystem& culled = make("Culled", true, 2.0F, 3.0F);
    ParticleSystem& twin = make("Twin", true, 2.0F, 3.0F);
    ParticleSystem& finite = make("Finite", false, 2.0F, 1.0F);
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    Renderer::UpdateAllRenderersInternal(true);
    RendererOf(culled).RendererBecameInvisible();
    RendererOf(finite).RendererBecameInvisible();
    ASSERT_TRUE(culled.GetState().culled);
    ASSERT_TRUE(finite.GetState().culled);
    for (int i = 0; i < 73; ++i)
        Frame(0.1);
    RendererOf(culled).RendererBecameVisible();
    RendererOf(finite).RendererBecameVisible();

    EXPECT_FALSE(culled.GetState().culled);
    EXPECT_TRUE(IsListed(culled));
    EXPECT_NEAR((double)twin.GetParticleCount(), (double)culled.GetParticleCount(), 1.0);
    std::vector<float> a(culled.GetParticles().lifetime.begin(), culled.GetParticles().lifetime.end());
    std::vector<float> b(twin.GetParticles().lifetime.begin(), twin.GetParticles().lifetime.end());
    std::sort(a.begin(), a.end(), std::greater<float>());
    std::sort(b.begin(), b.end(), std::greater<float>());
    // Within one step: 0.03 s of a 3 s life, in percent.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        EXPECT_NEAR(b[i], a[i], 1.01F) << i;

    EXPECT_EQ(0u, finite.GetParticleCount());
    EXPECT_TRUE(finite.GetState().needRestart);
    EXPECT_TRUE(finite.GetState().stopEmitting);
    EXPECT_EQ(0.0, finite.GetState().cullTime);
}

namespace
{
    // The current quality level's ray budget for the test's life.
    class ScopedRayBudget
    {
    public:
        explicit ScopedRayBudget(int budget)
        {
            m_Settings = static_cast<QualitySettings*>(Object::Produce(QualitySettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            QualitySettings::QualitySetting level;
            level.particleRaycastBudget = budget;
            m_Settings->SetQualitySettings({level}, 0);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Settings);
        }
        ~ScopedRayBudget()
        {
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Settings);
        }

    private:
        QualitySettings* m_Settings;
    };
}

TEST_F(ParticleSystemTest, RayBudgets_SharedEvenlyThenInListOrder_LowQualityCastsOneFrameInFive_HighCastsAll)
{
    ScopedRayBudget budget(300);
    auto make = [&](const char* name, size_t count, int quality) -> ParticleSystem& {
        ParticleSystem& system = MakeSystem(name);
        system.GetCollisionModule().SetEnabled(true);
        system.GetCollisionModule().type = 1;
        system.GetCollisionModule().quality = quality;
        ParticleTest::ResizeParticles(system.GetParticles(), count);
        system.AddToManager();
        return system;
    };
    ParticleSystem* medium[] = {&make("Ten", 10, 1), &make("Hundred", 100, 1), &make("Thousand", 1000, 1)};
    ParticleSystem::AssignRayBudgets();
    EXPECT_EQ(10, medium[0]->m_RayBudget);
    EXPECT_EQ(100, medium[1]->m_RayBudget);
    EXPECT_EQ(190, medium[2]->m_RayBudget);
    for (ParticleSystem* system : medium)
        system->GetCollisionModule().SetEnabled(false);

    ParticleSystem& low = make("Low", 50, 2);
    ParticleSystem& high = make("High", 70, 0);
    std::vector<int> casting;
    for (int frame = 0; frame < 15; ++frame)
    {
        ParticleSystem::AssignRayBudgets();
        if (low.m_RayBudget > 0)
            casting.push_back(frame);
        EXPECT_EQ(70, high.m_RayBudget);
    }
    EXPECT_EQ((std::vector<int>{4, 9, 14}), casting);
}

// ------------------------------------------------------------------ mesh shapes

// A script edits the mesh between the frame's jobs and their completion (as
// LateUpdate does): the mesh's messages wait for the jobs before the shape's
// table changes; deleting the mesh stops mesh emission.
TEST_F(ParticleSystemTest, MeshShape_EditedWhileTheJobsRun_RebuildsAfterThem_DeletedStopsMeshEmission)
{
    ScopedJobWorkers workers(2);
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    const Vector3f triangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(triangle, 3);
    const uint32_t indices[] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(indices, 3, 0, kPrimitiveTriangles));

    ParticleSystem& system = MakeSystem();
    system.GetReadOnlyState().moveWithTransform = false;
    SetRate(system, 300.0F);
    SetLifetime(system, 10.0F);
    system.GetInitialModule().startSpeed.SetScalar(0.0F);
    ShapeModule& shape = system.GetShapeModule();
    shape.SetEnabled(true);
    shape.type = kShapeMesh;
    shape.placementMode = 2;
    shape.m_Mesh = mesh;
    shape.UpdateCachedMesh();
    system.Play(false);
    for (int frame = 0; frame < 6; ++frame)
    {
        m_Clock->AdvanceSeconds(1.0 / 30.0);
        GetTimeManager().Update();
        ParticleSystem::BeginUpdateAll();
        // Scaled by 1 and 2 in turn: the particles of every frame lie in one of the two.
        const float scale = frame % 2 == 0 ? 2.0F : 1.0F;
        const Vector3f edited[] = {triangle[0] * scale, triangle[1] * scale, triangle[2] * scale};
        mesh->SetVertices(edited, 3);
        ParticleSystem::EndUpdateAll();
    }
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_GT(ps.array_size(), 0u);
    for (size_t i = 0; i < ps.array_size(); ++i)
    {
        const Vector3f& p = ps.position[i];
        EXPECT_EQ(0.0F, p.z);
        EXPECT_GE(p.x, -1e-6F);
        EXPECT_GE(p.y, -1e-6F);
        EXPECT_LE(p.x + p.y, 2.0F + 1e-5F);
    }
    EXPECT_FLOAT_EQ(0.5F, shape.GetTotalArea()) << "the last edit, scale 1";

    DestroySingleObject(mesh);
    EXPECT_EQ(nullptr, shape.GetCachedMesh());
    EXPECT_FALSE(shape.HoldsMeshData());
    const size_t before = ps.array_size();
    Frame(1.0 / 30.0);
    ASSERT_GT(ps.array_size(), before);
    for (size_t i = before; i < ps.array_size(); ++i)
        EXPECT_EQ(Vector3f(0, 0, 0), ps.position[i]) << "emitted at the origin";
}
