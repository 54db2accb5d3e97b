#pragma once
// ZuvevEngine.Debug: script logging and debug lines. Every message goes
// through one default Logger over a DebugLogHandler, made on first use and
// kept for the process; scripts change logging through that logger's
// properties (another logHandler, a filter), never by replacing it.
//
// Threads: the main thread.

#include "EngineScriptingAPI/Logging/Logger.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Math/Vector3.h"

namespace ZuvevEngine
{
    class Debug : public System::Object
    {
        VU2RID_CLASS(Debug, System::Object)
    public:
        static Logger* s_Logger;

        // The default logger, as an ILogger.
        static System::Object* get_logger();

        static void Log(System::Object* message);
        static void LogWarning(System::Object* message);
        static void LogWarning(System::Object* message, ZuvevEngine::Object* context);
        static void LogError(System::Object* message);
        static void LogError(System::Object* message, ZuvevEngine::Object* context);
        static void LogException(System::Exception* exception);
        static void LogException(System::Exception* exception, ZuvevEngine::Object* context);

        // Defaults: white, 0 seconds, depth test on. The player draws nothing.
        static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
        static void DrawLine(Vector3 start, Vector3 end, Color color, float duration) { DrawLine(start, end, color, duration, true); }
        static void DrawLine(Vector3 start, Vector3 end, Color color) { DrawLine(start, end, color, 0.0F, true); }
        static void DrawLine(Vector3 start, Vector3 end) { DrawLine(start, end, Color::get_white(), 0.0F, true); }
        // The line from start to start + dir.
        static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest);
        static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration) { DrawRay(start, dir, color, duration, true); }
        static void DrawRay(Vector3 start, Vector3 dir, Color color) { DrawRay(start, dir, color, 0.0F, true); }
        static void DrawRay(Vector3 start, Vector3 dir) { DrawRay(start, dir, Color::get_white(), 0.0F, true); }

        static bool get_isDebugBuild();

    private:
        static Logger* DefaultLogger();
    };

    // Registers LogType, the two log interfaces, Logger, DebugLogHandler and Debug.
    void RegisterLoggingClasses(Vu2RidImage* image, const char* nameSpace);
}
