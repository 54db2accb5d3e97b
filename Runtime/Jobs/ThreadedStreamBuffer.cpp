#include "Runtime/Jobs/ThreadedStreamBuffer.h"

#include <chrono>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/AtomicList.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
    const uint32_t kStreamingMarker = 1234;

    uint32_t RoundUp(uint32_t value, uint32_t alignment)
    {
        return alignment > 1 ? (value + alignment - 1) & ~(alignment - 1) : value;
    }

    // Positions wrap; only their difference counts, and a negative one is 0.
    uint32_t ClampedDifference(uint32_t a, uint32_t b, uint32_t limit)
    {
        int32_t difference = (int32_t)(a - b);
        if (difference < 0)
            return 0;
        return (uint32_t)difference < limit ? (uint32_t)difference : limit;
    }

    double SleepOn(Semaphore* semaphore)
    {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        semaphore->WaitForSignal();
        return (float)std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

ThreadedStreamBuffer::ThreadedStreamBuffer()
    : m_Mode(kModeReadOnly), m_Buffer(nullptr), m_BufferSize(0), m_GrowStepSize(8192), m_MaxSpinCount(10000),
      m_ReadSemaphore(nullptr), m_WriteSemaphore(nullptr), m_NeedsReadSignal(0), m_NeedsWriteSignal(0),
      m_ReadWaitTime(0.0), m_WriteWaitTime(0.0)
{
    Clear();
}

ThreadedStreamBuffer::ThreadedStreamBuffer(Mode mode, uint32_t size) : ThreadedStreamBuffer()
{
    Create(mode, size);
}

void ThreadedStreamBuffer::Clear()
{
    m_ReadPosShared.store(0);
    m_WritePosShared.store(0);
    m_ReadPos = m_ReadBufferEnd = m_ReadLapStart = 0;
    m_WritePos = m_WriteBufferEnd = m_WriteLapStart = 0;
    m_NeedsReadSignal.store(0);
    m_NeedsWriteSignal.store(0);
}

void ThreadedStreamBuffer::Create(Mode mode, uint32_t size)
{
    Destroy();
    m_Mode = mode;
    if (size > 0)
    {
        m_Buffer = static_cast<char*>(ZUVEV_MALLOC_ALIGNED(kMemUtility, size, 64));
        m_BufferSize = m_Buffer != nullptr ? size : 0;
    }
    m_WriteBufferEnd = m_BufferSize;
    if (mode == kModeThreaded)
    {
        m_ReadSemaphore = ZUVEV_NEW(Semaphore, kMemUtility)();
        m_WriteSemaphore = ZUVEV_NEW(Semaphore, kMemUtility)();
    }
}

void ThreadedStreamBuffer::CreateReadOnly(const void* memory, uint32_t size)
{
    Destroy();
    m_Mode = kModeReadOnly;
    m_Buffer = static_cast<char*>(const_cast<void*>(memory));
    m_BufferSize = size;
    m_ReadBufferEnd = size;
    m_WritePosShared.store(size);
}

void ThreadedStreamBuffer::Destroy()
{
    if (m_Buffer != nullptr && m_Mode != kModeReadOnly)
        ZUVEV_FREE(kMemUtility, m_Buffer);
    m_Buffer = nullptr;
    m_BufferSize = 0;
    Clear();
    if (m_Mode == kModeThreaded)
    {
        ZUVEV_DELETE(m_ReadSemaphore, kMemUtility);
        ZUVEV_DELETE(m_WriteSemaphore, kMemUtility);
    }
    m_Mode = kModeReadOnly;
}

void ThreadedStreamBuffer::ResetGrowable()
{
    m_ReadPos = m_ReadLapStart = 0;
    m_WritePos = m_WriteLapStart = 0;
    m_ReadPosShared.store(0);
    m_WritePosShared.store(0);
    m_WriteBufferEnd = m_BufferSize;
}

uint32_t ThreadedStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_WritePos : m_BufferSize;
}

