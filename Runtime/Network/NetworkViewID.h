#pragma once
// The identity of a network view on the wire: a scene id (numbered by its
// scene, qualified by the level prefix of the load) or an allocated id
// (taken from a batch the server handed out). All three fields 0 is the
// empty id.
//
// Bit form: four forms of 16 or 32 bits chosen by size, fields right-aligned
// on the value's little-endian bytes:
//   short scene id      0 0    prefix 4 bits, number 10 bits
//   long scene id       1 0 0  prefix 15 bits, number 14 bits
//   short allocated id  0 1    number 14 bits
//   long allocated id   1 0 1  number 29 bits
// (1 1 is a reserved 64-bit form, read but never written.)

#include <cstdint>
#include <string>

namespace RakNet
{
    class BitStream;
}

struct NetworkViewID
{
    uint32_t m_LevelPrefix;
    uint32_t m_ID;
    uint32_t m_Type;

    static constexpr uint32_t kSceneType = 1;
    static constexpr uint32_t kAllocatedType = 0;
    // The largest allocated number any form carries, plus one.
    static constexpr uint32_t kAllocatedIDLimit = 1u << 29;

    static NetworkViewID GetUnassigned() { return NetworkViewID{0, 0, 0}; }

    // A scene id with prefix 0.
    void SetSceneID(uint32_t id) { m_LevelPrefix = 0; m_ID = id; m_Type = kSceneType; }
    void SetAllocatedID(uint32_t id) { m_LevelPrefix = 0; m_ID = id; m_Type = kAllocatedType; }
    void ReplaceLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }
    bool IsSceneID() const { return m_Type == kSceneType; }

    // "SceneID: <number> Level Prefix: <prefix>" for a scene id, "AllocatedID: <number>" otherwise.
    std::string ToString() const;

    // Whether one of the four forms carries the id (an allocated id has prefix 0).
    bool CanWrite() const;
    // Bits written: 16 or 32; 0 (nothing written) for an id that fits no form.
    int Write(RakNet::BitStream& stream) const;
    // False, with the id empty, when the bits are too few for the form they
    // begin; the stream then stays where the id began.
    bool Read(RakNet::BitStream& stream);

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
