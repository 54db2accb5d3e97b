#pragma once
// Buffers the proxies that moved and turns their new overlaps into sorted,
// unique pairs for the contact manager. Proxies that did not move are never
// queried again. A proxy is buffered at most once, and each buffered proxy
// knows its place in the buffer: destroying one takes it out in constant
// time, so the buffer never holds more than the live proxies, however many
// are made and destroyed between two pair updates. Main thread only.

#include <algorithm>

#include "External/Box2D/Collision/b2DynamicTree.h"

struct b2Pair
{
    int32 proxyIdA;
    int32 proxyIdB;
};

// Orders pairs by the first id, then the second.
inline bool b2PairLessThan(const b2Pair& pair1, const b2Pair& pair2)
{
    if (pair1.proxyIdA < pair2.proxyIdA)
        return true;
    if (pair1.proxyIdA == pair2.proxyIdA)
        return pair1.proxyIdB < pair2.proxyIdB;
    return false;
}

class b2BroadPhase
{
public:
    enum
    {
        e_nullProxy = -1
    };

    b2BroadPhase();
    ~b2BroadPhase();
    b2BroadPhase(const b2BroadPhase&) = delete;
    b2BroadPhase& operator=(const b2BroadPhase&) = delete;

    int32 CreateProxy(const b2AABB& aabb, void* userData);
    void DestroyProxy(int32 proxyId);
    // Buffers the proxy for the next pair update when it leaves its fat box.
    void MoveProxy(int32 proxyId, const b2AABB& aabb, const b2Vec2& displacement);
    // Queries the proxy again at the next pair update.
    void TouchProxy(int32 proxyId);

    const b2AABB& GetFatAABB(int32 proxyId) const { return m_tree.GetFatAABB(proxyId); }
    void* GetUserData(int32 proxyId) const { return m_tree.GetUserData(proxyId); }
    bool TestOverlap(int32 proxyIdA, int32 proxyIdB) const
    {
        return b2TestOverlap(m_tree.GetFatAABB(proxyIdA), m_tree.GetFatAABB(proxyIdB));
    }
    int32 GetProxyCount() const { return m_proxyCount; }
    // The proxies buffered for the next pair update (at most GetProxyCount()).
    int32 GetMoveCount() const { return m_moveCount; }
    int32 GetTreeHeight() const { return m_tree.GetHeight(); }
    const b2DynamicTree& GetTree() const { return m_tree; }

    // Calls callback->AddPair(userDataA, userDataB) once per new unique pair,
    // in ascending (lower id, higher id) order; empties the move buffer.
    template<typename T>
    void UpdatePairs(T* callback);

    template<typename T>
    void Query(T* callback, const b2AABB& aabb) const { m_tree.Query(callback, aabb); }
    template<typename T>
    void RayCast(T* callback, const b2RayCastInput& input) const { m_tree.RayCast(callback, input); }

    // The pair collector of UpdatePairs.
    bool QueryCallback(int32 proxyId);

private:
    void BufferMove(int32 proxyId);
    void UnBufferMove(int32 proxyId);

    b2DynamicTree m_tree;
    int32 m_proxyCount;

    int32* m_moveBuffer;
    int32 m_moveCapacity;
    int32 m_moveCount;
    // By proxy id: its index in the move buffer, or e_nullProxy when it is
    // not buffered. Grown to the highest id buffered so far.
    int32* m_moveIndex;
    int32 m_moveIndexCapacity;

    b2Pair* m_pairBuffer;
    int32 m_pairCapacity;
    int32 m_pairCount;

    int32 m_queryProxyId;
};

template<typename T>
void b2BroadPhase::UpdatePairs(T* callback)
{
    m_pairCount = 0;

    for (int32 i = 0; i < m_moveCount; ++i)
    {
        m_queryProxyId = m_moveBuffer[i];
        m_moveIndex[m_queryProxyId] = e_nullProxy;
        const b2AABB& fatAABB = m_tree.GetFatAABB(m_queryProxyId);
        m_tree.Query(this, fatAABB);
    }

    m_moveCount = 0;

    // The order of b2PairLessThan, as one comparison of 64-bit keys (proxy ids
    // are never negative) in a comparator the sort can inline.
    std::sort(m_pairBuffer, m_pairBuffer + m_pairCount, [](const b2Pair& pair1, const b2Pair& pair2) {
        uint64_t key1 = ((uint64_t)(uint32)pair1.proxyIdA << 32) | (uint32)pair1.proxyIdB;
        uint64_t key2 = ((uint64_t)(uint32)pair2.proxyIdA << 32) | (uint32)pair2.proxyIdB;
        return key1 < key2;
    });

    // A pair in which both proxies moved was found twice: report it once.
    int32 i = 0;
    while (i < m_pairCount)
    {
        const b2Pair* primaryPair = m_pairBuffer + i;
        void* userDataA = m_tree.GetUserData(primaryPair->proxyIdA);
        void* userDataB = m_tree.GetUserData(primaryPair->proxyIdB);
        callback->AddPair(userDataA, userDataB);
        ++i;

        while (i < m_pairCount)
        {
            const b2Pair* pair = m_pairBuffer + i;
            if (pair->proxyIdA != primaryPair->proxyIdA || pair->proxyIdB != primaryPair->proxyIdB)
                break;
            ++i;
        }
    }
}