void ThreadedStreamBuffer::UpdateWriteBufferEnd(uint32_t readPosShared)
{
    m_WriteBufferEnd = ClampedDifference(m_BufferSize + readPosShared, m_WriteLapStart, m_BufferSize);
}

void ThreadedStreamBuffer::UpdateReadBufferEnd(uint32_t writePosShared)
{
    m_ReadBufferEnd = ClampedDifference(writePosShared, m_ReadLapStart, m_BufferSize);
}

bool ThreadedStreamBuffer::HandleWriteOverflow(uint32_t& pos, uint32_t& end)
{
    if (m_Mode == kModeGrowable)
    {
        uint32_t grow = end - pos > m_GrowStepSize ? end - pos : m_GrowStepSize;
        if (grow > UINT32_MAX - m_BufferSize)
        {
            ErrorString("ThreadedStreamBuffer: growable buffer would exceed 4 GiB");
            return false;
        }
        char* grown = static_cast<char*>(ZUVEV_REALLOC_ALIGNED(kMemUtility, m_Buffer, m_BufferSize + grow, 16));
        if (grown == nullptr)
        {
            ErrorString("ThreadedStreamBuffer: could not grow the buffer");
            return false;
        }
        m_Buffer = grown;
        m_BufferSize += grow;
        m_WriteBufferEnd = m_BufferSize;
        return true;
    }
    if (m_Mode != kModeThreaded || end - pos > m_BufferSize)
    {
        ErrorString("ThreadedStreamBuffer: the item can never fit into the buffer");
        return false;
    }
    if (end > m_BufferSize)
    {
        end -= pos;
        pos = 0;
        m_WritePos = 0;
        m_WriteLapStart += m_BufferSize;
    }
    uint32_t readPosShared = m_ReadPosShared.load();
    UpdateWriteBufferEnd(readPosShared);
    for (int spin = 0; end > m_WriteBufferEnd && spin < m_MaxSpinCount; ++spin)
    {
        AtomicList::Relax();
        readPosShared = m_ReadPosShared.load();
        UpdateWriteBufferEnd(readPosShared);
    }
    while (end > m_WriteBufferEnd)
    {
        m_NeedsReadSignal.fetch_add(1);
        if (m_ReadPosShared.load() != readPosShared)
            SendReadSignal();  // the wait below returns at once
        // Wake a reader that sleeps waiting for data, so both never sleep at once.
        SendWriteSignal();
        m_WriteWaitTime += SleepOn(m_ReadSemaphore);
        readPosShared = m_ReadPosShared.load();
        UpdateWriteBufferEnd(readPosShared);
    }
    return true;
}

bool ThreadedStreamBuffer::HandleReadOverflow(uint32_t& pos, uint32_t& end)
{
    if (end - pos > m_BufferSize)
    {
        ErrorString("ThreadedStreamBuffer: the item can never fit into the buffer");
        return false;
    }
    if (m_Mode == kModeThreaded && end > m_BufferSize)
    {
        end -= pos;
        pos = 0;
        m_ReadPos = 0;
        m_ReadLapStart += m_BufferSize;
    }
    uint32_t writePosShared = m_WritePosShared.load();
    UpdateReadBufferEnd(writePosShared);
    if (m_Mode != kModeThreaded)
    {
        // Nothing more can arrive: there is no writer to wait for.
        if (end > m_ReadBufferEnd)
        {
            ErrorString("ThreadedStreamBuffer: read beyond the data in the buffer");
            return false;
        }
        return true;
    }
    for (int spin = 0; end > m_ReadBufferEnd && spin < m_MaxSpinCount; ++spin)
    {
        AtomicList::Relax();
        writePosShared = m_WritePosShared.load();
        UpdateReadBufferEnd(writePosShared);
    }
    while (end > m_ReadBufferEnd)
    {
        m_NeedsWriteSignal.fetch_add(1);
        if (m_WritePosShared.load() != writePosShared)
            SendWriteSignal();
        SendReadSignal();
        m_ReadWaitTime += SleepOn(m_WriteSemaphore);
        writePosShared = m_WritePosShared.load();
        UpdateReadBufferEnd(writePosShared);
    }
    return true;
}

