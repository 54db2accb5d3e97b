#include "Runtime/Jobs/AtomicQueue.h"

#include "Runtime/Jobs/JobSystemMemory.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    void CopyPayload(const AtomicNode* from, void** to)
    {
        for (int i = 0; i < 3; ++i)
            to[i] = from->GetData(i);
    }
}

AtomicQueue::AtomicQueue() : m_Tail(nullptr)
{
    void* memory = JobSystemAllocate(sizeof(AtomicNode), kMemThread);
    if (memory == nullptr)
    {
        ErrorString("AtomicQueue: could not allocate its dummy node");
        return;
    }
    AtomicNode* dummy = new (memory) AtomicNode();
    dummy->_next.store(nullptr, std::memory_order_relaxed);
    m_Head.Store(AtomicTaggedPointer::Value{ dummy, 0 });
    m_Tail.store(dummy, std::memory_order_release);
}

AtomicQueue::~AtomicQueue()
{
    JobSystemFree(m_Tail.load(std::memory_order_acquire), kMemThread);
}

bool AtomicQueue::IsEmpty() const
{
    AtomicNode* head = m_Head.Node();
    return head == nullptr || head->_next.load(std::memory_order_acquire) == nullptr;
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->_next.store(nullptr, std::memory_order_relaxed);
    AtomicNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    // Until this store consumers see the queue end at `previous`; they find the
    // new elements a moment later.
    previous->_next.store(first, std::memory_order_release);
}

AtomicNode* AtomicQueue::Dequeue()
{
    AtomicTaggedPointer::Value head = m_Head.Guess();
    ContentionBackoff backoff;
    for (;;)
    {
        if (head.node == nullptr)
            return nullptr;
        AtomicNode* next = head.node->_next.load(std::memory_order_acquire);
        if (next == nullptr)
            return nullptr;
        void* payload[3];
        CopyPayload(next, payload);
        if (m_Head.CompareAndSwap(head, AtomicTaggedPointer::Value{ next, head.tag + 1 }))
        {
            // `next` is the new dummy; the old dummy carries the element out.
            for (int i = 0; i < 3; ++i)
                head.node->SetData(i, payload[i]);
            return head.node;
        }
        backoff.Pause();
    }
}

AtomicQueue* CreateAtomicQueue()
{
    void* memory = JobSystemAllocate(sizeof(AtomicQueue), kMemThread, alignof(AtomicQueue));
    if (memory == nullptr)
        return nullptr;
    AtomicQueue* queue = new (memory) AtomicQueue();
    if (!queue->IsValid())
    {
        DestroyAtomicQueue(queue);
        return nullptr;
    }
    return queue;
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    queue->~AtomicQueue();
    JobSystemFree(queue, kMemThread);
}
