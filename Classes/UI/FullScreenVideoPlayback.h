#pragma once
// The full-screen movie players: MPVideoPlayback over the media player's
// movie controller and AVKitVideoPlayback over the video kit's player view
// controller and the shell's VideoPlayer. Each pauses the engine for the
// length of the movie, shows it over the application's root view, may let a
// touch end it, and resumes the engine at its end. Nothing in the engine
// starts one yet; whoever does sets the current playback.
//
// Threads: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classes/UI/ZuvevView.h"
#include "Classes/UI/ZuvevViewController.h"
#include "Classes/Zuvev/VideoPlayer.h"
#include "Platform/Media/MoviePlayers.h"

// Where a movie shows: the application's root view and controllers (the
// application delegate's unless set).
class MovieHost
{
public:
    virtual ~MovieHost() {}
    virtual display::View* rootView();
    virtual display::ViewController* rootViewController();
    // The controller presented last above the window's root controller.
    virtual display::ViewController* topMostController();
};
MovieHost& GetMovieHost();
void SetMovieHost(MovieHost* host);  // null: the application delegate's

// A clear view over the root view: a touch that ends calls the block.
class CancelOnTouchView : public display::View, public ZuvevViewLayoutListener
{
public:
    explicit CancelOnTouchView(std::function<void()> onTouch);
    void touchesBegan(const ZuvevTouchSet&, const ZuvevTouchEvent&) {}
    void touchesMoved(const ZuvevTouchSet&, const ZuvevTouchEvent&) {}
    void touchesEnded(const ZuvevTouchSet& touches, const ZuvevTouchEvent& event);
    void touchesCancelled(const ZuvevTouchSet&, const ZuvevTouchEvent&) {}
    // The view and its subviews take the root view's bounds.
    void onZuvevUpdateViewLayout() override;

private:
    std::function<void()> onTouch;
};

// What both players share: the process-wide current playback, which the
// cancel view's block finishes.
class FullScreenVideoPlayback
{
public:
    virtual ~FullScreenVideoPlayback() {}
    // Ends playback; runs any number of times, releasing once.
    virtual void finish() = 0;

    static FullScreenVideoPlayback* Current();
    static void SetCurrent(FullScreenVideoPlayback* playback);

protected:
    // Starts the movie on the run loop's next pass, unless finished by then.
    void scheduleStart(const std::string& url);
    virtual void actuallyStartTheMovie(const std::string& url) = 0;
    // True for the first finish only: later ones find nothing to release.
    bool beginFinish();
    std::unique_ptr<CancelOnTouchView> makeCancelOnTouchView();
    // Resumes the engine when it is paused.
    static void resumeEngine();
    std::shared_ptr<FullScreenVideoPlayback*> m_Self = std::make_shared<FullScreenVideoPlayback*>(this);
};

class MPVideoPlayback : public FullScreenVideoPlayback, public ZuvevViewControllerListener
{
public:
    // Pauses the engine, registers as view-controller listener and starts
    // the movie on the run loop's next pass.
    MPVideoPlayback(const std::string& url, media::Color bgColor, int64_t controlMode, int64_t scalingMode, bool cancelOnTouch);
    ~MPVideoPlayback() override;  // finishes
    void finish() override;

    media::MoviePlayerController* moviePlayer() const { return m_MoviePlayer.get(); }
    CancelOnTouchView* cancelOnTouchView() const { return m_CancelOnTouchView.get(); }

    bool answers(const char* notification) const override;
    void viewDidLayoutSubviews(const void* notification) override;

private:
    void actuallyStartTheMovie(const std::string& url) override;
    void observe(const char* name, void (MPVideoPlayback::*handler)());
    void moviePlayBackDidFinish() { finish(); }
    void moviePlayBackSourceTypeAvailable();
    void moviePlayBackMediaTypesAvailable();
    void moviePlayBackNaturalSizeAvailable();
    void audioRouteChanged();

    std::unique_ptr<media::MoviePlayerController> m_MoviePlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    media::Color m_BgColor;
    int64_t m_ControlMode;
    int64_t m_ScalingMode;
    bool m_CancelOnTouch;
};

class AVKitVideoPlayback : public FullScreenVideoPlayback, public VideoPlayerDelegate, public media::PlayerViewControllerTransitioningDelegate
{
public:
    // The framework bundle the player view controller's class comes from.
    static const char* const kFrameworkPath;  // "/System/Library/Frameworks/AVKit.framework"
    static void SetFrameworkPathForTests(const std::string& path);
    // Loads the framework and finds the class; when found, its supported
    // orientations become the root controller's, else the bundle is unloaded.
    static void InitClass();
    static bool IsSupported();

    // Pauses the engine and starts the movie on the run loop's next pass.
    AVKitVideoPlayback(const std::string& url, media::Color bgColor, bool showControls, const std::string& videoGravity, bool cancelOnTouch);
    ~AVKitVideoPlayback() override;  // finishes
    void finish() override;

    media::PlayerViewController* videoViewController() const { return m_VideoViewController.get(); }
    VideoPlayer* videoPlayer() const { return m_VideoPlayer.get(); }
    CancelOnTouchView* cancelOnTouchView() const { return m_CancelOnTouchView.get(); }

    void onPlayerReady() override;
    void onPlayerDidFinishPlayingVideo() override { finish(); }
    void onPlayerError(const media::MediaErrorRef&) override { finish(); }
    // A tap gesture: finishes on its end (state 3) with cancel on touch.
    void handleTap(int gestureState);
    void* animationControllerForDismissedController(display::ViewController& dismissed) override;

private:
    void actuallyStartTheMovie(const std::string& url) override;

    std::unique_ptr<media::PlayerViewController> m_VideoViewController;
    std::unique_ptr<VideoPlayer> m_VideoPlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    media::Color m_BgColor;
    std::string m_VideoGravity;
    bool m_ShowControls;
    bool m_CancelOnTouch;
};
