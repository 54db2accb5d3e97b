#include "CameraRigsAndInput/CameraRigs/ProtectCameraFromWallClip.h"

#include <limits>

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
        // A collider every query hits at that distance, its point on the pivot's back axis.
        Collider& AddHit(const char* name, float distance, bool isTrigger = false)
        {
            ZE::GameObject* object = Make(name);
            Collider& collider = AddCollider(object, isTrigger);
            PhysicsStandInHit hit;
            hit.collider = &collider;
            hit.point = Vector3f(0.0F, 0.0F, -distance);
            hit.distance = distance;
            GetPhysicsStandIn().hits.push_back(hit);
            return collider;
        }
        static float CameraDistance(ProtectCameraFromWallClip* rig) { return -rig->m_Cam->get_localPosition().z; }
    };

    TEST_F(WallClip, TheNearestSolidHitSetsTheDistance_TriggersAndDontClipBodiesNeverCount)
    {
        ProtectCameraFromWallClip* rig = MakeProtected();
        EXPECT_EQ(kRest, rig->m_OriginalDist);
        EXPECT_FALSE(rig->get_protecting());
        EXPECT_EQ("CapsuleCastAll", GetPhysicsStandIn().lastQuery.name) << "with nothing at the origin, a sphere cast";
        EXPECT_FLOAT_EQ(kRest + 0.1F, GetPhysicsStandIn().lastQuery.maxDistance);
        EXPECT_FLOAT_EQ(0.1F, GetPhysicsStandIn().lastQuery.origin.z);
        EXPECT_FLOAT_EQ(-1.0F, GetPhysicsStandIn().lastQuery.direction.z);

        ZE::GameObject* player = Make("Player");
        player->set_tag(Vu2Rid::NewString("Player"));
        player->AddComponent<ZE::Rigidbody>();
        Collider& playerCollider = AddCollider(Make("PlayerPart", player));
        PhysicsStandInHit playerHit;
        playerHit.collider = &playerCollider;
        playerHit.point = Vector3f(0.0F, 0.0F, -0.6F);
        playerHit.distance = 0.6F;
        GetPhysicsStandIn().hits.push_back(playerHit);
        AddHit("Trigger", 0.8F, true);
        AddHit("Far", 3.0F);
        AddHit("Wall", 2.0F);

        float velocity = rig->m_MoveVelocity;
        const float expected = Mathf::SmoothDamp(kRest, 2.0F, velocity, rig->clipMoveTime, std::numeric_limits<float>::infinity(), kFrameSeconds);
        Tick();
        EXPECT_TRUE(rig->get_protecting());
        EXPECT_NEAR(expected, CameraDistance(rig), 1e-4F);
        for (int i = 0; i < 15; ++i)
            Tick();
        EXPECT_NEAR(2.0F, CameraDistance(rig), 1e-3F);

        // The wall goes: the camera returns over 0.4 s, never past its rest distance.
        GetPhysicsStandIn().hits.clear();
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
        // A trigger and a don't-clip body in the sphere do not switch.
        Collider& trigger = AddCollider(Make("Trigger"), true);
        GetPhysicsStandIn().overlapping.push_back(PPtr<Collider>(&trigger));
        Tick();
        EXPECT_EQ("CapsuleCastAll", GetPhysicsStandIn().lastQuery.name);

        Collider& solid = AddCollider(Make("Solid"));
        GetPhysicsStandIn().overlapping.push_back(PPtr<Collider>(&solid));
        AddHit("Wall", 0.1F);
        Tick();
        const PhysicsStandInQuery& query = GetPhysicsStandIn().lastQuery;
        EXPECT_EQ("RaycastAll", query.name);
        EXPECT_FLOAT_EQ(0.2F, query.origin.z) << "moved on by another radius";
        EXPECT_FLOAT_EQ(kRest - 0.1F, query.maxDistance);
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
