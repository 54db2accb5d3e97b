#include "Game/GameTestSupport.h"

#include <cmath>

#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Testing/LogCapture.h"

namespace GameTests
{
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;

    class CarTests : public GameTest
    {
    protected:
        static constexpr float kPlayFrame = kFrameSeconds * 1.4F;

        // The scene, in the menu after the first frame.
        void BuildMenu()
        {
            BuildScene();
            Tick();
        }
        void BuildRun()
        {
            BuildMenu();
            m_Logic->GameStart();
        }
        Game::Car& Car() { return *m_CarScene.m_Car; }
        Game::Egg& Egg() { return *Car().egg.Get(); }
        Game::CarWheel& Wheel(int index) { return *(index == 1 ? Car().wheel1 : Car().wheel2).Get(); }
        static ::Rigidbody2D& Body(ZuvevEngine::ObjectRef<ZuvevEngine::Rigidbody2D> body) { return CarScene::Body(body); }
        static ::AudioSource& Source(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source) { return CarScene::Source(source); }
        int JumpPlays() { return CarScene::PlaysOn(Car().jumpAudioSource); }
        // The plays of the effect source's four clips.
        int SfxPlays() { return Plays(Car().clipWheelHitGround) + Plays(Car().clipCollision) + Plays(Car().clipWater) + Plays(Car().clipExplosion); }
        int Emitted(ZuvevEngine::ObjectRef<ZuvevEngine::ParticleSystem> particles)
        {
            return (int)CarScene::Native<::ParticleSystem>(particles.Get()).GetParticleCount();
        }
        // A collision record as the 2D physics delivers it: the other collider, one contact at point.
        static ZuvevEngine::Collision2D* Contact(ZuvevEngine::Collider2D* other, Vector2 relativeVelocity, Vector2 point = Vector2(0.0F, 0.0F))
        {
            auto* collision = Vu2Rid::New<ZuvevEngine::Collision2D>();
            collision->m_Collider = other;
            collision->m_RelativeVelocity = relativeVelocity;
            collision->m_Contacts = Vu2Rid::ArrayOf<ZuvevEngine::ContactPoint2D>::New(1);
            collision->m_Contacts[0].m_Point = point;
            collision->m_Contacts[0].m_OtherCollider = other;
            return collision;
        }
        ZuvevEngine::Collider2D* Ground()
        {
            return ZuvevEngine::GameObject::FindGameObjectWithTag(Game::GameTags::Ground())->GetComponent<ZuvevEngine::Collider2D>();
        }
        // The car and its wheels, lifted far above the road.
        void Lift() { Car().tr->set_position(Vector3(0.0F, 200.0F, 0.0F)); }
        // The egg moved to (x, y) with no speed.
        void PutEgg(float x, float y)
        {
            Egg().tr->set_position(Vector3(x, y, 0.0F));
            Egg().rb->set_velocity(Vector2(0.0F, 0.0F));
        }
        int Hold() { return Press(320.0F, 500.0F); }
    };

