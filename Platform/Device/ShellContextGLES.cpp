#include "Platform/Device/ShellContextGLES.h"

namespace
{
    ShellContextRecord s_Record;
}

ZuvevEAGLContext ZuvevGetDataContextEAGL() { return s_Record.dataContext; }
ZuvevEAGLContext ZuvevGetMainScreenContextGLES() { return s_Record.mainScreenContext; }

ZuvevEAGLContext ZuvevGetContextEAGL()
{
    ++s_Record.getContextCalls;
    return s_Record.context;
}

void ZuvevInitMainScreenRenderingCallback()
{
    ++s_Record.initMainScreenRenderingCalls;
}

void ZuvevMakeCurrentContextEAGL(ZuvevEAGLContext context)
{
    ++s_Record.makeCurrentCalls;
    s_Record.current = context;
}

ZuvevEAGLContext ZuvevGetCurrentContextEAGL() { return s_Record.current; }

void ZuvevPresentContextCallback(ZuvevFrameStats* stats)
{
    ++s_Record.presentCalls;
    if (stats != nullptr)
        s_Record.lastPresented = *stats;
}

ShellContextRecord& GetShellContextRecord() { return s_Record; }
void ResetShellContexts() { s_Record = ShellContextRecord(); }
