#include "Runtime/Physics2D/EdgeCollider2D.h"

#include "External/Box2D/Collision/Shapes/b2ChainShape.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Graphics/ObjectBounds.h"

namespace
{
    const float kMergeDistanceSquared = 5.025e-5F;
    // Mapped points of up to this many live on the stack (under 2000 bytes).
    const int kStackPointCount = 240;

    void OnUpdateCollider2D(void* receiver, int, MessageData& data)
    {
        const Polygon2DPaths* paths = data.GetObjectPtr<Polygon2DPaths>();
        EdgeCollider2D* edge = static_cast<EdgeCollider2D*>(receiver);
        if (paths == nullptr || paths->empty())
            edge->SetPoints(nullptr, 0);
        else
            edge->SetPoints(paths->front().data(), (int)paths->front().size());
    }
}

EdgeCollider2D::EdgeCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode), m_Points(kMemDynamicArray)
{
    ResetPoints();
}

EdgeCollider2D::~EdgeCollider2D() {}

void EdgeCollider2D::ResetPoints()
{
    m_Points.clear();
    m_Points.push_back(Vector2f(-0.5F, 0.0F));
    m_Points.push_back(Vector2f(0.5F, 0.0F));
}

void EdgeCollider2D::Reset()
{
    Collider2D::Reset();
    ResetPoints();
}

void EdgeCollider2D::SmartReset()
{
    Collider2D::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() == nullptr || !CalculateLocalAABB(*GetGameObjectPtr(), bounds))
        return;
    const Vector3f& centre = bounds.GetCenter();
    const Vector3f& extent = bounds.GetExtent();
    if (extent.x < kMergeDistanceSquared)
    {
        ResetPoints();
        return;
    }
    const Vector2f points[2] = { Vector2f(centre.x - extent.x, centre.y), Vector2f(centre.x + extent.x, centre.y) };
    SetPoints(points, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    RecreateCollider(true, nullptr);
    return true;
}

int EdgeCollider2D::TransformPoints(const Matrix4x4f& colliderToBody, b2Vec2* output) const
{
    int written = 0;
    for (const Vector2f& point : m_Points)
    {
        const Vector2f mapped = MapPoint(colliderToBody, point + m_Offset);
        const b2Vec2 next(mapped.x, mapped.y);
        if (written > 0 && b2DistanceSquared(next, output[written - 1]) <= kMergeDistanceSquared)
            continue;
        output[written++] = next;
    }
    return written;
}

void EdgeCollider2D::CreateInternal(const Rigidbody2D* ignore)
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (m_Points.size() < 2)
    {
        m_RejectedShape = kShapeRejected;
        return;
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(body, matrix, ignore);
    b2Vec2 stackPoints[kStackPointCount];
    dynamic_array<b2Vec2> heapPoints(kMemTempAlloc);
    b2Vec2* points = stackPoints;
    if (m_Points.size() > (size_t)kStackPointCount)
    {
        heapPoints.resize_uninitialized(m_Points.size());
        points = heapPoints.data();
    }
    const int count = TransformPoints(matrix, points);
    if (count < 2)
    {
        m_RejectedShape = kShapeRejected;
        return;
    }
    b2ChainShape chain;
    if (!chain.CreateChain(points, count))
    {
        m_RejectedShape = kShapeRejected;
        return;
    }
    dynamic_array<b2Shape*> shapes(kMemTempAlloc);
    shapes.push_back(&chain);
    b2FixtureDef def;
    FinalizeCreate(matrix, def, body, &shapes);
}

Object* EdgeCollider2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<EdgeCollider2D>(label, mode);
}

void EdgeCollider2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider2D::GetClassIDStatic()) == nullptr)
        Collider2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider2D::GetClassIDStatic(), "EdgeCollider2D", (int)sizeof(EdgeCollider2D),
                          &EdgeCollider2D::PRODUCE, false, true);
}

void EdgeCollider2D::InitializeClass()
{
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kUpdateCollider2D, &OnUpdateCollider2D, MessageIdentifier::kCollider2DUpdateParameter);
}

IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

void RegisterClass_EdgeCollider2D()
{
    RegisterInitializeClassCallback(EdgeCollider2D::GetClassIDStatic(), &EdgeCollider2D::RegisterClass, &EdgeCollider2D::InitializeClass, nullptr,
                                    nullptr);
}
