#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/Graphics/RenderersGLESTestFixture.h"
#include "Runtime/Misc/AddComponent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Clock/PlatformClock.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/RaycastModuleTestSupport.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/DataWriter/SerializedFileWriter.h"
#include <cstring>
#include <vector>

namespace
{
    // The test's emitter shape: particles at the origin with the offset
    // velocity, size 1, the emitter's maximum energy and white.
    class TestEmitter : public ParticleEmitter
    {
    public:
        TestEmitter(MemLabelIdentifier label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return new TestEmitter(label, mode); }
        void SetupParticles(ParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f&, int firstIndex) override
        {
            ++setupCalls;
            for (size_t i = (size_t)firstIndex; i < particles.size(); ++i)
            {
                Particle& p = particles[i];
                p.position = Vector3f(0, 0, 0);
                p.velocity = velocityOffset;
                p.size = 1.0F;
                p.rotation = 0.0F;
                p.angularVelocity = 0.0F;
                p.energy = p.startEnergy = m_MaxEnergy;
                p.color = ColorRGBA32(255, 255, 255, 255);
            }
        }
        int setupCalls = 0;
    };

    template<class T>
    Object* Produce(MemLabelIdentifier label, ObjectCreationMode mode) { return new T(label, mode); }

    // The player registers none of the three: the tests do, once per process.
    void RegisterLegacyClasses()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        EnsureAllClassesRegistered();
        Object::RegisterClass(ParticleAnimator::GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "ParticleAnimator",
                              (int)sizeof(ParticleAnimator), &Produce<ParticleAnimator>, false, false);
        Object::RegisterClass(WorldParticleCollider::GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "WorldParticleCollider",
                              (int)sizeof(WorldParticleCollider), &Produce<WorldParticleCollider>, false, false);
        Object::RegisterClass(ParticleEmitter::GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "ParticleEmitter",
                              (int)sizeof(TestEmitter), &TestEmitter::PRODUCE, false, false);
        Object::InitializeAllClasses();   // the derivation table with them
    }

    class LegacyParticlesTest : public SceneTest::SceneFixture
    {
    protected:
        void SetUp() override
        {
            RegisterLegacyClasses();
            SceneFixture::SetUp();
            ParticleTest::StartTimeAtZero();
            ResetLegacyParticleRandsForTests();
        }
        void TearDown() override
        {
            if (m_Calls != nullptr)
            {
                SetManagerPtrInContext(ManagerContext::kDelayedCallManager, nullptr);
                DestroySingleObject(m_Calls);
            }
            SceneFixture::TearDown();
        }

        TestEmitter& MakeEmitter(const char* name = "Sparks")
        {
            Zuvev::GameObject& go = NewGameObject(name);
            TestEmitter& emitter = Add<TestEmitter>(go, ParticleEmitter::GetClassIDStatic());
            emitter.m_Enabled = true;
            emitter.m_Emit = true;
            emitter.m_FirstFrame = true;
            emitter.m_MaxSize = 1.0F;
            return emitter;
        }
        ParticleAnimator& AddAnimator(ParticleEmitter& emitter)
        {
            return Add<ParticleAnimator>(emitter.GetGameObject(), ParticleAnimator::GetClassIDStatic());
        }
        static Particle MakeParticle(float energy, float startEnergy, float size = 1.0F)
        {
            Particle p;
            p.position = Vector3f(0, 0, 0);
            p.velocity = Vector3f(0, 0, 0);
            p.size = size;
            p.rotation = 0.0F;
            p.angularVelocity = 0.0F;
            p.energy = energy;
            p.startEnergy = startEnergy;
            p.color = ColorRGBA32(1, 2, 3, 4);
            return p;
        }

        ScopedManualTimeSource m_Clock;
        DelayedCallManager* m_Calls = nullptr;
    };
}

// ------------------------------------------------------------------ emitter

TEST_F(LegacyParticlesTest, OneShot_ReservesTheRoundedMaximum_AndBurstsOnlyWhileNoneLives)
{
    TestEmitter& emitter = MakeEmitter();
    AddAnimator(emitter).m_Damping = 1.0F;
    emitter.m_OneShot = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.4F;
    emitter.m_MaxEnergy = 0.25F;

    emitter.UpdateParticleSystem(0.1F);
    EXPECT_EQ(10u, emitter.GetParticles().capacity());
    EXPECT_EQ(10u, emitter.GetParticles().size()) << "(unsigned)(min(10.4, 10) + 0.5)";
    emitter.UpdateParticleSystem(0.1F);
    EXPECT_EQ(10u, emitter.GetParticles().size());
    EXPECT_EQ(1, emitter.setupCalls) << "no burst while particles live";
    emitter.UpdateParticleSystem(0.1F);   // the particles reach energy <= 0 here
    EXPECT_EQ(0u, emitter.GetParticles().size());
    emitter.UpdateParticleSystem(0.1F);
    EXPECT_EQ(10u, emitter.GetParticles().size());
    EXPECT_EQ(2, emitter.setupCalls);
}

TEST_F(LegacyParticlesTest, Continuous_CarriesTheFraction_FromFrameToFrame)
{
    TestEmitter& emitter = MakeEmitter();
    emitter.m_MinEmission = emitter.m_MaxEmission = 2.5F;
    emitter.m_MaxEnergy = 1.0F;
    const unsigned expected[] = { 0, 0, 0, 1, 1, 1, 1, 2 };
    const float fractions[] = { 0.25F, 0.5F, 0.75F, 0.0F };
    for (int frame = 0; frame < 8; ++frame)
    {
        emitter.UpdateParticleSystem(0.1F);
        EXPECT_EQ(expected[frame], emitter.GetParticles().size()) << "frame " << frame;
        if (frame < 4)
        {
            EXPECT_NEAR(fractions[frame], emitter.m_EmissionFrac, 1e-6F) << "frame " << frame;
        }
    }
    EXPECT_EQ(3u, emitter.GetParticles().capacity()) << "(unsigned)(2.5 x 1 + 0.99999994)";
    EXPECT_TRUE(emitter.GetPrivateInfo().hasEmitted);
}

