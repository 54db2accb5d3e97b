#include "EngineScriptingAPI/Logging/Logger.h"

namespace ZuvevEngine
{
    namespace
    {
        Vu2Rid::InterfaceRef<ILogHandler> HandlerOf(System::Object* handler)
        {
            if (handler == nullptr)
                Vu2Rid::RaiseNullReference();
            Vu2Rid::InterfaceRef<ILogHandler> found = Vu2Rid::AsInterface<ILogHandler>(handler);
            if (!found)
                Vu2Rid::Detail::RaiseInvalidCast(handler, Vu2Rid::ClassOf<ILogHandler>());
            return found;
        }
    }

    void Logger::Ctor(System::Object* logHandler)
    {
        set_logHandler(logHandler);
        set_logEnabled(true);
        set_filterLogType(LogType::Log);
    }

    bool Logger::IsLogTypeAllowed(LogType logType)
    {
        if (!get_logEnabled())
            return false;
        return logType == LogType::Exception || get_filterLogType() >= logType;
    }

    System::String* Logger::GetString(System::Object* message)
    {
        return message != nullptr ? message->ToString() : Vu2Rid::NewString("Null");
    }

    void Logger::Log(LogType logType, System::Object* message) { Log(logType, message, nullptr); }

    void Logger::Log(LogType logType, System::Object* message, ZuvevEngine::Object* context)
    {
        if (!IsLogTypeAllowed(logType))
            return;
        System::Object* handler = get_logHandler();
        Vu2Rid::ArrayOf<System::Object*> arguments = Vu2Rid::ArrayOf<System::Object*>::New(1);
        arguments[0] = GetString(message);
        HandlerOf(handler).Call(ILogHandler::LogFormat, logType, context, Vu2Rid::NewString("{0}"), arguments);
    }

    void Logger::LogFormat(LogType logType, ZuvevEngine::Object* context, System::String* format, Vu2Rid::ArrayOf<System::Object*> args)
    {
        if (IsLogTypeAllowed(logType))
            HandlerOf(get_logHandler()).Call(ILogHandler::LogFormat, logType, context, format, args);
    }

    void Logger::LogException(System::Exception* exception, ZuvevEngine::Object* context)
    {
        if (get_logEnabled())
            HandlerOf(get_logHandler()).Call(ILogHandler::LogException, exception, context);
    }
}

VU2RID_DESCRIBE(ZuvevEngine::Logger)
{
    VU2RID_PRIVATE_FIELD(m_LogHandler);
    VU2RID_PRIVATE_FIELD(m_LogEnabled);
    VU2RID_PRIVATE_FIELD(m_FilterLogType);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_logHandler);
    VU2RID_VIRTUAL(set_logHandler);
    VU2RID_VIRTUAL(get_logEnabled);
    VU2RID_VIRTUAL(set_logEnabled);
    VU2RID_VIRTUAL(get_filterLogType);
    VU2RID_VIRTUAL(set_filterLogType);
    VU2RID_VIRTUAL(IsLogTypeAllowed);
    VU2RID_METHOD(GetString);
    c.Method<static_cast<void (Self::*)(ZuvevEngine::LogType, System::Object*)>(&Self::Log)>("Log");
    c.Method<static_cast<void (Self::*)(ZuvevEngine::LogType, System::Object*, ZuvevEngine::Object*)>(&Self::Log)>("Log");
    VU2RID_METHOD(LogFormat);
    VU2RID_METHOD(LogException);
    c.Implements<ZuvevEngine::ILogger>();
}
