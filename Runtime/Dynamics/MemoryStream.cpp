#include "Runtime/Dynamics/MemoryStream.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <cstring>

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t size)
    : m_OwnsBuffer(buffer == nullptr)
    , m_Capacity(size)
    , m_Buffer(buffer)
{
    if (m_OwnsBuffer)
        m_Buffer = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemFile, size, 16));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        ZUVEV_FREE(kMemFile, m_Buffer);
}

physx::PxU32 MemoryStream::write(const void* src, physx::PxU32 count)
{
    if (uint64_t(m_Length) + count >= m_Capacity)
    {
        const uint32_t growth = count > 4096 ? 2 * count : 4096;
        const uint32_t capacity = m_Capacity + growth;
        uint8_t* grown = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemFile, capacity, 16));
        if (m_Length != 0)
            std::memcpy(grown, m_Buffer, m_Length);
        if (m_OwnsBuffer)
            ZUVEV_FREE(kMemFile, m_Buffer);
        m_Buffer = grown;
        m_Capacity = capacity;
        m_OwnsBuffer = true;
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_Length, src, count);
    m_Length += count;
    return count;
}

physx::PxU32 MemoryStream::read(void* dest, physx::PxU32 count)
{
    // Past what an owning stream wrote its storage holds nothing yet.
    const uint32_t end = m_OwnsBuffer ? m_Length : m_Capacity;
    const uint32_t left = end > m_ReadPosition ? end - m_ReadPosition : 0;
    if (count > left)
        count = left;
    if (count != 0)
        std::memcpy(dest, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    return count;
}