TEST_F(LegacyParticlesTest, Capacity_StopsAt16250_ForBothKinds)
{
    struct Case { bool oneShot; float emission; float energy; size_t capacity; size_t size; };
    const Case cases[] = { { true, 1e6F, 1.0F, 16250, 16250 }, { false, 1e6F, 1.0F, 16251, 16250 }, { false, 10.0F, 1e30F, 16251, 30 } };
    for (const Case& c : cases)
    {
        TestEmitter& emitter = MakeEmitter();
        emitter.m_OneShot = c.oneShot;
        emitter.m_MinEmission = emitter.m_MaxEmission = c.emission;
        emitter.m_MaxEnergy = c.energy;
        for (int frame = 0; frame < 3; ++frame)
            emitter.UpdateParticleSystem(1.0F);
        EXPECT_EQ(c.capacity, emitter.GetParticles().capacity()) << c.oneShot << " " << c.emission;
        EXPECT_EQ(c.size, emitter.GetParticles().size()) << "never more than 16250 particles";
        EXPECT_LE(emitter.GetPrivateInfo().maxEnergy, 1e20F);
    }
}

TEST_F(LegacyParticlesTest, WorldSpace_FirstEmissionCarriesNoMovement_LaterOnesInheritIt)
{
    TestEmitter& emitter = MakeEmitter();
    emitter.m_UseWorldSpace = true;
    emitter.m_EmitterVelocityScale = 1.0F;
    emitter.m_WorldVelocity = Vector3f(0, 1, 0);
    emitter.m_MinEmission = emitter.m_MaxEmission = 10.0F;
    emitter.m_MaxEnergy = 10.0F;
    Transform& transform = emitter.GetComponentTransform();
    transform.SetPosition(Vector3f(3, 0, 0));
    emitter.UpdateParticleSystem(0.5F);
    ASSERT_EQ(5u, emitter.GetParticles().size());
    EXPECT_EQ(Vector3f(0, 1, 0), emitter.GetParticles()[0].velocity);
    transform.SetPosition(Vector3f(4, 0, 0));
    emitter.UpdateParticleSystem(0.5F);
    ASSERT_EQ(10u, emitter.GetParticles().size());
    const Vector3f v = emitter.GetParticles()[9].velocity;
    EXPECT_NEAR(2.0F, v.x, 1e-5F) << "a move of 1 in 0.5 s";
    EXPECT_NEAR(1.0F, v.y, 1e-5F);
}

TEST_F(LegacyParticlesTest, DisabledOrInactive_DoesNothing)
{
    TestEmitter& disabled = MakeEmitter("Off");
    disabled.m_MinEmission = disabled.m_MaxEmission = 10.0F;
    disabled.m_MaxEnergy = 1.0F;
    disabled.m_Enabled = false;
    disabled.UpdateParticleSystem(1.0F);
    EXPECT_EQ(0u, disabled.GetParticles().size());
    TestEmitter& inactive = MakeEmitter("Hidden");
    inactive.m_MinEmission = inactive.m_MaxEmission = 10.0F;
    inactive.m_MaxEnergy = 1.0F;
    inactive.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    inactive.UpdateParticleSystem(1.0F);
    EXPECT_EQ(0u, inactive.GetParticles().size());
}

// ------------------------------------------------------------------ frame entry and module

TEST_F(LegacyParticlesTest, FrameEntry_UpdatesListedEmitters_AndSkipsFramesBelowATenThousandth)
{
    TestEmitter& listed = MakeEmitter("Listed");
    TestEmitter& unlisted = MakeEmitter("Unlisted");
    for (TestEmitter* e : { &listed, &unlisted })
    {
        e->m_MinEmission = e->m_MaxEmission = 8.0F;
        e->m_MaxEnergy = 10.0F;
    }
    listed.AddToActiveList();
    ParticleEmitter::UpdateAllParticleSystems();   // the frame after the start is 0 s long
    EXPECT_EQ(0u, listed.GetParticles().size());
    EXPECT_EQ(0.0F, listed.m_EmissionFrac) << "the short frame drew nothing";

    m_Clock->AdvanceSeconds(0.25);
    GetTimeManager().Update();
    ParticleEmitter::UpdateAllParticleSystems();
    EXPECT_EQ(2u, listed.GetParticles().size());
    EXPECT_EQ(0u, unlisted.GetParticles().size());

    m_Clock->AdvanceSeconds(0.00005);
    GetTimeManager().Update();
    ParticleEmitter::UpdateAllParticleSystems();
    EXPECT_EQ(2u, listed.GetParticles().size());
    listed.RemoveFromActiveList();
}

TEST_F(LegacyParticlesTest, Generators_StartFromTheirStates_AndTheModuleInstallsItsSlot)
{
    const Rand emitter(5);
    EXPECT_EQ(emitter.x, GetEmitterRand().x);
    EXPECT_EQ(emitter.w, GetEmitterRand().w);
    const Rand& anim = GetParticleAnimRand();
    EXPECT_EQ(2u, anim.x);
    EXPECT_EQ(0xD80F12CBu, anim.y);
    EXPECT_EQ(0x768E0D18u, anim.z);
    EXPECT_EQ(0x46B50279u, anim.w);
    EXPECT_EQ(Rand(2).y, anim.y) << "the stored state is that of seed 2";

    PlayerLoopCallback* before = gPlayerLoopCallbacks.ParticlesLegacyUpdateAllParticleSystems;
    const uint32_t afterLoad = GlobalCallbacks::Get().cleanupAfterLoad.GetNumRegistered();
    RegisterModule_ParticlesLegacy();
    ModuleManager::Get().GetSetupCallbacks().Invoke();
    EXPECT_EQ(&ParticleEmitter::UpdateAllParticleSystems, gPlayerLoopCallbacks.ParticlesLegacyUpdateAllParticleSystems);
    EXPECT_EQ(afterLoad + 1, GlobalCallbacks::Get().cleanupAfterLoad.GetNumRegistered());
    ModuleManager::Get().GetSetupCallbacks().Invoke();
    EXPECT_EQ(afterLoad + 1, GlobalCallbacks::Get().cleanupAfterLoad.GetNumRegistered()) << "registered once";
    gPlayerLoopCallbacks.ParticlesLegacyUpdateAllParticleSystems = before;
}

