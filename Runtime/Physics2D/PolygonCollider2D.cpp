#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Tess2/Tess2.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/ObjectBounds.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Serialize/AllowNameConversions.h"

namespace
{
    const float kWeldDistanceSquared = 6.25e-6F;
    const float kMinEdgeLengthSquared = 1.4210855e-14F;
    const float kMinArea = 1.1920929e-7F;
    const int kMaxPoints = 8;
    const float kMaxSquaredDistance = 1e12F;
    // Mapped points of a path up to this many live on the stack (under 2000 bytes).
    const int kStackPointCount = 240;

    void OnUpdateCollider2D(void* receiver, int, MessageData& data)
    {
        const Polygon2DPaths* paths = data.GetObjectPtr<Polygon2DPaths>();
        if (paths != nullptr && !paths->empty())
            static_cast<PolygonCollider2D*>(receiver)->SetPath(0, paths->front());
    }
}

bool PolygonCollider2D::ValidatePolygonShape(const b2Vec2* points, int count)
{
    if (count < 3 || count > kMaxPoints)
        return false;
    b2Vec2 welded[kMaxPoints];
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(points[i], welded[j]) >= kWeldDistanceSquared;
        if (unique)
            welded[n++] = points[i];
    }
    if (n < 3)
        return false;

    // Gift wrapping from the point of largest x (the smaller y on equal x).
    int start = 0;
    for (int i = 1; i < n; ++i)
    {
        if (welded[i].x > welded[start].x || (welded[i].x == welded[start].x && welded[i].y < welded[start].y))
            start = i;
    }
    int hull[kMaxPoints + 1];
    int hullCount = 0;
    int current = start;
    for (;;)
    {
        if (hullCount == kMaxPoints + 1)
            return false;
        hull[hullCount++] = current;
        int next = 0;
        for (int j = 1; j < n; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            const b2Vec2 toNext = welded[next] - welded[current];
            const b2Vec2 toJ = welded[j] - welded[current];
            const float cross = b2Cross(toNext, toJ);
            if (cross < 0.0F || (cross == 0.0F && toJ.LengthSquared() > toNext.LengthSquared()))
                next = j;
        }
        current = next;
        if (next == start)
            break;
    }
    if (hullCount < 3 || hullCount > kMaxPoints)
        return false;

    float area = 0.0F;
    for (int i = 0; i < hullCount; ++i)
    {
        const b2Vec2& a = welded[hull[i]];
        const b2Vec2& b = welded[hull[(i + 1) % hullCount]];
        if ((b - a).LengthSquared() <= kMinEdgeLengthSquared)
            return false;
        area += 0.5F * b2Cross(a, b);
    }
    return std::isfinite(area) && area > kMinArea;
}

int PolygonCollider2D::TransformPoints(const Polygon2DPath& path, const Matrix4x4f& m, const Vector2f& offset, b2Vec2* output)
{
    int written = 0;
    for (const Vector2f& point : path)
    {
        const float x = point.x + offset.x;
        const float y = point.y + offset.y;
        const float qx = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3);
        const float qy = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3);
        const float qz = m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 3);
        if (!std::isfinite(qx) || !std::isfinite(qy) || !std::isfinite(qz) || qx * qx + qy * qy + qz * qz > kMaxSquaredDistance)
            return 0;
        const b2Vec2 next(qx, qy);
        if (written > 0 && b2DistanceSquared(next, output[written - 1]) <= kWeldDistanceSquared)
            continue;
        output[written++] = next;
    }
    return written;
}

