#include "Game/Road/RoadTestSupport.h"

#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

namespace GameTests
{
    using ZuvevEngine::ObjectRef;
    using ZuvevEngine::Vector2;
    using ZuvevEngine::Vector3;

    class LevelObjectsTest : public RoadTest
    {
    protected:
        static ::Rigidbody2D& Body(ObjectRef<ZuvevEngine::Rigidbody2D> body) { return RoadScene::Native<::Rigidbody2D>(body.Get()); }
        template<class N, class Wrapper>
        static N& Native(Wrapper* wrapper)
        {
            return RoadScene::Native<N>(wrapper);
        }
        static Vector2f Velocity(ObjectRef<ZuvevEngine::Rigidbody2D> body) { return Body(body).GetVelocity(); }
    };

    TEST_F(LevelObjectsTest, Bomb_TouchedByCarAndEggInOneStep_ExplodesOnce_WithSeededPushes_AndItsEffectorOff02sLater)
    {
        BuildMenu();
        m_Logic->GameStart();
        Game::Bomb& bomb = *m_Road.MakeBomb(nullptr, Vector3(500.0F, 50.0F, 0.0F));
        EXPECT_EQ(100.0F, Native<::PointEffector2D>(bomb.pointEffector.Get()).GetForceMagnitude()) << "the engine's wake reached the bomb's own";
        auto explode = [&](uint32_t seed) {
            bomb.OnGameStart();
            EXPECT_FALSE(Body(bomb.rb).GetIsKinematic());
            EXPECT_FALSE(Native<::PointEffector2D>(bomb.pointEffector.Get()).GetEnabled());
            GetScriptingRand().Seed(seed);
            bomb.OnCollisionEnter2D(Contact(CarCollider()));
            const int explosion = m_CarScene.m_Explosion->currentExplosion->GetInstanceID();
            const Vector2f velocity = Velocity(bomb.rb);
            const float spin = Body(bomb.rb).GetAngularVelocity();
            bomb.OnCollisionEnter2D(Contact(EggCollider()));
            EXPECT_EQ(explosion, m_CarScene.m_Explosion->currentExplosion->GetInstanceID()) << "one explosion";
            EXPECT_EQ(velocity.x, Velocity(bomb.rb).x) << "one impulse";
            EXPECT_EQ(spin, Body(bomb.rb).GetAngularVelocity()) << "one torque";
            EXPECT_FALSE(bomb.visualIntact->get_activeSelf());
            EXPECT_TRUE(bomb.visualExploded->get_activeSelf());
            return std::make_pair(velocity, spin);
        };
        const auto first = explode(11);
        EXPECT_NE(0.0F, first.first.x * first.first.x + first.first.y * first.first.y);
        EXPECT_EQ(Game::kGameStateGameOver, m_Logic->gameState) << "the car's bomb hit ended the run";
        EXPECT_TRUE(Native<::PointEffector2D>(bomb.pointEffector.Get()).GetEnabled());
        // The run's end slows game time to half: 0.2 s of it are 20 frames.
        Ticks(15);
        EXPECT_TRUE(Native<::PointEffector2D>(bomb.pointEffector.Get()).GetEnabled());
        Ticks(10);
        EXPECT_FALSE(Native<::PointEffector2D>(bomb.pointEffector.Get()).GetEnabled());

        Body(bomb.rb).SetVelocity(Vector2f(0.0F, 0.0F));
        Body(bomb.rb).SetAngularVelocity(0.0F);
        const auto again = explode(11);
        EXPECT_EQ(first.first.x, again.first.x) << "the same draws for the same seed";
        EXPECT_EQ(first.second, again.second);
    }

