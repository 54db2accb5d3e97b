#pragma once
// Stand-in for the legacy networking layer's view ID until that layer
// exists: the identity of a network view, three 32-bit values in the order
// script code sees them (level prefix, ID, kind: 1 for a view placed in a
// scene, 0 for an ID allocated at run time). All three 0 is the unassigned ID.

#include <cstdint>
#include <string>

struct NetworkViewID
{
    uint32_t m_LevelPrefix;
    uint32_t m_ID;
    uint32_t m_Type;

    static constexpr uint32_t kSceneType = 1;
    static constexpr uint32_t kAllocatedType = 0;

    static NetworkViewID GetUnassigned() { return NetworkViewID{0, 0, 0}; }

    // "SceneID: <ID> Level Prefix: <prefix>" for a scene view ID, "AllocatedID: <ID>" otherwise.
    std::string ToString() const;

    friend bool operator==(const NetworkViewID& a, const NetworkViewID& b)
    {
        return a.m_LevelPrefix == b.m_LevelPrefix && a.m_ID == b.m_ID && a.m_Type == b.m_Type;
    }
    friend bool operator!=(const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); }
    friend bool operator<(const NetworkViewID& a, const NetworkViewID& b)
    {
        if (a.m_LevelPrefix != b.m_LevelPrefix)
            return a.m_LevelPrefix < b.m_LevelPrefix;
        return a.m_ID != b.m_ID ? a.m_ID < b.m_ID : a.m_Type < b.m_Type;
    }
};
