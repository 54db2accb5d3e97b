#pragma once
// A lock-free single-linked list head whose 64-bit tag is chosen by the user
// (the job queue keeps a group's state and version in it). Unlike the stack's,
// the tag changes only when an operation says so.

#include "Runtime/Jobs/AtomicNode.h"

class alignas(16) AtomicList
{
public:
    AtomicList() {}

    // Stores (null, 0). No ordering.
    void Init() { m_Head.Store(AtomicTaggedPointer::Value{ nullptr, 0 }); }
    uint64_t Tag() { return m_Head.Load().tag; }
    AtomicNode* Peek() { return m_Head.Load().node; }
    // The tag half alone, read without a locked operation: exact as a value,
    // but it orders nothing, so polling loops confirm with Tag before acting
    // on what they saw.
    uint64_t TagHint() const { return m_Head.Tag(); }
    // The first node, and the tag through `tag`; acquire.
    AtomicNode* Load(uint64_t& tag)
    {
        AtomicTaggedPointer::Value v = m_Head.Load();
        tag = v.tag;
        return v.node;
    }

    // For a list that only the calling thread writes while others may at most
    // read it (a job group its creator is filling and scheduling): the pair
    // and a new first node, without a locked operation. No writer can tear
    // the pair meanwhile.
    AtomicNode* LoadOwned(uint64_t& tag) const
    {
        AtomicTaggedPointer::Value v = m_Head.Guess();
        tag = v.tag;
        return v.node;
    }
    void SetFirstOwned(AtomicNode* node) { m_Head.StoreNode(node); }

    // Prepends first..last while the tag equals `expectedTag`, leaving the tag
    // as it is. False (and `last` not linked) once the tag differs.
    bool Add(AtomicNode* first, AtomicNode* last, uint64_t expectedTag);
    // Exchanges the pair for (null, newTag); returns the chain it held.
    AtomicNode* Touch(uint64_t newTag) { return m_Head.Exchange(AtomicTaggedPointer::Value{ nullptr, newTag }).node; }
    // Stores (node, tag).
    void Reset(AtomicNode* node, uint64_t tag) { m_Head.Store(AtomicTaggedPointer::Value{ node, tag }); }
    // One attempt, no retry: (expectedNode, expectedTag) → (null, expectedTag + 1).
    // Returns expectedNode on success, null on failure.
    AtomicNode* Clear(AtomicNode* expectedNode, uint64_t expectedTag)
    {
        AtomicTaggedPointer::Value expected{ expectedNode, expectedTag };
        return m_Head.CompareAndSwap(expected, AtomicTaggedPointer::Value{ nullptr, expectedTag + 1 }) ? expectedNode : nullptr;
    }

    // Processor yield hint for spin loops.
    static void Relax() { __builtin_ia32_pause(); }

private:
    AtomicTaggedPointer m_Head;
};
