#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RootMotionData.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
    const float kDegToRad = 0.017453292F;
    const float kRadToDeg = 57.29578F;
    const float kMinMass = 0.0001F;
    const float kRigidbody2DMaxValue = 1000000.0F;

    float Rigidbody2DClamp(float value, float low, float high)
    {
        if (!(value >= low))
            return low;
        return value > high ? high : value;
    }

    // The twist about Z of a rotation, radians.
    float AngleAboutZ(Quaternionf q)
    {
        if (q.w < 0.0F)
            q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
        return 2.0F * std::atan2(q.z, q.w);
    }

    void Wake(b2Body& body)
    {
        body.SetAwake(true);
    }

    void WakeWhenNonZero(b2Body& body, float squared)
    {
        if (squared != 0.0F)
            body.SetAwake(true);
    }

    void OnTransformChanged(void* receiver, int, MessageData& data)
    {
        static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
    }

    void OnLayerChanged(void* receiver, int, MessageData&)
    {
        if (b2Body* body = static_cast<Rigidbody2D*>(receiver)->GetBody())
            Wake(*body);
    }

    void OnAnimatorMoveBuiltin(void* receiver, int, MessageData& data)
    {
        if (RootMotionData* rootMotion = data.GetObjectPtr<RootMotionData>())
            static_cast<Rigidbody2D*>(receiver)->ApplyRootMotionBuiltin(*rootMotion);
    }
}

Rigidbody2D::Rigidbody2D(MemLabelIdentifier label, ObjectCreationMode mode)
    : Zuvev::Component(label, mode)
    , m_DepthListNode(this)
    , m_MovementState(this)
{
}

Rigidbody2D::~Rigidbody2D()
{
    CleanupJoints(true);
    DestroyBody();
}

void Rigidbody2D::Create()
{
    if (m_Body != nullptr)
        return;
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr || world->IsLocked())
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    Transform* transform = QueryComponentTransform();
    if (IsActive() && transform != nullptr)
    {
        RigidbodyMovementState2D::Pose& written = m_MovementState.m_WrittenPose;
        transform->GetPositionAndRotation(written.position, written.rotation);
        def.position.Set(written.position.x, written.position.y);
        def.angle = AngleAboutZ(written.rotation);
    }
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.allowSleep = m_SleepingMode != kNeverSleep;
    def.awake = m_SleepingMode != kStartAsleep;
    def.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    def.bullet = m_CollisionDetection == kContinuous;
    def.active = true;
    def.userData = this;
    def.gravityScale = m_GravityScale;
    m_Body = world->CreateBody(&def);
    if (m_Body == nullptr)
        return;
    m_Body->ResetMassData();
    m_MovementState.m_InterpolationValid = false;
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->AddRigidbodyUpdates(*this);
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    if (m_Body->GetFixtureList() != nullptr)
    {
        // The colliders move to another body or the ground; on an inactive
        // game object they only let go.
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        const Zuvev::GameObject* gameObject = GetGameObjectPtr();
        const bool active = gameObject != nullptr && gameObject->IsActive();
        for (Collider2D* collider : colliders)
        {
            if (active)
                collider->RecreateCollider(false, this);
            else
                collider->Cleanup(false);
        }
    }
    Physics2DManager::DestroyRigidbodyCollisions(this);
    UpdateConstraints(true);
    if (b2World* world = GetPhysicsWorld2D())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysicsManager2D())
        manager->RemoveRigidbodyUpdates(*this);
    else
    {
        m_DepthListNode.RemoveFromList();
        m_MovementState.m_Node.RemoveFromList();
    }
}

void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        DebugStringToFile("Mass cannot be set on the rigid-body when it is using auto-mass.", 0, __FILE__, __LINE__, kScriptingWarning,
                          GetInstanceID());
        return;
    }
    m_Mass = Rigidbody2DClamp(mass, kMinMass, kRigidbody2DMaxValue);
    if (m_Body != nullptr)
        m_Body->ResetMassData();
}

bool Rigidbody2D::GetCustomInertia(float* inertia) const
{
    if (m_UseCustomInertia)
        *inertia = m_CustomInertia;
    return m_UseCustomInertia;
}

bool Rigidbody2D::GetCustomCenterOfMass(b2Vec2* center) const
{
    if (m_UseCustomCenterOfMass)
        center->Set(m_CustomCenterOfMass.x, m_CustomCenterOfMass.y);
    return m_UseCustomCenterOfMass;
}

