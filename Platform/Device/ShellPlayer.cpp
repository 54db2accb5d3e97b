#include "Platform/Device/ShellPlayer.h"

namespace
{
    ShellPlayerState s_State;
}

void ZuvevRequestQuit() { s_State.quitRequested = true; }

void ZuvevFramerateChangeCallback(int framesPerSecond)
{
    ++s_State.framerateChanges;
    s_State.lastFramerate = framesPerSecond;
}

void ZuvevGfxInitedCallback() { ++s_State.gfxInited; }
void ZuvevCoreMotionStart() { ++s_State.coreMotionStarts; }
void ZuvevStartFrameRendering() { ++s_State.frameRenderingStarts; }
void ZuvevPresentContextCallback(int) {}
int ZuvevSelectedRenderingAPI() { return s_State.selectedRenderingAPI; }
void SetShellSelectedRenderingAPI(int api) { s_State.selectedRenderingAPI = api; }

int ZuvevDisplayManager_DisplayCount() { return 1; }
bool ZuvevDisplayManager_DisplayAvailable(int display) { return display == 0; }

void ZuvevDisplayManager_DisplayRenderingResolution(int display, int* width, int* height)
{
    const bool available = ZuvevDisplayManager_DisplayAvailable(display);
    if (width != nullptr)
        *width = available ? s_State.screenWidth : 0;
    if (height != nullptr)
        *height = available ? s_State.screenHeight : 0;
}

void SetShellScreenSize(int width, int height)
{
    s_State.screenWidth = width;
    s_State.screenHeight = height;
}

const ShellPlayerState& GetShellPlayerState() { return s_State; }
void ResetShellPlayerState() { s_State = ShellPlayerState(); }
