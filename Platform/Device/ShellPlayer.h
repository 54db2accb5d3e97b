#pragma once
// The headless shell's side of the player: what the engine tells the shell
// (quit, frame-rate changes, graphics ready, motion start, frame start,
// present) and what it asks of it (the rendering API chosen, the display
// manager: one display, 0, at the configured screen size). Everything told is
// recorded for the driver and tests.
//
// Threads: main thread.

// Asks the shell to end the application; the headless driver stops ticking.
void ZuvevRequestQuit();
// The player's target frame rate changed; the driver paces its ticks by it.
void ZuvevFramerateChangeCallback(int framesPerSecond);
void ZuvevGfxInitedCallback();
void ZuvevCoreMotionStart();
void ZuvevStartFrameRendering();
// Around a present: 1 before, 0 after. Does nothing.
void ZuvevPresentContextCallback(int phase);
// The rendering API the shell chose (2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal).
int ZuvevSelectedRenderingAPI();
void SetShellSelectedRenderingAPI(int api);

// The display manager: display 0 only, rendering at the screen size.
int ZuvevDisplayManager_DisplayCount();
bool ZuvevDisplayManager_DisplayAvailable(int display);
void ZuvevDisplayManager_DisplayRenderingResolution(int display, int* width, int* height);
void SetShellScreenSize(int width, int height);

struct ShellPlayerState
{
    bool quitRequested = false;
    int framerateChanges = 0;
    int lastFramerate = -1;
    int gfxInited = 0;
    int coreMotionStarts = 0;
    int frameRenderingStarts = 0;
    int selectedRenderingAPI = 2;
    int screenWidth = 0;
    int screenHeight = 0;
};
const ShellPlayerState& GetShellPlayerState();
void ResetShellPlayerState();
