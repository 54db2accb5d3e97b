#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/ObjectBounds.h"
#include "Runtime/Graphics/Transform.h"

namespace
{
    const float kMinRadius = 0.0001F;
    const float kMaxRadius = 1000000.0F;

    float ClampRadius(float radius)
    {
        if (!(radius >= kMinRadius))
            return kMinRadius;
        return radius > kMaxRadius ? kMaxRadius : radius;
    }
}

CircleCollider2D::CircleCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

CircleCollider2D::~CircleCollider2D() {}

void CircleCollider2D::Reset()
{
    Collider2D::Reset();
    m_Radius = 0.5F;
}

void CircleCollider2D::SmartReset()
{
    Collider2D::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !CalculateLocalAABB(*GetGameObjectPtr(), bounds))
        return;
    m_Radius = ClampRadius(std::max(bounds.GetExtent().x, bounds.GetExtent().y));
    m_Offset = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
}

void CircleCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    m_Radius = ClampRadius(m_Radius);
}

void CircleCollider2D::CreateInternal(const Rigidbody2D* ignore)
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = QueryComponentTransform();
    if (gameObject == nullptr || !gameObject->IsActive() || transform == nullptr)
        return;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(body, matrix, ignore);
    const Vector2f centre = MapPoint(matrix, m_Offset);
    const Vector3f scale = transform->GetWorldScaleLossy();
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = ClampRadius(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    b2FixtureDef def;
    def.shape = &shape;
    FinalizeCreate(matrix, def, body);
}

Object* CircleCollider2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<CircleCollider2D>(label, mode);
}

void CircleCollider2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider2D::GetClassIDStatic()) == nullptr)
        Collider2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider2D::GetClassIDStatic(), "CircleCollider2D", (int)sizeof(CircleCollider2D),
                          &CircleCollider2D::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

void RegisterClass_CircleCollider2D()
{
    RegisterInitializeClassCallback(CircleCollider2D::GetClassIDStatic(), &CircleCollider2D::RegisterClass, nullptr, nullptr, nullptr);
}
