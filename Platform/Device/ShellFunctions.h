#pragma once
// The shell's side of the calls the engine makes into it for displays, frames
// and the screen contexts. The engine cannot link the shell (it lies above),
// so these functions (declared in ShellPlayer.h, ShellContextGLES.h and ShellMetal.h)
// forward to what the shell installs at start; with nothing installed they
// answer 0, null or nothing (a display's resolution 0 x 0).
//
// The real shell installs its own (Classes/); the engine's tests install the
// recording one of Platform/Device/Testing. A program links one of them.
//
// Threads: install during start-up, before the engine calls.

#include "Platform/Device/ShellContextGLES.h"

namespace display
{
    class View;
}
namespace app
{
    class Bundle;
}
namespace mtl
{
    class Device;
    class CommandQueue;
}
struct RenderSurfaceBase;

struct ZuvevShellFunctions
{
    // The display manager (ShellPlayer.h).
    int (*displayCount)() = nullptr;
    bool (*displayAvailable)(int display) = nullptr;
    void (*displayRenderingResolution)(int display, int* width, int* height) = nullptr;
    void (*startFrameRendering)() = nullptr;
    // The screen contexts and present (ShellContextGLES.h).
    ZuvevEAGLContext (*getMainScreenContextGLES)() = nullptr;
    ZuvevEAGLContext (*getContextEAGL)() = nullptr;
    void (*makeCurrentContextEAGL)(ZuvevEAGLContext context) = nullptr;
    ZuvevEAGLContext (*getCurrentContextEAGL)() = nullptr;
    void (*initMainScreenRendering)() = nullptr;
    void (*presentContext)(ZuvevFrameStats* stats) = nullptr;
    // The rendering-API selection (ShellPlayer.h) and its data context
    // (ShellContextGLES.h).
    int (*selectedRenderingAPI)() = nullptr;
    ZuvevEAGLContext (*getDataContextEAGL)() = nullptr;
    // The application delegate (ShellPlayer.h).
    void (*gfxInited)() = nullptr;
    void (*framerateChange)(int framesPerSecond) = nullptr;
    void (*requestQuit)() = nullptr;
    // The view (ShellView.h).
    display::View* (*glView)() = nullptr;
    void (*notifyAutoOrientationChange)() = nullptr;
    // The ad wrappers the engine gives back (ShellAds.h; any thread).
    void (*destroyBanner)(void* banner) = nullptr;
    void (*destroyInterstitial)(void* ad) = nullptr;
    // The sensors and controllers (ShellPlayer.h, ShellInputReports.h).
    void (*coreMotionStart)() = nullptr;
    void (*updateGyroData)() = nullptr;
    void (*updateJoystickData)() = nullptr;
    // Metal (ShellMetal.h).
    mtl::Device* (*getMetalDevice)() = nullptr;
    const app::Bundle* (*getMetalBundle)() = nullptr;
    mtl::CommandQueue* (*getMetalCommandQueue)() = nullptr;
    RenderSurfaceBase* (*backbufferColor)() = nullptr;
    RenderSurfaceBase* (*backbufferDepth)() = nullptr;
    bool (*ios81OrNewer)() = nullptr;
};
// Copied; null removes them.
void ZuvevShellSetFunctions(const ZuvevShellFunctions* functions);
// What is installed (all null when nothing is).
const ZuvevShellFunctions& ZuvevShellGetFunctions();
