#pragma once
// What the diagnostics and application classes need of script logging: the
// LogType enumeration and Debug.LogError. When the logging classes are in
// the assembly they are used; until then this stand-in defines the enum and
// logs an error straight through the engine's log internal call (no logger,
// no filter).

#if __has_include("EngineScriptingAPI/Logging/Debug.h")
#include "EngineScriptingAPI/Logging/Debug.h"
#define ZUVEV_LOGGING_STAND_IN 0
#else
#define ZUVEV_LOGGING_STAND_IN 1
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    // The kinds of a log entry, numbered as the engine's log assigns them.
    enum class LogType : int32_t
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    };

    namespace LoggingStandIn
    {
        void LogError(System::Object* message);
        void RegisterLogType(Vu2RidImage* image);
    }
}
#endif

namespace ZuvevEngine::Diagnostics
{
    inline void LogError(System::Object* message)
    {
#if ZUVEV_LOGGING_STAND_IN
        LoggingStandIn::LogError(message);
#else
        Debug::LogError(message);
#endif
    }
}
