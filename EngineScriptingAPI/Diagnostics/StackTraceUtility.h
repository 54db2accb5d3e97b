#pragma once
// ZuvevEngine.StackTraceUtility: the script side of the stack texts in the
// engine's log. The engine calls four of its operations by name: the current
// script stack for a log entry (ExtractStackTrace), the message and stack
// text of a script exception (ExtractStringFromExceptionInternal), the
// cleaning of every stack text it logs (PostprocessStacktrace) and, once,
// the project folder that cleaning removes (SetProjectFolder).
//
// Frame lines of a formatted stack read "NS.Type:Method(ParamType, ParamType)",
// with " (at path:line)" when the frame knows its file. The runtime's own
// stack text (an exception's) reads "  at NS.Type.Method (NS.ParamType)";
// cleaning turns that into "NS.Type.Method (NS.ParamType)".
//
// Threads: any thread the engine calls them on. The project folder is written
// once, before the first cleaning, and only read after that.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidStringBuilder.h"

namespace ZuvevEngine
{
    class StackTraceUtility : public System::Object
    {
        VU2RID_CLASS(StackTraceUtility, System::Object)
    public:
        static System::String* s_ProjectFolder;

        static void SetProjectFolder(System::String* folder);
        // The calling thread's script frames, without this call's own.
        static System::String* ExtractStackTrace();
        // The innermost exception's "Type: message", and the stack text of the
        // whole chain (innermost first, "Rethrow as Type: message" between
        // levels) followed by the current frames. A null object or one that
        // is no exception raises ArgumentException.
        static System::String* ExtractStringFromExceptionInternal(System::Object* exception, System::String*& message,
                                                                   System::String*& stackTrace);
        // The engine's log form of a stack text; null gives "". With strip,
        // runs of system frames collapse to their last line without location,
        // bracketed lines go, and the text ends at the editor boundary.
        static System::String* PostprocessStacktrace(System::String* text, bool stripEngineInternalInformation);

        // Used by this class only (private to scripts); public in C++ for the tests.
        static System::String* ExtractFormattedStackTrace(System::Diagnostics::StackTrace* trace);
        static bool IsSystemStacktraceType(System::String* line);
        // One frame line of a method declared by the type nameSpace.typeName;
        // fileName null or empty for a frame without location.
        static void AppendFrameLine(System::Text::StringBuilder* text, System::String* nameSpace, System::String* typeName,
                                    System::Reflection::MethodBase* method, System::String* fileName, int32_t lineNumber);
    };
}
