// ZuvevEngine.Application::SetLogCallbackDefined and the callback it installs.
#include "Runtime/Scripting/Bindings/LogCallbackBindings.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"

namespace
{
    void InvokeLogCallback(ScriptingMethodVu2Rid method, const char* message, const char* stackTrace, int logType, bool mainThread)
    {
        ScriptingInvocation invocation(method);
        ScriptingArguments& arguments = invocation.Arguments();
        arguments.AddString(message);
        arguments.AddString(stackTrace);
        arguments.AddInt(logType);
        arguments.AddBoolean(mainThread);
        invocation.Invoke();
    }
}

void LogCallbackImplementation(const char* message, const char* stackTrace, int logType, bool mainThread)
{
    ScriptingDomainPtr domain = scripting_domain_get();
    if (GetMonoManagerPtr() == nullptr || domain == nullptr)
        return;
    const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
    if (classes == nullptr || classes->callLogCallback.IsNull())
        return;
    if (scripting_thread_current() != nullptr)
    {
        InvokeLogCallback(classes->callLogCallback, message, stackTrace, logType, mainThread);
        return;
    }
    if (AttachScriptingThread(domain) == ThreadId())
        return;
    // The invocation and its arguments end before the thread leaves the runtime.
    InvokeLogCallback(classes->callLogCallback, message, stackTrace, logType, mainThread);
    DetachScriptingThread(scripting_thread_current());
}

static void Application_CUSTOM_SetLogCallbackDefined(bool defined)
{
    typedef CallbackArrayBase<void (*)(const char*, const char*, int, bool)> LogCallbacks;
    bool full = false;
    {
        std::lock_guard<std::mutex> lock(GetLogMessageCallbacksMutex());
        LogCallbacks& callbacks = GlobalCallbacks::Get().logMessage;
        if (!defined)
            callbacks.Unregister(&LogCallbackImplementation);
        else if (!callbacks.IsRegistered(&LogCallbackImplementation))
        {
            full = callbacks.GetNumRegistered() == (uint32_t)LogCallbacks::kMaxCallback;
            if (!full)
                callbacks.Register(&LogCallbackImplementation);
        }
    }
    // Logged outside the lock, which the log itself takes.
    if (full)
        DebugStringToFile("Callback registration failed. Increase kMaxCallback.", 0, __FILE__, __LINE__, kError | kFatal);
}

ZUVEV_BINDING(ZuvevEngine_Application_SetLogCallbackDefined, "ZuvevEngine.Application::SetLogCallbackDefined", &Application_CUSTOM_SetLogCallbackDefined)
