#pragma once
// ZuvevEngine.DebugLogHandler: the default log handler. Formats the entry
// with the runtime's composite formatting (its FormatException for a format
// that does not fit its arguments, and then nothing is logged) and passes
// it, with its context, to the engine's log.

#include "EngineScriptingAPI/Logging/ILogHandler.h"

namespace ZuvevEngine
{
    class DebugLogHandler : public System::Object
    {
        VU2RID_CLASS(DebugLogHandler, System::Object)
    public:
        void LogFormat(LogType logType, ZuvevEngine::Object* context, System::String* format, Vu2Rid::ArrayOf<System::Object*> args);
        void LogException(System::Exception* exception, ZuvevEngine::Object* context);

        static void Internal_Log(LogType logType, System::String* message, ZuvevEngine::Object* context);
        static void Internal_LogException(System::Exception* exception, ZuvevEngine::Object* context);
    };
}
