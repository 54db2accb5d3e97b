#pragma once
// The transform wrappers' log entries, with an engine object as context,
// through Debug (so the default logger's filter applies).

namespace ZuvevEngine
{
    class Object;

    namespace Detail
    {
        void LogWarning(const char* message, Object* context);
        void LogError(const char* message, Object* context);
    }
}
