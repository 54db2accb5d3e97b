#include "External/Box2D/Collision/b2DynamicTree.h"

#include <cstring>

#include "Runtime/Logging/LogAssert.h"

b2DynamicTree::b2DynamicTree()
{
    m_root = b2_nullNode;

    m_nodeCapacity = 16;
    m_nodeCount = 0;
    m_nodes = (b2TreeNode*)b2Alloc(m_nodeCapacity * (int32)sizeof(b2TreeNode));
    memset((void*)m_nodes, 0, m_nodeCapacity * sizeof(b2TreeNode));
    m_userData = (void**)b2Alloc(m_nodeCapacity * (int32)sizeof(void*));
    memset(m_userData, 0, m_nodeCapacity * sizeof(void*));

    for (int32 i = 0; i < m_nodeCapacity - 1; ++i)
    {
        m_nodes[i].next = i + 1;
        m_nodes[i].height = -1;
    }
    m_nodes[m_nodeCapacity - 1].next = b2_nullNode;
    m_nodes[m_nodeCapacity - 1].height = -1;
    m_freeList = 0;
}

b2DynamicTree::~b2DynamicTree()
{
    b2Free(m_userData);
    b2Free(m_nodes);
}

int32 b2DynamicTree::AllocateNode()
{
    if (m_freeList == b2_nullNode)
    {
        // The free list is empty only when every node is in use: double the pool.
        b2TreeNode* oldNodes = m_nodes;
        m_nodeCapacity *= 2;
        m_nodes = (b2TreeNode*)b2Alloc(m_nodeCapacity * (int32)sizeof(b2TreeNode));
        memcpy((void*)m_nodes, (const void*)oldNodes, m_nodeCount * sizeof(b2TreeNode));
        b2Free(oldNodes);

        void** oldUserData = m_userData;
        m_userData = (void**)b2Alloc(m_nodeCapacity * (int32)sizeof(void*));
        memcpy(m_userData, oldUserData, m_nodeCount * sizeof(void*));
        b2Free(oldUserData);

        for (int32 i = m_nodeCount; i < m_nodeCapacity - 1; ++i)
        {
            m_nodes[i].next = i + 1;
            m_nodes[i].height = -1;
        }
        m_nodes[m_nodeCapacity - 1].next = b2_nullNode;
        m_nodes[m_nodeCapacity - 1].height = -1;
        m_freeList = m_nodeCount;
    }

    int32 nodeId = m_freeList;
    m_freeList = m_nodes[nodeId].next;
    m_nodes[nodeId].parent = b2_nullNode;
    m_nodes[nodeId].child1 = b2_nullNode;
    m_nodes[nodeId].child2 = b2_nullNode;
    m_nodes[nodeId].height = 0;
    m_userData[nodeId] = nullptr;
    ++m_nodeCount;
    return nodeId;
}

void b2DynamicTree::FreeNode(int32 nodeId)
{
    AssertMsg(0 <= nodeId && nodeId < m_nodeCapacity && m_nodeCount > 0, "b2DynamicTree: freeing an invalid node");
    m_nodes[nodeId].next = m_freeList;
    m_nodes[nodeId].height = -1;
    m_freeList = nodeId;
    --m_nodeCount;
}

int32 b2DynamicTree::CreateProxy(const b2AABB& aabb, void* userData)
{
    int32 proxyId = AllocateNode();

    b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    m_nodes[proxyId].aabb.lowerBound = aabb.lowerBound - r;
    m_nodes[proxyId].aabb.upperBound = aabb.upperBound + r;
    m_userData[proxyId] = userData;
    m_nodes[proxyId].height = 0;

    InsertLeaf(proxyId);
    return proxyId;
}

void b2DynamicTree::DestroyProxy(int32 proxyId)
{
    AssertMsg(0 <= proxyId && proxyId < m_nodeCapacity && m_nodes[proxyId].IsLeaf(), "b2DynamicTree::DestroyProxy: not a proxy");
    RemoveLeaf(proxyId);
    FreeNode(proxyId);
}

