#include "Runtime/Dynamics/PhysicsQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysXRaycast.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
const int kAll = -1;

// Unit boxes and spheres on game objects, the manager in its slot and the
// raycast interface installed.
class PhysicsQueryTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        EnsureObjectLifecycleInitialized();
        ManagerContextTest::SetUp();
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetDynamicsScene(), nullptr);
        manager = MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager);
        manager->SetupDefaultMaterial();
        raycast = GetRaycastInterface();
        ASSERT_NE(raycast, nullptr);
    }
    void TearDown() override
    {
        for (int instanceID : made)
            if (Object* alive = Object::IDToPointer(instanceID))
                DestroyObjectHighLevel(alive);
        PhysXRaycast::CleanupClass();
        ManagerContextTest::TearDown();
    }

    Collider& Make(const char* collider, const Vector3f& position, int layer = 0, bool trigger = false, const char* body = nullptr,
                   Transform* parent = nullptr)
    {
        Zuvev::GameObject& gameObject =
            body ? CreateGameObject("Object", "Transform", body, collider, nullptr) : CreateGameObject("Object", "Transform", collider, nullptr);
        made.push_back(gameObject.GetInstanceID());
        Transform& transform = gameObject.GetComponentTransform();
        if (parent != nullptr)
            transform.SetParent(parent, Transform::kKeepLocalValues);
        transform.SetPosition(position);
        gameObject.SetLayer(layer);
        Collider& made = *gameObject.QueryComponent<Collider>();
        if (trigger)
            made.SetIsTrigger(true);
        if (Rigidbody* rigidbody = gameObject.QueryComponent<Rigidbody>())
            rigidbody->FetchPoseFromTransform();
        made.RecreateCollider(nullptr);
        return made;
    }
    Collider& Box(const Vector3f& position, int layer = 0, bool trigger = false) { return Make("BoxCollider", position, layer, trigger); }

    static Ray Along(const Vector3f& origin, const Vector3f& direction) { return Ray(origin, direction); }

    PhysicsManager* manager = nullptr;
    IRaycast* raycast = nullptr;
    std::vector<int> made;
};

TEST_F(PhysicsQueryTest, Raycast_FindsTheNearestCollider_AndARayFromInsideMissesIt)
{
    Collider& near = Box(Vector3f(3.0F, 0.0F, 0.0F));
    Box(Vector3f(6.0F, 0.0F, 0.0F));
    RaycastHit hit;
    ASSERT_TRUE(manager->Raycast(Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), INFINITY, hit, kAll, 0));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_NEAR(hit.distance, 2.5F, 1e-3F);
    EXPECT_NEAR(hit.point.x, 2.5F, 1e-3F);
    EXPECT_NEAR(hit.normal.x, -1.0F, 1e-3F);
    EXPECT_EQ(hit.faceID, -1);

    RaycastHit untouched;
    untouched.distance = 42.0F;
    EXPECT_FALSE(manager->Raycast(Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), 2.0F, untouched, kAll, 0));
    EXPECT_EQ(untouched.distance, 42.0F) << "no hit leaves the record as it was";

    // From the first box's centre: it is not reported, the second is.
    const Ray inside = Along(Vector3f(3.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F));
    ASSERT_TRUE(manager->Raycast(inside, 100.0F, hit, kAll, 0));
    EXPECT_NE(hit.collider, &near);
    for (const RaycastHit& each : manager->RaycastAll(inside, 100.0F, kAll, 0))
        EXPECT_NE(each.collider, &near);
    EXPECT_EQ(manager->RaycastAll(inside, 100.0F, kAll, 0).size(), 1u);
}

