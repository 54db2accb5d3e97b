#pragma once
// The transform wrappers' log entries, with an engine object as context: the
// engine's script log call, as the default log handler makes it.

namespace ZuvevEngine
{
    class Object;

    namespace Detail
    {
        void LogWarning(const char* message, Object* context);
        void LogError(const char* message, Object* context);
    }
}
