#pragma once
// The layer's side of the call journal (Platform/Metal/Testing): when a
// journal is installed, each encoded call is recorded as one line.

#include <atomic>
#include <string>

namespace mtl
{
    using JournalSink = void (*)(const std::string& line);
    void SetJournalSink(JournalSink sink);
    extern std::atomic<JournalSink> g_JournalSink;

    inline bool JournalOn() { return g_JournalSink.load(std::memory_order_relaxed) != nullptr; }
    void JournalRecord(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
