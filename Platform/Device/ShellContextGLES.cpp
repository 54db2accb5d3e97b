#include "Platform/Device/ShellContextGLES.h"

namespace
{
    ShellContextRecord s_Record;
}

ShellContextRecord& GetShellContextRecord() { return s_Record; }

void ResetShellContexts() { s_Record = ShellContextRecord(); }
