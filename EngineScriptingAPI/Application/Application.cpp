#include "EngineScriptingAPI/Application/Application.h"

#include <atomic>

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

VU2RID_DESCRIBE(ZuvevEngine::LogCallback) {}
VU2RID_DESCRIBE(ZuvevEngine::Application)
{
    VU2RID_STATIC_FIELD(s_LogCallbackHandler);
    VU2RID_STATIC_FIELD(s_LogCallbackHandlerThreaded);
    VU2RID_STATIC_FIELD(s_RegisteredLogCallback);
    VU2RID_METHOD(get_isPlaying);
    VU2RID_METHOD(get_isEditor);
    VU2RID_METHOD(get_platform);
    VU2RID_METHOD(get_persistentDataPath);
    VU2RID_METHOD(get_zuvevVersion);
    VU2RID_METHOD(OpenURL);
    VU2RID_METHOD(set_targetFrameRate);
    VU2RID_METHOD(get_systemLanguage);
    VU2RID_METHOD(get_internetReachability);
    VU2RID_METHOD(add_logMessageReceived);
    VU2RID_METHOD(remove_logMessageReceived);
    VU2RID_METHOD(add_logMessageReceivedThreaded);
    VU2RID_METHOD(remove_logMessageReceivedThreaded);
    VU2RID_METHOD(SetLogCallbackDefined);
    c.Method<static_cast<void (*)(ZuvevEngine::LogCallback*)>(&Self::RegisterLogCallback)>("RegisterLogCallback");
    c.Method<static_cast<void (*)(ZuvevEngine::LogCallback*, bool)>(&Self::RegisterLogCallback)>("RegisterLogCallback", false, kVu2RidMethodPrivate);
    VU2RID_PRIVATE_METHOD(CallLogCallback).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
}

namespace ZuvevEngine
{
    using Detail::String;
    using Detail::Text;

    LogCallback* Application::s_LogCallbackHandler;
    LogCallback* Application::s_LogCallbackHandlerThreaded;
    LogCallback* Application::s_RegisteredLogCallback;

    namespace
    {
        // The threaded listener is read on every logging thread while the main
        // thread replaces it: published with release, read with acquire, so a
        // reader sees a whole delegate. Delegates never change once made, and
        // the one a reader loaded stays alive while it runs: the reader is an
        // attached thread, and the collector finds the delegate on its stack.
        std::atomic_ref<LogCallback*> ThreadedHandler() { return std::atomic_ref<LogCallback*>(Application::s_LogCallbackHandlerThreaded); }
    }

    bool Application::get_isPlaying() { return ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.Application::get_isPlaying()")(); }
    bool Application::get_isEditor() { return ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.Application::get_isEditor()")(); }
    int32_t Application::get_platform() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Application::get_platform()")(); }
    System::String* Application::get_persistentDataPath()
    {
        return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.Application::get_persistentDataPath()")());
    }
    System::String* Application::get_zuvevVersion()
    {
        return String(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.Application::get_zuvevVersion()")());
    }
    void Application::OpenURL(System::String* url)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ICallString), "ZuvevEngine.Application::OpenURL(System.String)")(Text(url));
    }
    void Application::set_targetFrameRate(int32_t rate)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.Application::set_targetFrameRate(System.Int32)")(rate);
    }
    int32_t Application::get_systemLanguage() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Application::get_systemLanguage()")(); }
    int32_t Application::get_internetReachability()
    {
        return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Application::get_internetReachability()")();
    }
    void Application::SetLogCallbackDefined(bool defined)
    {
        ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.Application::SetLogCallbackDefined(System.Boolean)")(defined);
    }

    void Application::add_logMessageReceived(LogCallback* listener)
    {
        s_LogCallbackHandler = Vu2Rid::Combine(s_LogCallbackHandler, listener);
        SetLogCallbackDefined(true);
    }
    void Application::remove_logMessageReceived(LogCallback* listener) { s_LogCallbackHandler = Vu2Rid::Remove(s_LogCallbackHandler, listener); }
    void Application::add_logMessageReceivedThreaded(LogCallback* listener)
    {
        ThreadedHandler().store(Vu2Rid::Combine(ThreadedHandler().load(std::memory_order_relaxed), listener), std::memory_order_release);
        SetLogCallbackDefined(true);
    }
    void Application::remove_logMessageReceivedThreaded(LogCallback* listener)
    {
        ThreadedHandler().store(Vu2Rid::Remove(ThreadedHandler().load(std::memory_order_relaxed), listener), std::memory_order_release);
    }

    void Application::RegisterLogCallback(LogCallback* listener, bool threaded)
    {
        std::atomic_ref<LogCallback*> registered(s_RegisteredLogCallback);
        if (LogCallback* previous = registered.load())
        {
            remove_logMessageReceived(previous);
            remove_logMessageReceivedThreaded(previous);
        }
        registered.store(listener);
        if (listener == nullptr)
            return;
        if (threaded)
            add_logMessageReceivedThreaded(listener);
        else
            add_logMessageReceived(listener);
    }

    void Application::CallLogCallback(System::String* logString, System::String* stackTrace, LogType type, bool invokedOnMainThread)
    {
        // Each event's delegate is read once: a listener added meanwhile on
        // the main thread is seen from the next entry on.
        if (invokedOnMainThread)
            if (LogCallback* handler = s_LogCallbackHandler)
                handler->Invoke(logString, stackTrace, type);
        if (LogCallback* threaded = ThreadedHandler().load(std::memory_order_acquire))
            threaded->Invoke(logString, stackTrace, type);
    }
}
