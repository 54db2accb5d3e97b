#include "Runtime/Allocator/TLSAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Mutex.h"

__thread BaseAllocator* m_UniqueThreadAllocator = nullptr;

namespace
{
    // Guards the table of per-thread allocators. Made on first use, so it exists
    // whenever the first thread binds an allocator, static constructors included.
    Mutex& g_AllocatorTableLock()
    {
        static Mutex lock;
        return lock;
    }
}

template<class UnderlyingAllocator>
int TLSAllocator<UnderlyingAllocator>::s_NumberOfInstances = 0;

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name)
    : BaseAllocator(name)
{
    if (s_NumberOfInstances != 0)
        DebugStringToFile("Only one instance of the TLS allocator is allowed because of TLS implementation", 0, "", __LINE__, kError);
    ++s_NumberOfInstances;
}

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    --s_NumberOfInstances;
}

template<class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Allocate(size_t size, int align)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator ? allocator->Allocate(size, align) : nullptr;
}

template<class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Reallocate(void* p, size_t size, int align)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator ? allocator->Reallocate(p, size, align) : nullptr;
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* p)
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator ? allocator->TryDeallocate(p) : false;
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::Deallocate(void* p)
{
    TryDeallocate(p);
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::Contains(const void* p) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator ? allocator->Contains(p) : false;
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetPtrSize(const void* p) const
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    return allocator ? allocator->GetPtrSize(p) : 0;
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::IsAssigned() const
{
    return GetCurrentAllocator() != nullptr;
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::FrameMaintenance(bool cleanup)
{
    if (UnderlyingAllocator* allocator = GetCurrentAllocator())
        allocator->FrameMaintenance(cleanup);
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadInitialize(BaseAllocator* allocator)
{
    m_UniqueThreadAllocator = allocator;
    Mutex::AutoLock lock(g_AllocatorTableLock());
    for (UnderlyingAllocator*& slot : m_ThreadTempAllocators)
        if (slot == nullptr)
        {
            slot = static_cast<UnderlyingAllocator*>(allocator);
            return;
        }
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* allocator = GetCurrentAllocator();
    if (allocator == nullptr)
        return;
    m_UniqueThreadAllocator = nullptr;
    {
        Mutex::AutoLock lock(g_AllocatorTableLock());
        for (UnderlyingAllocator*& slot : m_ThreadTempAllocators)
            if (slot == allocator)
                slot = nullptr;
    }
    ZUVEV_DELETE(allocator, kMemManager);
}

template<class UnderlyingAllocator>
template<typename Getter>
size_t TLSAllocator<UnderlyingAllocator>::SumOverThreads(Getter get) const
{
    // Under the table lock: a thread ending meanwhile destroys its allocator.
    Mutex::AutoLock lock(g_AllocatorTableLock());
    size_t sum = 0;
    for (UnderlyingAllocator* allocator : m_ThreadTempAllocators)
        if (allocator)
            sum += get(*allocator);
    return sum;
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetAllocatedMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& a) { return a.GetAllocatedMemorySize(); });
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetReservedMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& a) { return a.GetReservedMemorySize(); });
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetBookKeepingMemorySize() const
{
    return SumOverThreads([](const UnderlyingAllocator& a) { return a.GetBookKeepingMemorySize(); });
}

template class TLSAllocator<StackAllocator>;
