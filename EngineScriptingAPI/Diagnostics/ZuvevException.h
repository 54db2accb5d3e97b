#pragma once
// ZuvevEngine.ZuvevException: the exception the engine raises in script
// code (a bad InvokeRepeating rate, a coroutine misuse, ...). Its message,
// inner exception and stack text are the core library's; every exception its
// message constructors make carries the result code 0x80004003.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class ZuvevException : public System::Exception
    {
        VU2RID_CLASS(ZuvevException, System::Exception)
    public:
        static constexpr int32_t kResultCode = static_cast<int32_t>(0x80004003u);
        static constexpr const char* kDefaultMessage = "A Zuvev runtime exception occurred.";

        void Ctor();
        void Ctor(System::String* message);
        void Ctor(System::String* message, System::Exception* innerException);

        // Raises a new ZuvevException with the message in the calling script.
        [[noreturn]] static void Raise(const char* message);
    };
}
