#include "Runtime/Physics2D/Physics2DManager.h"

#include <cmath>
#include <functional>
#include <limits>

#include "External/Box2D/Dynamics/Joints/b2Joint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/ModuleManager.h"
#include "Runtime/Mono/ScriptModuleHooks.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
    Physics2DState* s_State = nullptr;
    // The module object InitializeModule_Physics2D made; the state takes it
    // only while it is the registered 2D interface.
    Physics2DManager* s_Module = nullptr;

    const float kDefaultFixedDeltaTime = 0.02F;

    float FixedDeltaTime()
    {
        const TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : kDefaultFixedDeltaTime;
    }

    void WakeWhenMoving(b2Body& body, float speedSquared)
    {
        if (speedSquared != 0.0F && !body.IsAwake())
            body.SetAwake(true);
    }

    void SetClassTransformMessageEnabled(int classID, bool enabled)
    {
        if (Zuvev::GameObject::HasMessageHandler() && kTransformChanged.messageID >= 0)
            Zuvev::GameObject::GetMessageHandler().SetMessageEnabled(classID, kTransformChanged.messageID, enabled);
    }

    // The slots: through the state, nothing without one.
    void Physics2DFixedUpdateSlot()
    {
        if (Physics2DManager* manager = GetPhysicsManager2D())
            manager->FixedUpdate();
    }

    void Physics2DUpdateSlot()
    {
        if (Physics2DManager* manager = GetPhysicsManager2D())
            manager->DynamicUpdate();
    }

    void RegisterModuleICalls_Physics2D() {}

    ScriptingObjectPtr ConvertCollisionMessageArgument(void* collision)
    {
        return ConvertCollision2DToScripting(static_cast<const Collision2D*>(collision));
    }
}

// ------------------------------------------------------------- movement state

void RigidbodyMovementState2D::SetInterpolationState()
{
    m_PreviousPose = m_TargetPose;
    m_InterpolationValid = true;
}

void RigidbodyMovementState2D::ResetInterpolationState(bool resetPoses)
{
    m_InterpolationValid = false;
    if (resetPoses)
        m_PreviousPose = m_TargetPose = m_WrittenPose;
}

void RigidbodyMovementState2D::SetLinearMoveState(const Vector2f& target)
{
    b2Body* body = m_Node.GetData()->GetBody();
    if (body == nullptr)
        return;
    if (!m_LinearMovePending)
    {
        const b2Vec2& velocity = body->GetLinearVelocity();
        m_SavedLinearVelocity = Vector2f(velocity.x, velocity.y);
    }
    if (body->GetType() != b2_staticBody)
    {
        const float dt = FixedDeltaTime();
        const b2Vec2 velocity((target.x - body->GetPosition().x) / dt, (target.y - body->GetPosition().y) / dt);
        body->SetLinearVelocity(velocity);
        WakeWhenMoving(*body, velocity.LengthSquared());
    }
    body->m_linearDamping = 0.0F;
    m_LinearMovePending = true;
}

void RigidbodyMovementState2D::SetAngularMoveState(float targetAngle)
{
    b2Body* body = m_Node.GetData()->GetBody();
    if (body == nullptr)
        return;
    const float delta = std::atan2(std::sin(targetAngle - body->GetAngle()), std::cos(targetAngle - body->GetAngle()));
    if (!m_AngularMovePending)
        m_SavedAngularVelocity = body->GetAngularVelocity();
    if (body->GetType() != b2_staticBody && !body->IsFixedRotation())
    {
        const float velocity = delta / FixedDeltaTime();
        body->SetAngularVelocity(velocity);
        WakeWhenMoving(*body, velocity * velocity);
    }
    body->m_angularDamping = 0.0F;
    m_AngularMovePending = true;
}

