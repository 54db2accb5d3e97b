#include "External/Box2D/Collision/b2BroadPhase.h"

#include <cstring>

b2BroadPhase::b2BroadPhase()
{
    m_proxyCount = 0;

    m_pairCapacity = 16;
    m_pairCount = 0;
    m_pairBuffer = (b2Pair*)b2Alloc(m_pairCapacity * (int32)sizeof(b2Pair));

    m_moveCapacity = 16;
    m_moveCount = 0;
    m_moveBuffer = (int32*)b2Alloc(m_moveCapacity * (int32)sizeof(int32));

    m_moveIndexCapacity = 0;
    m_moveIndex = nullptr;

    m_queryProxyId = e_nullProxy;
}

b2BroadPhase::~b2BroadPhase()
{
    b2Free(m_moveIndex);
    b2Free(m_moveBuffer);
    b2Free(m_pairBuffer);
}

int32 b2BroadPhase::CreateProxy(const b2AABB& aabb, void* userData)
{
    int32 proxyId = m_tree.CreateProxy(aabb, userData);
    ++m_proxyCount;
    BufferMove(proxyId);
    return proxyId;
}

void b2BroadPhase::DestroyProxy(int32 proxyId)
{
    UnBufferMove(proxyId);
    --m_proxyCount;
    m_tree.DestroyProxy(proxyId);
}

void b2BroadPhase::MoveProxy(int32 proxyId, const b2AABB& aabb, const b2Vec2& displacement)
{
    if (m_tree.MoveProxy(proxyId, aabb, displacement))
        BufferMove(proxyId);
}

void b2BroadPhase::TouchProxy(int32 proxyId)
{
    BufferMove(proxyId);
}

void b2BroadPhase::BufferMove(int32 proxyId)
{
    if (proxyId >= m_moveIndexCapacity)
    {
        int32 capacity = b2Max(16, m_moveIndexCapacity);
        while (capacity <= proxyId)
            capacity *= 2;
        int32* oldIndex = m_moveIndex;
        m_moveIndex = (int32*)b2Alloc(capacity * (int32)sizeof(int32));
        if (oldIndex != nullptr)
            memcpy(m_moveIndex, oldIndex, m_moveIndexCapacity * sizeof(int32));
        for (int32 i = m_moveIndexCapacity; i < capacity; ++i)
            m_moveIndex[i] = e_nullProxy;
        b2Free(oldIndex);
        m_moveIndexCapacity = capacity;
    }
    // Buffered once: the pair update queries it once either way.
    if (m_moveIndex[proxyId] != e_nullProxy)
        return;
    if (m_moveCount == m_moveCapacity)
    {
        int32* oldBuffer = m_moveBuffer;
        m_moveCapacity *= 2;
        m_moveBuffer = (int32*)b2Alloc(m_moveCapacity * (int32)sizeof(int32));
        memcpy(m_moveBuffer, oldBuffer, m_moveCount * sizeof(int32));
        b2Free(oldBuffer);
    }
    m_moveIndex[proxyId] = m_moveCount;
    m_moveBuffer[m_moveCount] = proxyId;
    ++m_moveCount;
}

void b2BroadPhase::UnBufferMove(int32 proxyId)
{
    if (proxyId >= m_moveIndexCapacity || m_moveIndex[proxyId] == e_nullProxy)
        return;
    // The last entry fills the gap: the pairs are sorted afterwards, so the
    // buffer's order does not matter.
    const int32 index = m_moveIndex[proxyId];
    const int32 last = m_moveBuffer[m_moveCount - 1];
    m_moveBuffer[index] = last;
    m_moveIndex[last] = index;
    m_moveIndex[proxyId] = e_nullProxy;
    --m_moveCount;
}

bool b2BroadPhase::QueryCallback(int32 proxyId)
{
    if (proxyId == m_queryProxyId)
        return true;

    if (m_pairCount == m_pairCapacity)
    {
        b2Pair* oldBuffer = m_pairBuffer;
        m_pairCapacity *= 2;
        m_pairBuffer = (b2Pair*)b2Alloc(m_pairCapacity * (int32)sizeof(b2Pair));
        memcpy(m_pairBuffer, oldBuffer, m_pairCount * sizeof(b2Pair));
        b2Free(oldBuffer);
    }

    m_pairBuffer[m_pairCount].proxyIdA = b2Min(proxyId, m_queryProxyId);
    m_pairBuffer[m_pairCount].proxyIdB = b2Max(proxyId, m_queryProxyId);
    ++m_pairCount;
    return true;
}
