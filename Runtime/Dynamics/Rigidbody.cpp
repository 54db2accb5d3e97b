#include "Runtime/Dynamics/Rigidbody.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsVehicles.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/FloatConversion.h"

using namespace physx;

namespace
{
PxVec3 ToPx(const Vector3f& v) { return PxVec3(v.x, v.y, v.z); }
Vector3f FromPx(const PxVec3& v) { return Vector3f(v.x, v.y, v.z); }
PxQuat ToPx(const Quaternionf& q) { return PxQuat(q.x, q.y, q.z, q.w); }
Quaternionf FromPx(const PxQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

bool IsFiniteQuaternion(const Quaternionf& q) { return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w); }

const char* const kNotFiniteMessage = "Rigidbody values must be finite numbers.";
const char* const kUnitRotationMessage = "Rotation quaternions must be unit length.";
const char* const kTensorMessage = "Inertia tensor must be larger then zero in all coordinates.";

// The manager's solver iteration count and sleep threshold, or the defaults
// while the data folder has no manager.
void ManagerSolverSettings(int& iterations, float& sleepThreshold)
{
    iterations = PhysicsManager::kDefaultSolverIterationCount;
    sleepThreshold = 0.005F;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        iterations = manager->GetSolverIterationCount();
        sleepThreshold = manager->GetSleepThreshold();
    }
}
} // namespace

Rigidbody::Rigidbody(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode), m_Mass(1.0F), m_Drag(0.0F), m_AngularDrag(0.05F), m_UseGravity(true), m_IsKinematic(false),
      m_Interpolate(0), m_Constraints(0), m_CollisionDetection(0), m_SortedNode(this)
{
}

Rigidbody::~Rigidbody() { CleanupInternal(false); }

void Rigidbody::ErrorWithContext(const char* message) const
{
    DebugStringToFile(message, 0, __FILE__, __LINE__, kError, GetInstanceID());
}

void Rigidbody::Create(bool addToScene)
{
    if (m_Actor != nullptr && m_InScene == addToScene)
        return;
    PxPhysics* physics = GetDynamicsSDK();
    if (physics == nullptr)
        return;
    if (addToScene && GetDynamicsScene() == nullptr)
        addToScene = false;

    int iterations;
    float sleepThreshold;
    ManagerSolverSettings(iterations, sleepThreshold);
    PxRigidDynamic* actor = physics->createRigidDynamic(PxTransform());
    actor->setSolverIterationCounts(PxU32(iterations), 1);
    actor->setSleepThreshold(sleepThreshold);
    actor->userData = this;

    if (m_Actor != nullptr)
    {
        PxRigidDynamic& old = *m_Actor;
        const PxTransform oldMassFrame = old.getCMassLocalPose();
        const PxVec3 oldTensor = old.getMassSpaceInertiaTensor();
        const PxVec3 oldVelocity = old.getLinearVelocity(), oldAngular = old.getAngularVelocity();
        const PxTransform oldPose = old.getGlobalPose();
        PxU32 oldIterations = 0, oldVelocityIterations = 0;
        old.getSolverIterationCounts(oldIterations, oldVelocityIterations);
        const PxReal oldSleep = old.getSleepThreshold();

        CleanupInternal(true);
        m_InScene = addToScene;
        m_Actor = actor;
        // The pose goes with the body: the Transform is written from it only
        // after a step.
        actor->setGlobalPose(oldPose, false);
        if (!m_AutoInertiaTensor)
        {
            SetInertiaTensorRotation(FromPx(oldMassFrame.q));
            SetInertiaTensor(FromPx(oldTensor));
        }
        if (!m_AutoCenterOfMass)
            SetCenterOfMass(FromPx(oldMassFrame.p));
        SetVelocity(FromPx(oldVelocity));
        SetAngularVelocity(FromPx(oldAngular));
        actor->setSolverIterationCounts(oldIterations, 1);
        actor->setSleepThreshold(oldSleep);

        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        m_AppliedCollisionDetection = -1;
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        // SetConstraints stops at an equal value: force the refresh.
        const int constraints = m_Constraints;
        m_Constraints = ~constraints;
        SetConstraints(constraints);
    }
    else
    {
        m_InScene = addToScene;
        m_Actor = actor;
        actor->setMassSpaceInertiaTensor(PxVec3(1, 1, 1));
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !m_UseGravity);
        actor->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, m_IsKinematic);
    }

    if (addToScene)
    {
        GetDynamicsScene()->addActor(*actor);
        if (const Zuvev::GameObject* gameObject = GetGameObjectPtr())
            SupportedMessagesDidChange((int)gameObject->GetSupportedMessages());
    }
    UpdateInterpolationNode();
}

