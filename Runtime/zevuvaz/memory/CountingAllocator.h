#pragma once
// Test double: an allocator that serves from the labelled heap and records
// every live allocation, so a test can check that a Destroy function freed
// exactly what its Create function made, through the same allocator.

#include <cstddef>
#include <set>

#include "Runtime/zevuvaz/memory/Allocator.h"

namespace zevuvaz
{
namespace memory
{
class CountingAllocator final : public Allocator
{
public:
    ~CountingAllocator()
    {
        for (void* p : m_Live)
            m_Heap.Deallocate(p);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        ++allocations;
        if (size == 0)
            ++zeroSizeAllocations;
        void* p = m_Heap.Allocate(size, alignment);
        if (p != nullptr)
            m_Live.insert(p);
        return p;
    }
    void Deallocate(void* p) override
    {
        ++deallocations;
        if (p == nullptr)
            return;
        // A pointer this allocator did not make would be freed elsewhere.
        if (m_Live.erase(p) == 0)
            ++foreignDeallocations;
        else
            m_Heap.Deallocate(p);
    }
    size_t Live() const { return m_Live.size(); }

    int allocations = 0;
    int zeroSizeAllocations = 0;
    int deallocations = 0;
    int foreignDeallocations = 0;

private:
    ZevuvazAllocator m_Heap{kMemAnimation};
    std::set<void*> m_Live;
};
}
}
