#include "Runtime/Dynamics/Rigidbody.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Testing/LogCapture.h"

using namespace physx;

namespace
{
// A version-1 record: the rotation freeze as its own flag.
struct StoredBodyVersion1
{
    float mass = 2.0F;
    bool freezeRotation = true;
    static const char* GetTypeString() { return "Rigidbody"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
    }
};

class RigidbodyTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetDynamicsScene(), nullptr);
    }
    void TearDown() override
    {
        for (int instanceID : made)
            if (Object* alive = Object::IDToPointer(instanceID))
                DestroyObjectHighLevel(alive);
        ManagerContextTest::TearDown();
    }

    // A body on a new active game object at the position; its actor is in the scene.
    Rigidbody& MakeBody(const Vector3f& position = Vector3f(0.0F, 0.0F, 0.0F))
    {
        Zuvev::GameObject& gameObject = CreateGameObject("Body", "Transform", "Rigidbody", nullptr);
        made.push_back(gameObject.GetInstanceID());
        gameObject.GetComponentTransform().SetPosition(position);
        Rigidbody& body = *gameObject.QueryComponent<Rigidbody>();
        body.FetchPoseFromTransform();
        EXPECT_NE(nullptr, body.GetActor());
        EXPECT_TRUE(body.IsInScene());
        return body;
    }

    std::vector<int> made;
};

void ExpectVector(const Vector3f& expected, const Vector3f& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

TEST_F(RigidbodyTest, Mass_IsClamped_NonFiniteRefused_AndLoadedMassesChecked)
{
    Rigidbody& body = MakeBody();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{0.0F, 1e-7F}, {-5.0F, 1e-7F}, {2e9F, 1e9F}, {3.0F, 3.0F}};
    for (const std::pair<float, float>& c : cases)
    {
        body.SetMass(c.first);
        EXPECT_FLOAT_EQ(c.second, body.GetMass()) << c.first;
        EXPECT_FLOAT_EQ(c.second, body.GetActor()->getMass()) << c.first;
    }
    for (float bad : {nan, std::numeric_limits<float>::infinity()})
    {
        LogCapture log;
        body.SetMass(bad);
        EXPECT_TRUE(log.Contains("Rigidbody values must be finite numbers.")) << log.Text();
        EXPECT_FLOAT_EQ(3.0F, body.GetMass()) << "a refused mass changes nothing";
    }
    for (float stored : {nan, 0.0F, 1e-7F})
    {
        body.m_Mass = stored;
        body.CheckConsistency();
        EXPECT_EQ(1e-7F, body.m_Mass) << stored;
    }
    body.m_Mass = 0.5F;
    body.CheckConsistency();
    EXPECT_EQ(0.5F, body.m_Mass);
}

TEST_F(RigidbodyTest, Velocities_LoseTheirFrozenAxes_AndNonFiniteOnesAreRefused)
{
    Rigidbody& body = MakeBody();
    body.SetConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationX | Rigidbody::kFreezeRotationZ);
    body.SetVelocity(Vector3f(1.0F, 2.0F, 3.0F));
    ExpectVector(Vector3f(1.0F, 0.0F, 3.0F), body.GetVelocity(), 0.0F, "linear under 0x04");
    body.SetAngularVelocity(Vector3f(1.0F, 2.0F, 3.0F));
    ExpectVector(Vector3f(0.0F, 2.0F, 0.0F), body.GetAngularVelocity(), 0.0F, "angular under 0x50");
    LogCapture log;
    body.SetVelocity(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0.0F, 0.0F));
    EXPECT_TRUE(log.Contains("Rigidbody values must be finite numbers."));
    ExpectVector(Vector3f(1.0F, 0.0F, 3.0F), body.GetVelocity(), 0.0F, "kept");
}

TEST_F(RigidbodyTest, Rotation_NearUnitLengthIsKept_OthersRefusedWithTheMessage)
{
    Rigidbody& body = MakeBody();
    const float s = 1.005F / std::sqrt(2.0F);
    body.SetRotation(Quaternionf(0.0F, s, 0.0F, s));
    // Accepted; the kit keeps its poses normalised.
    const float accepted = body.GetRotation().y;
    EXPECT_NEAR(1.0F / std::sqrt(2.0F), accepted, 1e-5F) << "length 1.005 kept";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternionf refused[] = {Quaternionf(0.0F, 0.0F, 0.0F, 1.02F), Quaternionf(0.0F, 0.0F, 0.0F, 0.98F), Quaternionf(nan, 0.0F, 0.0F, 1.0F)};
    for (const Quaternionf& q : refused)
    {
        LogCapture log;
        body.SetRotation(q);
        EXPECT_TRUE(log.Contains("Rotation quaternions must be unit length.")) << q.w;
        EXPECT_EQ(accepted, body.GetRotation().y) << "unchanged";
        LogCapture again;
        body.MoveRotation(q);
        EXPECT_TRUE(again.Contains("Rotation quaternions must be unit length."));
    }
}

