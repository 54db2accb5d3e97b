#pragma once
// ZuvevEngine.Logger: filters log entries by kind and enabled state and hands
// those that pass to its handler (an ILogHandler). A message object is turned
// into text here and passed as the single argument of the format "{0}", so
// it is never read as a format. A plain script class, not an engine object.
//
// The property accessors and IsLogTypeAllowed are virtual; the logger's own
// operations read its state only through them, so a subclass may change it.
// A null handler raises NullReferenceException on the first entry that
// passes the filter.

#include "EngineScriptingAPI/Logging/ILogger.h"

namespace ZuvevEngine
{
    class Logger : public System::Object
    {
        VU2RID_CLASS(Logger, System::Object)
    public:
        System::Object* m_LogHandler;  // an ILogHandler
        bool m_LogEnabled;
        LogType m_FilterLogType;

        // Enabled, filter Log: every kind passes.
        void Ctor(System::Object* logHandler);

        virtual System::Object* get_logHandler() { return m_LogHandler; }
        virtual void set_logHandler(System::Object* value) { m_LogHandler = value; }
        virtual bool get_logEnabled() { return m_LogEnabled; }
        virtual void set_logEnabled(bool value) { m_LogEnabled = value; }
        virtual LogType get_filterLogType() { return m_FilterLogType; }
        virtual void set_filterLogType(LogType value) { m_FilterLogType = value; }

        // False while disabled; else Exception always, other kinds when the
        // filter is at least as large.
        virtual bool IsLogTypeAllowed(LogType logType);
        // A placeholder text for null, else the message's own text.
        static System::String* GetString(System::Object* message);

        void Log(LogType logType, System::Object* message);
        void Log(LogType logType, System::Object* message, ZuvevEngine::Object* context);
        void LogFormat(LogType logType, ZuvevEngine::Object* context, System::String* format, Vu2Rid::ArrayOf<System::Object*> args);
        // Not filtered by kind: only a disabled logger drops it.
        void LogException(System::Exception* exception, ZuvevEngine::Object* context);
    };
}
