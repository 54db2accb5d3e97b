#pragma once
// ZuvevEngine.ILogger: a log handler that also takes plain messages; the
// operations Debug calls.

#include "EngineScriptingAPI/Logging/ILogHandler.h"

namespace ZuvevEngine
{
    class ILogger : public System::Object
    {
        VU2RID_CLASS(ILogger, System::Object)
    public:
        // Log (kind, message)
        static constexpr Vu2Rid::InterfaceMethod<void(LogType, System::Object*)> Log{"Log", 0};
        // Log (kind, message, context or null)
        static constexpr Vu2Rid::InterfaceMethod<void(LogType, System::Object*, ZuvevEngine::Object*)> LogWithContext{"Log", 1};
    };
}
