#include "Platform/Audio/Testing/AudioKitTesting.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "Platform/Audio/AudioPrivate.h"

namespace
{
    std::atomic<bool> s_Active{false};
    std::mutex s_Lock;
    bool s_Journal = false;
    std::vector<std::string> s_Lines;
    std::map<std::string, std::pair<FMOD_RESULT, int>> s_Failures;
    std::atomic<int> s_FakeDrivers{-1};
    std::atomic<bool> s_FakeDriverListChanged{false};

    void UpdateActive() { s_Active.store(s_Journal || !s_Failures.empty(), std::memory_order_release); }
}

namespace FMOD_Testing
{
    void SetJournal(bool on)
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        s_Journal = on;
        s_Lines.clear();
        UpdateActive();
    }

    std::vector<std::string> TakeJournal()
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        std::vector<std::string> lines;
        lines.swap(s_Lines);
        return lines;
    }

    void FailNext(const char* call, FMOD_RESULT result, int count)
    {
        std::lock_guard<std::mutex> guard(s_Lock);
        if (count > 0)
            s_Failures[call] = {result, count};
        else
            s_Failures.erase(call);
        UpdateActive();
    }

    void ChangeDriverList(int count)
    {
        s_FakeDrivers.store(count, std::memory_order_release);
        s_FakeDriverListChanged.store(true, std::memory_order_release);
    }

    void Reset()
    {
        s_FakeDrivers.store(-1, std::memory_order_release);
        s_FakeDriverListChanged.store(false, std::memory_order_release);
        std::lock_guard<std::mutex> guard(s_Lock);
        s_Journal = false;
        s_Lines.clear();
        s_Failures.clear();
        UpdateActive();
    }
}

namespace FMOD
{
int FakeDriverCount() { return s_FakeDrivers.load(std::memory_order_acquire); }
bool TakeFakeDriverListChange() { return s_FakeDriverListChanged.exchange(false, std::memory_order_acq_rel); }

FMOD_RESULT KitCallHook(const char* call, const char* format, ...)
{
    if (!s_Active.load(std::memory_order_acquire))
        return FMOD_OK;
    std::lock_guard<std::mutex> guard(s_Lock);
    if (s_Journal)
    {
        char arguments[160] = "";
        va_list list;
        va_start(list, format);
        vsnprintf(arguments, sizeof arguments, format, list);
        va_end(list);
        s_Lines.push_back(arguments[0] != 0 ? std::string(call) + " " + arguments : std::string(call));
    }
    auto failure = s_Failures.find(call);
    if (failure == s_Failures.end())
        return FMOD_OK;
    const FMOD_RESULT result = failure->second.first;
    if (--failure->second.second <= 0)
        s_Failures.erase(failure);
    UpdateActive();
    return result;
}
}
