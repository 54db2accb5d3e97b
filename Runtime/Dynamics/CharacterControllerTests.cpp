#include "Runtime/Dynamics/CharacterController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsTestSupport.h"
#include "Runtime/Dynamics/Rigidbody.h"

using namespace physx;

namespace
{
class CharacterControllerTest : public DynamicsSceneTest
{
protected:
    void SetUp() override
    {
        DynamicsSceneTest::SetUp();
        ASSERT_NE(nullptr, gControllerManager) << "made with the scene";
    }
    void TearDown() override
    {
        SetHitHandled(true);
        gControllerHitReport.GetRecordedHits().clear();
        DynamicsSceneTest::TearDown();
    }

    // A static box of the half extents at the position.
    BoxCollider& Box(const Vector3f& position, const Vector3f& half)
    {
        Zuvev::GameObject& box = Make("BoxCollider", position);
        BoxCollider& collider = *box.QueryComponent<BoxCollider>();
        collider.SetSize(half * 2.0F);
        return collider;
    }

    CharacterController& Controller(const Vector3f& position)
    {
        return *Make("CharacterController", position).QueryComponent<CharacterController>();
    }

    // Whether game objects handle "OnControllerColliderHit" (the recorder on their Transform).
    static void SetHitHandled(bool handled)
    {
        Zuvev::GameObject::GetMessageHandler().SetMessageEnabled(Transform::GetClassIDStatic(), kControllerColliderHit.messageID, handled);
    }
};

TEST_F(CharacterControllerTest, MoveOntoAFloor_FlagsBelow_SendsOneHit_AndTheTransformFollows)
{
    BoxCollider& floor = Box(Vector3f(0.0F, -0.5F, 0.0F), Vector3f(20.0F, 0.5F, 20.0F));
    CharacterController& controller = Controller(Vector3f(0.0F, 3.0F, 0.0F));
    controller.SetCenter(Vector3f(0.0F, 1.0F, 0.0F));
    ASSERT_NE(nullptr, controller.GetController());
    EXPECT_EQ(&controller, controller.GetController()->getUserData());
    EXPECT_EQ(&controller, controller.GetShape()->userData) << "the kit shape names its collider";
    EXPECT_EQ(nullptr, controller.GetRigidbody());

    EXPECT_EQ(CharacterController::kCollidedBelow, controller.Move(Vector3f(0.0F, -5.0F, 0.0F)));
    // The capsule (2 tall) stands the skin above the floor; the transform is the centre's offset below it.
    EXPECT_NEAR(0.08F, controller.GetComponentTransform().GetPosition().y, 1e-3F);
    EXPECT_NEAR(1.08, controller.GetController()->getPosition().y, 1e-3);
    ASSERT_EQ(1u, Messages("OnControllerColliderHit").size());
    EXPECT_EQ(&controller.GetGameObject(), Messages("OnControllerColliderHit")[0].receiver);
    EXPECT_TRUE(gControllerHitReport.GetRecordedHits().empty()) << "the record is emptied once sent";

    // A script moving the transform teleports the capsule.
    controller.GetComponentTransform().SetPosition(Vector3f(5.0F, 2.0F, 0.0F));
    EXPECT_NEAR(3.0, controller.GetController()->getPosition().y, 1e-4);
    EXPECT_NEAR(5.0, controller.GetController()->getPosition().x, 1e-4);
    (void)floor;
}

TEST_F(CharacterControllerTest, MoveIntoAWall_SlidesAlongIt_AndFlagsTheSides)
{
    Box(Vector3f(2.0F, 0.0F, 0.0F), Vector3f(0.5F, 5.0F, 5.0F));
    CharacterController& controller = Controller(Vector3f(0.0F, 0.0F, 0.0F));
    EXPECT_EQ(CharacterController::kCollidedSides, controller.Move(Vector3f(3.0F, 0.0F, 1.0F)));
    const Vector3f at = controller.GetComponentTransform().GetPosition();
    EXPECT_NEAR(1.5F - 0.5F - 0.08F, at.x, 1e-3F) << "the wall's face less the radius and the skin";
    EXPECT_NEAR(1.0F, at.z, 1e-3F) << "the motion along the wall is kept";
    EXPECT_FALSE(Messages("OnControllerColliderHit").empty());
}

TEST_F(CharacterControllerTest, TwoControllers_OnSeparatedLayersOrIgnoringEachOther_PassThrough)
{
    struct Case
    {
        const char* what;
        bool separateLayers, ignore, passes;
    };
    const Case cases[] = {
        {"colliding layers", false, false, false},
        {"layers the matrix separates", true, false, true},
        {"colliders that ignore each other", false, true, true},
    };
    for (const Case& c : cases)
    {
        CharacterController& mover = Controller(Vector3f(0.0F, 0.0F, 0.0F));
        CharacterController& other = Controller(Vector3f(3.0F, 0.0F, 0.0F));
        mover.GetGameObject().SetLayer(8);
        other.GetGameObject().SetLayer(9);
        manager->m_LayerCollisionMatrix.assign(PhysicsManager::kLayerCount, 0xFFFFFFFFu);
        if (c.separateLayers)
            manager->m_LayerCollisionMatrix[8] &= ~(1u << 9);
        if (c.ignore)
            mover.IgnoreCollision(other, true);
        RecordedPhysicsMessages().clear();
        mover.Move(Vector3f(6.0F, 0.0F, 0.0F));
        const float x = mover.GetComponentTransform().GetPosition().x;
        EXPECT_EQ(c.passes, x > 5.9F) << c.what << ": stopped at " << x;
        EXPECT_EQ(c.passes, Messages("OnControllerColliderHit").empty()) << c.what;
        DestroyObjectHighLevel(&mover.GetGameObject());
        DestroyObjectHighLevel(&other.GetGameObject());
    }
}

TEST_F(CharacterControllerTest, HitReport_RecordsOnlyForAHandler_AndNeverObstacles)
{
    BoxCollider& floor = Box(Vector3f(0.0F, -0.5F, 0.0F), Vector3f(20.0F, 0.5F, 20.0F));
    CharacterController& controller = Controller(Vector3f(0.0F, 3.0F, 0.0F));
    PxControllerShapeHit hit;
    hit.controller = controller.GetController();
    hit.shape = floor.GetShape();
    hit.worldPos = PxExtendedVec3(1.25, 0.5, -2.0);
    hit.worldNormal = PxVec3(0, 1, 0);
    hit.dir = PxVec3(0, -1, 0);
    hit.length = 4;
    gControllerHitReport.onShapeHit(hit);
    ASSERT_EQ(1u, gControllerHitReport.GetRecordedHits().size());
    const RecordedControllerColliderHit& recorded = gControllerHitReport.GetRecordedHits()[0];
    EXPECT_EQ(&floor, recorded.collider);
    EXPECT_EQ(Vector3f(1.25F, 0.5F, -2.0F), recorded.point);
    EXPECT_EQ(Vector3f(0.0F, 1.0F, 0.0F), recorded.normal);
    EXPECT_EQ(Vector3f(0.0F, -1.0F, 0.0F), recorded.moveDirection);
    EXPECT_EQ(4.0F, recorded.moveLength);
    gControllerHitReport.GetRecordedHits().clear();

    PxControllerObstacleHit obstacle;
    obstacle.controller = controller.GetController();
    gControllerHitReport.onObstacleHit(obstacle);
    EXPECT_TRUE(gControllerHitReport.GetRecordedHits().empty());

    SetHitHandled(false);
    gControllerHitReport.onShapeHit(hit);
    EXPECT_TRUE(gControllerHitReport.GetRecordedHits().empty());
    EXPECT_EQ(CharacterController::kCollidedBelow, controller.Move(Vector3f(0.0F, -5.0F, 0.0F))) << "the move itself is the same";
    EXPECT_TRUE(Messages("OnControllerColliderHit").empty());
}

TEST_F(CharacterControllerTest, KitController_FollowsEnablingActivationAndDestruction)
{
    CharacterController& controller = Controller(Vector3f(0.0F, 0.0F, 0.0F));
    ASSERT_EQ(1u, gControllerManager->getNbControllers());
    controller.SetEnabled(false);
    EXPECT_EQ(nullptr, controller.GetController());
    EXPECT_EQ(nullptr, controller.GetShape());
    EXPECT_EQ(0u, gControllerManager->getNbControllers());
    EXPECT_EQ(0, controller.Move(Vector3f(1.0F, 0.0F, 0.0F))) << "no controller, no move";
    controller.SetEnabled(true);
    EXPECT_EQ(1u, gControllerManager->getNbControllers());
    controller.SetRadius(1.0F);
    PxCapsuleGeometry capsule;
    ASSERT_TRUE(controller.GetShape()->getCapsuleGeometry(capsule));
    EXPECT_FLOAT_EQ(1.0F, capsule.radius);

    controller.GetGameObject().Deactivate(Zuvev::kDeactivateNormal);
    EXPECT_EQ(0u, gControllerManager->getNbControllers());
    controller.GetGameObject().Activate();
    EXPECT_EQ(1u, gControllerManager->getNbControllers());
    DestroyObjectHighLevel(&controller.GetGameObject());
    EXPECT_EQ(0u, gControllerManager->getNbControllers());
}
TEST_F(CharacterControllerTest, ControllerManager_FollowsTheSceneWhenItIsMadeAnew)
{
    CharacterController& controller = Controller(Vector3f(0.0F, 0.0F, 0.0F));
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    EXPECT_EQ(1u, gControllerManager->getNbControllers()) << "a controller's actor keeps the scene";
    controller.SetEnabled(false);
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    ASSERT_NE(nullptr, gControllerManager);
    EXPECT_EQ(GetDynamicsScene(), &gControllerManager->getScene()) << "a new manager for the new scene";
    EXPECT_NE(nullptr, GetDynamicsScene());
    controller.SetEnabled(true);
    ASSERT_NE(nullptr, controller.GetController());
    EXPECT_EQ(GetDynamicsScene(), controller.GetController()->getActor()->getScene());
}

// A floor, boxes, two controllers walking into them and each other, and a
// falling body, for 60 frames: the bytes of every pose.
std::vector<unsigned char> RunControllerScene(std::vector<int>& made)
{
    auto make = [&](const char* component, const Vector3f& at) -> Zuvev::GameObject& {
        Zuvev::GameObject& gameObject = CreateGameObject("Object", "Transform", component, nullptr);
        made.push_back(gameObject.GetInstanceID());
        gameObject.GetComponentTransform().SetPosition(at);
        return gameObject;
    };
    make("BoxCollider", Vector3f(0.0F, -0.5F, 0.0F)).QueryComponent<BoxCollider>()->SetSize(Vector3f(40.0F, 1.0F, 40.0F));
    for (int i = 0; i < 6; ++i)
        make("BoxCollider", Vector3f(float(i) * 1.7F - 4.0F, 0.1F * float(i), 3.0F + float(i % 3)));
    Zuvev::GameObject& falling = make("Rigidbody", Vector3f(1.0F, 4.0F, 2.0F));
    AddComponent(falling, "SphereCollider", nullptr);
    CharacterController* walkers[2] = {make("CharacterController", Vector3f(-3.0F, 1.2F, 0.0F)).QueryComponent<CharacterController>(),
                                       make("CharacterController", Vector3f(3.0F, 1.2F, 0.5F)).QueryComponent<CharacterController>()};
    std::vector<unsigned char> bytes;
    auto keep = [&](const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    for (int frame = 0; frame < 60; ++frame)
    {
        const float turn = float(frame) * 0.1F;
        const int first = walkers[0]->Move(Vector3f(0.08F, -0.2F, 0.05F * std::sin(turn)));
        const int second = walkers[1]->Move(Vector3f(-0.08F, -0.2F, 0.06F * std::cos(turn)));
        GetPhysicsManager().FixedUpdate();
        for (CharacterController* walker : walkers)
            keep(&walker->GetController()->getPosition(), sizeof(PxExtendedVec3));
        const PxTransform pose = falling.QueryComponent<Rigidbody>()->GetActor()->getGlobalPose();
        keep(&pose, sizeof(pose));
        keep(&first, sizeof(first));
        keep(&second, sizeof(second));
    }
    return bytes;
}

TEST_F(CharacterControllerTest, AControllerSceneSteppedTwice_GivesEqualBytes)
{
    std::vector<int> first, second;
    const std::vector<unsigned char> a = RunControllerScene(first);
    for (int id : first)
        DestroyObjectHighLevel(Object::IDToPointer(id));
    const std::vector<unsigned char> b = RunControllerScene(second);
    made.insert(made.end(), second.begin(), second.end());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size()));
}
} // namespace
