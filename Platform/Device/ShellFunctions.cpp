#include "Platform/Device/ShellFunctions.h"

#include "Platform/Device/ShellMetal.h"
#include "Platform/Device/ShellPlayer.h"

namespace
{
    ZuvevShellFunctions s_Functions;
}

void ZuvevShellSetFunctions(const ZuvevShellFunctions* functions)
{
    s_Functions = functions != nullptr ? *functions : ZuvevShellFunctions();
}

const ZuvevShellFunctions& ZuvevShellGetFunctions() { return s_Functions; }

int ZuvevDisplayManager_DisplayCount() { return s_Functions.displayCount != nullptr ? s_Functions.displayCount() : 0; }

bool ZuvevDisplayManager_DisplayAvailable(int display)
{
    return s_Functions.displayAvailable != nullptr && s_Functions.displayAvailable(display);
}

void ZuvevDisplayManager_DisplayRenderingResolution(int display, int* width, int* height)
{
    int w = 0, h = 0;
    if (s_Functions.displayRenderingResolution != nullptr)
        s_Functions.displayRenderingResolution(display, &w, &h);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void ZuvevStartFrameRendering()
{
    if (s_Functions.startFrameRendering != nullptr)
        s_Functions.startFrameRendering();
}

int ZuvevSelectedRenderingAPI() { return s_Functions.selectedRenderingAPI != nullptr ? s_Functions.selectedRenderingAPI() : 0; }

ZuvevEAGLContext ZuvevGetDataContextEAGL()
{
    return s_Functions.getDataContextEAGL != nullptr ? s_Functions.getDataContextEAGL() : nullptr;
}

ZuvevEAGLContext ZuvevGetMainScreenContextGLES()
{
    return s_Functions.getMainScreenContextGLES != nullptr ? s_Functions.getMainScreenContextGLES() : nullptr;
}

ZuvevEAGLContext ZuvevGetContextEAGL() { return s_Functions.getContextEAGL != nullptr ? s_Functions.getContextEAGL() : nullptr; }

void ZuvevMakeCurrentContextEAGL(ZuvevEAGLContext context)
{
    if (s_Functions.makeCurrentContextEAGL != nullptr)
        s_Functions.makeCurrentContextEAGL(context);
}

ZuvevEAGLContext ZuvevGetCurrentContextEAGL()
{
    return s_Functions.getCurrentContextEAGL != nullptr ? s_Functions.getCurrentContextEAGL() : nullptr;
}

void ZuvevInitMainScreenRenderingCallback()
{
    if (s_Functions.initMainScreenRendering != nullptr)
        s_Functions.initMainScreenRendering();
}

void ZuvevPresentContextCallback(ZuvevFrameStats* stats)
{
    if (s_Functions.presentContext != nullptr)
        s_Functions.presentContext(stats);
}

mtl::Device* ZuvevGetMetalDevice() { return s_Functions.getMetalDevice != nullptr ? s_Functions.getMetalDevice() : nullptr; }

const app::Bundle* ZuvevGetMetalBundle() { return s_Functions.getMetalBundle != nullptr ? s_Functions.getMetalBundle() : nullptr; }

mtl::CommandQueue* ZuvevGetMetalCommandQueue()
{
    return s_Functions.getMetalCommandQueue != nullptr ? s_Functions.getMetalCommandQueue() : nullptr;
}

RenderSurfaceBase* ZuvevBackbufferColor() { return s_Functions.backbufferColor != nullptr ? s_Functions.backbufferColor() : nullptr; }

RenderSurfaceBase* ZuvevBackbufferDepth() { return s_Functions.backbufferDepth != nullptr ? s_Functions.backbufferDepth() : nullptr; }

bool ZuvevIOS81OrNewer() { return s_Functions.ios81OrNewer == nullptr || s_Functions.ios81OrNewer(); }