bool b2DynamicTree::MoveProxy(int32 proxyId, const b2AABB& aabb, const b2Vec2& displacement)
{
    AssertMsg(0 <= proxyId && proxyId < m_nodeCapacity && m_nodes[proxyId].IsLeaf(), "b2DynamicTree::MoveProxy: not a proxy");

    if (m_nodes[proxyId].aabb.Contains(aabb))
        return false;

    RemoveLeaf(proxyId);

    // Grow the box by the margin, then predict the motion along the displacement.
    b2AABB b = aabb;
    b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b.lowerBound = b.lowerBound - r;
    b.upperBound = b.upperBound + r;

    b2Vec2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.0f)
        b.lowerBound.x += d.x;
    else
        b.upperBound.x += d.x;
    if (d.y < 0.0f)
        b.lowerBound.y += d.y;
    else
        b.upperBound.y += d.y;

    m_nodes[proxyId].aabb = b;
    InsertLeaf(proxyId);
    return true;
}

void b2DynamicTree::InsertLeaf(int32 leaf)
{
    if (m_root == b2_nullNode)
    {
        m_root = leaf;
        m_nodes[m_root].parent = b2_nullNode;
        return;
    }

    // Find the best sibling by the perimeter heuristic. A child's perimeter and
    // its perimeter combined with the leaf are the node's own two perimeters
    // when the descent goes into it: they are carried down, not computed again.
    b2AABB leafAABB = m_nodes[leaf].aabb;
    int32 index = m_root;
    float area = 0.0f;
    float combinedArea = 0.0f;
    if (!m_nodes[index].IsLeaf())
    {
        area = m_nodes[index].aabb.GetPerimeter();
        b2AABB combinedAABB;
        combinedAABB.Combine(m_nodes[index].aabb, leafAABB);
        combinedArea = combinedAABB.GetPerimeter();
    }
    while (!m_nodes[index].IsLeaf())
    {
        int32 child1 = m_nodes[index].child1;
        int32 child2 = m_nodes[index].child2;

        // Cost of a new parent for this node and the leaf.
        float cost = 2.0f * combinedArea;
        // Minimum cost of pushing the leaf further down the tree.
        float inheritanceCost = 2.0f * (combinedArea - area);

        float area1 = 0.0f, combinedArea1;
        float cost1;
        {
            b2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child1].aabb);
            combinedArea1 = aabb.GetPerimeter();
            if (m_nodes[child1].IsLeaf())
            {
                cost1 = combinedArea1 + inheritanceCost;
            }
            else
            {
                area1 = m_nodes[child1].aabb.GetPerimeter();
                cost1 = (combinedArea1 - area1) + inheritanceCost;
            }
        }

        float area2 = 0.0f, combinedArea2;
        float cost2;
        {
            b2AABB aabb;
            aabb.Combine(leafAABB, m_nodes[child2].aabb);
            combinedArea2 = aabb.GetPerimeter();
            if (m_nodes[child2].IsLeaf())
            {
                cost2 = combinedArea2 + inheritanceCost;
            }
            else
            {
                area2 = m_nodes[child2].aabb.GetPerimeter();
                cost2 = (combinedArea2 - area2) + inheritanceCost;
            }
        }

        if (cost < cost1 && cost < cost2)
            break;

        if (cost1 < cost2)
        {
            index = child1;
            area = area1;
            combinedArea = combinedArea1;
        }
        else
        {
            index = child2;
            area = area2;
            combinedArea = combinedArea2;
        }
    }

    int32 sibling = index;

    int32 oldParent = m_nodes[sibling].parent;
    int32 newParent = AllocateNode();
    m_nodes[newParent].parent = oldParent;
    m_userData[newParent] = nullptr;
    m_nodes[newParent].aabb.Combine(leafAABB, m_nodes[sibling].aabb);
    m_nodes[newParent].height = m_nodes[sibling].height + 1;

    if (oldParent != b2_nullNode)
    {
        if (m_nodes[oldParent].child1 == sibling)
            m_nodes[oldParent].child1 = newParent;
        else
            m_nodes[oldParent].child2 = newParent;
    }
    else
    {
        m_root = newParent;
    }
    m_nodes[newParent].child1 = sibling;
    m_nodes[newParent].child2 = leaf;
    m_nodes[sibling].parent = newParent;
    m_nodes[leaf].parent = newParent;

    // Walk back up, rebalancing and refitting.
    index = m_nodes[leaf].parent;
    while (index != b2_nullNode)
    {
        index = Balance(index);

        int32 child1 = m_nodes[index].child1;
        int32 child2 = m_nodes[index].child2;
        m_nodes[index].height = 1 + b2Max(m_nodes[child1].height, m_nodes[child2].height);
        m_nodes[index].aabb.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);

        index = m_nodes[index].parent;
    }
}