    TEST_F(LevelObjectsTest, BombHit_TheExplosionCloneHoldsItsBurst_ThenLeavesTheListWhenItsParticlesAreGone)
    {
        BuildMenu();
        // The content's explosion template: once, over 1 s, a burst of 30 to
        // 40 at time 0, with gravity. Kept still itself: only its clone plays.
        ZuvevEngine::GameObject* prefab = m_CarScene.m_Explosion->explosionPrefab.Get();
        ::ParticleSystem& templateSystem = Native<::ParticleSystem>(prefab->AddComponent<ZuvevEngine::ParticleSystem>());
        templateSystem.Deactivate(Zuvev::kDeactivateNormal);
        templateSystem.GetReadOnlyState().lengthInSec = 1.0F;
        templateSystem.GetReadOnlyState().looping = false;
        templateSystem.GetReadOnlyState().randomSeed = 1103;
        templateSystem.GetInitialModule().gravityModifier = 1.0F;
        ParticleSystemEmissionData& emission = templateSystem.GetEmissionModule().GetEmissionData();
        emission.rate.SetScalar(0.0F);
        emission.burstCount = 1;
        emission.burstTime[0] = 0.0F;
        emission.burstParticleCount[0] = 30;
        emission.burstParticleMaxCount[0] = 40;
        const float lifetime = templateSystem.GetInitialModule().startLifetime.FindMinMax().y;

        m_Logic->GameStart();
        Game::Bomb& bomb = *m_Road.MakeBomb(nullptr, Vector3(500.0F, 50.0F, 0.0F));
        bomb.OnGameStart();
        bomb.OnCollisionEnter2D(Contact(CarCollider()));
        ASSERT_TRUE(m_CarScene.m_Explosion->currentExplosion);
        ::ParticleSystem& clone =
            *static_cast<::ParticleSystem*>(Native<Zuvev::GameObject>(m_CarScene.m_Explosion->currentExplosion.Get()).QueryComponentExactTypeImplementation(::ParticleSystem::GetClassIDStatic()));
        auto listed = [&]() {
            const dynamic_array<::ParticleSystem*>& list = ::ParticleSystem::GetActiveSystems();
            return std::find(list.begin(), list.end(), &clone) != list.end();
        };
        auto frame = [&]() {
            Tick();
            ::ParticleSystem::BeginUpdateAll();
            ::ParticleSystem::EndUpdateAll();
        };
        EXPECT_TRUE(listed()) << "plays on awake";
        EXPECT_FALSE(std::find(::ParticleSystem::GetActiveSystems().begin(), ::ParticleSystem::GetActiveSystems().end(), &templateSystem) !=
                     ::ParticleSystem::GetActiveSystems().end());
        frame();
        const size_t burst = clone.GetParticleCount();
        EXPECT_GE(burst, 30u);
        EXPECT_LE(burst, 40u);
        // The run's end slows game time to half: the lifetime is twice as many frames.
        const int frames = int(std::lround(lifetime * 2.0F / kFrameSeconds));
        for (int i = 1; i < frames - 10; ++i)
            frame();
        EXPECT_EQ(burst, clone.GetParticleCount()) << "no more after the burst, none dead yet";
        EXPECT_TRUE(listed());
        for (int i = 0; i < 20 && listed(); ++i)
            frame();
        EXPECT_EQ(0u, clone.GetParticleCount());
        EXPECT_FALSE(listed());
        EXPECT_FALSE(clone.GetState().playing);
    }