void Rigidbody::CleanupInternal(bool recreateColliders)
{
    if (m_Actor == nullptr)
    {
        m_SortedNode.RemoveFromList();
        return;
    }
    // The vehicle, the joints and the colliders let go of the actor before it goes.
    ReleaseVehicle();
    Zuvev::Joint::RigidbodyActorWillBeReleased(*this);
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    if (GetDynamicsSDK() != nullptr)
    {
        colliders.reserve(m_Actor->getNbShapes());
        PxShape* shapes[8];
        for (PxU32 start = 0; start < m_Actor->getNbShapes();)
        {
            const PxU32 got = m_Actor->getShapes(shapes, 8, start);
            if (got == 0)
                break;
            start += got;
            for (PxU32 i = 0; i < got; ++i)
                if (shapes[i]->userData != nullptr)
                    colliders.push_back(static_cast<Collider*>(shapes[i]->userData));
        }
        for (Collider* collider : colliders)
            collider->ReleaseShape();
        // The kit releases its actors with the physics object: after its
        // shutdown only the handle is left to drop.
        if (m_InScene && m_Actor->getScene() != nullptr)
            m_Actor->getScene()->removeActor(*m_Actor, true);
        m_Actor->release();
    }
    m_Actor = nullptr;
    m_InScene = false;
    if (recreateColliders)
        for (Collider* collider : colliders)
            collider->RecreateCollider(this);
    if (m_InterpolationInfo != nullptr)
    {
        m_InterpolationInfo->RemoveFromList();
        ZUVEV_DELETE(m_InterpolationInfo, kMemPhysics);
    }
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
    m_SortedNode.RemoveFromList();
}

void Rigidbody::MainThreadCleanup()
{
    CleanupInternal(false);
    Zuvev::Component::MainThreadCleanup();
}

void Rigidbody::SetMass(float mass)
{
    if (!IsFinite(mass))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    m_Mass = mass < kMinMass ? kMinMass : mass > kMaxMass ? kMaxMass : mass;
    if (m_Actor == nullptr)
        return;
    if (m_AutoInertiaTensor)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
    UpdateVehicleMasses();
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetConstraints(int constraints)
{
    if (constraints == m_Constraints)
        return;
    if ((m_Constraints & ~constraints) != 0)
        WakeupPxActorIfPossible(m_Actor);
    m_Constraints = constraints;
    UpdateMassDistribution();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr)
        return;
    const bool current = (m_Actor->getRigidBodyFlags() & PxRigidBodyFlags(PxRigidBodyFlag::eKINEMATIC)) != 0;
    if (current == kinematic)
        return;
    // The colliders are made anew around the switch (kinematic on: after it; off: before).
    if (kinematic)
    {
        m_Actor->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
        if (m_InScene)
            BroadcastRecreateColliders();
    }
    else
    {
        if (m_InScene)
            BroadcastRecreateColliders();
        m_Actor->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, false);
    }
    UpdateInterpolationNode();
    const int constraints = m_Constraints;
    m_Constraints = ~constraints;
    SetConstraints(constraints);
    UpdateMassDistribution();
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & PxRigidBodyFlags(PxRigidBodyFlag::eKINEMATIC)) != 0;
    m_StateFlags &= ~1u;
    if (!m_IsKinematic)
        m_Actor->wakeUp();
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity)
        WakeupPxActorIfPossible(m_Actor);
    if (m_Actor != nullptr)
        m_Actor->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, !useGravity);
    m_UseGravity = useGravity;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    RefreshColliders();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (detect == m_AppliedDetectCollisions && detect == m_DetectCollisions)
        return;
    m_DetectCollisions = detect;
    m_AppliedDetectCollisions = detect;
    RefreshColliders();
}

