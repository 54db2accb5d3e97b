#include "Platform/Substance/Testing/SubstanceFailures.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "Platform/Substance/SubstancePrivate.h"

namespace
{
    struct Injected
    {
        unsigned int code;
        int count;
    };
    std::atomic<bool> s_Any{false};
    std::mutex s_Lock;
    std::map<std::string, Injected>& Table()
    {
        static std::map<std::string, Injected> table;
        return table;
    }
}

namespace SubstanceTesting
{
void FailNext(const char* call, unsigned int code, int count)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    Table()[call] = {code, count};
    s_Any.store(true);
}

void Reset()
{
    std::lock_guard<std::mutex> lock(s_Lock);
    Table().clear();
    s_Any.store(false);
}
}

namespace SubstanceDetail
{
unsigned int InjectedFailure(const char* call)
{
    if (!s_Any.load(std::memory_order_relaxed))
        return 0;
    std::lock_guard<std::mutex> lock(s_Lock);
    auto it = Table().find(call);
    if (it == Table().end() || it->second.count <= 0)
        return 0;
    const unsigned int code = it->second.code;
    if (--it->second.count == 0)
        Table().erase(it);
    return code;
}
}
