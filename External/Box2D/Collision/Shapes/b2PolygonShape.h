#pragma once
// A convex polygon of 3 to 8 counter-clockwise vertices with a thin skin.

#include "External/Box2D/Collision/Shapes/b2Shape.h"

class b2PolygonShape : public b2Shape
{
public:
    b2PolygonShape();

    // Builds the convex hull of at most the first 8 points, welding points closer
    // than half the linear slop. Fewer than 3 distinct points, or a hull without
    // area (collinear points), give the 2 x 2 box; the latter is logged.
    void Set(const b2Vec2* points, int32 count);
    // An axis-aligned box of half-extents hx, hy centred on the shape origin.
    void SetAsBox(float hx, float hy);

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32 GetChildCount() const override { return 1; }
    bool TestPoint(const b2Transform& transform, const b2Vec2& p) const override;
    // A ray starting inside the polygon reports no hit; the skin is ignored.
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input,
                 const b2Transform& transform, int32 childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32 childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    int32 GetVertexCount() const { return m_count; }
    const b2Vec2& GetVertex(int32 index) const { return m_vertices[index]; }

    b2Vec2 m_centroid;
    b2Vec2 m_vertices[b2_maxPolygonVertices];
    b2Vec2 m_normals[b2_maxPolygonVertices];
    int32 m_count;
};
