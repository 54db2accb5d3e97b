#pragma once
// The component that makes a game object a moving body of the 2D world
// (class 50). While its game object is active it owns one solver body, keeps
// body and transform in step in both directions together with the manager
// (Physics2DManager.h), and offers mass, drag, gravity scale, the kinematic
// switch, sleeping, velocities, forces, torques, impulses, the one-step
// MovePosition, the freeze constraints and root motion. It is the solver's
// owner of its body (b2BodyOwner): the body's mass comes from here.
//
// Angles and angular velocities are degrees here and radians in the solver.
// Operations on a component without a body do nothing and answer zero
// (GetPosition answers the transform's).
//
// Threads: main thread only.

#include "External/Box2D/Dynamics/b2BodyOwner.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Physics2DManager.h"

class b2Joint;
struct RootMotionData;

// How a 2D force or torque is applied: 0 adds it to what the next step
// applies at the centre of mass, 1 changes the velocity at once.
enum ForceMode2D
{
    kForceMode2DForce = 0,
    kForceMode2DImpulse = 1,
};

class Rigidbody2D : public Zuvev::Component, public b2BodyOwner
{
public:
    enum Interpolation { kInterpolateNone = 0, kInterpolate = 1, kExtrapolate = 2 };
    enum SleepMode { kNeverSleep = 0, kStartAwake = 1, kStartAsleep = 2 };
    enum CollisionDetection { kDiscrete = 0, kContinuous = 1 };
    enum Constraints { kFreezePositionX = 1, kFreezePositionY = 2, kFreezeRotation = 4 };

    Rigidbody2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    // The body from the component's settings and its transform's pose;
    // nothing when it has one or without a world.
    void Create();
    b2Body* GetBody() const { return m_Body; }

    // b2BodyOwner
    bool GetUseAutoMass() const override { return m_UseAutoMass; }
    float GetMass() const override { return m_Mass; }
    // Auto-mass writes the shapes' total back here (the body clamped it).
    void SetComputedMass(float mass) override { m_Mass = mass; }
    bool GetCustomInertia(float* inertia) const override;
    bool GetCustomCenterOfMass(b2Vec2* center) const override;
    // Fixed rotation from the freeze-rotation bit; the X and Y freezes as
    // wheel joints to the ground (removed, and with removeOnly not made again).
    void UpdateConstraints(bool removeOnly) override;

    // With auto-mass on: a warning, nothing changes. Else clamped to [0.0001, 1000000].
    void SetMass(float mass);

    float GetLinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    // While a MovePosition is pending the body gets the scale when the move ends.
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    // Becoming kinematic stops the body.
    void SetIsKinematic(bool kinematic);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);
    int GetSleepMode() const { return m_SleepingMode; }
    void SetSleepMode(int mode);
    int GetCollisionDetection() const { return m_CollisionDetection; }
    void SetCollisionDetection(int mode);
    int GetConstraints() const { return m_Constraints; }
    void SetConstraints(int constraints);
    void SetUseAutoMass(bool autoMass);

    bool IsSleeping() const;
    // True puts the body to sleep (velocities, force and torque zeroed), false wakes it.
    void SetSleeping(bool sleeping);
    bool GetSimulated() const;

    Vector2f GetPosition() const;
    // Degrees.
    float GetRotation() const;
    // The body moves exactly there in the next step, then gets its own
    // velocity and damping back.
    void MovePosition(const Vector2f& position);
    // During a pending move: the velocity the body had before it.
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A local point; resets the body's mass data.
    void SetCenterOfMass(const Vector2f& center);

    // Dynamic bodies only; the body is woken first.
    void AddForce(const Vector2f& force, ForceMode2D mode);
    // The force in the body's axes.
    void AddRelativeForce(const Vector2f& force, ForceMode2D mode);
    void AddTorque(float torque, ForceMode2D mode);

    // Appends every distinct collider with a fixture on the body, ordered by
    // instance ID; the count appended.
    int GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const;
    // Re-filters the fixtures of the enabled colliders not used by an
    // effector, then wakes the body.
    void RecalculateContacts();
    // Every enabled collider of the game object and its active children is
    // rebuilt onto this body (dropping its contacts).
    void InformCollidersOfNewBody();
    // Re-creates the joint components on the body (as new ones when the world does not play).
    void RecreateJoints();
    // Destroys the solver joints of the joint components on the body;
    // destroying: the body goes for good, so they forget their reference angles.
    void CleanupJoints(bool destroying);
    // A body whose pose is not finite: to the origin, stopped.
    void CorrectBodyState();
    // The world is being destroyed with the body and its joints in it: the
    // component forgets them and leaves the manager's lists.
    void ForgetBodyOfDestroyedWorld();

    // The Rigidbody2D (exactly that class) of the game object, else of its
    // nearest parent, skipping ignore and inactive game objects.
    static Rigidbody2D* FindRigidbody(const Zuvev::GameObject* gameObject, const Rigidbody2D* ignore);

    // Starts loading the solver body, for walks over many rigid bodies.
    void PrefetchBody() const
    {
        if (m_Body != nullptr)
            __builtin_prefetch(m_Body);
    }

    RigidbodyMovementState2D& GetMovementState() { return m_MovementState; }
    ListNode<Rigidbody2D>& GetDepthListNode() { return m_DepthListNode; }

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Zuvev::DeactivateOperation operation) override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 50; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The handlers of kTransformChanged, kLayerChanged and kAnimatorMoveBuiltin.
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    // The transform's change mask: 0x1 position, 0x2 rotation, 0x8 scale, 0x20 parent.
    void TransformChanged(int changeMask);
    void ApplyRootMotionBuiltin(RootMotionData& rootMotion);

private:
    void DestroyBody();

    bool m_UseAutoMass = false;
    float m_Mass = 1.0F;
    float m_LinearDrag = 0.0F;
    float m_AngularDrag = 0.05F;
    float m_GravityScale = 1.0F;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = kInterpolateNone;
    uint8_t m_SleepingMode = kStartAwake;
    uint8_t m_CollisionDetection = kDiscrete;
    int m_Constraints = 0;

    bool m_UseCustomCenterOfMass = false;
    bool m_UseCustomInertia = false;
    Vector2f m_CustomCenterOfMass = Vector2f(0.0F, 0.0F);
    float m_CustomInertia = 1.0F;
    b2Body* m_Body = nullptr;
    b2Joint* m_FreezeXJoint = nullptr;
    b2Joint* m_FreezeYJoint = nullptr;
    ListNode<Rigidbody2D> m_DepthListNode;
    RigidbodyMovementState2D m_MovementState;
};

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Zuvev::Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass");
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // Older data keeps the rotation freeze as a flag of its own.
        bool fixedAngle = (m_Constraints & kFreezeRotation) != 0;
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
    }
}

void RegisterClass_Rigidbody2D();
