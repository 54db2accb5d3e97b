#include "Runtime/Physics2D/Joint2D.h"

#include <cmath>
#include <limits>

#include "External/Box2D/Dynamics/Joints/b2Joint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const float kMaxValue = 1000000.0F;
    const float kMinTimeStep = 0.0001F;
    const float kInfinity = std::numeric_limits<float>::infinity();

    float Clamp(float value, float low, float high)
    {
        if (!IsFinite(value))
            return 0.0F;
        return value < low ? low : (value > high ? high : value);
    }

    void Joint2DWake(b2Body& body)
    {
        if (!body.IsAwake())
            body.SetAwake(true);
    }

    bool IsActiveGameObject(const Zuvev::GameObject* gameObject)
    {
        return gameObject != nullptr && gameObject->IsActive();
    }
}

JointMotor2D ClampJointMotor(const JointMotor2D& motor)
{
    JointMotor2D clamped;
    clamped.m_MotorSpeed = Clamp(motor.m_MotorSpeed, -kMaxValue, kMaxValue);
    clamped.m_MaximumMotorForce = Clamp(motor.m_MaximumMotorForce, 0.0F, kMaxValue);
    return clamped;
}

float ClampJointValue(float value)
{
    return Clamp(value, -kMaxValue, kMaxValue);
}

float SuspensionAngleFromLocalAxis(const Vector2f& axis)
{
    if (!IsFinite(axis.x) || !IsFinite(axis.y))
        return 90.0F;
    return std::atan2(axis.y, axis.x) * 0.5F / 3.1415927F * 360.0F;
}

void JointSuspension2D::CheckConsistency()
{
    m_DampingRatio = Clamp(m_DampingRatio, 0.0F, 1.0F);
    m_Frequency = Clamp(m_Frequency, 0.0F, kMaxValue);
    m_Angle = Clamp(m_Angle, -kMaxValue, kMaxValue);
}

