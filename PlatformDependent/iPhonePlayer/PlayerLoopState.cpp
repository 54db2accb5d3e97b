#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"

#include "Platform/Device/ShellPlayer.h"

namespace
{
    FrameStats s_FrameStats;
    PlayerPause s_PlayerPause = kPlayerRunning;
    int s_TargetFrameRate = -1;
    iphone::PlatformEventFlags s_EventFlags;
}

void SetTargetFrameRate(int rate)
{
    s_TargetFrameRate = rate;
    ZuvevFramerateChangeCallback(rate);
}

int GetTargetFrameRate() { return s_TargetFrameRate; }

FrameStats& GetFrameStats() { return s_FrameStats; }

// Without a VR device the requested state is the state.
PlayerPause GetPlayerPause() { return s_PlayerPause; }
void SetPlayerPauseState(PlayerPause pause) { s_PlayerPause = pause; }

namespace iphone
{
    PlatformEventFlags& GetPlatformEventFlags() { return s_EventFlags; }
    void ShouldFireDisplaysUpdated() { s_EventFlags.displaysUpdated = true; }
    void ShouldFireAdBannerWasClicked() { s_EventFlags.adBannerClicked = true; }
    void ShouldFireAdBannerWasLoaded() { s_EventFlags.adBannerLoaded = true; }
    void ShouldFireAdBannerFailedToLoad() { s_EventFlags.adBannerFailedToLoad = true; }
    void ShouldFireAdInterstitialWasLoaded() { s_EventFlags.adInterstitialLoaded = true; }
    void ShouldFireAdInterstitialWasViewed() { s_EventFlags.adInterstitialViewed = true; }
    void ShouldFireWillPause() { s_EventFlags.willPause = true; }
    void ShouldFireWillResume() { s_EventFlags.willResume = true; }
    void ShouldFireShowKeyboard() { s_EventFlags.keyboardShouldShow = true; }
    bool IsShowKeyboardPending() { return s_EventFlags.keyboardShouldShow; }
    void ClearShowKeyboardPending() { s_EventFlags.keyboardShouldShow = false; }
}
