#pragma once
// A walk over a playable graph from a root, calling a visitor on every node
// reached through inputs of positive weight (and, when asked, through
// playing inputs of any weight, without calling the visitor on those), and
// computing as it goes whether every node is multithreadable and a hash of
// which node sits in which input port. A change of the hash between two
// walks means the graph's topology changed. A node reached through two paths
// is visited twice. A walk with Playable::ProcessVisitor, whose answers the
// process pass never reads, keeps neither (hash 0, multithreadable true).
//
// Threads: the thread that owns the graph for the walk; no allocation.

#include <cstdint>

class DirectorPlayer;
class Playable;
struct FrameData;

typedef void (*PlayableVisitor)(const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* userData);

class RecursivePlayableTraverser
{
public:
    RecursivePlayableTraverser(PlayableVisitor visitor, bool visitPausedInputs)
        : m_Visitor(visitor), m_Multithreadable(true), m_TopologyHash(0), m_VisitPausedInputs(visitPausedInputs)
    {
    }

    // Walks from node (the root when parent is null, which resets the hash
    // and the multithreadable answer). Inputs are walked with their weight
    // times this node's, and with the same player, port and user data.
    void Traverse(const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* userData, float weight);

    uint64_t GetTopologyHash() const { return m_TopologyHash; }
    bool IsMultithreadable() const { return m_Multithreadable; }

    // The hash's contribution of the node in input port index (null: 0).
    static uint64_t PortHash(const Playable* node, int index)
    {
        const uint64_t p = (uint64_t)(uintptr_t)node * 0x106689D45497FDB5ULL;
        const unsigned shift = (unsigned)(index + 1) & 63U;
        return shift == 0 ? p : (p << shift) | (p >> (64U - shift));
    }

private:
    // The recursion keeps the walk's constant arguments in members, calls the
    // two engine visitors directly and hands each subtree's share of the hash
    // back in a register, so that a step costs little more than a plain
    // recursive walk. Answers the hash share of the node's subtree.
    template<class Visit>
    uint64_t Walk(Playable* node, Playable* parent, float weight);

    PlayableVisitor m_Visitor;
    const FrameData* m_Frame = nullptr;
    DirectorPlayer* m_Player = nullptr;
    int m_Port = 0;
    void* m_UserData = nullptr;
    bool m_Multithreadable;
    uint64_t m_TopologyHash;
    bool m_VisitPausedInputs;
};
