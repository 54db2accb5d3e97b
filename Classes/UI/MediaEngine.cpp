#include "Classes/UI/MediaEngine.h"

#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInputEntryPoints.h"

namespace
{
    MediaEngine s_PlayerEngine;
    MediaEngine* s_Engine = &s_PlayerEngine;
}

void MediaEngine::Pause(int pause) { ZuvevPause(pause); }
int MediaEngine::IsPaused() { return ZuvevIsPaused(); }
void MediaEngine::ADBannerViewWasLoaded() { ZuvevADBannerViewWasLoaded(); }
void MediaEngine::ADBannerViewWasClicked() { ZuvevADBannerViewWasClicked(); }
void MediaEngine::ADBannerViewFailedToLoad() { ZuvevADBannerViewFailedToLoad(); }
void MediaEngine::ADInterstitialADWasLoaded() { ZuvevADInterstitialADWasLoaded(); }
void MediaEngine::ADInterstitialADWasViewed() { ZuvevADInterstitialADWasViewed(); }
void MediaEngine::SetViewTouchProcessing(const display::View* view, int mode) { ZuvevSetViewTouchProcessing(view, mode); }
void MediaEngine::DropViewTouchProcessing(const display::View* view) { ZuvevDropViewTouchProcessing(view); }

MediaEngine& GetMediaEngine() { return *s_Engine; }
void SetMediaEngine(MediaEngine* engine) { s_Engine = engine != nullptr ? engine : &s_PlayerEngine; }
