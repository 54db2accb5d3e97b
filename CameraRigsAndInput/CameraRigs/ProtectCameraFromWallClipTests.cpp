#include "CameraRigsAndInput/CameraRigs/ProtectCameraFromWallClip.h"

#include <limits>
#include <vector>

#include "CameraRigsAndInput/CameraRigs/CameraRigTestSupport.h"
#include "EngineScriptingAPI/Math/Mathf.h"

namespace CameraRigTests
{
    using CameraRigsAndInput::ProtectCameraFromWallClip;
    using ZE::Mathf;
    using ZE::Vector3;

    class WallClip : public CameraRigTest
    {
    protected:
        static constexpr float kRest = 4.0F;

        // The rig at the origin, its pivot facing +z, the camera 4 behind it.
        ProtectCameraFromWallClip* MakeProtected()
        {
            ProtectCameraFromWallClip* rig = MakeRig<ProtectCameraFromWallClip>("Rig", kRest);
            rig->get_gameObject()->SetActive(true);
            Tick();
            return rig;
        }
        // A slab across the pivot's back axis whose near face is distance behind the pivot.
        Collider& AddWall(const char* name, float distance, bool isTrigger = false)
        {
            return AddCollider(Make(name), Vector3f(0.0F, 0.0F, -distance - 0.1F), Vector3f(2.0F, 2.0F, 0.2F), isTrigger);
        }
        static float CameraDistance(ProtectCameraFromWallClip* rig) { return -rig->m_Cam->get_localPosition().z; }
    };

    TEST_F(WallClip, TheNearestSolidHitSetsTheDistance_TriggersAndDontClipBodiesNeverCount)
    {
        ProtectCameraFromWallClip* rig = MakeProtected();
        EXPECT_EQ(kRest, rig->m_OriginalDist);
        EXPECT_FALSE(rig->get_protecting());

        // A kinematic "Player" body with a part 0.6 behind the pivot, a trigger, a far wall and the wall.
        ZE::GameObject* player = Make("Player");
        player->set_tag(Vu2Rid::NewString("Player"));
        player->AddComponent<ZE::Rigidbody>();
        NativeOf<Zuvev::GameObject>(player).QueryComponent<Rigidbody>()->SetIsKinematic(true);
        std::vector<Collider*> colliders{&AddCollider(Make("PlayerPart", player), Vector3f(0.0F, 0.0F, -0.7F), Vector3f(0.5F, 0.5F, 0.2F)),
                                         &AddWall("Trigger", 0.8F, true), &AddWall("Far", 3.0F), &AddWall("Wall", 2.0F)};

        float velocity = rig->m_MoveVelocity;
        const float expected = Mathf::SmoothDamp(kRest, 2.0F, velocity, rig->clipMoveTime, std::numeric_limits<float>::infinity(), kFrameSeconds);
        Tick();
        EXPECT_TRUE(rig->get_protecting());
        EXPECT_NEAR(expected, CameraDistance(rig), 1e-3F);
        for (int i = 0; i < 15; ++i)
            Tick();
        EXPECT_NEAR(2.0F, CameraDistance(rig), 1e-2F);

        // The walls go: the camera returns over 0.4 s, never past its rest distance.
        for (Collider* collider : colliders)
            collider->SetEnabled(false);
        const float before = CameraDistance(rig);
        velocity = rig->m_MoveVelocity;
        const float back = Mathf::SmoothDamp(before, kRest, velocity, rig->returnTime, std::numeric_limits<float>::infinity(), kFrameSeconds);
        Tick();
        EXPECT_FALSE(rig->get_protecting());
        EXPECT_NEAR(back, CameraDistance(rig), 1e-4F);
        for (int i = 0; i < 200; ++i)
        {
            Tick();
            ASSERT_LE(CameraDistance(rig), kRest);
        }
        EXPECT_NEAR(kRest, CameraDistance(rig), 1e-3F);
    }

    TEST_F(WallClip, ASolidOverlapAtTheOrigin_SwitchesToARayFromBeyondIt_AndTheDistanceStopsAtTheClosest)
    {
        ProtectCameraFromWallClip* rig = MakeProtected();
        // Only the sphere cast (as far as 4.2 behind the pivot) reaches a wall
        // 3.8 behind; the ray from beyond the sphere stops at 3.7.
        AddWall("Distant", 3.8F);
        // A trigger in the sphere at the ray's origin does not switch.
        AddCollider(Make("Trigger"), Vector3f(0.0F, 0.0F, 0.1F), Vector3f(0.05F, 0.05F, 0.05F), true);
        Tick();
        EXPECT_TRUE(rig->get_protecting()) << "the sphere cast reaches the distant wall";

        // A solid in the sphere, off the ray's axis: the ray goes on from beyond it.
        AddCollider(Make("Solid"), Vector3f(0.12F, 0.0F, 0.1F), Vector3f(0.1F, 0.1F, 0.1F));
        Tick();
        EXPECT_FALSE(rig->get_protecting()) << "the ray falls short of the distant wall and passes the solid";

        AddWall("Near", 0.3F);
        Tick();
        EXPECT_TRUE(rig->get_protecting());
        for (int i = 0; i < 20; ++i)
            Tick();
        EXPECT_FLOAT_EQ(rig->closestDistance, CameraDistance(rig));
    }

    TEST_F(WallClip, RayHitComparer_OrdersBoxedHitsByDistance)
    {
        ProtectCameraFromWallClip::RayHitComparer* comparer = Vu2Rid::New<ProtectCameraFromWallClip::RayHitComparer>();
        ZE::RaycastHit near{};
        near.m_Distance = 1.0F;
        ZE::RaycastHit far{};
        far.m_Distance = 2.0F;
        EXPECT_EQ(-1, comparer->Compare(Vu2Rid::Box(near), Vu2Rid::Box(far)));
        EXPECT_EQ(1, comparer->Compare(Vu2Rid::Box(far), Vu2Rid::Box(near)));
        EXPECT_EQ(0, comparer->Compare(Vu2Rid::Box(near), Vu2Rid::Box(near)));
    }
}