void RigidbodyMovementState2D::ResetLinearMoveState()
{
    if (!m_LinearMovePending)
        return;
    m_LinearMovePending = false;
    Rigidbody2D& rigidbody = *m_Node.GetData();
    b2Body* body = rigidbody.GetBody();
    if (body == nullptr)
        return;
    if (body->GetType() != b2_staticBody)
    {
        body->SetLinearVelocity(b2Vec2(m_SavedLinearVelocity.x, m_SavedLinearVelocity.y));
        WakeWhenMoving(*body, m_SavedLinearVelocity.x * m_SavedLinearVelocity.x + m_SavedLinearVelocity.y * m_SavedLinearVelocity.y);
    }
    body->m_linearDamping = rigidbody.GetLinearDrag();
    // A gravity scale set while the move was pending reaches the body now.
    body->SetGravityScale(rigidbody.GetGravityScale());
}

void RigidbodyMovementState2D::ResetAngularMoveState()
{
    if (!m_AngularMovePending)
        return;
    m_AngularMovePending = false;
    Rigidbody2D& rigidbody = *m_Node.GetData();
    b2Body* body = rigidbody.GetBody();
    if (body == nullptr)
        return;
    if (body->GetType() != b2_staticBody && !body->IsFixedRotation())
    {
        body->SetAngularVelocity(m_SavedAngularVelocity);
        WakeWhenMoving(*body, m_SavedAngularVelocity * m_SavedAngularVelocity);
    }
    body->m_angularDamping = rigidbody.GetAngularDrag();
}

// ------------------------------------------------------------------- manager

size_t Physics2DManager::ColliderPairHash::operator()(const ColliderPair& pair) const
{
    const size_t a = std::hash<const void*>()(pair.first);
    const size_t b = std::hash<const void*>()(pair.second);
    return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
}

Physics2DManager::Physics2DManager() : m_ColliderClasses(kMemPhysics2D)
{
    m_IgnoredPairs.set_empty_key(ColliderPair(nullptr, nullptr));
    // Erasing needs a deleted key of its own: the pair of all-ones pointers.
    const Collider2D* allOnes = reinterpret_cast<const Collider2D*>(~uintptr_t(0));
    m_IgnoredPairs.set_deleted_key(ColliderPair(allOnes, allOnes));
    Object::FindAllDerivedClasses(Collider2D::GetClassIDStatic(), m_ColliderClasses, true);
}

Physics2DManager::~Physics2DManager()
{
    for (RigidbodyList& list : m_RigidbodyLists)
        while (!list.empty())
            list.front().RemoveFromList();
    while (!m_InterpolationList.empty())
        m_InterpolationList.front().RemoveFromList();
    while (!m_EffectorList.empty())
        m_EffectorList.front().RemoveFromList();
    while (!m_JointBreakList.empty())
        m_JointBreakList.front().RemoveFromList();
}

void Physics2DManager::AdoptWorld(b2World& world)
{
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (Rigidbody2D* owner = static_cast<Rigidbody2D*>(body->GetUserData()))
            AddRigidbodyUpdates(*owner);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData()))
                if (Effector2D* effector = collider->GetEffector(); effector != nullptr && effector->IsAddedToManager())
                    effector->AddToManager();
    }
    for (b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext())
        if (Joint2D* owner = static_cast<Joint2D*>(joint->GetUserData()))
            owner->AddBreakLimitsUpdate();
}

ScriptingObjectPtr Physics2DManager::ConvertCollision2DToScripting(Collision2D& collision)
{
    return ::ConvertCollision2DToScripting(&collision);
}

void Physics2DManager::SetColliderCollisions(const Collider2D* collider, Collision2D::ContactMode mode)
{
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->SetColliderCollisions(collider, mode);
}

void Physics2DManager::DestroyColliderCollisions(const Collider2D* collider)
{
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->DestroyColliderCollisions(collider);
}

void Physics2DManager::DestroyRigidbodyCollisions(const Rigidbody2D* rigidbody)
{
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->DestroyRigidbodyCollisions(rigidbody);
}

void Physics2DManager::AddRigidbodyUpdates(Rigidbody2D& rigidbody)
{
    const Transform* transform = rigidbody.QueryComponentTransform();
    int depth = transform != nullptr ? Transform::GetTransformDepth(*transform) : 0;
    if (depth >= kDepthListCount)
        depth = kDepthListCount - 1;
    m_RigidbodyLists[depth].push_back(rigidbody.GetDepthListNode());
    m_InterpolationListDirty = true;
}