void* ThreadedStreamBuffer::GetWriteDataPointer(uint32_t size, uint32_t alignment)
{
    uint32_t pos = RoundUp(m_WritePos, alignment);
    uint32_t end = pos + size;
    if (end < pos || (end > m_WriteBufferEnd && !HandleWriteOverflow(pos, end)))
        return nullptr;
    m_WritePos = end;
    return m_Buffer + pos;
}

const void* ThreadedStreamBuffer::GetReadDataPointer(uint32_t size, uint32_t alignment)
{
    uint32_t pos = RoundUp(m_ReadPos, alignment);
    uint32_t end = pos + size;
    if (end < pos || (end > m_ReadBufferEnd && !HandleReadOverflow(pos, end)))
        return nullptr;
    m_ReadPos = end;
    return m_Buffer + pos;
}

void ThreadedStreamBuffer::WriteSubmitData()
{
    // A sequentially consistent exchange is the barrier on both sides of the store.
    m_WritePosShared.exchange(m_WriteLapStart + m_WritePos);
    SendWriteSignal();
}

void ThreadedStreamBuffer::ReadReleaseData()
{
    m_ReadPosShared.exchange(m_ReadLapStart + m_ReadPos);
    SendReadSignal();
}

void ThreadedStreamBuffer::SendWriteSignal()
{
    int expected = 1;
    if (m_NeedsWriteSignal.compare_exchange_strong(expected, 0))
        m_WriteSemaphore->Signal();
}

void ThreadedStreamBuffer::SendReadSignal()
{
    int expected = 1;
    if (m_NeedsReadSignal.compare_exchange_strong(expected, 0))
        m_ReadSemaphore->Signal();
}

bool ThreadedStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (chunkSize == 0)
    {
        ErrorString("ThreadedStreamBuffer: streaming needs a chunk size above 0");
        return false;
    }
    if (!WriteValueType<uint32_t>(size))
        return false;
    const uint32_t granule = alignment > 4 ? alignment : 4;
    for (uint32_t offset = 0; offset < size; offset += chunkSize)
    {
        uint32_t length = size - offset < chunkSize ? size - offset : chunkSize;
        uint32_t pos = alignment > 4 ? RoundUp(m_WritePos, alignment) : m_WritePos;
        uint32_t end = pos + RoundUp(length, granule);
        if (end > m_WriteBufferEnd && !HandleWriteOverflow(pos, end))
            return false;
        m_WritePos = end;
        memcpy(m_Buffer + pos, static_cast<const char*>(data) + offset, length);
        if (!WriteValueType<uint32_t>(kStreamingMarker))
            return false;
        WriteSubmitData();
    }
    WriteSubmitData();
    return true;
}

bool ThreadedStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    if (chunkSize == 0)
    {
        ErrorString("ThreadedStreamBuffer: streaming needs a chunk size above 0");
        return false;
    }
    if (ReadValueType<uint32_t>() == nullptr)  // the size item; the argument is used
        return false;
    const uint32_t granule = alignment > 4 ? alignment : 4;
    for (uint32_t offset = 0; offset < size; offset += chunkSize)
    {
        uint32_t length = size - offset < chunkSize ? size - offset : chunkSize;
        uint32_t pos = alignment > 4 ? RoundUp(m_ReadPos, alignment) : m_ReadPos;
        uint32_t end = pos + RoundUp(length, granule);
        if (end > m_ReadBufferEnd && !HandleReadOverflow(pos, end))
            return false;
        m_ReadPos = end;
        if (destination != nullptr)
            memcpy(static_cast<char*>(destination) + offset, m_Buffer + pos, length);
        if (ReadValueType<uint32_t>() == nullptr)  // the marker
            return false;
        ReadReleaseData();
    }
    return true;
}
