#include "Runtime/Dynamics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsVehicles.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/FloatConversion.h"

using namespace physx;

namespace
{
const float kSmallest = 1e-5F;
const PxU32 kVehicleSlots = 20;

PxVec3 WheelColliderToPx(const Vector3f& v) { return PxVec3(v.x, v.y, v.z); }
} // namespace

WheelCollider::WheelCollider(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}

float WheelCollider::LossyScaleY() const
{
    const Transform* transform = QueryComponentTransform();
    return transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0F;
}

float WheelCollider::GetGlobalRadius() const { return std::max(std::fabs(m_Radius * LossyScaleY()), kSmallest); }

float WheelCollider::GetGlobalSuspensionDistance() const { return std::max(std::fabs(m_SuspensionDistance * LossyScaleY()), kSmallest); }

float WheelCollider::GetGlobalForceAppPointDistance() const { return m_ForceAppPointDistance * std::fabs(LossyScaleY()); }

void WheelCollider::ComputeWheelCentreOfMassOffset(PxVehicleWheels& vehicle)
{
    Rigidbody* body = GetRigidbody();
    const Transform* transform = QueryComponentTransform();
    if (body == nullptr || transform == nullptr || m_WheelIndex < 0 || PxU32(m_WheelIndex) >= vehicle.getNbWheels())
        return;
    const Transform* bodyTransform = body->QueryComponentTransform();
    if (bodyTransform == nullptr)
        return;
    const float s = GetGlobalSuspensionDistance(), t = m_SuspensionSpring.targetPosition, f = GetGlobalForceAppPointDistance();
    const float r = GetGlobalRadius();
    const PxU32 slot = PxU32(m_WheelIndex);
    const PxVec3 d = vehicle.mWheelsSimData.getSuspTravelDirection(slot);
    const Vector3f centreOfMass = bodyTransform->GetLocalToWorldMatrixNoScale().MultiplyPoint3(body->GetCenterOfMass());
    const Vector3f wheelCentre = transform->TransformPoint(m_Center);
    const PxVec3 offset = WheelColliderToPx(bodyTransform->GetWorldToLocalMatrixNoScale().MultiplyVector3(wheelCentre - centreOfMass)) + d * (s * (1.0F - t));
    const PxVec3 forcePoint = offset + d * (r - f);
    vehicle.mWheelsSimData.setWheelCentreOffset(slot, offset);
    vehicle.mWheelsSimData.setTireForceAppPointOffset(slot, forcePoint);
    vehicle.mWheelsSimData.setSuspForceAppPointOffset(slot, forcePoint);
}

void WheelCollider::UpdateVehicleSpringCMOffsetsAndMasses(Rigidbody&, PxVehicleWheels& vehicle, float mass)
{
    PxVec3 offsets[kVehicleSlots];
    PxU32 slots[kVehicleSlots];
    PxU32 count = 0;
    for (PxU32 w = 0; w < vehicle.getNbWheels() && w < kVehicleSlots; ++w)
    {
        WheelCollider* wheel = static_cast<WheelCollider*>(vehicle.getWheelUserData(w));
        if (vehicle.mWheelsSimData.getIsWheelDisabled(w) || wheel == nullptr)
            continue;
        wheel->ComputeWheelCentreOfMassOffset(vehicle);
        offsets[count] = vehicle.mWheelsSimData.getWheelCentreOffset(w);
        slots[count++] = w;
    }
    if (count == 0)
        return;
    PxReal masses[kVehicleSlots];
    PxVehicleComputeSprungMasses(count, offsets, PxVec3(0, 0, 0), mass, 1, masses);
    if (std::any_of(masses, masses + count, [](PxReal m) { return !(m >= 0.0F); }))
        std::fill(masses, masses + count, mass / float(count));
    for (PxU32 i = 0; i < count; ++i)
    {
        PxVehicleSuspensionData suspension = vehicle.mWheelsSimData.getSuspensionData(slots[i]);
        suspension.mSprungMass = std::max(masses[i], kSmallest);
        vehicle.mWheelsSimData.setSuspensionData(slots[i], suspension);
    }
}

void WheelCollider::Create(const Rigidbody* ignoreRigidbody)
{
    LeaveVehicle();
    FinalizeCreate(PxSphereGeometry(GetGlobalRadius()), ignoreRigidbody);
    PxShape* shape = GetShape();
    if (shape == nullptr)
        return;
    // The springs carry the body: the sphere answers queries only.
    shape->setFlag(PxShapeFlag::eSIMULATION_SHAPE, false);
    if (PxMaterial* wheelMaterial = PhysicsManager::s_WheelMaterial; wheelMaterial != nullptr && m_Material.GetInstanceID() == 0)
        shape->setMaterials(&wheelMaterial, 1);
    if (Rigidbody* body = GetRigidbody())
    {
        body->UpdateMassDistribution();
        JoinVehicle(*body);
    }
}

