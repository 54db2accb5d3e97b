#include "PlatformDependent/iPhonePlayer/PlayerLoopStandIn.h"

namespace
{
    FrameStats s_FrameStats;
    PlayerPause s_PlayerPause = kPlayerRunning;
    bool s_ShowKeyboardPending = false;
    int s_TargetFrameRate = -1;
}

void SetTargetFrameRate(int rate) { s_TargetFrameRate = rate; }
int GetTargetFrameRate() { return s_TargetFrameRate; }

FrameStats& GetFrameStats() { return s_FrameStats; }
PlayerPause GetPlayerPause() { return s_PlayerPause; }
void SetPlayerPause(PlayerPause pause) { s_PlayerPause = pause; }

namespace iphone
{
    void ShouldFireShowKeyboard() { s_ShowKeyboardPending = true; }
    bool IsShowKeyboardPending() { return s_ShowKeyboardPending; }
    void ClearShowKeyboardPending() { s_ShowKeyboardPending = false; }
}