void b2DynamicTree::RemoveLeaf(int32 leaf)
{
    if (leaf == m_root)
    {
        m_root = b2_nullNode;
        return;
    }

    int32 parent = m_nodes[leaf].parent;
    int32 grandParent = m_nodes[parent].parent;
    int32 sibling = m_nodes[parent].child1 == leaf ? m_nodes[parent].child2 : m_nodes[parent].child1;

    if (grandParent != b2_nullNode)
    {
        if (m_nodes[grandParent].child1 == parent)
            m_nodes[grandParent].child1 = sibling;
        else
            m_nodes[grandParent].child2 = sibling;
        m_nodes[sibling].parent = grandParent;
        FreeNode(parent);

        int32 index = grandParent;
        while (index != b2_nullNode)
        {
            index = Balance(index);

            int32 child1 = m_nodes[index].child1;
            int32 child2 = m_nodes[index].child2;
            m_nodes[index].aabb.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);
            m_nodes[index].height = 1 + b2Max(m_nodes[child1].height, m_nodes[child2].height);

            index = m_nodes[index].parent;
        }
    }
    else
    {
        m_root = sibling;
        m_nodes[sibling].parent = b2_nullNode;
        FreeNode(parent);
    }
}

// Rotates the taller child of A up when the children's heights differ by more
// than one; returns the node now standing at A's place.
int32 b2DynamicTree::Balance(int32 iA)
{
    b2TreeNode* A = m_nodes + iA;
    if (A->IsLeaf() || A->height < 2)
        return iA;

    int32 iB = A->child1;
    int32 iC = A->child2;
    b2TreeNode* B = m_nodes + iB;
    b2TreeNode* C = m_nodes + iC;

    int32 balance = C->height - B->height;

    // Rotate C up.
    if (balance > 1)
    {
        int32 iF = C->child1;
        int32 iG = C->child2;
        b2TreeNode* F = m_nodes + iF;
        b2TreeNode* G = m_nodes + iG;

        C->child1 = iA;
        C->parent = A->parent;
        A->parent = iC;

        if (C->parent != b2_nullNode)
        {
            if (m_nodes[C->parent].child1 == iA)
                m_nodes[C->parent].child1 = iC;
            else
                m_nodes[C->parent].child2 = iC;
        }
        else
        {
            m_root = iC;
        }

        if (F->height > G->height)
        {
            C->child2 = iF;
            A->child2 = iG;
            G->parent = iA;
            A->aabb.Combine(B->aabb, G->aabb);
            C->aabb.Combine(A->aabb, F->aabb);
            A->height = 1 + b2Max(B->height, G->height);
            C->height = 1 + b2Max(A->height, F->height);
        }
        else
        {
            C->child2 = iG;
            A->child2 = iF;
            F->parent = iA;
            A->aabb.Combine(B->aabb, F->aabb);
            C->aabb.Combine(A->aabb, G->aabb);
            A->height = 1 + b2Max(B->height, F->height);
            C->height = 1 + b2Max(A->height, G->height);
        }
        return iC;
    }

    // Rotate B up.
    if (balance < -1)
    {
        int32 iD = B->child1;
        int32 iE = B->child2;
        b2TreeNode* D = m_nodes + iD;
        b2TreeNode* E = m_nodes + iE;

        B->child1 = iA;
        B->parent = A->parent;
        A->parent = iB;

        if (B->parent != b2_nullNode)
        {
            if (m_nodes[B->parent].child1 == iA)
                m_nodes[B->parent].child1 = iB;
            else
                m_nodes[B->parent].child2 = iB;
        }
        else
        {
            m_root = iB;
        }

        if (D->height > E->height)
        {
            B->child2 = iD;
            A->child1 = iE;
            E->parent = iA;
            A->aabb.Combine(C->aabb, E->aabb);
            B->aabb.Combine(A->aabb, D->aabb);
            A->height = 1 + b2Max(C->height, E->height);
            B->height = 1 + b2Max(A->height, D->height);
        }
        else
        {
            B->child2 = iE;
            A->child1 = iD;
            D->parent = iA;
            A->aabb.Combine(C->aabb, D->aabb);
            B->aabb.Combine(A->aabb, E->aabb);
            A->height = 1 + b2Max(C->height, D->height);
            B->height = 1 + b2Max(A->height, E->height);
        }
        return iB;
    }

    return iA;
}