// ------------------------------------------------------------------ animator

TEST_F(LegacyParticlesTest, Animator_RemovesAParticleAtExactlyZero_TheLastTakingItsPlace)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    animator.m_Damping = 1.0F;
    ParticleArray& particles = emitter.GetParticles();
    particles.push_back(MakeParticle(0.25F, 1.0F, 1.0F));
    particles.push_back(MakeParticle(1.0F, 1.0F, 2.0F));
    particles.push_back(MakeParticle(2.0F, 2.0F, 3.0F));
    particles.push_back(MakeParticle(0.25F, 1.0F, 4.0F));
    PrivateParticleInfo& info = emitter.GetPrivateInfo();
    animator.UpdateAnimator(particles, info, 0.25F);
    ASSERT_EQ(2u, particles.size());
    EXPECT_EQ(3.0F, particles[0].size) << "the last live particle moved into index 0";
    EXPECT_EQ(2.0F, particles[1].size);
    EXPECT_EQ(1.75F, particles[0].energy);
}

TEST_F(LegacyParticlesTest, Animator_ColourKeys_BirthFirstDeathLast_EqualKeysEverywhere)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    animator.m_Damping = 1.0F;
    animator.m_DoesAnimateColor = true;
    const ColorRGBA32 keys[5] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 200), ColorRGBA32(0, 0, 255, 100),
                                  ColorRGBA32(10, 20, 30, 40), ColorRGBA32(0, 0, 0, 0) };
    struct Case { float energyAfter; int key; };
    // Start energy 4: the age quarter boundaries fall on whole energies.
    const Case cases[] = { { 3.0F, 1 }, { 2.0F, 2 }, { 1.0F, 3 } };
    for (const Case& c : cases)
    {
        for (int k = 0; k < 5; ++k)
            animator.m_ColorAnimation[k] = keys[k];
        ParticleArray& particles = emitter.GetParticles();
        particles.clear();
        particles.push_back(MakeParticle(c.energyAfter + 0.5F, 4.0F));
        animator.UpdateParticles(particles, emitter.GetPrivateInfo(), 0.5F);
        EXPECT_EQ(keys[c.key], particles[0].color) << c.energyAfter;

        const ColorRGBA32 same(12, 34, 56, 78);
        for (int k = 0; k < 5; ++k)
            animator.m_ColorAnimation[k] = same;
        for (float energy : { 3.99F, 2.5F, 1.3F, 0.01F })
        {
            particles.clear();
            particles.push_back(MakeParticle(energy + 0.5F, 4.0F));
            animator.UpdateParticles(particles, emitter.GetPrivateInfo(), 0.5F);
            EXPECT_EQ(same, particles[0].color) << energy;
        }
    }
}

TEST_F(LegacyParticlesTest, Animator_Damping_KeepsHalvesOrStops)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    const float dampings[] = { 1.0F, 0.5F, 0.0F };
    const float speeds[] = { 4.0F, 1.0F, 0.0F };   // after two seconds
    for (int c = 0; c < 3; ++c)
    {
        animator.m_Damping = dampings[c];
        ParticleArray& particles = emitter.GetParticles();
        particles.clear();
        Particle p = MakeParticle(100.0F, 100.0F);
        p.velocity = Vector3f(4, 0, 0);
        particles.push_back(p);
        animator.UpdateParticles(particles, emitter.GetPrivateInfo(), 1.0F);
        animator.UpdateParticles(particles, emitter.GetPrivateInfo(), 1.0F);
        EXPECT_NEAR(speeds[c], particles[0].velocity.x, 1e-5F) << dampings[c];
    }
}

TEST_F(LegacyParticlesTest, Animator_MovesGrowsSpins_AndBoundsTheNewPositions)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    animator.m_Damping = 1.0F;
    animator.m_Force = Vector3f(0, -2, 0);
    animator.m_SizeGrow = 1.0F;   // doubles per second
    ParticleArray& particles = emitter.GetParticles();
    Particle a = MakeParticle(10.0F, 10.0F, 1.0F);
    a.velocity = Vector3f(1, 0, 0);
    a.angularVelocity = 2.0F;
    Particle b = MakeParticle(10.0F, 10.0F, 0.5F);
    b.position = Vector3f(0, 0, -3);
    particles.push_back(a);
    particles.push_back(b);
    PrivateParticleInfo& info = emitter.GetPrivateInfo();
    info.emitterMaxSize = 1.0F;
    info.maxEnergy = 3.0F;
    animator.UpdateAnimator(particles, info, 1.0F);
    EXPECT_NEAR(1.0F, particles[0].position.x, 1e-5F);
    EXPECT_NEAR(-2.0F, particles[0].position.y, 1e-5F);
    EXPECT_NEAR(2.0F, particles[0].size, 1e-5F);
    EXPECT_NEAR(2.0F, particles[0].rotation, 1e-5F);
    EXPECT_EQ(Vector3f(0, -2, -3), info.boundsMin);
    EXPECT_EQ(Vector3f(1, -2, 0), info.boundsMax);
    EXPECT_NEAR(8.0F, info.maxParticleSize, 1e-4F) << "1 x 2^3";
}

