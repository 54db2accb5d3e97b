#pragma once
// Where managed stack traces enter the log: the logging of a caught script
// exception, and the log preprocessor that adds the current managed stack to
// entries logged on the main thread. Both call the engine assembly's
// StackTraceUtility through the core table and skip what it lacks.
//
// Threads: the thread that caught the exception (attached); the preprocessor
// adds traces on the main thread only.

#include <string>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

struct StackTraceInfo
{
    std::string condition;
    std::string strippedStackTrace;
    std::string fullStackTrace;
    int errorNum = 0;
    std::string file;
    int line = 0;
};

// The mode word of a logged script exception.
enum { kScriptingExceptionLogMode = 0x20104 };

// Fills the record from the exception through
// StackTraceUtility.ExtractStringFromExceptionInternal; without that method
// the record stays as it was.
void scripting_stack_trace_info_for(ScriptingExceptionPtr exception, StackTraceInfo& info);

// Strips engine-internal frames through StackTraceUtility.PostprocessStacktrace;
// without it, or when it throws, the output stays as it was. The first call of
// the process first hands the project folder to SetProjectFolder.
void PostprocessStacktrace(const char* trace, std::string& strippedStackTrace);

// The log preprocessor that the script-assembly manager installs.
void ExtractStacktrace(const char* message, std::string& strippedStackTrace, std::string& fullStackTrace, int errorNum,
                       std::string& file, int* line, int mode, int instanceID);

namespace Scripting
{
    // Logs the exception (mode kScriptingExceptionLogMode) attributed to the
    // instance ID; a non-empty prefix leads the condition.
    void LogException(ScriptingExceptionPtr exception, int instanceID, const char* prefix);
}
