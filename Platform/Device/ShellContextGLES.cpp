#include "Platform/Device/ShellContextGLES.h"

#include "Platform/Device/ShellPlayer.h"
#include "Platform/EGL/PlatformEGL.h"

namespace
{
    ShellContextRecord s_Record;
    egl::Context s_DataContext = nullptr;
    egl::Context s_MainContext = nullptr;
    bool s_MainScreenReady = false;

    // The data and main contexts, made together at the first ask, sharing objects.
    void CreateContexts()
    {
        if (s_DataContext != nullptr)
            return;
        const int major = ZuvevSelectedRenderingAPI() == 2 ? 2 : 3;
        s_DataContext = egl::CreateContext(major, nullptr);
        if (s_DataContext != nullptr)
            s_MainContext = egl::CreateContext(major, s_DataContext);
    }

    ZuvevEAGLContext Handle(egl::Context context) { return static_cast<ZuvevEAGLContext>(context); }
}

ZuvevEAGLContext ZuvevGetDataContextEAGL()
{
    CreateContexts();
    return s_Record.withholdDataContext ? nullptr : Handle(s_DataContext);
}

ZuvevEAGLContext ZuvevGetMainScreenContextGLES()
{
    if (!s_MainScreenReady || s_Record.withholdMainScreenContext)
        return nullptr;
    CreateContexts();
    return Handle(s_MainContext);
}

ZuvevEAGLContext ZuvevGetContextEAGL()
{
    ++s_Record.getContextCalls;
    CreateContexts();
    return s_Record.withholdContext ? nullptr : Handle(s_MainContext);
}

void ZuvevInitMainScreenRenderingCallback()
{
    ++s_Record.initMainScreenRenderingCalls;
    s_MainScreenReady = true;
}

void ZuvevMakeCurrentContextEAGL(ZuvevEAGLContext context)
{
    ++s_Record.makeCurrentCalls;
    egl::MakeCurrent(static_cast<egl::Context>(context));
}

ZuvevEAGLContext ZuvevGetCurrentContextEAGL() { return Handle(egl::GetCurrentContext()); }

void ZuvevPresentContextCallback(ZuvevFrameStats* stats)
{
    ++s_Record.presentCalls;
    if (stats != nullptr)
        s_Record.lastPresented = *stats;
}

ShellContextRecord& GetShellContextRecord() { return s_Record; }

void ResetShellContexts()
{
    s_Record = ShellContextRecord();
    s_MainScreenReady = false;
}
