#pragma once
// The platform's full-screen movie players, headless: the media player's
// movie controller (its view, background view, control style, scaling mode
// and the notifications it posts, object = the controller) and the player
// view controller of the video kit (a view controller showing a player,
// with playback controls, a video gravity, a transitioning delegate and its
// presentation state). Tests drive what a real movie would do.
//
// The player view controller's class is registered with the class registry
// as kPlayerViewControllerClassName (the framework's class); tests may take
// it away to stand for a system without it.
//
// Threads: main thread.

#include <memory>
#include <string>

#include "Platform/Application/ClassRegistry.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Media/Playback.h"

namespace media
{
    extern const char* const kMoviePlayerPlaybackDidFinishNotification;
    extern const char* const kMoviePlayerDidExitFullscreenNotification;
    extern const char* const kMovieSourceTypeAvailableNotification;
    extern const char* const kMovieMediaTypesAvailableNotification;
    extern const char* const kMovieNaturalSizeAvailableNotification;
    extern const char* const kMoviePlayerLoadStateDidChangeNotification;  // "MPMoviePlayerLoadStateDidChangeNotification"

    using Color = display::Color;

    enum MovieSourceType
    {
        kMovieSourceTypeUnknown = 0,
        kMovieSourceTypeFile = 1,
        kMovieSourceTypeStreaming = 2,
    };
    enum MovieScalingMode
    {
        kMovieScalingModeNone = 0,
        kMovieScalingModeAspectFit = 1,
        kMovieScalingModeAspectFill = 2,
        kMovieScalingModeFill = 3,
    };

    class MoviePlayerController
    {
    public:
        explicit MoviePlayerController(std::string contentURL);
        MoviePlayerController(const MoviePlayerController&) = delete;
        MoviePlayerController& operator=(const MoviePlayerController&) = delete;

        const std::string& ContentURL() const { return m_URL; }
        display::View& View() { return m_View; }
        display::View& BackgroundView() { return m_BackgroundView; }
        Color BackgroundColor() const { return m_BackgroundColor; }
        void SetBackgroundColor(Color color) { m_BackgroundColor = color; }
        int64_t ControlStyle() const { return m_ControlStyle; }
        void SetControlStyle(int64_t style) { m_ControlStyle = style; }
        int64_t ScalingMode() const { return m_ScalingMode; }
        void SetScalingMode(int64_t mode) { m_ScalingMode = mode; }

        int64_t MovieSourceTypeSetting() const { return m_SourceTypeSetting; }
        void SetMovieSourceType(int64_t type) { m_SourceTypeSetting = type; }
        // 0 none, 1 the movie loops.
        int64_t RepeatMode() const { return m_RepeatMode; }
        void SetRepeatMode(int64_t mode) { m_RepeatMode = mode; }
        bool ShouldAutoplay() const { return m_ShouldAutoplay; }
        void SetShouldAutoplay(bool autoplay) { m_ShouldAutoplay = autoplay; }
        // Load state bits (1 playable, 2 playthrough OK, 4 stalled); 0 unknown.
        int LoadState() const { return m_LoadState; }

        void PrepareToPlay() { m_Prepared = true; }
        bool IsPreparedToPlay() const { return m_Prepared; }
        void Play();
        void Pause() { m_Playing = false; }
        void Stop();
        bool IsPlaying() const { return m_Playing; }
        int PlayCount() const { return m_Plays; }
        bool IsStopped() const { return m_Stopped; }

        int MovieSourceType() const { return m_SourceType; }
        int MovieMediaTypes() const { return m_MediaTypes; }
        display::Size NaturalSize() const { return m_NaturalSize; }

        // What the movie would do (tests): each sets the value and posts.
        void FinishSourceTypeDetection(int sourceType);
        void FinishMediaTypesDetection(int mediaTypes);
        void FinishNaturalSizeDetection(display::Size size);
        void FinishPlayback();
        void ExitFullscreen();
        void ChangeLoadState(int loadState);

    private:
        std::string m_URL;
        display::View m_View;
        display::View m_BackgroundView;
        Color m_BackgroundColor;
        int64_t m_ControlStyle = 0;
        int64_t m_ScalingMode = kMovieScalingModeAspectFit;
        int64_t m_SourceTypeSetting = kMovieSourceTypeUnknown;
        int64_t m_RepeatMode = 0;
        bool m_ShouldAutoplay = true;
        int m_LoadState = 0;
        bool m_Prepared = false;
        bool m_Playing = false;
        bool m_Stopped = false;
        int m_Plays = 0;
        int m_SourceType = kMovieSourceTypeUnknown;
        int m_MediaTypes = 0;
        display::Size m_NaturalSize;
    };

    extern const char* const kPlayerViewControllerClassName;  // "AVPlayerViewController"
    extern const char* const kVideoGravityResizeAspect;       // "AVLayerVideoGravityResizeAspect"
    extern const char* const kVideoGravityResizeAspectFill;   // "AVLayerVideoGravityResizeAspectFill"
    extern const char* const kVideoGravityResize;             // "AVLayerVideoGravityResize"

    class PlayerViewControllerTransitioningDelegate
    {
    public:
        virtual ~PlayerViewControllerTransitioningDelegate() {}
        // The animation for a dismissed controller; null: the platform's.
        virtual void* animationControllerForDismissedController(display::ViewController& dismissed) = 0;
    };

    class PlayerViewController : public display::ViewController, public app::Object
    {
    public:
        PlayerViewController();
        const char* ClassName() const override { return kPlayerViewControllerClassName; }

        bool ShowsPlaybackControls() const { return m_ShowsControls; }
        void SetShowsPlaybackControls(bool shows) { m_ShowsControls = shows; }
        Color ViewBackgroundColor() const { return m_BackgroundColor; }
        void SetViewBackgroundColor(Color color) { m_BackgroundColor = color; }
        const std::string& VideoGravity() const { return m_VideoGravity; }
        void SetVideoGravity(std::string gravity) { m_VideoGravity = std::move(gravity); }
        const PlayerRef& Player() const { return m_Player; }
        void SetPlayer(PlayerRef player) { m_Player = std::move(player); }
        PlayerViewControllerTransitioningDelegate* TransitioningDelegate() const { return m_Transitioning; }
        void SetTransitioningDelegate(PlayerViewControllerTransitioningDelegate* delegate) { m_Transitioning = delegate; }

        // Presentation in progress (the platform's flags; tests set them).
        bool IsBeingPresented() const { return m_BeingPresented; }
        void SetBeingPresented(bool being) { m_BeingPresented = being; }
        bool IsBeingDismissed() const { return m_BeingDismissed; }
        void SetBeingDismissed(bool being) { m_BeingDismissed = being; }
        // Dismissed from its presenter (being dismissed meanwhile), then the
        // transitioning delegate is asked for the dismissal's animation.
        void Dismiss();

    private:
        display::View m_OwnView;
        bool m_ShowsControls = true;
        Color m_BackgroundColor;
        std::string m_VideoGravity = kVideoGravityResizeAspect;
        PlayerRef m_Player;
        PlayerViewControllerTransitioningDelegate* m_Transitioning = nullptr;
        bool m_BeingPresented = false;
        bool m_BeingDismissed = false;
    };

    // Registers (again) or takes away the player view controller's class.
    void RegisterPlayerViewControllerClass();
    void UnregisterPlayerViewControllerClass();
}