int32 b2DynamicTree::GetHeight() const
{
    if (m_root == b2_nullNode)
        return 0;
    return m_nodes[m_root].height;
}

float b2DynamicTree::GetAreaRatio() const
{
    if (m_root == b2_nullNode)
        return 0.0f;

    float rootArea = m_nodes[m_root].aabb.GetPerimeter();
    float totalArea = 0.0f;
    for (int32 i = 0; i < m_nodeCapacity; ++i)
    {
        if (m_nodes[i].height < 0)
            continue;
        totalArea += m_nodes[i].aabb.GetPerimeter();
    }
    return totalArea / rootArea;
}

int32 b2DynamicTree::ComputeHeight(int32 nodeId) const
{
    const b2TreeNode* node = m_nodes + nodeId;
    if (node->IsLeaf())
        return 0;
    return 1 + b2Max(ComputeHeight(node->child1), ComputeHeight(node->child2));
}

int32 b2DynamicTree::GetMaxBalance() const
{
    int32 maxBalance = 0;
    for (int32 i = 0; i < m_nodeCapacity; ++i)
    {
        const b2TreeNode* node = m_nodes + i;
        if (node->height <= 1)
            continue;
        int32 balance = b2Abs(m_nodes[node->child2].height - m_nodes[node->child1].height);
        maxBalance = b2Max(maxBalance, balance);
    }
    return maxBalance;
}

bool b2DynamicTree::ValidateStructure(int32 index) const
{
    if (index == b2_nullNode)
        return true;
    if (index == m_root && m_nodes[index].parent != b2_nullNode)
        return false;

    const b2TreeNode* node = m_nodes + index;
    if (node->IsLeaf())
        return node->child2 == b2_nullNode && node->height == 0;

    int32 child1 = node->child1;
    int32 child2 = node->child2;
    if (child1 < 0 || child1 >= m_nodeCapacity || child2 < 0 || child2 >= m_nodeCapacity)
        return false;
    if (m_nodes[child1].parent != index || m_nodes[child2].parent != index)
        return false;
    return ValidateStructure(child1) && ValidateStructure(child2);
}

bool b2DynamicTree::ValidateMetrics(int32 index) const
{
    if (index == b2_nullNode)
        return true;
    const b2TreeNode* node = m_nodes + index;
    if (node->IsLeaf())
        return true;

    int32 child1 = node->child1;
    int32 child2 = node->child2;
    int32 height = 1 + b2Max(m_nodes[child1].height, m_nodes[child2].height);
    if (node->height != height)
        return false;

    b2AABB aabb;
    aabb.Combine(m_nodes[child1].aabb, m_nodes[child2].aabb);
    if (aabb.lowerBound != node->aabb.lowerBound || aabb.upperBound != node->aabb.upperBound)
        return false;
    return ValidateMetrics(child1) && ValidateMetrics(child2);
}

bool b2DynamicTree::Validate() const
{
    if (!ValidateStructure(m_root) || !ValidateMetrics(m_root))
        return false;

    int32 freeCount = 0;
    int32 freeIndex = m_freeList;
    while (freeIndex != b2_nullNode)
    {
        if (freeIndex < 0 || freeIndex >= m_nodeCapacity || freeCount > m_nodeCapacity)
            return false;
        freeIndex = m_nodes[freeIndex].next;
        ++freeCount;
    }
    if (GetHeight() != (m_root == b2_nullNode ? 0 : ComputeHeight(m_root)))
        return false;
    return m_nodeCount + freeCount == m_nodeCapacity;
}