void Physics2DManager::AddEffectorUpdates(Effector2D& effector)
{
    m_EffectorList.push_back(effector.GetUpdateNode());
}

void Physics2DManager::RemoveEffectorUpdates(Effector2D& effector)
{
    effector.GetUpdateNode().RemoveFromList();
}

void Physics2DManager::AddJointBreakLimitUpdates(Joint2D& joint)
{
    m_JointBreakList.push_back(joint.GetBreakLimitsNode());
}

void Physics2DManager::RemoveJointBreakLimitUpdates(Joint2D& joint)
{
    joint.GetBreakLimitsNode().RemoveFromList();
}

void Physics2DManager::RemoveRigidbodyUpdates(Rigidbody2D& rigidbody)
{
    rigidbody.GetDepthListNode().RemoveFromList();
    rigidbody.GetMovementState().m_Node.RemoveFromList();
    m_InterpolationListDirty = true;
}

bool Physics2DManager::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    if (b->GetInstanceID() < a->GetInstanceID())
        std::swap(a, b);
    return m_IgnoredPairs.find(ColliderPair(a, b)) != m_IgnoredPairs.end();
}

void Physics2DManager::DestroyColliderIgnoreCollisions(const Collider2D* collider)
{
    for (IgnoredPairs::iterator it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end(); ++it)
    {
        if (it->first.first == collider || it->first.second == collider)
            m_IgnoredPairs.erase(it);
    }
}

void Physics2DManager::SetTransformMessageEnabled(bool enabled)
{
    for (int classID : m_ColliderClasses)
        SetClassTransformMessageEnabled(classID, enabled);
    m_TransformMessageEnabled = enabled;
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr)
        return;
    const float dt = FixedDeltaTime();

    Observe(kStepEffectorContactUpdates);
    for (List<ListNode<Effector2D> >::iterator it = m_EffectorList.begin(); it != m_EffectorList.end(); ++it)
    {
        Effector2D& effector = *it->GetData();
        if (!effector.GetContacts().empty())
            effector.ContactUpdateCallback(dt);
    }

    Observe(kStepInterpolationSnapshot);
    for (RigidbodyList::iterator it = m_InterpolationList.begin(); it != m_InterpolationList.end(); ++it)
    {
        Rigidbody2D& rigidbody = *it->GetData();
        if (!rigidbody.GetSimulated())
            continue;
        if (rigidbody.GetInterpolation() != Rigidbody2D::kInterpolateNone)
            rigidbody.GetMovementState().SetInterpolationState();
        else
            rigidbody.GetMovementState().ResetInterpolationState(false);
    }

    Observe(kStepWorld);
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    world->Step(dt, settings != nullptr ? settings->GetVelocityIterations() : Physics2DSettings::kDefaultVelocityIterations,
                settings != nullptr ? settings->GetPositionIterations() : Physics2DSettings::kDefaultPositionIterations);

    Observe(kStepDisableTransformMessages);
    SetTransformMessageEnabled(false);

    Observe(kStepClearInterpolationList);
    const bool rebuildInterpolation = m_InterpolationListDirty;
    if (rebuildInterpolation)
    {
        while (!m_InterpolationList.empty())
            m_InterpolationList.front().RemoveFromList();
    }

    Observe(kStepPoseWriteBack);
    for (int depth = 0; depth < kDepthListCount; ++depth)
    {
        RigidbodyList& list = m_RigidbodyLists[depth];
        for (RigidbodyList::iterator it = list.begin(); it != list.end(); ++it)
        {
            Rigidbody2D& rigidbody = *it->GetData();
            if (rigidbody.GetSimulated())
                WriteBackPose(rigidbody, rebuildInterpolation);
        }
    }

    Observe(kStepEnableTransformMessages);
    m_InterpolationListDirty = false;
    SetTransformMessageEnabled(true);

    Observe(kStepJointBreaks);
    BreakJoints(dt);

    Observe(kStepCollisionReports);
    // Handlers may destroy objects that later reports still name: their
    // destruction waits until every report is out.
    const bool wasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    s_State->m_CollisionListener.ReportCollisions();
    SetDisableImmediateDestruction(wasDisabled);
}

