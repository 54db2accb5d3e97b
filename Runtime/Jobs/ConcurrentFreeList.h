#pragma once
// A lock-free pool of spare nodes on an AtomicStack. Any thread may allocate
// and return nodes; a warm pool allocates nothing.

#include <new>

#include "Runtime/Jobs/AtomicStack.h"
#include "Runtime/Jobs/JobSystemMemory.h"

template<typename T>
class ConcurrentFreeList
{
public:
    // Creates the stack and `count` spare nodes under `label` (16-byte aligned).
    ConcurrentFreeList(int count, MemLabelIdentifier label) : m_Stack(CreateAtomicStack()), m_Label(label)
    {
        for (int i = 0; i < count && m_Stack != nullptr; ++i)
        {
            T* node = NewNode();
            if (node == nullptr)
                break;
            m_Stack->Push(node);
        }
    }
    ~ConcurrentFreeList() { CleanUp(); }
    ConcurrentFreeList(const ConcurrentFreeList&) = delete;
    ConcurrentFreeList& operator=(const ConcurrentFreeList&) = delete;

    // A spare node, or a new one when none is left; null only when out of memory.
    T* Allocate()
    {
        AtomicNode* node = m_Stack != nullptr ? m_Stack->Pop() : nullptr;
        return node != nullptr ? static_cast<T*>(node) : NewNode();
    }
    // Returns a node for reuse.
    void Push(T* node) { m_Stack->Push(node); }

    // Frees every spare node and the stack. Nodes in use at that point are the
    // users' to free.
    void CleanUp()
    {
        if (m_Stack == nullptr)
            return;
        while (AtomicNode* node = m_Stack->Pop())
        {
            static_cast<T*>(node)->~T();
            JobSystemFree(node, m_Label);
        }
        DestroyAtomicStack(m_Stack);
        m_Stack = nullptr;
    }

private:
    T* NewNode()
    {
        void* memory = JobSystemAllocate(sizeof(T), m_Label);
        return memory != nullptr ? new (memory) T() : nullptr;
    }

    AtomicStack* m_Stack;
    MemLabelIdentifier m_Label;
};