TEST_F(LegacyParticlesTest, Animator_RandomForce_StaysWithinItsBound_AndRotationAxisTurnsTheVelocity)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    animator.m_Damping = 1.0F;
    animator.m_RndForce = Vector3f(1, 2, 0);
    ParticleArray& particles = emitter.GetParticles();
    for (int i = 0; i < 200; ++i)
        particles.push_back(MakeParticle(10.0F, 10.0F));
    animator.UpdateParticles(particles, emitter.GetPrivateInfo(), 0.5F);
    float spread = 0.0F;
    for (const Particle& p : particles)
    {
        EXPECT_LE(std::fabs(p.velocity.x), 0.5F);
        EXPECT_LE(std::fabs(p.velocity.y), 1.0F);
        EXPECT_EQ(0.0F, p.velocity.z);
        spread = std::max(spread, std::fabs(p.velocity.y));
    }
    EXPECT_GT(spread, 0.5F) << "the draws spread over the range";

    animator.m_RndForce = Vector3f(0, 0, 0);
    animator.m_LocalRotationAxis = Vector3f(0, 0, 1);
    particles.clear();
    Particle p = MakeParticle(10.0F, 10.0F);
    p.velocity = Vector3f(1, 0, 0);
    particles.push_back(p);
    animator.UpdateParticles(particles, emitter.GetPrivateInfo(), 0.1F);
    EXPECT_NEAR(0.1F, particles[0].velocity.y, 1e-6F) << "(axis x dt) x velocity";
}

TEST_F(LegacyParticlesTest, Autodestruct_DestroysTheGameObjectOnceTheOneShotsParticlesAreGone)
{
    m_Calls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kDelayedCallManager, m_Calls);
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    animator.m_Damping = 1.0F;
    animator.m_Autodestruct = ParticleAnimator::kAutodestructArmed;
    emitter.m_OneShot = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 3.0F;
    emitter.m_MaxEnergy = 0.25F;
    const int gameObjectID = emitter.GetGameObject().GetInstanceID();

    emitter.UpdateParticleSystem(0.125F);
    EXPECT_EQ(ParticleAnimator::kAutodestructHadParticles, animator.m_Autodestruct);
    emitter.UpdateParticleSystem(0.125F);   // the particles die
    EXPECT_EQ(0u, emitter.GetParticles().size());
    m_Calls->Update(DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame);
    EXPECT_NE(nullptr, Object::IDToPointer(gameObjectID)) << "nothing queued while particles lived";
    emitter.UpdateParticleSystem(0.125F);   // no new burst: the destroy is queued
    EXPECT_EQ(0u, emitter.GetParticles().size());
    EXPECT_EQ(1, emitter.setupCalls);
    m_Calls->Update(DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame);
    EXPECT_EQ(nullptr, Object::IDToPointer(gameObjectID));
}

TEST_F(LegacyParticlesTest, Autodestruct_WaitsForEmissionToStop_BeforeAnyParticleLived)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleAnimator& animator = AddAnimator(emitter);
    animator.m_Autodestruct = ParticleAnimator::kAutodestructArmed;
    PrivateParticleInfo info = emitter.GetPrivateInfo();
    info.hasEmitted = false;
    info.isEmitting = false;
    EXPECT_FALSE(animator.WillAutoDestructIfNoParticles(info));
    info.hasEmitted = true;
    info.isEmitting = true;
    EXPECT_FALSE(animator.WillAutoDestructIfNoParticles(info));
    info.isEmitting = false;
    EXPECT_TRUE(animator.WillAutoDestructIfNoParticles(info));
    SetWorldPlayingForTests(false);
    EXPECT_FALSE(animator.WillAutoDestructIfNoParticles(info)) << "not while the world is not playing";
    SetWorldPlayingForTests(true);
    animator.m_Autodestruct = ParticleAnimator::kAutodestructOff;
    EXPECT_FALSE(animator.WillAutoDestructIfNoParticles(info));
}

// ------------------------------------------------------------------ world collider

namespace
{
    // A floor at world height `floor` with normal +y: rays that cross it hit.
    class FloorRaycast : public RayQueryRaycast
    {
    public:
        bool Raycast(const Ray& ray, float distance, int layerMask, int, RaycastHit& hit) override
        {
            ++calls;
            lastDistance = distance;
            lastMask = layerMask;
            const float dy = ray.GetDirection().y;
            if (dy >= 0.0F)
                return false;
            const float t = (floor - ray.GetOrigin().y) / dy;
            if (t < 0.0F || t > distance)
                return false;
            hit.point = ray.GetPoint(t);
            hit.normal = Vector3f(0, 1, 0);
            hit.distance = t;
            return true;
        }
        Zuvev::GameObject* GetGameObjectForRaycastHit(const RaycastHit&) override { return nullptr; }

        float floor = 0.0F;
        int calls = 0;
        float lastDistance = 0.0F;
        int lastMask = 0;
    };

    class LegacyColliderTest : public LegacyParticlesTest
    {
    protected:
        void SetUp() override
        {
            LegacyParticlesTest::SetUp();
            m_Previous = GetRaycastInterface();
            SetRaycastInterface(&m_Floor);
        }
        void TearDown() override
        {
            SetRaycastInterface(m_Previous);
            LegacyParticlesTest::TearDown();
        }
        WorldParticleCollider& AddCollider(ParticleEmitter& emitter)
        {
            WorldParticleCollider& collider = Add<WorldParticleCollider>(emitter.GetGameObject(), WorldParticleCollider::GetClassIDStatic());
            collider.m_BounceFactor = 1.0F;
            collider.m_CollidesWith = 0xFFFFFFFFu;
            return collider;
        }
        // A particle that has just moved from height 0.5 to -0.5 at speed 1.
        static Particle Falling(float size)
        {
            Particle p = MakeParticle(10.0F, 10.0F, size);
            p.position = Vector3f(0, -0.5F, 0);
            p.velocity = Vector3f(0, -1, 0);
            return p;
        }

