#include "Runtime/Physics2D/AnchoredJoint2D.h"

#include "External/Box2D/Common/b2Math.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
    Vector3f LossyScale(const Zuvev::Component* component)
    {
        const Transform* transform = component != nullptr ? component->QueryComponentTransform() : nullptr;
        return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F);
    }

    // A zero scale leaves the stored anchor as it was computed.
    float Unscaled(float value, float scale)
    {
        return scale != 0.0F ? value / scale : value;
    }

    void ZeroUnlessFinite(Vector2f& value)
    {
        if (!IsFinite(value.x) || !IsFinite(value.y))
            value = Vector2f(0.0F, 0.0F);
    }
}

AnchoredJoint2D::AnchoredJoint2D(MemLabelIdentifier label, ObjectCreationMode mode) : Joint2D(label, mode) {}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        ReCreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        ReCreate(false);
}

void AnchoredJoint2D::ScaledAnchors(b2Vec2& localAnchorA, b2Vec2& localAnchorB) const
{
    const Vector3f scaleA = LossyScale(this);
    const Vector3f scaleB = LossyScale(GetConnectedBody());
    localAnchorA.Set(m_Anchor.x * scaleA.x, m_Anchor.y * scaleA.y);
    localAnchorB.Set(m_ConnectedAnchor.x * scaleB.x, m_ConnectedAnchor.y * scaleB.y);
}

void AnchoredJoint2D::ConfigureAnchors(b2Vec2& localAnchorA, b2Vec2& localAnchorB)
{
    ScaledAnchors(localAnchorA, localAnchorB);
    if (!m_AutoConfigureConnectedAnchor || m_CreatedInPlay)
        return;
    const b2Body* bodyA = FetchBodyA();
    if (bodyA == nullptr)
        return;
    // The connected anchor where the own anchor is now: the joint starts satisfied.
    const b2Vec2 world = b2Mul(bodyA->GetTransform(), localAnchorA);
    Rigidbody2D* connected = GetConnectedBody();
    if (connected == nullptr)
    {
        localAnchorB = world;
        m_ConnectedAnchor = Vector2f(world.x, world.y);
        return;
    }
    const b2Body* bodyB = FetchBodyB();
    if (bodyB == nullptr)
        return;
    localAnchorB = b2MulT(bodyB->GetTransform(), world);
    const Vector3f scaleB = LossyScale(connected);
    m_ConnectedAnchor = Vector2f(Unscaled(localAnchorB.x, scaleB.x), Unscaled(localAnchorB.y, scaleB.y));
}

void AnchoredJoint2D::Reset()
{
    Joint2D::Reset();
    m_Anchor = Vector2f(0.0F, 0.0F);
    m_ConnectedAnchor = Vector2f(0.0F, 0.0F);
    m_AutoConfigureConnectedAnchor = true;
}

void AnchoredJoint2D::CheckConsistency()
{
    Joint2D::CheckConsistency();
    ZeroUnlessFinite(m_Anchor);
    ZeroUnlessFinite(m_ConnectedAnchor);
}

void AnchoredJoint2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Joint2D::GetClassIDStatic()) == nullptr)
        Joint2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Joint2D::GetClassIDStatic(), "AnchoredJoint2D", (int)sizeof(AnchoredJoint2D), nullptr, true, false);
}

IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

void RegisterClass_AnchoredJoint2D()
{
    RegisterInitializeClassCallback(AnchoredJoint2D::GetClassIDStatic(), &AnchoredJoint2D::RegisterClass, nullptr, nullptr, nullptr);
}
