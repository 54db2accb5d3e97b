#include "EngineScriptingAPI/Objects/TransformLogging.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

namespace ZuvevEngine
{
    namespace
    {
        // The values of ZuvevEngine.LogType.
        constexpr int kLogTypeError = 0;
        constexpr int kLogTypeWarning = 2;

        void Log(int logType, const char* message, Object* context)
        {
            ZUVEV_INTERNAL_CALL(void (*)(int, ICallString, ScriptingObjectPtr),
                                "ZuvevEngine.DebugLogHandler::Internal_Log(ZuvevEngine.LogType,System.String,ZuvevEngine.Object)")(
                logType, Detail::Text(Vu2Rid::NewString(message)), Detail::Handle(context));
        }
    }

    namespace Detail
    {
        void LogWarning(const char* message, Object* context) { Log(kLogTypeWarning, message, context); }
        void LogError(const char* message, Object* context) { Log(kLogTypeError, message, context); }
    }
}
