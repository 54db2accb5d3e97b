#pragma once
// The 3D rigid body (class 54): a component that owns one dynamic actor of
// the physics kit (Platform/Physics3D) and carries the body's mass, damping,
// gravity, kinematic, interpolation, constraint and collision-detection
// settings. The actor is made on load or activation (in the scene when the
// game object is active) and replaced by one outside the scene on
// deactivation, carrying the old actor's velocities and explicit mass data.
//
// Without the kit (no physics object) no actor is made and every operation
// that needs one does nothing; the getters answer zero or identity.
// Non-finite masses, positions, rotations, velocities and forces are refused
// with an error.
//
// Threads: main thread only, outside the kit's step.

#include <cstdint>

#include "Platform/Physics3D/PhysX.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/RootMotionData.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct RigidbodyInterpolationInfo;

class Rigidbody : public Zuvev::Component
{
public:
    // m_Constraints bits: freeze position along world X, Y, Z; freeze
    // rotation about X, Y, Z.
    enum
    {
        kFreezePositionX = 0x02, kFreezePositionY = 0x04, kFreezePositionZ = 0x08,
        kFreezeRotationX = 0x10, kFreezeRotationY = 0x20, kFreezeRotationZ = 0x40,
        kFreezeRotation = 0x70
    };
    static constexpr float kMinMass = 1e-7F;
    static constexpr float kMaxMass = 1e9F;

    Rigidbody(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Rigidbody() override;

    // Creates the actor, or replaces it by a new one that carries the old
    // one's velocities, explicit tensor and centre, iteration count, sleep
    // threshold and all settings; nothing when the actor exists with the same
    // scene flag, or without the kit.
    void Create(bool addToScene);
    // Releases the actor (removing it from the scene first).
    void CleanupInternal(bool recreateColliders);

    // Clamped to [1e-7, 1e9]; a non-finite mass is refused with an error.
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    int GetInterpolation() const { return m_Interpolate; }
    // 0 none, 1 interpolate, 2 extrapolate.
    void SetInterpolation(int mode);

    // World-space velocities of the actor; zero without one.
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    // Frozen axes become 0; then set with wake-up.
    void SetVelocity(const Vector3f& velocity);
    void SetAngularVelocity(const Vector3f& velocity);

    // The centre of mass in the actor's frame.
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetInertiaTensor() const;
    // Every component must exceed 1.1920929e-7, else an error and no change.
    void SetInertiaTensor(const Vector3f& tensor);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    // Refuses a rotation not of unit length (off by 0.01 or more) or not finite.
    void SetRotation(const Quaternionf& rotation);
    void MoveRotation(const Quaternionf& rotation);

    // Modes: 1 impulse, 2 velocity change, 5 acceleration; 0, 3, 4 and any
    // other value a force. Nothing outside the scene, for a zero force or a
    // kinematic body.
    void AddForce(const Vector3f& force, int mode);
    bool IsSleeping() const;
    // Wakes the actor only if it is a dynamic, non-kinematic actor in a scene.
    static void WakeupPxActorIfPossible(physx::PxActor* actor);
    // The pending kinematic target (else the pose) with the rotation or the
    // position replaced, as the new target; only in the scene.
    void UpdateKinematicTarget(const Quaternionf& rotation);
    void UpdateKinematicTarget(const Vector3f& position);
    // The actor's pose from the Transform's world pose.
    void FetchPoseFromTransform();
    void UpdateMassDistribution();
    // The wheels' sprung masses follow a change of mass or its distribution.
    void UpdateVehicleMasses();
    // Frozen axes held after a step: a frozen position axis snaps back to the
    // Transform's value, a frozen rotation axis gets infinite inertia.
    void ApplyConstraints();
    // The Transform's change mask (0x1 position, 0x2 rotation, 0x8 scale,
    // 0x10 an animation that drives physics) onto the actor.
    void TransformChanged(int changeMask);
    // Root motion: kinematic bodies are moved, the others get a velocity
    // (gravity scaled by the record's weight); once per record.
    void ApplyRootMotionBuiltin(RootMotionData& data);
    // The interpolation record exists while the body interpolates in the scene.
    void UpdateInterpolationNode();
    // The body's node in the manager's bucket of its hierarchy depth, while in the scene.
    void UpdateSortedBody();

    physx::PxRigidDynamic* GetActor() const { return m_Actor; }
    // The no-drive vehicle of the body's wheel colliders (null without one)
    // and its index in the physics scene's vehicle registry.
    physx::PxVehicleNoDrive* GetVehicle() const { return m_Vehicle; }
    int GetVehicleIndex() const { return m_VehicleIndex; }
    // The vehicle, made (20 disabled wheel slots) and registered when missing;
    // null without an actor.
    physx::PxVehicleNoDrive* GetOrCreateVehicle();
    // Unregisters and frees the vehicle.
    void ReleaseVehicle();
    // The registry freed the vehicle, or moved it to another index.
    void ForgetVehicle()
    {
        m_Vehicle = nullptr;
        m_VehicleIndex = -1;
    }
    void SetVehicleIndex(int index) { m_VehicleIndex = index; }
    bool IsInScene() const { return m_InScene; }
    bool HasAutoInertiaTensor() const { return m_AutoInertiaTensor; }
    bool HasAutoCenterOfMass() const { return m_AutoCenterOfMass; }
    // Bit 0: the pose came from the Transform since the last step.
    uint32_t GetStateFlags() const { return m_StateFlags; }

    // The report flags the game object's scripts ask for onto every shape
    // (word 0 above the layer byte: 0x21C00 with a stay listener, 0x21400
    // with an enter or exit listener), and its trigger stays to the manager.
    void SupportedMessagesDidChange(int mask) override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 54; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The transform and root-motion message handlers of class 54.
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, which set fields as stored data would.
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    int m_Constraints;
    int m_CollisionDetection;

private:
    bool CheckActor() const { return m_Actor != nullptr; }
    // Logs the message as an error with this body as context.
    void ErrorWithContext(const char* message) const;
    bool HasNonTriggerShape() const;
    // Each attached collider takes the detection mode and detect-collisions switch.
    void RefreshColliders();
    // The actor's mass frame from its solid shapes (what is automatic).
    void UpdateActorMassDistribution();
    // kForceRecreateCollider to the Transform hierarchy.
    void BroadcastRecreateColliders();

    // Marks the interpolation record so the body is not interpolated until the next step.
    void DisableInterpolationUntilNextStep();

    ListNode<Rigidbody> m_SortedNode;
    physx::PxRigidDynamic* m_Actor = nullptr;
    bool m_InScene = false;
    bool m_AutoInertiaTensor = true;
    bool m_AutoCenterOfMass = true;
    int m_AppliedCollisionDetection = 0;
    bool m_DetectCollisions = true;
    bool m_AppliedDetectCollisions = true;
    uint32_t m_StateFlags = 0;
    RigidbodyInterpolationInfo* m_InterpolationInfo = nullptr;
    physx::PxVehicleNoDrive* m_Vehicle = nullptr;
    int m_VehicleIndex = -1;
};

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // A version-1 record without the flag keeps no constraints.
        bool freezeRotation = false;
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        m_Constraints = freezeRotation ? kFreezeRotation : 0;
        transfer.Align();
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

void RegisterClass_Rigidbody();
