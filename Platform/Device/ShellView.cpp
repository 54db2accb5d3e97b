#include "Platform/Device/ShellView.h"

#include "Platform/Device/ShellFunctions.h"

display::View* ZuvevGetGLView()
{
    const ZuvevShellFunctions& shell = ZuvevShellGetFunctions();
    return shell.glView != nullptr ? shell.glView() : nullptr;
}

void ZuvevNotifyAutoOrientationChange()
{
    const ZuvevShellFunctions& shell = ZuvevShellGetFunctions();
    if (shell.notifyAutoOrientationChange != nullptr)
        shell.notifyAutoOrientationChange();
}
