#pragma once
// A line segment with optional neighbouring vertices, so that shapes sliding
// along connected edges do not catch on the inner vertices. It has no mass.

#include "External/Box2D/Collision/Shapes/b2Shape.h"

class b2EdgeShape : public b2Shape
{
public:
    b2EdgeShape();

    // A lone segment from v1 to v2, without neighbours.
    void Set(const b2Vec2& v1, const b2Vec2& v2);

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32 GetChildCount() const override { return 1; }
    bool TestPoint(const b2Transform& transform, const b2Vec2& p) const override { return false; }
    // The normal of a hit faces the ray's start, from either side.
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input,
                 const b2Transform& transform, int32 childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32 childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    b2Vec2 m_vertex1, m_vertex2;
    b2Vec2 m_vertex0, m_vertex3;
    bool m_hasVertex0, m_hasVertex3;
};
