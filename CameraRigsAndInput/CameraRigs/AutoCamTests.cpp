#include "CameraRigsAndInput/CameraRigs/AutoCam.h"

#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Time.h"

namespace CameraRigTests
{
    using CameraRigsAndInput::AutoCam;
    using ZE::Mathf;
    using ZE::Quaternion;
    using ZE::Vector3;

    class AutoCamTest : public CameraRigTest
    {
    protected:
        // A rig following a target 10 units ahead on x, facing +z, after its first frame.
        AutoCam* MakeFollowing()
        {
            ZE::GameObject* target = Make("Target");
            target->get_transform()->set_position(Vector3(10.0F, 0.0F, 0.0F));
            m_Body = target->AddComponent<ZE::Rigidbody>();
            AutoCam* rig = MakeRig<AutoCam>("Rig", 2.0F);
            rig->m_AutoTargetPlayer = false;
            rig->m_Target = target->get_transform();
            rig->m_UpdateType = CameraRigsAndInput::UpdateType::ManualUpdate;
            rig->get_gameObject()->SetActive(true);
            Tick();
            return rig;
        }
        static Vector3 Forward(AutoCam* rig) { return rig->get_transform()->get_forward(); }

        ZE::Rigidbody* m_Body = nullptr;
    };

    TEST_F(AutoCamTest, ANonPositiveTimeStep_ChangesNothing)
    {
        AutoCam* rig = MakeFollowing();
        rig->m_Target->set_rotation(Quaternion::Euler(0.0F, 90.0F, 0.0F));
        for (float dt : {0.0F, -0.5F})
        {
            rig->FollowTarget(dt);
            EXPECT_EQ(Vector3::get_zero(), rig->get_transform()->get_position()) << dt;
            EXPECT_EQ(Vector3::get_forward(), Forward(rig)) << dt;
            EXPECT_EQ(0.0F, rig->m_LastFlatAngle) << dt;
            EXPECT_EQ(0.0F, rig->m_CurrentTurnAmount) << dt;
        }
    }

