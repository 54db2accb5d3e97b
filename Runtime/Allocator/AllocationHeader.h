#pragma once
// The size header in front of blocks that the default allocator and the pool
// heap's large blocks take from the system heap:
//   raw | padding (0xAA bytes, its length in the 4 bytes below the word) | 64-bit word | user block
// The word holds (size << 1) | 1 when there is padding.

#include <cstddef>
#include <cstdint>
#include <cstring>

class AllocationSizeHeader
{
public:
    // Bytes to request from the system for a block of size at alignment align.
    static size_t RawSize(size_t size, int align) { return size + (size_t)align - 1 + sizeof(uint64_t); }

    // The padding that makes raw + padding + 8 a multiple of align.
    static size_t PaddingFor(const void* raw, int align)
    {
        return ((size_t)align - 1) & (0 - (uintptr_t)raw - sizeof(uint64_t));
    }

    // The user pointer of a block of raw at alignment align (Init writes its header).
    static void* UserFor(void* raw, int align) { return static_cast<uint8_t*>(raw) + PaddingFor(raw, align) + sizeof(uint64_t); }

    // Writes the header for a block of size bytes into raw; returns the user pointer.
    static void* Init(void* raw, size_t size, int align)
    {
        size_t padding = PaddingFor(raw, align);
        uint8_t* user = static_cast<uint8_t*>(raw) + padding + sizeof(uint64_t);
        if (padding > 0)
        {
            // The system heap's 16-byte alignment makes 8 the usual padding: one store.
            if (padding == sizeof(uint64_t))
            {
                const uint64_t fill = 0xAAAAAAAAAAAAAAAAull;
                std::memcpy(raw, &fill, sizeof(fill));
            }
            else
                std::memset(raw, 0xAA, padding);
            uint32_t length = (uint32_t)padding;
            std::memcpy(user - sizeof(uint64_t) - sizeof(uint32_t), &length, sizeof(length));
        }
        uint64_t word = ((uint64_t)size << 1) | (padding > 0 ? 1u : 0u);
        std::memcpy(user - sizeof(uint64_t), &word, sizeof(word));
        return user;
    }

    static uint64_t Word(const void* user)
    {
        uint64_t word;
        std::memcpy(&word, static_cast<const uint8_t*>(user) - sizeof(uint64_t), sizeof(word));
        return word;
    }

    static size_t GetSize(const void* user) { return (size_t)(Word(user) >> 1); }

    static size_t GetPadding(const void* user)
    {
        if ((Word(user) & 1) == 0)
            return 0;
        uint32_t length;
        std::memcpy(&length, static_cast<const uint8_t*>(user) - sizeof(uint64_t) - sizeof(uint32_t), sizeof(length));
        return length;
    }

    static void* GetRaw(void* user) { return static_cast<uint8_t*>(user) - GetPadding(user) - sizeof(uint64_t); }
};
