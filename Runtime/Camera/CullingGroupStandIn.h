#pragma once
// Stand-in for the engine culling group (the native side of a script's
// CullingGroup) until the culling code exists: it only counts the groups
// alive, so that their release can be followed. Allocated under "Culling"
// (kMemCulling) by its creator, destroyed with ZUVEV_DELETE under that label.
// The culling code replaces it here.
//
// Threads: created and destroyed on the main thread.

#include <atomic>

class CullingGroup
{
public:
    CullingGroup() { s_Alive.fetch_add(1, std::memory_order_relaxed); }
    ~CullingGroup() { s_Alive.fetch_sub(1, std::memory_order_relaxed); }
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The groups constructed and not yet destroyed.
    static int GetAliveCount() { return s_Alive.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int> s_Alive{0};
};
