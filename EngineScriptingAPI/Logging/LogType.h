#pragma once
// ZuvevEngine.LogType: the kind of a log entry, the engine's log kinds by
// number. A smaller value is more severe; Exception passes every filter.

#include <cstdint>

namespace ZuvevEngine
{
    enum class LogType : int32_t
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    };
}