void Rigidbody2D::UpdateConstraints(bool removeOnly)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation((m_Constraints & kFreezeRotation) != 0);
    b2World* world = m_Body->GetWorld();
    for (b2Joint** joint : {&m_FreezeXJoint, &m_FreezeYJoint})
    {
        if (*joint != nullptr)
            world->DestroyJoint(*joint);
        *joint = nullptr;
    }
    b2Body* ground = GetPhysicsGroundBody2D();
    if (removeOnly || ground == nullptr || world->IsLocked())
        return;
    auto freeze = [&](const b2Vec2& axis) {
        b2WheelJointDef def;
        def.Initialize(ground, m_Body, m_Body->GetWorldCenter(), axis);
        def.collideConnected = true;
        def.enableMotor = false;
        def.maxMotorTorque = 0.0F;
        def.motorSpeed = 0.0F;
        def.frequencyHz = 0.0F;
        def.dampingRatio = 0.7F;
        return world->CreateJoint(&def);
    };
    // A wheel joint leaves its axis free and forbids movement across it.
    if ((m_Constraints & kFreezePositionX) != 0)
        m_FreezeXJoint = freeze(b2Vec2(0.0F, 1.0F));
    if ((m_Constraints & kFreezePositionY) != 0)
        m_FreezeYJoint = freeze(b2Vec2(1.0F, 0.0F));
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    m_LinearDrag = Rigidbody2DClamp(drag, 0.0F, kRigidbody2DMaxValue);
    if (m_Body != nullptr && !m_MovementState.m_LinearMovePending)
        m_Body->m_linearDamping = m_LinearDrag;
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = Rigidbody2DClamp(drag, 0.0F, kRigidbody2DMaxValue);
    if (m_Body != nullptr && !m_MovementState.m_AngularMovePending)
        m_Body->m_angularDamping = m_AngularDrag;
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = Rigidbody2DClamp(scale, -kRigidbody2DMaxValue, kRigidbody2DMaxValue);
    if (m_Body == nullptr || m_MovementState.m_LinearMovePending)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0.0F)
        Wake(*m_Body);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    Wake(*m_Body);
    if (!kinematic)
        return;
    if (m_MovementState.m_LinearMovePending || m_MovementState.m_AngularMovePending)
    {
        m_MovementState.m_SavedLinearVelocity = Vector2f(0.0F, 0.0F);
        m_MovementState.m_SavedAngularVelocity = 0.0F;
        return;
    }
    m_Body->SetLinearVelocity(b2Vec2(0.0F, 0.0F));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0.0F);
}

void Rigidbody2D::SetInterpolation(int mode)
{
    m_Interpolate = (uint8_t)(mode >= kInterpolateNone && mode <= kExtrapolate ? mode : kInterpolateNone);
    // The interpolation list is rebuilt at the next step.
    if (Physics2DManager* manager = GetPhysicsManager2D(); manager != nullptr && m_Body != nullptr)
        manager->AddRigidbodyUpdates(*this);
}

void Rigidbody2D::SetSleepMode(int mode)
{
    m_SleepingMode = (uint8_t)(mode >= kNeverSleep && mode <= kStartAsleep ? mode : kStartAwake);
    if (m_Body == nullptr)
        return;
    if (m_SleepingMode == kNeverSleep)
    {
        m_Body->m_flags &= ~b2Body::e_autoSleepFlag;
        Wake(*m_Body);
    }
    else
        m_Body->m_flags |= b2Body::e_autoSleepFlag;
}

void Rigidbody2D::SetCollisionDetection(int mode)
{
    m_CollisionDetection = (uint8_t)(mode == kContinuous ? kContinuous : kDiscrete);
    if (m_Body == nullptr)
        return;
    if (m_CollisionDetection == kContinuous)
        m_Body->m_flags |= b2Body::e_bulletFlag;
    else
        m_Body->m_flags &= ~b2Body::e_bulletFlag;
}

void Rigidbody2D::SetConstraints(int constraints)
{
    m_Constraints = constraints & (kFreezePositionX | kFreezePositionY | kFreezeRotation);
    UpdateConstraints(false);
    if (m_Body != nullptr)
        Wake(*m_Body);
}