Joint2D::Joint2D(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_BreakForce(kInfinity)
    , m_BreakTorque(kInfinity)
    , m_BreakLimitsNode(this)
{
}

Joint2D::~Joint2D()
{
    m_BreakLimitsNode.RemoveFromList();
}

void Joint2D::ReCreate(bool connectedBodyChanged)
{
    Cleanup(connectedBodyChanged);
    if (IsActiveGameObject(GetGameObjectPtr()) && GetEnabled())
        Create();
}

void Joint2D::Cleanup(bool)
{
    if (m_Joint == nullptr)
        return;
    b2World* world = GetPhysicsWorld2D();
    // Inside a step the solver keeps its joints: so does the component.
    if (world != nullptr && world->IsLocked())
        return;
    if (world != nullptr)
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

Rigidbody2D* Joint2D::GetConnectedBody() const
{
    return m_ConnectedRigidBody;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body)
{
    m_ConnectedRigidBody = body;
}

bool Joint2D::CanCreate() const
{
    if (!IsActiveGameObject(GetGameObjectPtr()))
        return false;
    if (m_ConnectedRigidBody.GetInstanceID() != 0)
    {
        const Rigidbody2D* connected = m_ConnectedRigidBody;
        if (connected != nullptr && !IsActiveGameObject(connected->GetGameObjectPtr()))
            return false;
    }
    return true;
}

b2Body* Joint2D::FetchBodyA() const
{
    Rigidbody2D* rigidbody = GetGameObject().QueryComponentExactType<Rigidbody2D>();
    if (rigidbody == nullptr)
        return nullptr;
    rigidbody->Create();
    return rigidbody->GetBody();
}

b2Body* Joint2D::FetchBodyB() const
{
    if (Rigidbody2D* connected = m_ConnectedRigidBody)
    {
        connected->Create();
        return connected->GetBody();
    }
    return GetPhysicsGroundBody2D();
}

void Joint2D::FinalizeCreateJoint(b2JointDef* def)
{
    if (!IsActiveGameObject(GetGameObjectPtr()))
        return;
    b2Body* bodyA = FetchBodyA();
    b2Body* bodyB = FetchBodyB();
    b2World* world = GetPhysicsWorld2D();
    if (world == nullptr || bodyB == nullptr)
        return;
    if (bodyA == nullptr)
    {
        // The joint would hang on nothing at one end.
        const std::string message = Format("Cannot create 2D joint on '%s' as it has no Rigidbody2D.\n", GetGameObject().GetName());
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    if (bodyA == bodyB)
    {
        const std::string message = Format("Cannot create 2D joint on '%s' as it connects to itself.\n", GetGameObject().GetName());
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kScriptingWarning, GetInstanceID());
        return;
    }
    def->bodyA = SwapBodies() ? bodyB : bodyA;
    def->bodyB = SwapBodies() ? bodyA : bodyB;
    def->collideConnected = m_EnableCollision;
    def->userData = this;
    m_Joint = world->CreateJoint(def);
    Joint2DWake(*bodyA);
    Joint2DWake(*bodyB);
    AddBreakLimitsUpdate();
    m_CreatedInPlay = IsWorldPlaying();
}

void Joint2D::AddBreakLimitsUpdate()
{
    Physics2DManager* manager = GetPhysicsManager2D();
    if (manager == nullptr)
        return;
    if (m_BreakForce != kInfinity || m_BreakTorque != kInfinity)
        manager->AddJointBreakLimitUpdates(*this);
    else
        manager->RemoveJointBreakLimitUpdates(*this);
}

Vector2f Joint2D::GetReactionForce(float timeStep) const
{
    if (timeStep < kMinTimeStep || m_Joint == nullptr)
        return Vector2f(0.0F, 0.0F);
    const b2Vec2 force = m_Joint->GetReactionForce(1.0F / timeStep);
    return Vector2f(force.x, force.y);
}

float Joint2D::GetReactionTorque(float timeStep) const
{
    if (timeStep < kMinTimeStep || m_Joint == nullptr)
        return 0.0F;
    return m_Joint->GetReactionTorque(1.0F / timeStep);
}

void Joint2D::Reset()
{
    Behaviour::Reset();
    m_EnableCollision = false;
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_BreakForce = kInfinity;
    m_BreakTorque = kInfinity;
    // The configured anchors are back at their defaults: the next creation
    // works them out again.
    m_CreatedInPlay = false;
}

void Joint2D::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (!(m_BreakForce >= 0.0F))
        m_BreakForce = 0.0F;
    if (!(m_BreakTorque >= 0.0F))
        m_BreakTorque = 0.0F;
}

void Joint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    const int connected = m_ConnectedRigidBody.GetInstanceID();
    if (mode != kDefaultAwakeFromLoad && (mode & kInstantiateOrCreateFromCodeAwakeFromLoad) == 0)
    {
        m_LastConnectedRigidBody = connected;
        return;
    }
    ReCreate(connected != m_LastConnectedRigidBody);
    m_LastConnectedRigidBody = connected;
    if (mode != kDefaultAwakeFromLoad)
        return;
    // A changed collide-connected flag reaches the existing contacts.
    if (Rigidbody2D* own = GetGameObject().QueryComponentExactType<Rigidbody2D>())
        own->RecalculateContacts();
    if (Rigidbody2D* other = m_ConnectedRigidBody)
        if (Zuvev::GameObject* otherObject = other->GetGameObjectPtr())
            if (Rigidbody2D* otherBody = otherObject->QueryComponentExactType<Rigidbody2D>())
                otherBody->RecalculateContacts();
}

void Joint2D::Deactivate(Zuvev::DeactivateOperation operation)
{
    m_CreatedInPlay = false;
    if (operation == Zuvev::kDeactivateForComponentDestroy || operation == Zuvev::kDeactivateForGameObjectDestroy)
        Cleanup(true);
    Behaviour::Deactivate(operation);
}

void Joint2D::MainThreadCleanup()
{
    m_BreakLimitsNode.RemoveFromList();
    Behaviour::MainThreadCleanup();
}

void Joint2D::AddToManager()
{
    ReCreate(false);
}

void Joint2D::RemoveFromManager()
{
    Cleanup(false);
}

void Joint2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "Joint2D", (int)sizeof(Joint2D), nullptr, true, false);
}

void Joint2D::InitializeClass()
{
    RegisterAllowNameConversionInDerivedTypes("Joint2D", "m_CollideConnected", "m_EnableCollision");
}

IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

void RegisterClass_Joint2D()
{
    RegisterInitializeClassCallback(Joint2D::GetClassIDStatic(), &Joint2D::RegisterClass, &Joint2D::InitializeClass, nullptr, nullptr);
}
