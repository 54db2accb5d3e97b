#include "EngineScriptingAPI/Objects/TransformLogging.h"

#include "EngineScriptingAPI/Logging/Debug.h"

namespace ZuvevEngine
{
    namespace Detail
    {
        void LogWarning(const char* message, Object* context) { Debug::LogWarning(Vu2Rid::NewString(message), context); }
        void LogError(const char* message, Object* context) { Debug::LogError(Vu2Rid::NewString(message), context); }
    }
}
