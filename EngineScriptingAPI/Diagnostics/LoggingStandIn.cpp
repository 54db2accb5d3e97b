#include "EngineScriptingAPI/Diagnostics/LoggingStandIn.h"

#if ZUVEV_LOGGING_STAND_IN
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace ZuvevEngine::LoggingStandIn
{
    void LogError(System::Object* message)
    {
        System::String* text = message != nullptr ? message->ToString() : Vu2Rid::NewString("Null");
        ZUVEV_INTERNAL_CALL(void (*)(int, ICallString, ScriptingObjectPtr),
                            "ZuvevEngine.DebugLogHandler::Internal_Log(ZuvevEngine.LogType,System.String,ZuvevEngine.Object)")(
            static_cast<int>(LogType::Error), Detail::Text(text), nullptr);
    }

    void RegisterLogType(Vu2RidImage* image)
    {
        Vu2Rid::RegisterEnum<LogType>(image, "ZuvevEngine", "LogType",
                                      {{"Error", LogType::Error},
                                       {"Assert", LogType::Assert},
                                       {"Warning", LogType::Warning},
                                       {"Log", LogType::Log},
                                       {"Exception", LogType::Exception}});
    }
}
#endif