    TEST_F(LevelObjectsTest, Ramp_SolidFor08sAfterTheCar_FallsFor08s_ThenHidesAsATrigger_AndParkingCancelsThat)
    {
        BuildMenu();  // game time runs at real speed in the menu: a frame is 0.02 s
        Game::RampIce& ramp = *m_Road.MakeRamp(nullptr, Vector3(600.0F, 50.0F, 0.0F));
        const Vector3 authored = ramp.tr->get_position();
        ramp.OnGameStart();
        ramp.OnCollisionEnter2D(Contact(EggCollider()));
        Ticks(50);
        EXPECT_TRUE(Body(ramp.rb).GetIsKinematic()) << "only the car breaks it";
        ramp.OnCollisionEnter2D(Contact(CarCollider()));
        Ticks(20);
        ramp.OnCollisionEnter2D(Contact(CarCollider()));
        Ticks(15);  // 0.7 s
        EXPECT_TRUE(Body(ramp.rb).GetIsKinematic());
        EXPECT_TRUE(ramp.visualIntact->get_activeSelf());
        Ticks(10);  // 0.9 s
        EXPECT_FALSE(Body(ramp.rb).GetIsKinematic()) << "falling";
        EXPECT_TRUE(ramp.visualBroken->get_activeSelf());
        EXPECT_FALSE(ramp.visualIntact->get_activeSelf());
        Ticks(30);  // 1.5 s
        EXPECT_FALSE(Body(ramp.rb).GetIsKinematic());
        Ticks(10);  // 1.7 s
        EXPECT_EQ(Vector3(-2400.0F, -500.0F, 0.0F), ramp.tr->get_position());
        EXPECT_TRUE(Native<::Collider2D>(ramp.boxCollider.Get()).GetIsTrigger());
        EXPECT_TRUE(Body(ramp.rb).GetIsKinematic());
        EXPECT_FALSE(ramp.visualBroken->get_activeSelf());
        EXPECT_FALSE(ramp.visualIntact->get_activeSelf());

        // Touched, parked and started again before the break: nothing breaks it later.
        ramp.OnGameStart();
        EXPECT_EQ(authored, ramp.tr->get_position());
        EXPECT_FALSE(Native<::Collider2D>(ramp.boxCollider.Get()).GetIsTrigger());
        ramp.OnCollisionEnter2D(Contact(CarCollider()));
        Ticks(25);
        ramp.RemoveFromGame();
        ramp.OnGameStart();
        Ticks(100);
        EXPECT_TRUE(Body(ramp.rb).GetIsKinematic());
        EXPECT_TRUE(ramp.visualIntact->get_activeSelf());
        EXPECT_EQ(authored, ramp.tr->get_position());
        // A start during the fall also cancels the pending hide.
        ramp.OnCollisionEnter2D(Contact(CarCollider()));
        Ticks(50);
        ASSERT_FALSE(Body(ramp.rb).GetIsKinematic());
        ramp.OnGameStart();
        Ticks(50);
        EXPECT_EQ(authored, ramp.tr->get_position());
        EXPECT_FALSE(Native<::Collider2D>(ramp.boxCollider.Get()).GetIsTrigger());
    }

    TEST_F(LevelObjectsTest, Lift_StartingOutsideItsLimits_TurnsAtItsFirstStep_AndKeepsOscillating)
    {
        BuildMenu();
        ZuvevEngine::GameObject* made = m_Road.Child("Lift", nullptr, Vector3(700.0F, 5.0F, 0.0F));
        made->AddComponent<ZuvevEngine::Rigidbody2D>()->set_isKinematic(true);
        RoadScene::AddBox(made, 2.0F, 0.5F, false);
        Game::Lift& lift = *made->AddComponent<Game::Lift>();
        lift.tr = made->get_transform();
        lift.rb = made->GetComponent<ZuvevEngine::Rigidbody2D>();
        lift.minY = 0.0F;
        lift.maxY = 2.0F;
        Tick();
        EXPECT_EQ(5.0F, lift.tr->get_position().y) << "stopped until its section starts";
        lift.OnGameStart();
        Tick();
        EXPECT_EQ(-1.0F, lift.moveDir) << "above its top at the first step";
        std::vector<float> turns;
        float direction = lift.moveDir;
        for (int i = 0; i < 300 && turns.size() < 3; ++i)
        {
            Tick();
            if (lift.moveDir != direction)
            {
                direction = lift.moveDir;
                turns.push_back(lift.tr->get_localPosition().y);
            }
        }
        ASSERT_EQ(3U, turns.size());
        EXPECT_LT(turns[0], 0.0F);
        EXPECT_GT(turns[1], 2.0F);
        EXPECT_LT(turns[2], 0.0F);
        EXPECT_GT(turns[0], -0.5F) << "turns within a step of its limit";
        lift.RemoveFromGame();
        const float stopped = lift.tr->get_position().y;
        Ticks(5);
        EXPECT_NEAR(stopped, lift.tr->get_position().y, 0.2F);
        EXPECT_EQ(0.0F, lift.moveDir);
    }

