#pragma once
// The engine's message sink: every error, warning, log line and assertion
// failure goes through DebugStringToFile; console output through printf_console.

#include <cstdarg>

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
    kMayIgnoreLineNumber = 1 << 14,
    kReportBug = 1 << 15,         // added to the out-of-memory report
    kScriptingException = 1 << 17,
    kGraphicsShaderError = 1 << 18,
    kErrorClass20 = 1 << 20,
    kScriptingAssertion = 1 << 21,
};

// The sink. errorNum is 0 for engine messages; instanceID names the object the
// message is about (0 for none). identifier and entryCallback carry no behaviour here.
void DebugStringToFile(const char* message, int errorNum, const char* file, int line, int mode,
                       int instanceID = 0, int identifier = 0, void* entryCallback = nullptr);

LogType LogTypeFromMode(int mode);

// A handler sees every console entry first; returning false swallows it.
typedef bool (*LogEntryHandler)(LogType type, const char* format, va_list args);
void SetLogEntryHandler(LogEntryHandler handler);

void printf_console(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printf_consolev(LogType type, const char* format, va_list args);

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