void Rigidbody::RefreshColliders()
{
    if (m_Actor == nullptr)
        return;
    PxShape* shapes[8];
    for (PxU32 start = 0; start < m_Actor->getNbShapes(); start += 8)
    {
        const PxU32 got = m_Actor->getShapes(shapes, 8, start);
        for (PxU32 i = 0; i < got; ++i)
            if (shapes[i]->userData != nullptr)
                static_cast<Collider*>(shapes[i]->userData)->RefreshShapeFromRigidbody();
    }
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
    Zuvev::Component::SupportedMessagesDidChange(mask);
    if (m_Actor == nullptr)
        return;
    if ((mask & Zuvev::kHasOnTriggerStay) != 0)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->AddToTriggerStayStatesIfRequired(*this);
    const PxU32 reports = (mask & Zuvev::kHasCollisionStay) != 0 ? 0x21C00u : (mask & Zuvev::kHasCollisionEnterExit) != 0 ? 0x21400u : 0u;
    PxShape* shapes[8];
    for (PxU32 start = 0; start < m_Actor->getNbShapes(); start += 8)
    {
        const PxU32 got = m_Actor->getShapes(shapes, 8, start);
        for (PxU32 i = 0; i < got; ++i)
        {
            PxFilterData data = shapes[i]->getSimulationFilterData();
            data.word0 = (data.word0 & 0xFFu) | reports;
            shapes[i]->setSimulationFilterData(data);
        }
    }
}

void Rigidbody::BroadcastRecreateColliders()
{
    Transform* transform = QueryComponentTransform();
    if (transform == nullptr)
        return;
    MessageData data;
    transform->BroadcastMessageAny(kForceRecreateCollider, data);
}

Vector3f Rigidbody::GetVelocity() const { return m_Actor != nullptr ? FromPx(m_Actor->getLinearVelocity()) : Vector3f(0.0F, 0.0F, 0.0F); }

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getAngularVelocity()) : Vector3f(0.0F, 0.0F, 0.0F);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(velocity))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    Vector3f v = velocity;
    if (m_Constraints & kFreezePositionX)
        v.x = 0.0F;
    if (m_Constraints & kFreezePositionY)
        v.y = 0.0F;
    if (m_Constraints & kFreezePositionZ)
        v.z = 0.0F;
    m_Actor->setLinearVelocity(ToPx(v), true);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(velocity))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    Vector3f w = velocity;
    if (m_Constraints & kFreezeRotationX)
        w.x = 0.0F;
    if (m_Constraints & kFreezeRotationY)
        w.y = 0.0F;
    if (m_Constraints & kFreezeRotationZ)
        w.z = 0.0F;
    m_Actor->setAngularVelocity(ToPx(w), true);
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getCMassLocalPose().p) : Vector3f(0.0F, 0.0F, 0.0F);
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(center))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    PxTransform frame = m_Actor->getCMassLocalPose();
    frame.p = ToPx(center);
    m_Actor->setCMassLocalPose(frame);
    m_AutoCenterOfMass = false;
    UpdateMassDistribution();
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getMassSpaceInertiaTensor()) : Vector3f(0.0F, 0.0F, 0.0F);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    if (m_Actor == nullptr)
        return;
    m_AutoInertiaTensor = false;
    const float epsilon = 1.1920929e-7F;
    // Written so that NaN components fail too.
    if (!(tensor.x > epsilon && tensor.y > epsilon && tensor.z > epsilon) || !IsFinite(tensor))
    {
        ErrorWithContext(kTensorMessage);
        return;
    }
    m_Actor->setMassSpaceInertiaTensor(ToPx(tensor));
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getCMassLocalPose().q) : Quaternionf();
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFiniteQuaternion(rotation))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    m_AutoInertiaTensor = false;
    PxTransform frame = m_Actor->getCMassLocalPose();
    frame.q = ToPx(rotation);
    m_Actor->setCMassLocalPose(frame);
    UpdateVehicleMasses();
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getGlobalPose().p) : Vector3f(0.0F, 0.0F, 0.0F);
}