    TEST_F(LevelObjectsTest, Coin_Spins180DegreesASecond_PickedUpJumpsAway_AndReturnsOnlyAtItsSectionsNextStart)
    {
        BuildMenu();
        Game::LevelSection& section = Active(0);
        Game::Coin& coin = *ObjectRef(section.coins[0]).Get();
        const Vector3 authored = coin.get_transform()->get_localPosition();
        coin.visual->set_localRotation(ZuvevEngine::Quaternion::get_identity());
        Ticks(10);  // 0.2 s
        EXPECT_NEAR(36.0F, coin.visual->get_localRotation().get_eulerAngles().z, 0.05F);

        m_Logic->GameStart();
        m_CarScene.m_Car->OnTriggerEnter2D(coin.GetComponent<ZuvevEngine::Collider2D>());
        EXPECT_EQ(Vector3(-2000.0F, -2000.0F, 0.0F), coin.get_transform()->get_localPosition());
        EXPECT_FALSE(coin.isShown);
        EXPECT_EQ(1, m_ScoreScene.m_Score->runCoins) << "and counted";
        const float spin = coin.visual->get_localRotation().get_eulerAngles().z;
        Ticks(5);
        EXPECT_NEAR(spin, coin.visual->get_localRotation().get_eulerAngles().z, 1e-3F) << "a hidden coin does not spin";
        EXPECT_EQ(Vector3(-2000.0F, -2000.0F, 0.0F), coin.get_transform()->get_localPosition());
        section.RemoveFromGame();
        EXPECT_EQ(Vector3(-2000.0F, -2000.0F, 0.0F), coin.get_transform()->get_localPosition()) << "parking leaves coins";
        section.OnGameStart();
        EXPECT_EQ(authored, coin.get_transform()->get_localPosition());
        EXPECT_TRUE(coin.isShown);
    }

    TEST_F(LevelObjectsTest, Bumpers_PulseFromTheirFirstDelay_WithLengthsDrawnOncePerStart_AndParkingStopsThem)
    {
        BuildMenu();
        Game::Bumper& bumper = *m_Road.MakeBumper(nullptr, Vector3(800.0F, 50.0F, 0.0F));
        auto force = [](ObjectRef<ZuvevEngine::ConstantForce2D> constant) { return RoadScene::Native<::ConstantForce2D>(constant.Get()).GetForce().y; };
        bumper.firstBumpMaxDelay = 0.0F;
        bumper.platform->set_localPosition(Vector3(0.0F, 3.0F, 0.0F));
        bumper.OnGameStart();
        EXPECT_EQ(Vector3(0.0F, 0.0F, 0.0F), bumper.platform->get_localPosition());
        const float bump = bumper.bumpDuration, pause = bumper.pauseDuration;
        EXPECT_GE(bump, 1.0F);
        EXPECT_LE(bump, 1.5F);
        EXPECT_GE(pause, 1.0F);
        EXPECT_LE(pause, 1.2F);
        Tick();
        EXPECT_EQ(30.0F, force(bumper.constantForce)) << "pushes at once";
        EXPECT_TRUE(bumper.isBumping);
        int onFrames = 1, offFrames = 0, switches = 0;
        bool on = true;
        for (int i = 0; i < 300; ++i)
        {
            Tick();
            const bool now = force(bumper.constantForce) != 0.0F;
            switches += now != on;
            on = now;
            (on ? onFrames : offFrames) += 1;
        }
        EXPECT_GE(switches, 4);
        EXPECT_EQ(bump, bumper.bumpDuration) << "drawn once per start";
        EXPECT_EQ(pause, bumper.pauseDuration);
        bumper.RemoveFromGame();
        EXPECT_EQ(0.0F, force(bumper.constantForce));
        EXPECT_FALSE(bumper.isBumping);
        Ticks(200);
        EXPECT_EQ(0.0F, force(bumper.constantForce)) << "parking cancelled the pulses";

        ZuvevEngine::GameObject* loose = m_Road.Child("Bumper1", nullptr, Vector3(900.0F, 50.0F, 0.0F));
        loose->SetActive(false);
        loose->AddComponent<ZuvevEngine::Rigidbody2D>();
        RoadScene::AddBox(loose, 1.0F, 1.0F, false);
        Game::GameElementDynamicBumper1& free = *loose->AddComponent<Game::GameElementDynamicBumper1>();
        free.constantForce = RoadScene::Script<ZuvevEngine::ConstantForce2D>(RoadScene::AddNative<::ConstantForce2D>(loose, "ConstantForce2D"));
        free.bumpForce = Vector2(0.0F, 12.0F);
        loose->SetActive(true);
        Ticks(2);
        EXPECT_EQ(12.0F, force(free.constantForce)) << "pulses from its start";
        Ticks(55);  // 1.1 s: the push of 1.0 s is over
        EXPECT_EQ(0.0F, force(free.constantForce));
        Ticks(50);  // 2.1 s: the pause of 1.0 s is over
        EXPECT_EQ(12.0F, force(free.constantForce));
    }

