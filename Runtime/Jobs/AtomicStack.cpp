#include "Runtime/Jobs/AtomicStack.h"

#include "Runtime/Jobs/JobSystemMemory.h"

AtomicStackPopHook g_AtomicStackBeforePopSwap = nullptr;

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    AtomicTaggedPointer::Value top = m_Top.Guess();
    ContentionBackoff backoff;
    for (;;)
    {
        last->Link(top.node);
        if (m_Top.CompareAndSwap(top, AtomicTaggedPointer::Value{ first, top.tag + 1 }))
            return;
        backoff.Pause();
    }
}

AtomicNode* AtomicStack::Pop()
{
    AtomicTaggedPointer::Value top = m_Top.Guess();
    ContentionBackoff backoff;
    for (;;)
    {
        if (top.node == nullptr)
            return nullptr;
        // The node may have been popped by another thread meanwhile; it still
        // exists (nodes go to pools, not to the system) and the tag makes the
        // swap below fail.
        AtomicNode* next = top.node->Next();
        if (g_AtomicStackBeforePopSwap != nullptr)
            g_AtomicStackBeforePopSwap(this);
        if (m_Top.CompareAndSwap(top, AtomicTaggedPointer::Value{ next, top.tag + 1 }))
            return top.node;
        backoff.Pause();
    }
}

AtomicNode* AtomicStack::PopAll()
{
    AtomicTaggedPointer::Value top = m_Top.Guess();
    for (;;)
    {
        if (top.node == nullptr)
            return nullptr;
        if (m_Top.CompareAndSwap(top, AtomicTaggedPointer::Value{ nullptr, top.tag + 1 }))
            return top.node;
    }
}

AtomicStack* CreateAtomicStack()
{
    void* memory = JobSystemAllocate(sizeof(AtomicStack), kMemThread, alignof(AtomicStack));
    return memory != nullptr ? new (memory) AtomicStack() : nullptr;
}

void DestroyAtomicStack(AtomicStack* stack)
{
    if (stack == nullptr)
        return;
    stack->~AtomicStack();
    JobSystemFree(stack, kMemThread);
}