namespace
{
    const float kNoLimit = std::numeric_limits<float>::infinity();

    // The reaction torque is signed: its size is what strains the joint.
    bool ExceedsBreakLimits(const Joint2D& joint, float dt)
    {
        const float force = joint.GetBreakForce();
        if (force != kNoLimit)
        {
            const Vector2f reaction = joint.GetReactionForce(dt);
            if (std::sqrt(reaction.x * reaction.x + reaction.y * reaction.y) > force)
                return true;
        }
        const float torque = joint.GetBreakTorque();
        return torque != kNoLimit && std::fabs(joint.GetReactionTorque(dt)) > torque;
    }
}

void Physics2DManager::BreakJoints(float dt)
{
    List<ListNode<Joint2D> >::iterator it = m_JointBreakList.begin();
    while (it != m_JointBreakList.end())
    {
        // The handler may take the joint out of the list, or destroy it.
        Joint2D& joint = *it->GetData();
        ++it;
        if (joint.GetGameObjectPtr() == nullptr || !ExceedsBreakLimits(joint, dt))
            continue;
        const int instanceID = joint.GetInstanceID();
        const bool wasDisabled = GetDisableImmediateDestruction();
        SetDisableImmediateDestruction(true);
        MessageData data = MessageData::ObjectPtr(&joint, Joint2D::GetClassIDStatic());
        joint.GetGameObject().SendMessageAny(kJointBreak2D, data);
        SetDisableImmediateDestruction(wasDisabled);
        Object* alive = Object::IDToPointer(instanceID);
        if (alive != nullptr && Object::IsDerivedFromClassID(alive->GetClassID(), Joint2D::GetClassIDStatic()) &&
            static_cast<Joint2D*>(alive)->GetGameObjectPtr() != nullptr)
            DestroyObjectHighLevel(alive, true);
    }
}

void Physics2DManager::WriteBackPose(Rigidbody2D& rigidbody, bool rebuildInterpolation)
{
    RigidbodyMovementState2D& movement = rigidbody.GetMovementState();
    movement.ResetLinearMoveState();
    movement.ResetAngularMoveState();
    if (rebuildInterpolation && rigidbody.GetInterpolation() != Rigidbody2D::kInterpolateNone)
        m_InterpolationList.push_back(movement.m_Node);

    b2Body* body = rigidbody.GetBody();
    Transform* transform = rigidbody.QueryComponentTransform();
    if (body == nullptr || !body->IsAwake() || transform == nullptr)
        return;
    b2Vec2 position = body->GetPosition();
    float angle = body->GetAngle();
    if (!IsFinite(position.x) || !IsFinite(position.y) || !IsFinite(angle))
    {
        rigidbody.CorrectBodyState();
        position = body->GetPosition();
        angle = body->GetAngle();
    }
    Vector3f current;
    Quaternionf rotation;
    transform->GetPositionAndRotation(current, rotation);
    if (rotation.w < 0.0F)
        rotation = Quaternionf(-rotation.x, -rotation.y, -rotation.z, -rotation.w);
    // Only the twist about Z follows the body: the tilt about X and Y stays.
    const float twist = 2.0F * std::atan2(rotation.z, rotation.w);
    RigidbodyMovementState2D::Pose pose;
    pose.position = Vector3f(position.x, position.y, current.z);
    pose.rotation = AxisAngleToQuaternion(Vector3f(0.0F, 0.0F, 1.0F), angle - twist) * rotation;

    movement.m_Writing = true;
    transform->SetPositionAndRotationSafe(pose.position, pose.rotation);
    movement.m_TargetPose = pose;
    movement.m_WrittenPose = pose;
    movement.m_Writing = false;
}

