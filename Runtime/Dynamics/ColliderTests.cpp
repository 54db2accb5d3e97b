#include "Runtime/Dynamics/Collider.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"

using namespace physx;

namespace
{
class ColliderTest : public DynamicsSceneTest
{
};

void ExpectPose(const PxVec3& expected, const PxVec3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5F) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5F) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5F) << what;
}

void ExpectVector(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    ExpectPose(PxVec3(expected.x, expected.y, expected.z), PxVec3(actual.x, actual.y, actual.z), what);
}

TEST_F(ColliderTest, CapsuleExtents_KeepTheSmallestExtent_AndPositiveOnMirroredAxes)
{
    struct Case
    {
        float height, radius;
        int direction;
        Vector3f scale;
        float expectedRadius, expectedCylinder;
    };
    const Case cases[] = {
        {1.0F, 0.5F, 1, Vector3f(1.0F, 1.0F, 1.0F), 0.5F, 0.00001F},   // all caps: no cylinder
        {4.0F, 0.5F, 1, Vector3f(1.0F, -2.0F, 1.0F), 0.5F, 7.0F},      // mirrored along its axis
        {4.0F, 0.5F, 0, Vector3f(1.0F, 3.0F, -2.0F), 1.5F, 1.0F},      // the widest other axis
        {2.0F, 0.0F, 2, Vector3f(1.0F, 1.0F, 1.0F), 0.00001F, 2.0F},   // no radius
    };
    Zuvev::GameObject& gameObject = Make("CapsuleCollider");
    CapsuleCollider& capsule = *gameObject.QueryComponent<CapsuleCollider>();
    for (const Case& c : cases)
    {
        gameObject.GetComponentTransform().SetLocalScale(c.scale);
        capsule.m_Height = c.height;
        capsule.m_Radius = c.radius;
        capsule.m_Direction = c.direction;
        float radius = 0, cylinder = 0;
        capsule.GetGlobalExtents(Vector3f(1.0F, 1.0F, 1.0F), radius, cylinder);
        EXPECT_FLOAT_EQ(c.expectedRadius, radius) << "height " << c.height;
        EXPECT_FLOAT_EQ(c.expectedCylinder, cylinder) << "height " << c.height;
    }
    capsule.m_Direction = 2;
    EXPECT_TRUE(CompareApproximately(Quaternionf(0.0F, 0.70710677F, 0.0F, 0.70710677F), capsule.GetLocalRotation()));
    capsule.m_Direction = 1;
    EXPECT_TRUE(CompareApproximately(Quaternionf(0.0F, 0.0F, -0.70710677F, 0.70710677F), capsule.GetLocalRotation()));

    gameObject.GetComponentTransform().SetLocalScale(Vector3f(1.0F, 1.0F, 1.0F));
    capsule.m_Radius = 0.5F;
    capsule.SetHeight(3.0F);
    PxCapsuleGeometry geometry;
    ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    EXPECT_FLOAT_EQ(1.0F, geometry.halfHeight) << "SetHeight reaches the shape: (3 - 2 × 0.5) / 2";
    // The kit's capsule lies along X: direction Y turns it onto the transform's Y.
    const AABB bounds = capsule.GetBounds();
    EXPECT_NEAR(1.5F, bounds.GetExtent().y, 1e-4F);
    EXPECT_NEAR(0.5F, bounds.GetExtent().x, 1e-4F);
}

TEST_F(ColliderTest, SphereAndBox_TakeTheLossyScale)
{
    Zuvev::GameObject& sphereObject = Make("SphereCollider");
    sphereObject.GetComponentTransform().SetLocalScale(Vector3f(1.0F, -3.0F, 2.0F));
    SphereCollider& sphere = *sphereObject.QueryComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(1.5F, sphere.GetScaledRadius());
    PxSphereGeometry sphereGeometry;
    ASSERT_TRUE(sphere.GetShape()->getSphereGeometry(sphereGeometry));
    EXPECT_FLOAT_EQ(1.5F, sphereGeometry.radius) << "a scale change rebuilds the shape";

    Zuvev::GameObject& boxObject = Make("BoxCollider", Vector3f(5.0F, 0.0F, 0.0F));
    BoxCollider& box = *boxObject.QueryComponent<BoxCollider>();
    box.SetSize(Vector3f(2.0F, 0.0F, 4.0F));
    box.SetCenter(Vector3f(0.0F, 1.0F, 0.0F));
    PxBoxGeometry boxGeometry;
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(boxGeometry));
    ExpectPose(PxVec3(1.0F, Collider::kMinExtent, 2.0F), boxGeometry.halfExtents, "half extents, none empty");
    ExpectPose(PxVec3(5.0F, 1.0F, 0.0F), PxVec3(box.GetBounds().GetCenter().x, box.GetBounds().GetCenter().y, box.GetBounds().GetCenter().z),
               "the centre in world space");
}

