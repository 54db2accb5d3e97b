#pragma once
// ZuvevEngine.ILogHandler: what receives a log entry once a logger let it
// pass. Callers hold a handler as System::Object* and call it through
// Vu2Rid::AsInterface<ILogHandler>.

#include "EngineScriptingAPI/Logging/LogType.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine
{
    class ILogHandler : public System::Object
    {
        VU2RID_CLASS(ILogHandler, System::Object)
    public:
        // (kind, context or null, format, format arguments)
        static constexpr Vu2Rid::InterfaceMethod<void(LogType, ZuvevEngine::Object*, System::String*, Vu2Rid::ArrayOf<System::Object*>)> LogFormat{
            "LogFormat", 0};
        // (exception, context or null)
        static constexpr Vu2Rid::InterfaceMethod<void(System::Exception*, ZuvevEngine::Object*)> LogException{"LogException", 1};
    };
}
