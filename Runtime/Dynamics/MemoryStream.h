#pragma once
// A growable byte stream in memory: the cooker writes into it and the kit's
// mesh creation reads back from it. With a buffer it reads that buffer
// without owning it; without one it allocates and owns its storage.
// Threads: one stream per thread.

#include "Platform/Physics3D/PhysX.h"

#include <cstdint>

class MemoryStream : public physx::PxOutputStream, public physx::PxInputStream
{
public:
    // buffer non-null: read size bytes of it, borrowed. Null: own size bytes
    // (16-byte aligned, the File label), empty so far.
    MemoryStream(uint8_t* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Appends count bytes, growing the buffer by 4 KiB (2 × count for larger
    // writes) when they would reach its end; returns count.
    physx::PxU32 write(const void* src, physx::PxU32 count) override;
    // Copies up to count bytes from the read position: an owning stream ends
    // at what was written, a borrowed one at its size. Returns the bytes read.
    physx::PxU32 read(void* dest, physx::PxU32 count) override;

    const uint8_t* GetData() const { return m_Buffer; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }

private:
    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Length = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