Quaternionf Rigidbody::GetRotation() const { return m_Actor != nullptr ? FromPx(m_Actor->getGlobalPose().q) : Quaternionf(); }

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFinite(position))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToPx(position);
    if (m_IsKinematic)
    {
        UpdateKinematicTarget(position);
        m_StateFlags &= ~1u;
    }
    else
        DisableInterpolationUntilNextStep();
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFiniteQuaternion(rotation) || std::fabs(Magnitude(rotation) - 1.0F) >= 0.01F)
    {
        ErrorWithContext(kUnitRotationMessage);
        return;
    }
    PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToPx(rotation);
    if (m_IsKinematic)
    {
        UpdateKinematicTarget(rotation);
        m_StateFlags &= ~1u;
    }
    else
        DisableInterpolationUntilNextStep();
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFiniteQuaternion(rotation) || std::fabs(Magnitude(rotation) - 1.0F) >= 0.01F)
    {
        ErrorWithContext(kUnitRotationMessage);
        return;
    }
    if (m_IsKinematic)
    {
        UpdateKinematicTarget(rotation);
        m_StateFlags &= ~1u;
        return;
    }
    PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToPx(rotation);
    m_Actor->setGlobalPose(pose, true);
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    if (!IsFinite(force))
    {
        ErrorWithContext(kNotFiniteMessage);
        return;
    }
    if (force.x == 0.0F && force.y == 0.0F && force.z == 0.0F)
        return;
    if (m_Actor->getRigidBodyFlags() & PxRigidBodyFlags(PxRigidBodyFlag::eKINEMATIC))
        return;
    PxVec3 value = ToPx(force);
    PxForceMode::Enum kitMode = PxForceMode::eFORCE;
    switch (mode)
    {
        case 1: kitMode = PxForceMode::eIMPULSE; break;
        case 2:
            kitMode = PxForceMode::eIMPULSE;
            value = value * m_Mass;
            break;
        case 5: value = value * m_Mass; break;
        default: break;
    }
    m_Actor->addForce(value, kitMode, true);
}

bool Rigidbody::IsSleeping() const { return m_Actor != nullptr && m_Actor->isSleeping(); }

void Rigidbody::WakeupPxActorIfPossible(PxActor* actor)
{
    if (actor == nullptr || actor->getType() != PxActorType::eRIGID_DYNAMIC || actor->getScene() == nullptr)
        return;
    PxRigidDynamic* body = static_cast<PxRigidDynamic*>(actor);
    if (!(body->getRigidBodyFlags() & PxRigidBodyFlags(PxRigidBodyFlag::eKINEMATIC)))
        body->wakeUp();
}

