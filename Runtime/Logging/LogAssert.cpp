#include "Runtime/Logging/LogAssert.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
    std::atomic<LogEntryHandler> s_LogEntryHandler{nullptr};
    thread_local bool t_InsideLog = false;
}

LogType LogTypeFromMode(int mode)
{
    if (mode & kScriptingException)
        return LogType_Exception;
    if (mode & 0x102951)
        return LogType_Error;
    if (mode & 0x200002)
        return LogType_Assert;
    if (mode & 0x1280)
        return LogType_Warning;
    return LogType_Log;
}

static LogType ConsoleWriterFromMode(int mode)
{
    if (mode & 0x404)
        return LogType_Log;
    if (mode & 0x280)
        return LogType_Warning;
    if (mode & 0x200002)
        return LogType_Assert;
    return LogType_Error;
}

static void WriteConsole(LogType type, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(type, format, args);
    va_end(args);
}

void DebugStringToFile(const char* message, int errorNum, const char* file, int line, int mode,
                       int /*instanceID*/, int /*identifier*/, void* /*entryCallback*/)
{
    // A message logged while logging (from a handler) is dropped.
    if (t_InsideLog)
        return;
    t_InsideLog = true;
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    LogType writer = ConsoleWriterFromMode(mode);
    if (errorNum != 0)
        WriteConsole(writer, "%s (Error: %i Filename: %s Line: %i)\n", message, errorNum, file, line);
    else
        WriteConsole(writer, "%s (Filename: %s Line: %i)\n", message, file, line);
    t_InsideLog = false;
}

void SetLogEntryHandler(LogEntryHandler handler)
{
    s_LogEntryHandler.store(handler);
}

void printf_consolev(LogType type, const char* format, va_list args)
{
    if (LogEntryHandler handler = s_LogEntryHandler.load())
    {
        va_list copy;
        va_copy(copy, args);
        bool passOn = handler(type, format, copy);
        va_end(copy);
        if (!passOn)
            return;
    }
    std::vfprintf(stdout, format, args);
    std::fflush(stdout);
}

void printf_console(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Debug, format, args);
    va_end(args);
}