        FloorRaycast m_Floor;
        IRaycast* m_Previous = nullptr;
    };
}

TEST_F(LegacyColliderTest, Bounce_SendsTheParticleBack_OffTheSurfaceByHalfItsSizeAndABit)
{
    TestEmitter& emitter = MakeEmitter();
    emitter.m_UseWorldSpace = true;
    WorldParticleCollider& collider = AddCollider(emitter);
    collider.m_CollidesWith = 0x10u;
    ParticleArray& particles = emitter.GetParticles();
    particles.push_back(Falling(2.0F));
    Particle resting = MakeParticle(10.0F, 10.0F);
    resting.position = Vector3f(5, 5, 5);
    particles.push_back(resting);
    PrivateParticleInfo& info = emitter.GetPrivateInfo();
    info.worldSpace = true;
    info.SetEmptyBounds();
    collider.UpdateParticleCollider(particles, info, 1.0F);
    ASSERT_EQ(2u, particles.size());
    EXPECT_EQ(1, m_Floor.calls) << "a particle that did not move casts no ray";
    EXPECT_FLOAT_EQ(2.0F, m_Floor.lastDistance) << "the step and half the size";
    EXPECT_EQ(0x10, m_Floor.lastMask);
    EXPECT_NEAR(1.0F, particles[0].velocity.y, 1e-6F);
    EXPECT_NEAR(1.02F, particles[0].position.y, 1e-6F) << "0.51 x size off the floor";
    EXPECT_NEAR(1.02F, info.boundsMax.y, 1e-6F);
}

TEST_F(LegacyColliderTest, Kill_OnSpeedBelowTheMinimum_OrEnergySpent)
{
    struct Case { float bounce; float killSpeed; float energyLoss; size_t left; };
    const Case cases[] = { { 1.0F, 0.5F, 0.0F, 2 }, { 0.25F, 0.5F, 0.0F, 0 }, { 1.0F, 0.0F, 10.0F, 0 }, { 1.0F, 0.0F, 9.0F, 2 } };
    for (const Case& c : cases)
    {
        TestEmitter& emitter = MakeEmitter();
        WorldParticleCollider& collider = AddCollider(emitter);
        collider.m_BounceFactor = c.bounce;
        collider.m_MinKillVelocity = c.killSpeed;
        collider.m_CollisionEnergyLoss = c.energyLoss;
        ParticleArray& particles = emitter.GetParticles();
        particles.push_back(Falling(1.0F));
        particles.push_back(Falling(1.0F));
        emitter.GetPrivateInfo().worldSpace = true;
        collider.UpdateParticleCollider(particles, emitter.GetPrivateInfo(), 1.0F);
        EXPECT_EQ(c.left, particles.size()) << c.bounce << " " << c.killSpeed << " " << c.energyLoss;
    }
}

TEST_F(LegacyColliderTest, LocalSpace_CastsInTheWorld_AndBringsTheBounceBack)
{
    TestEmitter& emitter = MakeEmitter();
    WorldParticleCollider& collider = AddCollider(emitter);
    emitter.GetComponentTransform().SetPosition(Vector3f(0, 5, 0));
    m_Floor.floor = 5.0F;   // the emitter's own height
    ParticleArray& particles = emitter.GetParticles();
    particles.push_back(Falling(1.0F));
    emitter.GetPrivateInfo().worldSpace = false;
    collider.UpdateParticleCollider(particles, emitter.GetPrivateInfo(), 1.0F);
    ASSERT_EQ(1u, particles.size());
    EXPECT_NEAR(0.51F, particles[0].position.y, 1e-5F) << "in the emitter's space";
    EXPECT_NEAR(1.0F, particles[0].velocity.y, 1e-6F);
}

TEST_F(LegacyColliderTest, Emitter_RunsTheCollider_AfterTheAnimator)
{
    TestEmitter& emitter = MakeEmitter();
    emitter.m_UseWorldSpace = true;
    emitter.m_Emit = false;
    AddAnimator(emitter).m_Damping = 1.0F;
    AddCollider(emitter);
    Particle p = MakeParticle(10.0F, 10.0F);
    p.position = Vector3f(0, 0.5F, 0);
    p.velocity = Vector3f(0, -1, 0);
    emitter.GetParticles().push_back(p);
    emitter.UpdateParticleSystem(1.0F);   // the animator moves it to -0.5, the collider bounces it
    ASSERT_EQ(1u, emitter.GetParticles().size());
    EXPECT_NEAR(0.51F, emitter.GetParticles()[0].position.y, 1e-5F);
    EXPECT_NEAR(1.0F, emitter.GetParticles()[0].velocity.y, 1e-6F);
}

// ----------------------------------------------------------------- renderer

