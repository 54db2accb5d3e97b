#include "Runtime/BaseClasses/GrowableBuffer.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    const int kGrowableBufferAlignment = 64;
}

GrowableBuffer::GrowableBuffer(const GrowableBuffer& other)
    : m_Data(nullptr), m_ReservedSize(0), m_UsedSize(0), m_Watermark(other.m_Watermark)
{
    if (other.m_ReservedSize == 0)
        return;
    m_Data = ZUVEV_MALLOC_ALIGNED(kMemUtility, other.m_ReservedSize, kGrowableBufferAlignment);
    if (m_Data == nullptr)
        return;
    m_ReservedSize = other.m_ReservedSize;
    m_UsedSize = other.m_UsedSize;
    std::memcpy(m_Data, other.m_Data, m_UsedSize);
}

GrowableBuffer::~GrowableBuffer()
{
    ZUVEV_FREE(kMemUtility, m_Data);
}

bool GrowableBuffer::Reserve(size_t size)
{
    if (size <= m_ReservedSize)
        return true;
    void* data = ZUVEV_REALLOC_ALIGNED(kMemUtility, m_Data, size, kGrowableBufferAlignment);
    if (data == nullptr)
        return false;
    m_Data = data;
    m_ReservedSize = size;
    return true;
}

bool GrowableBuffer::Append(const void* data, size_t size)
{
    if (size > ~(size_t)0 - m_UsedSize)
        return false;
    const size_t needed = m_UsedSize + size;
    if (needed > m_ReservedSize)
    {
        size_t grown = m_ReservedSize < 64 ? 64 : m_ReservedSize;
        while (grown < needed && grown <= ~(size_t)0 / 2)
            grown *= 2;
        if (!Reserve(grown < needed ? needed : grown))
            return false;
    }
    if (size != 0)
        std::memcpy(static_cast<char*>(m_Data) + m_UsedSize, data, size);
    m_UsedSize = needed;
    return true;
}