    TEST_F(CarTests, EnginePitch_RisesWhileHeldInTheAir_FallsWhenReleased_AndIsHalfOutsideARun)
    {
        BuildMenu();
        Tick();
        EXPECT_EQ(0.5F, Source(Car().carEngineAudioSource).m_Pitch) << "menu";
        m_Logic->GameStart();
        Lift();
        PutEgg(0.0F, 200.0F + CarScene::kSpawnY);
        const int finger = Hold();
        Ticks(3);
        ASSERT_FALSE(Wheel(1).isGrounded || Wheel(2).isGrounded);
        const float held = Source(Car().carEngineAudioSource).m_Pitch;
        Ticks(4);
        EXPECT_NEAR(held + 4 * 1.5F * kPlayFrame, Source(Car().carEngineAudioSource).m_Pitch, 1e-4F) << "held";
        Ticks(30);
        EXPECT_EQ(2.0F, Source(Car().carEngineAudioSource).m_Pitch) << "held long";
        Release(finger, 320.0F, 500.0F);
        Ticks(2);
        const float released = Source(Car().carEngineAudioSource).m_Pitch;
        Ticks(4);
        EXPECT_NEAR(released - 4 * 2.0F * kPlayFrame, Source(Car().carEngineAudioSource).m_Pitch, 1e-4F) << "released";
        Ticks(30);
        EXPECT_EQ(1.0F, Source(Car().carEngineAudioSource).m_Pitch) << "released long";
        EXPECT_NEAR(0.0F, Body(Car().wheel1->wheelRB).GetAngularVelocity(), 1e-3F) << "no wheel is driven in the air";
        m_Logic->GameOver();
        Ticks(60);
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
        EXPECT_FALSE(Car().isPlaying);
        EXPECT_EQ(0.5F, Source(Car().carEngineAudioSource).m_Pitch) << "after the run";
    }

    TEST_F(CarTests, Update_DustBySpeedOnGround_AndWheelsDrivenOnlyWhileAWheelIsGrounded)
    {
        BuildRun();
        struct Case
        {
            float squaredSpeed;
            bool wheel1OnGround;
            bool grounded1, grounded2;
            int dust;
            bool driven;
        };
        const Case cases[] = {
            {151.0F, true, true, true, 15, true}, {149.0F, true, true, false, 5, true}, {51.0F, true, false, true, 5, true},
            {49.0F, true, true, true, 0, true},   {400.0F, false, true, true, 0, true}, {400.0F, true, false, false, 15, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.squaredSpeed);
            m_Logic->isAccelerating = true;
            Wheel(1).isOnGround = c.wheel1OnGround;
            Wheel(1).isGrounded = c.grounded1;
            Wheel(2).isGrounded = c.grounded2;
            Car().carRB->set_velocity(Vector2(std::sqrt(c.squaredSpeed), 0.0F));
            for (int w = 1; w <= 2; ++w)
                Wheel(w).wheelRB->set_angularVelocity(0.0F);
            const int before = Emitted(Car().dustParticles);
            Car().Update();
            EXPECT_EQ(c.dust, Emitted(Car().dustParticles) - before);
            EXPECT_EQ(1.0F, Car().accelerate);
            for (int w = 1; w <= 2; ++w)
                EXPECT_NEAR(c.driven ? CarScene::kMoveDirection : 0.0F, Body(Wheel(w).wheelRB).GetAngularVelocity(), 1e-2F) << w;
        }
        m_Logic->isAccelerating = false;
        Car().Update();
        EXPECT_EQ(0.0F, Car().accelerate);
    }

    TEST_F(CarTests, JumpSound_NeedsUpwardSpeed_HalfASecondSinceTheLast_AndAWheelContactSince)
    {
        BuildRun();
        struct Case
        {
            bool armed;
            float verticalSpeed;
            float sinceLast;
            bool plays;
        };
        const Case cases[] = {
            {true, 2.5F, 0.6F, true}, {true, 2.0F, 0.6F, false}, {true, 2.5F, 0.5F, false}, {false, 2.5F, 0.6F, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.armed << " " << c.verticalSpeed << " " << c.sinceLast);
            Wheel(1).isGrounded = Wheel(2).isGrounded = false;
            Car().jumpArmed = c.armed;
            Car().timeSinceJumpSound = c.sinceLast;
            Car().carRB->set_velocity(Vector2(0.0F, c.verticalSpeed));
            StartPlayedSounds();
            const int before = JumpPlays();
            Car().Update();
            EXPECT_EQ(c.plays ? 1 : 0, JumpPlays() - before);
            EXPECT_EQ(c.armed && !c.plays, Car().jumpArmed);
        }
        // A wheel touching something arms it again.
        Wheel(2).isGrounded = true;
        Car().Update();
        EXPECT_TRUE(Car().jumpArmed);
    }