namespace
{
    // The legacy renderer's stored layout at version 1: the renderer's own
    // fields, then "m_AnimatedTextureCount" where "UV Animation" now is.
    struct StoredParticleRendererV1
    {
        ParticleRenderer* renderer;
        int animatedTextureCount = 6;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            renderer->Renderer::Transfer(transfer);
            transfer.SetVersion(1);
            transfer.Transfer(renderer->m_CameraVelocityScale, "m_CameraVelocityScale");
            transfer.Transfer(renderer->m_StretchParticles, "m_StretchParticles", 0x800);
            transfer.Transfer(renderer->m_LengthScale, "m_LengthScale", 0x800);
            transfer.Transfer(renderer->m_VelocityScale, "m_VelocityScale");
            transfer.Transfer(renderer->m_MaxParticleSize, "m_MaxParticleSize");
            transfer.Transfer(animatedTextureCount, "m_AnimatedTextureCount");
        }
    };

    // Reads the writer's object 1 into the given renderer.
    void ReadInto(SerializedFileWriter& writer, ParticleRenderer& into)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        bool changed = false;
        file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, into);
    }

    class LegacyRendererTest : public LegacyParticlesTest
    {
    protected:
        void SetUp() override
        {
            LegacyParticlesTest::SetUp();
            m_Screen.SetSize(64, 64);
            SetGfxDevice(&m_Device);
            SetRenderManagerPtr(&m_RenderManager);
            Renderer::UpdateAllRenderersInternal(true);
        }
        void TearDown() override
        {
            m_RenderManager.SetCurrentCamera(nullptr, Rectf(), Rectf(), false);
            LegacyParticlesTest::TearDown();
            Renderer::UpdateAllRenderersInternal(true);
            SetRenderManagerPtr(nullptr);
            SetGfxDevice(nullptr);
        }

        ParticleRenderer& AddRenderer(Zuvev::GameObject& go)
        {
            return Add<ParticleRenderer>(go, ParticleRenderer::GetClassIDStatic());
        }
        // A camera at (0, 0, -10) looking down +z, made current at 64 x 64.
        Camera& CurrentCamera(bool orthographic)
        {
            Zuvev::GameObject& go = NewGameObject("Eye");
            go.QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, -10));
            Camera& camera = Add<Camera>(go, Camera::GetClassIDStatic());
            camera.SetOrthographic(orthographic);
            camera.SetOrthographicSize(1.0F);
            m_RenderManager.SetCurrentCamera(&camera, Rectf(0, 0, 64, 64), Rectf(0, 0, 64, 64), false);
            m_Device.SetViewMatrix(camera.GetWorldToCameraMatrix());
            return camera;
        }
        struct QuadVertex
        {
            Vector3f position;
            Vector3f normal;
            ColorRGBA32 color;
            float u, v;
        };
        std::vector<QuadVertex> DrawnVertices() const
        {
            std::vector<QuadVertex> vertices;
            for (const RecordingGfxDevice::Draw& draw : m_Device.GetDraws())
            {
                const size_t n = draw.vertexBytes.size() / sizeof(QuadVertex);
                const size_t first = vertices.size();
                vertices.resize(first + n);
                std::memcpy(vertices.data() + first, draw.vertexBytes.data(), n * sizeof(QuadVertex));
            }
            return vertices;
        }

        RecordingGfxDevice m_Device;
        RenderManager m_RenderManager;
        ScopedTestScreenManager m_Screen;
    };
}

TEST_F(LegacyRendererTest, UVFrames_TilesRunAlongRowsFromTheTop_OneTileHasNoTable)
{
    ParticleRenderer& renderer = AddRenderer(NewGameObject("Sheet"));
    renderer.m_UVAnimation.xTile = 4;
    renderer.m_UVAnimation.yTile = 2;
    renderer.GenerateUVFrames();
    ASSERT_EQ(8, renderer.GetUVFrameCount());
    const Rectf& frame5 = renderer.GetUVFrames()[5];
    EXPECT_FLOAT_EQ(0.25F, frame5.x);
    EXPECT_FLOAT_EQ(0.0F, frame5.y);
    EXPECT_FLOAT_EQ(0.25F, frame5.width);
    EXPECT_FLOAT_EQ(0.5F, frame5.height);
    EXPECT_FLOAT_EQ(0.5F, renderer.GetUVFrames()[0].y) << "frame 0 is the top-left tile";
    EXPECT_EQ(0, renderer.FrameForEnergy(2.0F, 2.0F)) << "a new particle shows frame 0";
    EXPECT_EQ(0, renderer.FrameForEnergy(0.0F, 2.0F)) << "end of life: (unsigned)8 mod 8";
    renderer.m_UVAnimation.cycles = 1.5F;
    EXPECT_EQ(4, renderer.FrameForEnergy(0.0F, 2.0F)) << "end of life: (unsigned)12 mod 8";
    EXPECT_EQ(6, renderer.FrameForEnergy(1.0F, 2.0F)) << "half way: (unsigned)6 mod 8";

    renderer.m_UVAnimation.xTile = 1;
    renderer.m_UVAnimation.yTile = 1;
    renderer.GenerateUVFrames();
    EXPECT_EQ(0, renderer.GetUVFrameCount());
    EXPECT_EQ(nullptr, renderer.GetUVFrames());
    EXPECT_EQ(-1, renderer.FrameForEnergy(0.0F, 1.0F)) << "the whole texture";
}

TEST_F(LegacyRendererTest, UVFrames_AProductPast65536OrOverflowingInt_UsesTheWholeTextureWithAWarning)
{
    ParticleRenderer& renderer = AddRenderer(NewGameObject("Huge"));
    struct Case { int x; int y; int frames; };
    const Case cases[] = { { 256, 256, 65536 }, { 257, 256, 0 }, { 65536, 65537, 0 }, { 2147483647, 2147483647, 0 }, { -3, 4, 4 } };
    for (const Case& c : cases)
    {
        LogCapture log;
        renderer.m_UVAnimation.xTile = c.x;
        renderer.m_UVAnimation.yTile = c.y;
        renderer.GenerateUVFrames();
        EXPECT_EQ(c.frames, renderer.GetUVFrameCount()) << c.x << " x " << c.y;
        EXPECT_EQ(c.frames == 0 ? 1u : 0u, log.Count("texture-sheet tiles are more than 65536 frames")) << c.x << " x " << c.y;
    }
}

