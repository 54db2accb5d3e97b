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
void ZuvevPresentContextCallback(int) {}
int ZuvevSelectedRenderingAPI() { return s_State.selectedRenderingAPI; }
void SetShellSelectedRenderingAPI(int api) { s_State.selectedRenderingAPI = api; }

ShellPlayerState& GetShellPlayerState() { return s_State; }
void ResetShellPlayerState() { s_State = ShellPlayerState(); }
