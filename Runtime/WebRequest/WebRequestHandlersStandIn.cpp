#include "Runtime/WebRequest/WebRequestHandlersStandIn.h"

#include <cstring>

#include "Runtime/Utilities/Word.h"

void UploadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void DownloadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

UploadHandlerRaw::UploadHandlerRaw(const void* bytes, size_t length)
    : m_Bytes(kMemWebRequest)
{
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    m_Bytes.assign(first, first + length);
}

float UploadHandlerRaw::GetProgress() const
{
    if (m_Bytes.empty())
        return 1.0F;
    return float(double(GetBytesSent()) / double(m_Bytes.size()));
}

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
    return true;
}

void DownloadHandlerBuffer::OnReceiveContentLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Reserved = length;
    uint64_t ahead = length < uint64_t(kMaxReserveAhead) ? length : uint64_t(kMaxReserveAhead);
    // A failed reservation only means the buffer grows as the data arrives.
    m_Bytes.reserve(size_t(ahead));
}

void DownloadHandlerBuffer::OnCompleteContent()
{
    Mutex::AutoLock lock(m_Mutex);
    m_ContentComplete = true;
}

const uint8_t* DownloadHandlerBuffer::GetBytes() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Bytes.data();
}

size_t DownloadHandlerBuffer::GetLength() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Bytes.size();
}

bool DownloadHandlerBuffer::IsContentComplete() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ContentComplete;
}

float DownloadHandlerBuffer::GetProgress() const
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_ContentComplete)
        return 1.0F;
    if (m_Reserved == 0)
        return 0.5F;
    double progress = double(m_Bytes.size()) / double(m_Reserved);
    // A server that sends more than it announced is not past the end.
    return progress < 1.0 ? float(progress) : 1.0F;
}

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return StrICmp(a.c_str(), b.c_str()) < 0;
}

HeaderHelper::HeaderHelper(const std::map<std::string, std::string>& headers)
    : m_Headers(headers.begin(), headers.end())
{
}

std::string HeaderHelper::GetHeader(const std::string& name) const
{
    HeaderMap::const_iterator found = m_Headers.find(name);
    return found == m_Headers.end() ? std::string() : found->second;
}

std::string HeaderHelper::GetAllHeaders() const
{
    std::string text;
    for (const auto& header : m_Headers)
    {
        text += header.first;
        text += ": ";
        text += header.second;
        text += "\r\n";
    }
    return text;
}

namespace
{
std::string Trimmed(const std::string& text, size_t begin, size_t end)
{
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}
}

void HeaderHelper::SetAllHeaders(const std::string& text)
{
    m_Headers.clear();
    HeaderMap::iterator last = m_Headers.end();
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text[start] == ' ' || text[start] == '\t')
        {
            std::string more = Trimmed(text, start, end);
            if (last != m_Headers.end() && !more.empty())
                last->second += (last->second.empty() ? "" : " ") + more;
        }
        else
        {
            size_t colon = text.find(':', start);
            last = m_Headers.end();
            if (colon != std::string::npos && colon < end)
            {
                std::string name = Trimmed(text, start, colon);
                std::string value = Trimmed(text, colon + 1, end);
                if (!name.empty())
                {
                    auto inserted = m_Headers.emplace(name, value);
                    if (!inserted.second)
                        inserted.first->second += ", " + value;
                    last = inserted.first;
                }
            }
        }
        start = end + 1;
    }
}

void ResponseHelper::SetResponse(long statusCode, const std::string& headerLines)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Status.SetStatusCode(statusCode);
    m_Headers.SetAllHeaders(headerLines);
}

long ResponseHelper::GetStatusCode() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Status.GetStatusCode();
}

std::string ResponseHelper::GetAllHeaders() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Headers.GetAllHeaders();
}

std::string ResponseHelper::GetHeader(const std::string& name) const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Headers.GetHeader(name);
}