TEST_F(LegacyRendererTest, ResetAndCheckConsistency_GiveTheDefaults_AndClampTheRanges)
{
    ParticleRenderer& renderer = AddRenderer(NewGameObject("Defaults"));
    renderer.Reset();
    EXPECT_EQ(0, renderer.m_StretchParticles);
    EXPECT_FLOAT_EQ(2.0F, renderer.m_LengthScale);
    EXPECT_FLOAT_EQ(0.25F, renderer.m_MaxParticleSize);
    EXPECT_EQ(1, renderer.m_UVAnimation.xTile);
    EXPECT_FLOAT_EQ(1.0F, renderer.m_UVAnimation.cycles);
    renderer.m_MaxParticleSize = -1.0F;
    renderer.m_UVAnimation = { 0, -2, -1.0F };
    renderer.CheckConsistency();
    EXPECT_FLOAT_EQ(0.0F, renderer.m_MaxParticleSize);
    EXPECT_EQ(1, renderer.m_UVAnimation.xTile);
    EXPECT_EQ(1, renderer.m_UVAnimation.yTile);
    EXPECT_FLOAT_EQ(0.0F, renderer.m_UVAnimation.cycles);
}

TEST_F(LegacyRendererTest, Serialization_Version2RoundTrips_Version1ReadsTheTextureCountIntoXTile)
{
    ParticleRenderer& written = AddRenderer(NewGameObject("Stored"));
    written.m_StretchParticles = 3;
    written.m_LengthScale = 4.5F;
    written.m_UVAnimation = { 4, 2, 2.0F };
    {
        SerializedFileWriter writer;
        writer.AddObject(written, 1);
        ParticleRenderer& read = AddRenderer(NewGameObject("Read"));
        ReadInto(writer, read);
        EXPECT_EQ(3, read.m_StretchParticles);
        EXPECT_FLOAT_EQ(4.5F, read.m_LengthScale);
        EXPECT_EQ(4, read.m_UVAnimation.xTile);
        EXPECT_EQ(2, read.m_UVAnimation.yTile);
        EXPECT_FLOAT_EQ(2.0F, read.m_UVAnimation.cycles);
    }
    {
        StoredParticleRendererV1 stored{ &written };
        SerializedFileWriter writer;
        writer.AddStoredLayout(stored, "ParticleRenderer", ParticleRenderer::GetClassIDStatic(), 1);
        ParticleRenderer& read = AddRenderer(NewGameObject("Old"));
        ReadInto(writer, read);
        EXPECT_EQ(6, read.m_UVAnimation.xTile);
        EXPECT_EQ(1, read.m_UVAnimation.yTile) << "not stored: the default";
        EXPECT_FLOAT_EQ(1.0F, read.m_UVAnimation.cycles) << "not stored: the default";
        EXPECT_EQ(3, read.m_StretchParticles);
    }
}

TEST_F(LegacyRendererTest, WithoutAnEmitter_LeavesTheUpdateList_AndDrawsNothing)
{
    ParticleRenderer& renderer = AddRenderer(NewGameObject("Orphan"));
    CurrentCamera(false);
    renderer.UpdateParticleRenderer();
    ASSERT_TRUE(renderer.IsInPendingList());
    renderer.UpdateRenderer();
    EXPECT_FALSE(renderer.IsInPendingList());
    renderer.UpdateTransformInfo();
    EXPECT_EQ(Vector3f::zero, renderer.GetLocalAABB().GetExtent());
    renderer.Render(0, ChannelAssigns());
    EXPECT_TRUE(m_Device.GetDraws().empty());
}

TEST_F(LegacyRendererTest, Billboard_OrthographicLimit_IsTheSameAtEveryDepth)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleRenderer& renderer = AddRenderer(emitter.GetGameObject());
    emitter.m_UseWorldSpace = true;
    emitter.GetPrivateInfo().worldSpace = true;
    Camera& camera = CurrentCamera(true);
    renderer.m_MaxParticleSize = 0.25F;
    const float limit = camera.CalculateFarPlaneWorldSpaceLength() * 0.25F;
    ASSERT_NEAR(0.5F, limit, 1e-4F) << "view width 2 at orthographic size 1";
    for (float z : { 0.0F, 5.0F, 50.0F })
        EXPECT_FLOAT_EQ(limit, renderer.SizeLimitAtDepth(camera, -z - 10.0F));
    emitter.GetParticles().push_back(MakeParticle(1.0F, 1.0F, 4.0F));
    emitter.GetParticles().back().position = Vector3f(0, 0, 30);
    emitter.GetParticles().push_back(MakeParticle(1.0F, 1.0F, 0.2F));
    renderer.Render(0, ChannelAssigns());
    const std::vector<QuadVertex> v = DrawnVertices();
    ASSERT_EQ(8u, v.size());
    EXPECT_NEAR(limit, v[1].position.x - v[0].position.x, 1e-5F) << "the far, large particle is limited";
    EXPECT_NEAR(0.2F, v[5].position.x - v[4].position.x, 1e-5F) << "the small one keeps its size";
    EXPECT_EQ(Vector3f(0, 0, 1), v[0].normal);
    EXPECT_EQ(0.0F, v[0].u);
    EXPECT_EQ(1.0F, v[0].v);
}

TEST_F(LegacyRendererTest, SortedBillboard_SortsTheEmittersParticlesBackToFront)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleRenderer& renderer = AddRenderer(emitter.GetGameObject());
    emitter.m_UseWorldSpace = true;
    emitter.GetPrivateInfo().worldSpace = true;
    CurrentCamera(false);
    renderer.m_StretchParticles = 2;
    const float depths[] = { 3.0F, 9.0F, -2.0F, 9.0F, 5.0F, 0.0F };
    for (float z : depths)
    {
        emitter.GetParticles().push_back(MakeParticle(1.0F, 1.0F, 0.1F));
        emitter.GetParticles().back().position = Vector3f(0, 0, z);
    }
    renderer.Render(0, ChannelAssigns());
    std::vector<float> sorted;
    for (const Particle& p : emitter.GetParticles())
        sorted.push_back(p.position.z);
    EXPECT_EQ((std::vector<float>{ 9.0F, 9.0F, 5.0F, 3.0F, 0.0F, -2.0F }), sorted) << "farthest first, for good";
    const std::vector<QuadVertex> v = DrawnVertices();
    ASSERT_EQ(24u, v.size());
    EXPECT_LT(v[0].position.z, v[20].position.z) << "drawn in the sorted order";
}