void Rigidbody::UpdateKinematicTarget(const Quaternionf& rotation)
{
    if (!m_InScene || m_Actor == nullptr)
        return;
    PxTransform target;
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.q = ToPx(rotation);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::UpdateKinematicTarget(const Vector3f& position)
{
    if (!m_InScene || m_Actor == nullptr)
        return;
    PxTransform target;
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.p = ToPx(position);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::FetchPoseFromTransform()
{
    Transform* transform = QueryComponentTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const PxTransform pose(ToPx(position), ToPx(rotation));
    if (m_IsKinematic)
    {
        if (m_InScene)
            m_Actor->setKinematicTarget(pose);
        m_StateFlags |= 1u;
    }
    m_Actor->setGlobalPose(pose, true);
}

bool Rigidbody::HasNonTriggerShape() const
{
    PxShape* shapes[8];
    const PxU32 count = m_Actor->getNbShapes();
    for (PxU32 start = 0; start < count; start += 8)
    {
        const PxU32 got = m_Actor->getShapes(shapes, 8, start);
        for (PxU32 i = 0; i < got; ++i)
            if (!(shapes[i]->getFlags() & PxShapeFlags(PxShapeFlag::eTRIGGER_SHAPE)))
                return true;
    }
    return false;
}

void Rigidbody::UpdateMassDistribution()
{
    UpdateActorMassDistribution();
    UpdateVehicleMasses();
}

void Rigidbody::UpdateVehicleMasses()
{
    if (m_Vehicle != nullptr)
        WheelCollider::UpdateVehicleSpringCMOffsetsAndMasses(*this, *m_Vehicle, m_Mass);
}

PxVehicleNoDrive* Rigidbody::GetOrCreateVehicle()
{
    if (m_Vehicle != nullptr || m_Actor == nullptr || gVehicleSceneQueryData == nullptr)
        return m_Vehicle;
    const PxU32 slots = 20;
    PxVehicleWheelsSimData* wheels = PxVehicleWheelsSimData::allocate(slots);
    for (PxU32 w = 0; w < slots; ++w)
        wheels->disableWheel(w);
    m_Vehicle = PxVehicleNoDrive::allocate(slots);
    m_Vehicle->setup(GetDynamicsSDK(), m_Actor, *wheels);
    wheels->free();
    m_VehicleIndex = AddVehicle(*m_Vehicle);
    return m_Vehicle;
}

void Rigidbody::ReleaseVehicle()
{
    if (m_Vehicle == nullptr)
        return;
    // The registry frees it, and tells this body to forget it.
    RemoveVehicle(m_VehicleIndex);
    m_Vehicle = nullptr;
    m_VehicleIndex = -1;
}

void Rigidbody::UpdateActorMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    if (!m_AutoInertiaTensor && !m_AutoCenterOfMass)
        return;
    if (HasNonTriggerShape())
    {
        const PxTransform frame = m_Actor->getCMassLocalPose();
        const PxVec3 tensor = m_Actor->getMassSpaceInertiaTensor();
        PxRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass);
        PxTransform computed = m_Actor->getCMassLocalPose();
        if (!m_AutoCenterOfMass)
            computed.p = frame.p;
        if (!m_AutoInertiaTensor)
        {
            computed.q = frame.q;
            m_Actor->setMassSpaceInertiaTensor(tensor);
        }
        m_Actor->setCMassLocalPose(computed);
        return;
    }
    // No shapes, or triggers only.
    if (m_AutoCenterOfMass)
    {
        PxTransform frame = m_Actor->getCMassLocalPose();
        frame.p = PxVec3(0, 0, 0);
        m_Actor->setCMassLocalPose(frame);
    }
    if (m_AutoInertiaTensor)
    {
        m_Actor->setMass(m_Mass);
        m_Actor->setMassSpaceInertiaTensor(PxVec3(1, 1, 1));
    }
}

