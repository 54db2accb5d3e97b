#pragma once
// ZuvevEngine.Application: facts about the running player (each one internal
// call), and the chain through which every entry of the engine's log reaches
// script listeners. The engine calls CallLogCallback by name for each entry,
// on the thread that logged it, once a script has listened
// (SetLogCallbackDefined). logMessageReceived listeners see main-thread
// entries only; logMessageReceivedThreaded listeners see every entry, after
// the main-thread listeners, on the logging thread, so they must be safe to
// run beside the main thread.
//
// Threads: listeners are added and removed on the main thread, unlocked.
// The listener of the deprecated RegisterLogCallback is read and written
// with full barriers.

#include "EngineScriptingAPI/Logging/Debug.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    // A log listener: the message, the stack text and the kind of entry.
    class LogCallback : public Vu2Rid::DelegateOf<void(System::String*, System::String*, LogType)>
    {
        VU2RID_CLASS(LogCallback, Vu2Rid::DelegateOf<void(System::String*, System::String*, LogType)>)
    };

    class Application : public System::Object
    {
        VU2RID_CLASS(Application, System::Object)
    public:
        // The delegates of the two events. The threaded one is read on any
        // logging thread: the main thread adds and removes listeners, and
        // everyone else reads it, through atomic loads and stores.
        static LogCallback* s_LogCallbackHandler;
        static LogCallback* s_LogCallbackHandlerThreaded;
        // The listener last given to the deprecated RegisterLogCallback.
        static LogCallback* s_RegisteredLogCallback;

        static bool get_isPlaying();
        static bool get_isEditor();
        static int32_t get_platform();
        static System::String* get_persistentDataPath();
        static System::String* get_zuvevVersion();
        static void OpenURL(System::String* url);
        static void set_targetFrameRate(int32_t rate);
        static int32_t get_systemLanguage();
        static int32_t get_internetReachability();

        // Adding a listener also makes the engine call CallLogCallback from
        // then on; removing one leaves the engine calling.
        static void add_logMessageReceived(LogCallback* listener);
        static void remove_logMessageReceived(LogCallback* listener);
        static void add_logMessageReceivedThreaded(LogCallback* listener);
        static void remove_logMessageReceivedThreaded(LogCallback* listener);
        static void SetLogCallbackDefined(bool defined);

        // Deprecated: use logMessageReceived. Replaces the listener of the
        // previous call; null only removes it.
        static void RegisterLogCallback(LogCallback* listener) { RegisterLogCallback(listener, false); }

        // Private to scripts; public in C++ for the tests.
        static void RegisterLogCallback(LogCallback* listener, bool threaded);
        // The engine's entry point for each log entry. A listener's exception
        // leaves it (the engine swallows it) and stops the later listeners.
        static void CallLogCallback(System::String* logString, System::String* stackTrace, LogType type, bool invokedOnMainThread);
    };
}
