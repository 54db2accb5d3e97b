#pragma once
// System.IO.File over POSIX: whole-file writes and existence. A missing
// folder raises DirectoryNotFoundException, a refused path
// UnauthorizedAccessException, other failures IOException.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace System
{
    class String;
}

namespace System::IO
{
    class File : public Object
    {
        VU2RID_CLASS(File, Object)
    public:
        // Creates or replaces the file.
        static void WriteAllBytes(String* path, Vu2Rid::ArrayOf<uint8_t> bytes);
        // True for an existing regular file; false for null, empty or unreadable paths.
        static bool Exists(String* path);
    };
}