void Rigidbody::Reset()
{
    Zuvev::Component::Reset();
    if (m_Actor == nullptr)
    {
        m_Mass = 1.0F;
        m_Drag = 0.0F;
        m_AngularDrag = 0.05F;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_Constraints = 0;
        m_CollisionDetection = 0;
        m_AppliedCollisionDetection = 0;
        m_DetectCollisions = m_AppliedDetectCollisions = true;
    }
    else
    {
        SetMass(1.0F);
        SetAngularDrag(0.05F);
        SetDrag(0.0F);
        SetConstraints(0);
        SetIsKinematic(false);
        WakeupPxActorIfPossible(m_Actor);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    m_Interpolate = 0;
}

void Rigidbody::CheckConsistency()
{
    Zuvev::Component::CheckConsistency();
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
}

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    const bool active = IsActive();
    Create(active);
    if ((mode & 0x1) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetDetectCollisions(m_DetectCollisions);
        const int constraints = m_Constraints;
        m_Constraints = ~constraints;
        SetConstraints(constraints);
    }
    if (active)
        FetchPoseFromTransform();
    if (!m_IsKinematic)
        m_StateFlags &= ~1u;
    if ((mode & kActivateAwakeFromLoad) != 0)
        BroadcastRecreateColliders();
    UpdateSortedBody();
    // Posed and with its colliders: the joints waiting for the body hold it now.
    if (m_InScene)
        Zuvev::Joint::RigidbodyActorEnteredScene(*this);
}

void Rigidbody::Deactivate(Zuvev::DeactivateOperation operation)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RemoveFromTriggerEnterCacheIfRequired(*this);
    if (operation != Zuvev::kDeactivateForGameObjectDestroy)
        Create(false);
    m_SortedNode.RemoveFromList();
    Zuvev::Component::Deactivate(operation);
}

Object* Rigidbody::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<Rigidbody>(label, mode); }

void Rigidbody::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
        Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "Rigidbody", (int)sizeof(Rigidbody), &Rigidbody::PRODUCE,
                          false, true);
}

namespace
{
void OnTransformChanged(void* receiver, int, MessageData& data) { static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt()); }
void OnAnimatorMoveBuiltin(void* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->ApplyRootMotionBuiltin(*data.GetObjectPtr<RootMotionData>());
}
} // namespace

void Rigidbody::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin, MessageIdentifier::kRootMotionParameter);
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = uint8_t(mode < 0 || mode > 2 ? 0 : mode);
    UpdateInterpolationNode();
}

void Rigidbody::DisableInterpolationUntilNextStep()
{
    if (m_InterpolationInfo != nullptr)
        m_InterpolationInfo->disabled = 1;
}

void Rigidbody::UpdateInterpolationNode()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (m_Interpolate != 0 && m_InScene && manager != nullptr)
    {
        if (m_InterpolationInfo == nullptr)
        {
            m_InterpolationInfo = ZUVEV_NEW(RigidbodyInterpolationInfo, kMemPhysics)();
            m_InterpolationInfo->body = this;
            manager->GetInterpolatedBodies().push_back(*m_InterpolationInfo);
        }
        return;
    }
    if (m_InterpolationInfo != nullptr)
    {
        m_InterpolationInfo->RemoveFromList();
        ZUVEV_DELETE(m_InterpolationInfo, kMemPhysics);
    }
}

void Rigidbody::UpdateSortedBody()
{
    m_SortedNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const Transform* transform = QueryComponentTransform();
    if (m_InScene && manager != nullptr && transform != nullptr)
        manager->AddBody(Transform::GetTransformDepth(*transform), m_SortedNode);
}

