#pragma once
// A solid circle around a centre in shape space.

#include "External/Box2D/Collision/Shapes/b2Shape.h"

class b2CircleShape : public b2Shape
{
public:
    b2CircleShape();

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32 GetChildCount() const override { return 1; }
    bool TestPoint(const b2Transform& transform, const b2Vec2& p) const override;
    // A ray starting inside the circle reports no hit.
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input,
                 const b2Transform& transform, int32 childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32 childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    b2Vec2 m_p;
};
