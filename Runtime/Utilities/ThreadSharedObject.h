#pragma once
// Stand-in for the core's shared-object base until it exists: an atomic
// reference count that starts at 1. Any thread may add and release
// references; the last Release destroys the object and frees it with the
// label it was allocated with (ZUVEV_NEW).

#include <atomic>

#include "Runtime/Allocator/MemoryMacros.h"

class ThreadSharedObject
{
public:
    ThreadSharedObject() : m_RefCount(1) {}
    // Only Release destroys a shared object.
    virtual ~ThreadSharedObject() {}
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release(MemLabelIdentifier label)
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            ThreadSharedObject* self = this;
            ZUVEV_DELETE(self, label);
        }
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_RefCount;
};
