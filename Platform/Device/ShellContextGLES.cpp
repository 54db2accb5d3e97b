#include "Platform/Device/ShellContextGLES.h"

#include "Platform/Device/ShellPlayer.h"
#include "Platform/EGL/PlatformEGL.h"

namespace
{
    ShellContextRecord s_Record;
    egl::Context s_DataContext = nullptr;
}

ZuvevEAGLContext GetShellDataContext()
{
    if (s_DataContext == nullptr)
        s_DataContext = egl::CreateContext(ZuvevSelectedRenderingAPI() == 2 ? 2 : 3, nullptr);
    return static_cast<ZuvevEAGLContext>(s_DataContext);
}

void SetShellDataContext(ZuvevEAGLContext context)
{
    egl::Context replaced = s_DataContext;
    s_DataContext = static_cast<egl::Context>(context);
    if (replaced != nullptr && replaced != s_DataContext)
        egl::DestroyContext(replaced);
}

ZuvevEAGLContext ZuvevGetDataContextEAGL()
{
    ZuvevEAGLContext context = GetShellDataContext();
    return s_Record.withholdDataContext ? nullptr : context;
}

ShellContextRecord& GetShellContextRecord() { return s_Record; }

void ResetShellContexts() { s_Record = ShellContextRecord(); }
