#include "Runtime/WebRequest/DownloadHandler/DownloadHandlerBuffer.h"

#include <cstring>

DownloadHandlerBuffer::DownloadHandlerBuffer()
    : m_Bytes(kMemWebRequest)
{
}

bool DownloadHandlerBuffer::OnReceiveData(const void* bytes, size_t count)
{
    Mutex::AutoLock lock(m_Mutex);
    size_t oldSize = m_Bytes.size();
    if (count == 0)
        return true;
    if (oldSize + count < oldSize || !m_Bytes.resize_uninitialized(oldSize + count, true))
        return false;
    memcpy(m_Bytes.data() + oldSize, bytes, count);
    m_TotalReceived += count;
    return true;
}

void DownloadHandlerBuffer::OnReceiveContentLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Announced = length;
    uint64_t ahead = length < uint64_t(kMaxReserveAhead) ? length : uint64_t(kMaxReserveAhead);
    // A failed reservation only means the buffer grows as the data arrives.
    m_Bytes.reserve(size_t(ahead));
}

const uint8_t* DownloadHandlerBuffer::GetBytes() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Bytes.data();
}

size_t DownloadHandlerBuffer::GetMemorySize() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Bytes.capacity();
}

size_t DownloadHandlerBuffer::GetLength() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Bytes.size();
}

uint64_t DownloadHandlerBuffer::GetTotalReceived() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_TotalReceived;
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsContentComplete())
        return 1.0F;
    Mutex::AutoLock lock(m_Mutex);
    if (m_Announced == 0)
        return 0.5F;
    double progress = double(m_Bytes.size()) / double(m_Announced);
    // A server that sends more than it announced is not past the end.
    return progress < 1.0 ? float(progress) : 1.0F;
}