    TEST_F(CarTests, Landing_SoundAboveRootTen_DustOnGroundOnlyForTheDustWheel_OnlyFromTheAir)
    {
        BuildRun();
        ZuvevEngine::Collider2D* ground = Ground();
        struct Case
        {
            int wheel;
            Vector2 relativeVelocity;
            bool sound;
            bool dust;
        };
        // (3, 1) has a squared length of exactly 10.
        const Case cases[] = {
            {1, Vector2(3.0F, 1.0F), false, true},
            {1, Vector2(3.0F, 1.001F), true, true},
            {2, Vector2(3.0F, 4.0F), false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.wheel << " " << c.relativeVelocity.y);
            Game::CarWheel& wheel = Wheel(c.wheel);
            wheel.isGrounded = false;
            const int sounds = SfxPlays();
            const int landings = m_CarScene.m_Landing->counter;
            wheel.OnCollisionEnter2D(Contact(ground, c.relativeVelocity, Vector2(5.0F, 0.1F)));
            EXPECT_TRUE(wheel.isGrounded);
            EXPECT_EQ(c.sound ? 1 : 0, SfxPlays() - sounds);
            if (c.sound)
            {
                EXPECT_EQ(Car().clipWheelHitGround->GetInstanceID(), Source(Car().sfxAudioSource).m_AudioClip.GetInstanceID());
            }
            EXPECT_EQ(c.dust ? 1 : 0, m_CarScene.m_Landing->counter - landings);
        }
        // Already on the ground: nothing more.
        const int sounds = SfxPlays();
        Wheel(1).OnCollisionEnter2D(Contact(ground, Vector2(10.0F, 10.0F)));
        EXPECT_EQ(sounds, SfxPlays());
        // Leaving any collider clears both flags; staying on ground sets both.
        Wheel(1).OnCollisionExit2D(Contact(ground, Vector2(0.0F, 0.0F)));
        EXPECT_FALSE(Wheel(1).isGrounded || Wheel(1).isOnGround);
        Wheel(1).OnCollisionStay2D(Contact(ground, Vector2(0.0F, 0.0F)));
        EXPECT_TRUE(Wheel(1).isGrounded && Wheel(1).isOnGround);
    }