TEST_F(RigidbodyTest, Version1Record_FreezeRotationBecomesAllRotationConstraints)
{
    for (bool freeze : {true, false})
    {
        Object* object = Object::Produce(Rigidbody::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault);
        Rigidbody* body = dynamic_instanceID_cast_object<Rigidbody>(object);
        ASSERT_NE(nullptr, body);
        StoredBodyVersion1 stored;
        stored.freezeRotation = freeze;
        ReadStoredLayout(stored, *body);
        EXPECT_EQ(freeze ? 0x70 : 0, body->GetConstraints());
        EXPECT_FLOAT_EQ(2.0F, body->GetMass());
        EXPECT_FLOAT_EQ(0.05F, body->GetAngularDrag()) << "absent fields keep their defaults";
        EXPECT_FALSE(body->IsInScene()) << "no game object: outside the scene";
        DestroySingleObject(body);
    }
}

TEST_F(RigidbodyTest, AddForce_ModesMatchTheAnalyticVelocityAfterOneStep)
{
    const float dt = 0.02F, mass = 2.0F;
    const Vector3f force(10.0F, 0.0F, 0.0F);
    struct Case
    {
        int mode;
        float velocityX;
    } cases[] = {{0, 10.0F / mass * dt}, {1, 10.0F / mass}, {2, 10.0F}, {3, 10.0F / mass * dt},
                 {4, 10.0F / mass * dt}, {5, 10.0F * dt}, {9, 10.0F / mass * dt}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases)
    {
        Rigidbody& body = MakeBody(Vector3f(float(bodies.size()) * 10.0F, 0.0F, 0.0F));
        body.SetMass(mass);
        body.AddForce(force, c.mode);
        bodies.push_back(&body);
    }
    Rigidbody& zero = MakeBody(Vector3f(-10.0F, 0.0F, 0.0F));
    zero.AddForce(Vector3f(0.0F, 0.0F, 0.0F), 2);
    Rigidbody& kinematic = MakeBody(Vector3f(-20.0F, 0.0F, 0.0F));
    kinematic.SetIsKinematic(true);
    kinematic.AddForce(force, 2);
    Rigidbody& outside = MakeBody(Vector3f(-30.0F, 0.0F, 0.0F));
    outside.Deactivate(Zuvev::kDeactivateNormal);
    outside.AddForce(force, 2);
    StepDynamicsScene(dt);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(cases[i].velocityX, bodies[i]->GetVelocity().x, 1e-4F) << "mode " << cases[i].mode;
    EXPECT_EQ(0.0F, zero.GetVelocity().x) << "a zero force is ignored";
    EXPECT_TRUE(zero.IsSleeping() || zero.GetVelocity().y != 0.0F) << "it still falls";
    EXPECT_EQ(0.0F, kinematic.GetVelocity().x) << "kinematic bodies take no force";
    EXPECT_EQ(0.0F, outside.GetVelocity().x) << "a body outside the scene takes no force";
}

TEST_F(RigidbodyTest, ExplicitTensorAndCentre_SurviveReCreation_WhichCarriesTheVelocities)
{
    Rigidbody& body = MakeBody(Vector3f(1.0F, 2.0F, 3.0F));
    body.SetInertiaTensor(Vector3f(2.0F, 3.0F, 4.0F));
    body.SetCenterOfMass(Vector3f(0.1F, 0.2F, 0.3F));
    body.SetMass(5.0F);
    body.SetDrag(0.25F);
    body.SetConstraints(Rigidbody::kFreezePositionZ);
    body.SetVelocity(Vector3f(1.0F, 2.0F, 3.0F));
    body.SetAngularVelocity(Vector3f(0.5F, 0.0F, 0.0F));
    ASSERT_FALSE(body.HasAutoInertiaTensor());
    ASSERT_FALSE(body.HasAutoCenterOfMass());

    // Deactivation: a new actor outside the scene; activation: one inside.
    for (bool inScene : {false, true})
    {
        if (inScene)
            body.Create(true);
        else
            body.Deactivate(Zuvev::kDeactivateNormal);
        ASSERT_NE(nullptr, body.GetActor());
        EXPECT_EQ(inScene, body.IsInScene());
        EXPECT_EQ(inScene, body.GetActor()->getScene() != nullptr);
        ExpectVector(Vector3f(2.0F, 3.0F, 4.0F), body.GetInertiaTensor(), 0.0F, "tensor");
        ExpectVector(Vector3f(0.1F, 0.2F, 0.3F), body.GetCenterOfMass(), 1e-6F, "centre");
        ExpectVector(Vector3f(1.0F, 2.0F, 0.0F), body.GetVelocity(), 1e-6F, "velocity, Z still frozen");
        ExpectVector(Vector3f(0.5F, 0.0F, 0.0F), body.GetAngularVelocity(), 1e-6F, "angular velocity");
        ExpectVector(Vector3f(1.0F, 2.0F, 3.0F), body.GetPosition(), 1e-6F, "pose");
        EXPECT_FLOAT_EQ(5.0F, body.GetActor()->getMass());
        EXPECT_FLOAT_EQ(0.25F, body.GetActor()->getLinearDamping());
    }
    body.Deactivate(Zuvev::kDeactivateForGameObjectDestroy);
    EXPECT_TRUE(body.IsInScene()) << "the hierarchy's destruction keeps the actor";

    LogCapture log;
    body.SetInertiaTensor(Vector3f(1.0F, 0.0F, 1.0F));
    EXPECT_TRUE(log.Contains("Inertia tensor must be larger then zero in all coordinates.")) << log.Text();
    ExpectVector(Vector3f(2.0F, 3.0F, 4.0F), body.GetInertiaTensor(), 0.0F, "a refused tensor changes nothing");
}

