#pragma once
// ZuvevEngine.ZuvevString: the assembly's shortcut to the core library's
// composite formatting ("{index[,alignment][:format]}"). Raises what that
// raises: FormatException for malformed text or a placeholder past the
// arguments, ArgumentNullException for a null format.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class ZuvevString : public System::Object
    {
        VU2RID_CLASS(ZuvevString, System::Object)
    public:
        static System::String* Format(System::String* format, Vu2Rid::ArrayOf<System::Object*> args);
        // The same for C++ callers: each value boxed, references as they are.
        template<class... A>
        static System::String* Format(System::String* format, const A&... args)
        {
            return System::String::Format(format, args...);
        }
        // With the format given as UTF-8 text.
        template<class... A>
        static System::String* Format(const char* format, const A&... args)
        {
            return System::String::Format(Vu2Rid::NewString(format), args...);
        }
    };
}
