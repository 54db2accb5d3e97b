#pragma once
// Base of the four collision shapes. Shapes are convex and two-sided and carry
// a radius (the circle's size, or the thin skin of polygons, edges and chains).

#include "External/Box2D/Collision/b2Collision.h"

class b2BlockAllocator;

// Mass properties of a shape; the inertia is about the shape origin.
struct b2MassData
{
    float mass;
    b2Vec2 center;
    float I;
    float area;
};

class b2Shape
{
public:
    enum Type
    {
        e_circle = 0,
        e_edge = 1,
        e_polygon = 2,
        e_chain = 3,
        e_typeCount = 4
    };

    virtual ~b2Shape() {}
    // A copy placed in memory from the given allocator; free it with the shape's size.
    virtual b2Shape* Clone(b2BlockAllocator* allocator) const = 0;
    virtual int32 GetChildCount() const = 0;
    virtual bool TestPoint(const b2Transform& xf, const b2Vec2& p) const = 0;
    // World-space ray; false when nothing is hit within the maximum fraction.
    virtual bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input,
                         const b2Transform& transform, int32 childIndex) const = 0;
    virtual void ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32 childIndex) const = 0;
    virtual void ComputeMass(b2MassData* massData, float density) const = 0;

    Type GetType() const { return m_type; }

    Type m_type;
    float m_radius;
};
