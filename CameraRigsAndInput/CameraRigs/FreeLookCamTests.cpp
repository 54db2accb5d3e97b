#include "CameraRigsAndInput/CameraRigs/FreeLookCam.h"

#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"
#include "EngineScriptingAPI/Time.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"

namespace CameraRigTests
{
    using CameraRigsAndInput::CrossPlatformInputManager;
    using CameraRigsAndInput::FreeLookCam;
    using ZE::Mathf;
    using ZE::Quaternion;
    using ZE::Vector3;

    class FreeLookCamTest : public CameraRigTest
    {
    protected:
        void TearDown() override
        {
            Look(0.0F, 0.0F);
            GetTimeManager().SetTimeScale(1.0F);
            CameraRigTest::TearDown();
        }

        // A rig whose pivot starts turned by (10, 20, 5) degrees, set up before it wakes.
        template<class Set>
        FreeLookCam* MakeLooking(Set&& set)
        {
            FreeLookCam* rig = MakeRig<FreeLookCam>("Rig", 3.0F);
            rig->m_AutoTargetPlayer = false;
            rig->m_TurnSmoothing = 0.0F;
            rig->get_transform()->GetChild(0)->set_localRotation(Quaternion::Euler(10.0F, 20.0F, 5.0F));
            set(rig);
            rig->get_gameObject()->SetActive(true);
            return rig;
        }
        FreeLookCam* MakeLooking()
        {
            return MakeLooking([](FreeLookCam*) {});
        }
        static void Look(float x, float y)
        {
            CrossPlatformInputManager::SetAxis(Vu2Rid::NewString(CameraRigsAndInput::kLookHorizontalAxis), x);
            CrossPlatformInputManager::SetAxis(Vu2Rid::NewString(CameraRigsAndInput::kLookVerticalAxis), y);
        }
        static bool Same(const Quaternion& a, const Quaternion& b) { return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0F - 1e-6F; }
        // The pivot's rotation for a tilt, keeping the pivot's starting yaw and roll.
        static Quaternion PivotAt(FreeLookCam* rig, float tilt)
        {
            return Quaternion::Euler(tilt, rig->m_PivotEulers.y, rig->m_PivotEulers.z);
        }
    };

    TEST_F(FreeLookCamTest, TheLookAxesTurnTheRigAndTiltThePivot_WithinMinusTiltMinToTiltMax)
    {
        FreeLookCam* rig = MakeLooking();
        EXPECT_NEAR(20.0F, rig->m_PivotEulers.y, 1e-3F);
        EXPECT_NEAR(5.0F, rig->m_PivotEulers.z, 1e-3F);
        struct Step
        {
            float y;
            float tilt;
        };
        // Turn speed 1.5: each frame tilts by -1.5 y.
        const Step steps[] = {{-10.0F, 15.0F}, {-100.0F, 75.0F}, {-1.0F, 75.0F}, {2.0F, 72.0F}, {100.0F, -45.0F}, {2.0F, -45.0F}, {-2.0F, -42.0F}};
        float look = 0.0F;
        for (const Step& step : steps)
        {
            Look(2.0F, step.y);
            Tick();
            look += 3.0F;
            EXPECT_FLOAT_EQ(step.tilt, rig->m_TiltAngle) << step.y;
            EXPECT_TRUE(Same(PivotAt(rig, step.tilt), rig->rigPivot->get_localRotation())) << step.y;
            EXPECT_FLOAT_EQ(look, rig->m_LookAngle);
            EXPECT_TRUE(Same(Quaternion::Euler(0.0F, look, 0.0F), rig->get_transform()->get_localRotation()));
        }
    }

    TEST_F(FreeLookCamTest, WithVerticalAutoReturn_TheAxisSetsTheTilt_AndReleasingItLevelsThePivot)
    {
        FreeLookCam* rig = MakeLooking([](FreeLookCam* r) { r->m_VerticalAutoReturn = true; });
        struct Case
        {
            float y;
            float tilt;
        };
        const Case cases[] = {{0.5F, -22.5F}, {1.0F, -45.0F}, {2.0F, -45.0F}, {-0.5F, 37.5F}, {-1.0F, 75.0F}, {0.0F, 0.0F}};
        for (const Case& c : cases)
        {
            Look(0.0F, c.y);
            Tick();
            EXPECT_FLOAT_EQ(c.tilt, rig->m_TiltAngle) << c.y;
            EXPECT_TRUE(Same(PivotAt(rig, c.tilt), rig->rigPivot->get_localRotation())) << c.y;
        }
    }

    TEST_F(FreeLookCamTest, ATimeScaleOfZeroSkipsRotation_AndTurnSmoothingSlerpsBySmoothingTimesTheFrameTime)
    {
        FreeLookCam* rig = MakeLooking([](FreeLookCam* r) { r->m_TurnSmoothing = 5.0F; });
        Tick();
        GetTimeManager().SetTimeScale(0.0F);
        Look(10.0F, -10.0F);
        const Quaternion pivotBefore = rig->rigPivot->get_localRotation();
        Tick();
        EXPECT_EQ(0.0F, rig->m_LookAngle);
        EXPECT_EQ(0.0F, rig->m_TiltAngle);
        EXPECT_TRUE(Same(pivotBefore, rig->rigPivot->get_localRotation()));

        GetTimeManager().SetTimeScale(1.0F);
        Tick();
        EXPECT_FLOAT_EQ(15.0F, rig->m_LookAngle);
        const float t = 5.0F * ZE::Time::get_deltaTime();
        EXPECT_TRUE(Same(Quaternion::Slerp(pivotBefore, PivotAt(rig, 15.0F), t), rig->rigPivot->get_localRotation()));
        EXPECT_TRUE(Same(Quaternion::Slerp(Quaternion::get_identity(), Quaternion::Euler(0.0F, 15.0F, 0.0F), t), rig->get_transform()->get_localRotation()));
    }

    TEST_F(FreeLookCamTest, LockCursor_LocksAndHidesAtWake_AgainAtEachMouseRelease_AndDisablingFreesIt)
    {
        ScopedTestScreenManager screen;
        MakeLooking();
        EXPECT_EQ(0, screen.GetLockCursor()) << "without the lock the cursor stays free";
        EXPECT_TRUE(screen.GetShowCursor());

        FreeLookCam* rig = MakeLooking([](FreeLookCam* r) { r->m_LockCursor = true; });
        EXPECT_EQ(1, screen.GetLockCursor());
        EXPECT_FALSE(screen.GetShowCursor());

        // Something else frees the cursor: a press does not lock it again, its release does.
        screen.SetLockCursor(kCursorNone);
        screen.SetShowCursor(true);
        const int finger = Press(100.0F, 100.0F);
        Tick();
        EXPECT_EQ(0, screen.GetLockCursor());
        Release(finger, 100.0F, 100.0F);
        Tick();
        EXPECT_EQ(1, screen.GetLockCursor());
        EXPECT_FALSE(screen.GetShowCursor());

        rig->set_enabled(false);
        EXPECT_EQ(0, screen.GetLockCursor());
        EXPECT_TRUE(screen.GetShowCursor());
    }
}
