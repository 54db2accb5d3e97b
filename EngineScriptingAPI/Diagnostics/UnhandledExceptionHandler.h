#pragma once
// ZuvevEngine.UnhandledExceptionHandler: logs an exception that no script
// code caught (one leaving a finalizer or a worker thread's outermost call),
// then hands over to the engine, which ends the program when that happens on
// the main thread and goes on elsewhere. The engine subscribes it once, after
// loading the script assemblies (RegisterUECatcher).
//
// Threads: the handler runs on the thread whose exception was not caught.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class UnhandledExceptionHandler : public System::Object
    {
        VU2RID_CLASS(UnhandledExceptionHandler, System::Object)
    public:
        static void RegisterUECatcher();

        // Private to scripts; public in C++ for the tests.
        static void HandleUnhandledException(System::Object* sender, System::UnhandledExceptionEventArgs* args);
        // One error with the title and the exception's full text, then one per
        // inner exception with the inner-exception title.
        static void PrintException(System::String* title, System::Exception* exception);
        static void NativeUnhandledExceptionHandler();
    };
}
