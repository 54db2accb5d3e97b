#pragma once
// Lock-free last-in first-out stack of AtomicNodes. The tag grows with every
// successful push and pop, so a top popped and pushed back between another
// thread's read and its compare-and-swap no longer compares equal.
// Any number of threads; no locks, no allocation.

#include "Runtime/Jobs/AtomicNode.h"

// A stack has a cache line of its own: the job queue's ready stack and the
// job and group pools are each hit by every thread, and sharing a line would
// make them contend with each other as well.
class alignas(64) AtomicStack
{
public:
    AtomicStack() {}

    bool IsEmpty() const { return m_Top.Node() == nullptr; }
    void Push(AtomicNode* node) { PushAll(node, node); }
    // Pushes the chain first..last (linked by _next) in one step.
    void PushAll(AtomicNode* first, AtomicNode* last);
    // Null when empty.
    AtomicNode* Pop();
    // Takes the whole chain (its first node, or null) and leaves the stack empty.
    AtomicNode* PopAll();

    // The current tag, for diagnostics and tests.
    uint64_t Tag() const { return m_Top.Tag(); }

private:
    AtomicTaggedPointer m_Top;
};

// Heap-allocated stack (label "Thread", on a cache line of its own). Destroying it does not
// free the nodes still on it.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);

// Test seam: when set, called by Pop between reading the top's link and its
// compare-and-swap, so a test can change the stack at exactly that moment.
// Set only while no other thread uses any stack.
typedef void (*AtomicStackPopHook)(AtomicStack* stack);
extern AtomicStackPopHook g_AtomicStackBeforePopSwap;
