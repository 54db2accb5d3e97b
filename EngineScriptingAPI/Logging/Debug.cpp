#include "EngineScriptingAPI/Logging/Debug.h"

#include "EngineScriptingAPI/Attributes/DefaultValueAttribute.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/DebugLogHandler.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "Runtime/Math/Vector3.h"

namespace ZuvevEngine
{
    Logger* Debug::s_Logger = nullptr;

    Logger* Debug::DefaultLogger()
    {
        if (s_Logger == nullptr)
            s_Logger = Vu2Rid::New<Logger>(Vu2Rid::New<DebugLogHandler>());
        return s_Logger;
    }

    System::Object* Debug::get_logger() { return DefaultLogger(); }

    namespace
    {
        Vu2Rid::InterfaceRef<ILogger> TheLogger() { return Vu2Rid::AsInterface<ILogger>(Debug::get_logger()); }
    }

    void Debug::Log(System::Object* message) { TheLogger().Call(ILogger::Log, LogType::Log, message); }
    void Debug::LogWarning(System::Object* message) { TheLogger().Call(ILogger::Log, LogType::Warning, message); }
    void Debug::LogWarning(System::Object* message, ZuvevEngine::Object* context)
    {
        TheLogger().Call(ILogger::LogWithContext, LogType::Warning, message, context);
    }
    void Debug::LogError(System::Object* message) { TheLogger().Call(ILogger::Log, LogType::Error, message); }
    void Debug::LogError(System::Object* message, ZuvevEngine::Object* context)
    {
        TheLogger().Call(ILogger::LogWithContext, LogType::Error, message, context);
    }
    void Debug::LogException(System::Exception* exception) { LogException(exception, nullptr); }
    void Debug::LogException(System::Exception* exception, ZuvevEngine::Object* context)
    {
        Vu2Rid::AsInterface<ILogHandler>(get_logger()).Call(ILogHandler::LogException, exception, context);
    }

    void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest)
    {
        ZUVEV_INTERNAL_CALL(void (*)(const Vector3f*, const Vector3f*, const void*, float, bool),
                            "ZuvevEngine.Debug::INTERNAL_CALL_DrawLine(ZuvevEngine.Vector3&,ZuvevEngine.Vector3&,ZuvevEngine.Color&,System.Single,System.Boolean)")(
            reinterpret_cast<const Vector3f*>(&start), reinterpret_cast<const Vector3f*>(&end), &color, duration, depthTest);
    }

    void Debug::DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest)
    {
        DrawLine(start, start + dir, color, duration, depthTest);
    }

    bool Debug::get_isDebugBuild() { return ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.Debug::get_isDebugBuild()")(); }

    void RegisterLoggingClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterEnum<LogType>(image, nameSpace, "LogType",
                                      {{"Error", LogType::Error},
                                       {"Assert", LogType::Assert},
                                       {"Warning", LogType::Warning},
                                       {"Log", LogType::Log},
                                       {"Exception", LogType::Exception}});
        Vu2Rid::RegisterInterface<ILogHandler>(image, nameSpace, "ILogHandler");
        Vu2Rid::RegisterInterface<ILogger>(image, nameSpace, "ILogger");
        Vu2Rid::RegisterClass<Logger>(image, nameSpace, "Logger");
        Vu2Rid::RegisterClass<DebugLogHandler>(image, nameSpace, "DebugLogHandler");
        Vu2Rid::RegisterClass<Debug>(image, nameSpace, "Debug");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::ILogHandler)
{
    c.Abstract(LogFormat);
    c.Abstract(LogException);
}
VU2RID_DESCRIBE(ZuvevEngine::ILogger)
{
    c.Abstract(Log);
    c.Abstract(LogWithContext);
    c.Implements<ZuvevEngine::ILogHandler>();
}
VU2RID_DESCRIBE(ZuvevEngine::Debug)
{
    using ZuvevEngine::Color;
    using ZuvevEngine::DefaultValueAttribute;
    using ZuvevEngine::Vector3;
    VU2RID_STATIC_FIELD(s_Logger);
    VU2RID_METHOD(get_logger);
    c.Method<static_cast<void (*)(System::Object*)>(&Self::Log)>("Log");
    c.Method<static_cast<void (*)(System::Object*)>(&Self::LogWarning)>("LogWarning");
    c.Method<static_cast<void (*)(System::Object*, ZuvevEngine::Object*)>(&Self::LogWarning)>("LogWarning");
    c.Method<static_cast<void (*)(System::Object*)>(&Self::LogError)>("LogError");
    c.Method<static_cast<void (*)(System::Object*, ZuvevEngine::Object*)>(&Self::LogError)>("LogError");
    c.Method<static_cast<void (*)(System::Exception*)>(&Self::LogException)>("LogException");
    c.Method<static_cast<void (*)(System::Exception*, ZuvevEngine::Object*)>(&Self::LogException)>("LogException");
    c.Method<static_cast<void (*)(Vector3, Vector3, Color, float, bool)>(&Self::DrawLine)>("DrawLine")
        .ParameterAttribute<DefaultValueAttribute>(2, "Color.white")
        .ParameterAttribute<DefaultValueAttribute>(3, "0.0f")
        .ParameterAttribute<DefaultValueAttribute>(4, "true");
    c.Method<static_cast<void (*)(Vector3, Vector3, Color, float)>(&Self::DrawLine)>("DrawLine");
    c.Method<static_cast<void (*)(Vector3, Vector3, Color)>(&Self::DrawLine)>("DrawLine");
    c.Method<static_cast<void (*)(Vector3, Vector3)>(&Self::DrawLine)>("DrawLine");
    c.Method<static_cast<void (*)(Vector3, Vector3, Color, float, bool)>(&Self::DrawRay)>("DrawRay")
        .ParameterAttribute<DefaultValueAttribute>(2, "Color.white")
        .ParameterAttribute<DefaultValueAttribute>(3, "0.0f")
        .ParameterAttribute<DefaultValueAttribute>(4, "true");
    c.Method<static_cast<void (*)(Vector3, Vector3, Color, float)>(&Self::DrawRay)>("DrawRay");
    c.Method<static_cast<void (*)(Vector3, Vector3, Color)>(&Self::DrawRay)>("DrawRay");
    c.Method<static_cast<void (*)(Vector3, Vector3)>(&Self::DrawRay)>("DrawRay");
    VU2RID_METHOD(get_isDebugBuild);
}
