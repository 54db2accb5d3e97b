#include "Runtime/Logging/LogAssert.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogMainThread.h"

namespace
{
    std::atomic<LogEntryHandler> s_LogEntryHandler{nullptr};
    std::atomic<LogPreprocessor> s_Preprocessor{nullptr};
    std::atomic<int> s_StackTraceLogType{kStackTraceLogScriptOnly};
    std::atomic<LogEntryHandler> s_CleanLogHandlers[kMaxCleanLogHandlers];
    std::atomic<LogIsMainThreadQuery*> s_IsMainThread{nullptr};

    // Per thread, and trivially initialised so that it works from inside the
    // allocators and before any static constructor has run.
    thread_local bool gRecursionLock = false;
    // Set while the log-entry handler runs, so that a handler writing to the
    // console itself is not handed its own output again.
    thread_local bool t_InsideEntryHandler = false;
    // The message the sink is writing on this thread (GetCurrentLogEntryContext).
    thread_local int t_EntryMode = 0;
    thread_local int t_EntryInstanceID = 0;
    thread_local int t_EntryIdentifier = 0;

    bool IsMainThread()
    {
        LogIsMainThreadQuery* query = s_IsMainThread.load(std::memory_order_relaxed);
        return query != nullptr && query();
    }

    void WriteConsole(LogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteConsole(LogType type, const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        printf_consolev(type, format, args);
        va_end(args);
    }

    // The console writer: log, warning, assert, else error.
    LogType ConsoleWriterFromMode(int mode)
    {
        if (mode & (kLog | kScriptingLog))
            return LogType_Log;
        if (mode & (kAssetImportWarning | kScriptingWarning))
            return LogType_Warning;
        if (mode & (kAssert | kScriptingAssertion))
            return LogType_Assert;
        return LogType_Error;
    }
}

LogType LogTypeFromMode(int mode)
{
    if (mode & kScriptingException)
        return LogType_Exception;
    if (mode & (kError | kFatal | kAssetImportError | kScriptingError | kScriptCompileError | kStickyError | kErrorClass20))
        return LogType_Error;
    if (mode & (kAssert | kScriptingAssertion))
        return LogType_Assert;
    if (mode & (kAssetImportWarning | kScriptingWarning | kScriptCompileWarning))
        return LogType_Warning;
    return LogType_Log;
}

int ScriptLogTypeToMode(LogType type)
{
    switch (type)
    {
        case LogType_Error: return kMayIgnoreLineNumber | kScriptingError;
        case LogType_Warning: return kMayIgnoreLineNumber | kScriptingWarning;
        case LogType_Log: return kMayIgnoreLineNumber | kScriptingLog;
        case LogType_Exception: return kMayIgnoreLineNumber | kScriptingException;
        case LogType_Assert:
        default: return kMayIgnoreLineNumber | kScriptingAssertion;
    }
}

void RegisterLogPreprocessor(LogPreprocessor preprocessor)
{
    s_Preprocessor.store(preprocessor);
}

void SetStackTraceLogType(StackTraceLogType type)
{
    s_StackTraceLogType.store(type);
}

StackTraceLogType GetStackTraceLogType()
{
    return (StackTraceLogType)s_StackTraceLogType.load();
}

void DebugStringToFile(const char* message, int errorNum, const char* file, int line, int mode,
                       int instanceID, int identifier, void* entryCallback)
{
    // Checked here already: a preprocessor that logs would otherwise call
    // itself without end.
    if (gRecursionLock)
        return;
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    std::string strippedStackTrace;
    std::string fullStackTrace;
    std::string fileCopy;
    if (LogPreprocessor preprocessor = s_Preprocessor.load())
    {
        fileCopy = file;
        gRecursionLock = true;
        preprocessor(message, strippedStackTrace, fullStackTrace, errorNum, fileCopy, &line, mode, instanceID);
        gRecursionLock = false;
        file = fileCopy.c_str();
    }
    if (GetStackTraceLogType() == kStackTraceLogNone)
    {
        strippedStackTrace.clear();
        fullStackTrace.clear();
    }
    DebugStringToFilePostprocessedStacktrace(message, strippedStackTrace.c_str(), fullStackTrace.c_str(), errorNum,
                                             file, line, mode, instanceID, identifier, entryCallback);
}

void DebugStringToFilePostprocessedStacktrace(const char* message, const char* strippedStackTrace,
                                              const char* fullStackTrace, int errorNum, const char* file, int line,
                                              int mode, int instanceID, int identifier, void* /*entryCallback*/)
{
    if (gRecursionLock)
        return;
    gRecursionLock = true;
    t_EntryMode = mode;
    t_EntryInstanceID = instanceID;
    t_EntryIdentifier = identifier;
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    const LogType logType = LogTypeFromMode(mode);
    CallbackArray<const char*, const char*, int, bool> logCallbacks;
    {
        std::lock_guard<std::mutex> lock(GetLogMessageCallbacksMutex());
        logCallbacks = GlobalCallbacks::Get().logMessage;
    }
    logCallbacks.Invoke(message, strippedStackTrace != nullptr ? strippedStackTrace : "",
                      (int)logType, IsMainThread());

    if (errorNum != 0)
        CleanLogHandler(logType, "%s (Error: %d)\n\n", message, errorNum);
    else
        CleanLogHandler(logType, "%s\n\n", message);

    // The full text is the message, then a newline and the full stack trace
    // when one is given. It is written as its two parts, so nothing is
    // allocated here.
    const char* separator = fullStackTrace != nullptr ? "\n" : "";
    const char* stackTrace = fullStackTrace != nullptr ? fullStackTrace : "";
    const bool multiLine = fullStackTrace != nullptr || std::strchr(message, '\n') != nullptr;
    const LogType writer = ConsoleWriterFromMode(mode);
    if (errorNum != 0)
    {
        if (multiLine)
            WriteConsole(writer, "%s%s%s \n(Error: %i Filename: %s Line: %i)\n\n", message, separator, stackTrace, errorNum, file, line);
        else
            WriteConsole(writer, "%s (Error: %i Filename: %s Line: %i)\n", message, errorNum, file, line);
    }
    else if (GetStackTraceLogType() != kStackTraceLogNone || (mode & (kScriptingError | kScriptingWarning)))
    {
        if (multiLine)
            WriteConsole(writer, "%s%s%s \n(Filename: %s Line: %i)\n\n", message, separator, stackTrace, file, line);
        else
            WriteConsole(writer, "%s (Filename: %s Line: %i)\n", message, file, line);
    }
    else
    {
        WriteConsole(writer, "%s\n", message);
    }
    t_EntryMode = 0;
    t_EntryInstanceID = 0;
    t_EntryIdentifier = 0;
    gRecursionLock = false;
}

LogEntryContext GetCurrentLogEntryContext()
{
    LogEntryContext context;
    context.mode = t_EntryMode;
    context.instanceID = t_EntryInstanceID;
    context.identifier = t_EntryIdentifier;
    return context;
}

void SetLogIsMainThreadQuery(LogIsMainThreadQuery* query)
{
    s_IsMainThread.store(query, std::memory_order_relaxed);
}

void SetLogEntryHandler(LogEntryHandler handler)
{
    s_LogEntryHandler.store(handler);
}

void printf_consolev(LogType type, const char* format, va_list args)
{
    LogEntryHandler handler = s_LogEntryHandler.load();
    if (handler != nullptr && !t_InsideEntryHandler)
    {
        va_list copy;
        va_copy(copy, args);
        t_InsideEntryHandler = true;
        const bool passOn = handler(type, format, copy);
        t_InsideEntryHandler = false;
        va_end(copy);
        if (!passOn)
            return;
    }
    FILE* console = stdout;
    if (console == nullptr)
        return;
    std::vfprintf(console, format, args);
    std::fflush(console);
}

void printf_console(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printf_consolev(LogType_Debug, format, args);
    va_end(args);
}

#define DEFINE_CONSOLE_WRITER(name, type) \
    void name(const char* format, ...)     \
    {                                      \
        va_list args;                      \
        va_start(args, format);            \
        printf_consolev(type, format, args); \
        va_end(args);                      \
    }
DEFINE_CONSOLE_WRITER(InternalLogConsole, LogType_Log)
DEFINE_CONSOLE_WRITER(InternalWarningConsole, LogType_Warning)
DEFINE_CONSOLE_WRITER(InternalAssertConsole, LogType_Assert)
DEFINE_CONSOLE_WRITER(InternalErrorConsole, LogType_Error)
#undef DEFINE_CONSOLE_WRITER

bool AddCleanLogEntryHandler(LogEntryHandler handler)
{
    if (handler == nullptr)
        return false;
    for (std::atomic<LogEntryHandler>& slot : s_CleanLogHandlers)
        if (slot.load() == handler)
            return false;
    for (std::atomic<LogEntryHandler>& slot : s_CleanLogHandlers)
    {
        LogEntryHandler expected = nullptr;
        if (slot.compare_exchange_strong(expected, handler))
            return true;
    }
    return false;
}

void CleanLogHandler(LogType type, const char* format, ...)
{
    for (std::atomic<LogEntryHandler>& slot : s_CleanLogHandlers)
    {
        LogEntryHandler handler = slot.load();
        if (handler == nullptr)
            continue;
        va_list args;
        va_start(args, format);
        handler(type, format, args);
        va_end(args);
    }
}

void ReleaseLogHandlers()
{
    for (std::atomic<LogEntryHandler>& slot : s_CleanLogHandlers)
        slot.store(nullptr);
}

void DebugTextLineByLine(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    // A limit below 1 could never make progress; it means the default.
    const size_t limit = maxLineLength < 1 ? 1023 : (size_t)maxLineLength;
    const char* p = text;
    while (*p == '\n' || *p == '\r')
        ++p;
    while (*p != 0)
    {
        size_t length = std::strcspn(p, "\n\r");
        const bool cut = length > limit;
        if (cut)
            length = limit;
        printf_console("%.*s\n", (int)length, p);
        p += length;
        if (!cut)
            while (*p == '\n' || *p == '\r')
                ++p;
    }
}