TEST_F(LegacyRendererTest, SheetFrames_AreTheQuadsTextureCoordinates)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleRenderer& renderer = AddRenderer(emitter.GetGameObject());
    emitter.GetPrivateInfo().worldSpace = true;
    CurrentCamera(true);
    renderer.m_UVAnimation = { 4, 2, 1.0F };
    renderer.GenerateUVFrames();
    emitter.GetParticles().push_back(MakeParticle(0.375F, 1.0F, 0.1F));   // (1 - 0.375) x 8 = 5
    renderer.Render(0, ChannelAssigns());
    const std::vector<QuadVertex> v = DrawnVertices();
    ASSERT_EQ(4u, v.size());
    const float expected[4][2] = { { 0.25F, 0.5F }, { 0.5F, 0.5F }, { 0.5F, 0.0F }, { 0.25F, 0.0F } };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(expected[k][0], v[(size_t)k].u) << k;
        EXPECT_FLOAT_EQ(expected[k][1], v[(size_t)k].v) << k;
    }
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), v[0].color);
}

TEST_F(LegacyRendererTest, StretchedBounds_GrowBackAlongTheVelocity)
{
    TestEmitter& emitter = MakeEmitter();
    ParticleRenderer& renderer = AddRenderer(emitter.GetGameObject());
    renderer.m_StretchParticles = 3;
    renderer.m_LengthScale = 2.0F;
    renderer.m_VelocityScale = 0.0F;
    Particle p = MakeParticle(1.0F, 1.0F, 1.0F);
    p.velocity = Vector3f(4, 0, 0);
    emitter.GetParticles().push_back(p);
    PrivateParticleInfo& info = emitter.GetPrivateInfo();
    info.worldSpace = true;
    info.boundsMin = info.boundsMax = Vector3f::zero;
    info.maxParticleSize = 1.0F;
    renderer.UpdateTransformInfo();
    const AABB& local = renderer.GetLocalAABB();
    const float h = 0.70710677F;
    EXPECT_NEAR(-2.0F - h, local.GetMin().x, 1e-5F) << "position - velocity x size x 2 / |velocity|";
    EXPECT_NEAR(h, local.GetMax().x, 1e-5F);
    EXPECT_NEAR(h, local.GetMax().y, 1e-5F);
}

// ------------------------------------------------------- renderer, on the GL device

namespace
{
    class LegacyRendererGLESTest : public RenderersGLESTest
    {
    protected:
        LegacyRendererGLESTest() : RenderersGLESTest(64, true) {}
        void SetUp() override
        {
            RegisterLegacyClasses();
            RenderersGLESTest::SetUp();
            m_Screen.SetSize(64, 64);
            SetRenderManagerPtr(&m_RenderManager);
        }
        void TearDown() override
        {
            m_RenderManager.SetCurrentCamera(nullptr, Rectf(), Rectf(), false);
            RenderersGLESTest::TearDown();
            SetRenderManagerPtr(nullptr);
        }
        RenderManager m_RenderManager;
        ScopedTestScreenManager m_Screen;
    };
}

// The device's matrices are the identity and so is the camera's view: world
// space is clip space, and a billboard of size 0.5 spans a quarter of the
// 64-pixel target.
TEST_F(LegacyRendererGLESTest, ABillboardOfSizeHalf_CoversExactlyTheMiddle16x16Pixels)
{
    const ChannelAssigns& channels = ApplyPass(VertexColorShaderText("Test/LegacyParticleVertexColor"));
    Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
    m_Made.push_back(cameraObject.GetInstanceID());
    Camera& camera = *cameraObject.QueryComponent<Camera>();
    camera.SetWorldToCameraMatrix(Matrix4x4f::identity);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0F);
    m_RenderManager.SetCurrentCamera(&camera, Rectf(0, 0, 64, 64), Rectf(0, 0, 64, 64), false);

    Zuvev::GameObject& go = CreateGameObjectWithHideFlags("Sparks", true, 0, "Transform", "ParticleEmitter", "ParticleRenderer", nullptr);
    m_Made.push_back(go.GetInstanceID());
    ParticleEmitter& emitter = *go.QueryComponent<ParticleEmitter>();
    ParticleRenderer& renderer = *go.QueryComponent<ParticleRenderer>();
    emitter.GetPrivateInfo().worldSpace = true;
    renderer.m_MaxParticleSize = 1.0F;
    Particle p;
    p.position = Vector3f(0.0F, 0.0F, -0.5F);
    p.velocity = Vector3f::zero;
    p.size = 0.5F;
    p.rotation = 0.0F;
    p.angularVelocity = 0.0F;
    p.energy = p.startEnergy = 1.0F;
    p.color = ColorRGBA32(255, 0, 0, 255);
    emitter.GetParticles().push_back(p);

    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    renderer.Render(0, channels);
    const std::vector<unsigned char> pixels = Pixels();
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const bool inside = x >= 24 && x < 40 && y >= 24 && y < 40;
            const std::vector<int> c = At(pixels, x, y);
            const bool red = c[0] == 255 && c[1] == 0 && c[2] == 0;
            EXPECT_EQ(inside, red) << x << ", " << y;
            covered += red ? 1 : 0;
        }
    EXPECT_EQ(256, covered);
    const Matrix4x4f& view = device->GetViewMatrix();
    EXPECT_EQ(0, std::memcmp(&view, &Matrix4x4f::identity, sizeof(Matrix4x4f))) << "the view matrix restored";
}
