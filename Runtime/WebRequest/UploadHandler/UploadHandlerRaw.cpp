#include "Runtime/WebRequest/UploadHandler/UploadHandlerRaw.h"

#include <cstring>

UploadHandlerRaw::UploadHandlerRaw(const void* bytes, size_t length)
    : m_Bytes(kMemWebRequest)
{
    if (bytes != nullptr && length != 0)
    {
        const uint8_t* first = static_cast<const uint8_t*>(bytes);
        m_Bytes.assign(first, first + length);
    }
}

uint64_t UploadHandlerRaw::TransmitBytes(void* destination, size_t size, size_t count)
{
    if (m_Bytes.empty())
        return SIGNAL_ABORT;
    uint64_t sent = GetBytesSent();
    uint64_t left = GetNumBytesLeft();
    if (left == 0)
        return 0;
    // size × count, taken as what is left wherever the product would pass it (or overflow).
    uint64_t wanted = (size != 0 && count > left / size) ? left : uint64_t(size) * count;
    uint64_t copied = wanted < left ? wanted : left;
    memcpy(destination, m_Bytes.data() + sent, size_t(copied));
    m_Transmitted.store(sent + copied, std::memory_order_relaxed);
    return copied;
}

uint64_t UploadHandlerRaw::GetNumBytesLeft() const
{
    uint64_t sent = GetBytesSent();
    return sent < m_Bytes.size() ? m_Bytes.size() - sent : 0;
}

float UploadHandlerRaw::GetProgress() const
{
    if (m_Bytes.empty())
        return 1.0F;
    return float(double(GetBytesSent()) / double(m_Bytes.size()));
}