    TEST_F(CarTests, RealLanding_TheDustWheelShowsDustAtItsContact)
    {
        BuildRun();
        Car().tr->set_position(Vector3(0.0F, 3.0F, 0.0F));
        PutEgg(0.0F, 3.0F + CarScene::kSpawnY);
        for (int i = 0; i < 60 && m_CarScene.m_Landing->counter == 0; ++i)
            Tick();
        EXPECT_TRUE(Wheel(1).isGrounded);
        EXPECT_EQ(1, m_CarScene.m_Landing->counter);
        EXPECT_EQ(12, Emitted(m_CarScene.m_Landing->particles));
        EXPECT_NEAR(CarScene::kWheelX, m_CarScene.m_Landing->tr->get_position().x, 0.5F);
        EXPECT_NEAR(0.0F, m_CarScene.m_Landing->tr->get_position().y, 0.1F);
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState) << "the egg rides in the car";
    }

    TEST_F(CarTests, LandingDust_TwentyTwoOnTheSecondFifthAndEighth_ElseTwelve)
    {
        BuildMenu();
        std::vector<int> emitted;
        for (int i = 0; i < 9; ++i)
        {
            const int before = Emitted(m_CarScene.m_Landing->particles);
            m_CarScene.m_Landing->Show(Vector3(float(i), 0.0F, 0.0F));
            emitted.push_back(Emitted(m_CarScene.m_Landing->particles) - before);
        }
        EXPECT_EQ((std::vector<int>{12, 22, 12, 12, 22, 12, 12, 22, 12}), emitted);
        EXPECT_EQ(8.0F, m_CarScene.m_Landing->tr->get_position().x);
    }

    TEST_F(CarTests, LandingDust_OfTheThemesColourAtTheContact_GoneAfterItsLifetime)
    {
        BuildMenu();
        // The content's landing system: world space, no rate of its own, a
        // start colour the theme manager sets.
        ::ParticleSystem& dust = CarScene::Native<::ParticleSystem>(m_CarScene.m_Landing->particles.Get());
        dust.GetReadOnlyState().randomSeed = 1102;
        dust.GetReadOnlyState().moveWithTransform = false;
        dust.GetInitialModule().startColor.minMaxState = kMMGColor;
        dust.GetEmissionModule().GetEmissionData().rate.SetScalar(0.0F);
        const ZuvevEngine::Color theme(245.0F / 255.0F, 1.0F, 60.0F / 255.0F, 1.0F);
        m_CarScene.m_Landing->particles->set_startColor(theme);
        const ColorRGBA32 expected(ColorRGBAf(theme.r, theme.g, theme.b, theme.a));

        // Its one slot holds no material yet.
        auto* renderer = static_cast<::Renderer*>(dust.GetGameObject().QueryComponentExactTypeImplementation(ParticleSystemRenderer::GetClassIDStatic()));
        ASSERT_NE(nullptr, renderer);
        ASSERT_EQ(1, renderer->GetMaterialCount());
        EXPECT_TRUE(renderer->GetMaterial(0).IsNull());

        const float radius = dust.GetShapeModule().radius;
        const float lifetime = dust.GetInitialModule().startLifetime.FindMinMax().y;
        const Vector3 contacts[] = {Vector3(3.0F, 0.5F, 0.0F), Vector3(40.0F, -1.0F, 0.0F)};
        size_t before = 0;
        for (const Vector3& contact : contacts)
        {
            m_CarScene.m_Landing->Show(contact);
            const ParticleSystemParticles& ps = dust.GetParticles();
            ASSERT_EQ(before + (before == 0 ? 12u : 22u), ps.array_size());
            for (size_t i = before; i < ps.array_size(); ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(expected, ps.color[i]);
                EXPECT_LE(Magnitude(ps.position[i] - Vector3f(contact.x, contact.y, contact.z)), radius + 1e-4F);
            }
            before = ps.array_size();
        }
        // Game time runs at real speed in the menu; the frames run the particles.
        auto frames = [&](float seconds) {
            for (int i = 0; i < int(std::lround(seconds / kFrameSeconds)); ++i)
            {
                Tick();
                ::ParticleSystem::BeginUpdateAll();
                ::ParticleSystem::EndUpdateAll();
            }
        };
        frames(lifetime - 0.1F);
        EXPECT_EQ(34u, dust.GetParticleCount());
        frames(0.2F);
        EXPECT_EQ(0u, dust.GetParticleCount());
    }

    TEST_F(CarTests, CollectCoin_CountsUpWithinSevenTenths_ThenHides)
    {
        BuildRun();
        Game::FXCollectCoin& coin = *m_CarScene.m_Coin;
        EXPECT_FALSE(coin.root->get_activeSelf());
        coin.Show();
        Ticks(10);  // 0.28 s of game time
        coin.Show();
        EXPECT_EQ("+2", CorlibTest::U8(coin.label->get_text()));
        EXPECT_TRUE(coin.root->get_activeSelf());
        EXPECT_NEAR(1.1F, Source(m_Sound->audioSource3).m_Pitch, 1e-5F);
        Ticks(20);  // 0.56 s since the second coin
        EXPECT_TRUE(coin.root->get_activeSelf());
        Ticks(10);
        EXPECT_FALSE(coin.root->get_activeSelf());
        EXPECT_EQ(0, coin.coinCount);
        coin.Show();
        EXPECT_EQ("+1", CorlibTest::U8(coin.label->get_text()));
        Tick();
        const Vector3 anchor = Car().coinFxAnchor->get_position();
        EXPECT_NEAR(anchor.x, coin.tr->get_position().x, 1e-4F) << "follows the car's anchor";
        EXPECT_NEAR(anchor.y, coin.tr->get_position().y, 1e-4F);
    }

    TEST_F(CarTests, TheSoundSwitch_MutesAndUnmutesTheCarsThreeSources)
    {
        BuildMenu();
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> sources[] = {Car().carEngineAudioSource, Car().sfxAudioSource, Car().jumpAudioSource};
        for (bool muted : {false, true, false})
        {
            for (auto& source : sources)
                EXPECT_EQ(muted, Source(source).m_Mute) << muted;
            m_Sound->Toggle();
        }
    }

    TEST_F(CarTests, Explosion_HoldsOneAtATime_AndGameInitRemovesIt)
    {
        BuildMenu();
        Game::FXExplosion& fx = *m_CarScene.m_Explosion;
        fx.Show(Vector3(5.0F, 1.0F, 0.0F));
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> first = fx.currentExplosion;
        fx.Show(Vector3(7.0F, 1.0F, 0.0F));
        Tick();
        EXPECT_FALSE(first) << "the first is destroyed";
        ASSERT_TRUE(fx.currentExplosion);
        EXPECT_EQ(7.0F, fx.currentExplosion->get_transform()->get_position().x);
        m_Logic->GameInit();
        Tick();
        EXPECT_FALSE(fx.currentExplosion);
    }

    class EggTests : public CarTests
    {
    protected:
        Game::EggExplode& Burst() { return *m_CarScene.m_Burst; }
        bool Burst(bool expected)
        {
            const bool burst = Burst().tr->get_position().x != -3000.0F;
            EXPECT_EQ(expected, burst);
            for (uintptr_t i = 0; i < 4; ++i)
                EXPECT_EQ(!burst, Body(Burst().piecesNormal[i]).GetIsKinematic()) << i;
            return burst;
        }
        void RunUntilOver(int frames = 60)
        {
            for (int i = 0; i < frames && m_Logic->gameState == Game::kGameStatePlaying; ++i)
                Tick();
        }
        void ExpectParked()
        {
            EXPECT_TRUE(Egg().isFinished);
            const Vector3 egg = Egg().tr->get_position();
            EXPECT_EQ(-200.0F, egg.x);
            EXPECT_EQ(500.0F, egg.y);
            EXPECT_TRUE(Body(Egg().rb).GetIsKinematic());
        }
    };

    TEST_F(EggTests, GameInitParksTheCarAndResetsTheEgg_GameStartMakesTheBodiesDynamicStillAndAsleep)
    {
        BuildMenu();
        ::Rigidbody2D& car = Body(Car().carRB);
        EXPECT_TRUE(car.GetIsKinematic());
        EXPECT_EQ(2.0F, car.GetMass());
        EXPECT_EQ(m_CarStart->get_position().y, Car().tr->get_position().y);
        EXPECT_TRUE(Body(Egg().rb).GetIsKinematic());
        EXPECT_EQ(1.0F, Body(Egg().rb).GetMass());
        EXPECT_FALSE(Egg().isFinished);
        EXPECT_NEAR(Car().eggSpawnPoint->get_position().y, Egg().tr->get_position().y, 1e-4F);

        // A run moved and ended: the next GameInit puts everything back.
        m_Logic->GameStart();
        int index = 0;
        for (::Rigidbody2D* body : {&car, &Body(Wheel(1).wheelRB), &Body(Wheel(2).wheelRB), &Body(Egg().rb)})
        {
            SCOPED_TRACE(index++);
            EXPECT_FALSE(body->GetIsKinematic());
            EXPECT_EQ(index != 4, body->IsSleeping()) << "the car's bodies are put to sleep, the egg is not";
            EXPECT_EQ(0.0F, body->GetVelocity().x);
            EXPECT_EQ(0.0F, body->GetAngularVelocity());
        }
        Car().tr->set_position(Vector3(30.0F, 5.0F, 0.0F));
        Car().tr->set_rotation(ZuvevEngine::Quaternion::Euler(0.0F, 0.0F, 30.0F));
        Wheel(1).wheelRB->set_angularVelocity(300.0F);
        m_Logic->GameOver();
        Ticks(40);
        ASSERT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
        ASSERT_TRUE(Egg().isFinished) << "DoGameOver marks the egg";
        ZuvevEngine::ObjectRef<Game::Egg> egg = Car().egg;
        m_Logic->GameInit();
        EXPECT_TRUE(car.GetIsKinematic());
        EXPECT_EQ(0.0F, Car().tr->get_position().x);
        EXPECT_NEAR(0.0F, Car().tr->get_rotation().z, 1e-6F);
        EXPECT_EQ(0.0F, Body(Wheel(1).wheelRB).GetAngularVelocity());
        EXPECT_FALSE(Egg().isFinished);
        EXPECT_TRUE(Car().egg == egg) << "one egg for every run";
        EXPECT_EQ(1.0F, Car().enginePitch);
        EXPECT_FALSE(Source(Car().carEngineAudioSource).GetChannel().IsValid());
    }

    TEST_F(EggTests, RunEnds_GroundWithTheBurst_WaterAndKillZoneWithout)
    {
        struct Case
        {
            const char* what;
            float x, y;
            bool burst;
            float eggMass, carMass;
        };
        const Case cases[] = {
            {"ground", 20.0F, 0.5F, true, 1.0F, 2.0F},
            {"water", CarScene::kWaterX, 2.0F, false, 5.0F, 2.4F},
            {"kill zone", CarScene::kKillZoneX, 2.0F, false, 1.0F, 2.0F},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            BuildRun();
            Ticks(2);
            PutEgg(c.x, c.y);
            RunUntilOver();
            EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
            EXPECT_TRUE(Egg().isFinished);
            if (Burst(c.burst))
                ExpectParked();
            EXPECT_NEAR(c.eggMass, Body(Egg().rb).GetMass(), 1e-5F);
            EXPECT_NEAR(c.carMass, Body(Car().carRB).GetMass(), 1e-5F);
            EXPECT_NEAR(c.x, Car().endPosition.x, 1.0F);
            m_CarScene.Destroy();
            DestroyMade();
            CarScene::Prepare();
        }
    }

    TEST_F(EggTests, Burst_FourPiecesAlongOneDirectionNeverBackward_WithTheirSpins)
    {
        BuildRun();
        Egg().rb->set_velocity(Vector2(-3.0F, 4.0F));
        Egg().TriggerGameOver(true);
        ExpectParked();
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
        const float speeds[] = {1.5F, 2.5F, 2.0F, 1.2F};
        const float spins[] = {50.0F, -80.0F, -60.0F, 120.0F};
        const Vector2f r = Body(Burst().piecesNormal[0]).GetVelocity() * (1.0F / speeds[0]);
        EXPECT_GE(r.x, 0.0F);
        EXPECT_LE(std::hypot(r.x, r.y), 5.0F + 1e-4F);
        for (uintptr_t i = 0; i < 4; ++i)
        {
            ::Rigidbody2D& piece = Body(Burst().piecesNormal[i]);
            EXPECT_NEAR(r.x * speeds[i], piece.GetVelocity().x, 1e-4F) << i;
            EXPECT_NEAR(r.y * speeds[i], piece.GetVelocity().y, 1e-4F) << i;
            EXPECT_NEAR(spins[i], piece.GetAngularVelocity(), 1e-3F) << i;
        }
        EXPECT_EQ(1, Plays(m_Sound->clipEggExplosion)) << "the egg-explosion sound";
    }

    TEST_F(EggTests, TheCarsOwnColliders_AndAFinishedEgg_EndNothing)
    {
        BuildRun();
        ZuvevEngine::Collider2D* carBody = Car().get_gameObject()->GetComponent<ZuvevEngine::Collider2D>();
        Egg().OnCollisionEnter2D(Contact(carBody, Vector2(0.0F, 20.0F)));
        EXPECT_FALSE(Egg().isFinished);
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState);

        Egg().isFinished = true;
        Egg().OnCollisionEnter2D(Contact(Ground(), Vector2(0.0F, 20.0F)));
        Egg().OnTriggerEnter2D(m_CarScene.m_Water);
        Egg().OnTriggerEnter2D(m_CarScene.m_KillZone);
        Egg().TriggerGameOver(true);
        EXPECT_EQ(Game::kGameStatePlaying, m_Logic->gameState);
        Burst(false);
        EXPECT_EQ(1.0F, Body(Egg().rb).GetMass());
        EXPECT_EQ(2.0F, Body(Car().carRB).GetMass());
    }

    TEST_F(EggTests, TheCarInWater_PlaysItsWaterSoundAFifthOfASecondLater_InAnyState)
    {
        BuildMenu();
        for (int state : {Game::kGameStateMenu, Game::kGameStatePlaying, Game::kGameStateGameOver})
        {
            SCOPED_TRACE(state);
            m_Logic->gameState = state;
            const int before = SfxPlays();
            Car().OnTriggerEnter2D(m_CarScene.m_Water);
            // At time scale 1.0: 0.2 s is ten frames.
            Ticks(9);
            EXPECT_EQ(before, SfxPlays());
            Ticks(2);
            EXPECT_EQ(before + 1, SfxPlays());
            EXPECT_EQ(Car().clipWater->GetInstanceID(), Source(Car().sfxAudioSource).m_AudioClip.GetInstanceID());
        }
    }

    // An obstacle can reach the parked egg in the menu; a report there or in
    // the shop must neither end anything nor leave the egg finished for the next run.
    TEST_F(EggTests, EggAndBombReports_InTheMenuAndTheShop_AreIgnored_AndTheNextRunStillEnds)
    {
        BuildMenu();
        for (int state : {Game::kGameStateMenu, Game::kGameStateShop})
        {
            SCOPED_TRACE(state);
            m_Logic->gameState = state;
            Egg().OnCollisionEnter2D(Contact(Ground(), Vector2(0.0F, 20.0F)));
            Egg().OnTriggerEnter2D(m_CarScene.m_Water);
            Egg().TriggerGameOver(true);
            const int sounds = SfxPlays();
            Car().OnBombHit();
            EXPECT_EQ(sounds, SfxPlays()) << "no explosion sound";
            EXPECT_FALSE(Egg().isFinished);
            EXPECT_EQ(state, m_Logic->gameState);
            EXPECT_EQ(1.0F, Body(Egg().rb).GetMass());
            Burst(false);
        }
        m_Logic->gameState = Game::kGameStateMenu;
        m_Logic->GameStart();
        Ticks(2);
        PutEgg(20.0F, 0.5F);
        RunUntilOver();
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState);
        Burst(true);
    }

    TEST_F(EggTests, BombHit_DuringARun_BurstsWithTheExplosionSound_AndEndsTheRunOnce)
    {
        BuildRun();
        Game::RecordHooks(true);
        Car().OnBombHit();
        Egg().OnCollisionEnter2D(Contact(Ground(), Vector2(0.0F, 20.0F)));
        EXPECT_EQ(Car().clipExplosion->GetInstanceID(), Source(Car().sfxAudioSource).m_AudioClip.GetInstanceID());
        ExpectParked();
        Burst(true);
        Ticks(40);
        int doGameOver = 0;
        for (const std::string& hook : Game::RecordedHooks())
            doGameOver += hook == "GameLogic.DoGameOver";
        EXPECT_EQ(1, doGameOver);
    }
}
