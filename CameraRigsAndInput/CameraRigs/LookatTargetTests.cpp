#include "CameraRigsAndInput/CameraRigs/LookatTarget.h"

#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"

namespace CameraRigTests
{
    using CameraRigsAndInput::HandHeldCam;
    using CameraRigsAndInput::LookatTarget;
    using ZE::Mathf;
    using ZE::Quaternion;
    using ZE::Vector3;

    class LookatTargetTest : public CameraRigTest
    {
    protected:
        // A looker at the origin, turned 30 degrees about y, with a 40 x 60 degree range.
        template<class Looker>
        Looker* MakeLooker(const char* name, ZE::Transform* target)
        {
            ZE::GameObject* object = Make(name);
            object->SetActive(false);
            Looker* looker = object->template AddComponent<Looker>();
            looker->m_AutoTargetPlayer = false;
            looker->m_Target = target;
            looker->m_RotationRange = ZE::Vector2(40.0F, 60.0F);
            looker->m_UpdateType = CameraRigsAndInput::UpdateType::ManualUpdate;
            object->get_transform()->set_localRotation(Initial());
            object->SetActive(true);
            return looker;
        }
        ZE::Transform* MakeTarget(const Vector3& localToLooker)
        {
            ZE::Transform* target = Make("Target")->get_transform();
            target->set_position(Initial() * localToLooker);
            return target;
        }

        // Made after SetUp: Euler is an internal call.
        static Quaternion Initial() { return Quaternion::Euler(0.0F, 30.0F, 0.0F); }
    };

    TEST_F(LookatTargetTest, YawAndPitch_AreClampedToHalfTheRotationRange_AndEasedFromTheInitialRotation)
    {
        struct Case
        {
            Vector3 target;  // in the looker's initial frame
            float pitch;
            float yaw;
        };
        const Case cases[] = {
            {Vector3(100.0F, 0.0F, 1.0F), 0.0F, 30.0F},     // far right: yaw stops at 30
            {Vector3(-100.0F, 0.0F, 1.0F), 0.0F, -30.0F},   // far left
            {Vector3(0.0F, 100.0F, 1.0F), 20.0F, 0.0F},     // high above: pitch stops at 20
            {Vector3(0.0F, -100.0F, 1.0F), -20.0F, 0.0F},   // far below
            {Vector3(1.0F, 0.0F, 10.0F), 0.0F, 5.7105932F}, // inside the range
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.target.x << ", " << c.target.y);
            LookatTarget* looker = MakeLooker<LookatTarget>("Looker", MakeTarget(c.target));
            looker->m_FollowSpeed = 0.05F;
            Tick();
            for (int i = 0; i < 200; ++i)
                looker->FollowTarget(kFrameSeconds);
            EXPECT_NEAR(c.pitch, looker->m_FollowAngles.x, 1e-3F);
            EXPECT_NEAR(c.yaw, looker->m_FollowAngles.y, 1e-3F);
            const Quaternion expected = Initial() * Quaternion::Euler(-looker->m_FollowAngles.x, looker->m_FollowAngles.y, 0.0F);
            EXPECT_NEAR(1.0F, Mathf::Abs(Quaternion::Dot(expected, looker->get_transform()->get_localRotation())), 1e-6F);
        }
    }

    TEST_F(LookatTargetTest, HandHeldCam_AddsThePerlinSwayToTheLookatStep)
    {
        ZE::Transform* target = MakeTarget(Vector3(3.0F, 2.0F, 10.0F));
        LookatTarget* plain = MakeLooker<LookatTarget>("Plain", target);
        HandHeldCam* hand = MakeLooker<HandHeldCam>("Hand", target);
        hand->m_TrackingBias = 0.3F;
        hand->m_TrackingSwayAmount = 2.0F;
        Ticks(7);  // time moves on, so the noise is read away from its lattice points
        for (int step = 0; step < 3; ++step)
        {
            plain->FollowTarget(kFrameSeconds);
            hand->FollowTarget(kFrameSeconds);
            const float t = ZE::Time::get_time() * hand->m_SwaySpeed;
            const float p = Mathf::PerlinNoise(0.0F, t) - 0.5F;
            const float q = Mathf::PerlinNoise(0.0F, t + 100.0F) - 0.5F;
            const float a = p * hand->m_BaseSwayAmount - (p + hand->m_TrackingBias) * (hand->m_TrackingSwayAmount * hand->m_FollowVelocity.x);
            const float b = q * hand->m_BaseSwayAmount + (q + hand->m_TrackingBias) * (hand->m_TrackingSwayAmount * hand->m_FollowVelocity.y);
            ASSERT_NE(0.0F, hand->m_FollowVelocity.y);
            EXPECT_EQ(plain->m_FollowAngles, hand->m_FollowAngles) << "the sway does not feed back into the eased angles";
            const Quaternion expected = plain->get_transform()->get_localRotation() * Quaternion::Euler(a, b, 0.0F);
            EXPECT_NEAR(1.0F, Mathf::Abs(Quaternion::Dot(expected, hand->get_transform()->get_localRotation())), 1e-6F) << step;
            Tick();
        }
    }
}