TEST_F(PhysicsQueryTest, TriggerInteractionAndLayerMask_DecideWhatIsHit)
{
    Collider& trigger = Box(Vector3f(3.0F, 0.0F, 0.0F), 0, true);
    Collider& solid = Box(Vector3f(6.0F, 0.0F, 0.0F), 31);
    const Ray ray = Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F));
    struct Case
    {
        bool settingHitsTriggers;
        int interaction;
        int mask;
        Collider* expected;
    };
    const Case cases[] = {
        {false, 0, kAll, &solid},   {true, 0, kAll, &trigger},    {true, 1, kAll, &solid},
        {false, 2, kAll, &trigger}, {false, 2, 0, nullptr},       {false, 0, 0x7FFFFFFF, nullptr},
        {false, 0, int(0x80000000u), &solid},
    };
    for (const Case& c : cases)
    {
        manager->m_QueriesHitTriggers = c.settingHitsTriggers;
        RaycastHit hit;
        const bool found = manager->Raycast(ray, 100.0F, hit, c.mask, c.interaction);
        EXPECT_EQ(found ? hit.collider : nullptr, c.expected) << "setting " << c.settingHitsTriggers << ", interaction " << c.interaction
                                                            << ", mask " << c.mask;
        const dynamic_array<Collider*>& overlapping = manager->OverlapSphere(Vector3f(4.5F, 0.0F, 0.0F), 2.0F, c.mask, c.interaction);
        std::set<Collider*> expectedOverlap;
        if (c.expected == &trigger)
            expectedOverlap = {&trigger, &solid};
        else if (c.expected == &solid)
            expectedOverlap = {&solid};
        EXPECT_EQ(std::set<Collider*>(overlapping.begin(), overlapping.end()), expectedOverlap) << "interaction " << c.interaction;
    }
}

TEST_F(PhysicsQueryTest, RaycastAll_ThroughTwoHundredColliders_ReturnsEveryHit)
{
    std::set<Collider*> boxes;
    for (int i = 0; i < 200; ++i)
        boxes.insert(&Box(Vector3f(float(2 + 2 * i), 0.0F, 0.0F)));
    const dynamic_array<RaycastHit>& hits = manager->RaycastAll(Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), INFINITY, kAll, 0);
    ASSERT_EQ(hits.size(), 200u) << "the 128-entry buffer is drained as it fills";
    std::set<Collider*> found;
    for (const RaycastHit& hit : hits)
        found.insert(hit.collider);
    EXPECT_EQ(found, boxes);

    dynamic_array<RaycastHit> appended(kMemTempAlloc);
    appended.push_back(RaycastHit());
    raycast->RaycastAll(Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), 5.0F, kAll, 0, appended);
    EXPECT_EQ(appended.size(), 3u) << "the interface appends to what the caller has";
}

TEST_F(PhysicsQueryTest, CapsuleCastAll_ReportsAnOverlapAtTheStartWithPointZero)
{
    Collider& overlapped = Box(Vector3f(0.0F, 0.0F, 0.0F));
    Collider& ahead = Box(Vector3f(0.0F, 0.0F, 5.0F));
    const dynamic_array<RaycastHit>& hits = manager->CapsuleCastAll(Vector3f(0.0F, -1.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F), 0.25F,
                                                                    Vector3f(0.0F, 0.0F, 1.0F), 10.0F, kAll, 0);
    ASSERT_EQ(hits.size(), 2u);
    for (const RaycastHit& hit : hits)
    {
        if (hit.collider == &overlapped)
        {
            EXPECT_EQ(hit.distance, 0.0F);
            EXPECT_EQ(hit.point, Vector3f(0.0F, 0.0F, 0.0F));
        }
        else
        {
            EXPECT_EQ(hit.collider, &ahead);
            EXPECT_NEAR(hit.distance, 4.25F, 0.01F);
            EXPECT_EQ(hit.barycentricCoordinate, Vector2f(0.0F, 0.0F));
        }
    }
    // Points equal or opposite to X: the rotation about Z still makes a capsule.
    EXPECT_EQ(manager->CapsuleCastAll(Vector3f(1.0F, 0.0F, 5.0F), Vector3f(-1.0F, 0.0F, 5.0F), 0.25F, Vector3f(0.0F, 1.0F, 0.0F), 1.0F, kAll, 0).size(),
              1u);
    EXPECT_EQ(manager->CapsuleCastAll(Vector3f(0.0F, 3.0F, 5.0F), Vector3f(0.0F, 3.0F, 5.0F), 0.25F, Vector3f(0.0F, -1.0F, 0.0F), 10.0F, kAll, 0).size(),
              1u);
}

