// ZuvevEngine.Debug and ZuvevEngine.DebugLogHandler.
#include "Runtime/Scripting/Bindings/DebugBindings.h"

#include "Runtime/GameManagers/BuildSettings.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

int LogModeForScriptLogType(int logType)
{
    switch (logType)
    {
        case 0: return kMayIgnoreLineNumber | kScriptingError;
        case 2: return kMayIgnoreLineNumber | kScriptingWarning;
        case 3: return kMayIgnoreLineNumber | kScriptingLog;
        case 4: return kMayIgnoreLineNumber | kScriptingException;
        default: return kMayIgnoreLineNumber | kScriptingAssertion;
    }
}

static int InstanceIDOfContext(ScriptingObjectPtr context)
{
    return context != nullptr ? Scripting::GetInstanceIDFromScriptingWrapper(context) : 0;
}

static void DebugLogHandler_CUSTOM_Internal_Log(int logType, ICallString message, ScriptingObjectPtr context)
{
    const ZuvevStr text = message.AsUTF8();
    DebugStringToFile(text.c_str(), 0, __FILE__, __LINE__, LogModeForScriptLogType(logType), InstanceIDOfContext(context));
}
static void DebugLogHandler_CUSTOM_Internal_LogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context)
{
    Scripting::LogException(exception, InstanceIDOfContext(context), "");
}
static void Debug_CUSTOM_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*, const void*, float, bool) {}
static bool Debug_Get_Custom_PropIsDebugBuild() { return GetBuildSettings().isDebugBuild; }

ZUVEV_BINDING(ZuvevEngine_DebugLogHandler_Internal_Log, "ZuvevEngine.DebugLogHandler::Internal_Log", &DebugLogHandler_CUSTOM_Internal_Log)
ZUVEV_BINDING(ZuvevEngine_DebugLogHandler_Internal_LogException, "ZuvevEngine.DebugLogHandler::Internal_LogException", &DebugLogHandler_CUSTOM_Internal_LogException)
ZUVEV_BINDING(ZuvevEngine_Debug_INTERNAL_CALL_DrawLine, "ZuvevEngine.Debug::INTERNAL_CALL_DrawLine", &Debug_CUSTOM_INTERNAL_CALL_DrawLine)
ZUVEV_BINDING(ZuvevEngine_Debug_get_isDebugBuild, "ZuvevEngine.Debug::get_isDebugBuild", &Debug_Get_Custom_PropIsDebugBuild)
