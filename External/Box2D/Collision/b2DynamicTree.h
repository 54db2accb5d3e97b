#pragma once
// A bounding-box tree over "fat" boxes (grown by a margin and along the motion)
// so that moving proxies are re-inserted only when they leave their box. Kept
// balanced by rotations; queries and ray casts are logarithmic. Main thread only.

#include "External/Box2D/Collision/b2Collision.h"
#include "External/Box2D/Common/b2GrowableStack.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The query box in the form of one packed comparison against a node's box.
// Boxes overlap unless one lies strictly beyond the other on an axis: the
// same result as b2TestOverlap for every input.
struct b2TreeQueryBox
{
#if defined(__SSE2__)
    explicit b2TreeQueryBox(const b2AABB& aabb)
        : m_flip(_mm_castsi128_ps(_mm_set_epi32((int)0x80000000, (int)0x80000000, 0, 0)))
        , m_box(_mm_xor_ps(_mm_setr_ps(aabb.upperBound.x, aabb.upperBound.y, aabb.lowerBound.x, aabb.lowerBound.y), m_flip))
    {
    }

    // The lanes ask node lower > query upper, and, negated, node upper < query
    // lower: any true lane separates the boxes.
    bool Overlaps(const b2AABB& node) const
    {
        static_assert(sizeof(b2AABB) == 4 * sizeof(float), "b2AABB is read as four packed floats");
        __m128 n = _mm_xor_ps(_mm_loadu_ps(&node.lowerBound.x), m_flip);
        return _mm_movemask_ps(_mm_cmpgt_ps(n, m_box)) == 0;
    }

    __m128 m_flip;
    __m128 m_box;
#else
    explicit b2TreeQueryBox(const b2AABB& aabb) : m_aabb(aabb) {}
    bool Overlaps(const b2AABB& node) const { return b2TestOverlap(node, m_aabb); }

    b2AABB m_aabb;
#endif
};

// A hint only: a leaf's null child gives the address before the array, which a
// prefetch may name (it never faults); integer arithmetic keeps that defined.
inline void b2PrefetchTreeNode(const b2TreeNode* nodes, int32 nodeId)
{
    __builtin_prefetch((const void*)((uintptr_t)nodes + (uintptr_t)(intptr_t)nodeId * sizeof(b2TreeNode)));
}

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
    const b2TreeNode* nodes = m_nodes;
    const b2TreeQueryBox box(queryAABB);
    if (m_root == b2_nullNode || !box.Overlaps(nodes[m_root].aabb))
        return;

    // Depth first, child 2 before child 1 (child 1 is pushed first). Children are
    // tested before they are pushed, and the second child is descended into
    // directly: the leaves are reported in the same order as pushing both. The
    // null node at the bottom of the stack ends the traversal.
    b2GrowableStack<int32, 256> stack;
    stack.Push(b2_nullNode);
    int32 nodeId = m_root;
    while (nodeId != b2_nullNode)
    {
        const b2TreeNode* node = nodes + nodeId;
        if (node->IsLeaf())
        {
            if (!callback->QueryCallback(nodeId))
                return;
            nodeId = stack.Pop();
            continue;
        }

        int32 child1 = node->child1;
        int32 child2 = node->child2;
        const b2TreeNode* node1 = nodes + child1;
        const b2TreeNode* node2 = nodes + child2;
        // The grandchildren are fetched while the children are tested: a
        // traversal otherwise waits for one node load per level.
        b2PrefetchTreeNode(nodes, node2->child1);
        b2PrefetchTreeNode(nodes, node2->child2);
        b2PrefetchTreeNode(nodes, node1->child1);
        b2PrefetchTreeNode(nodes, node1->child2);
        bool overlap1 = box.Overlaps(node1->aabb);
        bool overlap2 = box.Overlaps(node2->aabb);
        stack.PushIf(child1, overlap1 && overlap2);
        if (overlap2)
            nodeId = child2;
        else if (overlap1)
            nodeId = child1;
        else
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