TEST_F(RigidbodyTest, MassDistribution_ComesFromSolidShapes_TriggersOnlyGiveTheUnitTensor)
{
    PxMaterial* material = GetDynamicsSDK()->createMaterial(0.6F, 0.6F, 0.0F);
    Rigidbody& none = MakeBody();
    none.SetMass(4.0F);
    ExpectVector(Vector3f(1.0F, 1.0F, 1.0F), none.GetInertiaTensor(), 0.0F, "no shapes");
    ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), none.GetCenterOfMass(), 0.0F, "no shapes");

    Rigidbody& triggers = MakeBody(Vector3f(5.0F, 0.0F, 0.0F));
    triggers.GetActor()->createShape(PxBoxGeometry(0.5F, 1.0F, 1.5F), *material,
                                     PxShapeFlags(PxShapeFlag::eTRIGGER_SHAPE | PxShapeFlag::eSCENE_QUERY_SHAPE));
    triggers.SetMass(6.0F);
    ExpectVector(Vector3f(1.0F, 1.0F, 1.0F), triggers.GetInertiaTensor(), 0.0F, "triggers only");
    EXPECT_FLOAT_EQ(6.0F, triggers.GetActor()->getMass());

    // A 1 x 2 x 3 box of mass 6: I = m / 12 (b^2 + c^2) and so on.
    Rigidbody& solid = MakeBody(Vector3f(10.0F, 0.0F, 0.0F));
    PxShape* box = solid.GetActor()->createShape(PxBoxGeometry(0.5F, 1.0F, 1.5F), *material);
    box->setLocalPose(PxTransform(PxVec3(0.0F, 0.5F, 0.0F), PxQuat()));
    solid.SetMass(6.0F);
    ExpectVector(Vector3f(6.5F, 5.0F, 2.5F), solid.GetInertiaTensor(), 1e-4F, "box tensor");
    ExpectVector(Vector3f(0.0F, 0.5F, 0.0F), solid.GetCenterOfMass(), 1e-5F, "box centre");
    solid.SetInertiaTensor(Vector3f(1.0F, 2.0F, 3.0F));
    solid.SetMass(12.0F);
    ExpectVector(Vector3f(1.0F, 2.0F, 3.0F), solid.GetInertiaTensor(), 0.0F, "an explicit tensor stays");
    EXPECT_FLOAT_EQ(12.0F, solid.GetActor()->getMass());
    material->release();
}

TEST_F(RigidbodyTest, WithoutTheKit_NoActor_AndEveryCallDoesNothing)
{
    Rigidbody& body = MakeBody();
    body.Deactivate(Zuvev::kDeactivateForGameObjectDestroy);
    body.CleanupInternal(false);
    CleanupPhysicsKit();
    body.Create(true);
    EXPECT_EQ(nullptr, body.GetActor());
    body.SetVelocity(Vector3f(1.0F, 2.0F, 3.0F));
    body.AddForce(Vector3f(1.0F, 0.0F, 0.0F), 0);
    body.SetRotation(Quaternionf());
    body.SetInertiaTensor(Vector3f(1.0F, 1.0F, 1.0F));
    body.SetMass(2.0F);
    EXPECT_FLOAT_EQ(2.0F, body.GetMass()) << "the stored value still changes";
    ExpectVector(Vector3f(0.0F, 0.0F, 0.0F), body.GetVelocity(), 0.0F, "velocity");
    EXPECT_FALSE(body.IsSleeping());
}
} // namespace