TEST_F(PhysicsQueryTest, GameObjectForHit_IsTheBodysForAChildCollider_AndTheCollidersOwnWhenStatic)
{
    Collider& bodyCollider = Make("SphereCollider", Vector3f(0.0F, 0.0F, 5.0F), 0, false, "Rigidbody");
    Zuvev::GameObject& bodyObject = bodyCollider.GetGameObject();
    Collider& child = Make("BoxCollider", Vector3f(3.0F, 0.0F, 5.0F), 0, false, nullptr, &bodyObject.GetComponentTransform());
    Collider& alone = Box(Vector3f(-3.0F, 0.0F, 5.0F));
    ASSERT_EQ(child.GetRigidbody(), bodyObject.QueryComponent<Rigidbody>());

    RaycastHit hit;
    ASSERT_TRUE(raycast->Raycast(Along(Vector3f(3.0F, 5.0F, 5.0F), Vector3f(0.0F, -1.0F, 0.0F)), 100.0F, kAll, 0, hit));
    EXPECT_EQ(hit.collider, &child);
    EXPECT_EQ(raycast->GetGameObjectForRaycastHit(hit), &bodyObject);
    ASSERT_TRUE(raycast->Raycast(Along(Vector3f(-3.0F, 5.0F, 5.0F), Vector3f(0.0F, -1.0F, 0.0F)), 100.0F, kAll, 0, hit));
    EXPECT_EQ(raycast->GetGameObjectForRaycastHit(hit), &alone.GetGameObject());
    EXPECT_EQ(raycast->GetGameObjectForRaycastHit(RaycastHit()), nullptr);

    // A body whose collisions are off is not hit.
    bodyObject.QueryComponent<Rigidbody>()->SetDetectCollisions(false);
    EXPECT_FALSE(raycast->Raycast(Along(Vector3f(3.0F, 5.0F, 5.0F), Vector3f(0.0F, -1.0F, 0.0F)), 100.0F, kAll, 0, hit));
}

TEST_F(PhysicsQueryTest, BatchIntersect_GivesEachSegmentsNearestHit_AmongTheCandidates)
{
    Collider& near = Box(Vector3f(2.0F, 0.0F, 0.0F));
    Box(Vector3f(4.0F, 0.0F, 0.0F));
    Box(Vector3f(0.0F, 2.0F, 0.0F), 0, true);
    Collider& moving = Make("SphereCollider", Vector3f(0.0F, 0.0F, 3.0F), 0, false, "Rigidbody");
    dynamic_array<BatchedRaycast> rays(kMemTempAlloc);
    rays.push_back(BatchedRaycast(0, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(6.0F, 0.0F, 0.0F)));  // both boxes: the near one
    rays.push_back(BatchedRaycast(1, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 4.0F, 0.0F)));  // the trigger only
    rays.push_back(BatchedRaycast(2, Vector3f(2.0F, 3.0F, 0.0F), Vector3f(2.0F, 3.0F, 0.0F)));  // zero length
    rays.push_back(BatchedRaycast(3, Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 0.0F, 6.0F)));  // the body's sphere
    dynamic_array<BatchedRaycastResult> results(kMemTempAlloc);
    results.resize_initialized(rays.size());

    EXPECT_EQ(raycast->BatchIntersect(rays, results, kAll, true, 0, 0, false), 0) << "a limit of 0 shapes";
    ASSERT_EQ(raycast->BatchIntersect(rays, results, kAll, true, 16, 2, false), 2);
    EXPECT_EQ(results[0].index, 0);
    EXPECT_EQ(results[0].colliderInstanceID, near.GetInstanceID());
    EXPECT_EQ(results[0].bodyInstanceID, near.GetInstanceID()) << "no body: the collider";
    EXPECT_NEAR(results[0].point.x, 1.5F, 1e-3F);
    EXPECT_NEAR(results[0].normal.x, -1.0F, 1e-3F);
    EXPECT_EQ(results[1].index, 3);
    EXPECT_EQ(results[1].colliderInstanceID, moving.GetInstanceID());
    EXPECT_EQ(results[1].bodyInstanceID, moving.GetRigidbody()->GetInstanceID());

    EXPECT_EQ(raycast->BatchIntersect(rays, results, kAll, false, 16, 0, false), 1) << "static shapes only";
    EXPECT_EQ(raycast->BatchIntersect(rays, results, 0, true, 16, 0, false), 0) << "mask 0";
}
TEST_F(PhysicsQueryTest, BadNumbers_FindNothing_AndLogNothing)
{
    Box(Vector3f(3.0F, 0.0F, 0.0F));
    const float nan = std::nanf("");
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(manager->Raycast(Along(Vector3f(nan, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), 10.0F, hit, kAll, 0));
    EXPECT_FALSE(manager->Raycast(Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), -1.0F, hit, kAll, 0));
    EXPECT_TRUE(manager->RaycastAll(Along(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(1.0F, 0.0F, 0.0F)), nan, kAll, 0).empty());
    EXPECT_TRUE(manager->OverlapSphere(Vector3f(3.0F, 0.0F, 0.0F), 0.0F, kAll, 0).empty());
    EXPECT_TRUE(manager->CapsuleCastAll(Vector3f(0.0F, 0.0F, 0.0F), Vector3f(0.0F, 1.0F, 0.0F), -1.0F, Vector3f(1.0F, 0.0F, 0.0F), 10.0F, kAll, 0)
                    .empty());
    EXPECT_EQ(log.Text(), "");
}

