#include "Runtime/Testing/LogCapture.h"

#include <cstdio>
#include <mutex>

namespace
{
    std::mutex s_CaptureMutex;
    LogCapture* s_ActiveCapture = nullptr;
}

LogCapture::LogCapture(bool passThrough)
    : m_PassThrough(passThrough)
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    s_ActiveCapture = this;
    SetLogEntryHandler(&LogCapture::Handler);
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    SetLogEntryHandler(nullptr);
    s_ActiveCapture = nullptr;
}

bool LogCapture::Handler(LogType type, const char* format, va_list args)
{
    char buffer[16384];
    vsnprintf(buffer, sizeof(buffer), format, args);
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    if (s_ActiveCapture == nullptr)
        return true;
    const LogEntryContext context = GetCurrentLogEntryContext();
    s_ActiveCapture->m_Entries.push_back(Entry{type, buffer, context.mode, context.instanceID, context.identifier});
    return s_ActiveCapture->m_PassThrough;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    return m_Entries;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(s_CaptureMutex);
    m_Entries.clear();
}

std::string LogCapture::Text() const
{
    std::string all;
    for (const Entry& entry : Entries())
        all += entry.text;
    return all;
}

bool LogCapture::Contains(const std::string& fragment) const
{
    return Count(fragment) != 0;
}

size_t LogCapture::Count(const std::string& fragment) const
{
    size_t count = 0;
    for (const Entry& entry : Entries())
        if (entry.text.find(fragment) != std::string::npos)
            ++count;
    return count;
}