    TEST_F(LevelObjectsTest, Obstacles_ADynamicOneKeepsItsMotionAtStart_AndAParkedOneIsKinematicAtItsAuthoredPose)
    {
        BuildMenu();
        ZuvevEngine::GameObject* made = m_Road.Child("Obstacle", nullptr, Vector3(1000.0F, 50.0F, 0.0F));
        made->AddComponent<ZuvevEngine::Rigidbody2D>();
        RoadScene::AddBox(made, 1.0F, 1.0F, false);
        Game::LevelDynamicObject& obstacle = *made->AddComponent<Game::LevelDynamicObject>();
        EXPECT_TRUE(Body(obstacle.rb).GetIsKinematic()) << "kinematic from wake";
        obstacle.OnGameStart();
        ASSERT_FALSE(Body(obstacle.rb).GetIsKinematic());
        Body(obstacle.rb).SetVelocity(Vector2f(3.0F, 0.0F));
        obstacle.tr->set_position(Vector3(1005.0F, 50.0F, 0.0F));
        obstacle.OnGameStart();
        EXPECT_EQ(Vector3(1000.0F, 50.0F, 0.0F), obstacle.tr->get_position());
        EXPECT_EQ(3.0F, Velocity(obstacle.rb).x) << "a dynamic body keeps its motion";

        obstacle.tr->set_position(Vector3(1007.0F, 50.0F, 0.0F));
        obstacle.RemoveFromGame();
        EXPECT_TRUE(Body(obstacle.rb).GetIsKinematic());
        EXPECT_EQ(Vector3(1000.0F, 50.0F, 0.0F), obstacle.tr->get_position());
        EXPECT_EQ(0.0F, Velocity(obstacle.rb).x);
        obstacle.tr->set_position(Vector3(1009.0F, 50.0F, 0.0F));
        obstacle.RemoveFromGame();
        EXPECT_EQ(Vector3(1009.0F, 50.0F, 0.0F), obstacle.tr->get_position()) << "a kinematic body stays until the next start";

        // A balance puts back its plank and its second piece both ways.
        ZuvevEngine::GameObject* balanceObject = m_Road.Child("Balance", nullptr, Vector3(1100.0F, 50.0F, 0.0F));
        balanceObject->SetActive(false);
        ZuvevEngine::GameObject* plank = m_Road.Child("Plank", balanceObject, Vector3(0.0F, 1.0F, 0.0F));
        plank->AddComponent<ZuvevEngine::Rigidbody2D>();
        RoadScene::AddBox(plank, 4.0F, 0.2F, false);
        ZuvevEngine::GameObject* second = m_Road.Child("Second", balanceObject, Vector3(0.0F, -1.0F, 0.0F));
        Game::Balance& balance = *balanceObject->AddComponent<Game::Balance>();
        balance.plank = plank->get_transform();
        balance.secondPiece = second->get_transform();
        balanceObject->SetActive(true);
        for (bool starting : {true, false})
        {
            SCOPED_TRACE(starting);
            plank->get_transform()->set_localPosition(Vector3(2.0F, 3.0F, 0.0F));
            plank->get_transform()->set_localEulerAngles(Vector3(0.0F, 0.0F, 30.0F));
            second->get_transform()->set_localPosition(Vector3(1.0F, 1.0F, 0.0F));
            if (starting)
                balance.OnGameStart();
            else
                balance.RemoveFromGame();
            EXPECT_EQ(Vector3(0.0F, 1.0F, 0.0F), plank->get_transform()->get_localPosition());
            EXPECT_NEAR(0.0F, plank->get_transform()->get_localRotation().get_eulerAngles().z, 1e-3F);
            EXPECT_EQ(Vector3(0.0F, -1.0F, 0.0F), second->get_transform()->get_localPosition());
            EXPECT_EQ(!starting, Body(balance.plankRB).GetIsKinematic());
        }
    }
}