    TEST_F(AutoCamTest, FollowingVelocity_TurnsAlongTheBodysTravelOnlyAboveTheLowerLimit_AndEasesTheTurnAmountToOne)
    {
        struct Case
        {
            float speed;
            Vector3 expectedForward;
        };
        const Case cases[] = {{10.0F, Vector3(1.0F, 0.0F, 0.0F)}, {3.0F, Vector3(0.0F, 0.0F, 1.0F)}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.speed);
            AutoCam* rig = MakeFollowing();
            rig->m_FollowVelocity = true;
            rig->m_TurnSpeed = 20.0F;
            // The target faces +z and tilts its up; the body travels along +x.
            rig->m_Target->set_rotation(Quaternion::Euler(0.0F, 0.0F, 30.0F));
            NativeOf<Rigidbody>(m_Body).SetVelocity(Vector3f(c.speed, 0.0F, 0.0F));

            float velocity = rig->m_TurnSpeedVelocityChange;
            const float expectedTurn = Mathf::SmoothDamp(rig->m_CurrentTurnAmount, 1.0F, velocity, rig->m_SmoothTurnTime);
            const float dt = ZE::Time::get_deltaTime();
            const Vector3 expectedPosition = Vector3::Lerp(Vector3::get_zero(), rig->m_Target->get_position(), dt * rig->m_MoveSpeed);
            rig->FollowTarget(dt);
            EXPECT_FLOAT_EQ(expectedTurn, rig->m_CurrentTurnAmount);
            EXPECT_EQ(expectedPosition, rig->get_transform()->get_position());
            for (int i = 0; i < 300; ++i)
                rig->FollowTarget(dt);
            EXPECT_NEAR(1.0F, Vector3::Dot(c.expectedForward, Forward(rig)), 1e-3F);
            EXPECT_NEAR(1.0F, rig->m_RollUp.y, 1e-3F) << "following velocity rolls toward world up";
        }
    }

    TEST_F(AutoCamTest, UnderTheSpinLimit_TheTurnAmountEasesDownFastAndBackSlowly_AndOutsidePlayTakesTheWantedValue)
    {
        for (bool playing : {true, false})
        {
            SCOPED_TRACE(playing);
            SetWorldPlayingForTests(playing);
            AutoCam* rig = MakeFollowing();
            const float dt = ZE::Time::get_deltaTime();
            float yaw = 0.0F;
            // Still (wanted 1, eased over 1 s), spinning at 250 degrees a
            // second (past the limit of 90: wanted 0, eased over 0.1 s), at 75
            // (between 0.75 and 1 of the limit: wanted 0.667), then still again.
            const struct Step
            {
                float degreesPerStep;
                float wanted;
                int count;
            } steps[] = {{0.0F, 1.0F, 10}, {5.0F, 0.0F, 10}, {1.5F, 2.0F / 3.0F, 10}, {0.0F, 1.0F, 10}};
            for (const Step& step : steps)
            {
                for (int i = 0; i < step.count; ++i)
                {
                    yaw += step.degreesPerStep;
                    rig->m_Target->set_rotation(Quaternion::Euler(0.0F, yaw, 0.0F));
                    const float before = rig->m_CurrentTurnAmount;
                    float velocity = rig->m_TurnSpeedVelocityChange;
                    const float eased = Mathf::SmoothDamp(before, step.wanted, velocity, before > step.wanted ? 0.1F : 1.0F);
                    rig->FollowTarget(dt);
                    // The spin speed carries the rounding of the angles over a 0.02 s step.
                    EXPECT_NEAR(playing ? eased : step.wanted, rig->m_CurrentTurnAmount, 1e-3F) << yaw;
                    EXPECT_NEAR(Mathf::DeltaAngle(0.0F, yaw), Mathf::DeltaAngle(0.0F, rig->m_LastFlatAngle), 1e-3F);
                }
            }
            rig->m_SpinTurnLimit = 0.0F;
            rig->FollowTarget(dt);
            EXPECT_EQ(1.0F, rig->m_CurrentTurnAmount) << "no spin limit turns fully";
            SetWorldPlayingForTests(true);
        }
    }

    TEST_F(AutoCamTest, TheRollUpBlendsTowardTheTargetsUp_AndTheTurnUsesTheRollUpOfBeforeTheStep)
    {
        AutoCam* rig = MakeFollowing();
        const float dt = ZE::Time::get_deltaTime();
        rig->m_Target->set_rotation(Quaternion::Euler(0.0F, 0.0F, 90.0F));  // up along -x
        rig->m_CurrentTurnAmount = 1.0F;
        rig->m_SpinTurnLimit = 0.0F;
        rig->FollowTarget(dt);
        const float turned = 90.0F * rig->m_RollSpeed * dt * 0.017453292F;
        EXPECT_NEAR(-std::sin(turned), rig->m_RollUp.x, 1e-5F);
        EXPECT_NEAR(std::cos(turned), rig->m_RollUp.y, 1e-5F);
        EXPECT_NEAR(1.0F, rig->get_transform()->get_up().y, 1e-6F) << "this step looked along the old roll-up";
        rig->FollowTarget(dt);
        EXPECT_LT(rig->get_transform()->get_up().x, 0.0F) << "the next step rolls toward it";

        rig->m_RollSpeed = 0.0F;
        rig->FollowTarget(dt);
        EXPECT_EQ(Vector3::get_up(), rig->m_RollUp);
    }

    TEST_F(AutoCamTest, WithoutFollowTilt_ItLooksLevel_AndKeepsItsForwardForATargetLookingStraightDown)
    {
        AutoCam* rig = MakeFollowing();
        rig->m_FollowTilt = false;
        rig->m_TurnSpeed = 50.0F;
        rig->m_SpinTurnLimit = 0.0F;
        const float dt = ZE::Time::get_deltaTime();
        rig->m_Target->set_rotation(Quaternion::Euler(40.0F, 90.0F, 0.0F));
        for (int i = 0; i < 100; ++i)
            rig->FollowTarget(dt);
        EXPECT_NEAR(1.0F, Forward(rig).x, 1e-3F);
        EXPECT_NEAR(0.0F, Forward(rig).y, 1e-6F);

        rig->m_Target->set_rotation(Quaternion::Euler(90.0F, 0.0F, 0.0F));
        for (int i = 0; i < 10; ++i)
            rig->FollowTarget(dt);
        EXPECT_NEAR(1.0F, Forward(rig).x, 1e-3F);
    }
}