void Rigidbody2D::SetUseAutoMass(bool autoMass)
{
    m_UseAutoMass = autoMass;
    if (m_Body != nullptr)
        m_Body->ResetMassData();
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

void Rigidbody2D::SetSleeping(bool sleeping)
{
    if (m_Body != nullptr)
        m_Body->SetAwake(!sleeping);
}

bool Rigidbody2D::GetSimulated() const
{
    return m_Body != nullptr && m_Body->IsActive();
}

Vector2f Rigidbody2D::GetPosition() const
{
    if (m_Body != nullptr)
        return Vector2f(m_Body->GetPosition().x, m_Body->GetPosition().y);
    const Transform* transform = QueryComponentTransform();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
    return Vector2f(position.x, position.y);
}

float Rigidbody2D::GetRotation() const
{
    return m_Body != nullptr ? m_Body->GetAngle() * kRadToDeg : 0.0F;
}

void Rigidbody2D::MovePosition(const Vector2f& position)
{
    m_MovementState.SetLinearMoveState(position);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0F, 0.0F);
    if (m_MovementState.m_LinearMovePending)
        return m_MovementState.m_SavedLinearVelocity;
    return Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr)
        return;
    if (m_MovementState.m_LinearMovePending)
    {
        m_MovementState.m_SavedLinearVelocity = velocity;
        return;
    }
    if (m_Body->GetType() == b2_staticBody)
        return;
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    WakeWhenNonZero(*m_Body, velocity.x * velocity.x + velocity.y * velocity.y);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0F;
    const float radians = m_MovementState.m_AngularMovePending ? m_MovementState.m_SavedAngularVelocity : m_Body->GetAngularVelocity();
    return radians * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Body == nullptr)
        return;
    const float radians = degreesPerSecond * kDegToRad;
    if (m_MovementState.m_AngularMovePending)
    {
        m_MovementState.m_SavedAngularVelocity = radians;
        return;
    }
    if (m_Body->GetType() == b2_staticBody || m_Body->IsFixedRotation())
        return;
    m_Body->SetAngularVelocity(radians);
    WakeWhenNonZero(*m_Body, radians * radians);
}

void Rigidbody2D::SetCenterOfMass(const Vector2f& center)
{
    if (m_Body == nullptr)
        return;
    m_CustomCenterOfMass = center;
    m_UseCustomCenterOfMass = true;
    m_Body->ResetMassData();
}

void Rigidbody2D::AddForce(const Vector2f& force, ForceMode2D mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    Wake(*m_Body);
    if (mode == kForceMode2DForce)
        m_Body->m_force += b2Vec2(force.x, force.y);
    else
        m_Body->m_linearVelocity += m_Body->GetInvMass() * b2Vec2(force.x, force.y);
}

void Rigidbody2D::AddRelativeForce(const Vector2f& force, ForceMode2D mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    const b2Rot& rotation = m_Body->GetTransform().q;
    AddForce(Vector2f(rotation.c * force.x - rotation.s * force.y, rotation.s * force.x + rotation.c * force.y), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    Wake(*m_Body);
    if (mode == kForceMode2DForce)
        m_Body->m_torque += torque;
    else
        m_Body->m_angularVelocity += m_Body->GetInvInertia() * torque;
}

int Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& colliders) const
{
    if (m_Body == nullptr)
        return 0;
    const size_t first = colliders.size();
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData());
        if (collider != nullptr && std::find(colliders.begin() + first, colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    // Instance IDs, not addresses: the order repeats from run to run.
    std::sort(colliders.begin() + first, colliders.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return (int)(colliders.size() - first);
}

void Rigidbody2D::RecalculateContacts()
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    if (GetAttachedColliders(colliders) == 0)
        return;
    for (Collider2D* collider : colliders)
    {
        if (collider->GetEnabled() && !collider->GetUsedByEffector() && !collider->GetFixtures().empty())
            collider->RecalculateContacts();
    }
    Wake(*m_Body);
}

namespace
{
    void RecreateCollidersBelow(Transform& transform)
    {
        Zuvev::GameObject* gameObject = transform.GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive())
            return;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Zuvev::Component& component = gameObject->GetComponentAtIndex(i);
            if (!Object::IsDerivedFromClassID(component.GetClassID(), Collider2D::GetClassIDStatic()))
                continue;
            Collider2D& collider = static_cast<Collider2D&>(component);
            if (collider.GetEnabled())
                collider.RecreateCollider(false, nullptr);
        }
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            RecreateCollidersBelow(transform.GetChild(i));
    }
}

void Rigidbody2D::InformCollidersOfNewBody()
{
    if (Transform* transform = QueryComponentTransform())
        RecreateCollidersBelow(*transform);
}

namespace
{
    // The joint components with a solver joint on the body (the freeze
    // constraints carry no component). Collected first: each re-creation or
    // clean-up changes the body's joint list.
    void CollectJointComponents(b2Body& body, dynamic_array<Joint2D*>& joints)
    {
        for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
            if (Joint2D* joint = static_cast<Joint2D*>(edge->joint->GetUserData()))
                joints.push_back(joint);
    }
}