void Physics2DManager::DynamicUpdate()
{
    if (m_InterpolationList.empty())
        return;
    SetTransformMessageEnabled(false);
    SetClassTransformMessageEnabled(Rigidbody2D::GetClassIDStatic(), false);

    const TimeManager* time = GetTimeManagerPtr();
    // Both times grow without bound: subtract in double, so that hours of
    // play do not cut the time since the step to float steps.
    const float elapsed = time != nullptr ? (float)(time->GetFrameTime() - time->GetFixedTime()) : 0.0F;
    const float ratio = elapsed / FixedDeltaTime();
    const float t = ratio < 0.0F ? 0.0F : (ratio > 1.0F ? 1.0F : ratio);

    for (RigidbodyList::iterator it = m_InterpolationList.begin(); it != m_InterpolationList.end(); ++it)
    {
        // Each element costs two dependent cache misses (the component, then
        // its solver body): the next element's start while this one is written.
        RigidbodyList::iterator next = it;
        if (++next != m_InterpolationList.end())
            next->GetData()->PrefetchBody();
        Rigidbody2D& rigidbody = *it->GetData();
        RigidbodyMovementState2D& movement = rigidbody.GetMovementState();
        // Simulated and awake, in one look at the body.
        const b2Body* body = rigidbody.GetBody();
        if (body == nullptr || (body->GetFlags() & (b2Body::e_activeFlag | b2Body::e_awakeFlag)) != (b2Body::e_activeFlag | b2Body::e_awakeFlag) ||
            rigidbody.GetInterpolation() == Rigidbody2D::kInterpolateNone || !movement.m_InterpolationValid)
            continue;
        Transform* transform = rigidbody.QueryComponentTransform();
        if (transform == nullptr)
            continue;
        RigidbodyMovementState2D::Pose pose;
        if (rigidbody.GetInterpolation() == Rigidbody2D::kInterpolate)
        {
            pose.position = Lerp(movement.m_PreviousPose.position, movement.m_TargetPose.position, t);
            pose.rotation = Slerp(movement.m_PreviousPose.rotation, movement.m_TargetPose.rotation, t);
        }
        else
        {
            // Extrapolation keeps the last heading.
            const Vector2f velocity = rigidbody.GetVelocity();
            pose.position = movement.m_TargetPose.position + Vector3f(velocity.x * elapsed, velocity.y * elapsed, 0.0F);
            pose.rotation = movement.m_TargetPose.rotation;
        }
        pose.position.z = transform->GetPosition().z;
        movement.m_Writing = true;
        transform->SetPositionAndRotationSafe(pose.position, pose.rotation);
        movement.m_WrittenPose = pose;
        movement.m_Writing = false;
    }

    SetClassTransformMessageEnabled(Rigidbody2D::GetClassIDStatic(), true);
    SetTransformMessageEnabled(true);
}

// --------------------------------------------------------------------- state

void Physics2DState::CreateWorld(const Vector2f& gravity)
{
    m_World = ZUVEV_NEW(b2World, kMemPhysics2D)(b2Vec2(gravity.x, gravity.y));
    m_World->SetContactFilter(&m_ContactFilter);
    m_World->SetContactListener(&m_CollisionListener);
    b2BodyDef ground;
    m_GroundBody = m_World->CreateBody(&ground);
}

void Physics2DState::DestroyWorld()
{
    if (m_World == nullptr)
        return;
    // Rigid bodies and colliders still alive keep no pointer into the freed world.
    for (b2Body* body = m_World->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData()))
            {
                collider->ForgetFixturesOfDestroyedWorld();
                if (Effector2D* effector = collider->GetEffector())
                    effector->ForgetContactsOfDestroyedWorld();
            }
        if (Rigidbody2D* owner = static_cast<Rigidbody2D*>(body->GetUserData()))
            owner->ForgetBodyOfDestroyedWorld();
    }
    for (b2Joint* joint = m_World->GetJointList(); joint != nullptr; joint = joint->GetNext())
        if (Joint2D* owner = static_cast<Joint2D*>(joint->GetUserData()))
            owner->ForgetJointOfDestroyedWorld();
    // The world's end reports no contacts: its fixtures go without a word.
    m_World->SetContactListener(nullptr);
    m_World->DestroyBody(m_GroundBody);
    ZUVEV_DELETE(m_World, kMemPhysics2D);
    m_CollisionListener.Clear();
    m_World = nullptr;
    m_GroundBody = nullptr;
}

