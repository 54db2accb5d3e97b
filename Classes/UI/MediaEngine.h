#pragma once
// The engine calls of the ad wrappers and the movie players, one virtual
// each, so that tests can record them: the default calls the player's entry
// points (pause, the advertising reports, the touch processing of views).
//
// Threads: main thread.

namespace display
{
    class View;
}

class MediaEngine
{
public:
    virtual ~MediaEngine() {}
    virtual void Pause(int pause);
    virtual int IsPaused();
    virtual void ADBannerViewWasLoaded();
    virtual void ADBannerViewWasClicked();
    virtual void ADBannerViewFailedToLoad();
    virtual void ADInterstitialADWasLoaded();
    virtual void ADInterstitialADWasViewed();
    // Mode 0 ignores the view's touches, 1 maps them into the engine's view.
    virtual void SetViewTouchProcessing(const display::View* view, int mode);
    virtual void DropViewTouchProcessing(const display::View* view);
};

// The engine the wrappers and players call: the player's unless set (null
// puts the player's back).
MediaEngine& GetMediaEngine();
void SetMediaEngine(MediaEngine* engine);
