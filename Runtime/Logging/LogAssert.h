#pragma once
// The engine's message sink: every error, warning, log line and assertion
// failure goes through DebugStringToFile; console output through printf_console.
//
// Any thread. Logging never fails toward its caller and never stops the
// process; a message logged while the same thread is already logging (from a
// handler, a callback or an allocator inside the sink) is dropped. The sink
// itself allocates nothing unless a preprocessor is installed.

#include <cstdarg>
#include <string>

enum LogType
{
    LogType_Error = 0,
    LogType_Assert = 1,
    LogType_Warning = 2,
    LogType_Log = 3,
    LogType_Exception = 4,
    LogType_Debug = 5,    // plain console output that is none of the above
};

// Bits of the mode word passed with every message.
enum LogMessageFlags
{
    kError = 1 << 0,
    kAssert = 1 << 1,
    kLog = 1 << 2,
    kFatal = 1 << 4,              // added to internal-limit errors
    kAssetImportError = 1 << 6,
    kAssetImportWarning = 1 << 7,
    kScriptingError = 1 << 8,
    kScriptingWarning = 1 << 9,
    kScriptingLog = 1 << 10,
    kScriptCompileError = 1 << 11,
    kScriptCompileWarning = 1 << 12,
    kStickyError = 1 << 13,
    kMayIgnoreLineNumber = 1 << 14,  // added to every message of a script's log call
    kReportBug = 1 << 15,         // added to the out-of-memory report
    kScriptingException = 1 << 17,
    kGraphicsShaderError = 1 << 18,
    kErrorClass20 = 1 << 20,
    kScriptingAssertion = 1 << 21,
};

// How much stack trace goes with messages; set once at start-up.
enum StackTraceLogType
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,  // the default
    kStackTraceLogFull = 2,
};

// The sink. errorNum is 0 for engine messages; instanceID names the object the
// message is about (0 for none). identifier and entryCallback carry no behaviour here.
void DebugStringToFile(const char* message, int errorNum, const char* file, int line, int mode,
                       int instanceID = 0, int identifier = 0, void* entryCallback = nullptr);

// The second stage, for callers whose stack traces are already processed.
// A null stack trace is "none"; an empty one still counts as given.
void DebugStringToFilePostprocessedStacktrace(const char* message, const char* strippedStackTrace,
                                              const char* fullStackTrace, int errorNum, const char* file, int line,
                                              int mode, int instanceID = 0, int identifier = 0,
                                              void* entryCallback = nullptr);

// The classification of a mode word (first match wins: exception, error,
// assert, warning, else log).
LogType LogTypeFromMode(int mode);
// The mode of a script's log call of the given type.
int ScriptLogTypeToMode(LogType type);

// Rewrites file and line and supplies the two stack traces of each message.
// Called on the logging thread, before the message is classified.
typedef void (*LogPreprocessor)(const char* message, std::string& strippedStackTrace, std::string& fullStackTrace,
                                int errorNum, std::string& file, int* line, int mode, int instanceID);
// Installs the one preprocessor (null removes it). Start-up only.
void RegisterLogPreprocessor(LogPreprocessor preprocessor);

void SetStackTraceLogType(StackTraceLogType type);
StackTraceLogType GetStackTraceLogType();

// A handler sees every console entry first; returning false swallows it.
typedef bool (*LogEntryHandler)(LogType type, const char* format, va_list args);
void SetLogEntryHandler(LogEntryHandler handler);

// What the sink was given for the message it is writing on this thread, for
// a log-entry handler to read while it runs; all zero for console output that
// does not come from the sink (printf_console and the like).
struct LogEntryContext
{
    int mode = 0;
    int instanceID = 0;
    int identifier = 0;
};
LogEntryContext GetCurrentLogEntryContext();

void printf_console(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printf_consolev(LogType type, const char* format, va_list args);
void InternalLogConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InternalWarningConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InternalAssertConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InternalErrorConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Clean handlers receive each logged message once, without file, line or
// stack trace. Their return value is ignored. At most kMaxCleanLogHandlers;
// false when full or already added. Add them at start-up.
enum { kMaxCleanLogHandlers = 8 };
bool AddCleanLogEntryHandler(LogEntryHandler handler);
// Passes the entry to each clean handler in turn.
void CleanLogHandler(LogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Forgets every clean handler; the last step of engine cleanup.
void ReleaseLogHandlers();

// Prints a long text line by line, cutting lines longer than maxLineLength
// (1,023 for -1 or any other value below 1).
void DebugTextLineByLine(const char* text, int maxLineLength = -1);

#define ZUVEV_LOG_AT(message, mode) DebugStringToFile((message), 0, __FILE__, __LINE__, (mode))
#define ErrorString(message) ZUVEV_LOG_AT(message, kError)
#define WarningString(message) ZUVEV_LOG_AT(message, kScriptingWarning)
#define LogString(message) ZUVEV_LOG_AT(message, kLog)

// Contracts between our own functions: checked in debug builds only.
#if defined(NDEBUG)
#define AssertMsg(condition, message) do { (void)sizeof(condition); } while (0)
#else
#define AssertMsg(condition, message) \
    do { if (!(condition)) DebugStringToFile((message), 0, __FILE__, __LINE__, kAssert); } while (0)
#endif
#define Assert(condition) AssertMsg(condition, "Assertion failed on expression: '" #condition "'")