void Rigidbody2D::RecreateJoints()
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    CollectJointComponents(*m_Body, joints);
    const bool playing = IsWorldPlaying();
    for (Joint2D* joint : joints)
        joint->ReCreate(!playing);
}

void Rigidbody2D::CleanupJoints(bool destroying)
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    CollectJointComponents(*m_Body, joints);
    for (Joint2D* joint : joints)
        joint->Cleanup(destroying);
}

void Rigidbody2D::CorrectBodyState()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0F, 0.0F), 0.0F);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0F, 0.0F));
        if (!m_Body->IsFixedRotation())
            m_Body->SetAngularVelocity(0.0F);
    }
    RecreateJoints();
}

void Rigidbody2D::ForgetBodyOfDestroyedWorld()
{
    m_Body = nullptr;
    m_FreezeXJoint = nullptr;
    m_FreezeYJoint = nullptr;
    m_DepthListNode.RemoveFromList();
    m_MovementState.m_Node.RemoveFromList();
}

Rigidbody2D* Rigidbody2D::FindRigidbody(const Zuvev::GameObject* gameObject, const Rigidbody2D* ignore)
{
    if (gameObject == nullptr)
        return nullptr;
    for (const Transform* transform = gameObject->QueryComponentTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const Zuvev::GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        Rigidbody2D* found = owner->QueryComponentExactType<Rigidbody2D>();
        if (found != nullptr && found != ignore && owner->IsActive())
            return found;
    }
    return nullptr;
}

void Rigidbody2D::Reset()
{
    Zuvev::Component::Reset();
    m_UseAutoMass = false;
    m_Mass = 1.0F;
    m_LinearDrag = 0.0F;
    m_AngularDrag = 0.05F;
    m_GravityScale = 1.0F;
    m_IsKinematic = false;
    m_Interpolate = kInterpolateNone;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = kDiscrete;
    m_Constraints = 0;
}

void Rigidbody2D::CheckConsistency()
{
    Zuvev::Component::CheckConsistency();
    m_Mass = Rigidbody2DClamp(m_Mass, kMinMass, kRigidbody2DMaxValue);
    m_LinearDrag = Rigidbody2DClamp(m_LinearDrag, 0.0F, kRigidbody2DMaxValue);
    m_AngularDrag = Rigidbody2DClamp(m_AngularDrag, 0.0F, kRigidbody2DMaxValue);
    m_GravityScale = Rigidbody2DClamp(m_GravityScale, -kRigidbody2DMaxValue, kRigidbody2DMaxValue);
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kInterpolateNone;
    if (m_SleepingMode > kStartAsleep)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection > kContinuous)
        m_CollisionDetection = kDiscrete;
}

void Rigidbody2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zuvev::Component::AwakeFromLoad(mode);
    if (IsActive() && m_Body == nullptr)
        Create();
    if ((mode & (1 | 4)) == 0)
    {
        if (m_UseAutoMass)
        {
            if (m_Body != nullptr)
                m_Body->ResetMassData();
        }
        else
            SetMass(m_Mass);
        SetLinearDrag(m_LinearDrag);
        SetAngularDrag(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        m_MovementState.m_InterpolationValid = false;
        SetCollisionDetection(m_CollisionDetection);
        SetSleepMode(m_SleepingMode);
    }
    if ((mode & 4) != 0)
        InformCollidersOfNewBody();
    if (mode == 0 || (mode & (4 | 16)) != 0)
        RecalculateContacts();
}

void Rigidbody2D::Deactivate(Zuvev::DeactivateOperation operation)
{
    Zuvev::Component::Deactivate(operation);
    CleanupJoints(operation == Zuvev::kDeactivateForComponentDestroy || operation == Zuvev::kDeactivateForGameObjectDestroy);
    DestroyBody();
}

