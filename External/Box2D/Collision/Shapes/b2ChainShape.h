#pragma once
// A chain of connected edges with optional ghost neighbours at both ends, for
// smooth collision along terrain. Child i is the edge from vertex i to vertex i+1.
// The vertex array lives on the solver heap and is owned by the shape.

#include "External/Box2D/Collision/Shapes/b2Shape.h"

class b2EdgeShape;

class b2ChainShape : public b2Shape
{
public:
    b2ChainShape();
    ~b2ChainShape() override;
    b2ChainShape(const b2ChainShape&) = delete;
    b2ChainShape& operator=(const b2ChainShape&) = delete;

    // Copies the points. Fewer than two points make no edge: the call is refused
    // (logged, false) and the chain is left without vertices.
    bool CreateChain(const b2Vec2* vertices, int32 count);

    b2Shape* Clone(b2BlockAllocator* allocator) const override;
    int32 GetChildCount() const override { return m_count > 1 ? m_count - 1 : 0; }
    void GetChildEdge(b2EdgeShape* edge, int32 index) const;
    bool TestPoint(const b2Transform& transform, const b2Vec2& p) const override { return false; }
    bool RayCast(b2RayCastOutput* output, const b2RayCastInput& input,
                 const b2Transform& transform, int32 childIndex) const override;
    void ComputeAABB(b2AABB* aabb, const b2Transform& transform, int32 childIndex) const override;
    void ComputeMass(b2MassData* massData, float density) const override;

    b2Vec2* m_vertices;
    int32 m_count;
    b2Vec2 m_prevVertex, m_nextVertex;
    bool m_hasPrevVertex, m_hasNextVertex;

private:
    void Clear();
};
