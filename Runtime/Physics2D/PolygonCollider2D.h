#pragma once
// A collider of arbitrary outline (class 60): one or more closed paths in the
// collider's space, outer outlines and holes alike (nested paths make holes,
// whatever their orientation). The solver only takes convex polygons of at
// most 8 points, so every build tessellates the paths into such pieces and
// makes one fixture per piece. Rejected paths and pieces are dropped
// silently: m_RejectedShape tells 1 (nothing built) or 2 (some pieces dropped).
//
// Threads: main thread only.

#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

struct b2Vec2;

class PolygonCollider2D : public Collider2D
{
public:
    PolygonCollider2D(MemLabelIdentifier label, ObjectCreationMode mode);
    ~PolygonCollider2D() override;

    virtual const Polygon2D& GetPoly() const { return m_Points; }
    // Replaces path index and rebuilds keeping contacts.
    void SetPath(int index, const Polygon2DPath& path);

    // Whether the points make a polygon the solver accepts: 3 to 8 points
    // that, welded at 0.0025 apart, span a convex hull of at most 8 points
    // with no degenerate edge and an area above the float epsilon.
    static bool ValidatePolygonShape(const b2Vec2* points, int count);
    // The path's points plus offset through the matrix into output (room for
    // every point), dropping points within 0.0025 of the last kept one; 0
    // when a mapped point is not finite or lies beyond 1e6 of the origin.
    static int TransformPoints(const Polygon2DPath& path, const Matrix4x4f& colliderToBody, const Vector2f& offset, b2Vec2* output);
    // Tessellates the mapped paths into checked convex pieces, appended to
    // shapes as polygon shapes in one block that the caller frees (kMemTempAlloc);
    // null when no piece was built.
    void* ExtractConvexShapes(dynamic_array<b2Shape*>& shapes, const Matrix4x4f& colliderToBody);

    // No paths.
    void Reset() override;
    // The sprite's traced outline, else a pentagon sized from the local
    // bounds, else the unit pentagon pointing up.
    void SmartReset() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 60; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    // The handler of kUpdateCollider2D and the name of older data ("m_Poly").
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    // Public for the tests, as in Collider2D.
    Polygon2D m_Points;

protected:
    void CreateInternal(const Rigidbody2D* ignore) override;
};

template<class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Collider2D::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points", (TransferMetaFlags)16);
}

void RegisterClass_PolygonCollider2D();
