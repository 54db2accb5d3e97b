#include "Runtime/Scripting/ScriptingStackTrace.h"

#include <atomic>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Threads/Thread.h"

namespace
{
    std::atomic<bool> s_ProjectFolderSet{false};

    std::string UTF8Of(ScriptingObjectPtr string)
    {
        return std::string(scripting_cpp_string_for(static_cast<ScriptingStringPtr>(string)).c_str());
    }
}

void PostprocessStacktrace(const char* trace, std::string& strippedStackTrace)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (!s_ProjectFolderSet.exchange(true) && !core.setProjectFolder.IsNull())
    {
        ScriptingInvocation setFolder(core.setProjectFolder);
        setFolder.Arguments().AddString("VU2RIDTOBEIMPLEMENTED");
        setFolder.Invoke();
    }
    if (core.postprocessStacktrace.IsNull())
        return;
    ScriptingInvocation postprocess(core.postprocessStacktrace);
    postprocess.Arguments().AddString(trace);
    postprocess.Arguments().AddBoolean(true);
    postprocess.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = postprocess.Invoke(&exception);
    if (exception != nullptr)
    {
        printf_console("Failed to postprocess stacktrace\n");
        return;
    }
    strippedStackTrace = UTF8Of(result);
}

void scripting_stack_trace_info_for(ScriptingExceptionPtr exception, StackTraceInfo& info)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (core.extractStringFromExceptionInternal.IsNull())
        return;
    ScriptingStringPtr message = nullptr;
    ScriptingStringPtr stackTrace = nullptr;
    ScriptingInvocation extract(core.extractStringFromExceptionInternal);
    extract.Arguments().AddObject(exception);
    extract.Arguments().AddStruct(&message);
    extract.Arguments().AddStruct(&stackTrace);
    extract.logException = false;
    ScriptingExceptionPtr second = nullptr;
    extract.Invoke(&second);
    if (second != nullptr)
    {
        const std::string text = std::string("Couldn't extract exception string from exception (another exception of class '") +
                                 scripting_class_get_name(scripting_object_get_class(second)) +
                                 "' was thrown while processing the stack trace)";
        DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, kError);
        return;
    }
    if (message != nullptr)
        info.condition = UTF8Of(message);
    if (stackTrace != nullptr)
        info.fullStackTrace = UTF8Of(stackTrace);
    PostprocessStacktrace(info.fullStackTrace.c_str(), info.strippedStackTrace);
    info.errorNum = 0;
    info.file = "currently not available on vu2rid";
    info.line = -1;
}

namespace Scripting
{
    void LogException(ScriptingExceptionPtr exception, int instanceID, const char* prefix)
    {
        StackTraceInfo info;
        scripting_stack_trace_info_for(exception, info);
        if (prefix != nullptr && prefix[0] != '\0')
            info.condition.insert(0, prefix);
        DebugStringToFilePostprocessedStacktrace(info.condition.c_str(), info.strippedStackTrace.c_str(), info.fullStackTrace.c_str(),
                                                 info.errorNum, info.file.c_str(), info.line, kScriptingExceptionLogMode, instanceID);
    }
}

void ExtractStacktrace(const char*, std::string& strippedStackTrace, std::string& fullStackTrace, int, std::string& file, int* line,
                       int mode, int)
{
    if (!Thread::CurrentThreadIsMainThread() || (mode & 0x40000) != 0 || scripting_thread_current() == nullptr)
        return;
    ScriptingClassPtr utility = scripting_class_from_fullname("ZuvevEngine.dll", "ZuvevEngine", "StackTraceUtility");
    if (utility == nullptr)
        return;
    ScriptingMethodVu2Rid extract = scripting_class_get_method_from_name(utility, "ExtractStackTrace", 0);
    if (extract.IsNull())
        return;
    ScriptingInvocation invocation(extract);
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr trace = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        printf_console("Failed to extract vu2rid stacktrace from Log message\n");
        return;
    }
    fullStackTrace = UTF8Of(trace);
    if (fullStackTrace.empty())
        return;
    if ((mode & kMayIgnoreLineNumber) == 0)
    {
        char location[64];
        snprintf(location, sizeof(location), " line %d]", line != nullptr ? *line : 0);
        fullStackTrace = fullStackTrace + "\n[" + file + location;
    }
    PostprocessStacktrace(fullStackTrace.c_str(), strippedStackTrace);
}
