#include "EngineScriptingAPI/Logging/DebugLogHandler.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

namespace ZuvevEngine
{
    using Detail::Handle;

    void DebugLogHandler::LogFormat(LogType logType, ZuvevEngine::Object* context, System::String* format, Vu2Rid::ArrayOf<System::Object*> args)
    {
        Internal_Log(logType, System::String::Format(format, args), context);
    }

    void DebugLogHandler::LogException(System::Exception* exception, ZuvevEngine::Object* context) { Internal_LogException(exception, context); }

    void DebugLogHandler::Internal_Log(LogType logType, System::String* message, ZuvevEngine::Object* context)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int, ICallString, ScriptingObjectPtr),
                            "ZuvevEngine.DebugLogHandler::Internal_Log(ZuvevEngine.LogType,System.String,ZuvevEngine.Object)")(
            static_cast<int>(logType), Detail::Text(message), Handle(context));
    }

    void DebugLogHandler::Internal_LogException(System::Exception* exception, ZuvevEngine::Object* context)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingExceptionPtr, ScriptingObjectPtr),
                            "ZuvevEngine.DebugLogHandler::Internal_LogException(System.Exception,ZuvevEngine.Object)")(
            reinterpret_cast<ScriptingExceptionPtr>(exception), Handle(context));
    }
}

VU2RID_DESCRIBE(ZuvevEngine::DebugLogHandler)
{
    VU2RID_METHOD(LogFormat);
    VU2RID_METHOD(LogException);
    VU2RID_METHOD(Internal_Log);
    VU2RID_METHOD(Internal_LogException);
    c.Implements<ZuvevEngine::ILogHandler>();
}
