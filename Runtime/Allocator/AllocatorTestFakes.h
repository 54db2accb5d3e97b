#pragma once
// Test allocators for pinning the manager's routing: one that counts calls and
// serves from its own buffer, and one that always fails.

#include <cstring>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"

class CountingFakeAllocator : public BaseAllocator
{
public:
    // Serves one block at a time from a buffer pre-filled with kFill.
    static constexpr unsigned char kFill = 0xEE;
    explicit CountingFakeAllocator(bool failAll = false, size_t capacity = 4096)
        : BaseAllocator("FAKE"), m_FailAll(failAll), m_Buffer(capacity + 64, kFill) {}

    void* Allocate(size_t size, int align) override
    {
        ++allocateCalls;
        if (m_FailAll || size > m_Buffer.size() - 64)
            return nullptr;
        uintptr_t base = ((uintptr_t)m_Buffer.data() + align - 1) & ~(uintptr_t)(align - 1);
        m_Live = reinterpret_cast<unsigned char*>(base);
        m_LiveSize = size;
        return m_Live;
    }
    void* Reallocate(void*, size_t, int) override { ++reallocateCalls; return nullptr; }
    void Deallocate(void* p) override { ++deallocateCalls; if (p == m_Live) m_Live = nullptr; }
    bool Contains(const void* p) const override { return p != nullptr && p == m_Live; }
    size_t GetPtrSize(const void*) const override { return m_LiveSize; }

    // Bytes from the block's start to the buffer's end.
    size_t BytesFromLiveBlock() const { return (size_t)(m_Buffer.data() + m_Buffer.size() - m_Live); }
    const unsigned char* LiveBlock() const { return m_Live; }

    int allocateCalls = 0;
    int reallocateCalls = 0;
    int deallocateCalls = 0;

private:
    bool m_FailAll;
    std::vector<unsigned char> m_Buffer;
    unsigned char* m_Live = nullptr;
    size_t m_LiveSize = 0;
};
