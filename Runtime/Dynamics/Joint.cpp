#include "Runtime/Dynamics/Joint.h"

#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Logging/LogAssert.h"

using namespace physx;

namespace Zuvev
{
namespace
{
// Every joint component alive, so that a body finds the joints holding it.
List<ListNode<Joint>>& AllJoints()
{
    static List<ListNode<Joint>> joints;
    return joints;
}

const char* const kBreakLimitMessage = "Joint break limits must be positive or infinity.";

bool IsValidLimit(float limit) { return limit >= 0.0F; }
} // namespace

Joint::Joint(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode), m_Node(this) { AllJoints().push_back(m_Node); }

Joint::~Joint()
{
    ReleaseKitJoint();
    m_Node.RemoveFromList();
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    m_ConnectedBody = body;
    Create();
}

void Joint::SetBreakForce(float force) { SetBreakLimit(m_BreakForce, force); }

void Joint::SetBreakTorque(float torque) { SetBreakLimit(m_BreakTorque, torque); }

void Joint::SetBreakLimit(float& limit, float value)
{
    if (!IsValidLimit(value))
    {
        DebugStringToFile(kBreakLimitMessage, 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    limit = value;
    ApplyBreakLimits();
}

void Joint::ApplyBreakLimits()
{
    // The kit takes its largest float as "never".
    if (m_KitJoint != nullptr)
        m_KitJoint->setBreakForce(std::fmin(m_BreakForce, 3.4e38F), std::fmin(m_BreakTorque, 3.4e38F));
}

void Joint::GetCurrentForces(Vector3f& linearForce, Vector3f& torque) const
{
    linearForce = torque = Vector3f(0.0F, 0.0F, 0.0F);
    if (m_KitJoint == nullptr)
        return;
    PxVec3 linear, angular;
    m_KitJoint->getConstraint()->getForce(linear, angular);
    linearForce = Vector3f(linear.x, linear.y, linear.z);
    torque = Vector3f(angular.x, angular.y, angular.z);
}

void Joint::Create()
{
    ReleaseKitJoint();
    PxPhysics* physics = GetDynamicsSDK();
    if (!m_WantsKitJoint || physics == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Rigidbody* own = GetGameObject().QueryComponent<Rigidbody>();
    if (own == nullptr || own->GetActor() == nullptr || !own->IsInScene())
        return;
    Rigidbody* connected = m_ConnectedBody;
    // A body cannot be held to itself.
    if (connected == own)
        return;
    if (connected != nullptr && (connected->GetActor() == nullptr || !connected->IsInScene()))
        return;
    m_KitJoint = CreateKitJoint(*physics, *own->GetActor(), connected != nullptr ? connected->GetActor() : nullptr);
    if (m_KitJoint == nullptr)
        return;
    m_KitJoint->userData = static_cast<Object*>(this);
    m_HeldBodies[0] = own;
    m_HeldBodies[1] = connected;
    ApplyBreakLimits();
}

void Joint::ReleaseKitJoint()
{
    // The kit releases its joints with the physics object: after its
    // shutdown only the handle is left to drop.
    if (m_KitJoint != nullptr && GetDynamicsSDK() != nullptr)
        m_KitJoint->release();
    m_KitJoint = nullptr;
    m_HeldBodies[0] = m_HeldBodies[1] = nullptr;
}

bool Joint::Holds(const Rigidbody& body) const
{
    if (GetGameObjectPtr() != nullptr && GetGameObject().QueryComponent<Rigidbody>() == &body)
        return true;
    return m_ConnectedBody.GetInstanceID() != 0 && m_ConnectedBody.GetInstanceID() == body.GetInstanceID();
}

void Joint::RigidbodyActorWillBeReleased(const Rigidbody& body)
{
    for (ListNode<Joint>& node : AllJoints())
    {
        Joint& joint = *node.GetData();
        if (joint.m_KitJoint != nullptr && (joint.m_HeldBodies[0] == &body || joint.m_HeldBodies[1] == &body))
            joint.ReleaseKitJoint();
    }
}

void Joint::RigidbodyActorEnteredScene(const Rigidbody& body)
{
    for (ListNode<Joint>& node : AllJoints())
    {
        Joint& joint = *node.GetData();
        if (joint.m_WantsKitJoint && joint.m_KitJoint == nullptr && joint.Holds(body))
            joint.Create();
    }
}

void Joint::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    m_WantsKitJoint = IsActive();
    Create();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    m_WantsKitJoint = false;
    ReleaseKitJoint();
    Component::Deactivate(operation);
}

void Joint::MainThreadCleanup()
{
    m_WantsKitJoint = false;
    ReleaseKitJoint();
    Component::MainThreadCleanup();
}

void Joint::Reset()
{
    Component::Reset();
    m_ConnectedBody = PPtr<Rigidbody>();
    m_BreakForce = m_BreakTorque = std::numeric_limits<float>::infinity();
}

void Joint::CheckConsistency()
{
    Component::CheckConsistency();
    if (!IsValidLimit(m_BreakForce))
        m_BreakForce = std::numeric_limits<float>::infinity();
    if (!IsValidLimit(m_BreakTorque))
        m_BreakTorque = std::numeric_limits<float>::infinity();
}

void Joint::RegisterClass()
{
    if (Object::ClassIDToRTTI(Component::GetClassIDStatic()) == nullptr)
        Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Component::GetClassIDStatic(), "Joint", (int)sizeof(Joint), nullptr, true, false);
}

IMPLEMENT_OBJECT_SERIALIZE(Joint)

FixedJoint::FixedJoint(MemLabelIdentifier label, ObjectCreationMode mode) : Joint(label, mode) {}

PxFixedJoint* FixedJoint::CreateKitJoint(PxPhysics& physics, PxRigidDynamic& actor0, PxRigidDynamic* actor1)
{
    // The joint sits at the first body's origin; the second body's frame is
    // where that origin is now, relative to it (the world's: the pose itself).
    const PxTransform pose0 = actor0.getGlobalPose();
    const PxTransform frame1 = actor1 != nullptr ? actor1->getGlobalPose().getInverse() * pose0 : pose0;
    return PxFixedJointCreate(physics, &actor0, PxTransform(), actor1, frame1);
}

Object* FixedJoint::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<FixedJoint>(label, mode); }

void FixedJoint::RegisterClass()
{
    if (Object::ClassIDToRTTI(Joint::GetClassIDStatic()) == nullptr)
        Joint::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Joint::GetClassIDStatic(), "FixedJoint", (int)sizeof(FixedJoint), &FixedJoint::PRODUCE, false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)
} // namespace Zuvev

void RegisterClass_Joint()
{
    RegisterInitializeClassCallback(Zuvev::Joint::GetClassIDStatic(), &Zuvev::Joint::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_FixedJoint()
{
    RegisterInitializeClassCallback(Zuvev::FixedJoint::GetClassIDStatic(), &Zuvev::FixedJoint::RegisterClass, nullptr, nullptr, nullptr);
}