TEST_F(ColliderTest, StaticCollider_OwnsAStaticActor_NamedInItsWords_AndFollowsItsTransform)
{
    Zuvev::GameObject& gameObject = Make("BoxCollider", Vector3f(1.0F, 2.0F, 3.0F));
    gameObject.SetLayer(5);
    BoxCollider& box = *gameObject.QueryComponent<BoxCollider>();
    PxShape* shape = box.GetShape();
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(&box, shape->userData);
    EXPECT_EQ(PxActorType::eRIGID_STATIC, shape->getActor()->getType());
    EXPECT_EQ(GetDynamicsScene(), shape->getActor()->getScene());
    EXPECT_EQ(nullptr, box.GetRigidbody());
    const PxFilterData data = shape->getSimulationFilterData();
    EXPECT_EQ(5u, data.word0 & 0xFF) << "a layer change reaches the shape";
    EXPECT_EQ(&box, Collider::WordsToPointer(data.word1, data.word3));
    EXPECT_EQ(nullptr, Collider::WordsToPointer(0, 0));
    EXPECT_FLOAT_EQ(manager->GetDefaultContactOffset(), shape->getContactOffset());
    PxMaterial* material = nullptr;
    ASSERT_EQ(1, shape->getMaterials(&material, 1));
    EXPECT_FLOAT_EQ(0.6F, material->getDynamicFriction()) << "no material: the kit default";
    EXPECT_FLOAT_EQ(0.6F, material->getStaticFriction());
    EXPECT_FLOAT_EQ(0.0F, material->getRestitution());

    gameObject.GetComponentTransform().SetPosition(Vector3f(-4.0F, 0.0F, 0.0F));
    ExpectPose(PxVec3(-4.0F, 0.0F, 0.0F), shape->getActor()->getGlobalPose().p, "the actor follows the transform");
    EXPECT_EQ(shape, box.GetShape()) << "a move keeps the shape";
}

TEST_F(ColliderTest, SetupLayer_KeepsThePairFlagsAndBothWords2)
{
    Zuvev::GameObject& gameObject = Make("SphereCollider");
    SphereCollider& sphere = *gameObject.QueryComponent<SphereCollider>();
    PxShape* shape = sphere.GetShape();
    shape->setSimulationFilterData(PxFilterData(0x21C00 | 3, 0, 0x10, 0));
    shape->setQueryFilterData(PxFilterData(0, 0, 0x30000, 0));
    gameObject.SetLayer(9);
    const PxFilterData simulation = shape->getSimulationFilterData(), query = shape->getQueryFilterData();
    EXPECT_EQ(0x21C00u | 9, simulation.word0);
    EXPECT_EQ(0x21C00u | 9, query.word0);
    EXPECT_EQ(0x10u, simulation.word2);
    EXPECT_EQ(0x30000u, query.word2);
    const uint64_t address = reinterpret_cast<uintptr_t>(&sphere);
    EXPECT_EQ(PxU32(address), query.word1);
    EXPECT_EQ(PxU32(address >> 32), query.word3);
}

TEST_F(ColliderTest, InactiveOrDisabledColliders_AreNotReCreated)
{
    Zuvev::GameObject& gameObject = Make("BoxCollider");
    BoxCollider& box = *gameObject.QueryComponent<BoxCollider>();
    box.SetEnabled(false);
    EXPECT_EQ(nullptr, box.GetShape()) << "disabling releases the shape";
    box.RecreateCollider(nullptr);
    EXPECT_EQ(nullptr, box.GetShape());
    box.SetEnabled(true);
    EXPECT_NE(nullptr, box.GetShape());
    gameObject.Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_EQ(nullptr, box.GetShape());
    box.RecreateCollider(nullptr);
    EXPECT_EQ(nullptr, box.GetShape());
    gameObject.Activate();
    EXPECT_NE(nullptr, box.GetShape());
}

