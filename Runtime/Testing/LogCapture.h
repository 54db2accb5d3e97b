#pragma once
// Collects every console entry written while it is alive, for tests that pin
// the exact text of engine messages. Only one may be alive at a time. Any
// thread may log while a test reads: every read takes the capture's lock and
// answers from a consistent copy.

#include <string>
#include <vector>

#include "Runtime/Logging/LogAssert.h"

class LogCapture
{
public:
    struct Entry
    {
        LogType type;
        std::string text;
        // What the sink was given with the message (0 for plain console output).
        int mode = 0;
        int instanceID = 0;
        int identifier = 0;
    };

    // passThrough: also write the entries to the console.
    explicit LogCapture(bool passThrough = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy: a thread that logs meanwhile never changes what the caller walks.
    std::vector<Entry> Entries() const;
    // All captured text in order.
    std::string Text() const;
    // True when any entry contains the fragment.
    bool Contains(const std::string& fragment) const;
    size_t Count(const std::string& fragment) const;
    void Clear();

private:
    static bool Handler(LogType type, const char* format, va_list args);

    std::vector<Entry> m_Entries;
    bool m_PassThrough;
};