// A kit triangle-mesh shape in the scene (no collider): hits name the
// triangle by its index in the cooked description.
TEST_F(PhysicsQueryTest, TriangleMeshHit_NamesTheDescriptionsTriangle_ThroughTheRemap)
{
    using namespace physx;
    struct Stream : PxOutputStream, PxInputStream
    {
        std::vector<unsigned char> bytes;
        size_t at = 0;
        PxU32 write(const void* src, PxU32 count) override
        {
            bytes.insert(bytes.end(), static_cast<const unsigned char*>(src), static_cast<const unsigned char*>(src) + count);
            return count;
        }
        PxU32 read(void* dest, PxU32 count) override
        {
            const PxU32 n = PxU32(std::min<size_t>(count, bytes.size() - at));
            if (n)
                std::memcpy(dest, bytes.data() + at, n);
            at += n;
            return n;
        }
    } stream;
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, GetDynamicsSDK()->getFoundation(), PxCookingParams());
    const PxVec3 points[] = {PxVec3(-1, 0, -1), PxVec3(1, 0, -1), PxVec3(-1, 0, 1), PxVec3(1, 0, 1)};
    const PxU32 triangles[] = {0, 0, 1, 0, 2, 1, 1, 2, 3}; // the first is degenerate
    PxTriangleMeshDesc desc;
    desc.points.count = 4;
    desc.points.stride = sizeof(PxVec3);
    desc.points.data = points;
    desc.triangles.count = 3;
    desc.triangles.stride = 3 * sizeof(PxU32);
    desc.triangles.data = triangles;
    ASSERT_TRUE(cooking->cookTriangleMesh(desc, stream));
    cooking->release();
    PxTriangleMesh* mesh = GetDynamicsSDK()->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    PxRigidStatic* actor = GetDynamicsSDK()->createRigidStatic(PxTransform(PxVec3(0, 0, 20)));
    PxMaterial* material = nullptr;
    GetDynamicsSDK()->getMaterials(&material, 1);
    actor->createShape(PxTriangleMeshGeometry(mesh), *material);
    mesh->release();
    GetDynamicsScene()->addActor(*actor);

    RaycastHit hit;
    ASSERT_TRUE(manager->Raycast(Along(Vector3f(0.5F, 5.0F, 20.5F), Vector3f(0.0F, -1.0F, 0.0F)), 10.0F, hit, kAll, 0));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.faceID, 2) << "the second kept triangle is the description's third";
    EXPECT_NEAR(hit.distance, 5.0F, 1e-4F);
    const float u = hit.barycentricCoordinate.x, v = hit.barycentricCoordinate.y;
    EXPECT_TRUE(u >= 0.0F && v >= 0.0F && u + v <= 1.0F) << u << ", " << v;
    actor->release();
}
} // namespace
