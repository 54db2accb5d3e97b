#include "Platform/Media/MoviePlayers.h"

#include "Platform/Application/PlatformApplication.h"

namespace media
{
    const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
    const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
    const char* const kMovieSourceTypeAvailableNotification = "MPMovieSourceTypeAvailableNotification";
    const char* const kMovieMediaTypesAvailableNotification = "MPMovieMediaTypesAvailableNotification";
    const char* const kMovieNaturalSizeAvailableNotification = "MPMovieNaturalSizeAvailableNotification";
    const char* const kMoviePlayerLoadStateDidChangeNotification = "MPMoviePlayerLoadStateDidChangeNotification";

    const char* const kPlayerViewControllerClassName = "AVPlayerViewController";
    const char* const kVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
    const char* const kVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
    const char* const kVideoGravityResize = "AVLayerVideoGravityResize";

    namespace
    {
        const bool s_Registered = (RegisterPlayerViewControllerClass(), true);
    }

    MoviePlayerController::MoviePlayerController(std::string contentURL)
        : m_URL(std::move(contentURL)), m_View(display::Rect()), m_BackgroundView(display::Rect())
    {
        m_View.AddSubview(&m_BackgroundView);
    }

    void MoviePlayerController::Play()
    {
        m_Playing = true;
        m_Stopped = false;
        ++m_Plays;
    }

    void MoviePlayerController::Stop()
    {
        m_Playing = false;
        m_Stopped = true;
    }

    void MoviePlayerController::FinishSourceTypeDetection(int sourceType)
    {
        m_SourceType = sourceType;
        app::NotificationCenter::Default().Post(kMovieSourceTypeAvailableNotification, this);
    }

    void MoviePlayerController::FinishMediaTypesDetection(int mediaTypes)
    {
        m_MediaTypes = mediaTypes;
        app::NotificationCenter::Default().Post(kMovieMediaTypesAvailableNotification, this);
    }

    void MoviePlayerController::FinishNaturalSizeDetection(display::Size size)
    {
        m_NaturalSize = size;
        app::NotificationCenter::Default().Post(kMovieNaturalSizeAvailableNotification, this);
    }

    void MoviePlayerController::FinishPlayback()
    {
        m_Playing = false;
        app::NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
    }

    void MoviePlayerController::ChangeLoadState(int loadState)
    {
        m_LoadState = loadState;
        app::NotificationCenter::Default().Post(kMoviePlayerLoadStateDidChangeNotification, this);
    }

    void MoviePlayerController::ExitFullscreen() { app::NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this); }

    PlayerViewController::PlayerViewController() : m_OwnView(display::Rect()) { SetView(&m_OwnView); }

    void PlayerViewController::Dismiss()
    {
        m_BeingDismissed = true;
        if (display::ViewController* presenter = PresentingViewController())
            presenter->DismissViewController();
        m_BeingDismissed = false;
        // Last: the delegate may free this controller.
        if (PlayerViewControllerTransitioningDelegate* delegate = m_Transitioning)
            delegate->animationControllerForDismissedController(*this);
    }

    void RegisterPlayerViewControllerClass()
    {
        app::ClassRegistry::Shared().Register(
            app::ClassInfo{ kPlayerViewControllerClassName, "UIViewController", {}, {}, [] { return static_cast<app::Object*>(new PlayerViewController()); } });
    }

    void UnregisterPlayerViewControllerClass() { app::ClassRegistry::Shared().Unregister(kPlayerViewControllerClassName); }
}
