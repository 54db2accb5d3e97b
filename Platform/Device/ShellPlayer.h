#pragma once
// The shell's side of the player: what the engine tells the shell (quit,
// frame-rate changes, graphics ready, motion start, frame start) and what it
// asks of it (the rendering API chosen, the display manager). Quit, frame
// rate, graphics ready, the chosen API, the display manager and the frame
// start forward to the installed shell (ShellFunctions.h), whose recording form
// (Testing/TestShell.h) counts into ShellPlayerState.
//
// Threads: main thread.

// Forwarded to the installed shell (ShellFunctions.h), nothing without one:
// the engine asks the application to end (after its own clean-up), the
// target frame rate changed, the graphics device is ready, the motion
// sensors start.
void ZuvevRequestQuit();
void ZuvevFramerateChangeCallback(int framesPerSecond);
void ZuvevGfxInitedCallback();
void ZuvevCoreMotionStart();
void ZuvevStartFrameRendering();
// The rendering API the shell's selection chose (2 OpenGL ES 2, 3 OpenGL ES
// 3, 4 Metal), forwarded: 0 (none) before the selection or without a shell.
int ZuvevSelectedRenderingAPI();

// The display manager, forwarded: without a shell no display, 0 x 0.
int ZuvevDisplayManager_DisplayCount();
bool ZuvevDisplayManager_DisplayAvailable(int display);
void ZuvevDisplayManager_DisplayRenderingResolution(int display, int* width, int* height);

struct ShellPlayerState
{
    bool quitRequested = false;
    int framerateChanges = 0;
    int lastFramerate = -1;
    int gfxInited = 0;
    int coreMotionStarts = 0;
    int frameRenderingStarts = 0;
    int screenWidth = 0;   // the recording shell's display 0
    int screenHeight = 0;
};
// Shells record into it; tests and the driver read it.
ShellPlayerState& GetShellPlayerState();
void ResetShellPlayerState();
