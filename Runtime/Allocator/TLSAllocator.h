#pragma once
// The thread-local router behind "TempAlloc": each thread that ran
// ThreadInitialize has its own allocator of type UnderlyingAllocator, reached
// without a lock. A 128-slot table lists them for the statistics. Only one
// instance may exist (the thread-local key is process-wide).

#include "Runtime/Allocator/BaseAllocator.h"

// The process-wide thread-local key of the router; constant-initialised, so
// reading it never allocates (GNU __thread: no initialisation wrapper at all).
extern __thread BaseAllocator* m_UniqueThreadAllocator;

template<class UnderlyingAllocator>
class TLSAllocator final : public BaseAllocator
{
public:
    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    bool IsAssigned() const override;
    bool CheckIntegrity() override { return true; }

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;

    // Binds allocator (an UnderlyingAllocator) to the calling thread.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Unbinds and destroys the calling thread's allocator (released with label "Manager").
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // The calling thread's allocator, or null.
    UnderlyingAllocator* GetCurrentAllocator() const { return static_cast<UnderlyingAllocator*>(m_UniqueThreadAllocator); }

private:
    enum { kMaxThreadTempAllocators = 128 };
    template<typename Getter>
    size_t SumOverThreads(Getter get) const;

    UnderlyingAllocator* m_ThreadTempAllocators[kMaxThreadTempAllocators] = {};
    static int s_NumberOfInstances;

};

class StackAllocator;
extern template class TLSAllocator<StackAllocator>;