void WheelCollider::JoinVehicle(Rigidbody& body)
{
    PxVehicleNoDrive* vehicle = body.GetOrCreateVehicle();
    const Transform* transform = QueryComponentTransform();
    const Transform* bodyTransform = body.QueryComponentTransform();
    if (vehicle == nullptr || transform == nullptr || bodyTransform == nullptr)
        return;
    PxU32 slot = 0;
    while (slot < vehicle->getNbWheels() && vehicle->getWheelUserData(slot) != nullptr)
        ++slot;
    if (slot == vehicle->getNbWheels())
    {
        DebugStringToFile("A rigidbody's vehicle holds at most 20 wheel colliders", 0, __FILE__, __LINE__, kError, GetInstanceID());
        return;
    }
    m_WheelIndex = int(slot);
    PxVehicleWheelsSimData& wheels = vehicle->mWheelsSimData;
    PxVehicleWheelData wheel;
    wheel.mRadius = GetGlobalRadius();
    wheel.mMass = m_Mass;
    wheels.setWheelData(slot, wheel);
    const float s = GetGlobalSuspensionDistance(), t = std::min(std::max(m_SuspensionSpring.targetPosition, 0.0F), 1.0F);
    PxVehicleSuspensionData suspension;
    suspension.mSpringStrength = m_SuspensionSpring.spring;
    suspension.mSpringDamperRate = m_SuspensionSpring.damper;
    suspension.mMaxCompression = s * (1.0F - t);
    suspension.mMaxDroop = s * t;
    wheels.setSuspensionData(slot, suspension);
    // Down the wheel's transform, in the body's frame.
    const Vector3f down = bodyTransform->GetWorldToLocalMatrixNoScale().MultiplyVector3(transform->GetRotation() * Vector3f(0.0F, -1.0F, 0.0F));
    wheels.setSuspTravelDirection(slot, WheelColliderToPx(NormalizeSafe(down, Vector3f(0.0F, -1.0F, 0.0F))));
    wheels.setSceneQueryFilterData(slot, GetShape()->getQueryFilterData());
    wheels.enableWheel(slot);
    vehicle->setWheelUserData(slot, this);
    MarkVehicleDirty(body.GetVehicleIndex());
    UpdateVehicleSpringCMOffsetsAndMasses(body, *vehicle, body.GetMass());
}

void WheelCollider::LeaveVehicle()
{
    const int slot = m_WheelIndex;
    m_WheelIndex = -1;
    Rigidbody* body = GetRigidbody();
    PxVehicleNoDrive* vehicle = body != nullptr ? body->GetVehicle() : nullptr;
    if (slot < 0 || vehicle == nullptr || PxU32(slot) >= vehicle->getNbWheels() || vehicle->getWheelUserData(PxU32(slot)) != this)
        return;
    vehicle->mWheelsSimData.disableWheel(PxU32(slot));
    vehicle->setWheelUserData(PxU32(slot), nullptr);
    for (PxU32 w = 0; w < vehicle->getNbWheels(); ++w)
        if (vehicle->getWheelUserData(w) != nullptr)
        {
            UpdateVehicleSpringCMOffsetsAndMasses(*body, *vehicle, body->GetMass());
            return;
        }
    body->ReleaseVehicle();
}

void WheelCollider::SetEnabled(bool enabled)
{
    if (!enabled)
        LeaveVehicle();
    Collider::SetEnabled(enabled);
}

void WheelCollider::Deactivate(Zuvev::DeactivateOperation operation)
{
    LeaveVehicle();
    Collider::Deactivate(operation);
}

void WheelCollider::MainThreadCleanup()
{
    LeaveVehicle();
    Collider::MainThreadCleanup();
}

void WheelCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f(0.0F, 0.0F, 0.0F);
    m_Radius = 0.5F;
    m_SuspensionSpring = JointSpring();
    m_SuspensionDistance = 0.3F;
    m_ForceAppPointDistance = 0.0F;
    m_Mass = 20.0F;
}

void WheelCollider::CheckConsistency()
{
    Collider::CheckConsistency();
    const WheelCollider::JointSpring defaults;
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0.0F, 0.0F, 0.0F);
    if (!IsFinite(m_Radius))
        m_Radius = 0.5F;
    if (!IsFinite(m_SuspensionSpring.spring))
        m_SuspensionSpring.spring = defaults.spring;
    if (!IsFinite(m_SuspensionSpring.damper))
        m_SuspensionSpring.damper = defaults.damper;
    if (!IsFinite(m_SuspensionSpring.targetPosition))
        m_SuspensionSpring.targetPosition = defaults.targetPosition;
    if (!IsFinite(m_SuspensionDistance))
        m_SuspensionDistance = 0.3F;
    if (!IsFinite(m_ForceAppPointDistance))
        m_ForceAppPointDistance = 0.0F;
    if (!IsFinite(m_Mass))
        m_Mass = 20.0F;
}

Object* WheelCollider::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<WheelCollider>(label, mode); }

void WheelCollider::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider::GetClassIDStatic()) == nullptr)
        Collider::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider::GetClassIDStatic(), "WheelCollider", (int)sizeof(WheelCollider), &WheelCollider::PRODUCE,
                          false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

void RegisterClass_WheelCollider()
{
    RegisterInitializeClassCallback(WheelCollider::GetClassIDStatic(), &WheelCollider::RegisterClass, nullptr, nullptr, nullptr);
}