void Rigidbody2D::TransformChanged(int changeMask)
{
    if (m_Body == nullptr)
        return;
    const Physics2DManager* manager = GetPhysicsManager2D();
    const bool messagesEnabled = manager == nullptr || manager->GetTransformMessageEnabled();
    // While the manager writes poses: its own write, and a body written later in depth order.
    if (!messagesEnabled && (m_MovementState.m_Writing || (m_Body->GetType() != b2_kinematicBody && m_Body->IsAwake())))
        return;
    if ((changeMask & 0x20) != 0)
    {
        if (Physics2DManager* writable = GetPhysicsManager2D())
            writable->AddRigidbodyUpdates(*this);
    }
    Transform* transform = QueryComponentTransform();
    if (transform == nullptr)
        return;
    const bool positionChanged = (changeMask & 0x1) != 0;
    const bool rotationChanged = (changeMask & 0x2) != 0;
    if (!positionChanged && !rotationChanged)
    {
        if ((changeMask & 0x8) != 0)
            RecreateJoints();
        return;
    }
    RigidbodyMovementState2D::Pose pose;
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    bool moved = positionChanged;
    if (moved && m_Interpolate == kInterpolate && m_MovementState.m_InterpolationValid)
    {
        const Vector3f& written = m_MovementState.m_WrittenPose.position;
        // The transform back at the interpolated pose is no teleport.
        if (std::fabs(pose.position.x - written.x) <= 0.0001F && std::fabs(pose.position.y - written.y) <= 0.0001F)
            moved = false;
    }
    m_MovementState.m_WrittenPose = pose;
    b2Vec2 target = m_Body->GetPosition();
    float angle = m_Body->GetAngle();
    if (positionChanged)
        target.Set(pose.position.x, pose.position.y);
    if (rotationChanged)
        angle = AngleAboutZ(pose.rotation);
    if (rotationChanged || moved)
    {
        m_Body->SetTransform(target, angle);
        RecalculateContacts();
        UpdateConstraints(false);
    }
    if (messagesEnabled)
    {
        if (moved)
            m_MovementState.ResetInterpolationState(true);
        if (positionChanged)
            m_MovementState.ResetLinearMoveState();
        if (rotationChanged)
            m_MovementState.ResetAngularMoveState();
    }
    RecreateJoints();
}

void Rigidbody2D::ApplyRootMotionBuiltin(RootMotionData& rootMotion)
{
    if (m_Body == nullptr || rootMotion.didApply)
        return;
    const float targetAngle = AngleAboutZ(rootMotion.targetRotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        const b2Vec2 position = m_Body->GetPosition();
        m_Body->SetTransform(b2Vec2(position.x + rootMotion.deltaPosition.x, position.y + rootMotion.deltaPosition.y), targetAngle);
    }
    else
    {
        const float weight = rootMotion.gravityWeight;
        if (m_GravityScale > 0.0F)
        {
            // Cancels the part of gravity the animation does not want.
            const Vector2f gravity = GetPhysics2DGravity();
            const float factor = -(1.0F - weight) * m_Mass * m_GravityScale;
            AddForce(Vector2f(gravity.x * factor, gravity.y * factor), kForceMode2DForce);
        }
        if (m_Body->GetType() != b2_staticBody)
        {
            const Transform* transform = QueryComponentTransform();
            const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf();
            const Quaternionf inverse = Inverse(rotation);
            const TimeManager* time = GetTimeManagerPtr();
            const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 1.0F;
            const Vector2f velocity = GetVelocity();
            const Vector3f localDelta = RotateVectorByQuat(inverse, rootMotion.deltaPosition * inverseDelta);
            const Vector3f localVelocity = RotateVectorByQuat(inverse, Vector3f(velocity.x, velocity.y, 0.0F));
            const Vector3f local(localDelta.x, weight * localVelocity.y + (1.0F - weight) * localDelta.y, localDelta.z);
            const Vector3f world = RotateVectorByQuat(rotation, local);
            m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
            WakeWhenNonZero(*m_Body, world.x * world.x + world.y * world.y);
        }
        m_MovementState.SetAngularMoveState(targetAngle * kRadToDeg * kDegToRad);
    }
    Wake(*m_Body);
    rootMotion.didApply = true;
}

Object* Rigidbody2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<Rigidbody2D>(label, mode);
}

void Rigidbody2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Zuvev::Component::GetClassIDStatic()) == nullptr)
        Zuvev::Component::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Zuvev::Component::GetClassIDStatic(), "Rigidbody2D", (int)sizeof(Rigidbody2D),
                          &Rigidbody2D::PRODUCE, false, true);
}

void Rigidbody2D::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kLayerChanged, &OnLayerChanged, 0);
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kAnimatorMoveBuiltin, &OnAnimatorMoveBuiltin, MessageIdentifier::kRootMotionParameter);
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

void RegisterClass_Rigidbody2D()
{
    RegisterInitializeClassCallback(Rigidbody2D::GetClassIDStatic(), &Rigidbody2D::RegisterClass, &Rigidbody2D::InitializeClass, nullptr, nullptr);
}