TEST_F(ColliderTest, Colliders_AttachToTheNearestBody_AndFollowItsLife)
{
    Zuvev::GameObject& root = Make("Rigidbody", Vector3f(0.0F, 10.0F, 0.0F));
    Rigidbody& body = *root.QueryComponent<Rigidbody>();
    Zuvev::GameObject& child = Make("BoxCollider", Vector3f(0.0F, 10.5F, 0.0F), &root.GetComponentTransform());
    BoxCollider& box = *child.QueryComponent<BoxCollider>();
    box.SetSize(Vector3f(1.0F, 2.0F, 3.0F));
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&body, box.GetRigidbody());
    EXPECT_EQ(body.GetActor(), box.GetShape()->getActor());
    ExpectPose(PxVec3(0.0F, 0.5F, 0.0F), box.GetShape()->getLocalPose().p, "the child's offset on the body");
    body.SetMass(6.0F);
    EXPECT_NEAR(6.5F, body.GetInertiaTensor().x, 1e-4F) << "the tensor of a 1 x 2 x 3 box of mass 6";
    EXPECT_NEAR(0.5F, body.GetCenterOfMass().y, 1e-5F);

    // The body moving moves its colliders along: the shape's pose on it stays.
    root.GetComponentTransform().SetPosition(Vector3f(3.0F, 10.0F, 0.0F));
    ExpectPose(PxVec3(0.0F, 0.5F, 0.0F), box.GetShape()->getLocalPose().p, "a body move");
    child.GetComponentTransform().SetLocalPosition(Vector3f(0.0F, 1.0F, 0.0F));
    ExpectPose(PxVec3(0.0F, 1.0F, 0.0F), box.GetShape()->getLocalPose().p, "a collider move on its body");

    // Re-creating the body's actor moves the shape onto the new one.
    root.Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_EQ(nullptr, box.GetShape());
    root.Activate();
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(body.GetActor(), box.GetShape()->getActor());

    // A body left out: the collider stands on a static actor of its own.
    box.RecreateCollider(&body);
    EXPECT_EQ(nullptr, box.GetRigidbody());
    EXPECT_EQ(PxActorType::eRIGID_STATIC, box.GetShape()->getActor()->getType());
    ExpectVector(Vector3f(1.0F, 1.0F, 1.0F), body.GetInertiaTensor(), "no shapes left on the body");
    box.CreateWithoutIgnoreAttach();
    EXPECT_EQ(&body, box.GetRigidbody());

    // Destroying the body leaves the collider on a static actor.
    DestroyObjectHighLevel(&body);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(PxActorType::eRIGID_STATIC, box.GetShape()->getActor()->getType());
}

TEST_F(ColliderTest, ABodyAddedLater_TakesTheColliders_AndPushesItsSettings)
{
    Zuvev::GameObject& gameObject = Make("SphereCollider");
    SphereCollider& sphere = *gameObject.QueryComponent<SphereCollider>();
    ASSERT_EQ(PxActorType::eRIGID_STATIC, sphere.GetShape()->getActor()->getType());
    Rigidbody& body = *static_cast<Rigidbody*>(AddComponent(gameObject, "Rigidbody", nullptr));
    ASSERT_NE(nullptr, sphere.GetShape());
    EXPECT_EQ(&body, sphere.GetRigidbody()) << "kForceRecreateCollider on activation";

    body.SetDetectCollisions(false);
    EXPECT_EQ(0x10u, sphere.GetShape()->getSimulationFilterData().word2 & 0x10);
    body.SetDetectCollisions(true);
    EXPECT_EQ(0u, sphere.GetShape()->getSimulationFilterData().word2 & 0x10);
    body.SetCollisionDetectionMode(1);
    EXPECT_TRUE(body.GetActor()->getRigidBodyFlags().isSet(PxRigidBodyFlag::eENABLE_CCD));
    body.SetCollisionDetectionMode(0);
    EXPECT_FALSE(body.GetActor()->getRigidBodyFlags().isSet(PxRigidBodyFlag::eENABLE_CCD));

    sphere.SetIsTrigger(true);
    EXPECT_TRUE(sphere.GetShape()->getFlags().isSet(PxShapeFlag::eTRIGGER_SHAPE));
    body.SetMass(3.0F);
    ExpectVector(Vector3f(1.0F, 1.0F, 1.0F), body.GetInertiaTensor(), "triggers only");
}

TEST_F(ColliderTest, IgnoreList_IsOrderedAndAnsweredByTheFirstCollider)
{
    BoxCollider& a = *Make("BoxCollider").QueryComponent<BoxCollider>();
    BoxCollider& b = *Make("BoxCollider").QueryComponent<BoxCollider>();
    BoxCollider& c = *Make("BoxCollider").QueryComponent<BoxCollider>();
    a.IgnoreCollision(c, true);
    a.IgnoreCollision(b, true);
    a.IgnoreCollision(b, true);
    EXPECT_TRUE(a.ShouldIgnoreCollision(b));
    EXPECT_TRUE(a.ShouldIgnoreCollision(c));
    EXPECT_FALSE(b.ShouldIgnoreCollision(a)) << "only the first collider's list counts";
    a.IgnoreCollision(b, false);
    EXPECT_FALSE(a.ShouldIgnoreCollision(b));
    EXPECT_TRUE(a.ShouldIgnoreCollision(c));
}
} // namespace
