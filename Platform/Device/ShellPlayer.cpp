#include "Platform/Device/ShellPlayer.h"

#include "Platform/Device/ShellFunctions.h"

namespace
{
    ShellPlayerState s_State;
}

void ZuvevRequestQuit()
{
    if (ZuvevShellGetFunctions().requestQuit != nullptr)
        ZuvevShellGetFunctions().requestQuit();
}

void ZuvevFramerateChangeCallback(int framesPerSecond)
{
    if (ZuvevShellGetFunctions().framerateChange != nullptr)
        ZuvevShellGetFunctions().framerateChange(framesPerSecond);
}

void ZuvevGfxInitedCallback()
{
    if (ZuvevShellGetFunctions().gfxInited != nullptr)
        ZuvevShellGetFunctions().gfxInited();
}

void ZuvevCoreMotionStart()
{
    if (ZuvevShellGetFunctions().coreMotionStart != nullptr)
        ZuvevShellGetFunctions().coreMotionStart();
}

ShellPlayerState& GetShellPlayerState() { return s_State; }
void ResetShellPlayerState() { s_State = ShellPlayerState(); }
