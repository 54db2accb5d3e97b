#pragma once
// The shell's Metal objects as the engine's Metal device asks for them: the
// device and the framework bundle the shell's API selection opened, the main
// display's command queue, the display's current engine colour and depth
// surfaces, and whether the system is iOS 8.1 or later. Each forwards to the
// installed shell (ShellFunctions.h): null (and true for the system check)
// without one. The recording shell (Testing/TestShell.h) answers what a test
// set.
//
// Threads: main thread.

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

// Null when Metal is not used.
mtl::Device* ZuvevGetMetalDevice();
const app::Bundle* ZuvevGetMetalBundle();
mtl::CommandQueue* ZuvevGetMetalCommandQueue();
// The main display's engine surfaces (the Metal device's surface records).
RenderSurfaceBase* ZuvevBackbufferColor();
RenderSurfaceBase* ZuvevBackbufferDepth();
// The start-up system check (`_ios81orNewer`).
bool ZuvevIOS81OrNewer();