void Physics2DState::RecreateWorld()
{
    if (m_World == nullptr || m_World->GetBodyCount() > 1 || m_World->GetJointCount() != 0 || m_GroundBody->GetFixtureCount() != 0 ||
        m_GroundBody->GetJointList() != nullptr)
        return;
    DestroyWorld();
    CreateWorld(GetPhysics2DGravity());
}

void InitializePhysicsManager2D()
{
    if (s_State != nullptr)
        return;
    s_State = ZUVEV_NEW_ALIGNED(Physics2DState, kMemPhysics, 16)();
    s_State->m_Manager = s_Module != nullptr && GetIPhysics2D() == s_Module ? s_Module : nullptr;
    s_State->CreateWorld(Vector2f(0.0F, Physics2DSettings::kDefaultGravityY));
    gPlayerLoopCallbacks.Physics2DFixedUpdate = &Physics2DFixedUpdateSlot;
    gPlayerLoopCallbacks.Physics2DUpdate = &Physics2DUpdateSlot;
}

void CleanupPhysicsManager2D()
{
    if (s_State == nullptr)
        return;
    s_State->DestroyWorld();
    s_State->m_Manager = nullptr;
    ZUVEV_DELETE(s_State, kMemPhysics);
    s_State = nullptr;
}

void RecreatePhysicsWorld2D()
{
    if (s_State != nullptr)
        s_State->RecreateWorld();
}

b2World* GetPhysicsWorld2D()
{
    return s_State != nullptr ? s_State->m_World : nullptr;
}

b2Body* GetPhysicsGroundBody2D()
{
    return s_State != nullptr ? s_State->m_GroundBody : nullptr;
}

Physics2DManager* GetPhysicsManager2D()
{
    return s_State != nullptr ? s_State->m_Manager : nullptr;
}

CollisionListener2D* GetCollisionListener2D()
{
    return s_State != nullptr ? &s_State->m_CollisionListener : nullptr;
}

// -------------------------------------------------------------------- module

void InitializeModule_Physics2D()
{
    if (s_Module != nullptr)
        return;
    s_Module = ZUVEV_NEW_ALIGNED(Physics2DManager, kMemPhysics2D, 16)();
    SetIPhysics2D(s_Module);
    SetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter, &ConvertCollisionMessageArgument);
    b2SetBodyOwnerResolver([](void* userData) -> b2BodyOwner* { return static_cast<Rigidbody2D*>(userData); });
    if (s_State != nullptr)
    {
        s_State->m_Manager = s_Module;
        if (s_State->m_World != nullptr)
            s_Module->AdoptWorld(*s_State->m_World);
    }
}

void CleanupModule_Physics2D()
{
    if (s_State != nullptr)
        s_State->m_Manager = nullptr;
    b2SetBodyOwnerResolver(nullptr);
    if (GetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter) == &ConvertCollisionMessageArgument)
        SetCollisionToScriptingConverter(MessageIdentifier::kCollision2DParameter, nullptr);
    if (s_Module != nullptr)
        ZUVEV_DELETE(s_Module, kMemPhysics2D);
    s_Module = nullptr;
    SetIPhysics2D(nullptr);
}

void RegisterModule_Physics2D()
{
    ModuleManager& modules = ModuleManager::Get();
    modules.GetInternalCallRegistrationCallbacks().Register(&RegisterModuleICalls_Physics2D);
    modules.GetSetupCallbacks().Register(&InitializeModule_Physics2D);
    modules.GetCleanupCallbacks().Register(&CleanupModule_Physics2D);
}
