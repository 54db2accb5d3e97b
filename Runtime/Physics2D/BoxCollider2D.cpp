#include "Runtime/Physics2D/BoxCollider2D.h"

#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/ObjectBounds.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"

namespace
{
    const float kMinSize = 0.0001F;
}

BoxCollider2D::BoxCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

BoxCollider2D::~BoxCollider2D() {}

void BoxCollider2D::Reset()
{
    Collider2D::Reset();
    m_Size = Vector2f(1.0F, 1.0F);
}

void BoxCollider2D::SmartReset()
{
    Collider2D::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !CalculateLocalAABB(*GetGameObjectPtr(), bounds))
        return;
    m_Size = Vector2f(bounds.GetExtent().x * 2.0F, bounds.GetExtent().y * 2.0F);
    m_Offset = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
}

void BoxCollider2D::CheckConsistency()
{
    Collider2D::CheckConsistency();
    if (!IsFinite(m_Size.x) || !IsFinite(m_Size.y))
    {
        m_Size = Vector2f(1.0F, 1.0F);
        return;
    }
    if (m_Size.x < kMinSize)
        m_Size.x = kMinSize;
    if (m_Size.y < kMinSize)
        m_Size.y = kMinSize;
}

void BoxCollider2D::CreateInternal(const Rigidbody2D* ignore)
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(body, matrix, ignore);
    const float hx = m_Size.x * 0.5F;
    const float hy = m_Size.y * 0.5F;
    const Vector2f corners[4] = { Vector2f(-hx, -hy), Vector2f(hx, -hy), Vector2f(hx, hy), Vector2f(-hx, hy) };
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vector2f mapped = MapPoint(matrix, corners[i] + m_Offset);
        points[i].Set(mapped.x, mapped.y);
    }
    if (!PolygonCollider2D::ValidatePolygonShape(points, 4))
    {
        m_RejectedShape = kShapeRejected;
        return;
    }
    b2PolygonShape shape;
    shape.Set(points, 4);
    b2FixtureDef def;
    def.shape = &shape;
    FinalizeCreate(matrix, def, body);
}

Object* BoxCollider2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<BoxCollider2D>(label, mode);
}

void BoxCollider2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider2D::GetClassIDStatic()) == nullptr)
        Collider2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider2D::GetClassIDStatic(), "BoxCollider2D", (int)sizeof(BoxCollider2D),
                          &BoxCollider2D::PRODUCE, false, true);
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

void RegisterClass_BoxCollider2D()
{
    RegisterInitializeClassCallback(BoxCollider2D::GetClassIDStatic(), &BoxCollider2D::RegisterClass, nullptr, nullptr, nullptr);
}