void Rigidbody::ApplyConstraints()
{
    const Transform* transform = QueryComponentTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const PxTransform fromTransform = TransformPose(*transform);
    const PxTransform pose = m_Actor->getGlobalPose();
    const PxTransform massFrame = m_Actor->getCMassLocalPose();
    const PxVec3 centreFromTransform = fromTransform.transform(massFrame.p);
    const PxVec3 centreFromActor = pose.transform(massFrame.p);
    PxVec3 centre = centreFromActor;
    PxVec3 velocity = m_Actor->getLinearVelocity();
    if (m_Constraints & kFreezePositionX)
        centre.x = centreFromTransform.x, velocity.x = 0;
    if (m_Constraints & kFreezePositionY)
        centre.y = centreFromTransform.y, velocity.y = 0;
    if (m_Constraints & kFreezePositionZ)
        centre.z = centreFromTransform.z, velocity.z = 0;
    if (!m_IsKinematic)
        m_Actor->setLinearVelocity(velocity, false);

    if (m_Constraints & kFreezeRotation)
    {
        const PxQuat toMass = pose.q * massFrame.q;
        PxVec3 omega = toMass.getConjugate().rotate(m_Actor->getAngularVelocity());
        PxVec3 tensor = m_Actor->getMassSpaceInertiaTensor();
        bool changed = false;
        const int bits[3] = {kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ};
        float* tensorAxes[3] = {&tensor.x, &tensor.y, &tensor.z};
        float* omegaAxes[3] = {&omega.x, &omega.y, &omega.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            if ((m_Constraints & bits[axis]) == 0 || !(*tensorAxes[axis] > 0.0F))
                continue;
            // A zero component is infinite inertia about the axis.
            *tensorAxes[axis] = 0.0F;
            *omegaAxes[axis] = 0.0F;
            changed = true;
        }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(tensor);
            if (!m_IsKinematic)
                m_Actor->setAngularVelocity(toMass.rotate(omega), true);
        }
    }
    m_Actor->setGlobalPose(PxTransform(centre - pose.q.rotate(massFrame.p), pose.q), false);
}

void Rigidbody::TransformChanged(int changeMask)
{
    const Transform* transform = QueryComponentTransform();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!m_IsKinematic && manager != nullptr && !manager->IsTransformMessageEnabled() && !m_Actor->isSleeping())
        return;
    const bool both = ((changeMask & kPositionChanged) && (changeMask & kRotationChanged)) || (changeMask & kScaleChanged);
    const PxTransform fromTransform = TransformPose(*transform);
    PxTransform pose = m_Actor->getGlobalPose();
    if (both)
        pose = fromTransform;
    else if (changeMask & kRotationChanged)
        pose.q = fromTransform.q;
    else if (changeMask & kPositionChanged)
        pose.p = fromTransform.p;
    else
        return;
    if (m_IsKinematic)
    {
        if ((changeMask & 0x10) == 0)
            m_Actor->setGlobalPose(pose, true);
        if (both)
        {
            if (m_InScene)
                m_Actor->setKinematicTarget(pose);
        }
        else if (changeMask & kRotationChanged)
            UpdateKinematicTarget(FromPx(pose.q));
        else
            UpdateKinematicTarget(FromPx(pose.p));
        m_StateFlags |= 1u;
        return;
    }
    m_Actor->setGlobalPose(pose, true);
    DisableInterpolationUntilNextStep();
}

void Rigidbody::ApplyRootMotionBuiltin(RootMotionData& data)
{
    if (m_Actor == nullptr || data.didApply)
        return;
    if (m_IsKinematic)
    {
        SetPosition(GetPosition() + data.deltaPosition);
        SetRotation(data.targetRotation);
    }
    else
    {
        const Quaternionf q = GetRotation();
        const Quaternionf inverse = Inverse(q);
        const float k = GetTimeManager().GetInvDeltaTime();
        const Vector3f localVelocity = inverse * GetVelocity();
        const Vector3f localDelta = inverse * (data.deltaPosition * k);
        const Vector3f velocity(localDelta.x, localVelocity.y * data.gravityWeight + localDelta.y * (1.0F - data.gravityWeight), localDelta.z);
        if (m_UseGravity)
            if (const PhysicsManager* manager = GetPhysicsManagerPtr())
                AddForce(manager->GetGravity() * -(1.0F - data.gravityWeight), 0);
        SetVelocity(q * velocity);
        MoveRotation(data.targetRotation);
    }
    data.didApply = true;
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

void RegisterClass_Rigidbody()
{
    RegisterInitializeClassCallback(Rigidbody::GetClassIDStatic(), &Rigidbody::RegisterClass, &Rigidbody::InitializeClass, nullptr, nullptr);
}