void* PolygonCollider2D::ExtractConvexShapes(dynamic_array<b2Shape*>& shapes, const Matrix4x4f& colliderToBody)
{
    TESStesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return nullptr;
    int contours = 0;
    b2Vec2 stackPoints[kStackPointCount];
    dynamic_array<b2Vec2> heapPoints(kMemTempAlloc);
    for (int p = 0; p < m_Points.GetPathCount(); ++p)
    {
        const Polygon2DPath& path = m_Points.GetPath(p);
        if (path.size() < 3)
            continue;
        b2Vec2* points = stackPoints;
        if (path.size() > (size_t)kStackPointCount)
        {
            heapPoints.resize_uninitialized(path.size());
            points = heapPoints.data();
        }
        const int count = TransformPoints(path, colliderToBody, m_Offset, points);
        if (count < 3)
            continue;
        tessAddContour(tess, 2, points, (int)sizeof(b2Vec2), count);
        ++contours;
        heapPoints.clear();
        heapPoints.shrink_to_fit();
    }
    const int elementCount = contours > 0 && tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, kMaxPoints, 2, nullptr) != 0
                                 ? tessGetElementCount(tess)
                                 : 0;
    if (elementCount <= 0)
    {
        tessDeleteTess(tess);
        return nullptr;
    }
    b2PolygonShape* block =
        static_cast<b2PolygonShape*>(ZUVEV_MALLOC_ALIGNED(kMemTempAlloc, sizeof(b2PolygonShape) * (size_t)elementCount, 16));
    const TESSindex* elements = tessGetElements(tess);
    const TESSreal* vertices = tessGetVertices(tess);
    const size_t first = shapes.size();
    int built = 0;
    for (int e = 0; e < elementCount; ++e)
    {
        b2Vec2 piece[kMaxPoints];
        int count = 0;
        for (int i = 0; i < kMaxPoints; ++i)
        {
            const TESSindex index = elements[e * kMaxPoints + i];
            if (index == TESS_UNDEF)
                break;
            const b2Vec2 vertex(vertices[index * 2], vertices[index * 2 + 1]);
            if (count > 0 && b2DistanceSquared(vertex, piece[count - 1]) <= kWeldDistanceSquared)
                continue;
            piece[count++] = vertex;
        }
        if (count < 3 || !ValidatePolygonShape(piece, count))
        {
            m_RejectedShape = kShapePartlyRejected;
            continue;
        }
        b2PolygonShape* shape = new (block + built++) b2PolygonShape();
        shape->Set(piece, count);
        shape->m_radius = b2_polygonRadius;
        shapes.push_back(shape);
    }
    tessDeleteTess(tess);
    if (built == 0)
    {
        ZUVEV_FREE(kMemTempAlloc, block);
        shapes.resize_uninitialized(first);
        return nullptr;
    }
    return block;
}

PolygonCollider2D::PolygonCollider2D(MemLabelIdentifier label, ObjectCreationMode mode) : Collider2D(label, mode) {}

PolygonCollider2D::~PolygonCollider2D() {}

void PolygonCollider2D::SetPath(int index, const Polygon2DPath& path)
{
    m_Points.SetPath(index, path);
    RecreateCollider(true, nullptr);
}

void PolygonCollider2D::Reset()
{
    Collider2D::Reset();
    m_Points.Clear();
}

void PolygonCollider2D::SmartReset()
{
    Collider2D::SmartReset();
    Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const SpriteRenderer* renderer = gameObject->QueryComponent<SpriteRenderer>();
    if (renderer != nullptr && renderer->GetSprite() != nullptr)
    {
        m_Points.GenerateFrom(*renderer->GetSprite(), Vector2f(0.0F, 0.0F), 0.25F, 200, true);
        if (m_Points.GetPathCount() > 0)
            return;
    }
    AABB bounds;
    if (CalculateLocalAABB(*gameObject, bounds))
    {
        float radius = std::max(bounds.GetExtent().x, bounds.GetExtent().y);
        if (!(radius > 0.0F))
            radius = 1.0F;
        m_Points.GenerateNSidedPolygon(5, Vector2f(radius, radius), Vector2f(bounds.GetCenter().x, bounds.GetCenter().y));
        return;
    }
    m_Points.GenerateNSidedPolygon(5, Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
}

void PolygonCollider2D::CreateInternal(const Rigidbody2D* ignore)
{
    const Zuvev::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (m_Points.GetPathCount() == 0 || m_Points.GetPath(0).size() < 3)
    {
        m_RejectedShape = kShapeRejected;
        return;
    }
    b2Body* body = nullptr;
    Matrix4x4f matrix;
    CalculateColliderTransformation(body, matrix, ignore);
    dynamic_array<b2Shape*> shapes(kMemTempAlloc);
    void* block = ExtractConvexShapes(shapes, matrix);
    if (block == nullptr)
    {
        m_RejectedShape = kShapeRejected;
        return;
    }
    b2FixtureDef def;
    FinalizeCreate(matrix, def, body, &shapes);
    // The fixtures hold their own copies.
    ZUVEV_FREE(kMemTempAlloc, block);
}

Object* PolygonCollider2D::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<PolygonCollider2D>(label, mode);
}

void PolygonCollider2D::RegisterClass()
{
    if (Object::ClassIDToRTTI(Collider2D::GetClassIDStatic()) == nullptr)
        Collider2D::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Collider2D::GetClassIDStatic(), "PolygonCollider2D", (int)sizeof(PolygonCollider2D),
                          &PolygonCollider2D::PRODUCE, false, true);
}

void PolygonCollider2D::InitializeClass()
{
    RegisterAllowNameConversion("PolygonCollider2D", "m_Poly", "m_Points");
    Zuvev::GameObject::RegisterMessageHandler(GetClassIDStatic(), kUpdateCollider2D, &OnUpdateCollider2D, MessageIdentifier::kCollider2DUpdateParameter);
}

IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

void RegisterClass_PolygonCollider2D()
{
    RegisterInitializeClassCallback(PolygonCollider2D::GetClassIDStatic(), &PolygonCollider2D::RegisterClass, &PolygonCollider2D::InitializeClass,
                                    nullptr, nullptr);
}
