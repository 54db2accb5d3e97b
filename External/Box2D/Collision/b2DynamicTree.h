#pragma once
// A bounding-box tree over "fat" boxes (grown by a margin and along the motion)
// so that moving proxies are re-inserted only when they leave their box. Kept
// balanced by rotations; queries and ray casts are logarithmic. Main thread only.

#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Common/b2GrowableStack.h"

#define b2_nullNode (-1)

// The user data of a node lives in a parallel array, so that traversals touch
// 32-byte nodes only.
struct b2TreeNode
{
    bool IsLeaf() const { return child1 == b2_nullNode; }

    b2AABB aabb;
    union
    {
        int32 parent;
        int32 next;     // while on the free list
    };
    int32 child1;
    int32 child2;
    int32 height;       // 0 for a leaf, -1 for a free node
};

class b2DynamicTree
{
public:
    b2DynamicTree();
    ~b2DynamicTree();
    b2DynamicTree(const b2DynamicTree&) = delete;
    b2DynamicTree& operator=(const b2DynamicTree&) = delete;

    // Stores the box grown by the margin; returns the proxy id.
    int32 CreateProxy(const b2AABB& aabb, void* userData);
    void DestroyProxy(int32 proxyId);
    // Re-inserts the proxy when its fat box no longer contains aabb; returns true then.
    bool MoveProxy(int32 proxyId, const b2AABB& aabb, const b2Vec2& displacement);

    void* GetUserData(int32 proxyId) const { return m_userData[proxyId]; }
    const b2AABB& GetFatAABB(int32 proxyId) const { return m_nodes[proxyId].aabb; }

    // Calls callback->QueryCallback(proxyId) for every fat box overlapping aabb
    // until it returns false.
    template<typename T>
    void Query(T* callback, const b2AABB& aabb) const;

    // Calls callback->RayCastCallback(input, proxyId) for every leaf the ray may
    // hit: 0 ends the cast, a positive value clips the ray, a negative one is ignored.
    template<typename T>
    void RayCast(T* callback, const b2RayCastInput& input) const;

    // Height of the tree; 0 when empty.
    int32 GetHeight() const;
    // Largest height difference between the children of any node.
    int32 GetMaxBalance() const;
    // Sum of node perimeters over the root perimeter.
    float GetAreaRatio() const;
    int32 GetNodeCount() const { return m_nodeCount; }
    // Checks parent links, heights and boxes; true when consistent (tests).
    bool Validate() const;

private:
    int32 AllocateNode();
    void FreeNode(int32 node);
    void InsertLeaf(int32 node);
    void RemoveLeaf(int32 node);
    int32 Balance(int32 index);
    int32 ComputeHeight(int32 nodeId) const;
    bool ValidateStructure(int32 index) const;
    bool ValidateMetrics(int32 index) const;

    int32 m_root;
    b2TreeNode* m_nodes;
    void** m_userData;
    int32 m_nodeCount;
    int32 m_nodeCapacity;
    int32 m_freeList;
};

template<typename T>
inline void b2DynamicTree::Query(T* callback, const b2AABB& queryAABB) const
{
    const b2AABB aabb = queryAABB;
    const b2TreeNode* nodes = m_nodes;
    if (m_root == b2_nullNode || !b2TestOverlap(nodes[m_root].aabb, aabb))
        return;

    // Depth first, child 2 before child 1 (child 1 is pushed first). Children are
    // tested before they are pushed, and the second child is descended into
    // directly: the leaves are reported in the same order as pushing both.
    b2GrowableStack<int32, 256> stack;
    int32 nodeId = m_root;
    for (;;)
    {
        const b2TreeNode* node = nodes + nodeId;
        if (node->IsLeaf())
        {
            if (!callback->QueryCallback(nodeId))
                return;
        }
        else
        {
            bool overlap1 = b2TestOverlap(nodes[node->child1].aabb, aabb);
            bool overlap2 = b2TestOverlap(nodes[node->child2].aabb, aabb);
            if (overlap2)
            {
                if (overlap1)
                    stack.Push(node->child1);
                nodeId = node->child2;
                continue;
            }
            if (overlap1)
            {
                nodeId = node->child1;
                continue;
            }
        }

        if (stack.GetCount() == 0)
            return;
        nodeId = stack.Pop();
    }
}

template<typename T>
inline void b2DynamicTree::RayCast(T* callback, const b2RayCastInput& input) const
{
    b2Vec2 p1 = input.p1;
    b2Vec2 p2 = input.p2;
    b2Vec2 r = p2 - p1;
    r.Normalize();

    // v is perpendicular to the segment.
    b2Vec2 v = b2Cross(1.0f, r);
    b2Vec2 abs_v = b2Abs(v);

    float maxFraction = input.maxFraction;

    b2AABB segmentAABB;
    {
        b2Vec2 t = p1 + maxFraction * (p2 - p1);
        segmentAABB.lowerBound = b2Min(p1, t);
        segmentAABB.upperBound = b2Max(p1, t);
    }

    b2GrowableStack<int32, 256> stack;
    stack.Push(m_root);

    while (stack.GetCount() > 0)
    {
        int32 nodeId = stack.Pop();
        if (nodeId == b2_nullNode)
            continue;

        const b2TreeNode* node = m_nodes + nodeId;
        if (!b2TestOverlap(node->aabb, segmentAABB))
            continue;

        // Separating axis of the segment: |dot(v, p1 - c)| > dot(|v|, h).
        b2Vec2 c = node->aabb.GetCenter();
        b2Vec2 h = node->aabb.GetExtents();
        float separation = b2Abs(b2Dot(v, p1 - c)) - b2Dot(abs_v, h);
        if (separation > 0.0f)
            continue;

        if (node->IsLeaf())
        {
            b2RayCastInput subInput;
            subInput.p1 = input.p1;
            subInput.p2 = input.p2;
            subInput.maxFraction = maxFraction;

            float value = callback->RayCastCallback(subInput, nodeId);
            if (value == 0.0f)
                return;
            if (value > 0.0f)
            {
                maxFraction = value;
                b2Vec2 t = p1 + maxFraction * (p2 - p1);
                segmentAABB.lowerBound = b2Min(p1, t);
                segmentAABB.upperBound = b2Max(p1, t);
            }
        }
        else
        {
            stack.Push(node->child1);
            stack.Push(node->child2);
        }
    }
}
