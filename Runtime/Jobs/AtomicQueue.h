#pragma once
// Lock-free first-in first-out queue of AtomicNodes, any number of producers
// and consumers. It always holds one dummy node. Dequeue hands back a node
// carrying the oldest element's payload, but that node is the old dummy, not
// the node that was enqueued: nodes are interchangeable carriers of their three
// payload words, and users must not keep pointers to an enqueued node.

#include "Runtime/Jobs/AtomicNode.h"

class alignas(64) AtomicQueue
{
public:
    // Allocates the dummy node (label "Thread"). A queue whose dummy could not
    // be allocated logs an error and stays unusable (IsValid false).
    AtomicQueue();
    // Frees the node the tail points to (the dummy of an empty queue); nodes
    // still queued are not freed.
    ~AtomicQueue();
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    bool IsValid() const { return m_Tail.load(std::memory_order_relaxed) != nullptr; }
    bool IsEmpty() const;
    void Enqueue(AtomicNode* node) { EnqueueAll(node, node); }
    // Appends the chain first..last; last becomes the tail.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    // Null when empty.
    AtomicNode* Dequeue();

    // The head's tag, for diagnostics and tests.
    uint64_t Tag() const { return m_Head.Tag(); }

private:
    // Consumers work on the head, producers on the tail: separate cache lines.
    alignas(64) AtomicTaggedPointer m_Head;
    alignas(64) std::atomic<AtomicNode*> m_Tail;
};

// Heap-allocated queue (label "Thread", 16-byte aligned); null on failure.
AtomicQueue* CreateAtomicQueue();
void DestroyAtomicQueue(AtomicQueue* queue);
