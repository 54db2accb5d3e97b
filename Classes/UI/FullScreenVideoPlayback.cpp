#include "Classes/UI/FullScreenVideoPlayback.h"

#include "Classes/UI/MediaEngine.h"
#include "Classes/ZuvevAppController.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"

// --- where movies show ---

display::View* MovieHost::rootView()
{
    ZuvevAppController* app = ZuvevAppController::Current();
    return app != nullptr && app->zuvevView() != nullptr ? app->zuvevView()->platformView() : nullptr;
}

display::ViewController* MovieHost::rootViewController()
{
    ZuvevAppController* app = ZuvevAppController::Current();
    return app != nullptr && app->rootViewController() != nullptr ? app->rootViewController()->currentController() : nullptr;
}

display::ViewController* MovieHost::topMostController()
{
    ZuvevAppController* app = ZuvevAppController::Current();
    display::ViewController* top = app != nullptr && app->window() != nullptr ? app->window()->RootViewController() : rootViewController();
    while (top != nullptr && top->PresentedViewController() != nullptr)
        top = top->PresentedViewController();
    return top;
}

namespace
{
    MovieHost s_ApplicationHost;
    MovieHost* s_Host = &s_ApplicationHost;

    FullScreenVideoPlayback* s_CurrentPlayback = nullptr;

    display::Rect RootBounds()
    {
        display::View* root = GetMovieHost().rootView();
        return root != nullptr ? root->Bounds() : display::Rect();
    }
    VideoSize RootSize()
    {
        const display::Rect bounds = RootBounds();
        return { float(bounds.width), float(bounds.height) };
    }

    // The platform releases what a finished movie held once the call that
    // finished it has returned: the object that reported the end may still
    // be on the stack.
    template <class T>
    void ReleaseOnNextPass(std::unique_ptr<T>& object)
    {
        if (object == nullptr)
            return;
        std::shared_ptr<T> held(std::move(object));
        app::RunLoop::Main().PerformAfterDelay([held] {}, 0);
    }

    const char* const kMovieNotifications[] = {
        media::kMoviePlayerPlaybackDidFinishNotification, media::kMoviePlayerDidExitFullscreenNotification,
        media::kMovieSourceTypeAvailableNotification,     media::kMovieMediaTypesAvailableNotification,
        media::kMovieNaturalSizeAvailableNotification,    media::kAudioSessionRouteChangeNotification,
    };

    std::string s_FrameworkPath = AVKitVideoPlayback::kFrameworkPath;
    bool s_PlayerViewControllerFound = false;
}

MovieHost& GetMovieHost() { return *s_Host; }
void SetMovieHost(MovieHost* host) { s_Host = host != nullptr ? host : &s_ApplicationHost; }

// --- the cancel view ---

CancelOnTouchView::CancelOnTouchView(std::function<void()> onTouchBlock) : display::View(RootBounds()), onTouch(std::move(onTouchBlock)) {}

void CancelOnTouchView::touchesEnded(const ZuvevTouchSet&, const ZuvevTouchEvent&)
{
    // A copy: the block may free this view.
    std::function<void()> block = onTouch;
    if (block)
        block();
}

void CancelOnTouchView::onZuvevUpdateViewLayout()
{
    const display::Rect bounds = RootBounds();
    SetFrame(bounds);
    for (display::View* subview : Subviews())
        subview->SetFrame(bounds);
}

// --- shared ---

FullScreenVideoPlayback* FullScreenVideoPlayback::Current() { return s_CurrentPlayback; }
void FullScreenVideoPlayback::SetCurrent(FullScreenVideoPlayback* playback) { s_CurrentPlayback = playback; }

void FullScreenVideoPlayback::scheduleStart(const std::string& url)
{
    std::weak_ptr<FullScreenVideoPlayback*> self = m_Self;
    app::RunLoop::Main().PerformAfterDelay(
        [self, url] {
            if (std::shared_ptr<FullScreenVideoPlayback*> alive = self.lock(); alive && *alive != nullptr)
                (*alive)->actuallyStartTheMovie(url);
        },
        0);
}

bool FullScreenVideoPlayback::beginFinish()
{
    if (*m_Self == nullptr)
        return false;
    *m_Self = nullptr;
    return true;
}

std::unique_ptr<CancelOnTouchView> FullScreenVideoPlayback::makeCancelOnTouchView()
{
    return std::make_unique<CancelOnTouchView>([] {
        if (FullScreenVideoPlayback* current = Current())
            current->finish();
    });
}

void FullScreenVideoPlayback::resumeEngine()
{
    if (GetMediaEngine().IsPaused() != 0)
        GetMediaEngine().Pause(0);
}

// --- the media player's movie controller ---

MPVideoPlayback::MPVideoPlayback(const std::string& url, media::Color bgColor, int64_t controlMode, int64_t scalingMode, bool cancelOnTouch)
    : m_BgColor(bgColor), m_ControlMode(controlMode), m_ScalingMode(scalingMode), m_CancelOnTouch(cancelOnTouch)
{
    GetMediaEngine().Pause(1);
    ZuvevRegisterViewControllerListener(this);
    scheduleStart(url);
}

MPVideoPlayback::~MPVideoPlayback() { finish(); }

void MPVideoPlayback::observe(const char* name, void (MPVideoPlayback::*handler)())
{
    const bool fromController = name != media::kAudioSessionRouteChangeNotification;
    app::NotificationCenter::Default().AddObserver(static_cast<FullScreenVideoPlayback*>(this), name, [this, handler, fromController](const app::Notification& n) {
        if (!fromController || n.object == m_MoviePlayer.get())
            (this->*handler)();
    });
}

void MPVideoPlayback::actuallyStartTheMovie(const std::string& url)
{
    m_MoviePlayer = std::make_unique<media::MoviePlayerController>(url);
    m_MoviePlayer->SetBackgroundColor(m_BgColor);
    m_MoviePlayer->PrepareToPlay();
    m_MoviePlayer->SetControlStyle(m_ControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);
    observe(media::kMoviePlayerPlaybackDidFinishNotification, &MPVideoPlayback::moviePlayBackDidFinish);
    observe(media::kMoviePlayerDidExitFullscreenNotification, &MPVideoPlayback::moviePlayBackDidFinish);
    observe(media::kMovieSourceTypeAvailableNotification, &MPVideoPlayback::moviePlayBackSourceTypeAvailable);
    observe(media::kMovieMediaTypesAvailableNotification, &MPVideoPlayback::moviePlayBackMediaTypesAvailable);
    observe(media::kMovieNaturalSizeAvailableNotification, &MPVideoPlayback::moviePlayBackNaturalSizeAvailable);
    observe(media::kAudioSessionRouteChangeNotification, &MPVideoPlayback::audioRouteChanged);

    display::View* root = GetMovieHost().rootView();
    m_MoviePlayer->View().SetFrame(RootBounds());
    if (m_CancelOnTouch)
    {
        m_CancelOnTouchView = makeCancelOnTouchView();
        m_CancelOnTouchView->AddSubview(&m_MoviePlayer->View());
        if (root != nullptr)
            root->AddSubview(m_CancelOnTouchView.get());
    }
    else if (root != nullptr)
        root->AddSubview(&m_MoviePlayer->View());
}

void MPVideoPlayback::moviePlayBackSourceTypeAvailable()
{
    if (m_MoviePlayer->MovieSourceType() == media::kMovieSourceTypeUnknown)
        finish();
}

void MPVideoPlayback::moviePlayBackMediaTypesAvailable()
{
    if (m_MoviePlayer->MovieMediaTypes() == 0)
        finish();
}

void MPVideoPlayback::moviePlayBackNaturalSizeAvailable()
{
    const display::Size size = m_MoviePlayer->NaturalSize();
    if (VideoPlayer::CheckScalingModeAspectFill({ float(size.width), float(size.height) }, RootSize()) &&
        m_MoviePlayer->ScalingMode() == media::kMovieScalingModeAspectFit)
    {
        m_ScalingMode = media::kMovieScalingModeAspectFill;
        m_MoviePlayer->SetScalingMode(m_ScalingMode);
    }
}

// A route change pauses the controller: play on.
void MPVideoPlayback::audioRouteChanged() { m_MoviePlayer->Play(); }

bool MPVideoPlayback::answers(const char* notification) const { return std::string(notification) == kZuvevViewDidLayoutSubviews; }

void MPVideoPlayback::viewDidLayoutSubviews(const void*)
{
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->View().SetFrame(RootBounds());
}

void MPVideoPlayback::finish()
{
    if (!beginFinish())
        return;
    if (m_MoviePlayer != nullptr)
    {
        for (const char* name : kMovieNotifications)
            app::NotificationCenter::Default().RemoveObserver(static_cast<FullScreenVideoPlayback*>(this), name);
        m_MoviePlayer->View().RemoveFromSuperview();
    }
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    ReleaseOnNextPass(m_CancelOnTouchView);
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
    }
    ReleaseOnNextPass(m_MoviePlayer);
    if (Current() == this)
        SetCurrent(nullptr);
    ZuvevUnregisterViewControllerListener(this);
    resumeEngine();
}

// --- the video kit's player view controller ---

const char* const AVKitVideoPlayback::kFrameworkPath = "/System/Library/Frameworks/AVKit.framework";

void AVKitVideoPlayback::SetFrameworkPathForTests(const std::string& path) { s_FrameworkPath = path.empty() ? kFrameworkPath : path; }

void AVKitVideoPlayback::InitClass()
{
    s_PlayerViewControllerFound = false;
    app::Bundle* bundle = app::Bundle::WithPath(s_FrameworkPath);
    if (bundle == nullptr || !bundle->Load())
        return;
    if (app::ClassRegistry::Shared().Find(media::kPlayerViewControllerClassName) == nullptr)
    {
        bundle->Unload();
        return;
    }
    s_PlayerViewControllerFound = true;
    display::ViewController::InstallSupportedInterfaceOrientations(media::kPlayerViewControllerClassName, [](const display::ViewController&) {
        display::ViewController* root = GetMovieHost().rootViewController();
        return root != nullptr ? root->SupportedInterfaceOrientations() : int(display::kMaskAll);
    });
}

bool AVKitVideoPlayback::IsSupported()
{
    InitClass();
    return s_PlayerViewControllerFound;
}

AVKitVideoPlayback::AVKitVideoPlayback(const std::string& url, media::Color bgColor, bool showControls, const std::string& videoGravity, bool cancelOnTouch)
    : m_BgColor(bgColor), m_VideoGravity(videoGravity), m_ShowControls(showControls), m_CancelOnTouch(cancelOnTouch)
{
    GetMediaEngine().Pause(1);
    scheduleStart(url);
}

AVKitVideoPlayback::~AVKitVideoPlayback() { finish(); }

void AVKitVideoPlayback::actuallyStartTheMovie(const std::string& url)
{
    InitClass();
    std::unique_ptr<app::Object> made(s_PlayerViewControllerFound ? app::ClassRegistry::Shared().Make(media::kPlayerViewControllerClassName) : nullptr);
    auto* controller = dynamic_cast<media::PlayerViewController*>(made.get());
    if (controller == nullptr)
    {
        // No player view controller on this system: the movie ends at once.
        finish();
        return;
    }
    made.release();
    m_VideoViewController.reset(controller);
    controller->SetShowsPlaybackControls(m_ShowControls);
    controller->SetViewBackgroundColor(m_BgColor);
    controller->SetVideoGravity(m_VideoGravity);
    controller->SetTransitioningDelegate(this);
    if (m_CancelOnTouch)
    {
        m_CancelOnTouchView = makeCancelOnTouchView();
        controller->GetView()->AddSubview(m_CancelOnTouchView.get());
    }
    m_VideoPlayer = std::make_unique<VideoPlayer>();
    m_VideoPlayer->delegate = this;
    m_VideoPlayer->loadVideo(url);
}

void AVKitVideoPlayback::onPlayerReady()
{
    media::PlayerViewController* controller = m_VideoViewController.get();
    if (controller == nullptr || m_VideoPlayer == nullptr)
        return;
    controller->SetPlayer(m_VideoPlayer->player());
    if (VideoPlayer::CheckScalingModeAspectFill(m_VideoPlayer->videoSize(), RootSize()) && controller->VideoGravity() == media::kVideoGravityResizeAspect)
    {
        m_VideoGravity = media::kVideoGravityResizeAspectFill;
        controller->SetVideoGravity(m_VideoGravity);
    }
    m_VideoPlayer->playVideoPlayer();
    display::ViewController* top = GetMovieHost().topMostController();
    if (top != nullptr && top != controller && !controller->IsBeingPresented())
        top->PresentViewController(controller);
}

void AVKitVideoPlayback::handleTap(int gestureState)
{
    if (m_CancelOnTouch && gestureState == 3)
        finish();
}

void* AVKitVideoPlayback::animationControllerForDismissedController(display::ViewController& dismissed)
{
    if (&dismissed == m_VideoViewController.get())
        finish();
    return nullptr;
}

void AVKitVideoPlayback::finish()
{
    if (!beginFinish())
        return;
    if (media::PlayerViewController* controller = m_VideoViewController.get())
    {
        if (GetMovieHost().topMostController() == controller && !controller->IsBeingDismissed())
            if (display::ViewController* presenter = controller->PresentingViewController())
                presenter->DismissViewController();
        controller->SetTransitioningDelegate(nullptr);
    }
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    if (m_VideoPlayer != nullptr)
    {
        m_VideoPlayer->unloadPlayer();
        m_VideoPlayer->delegate = nullptr;
    }
    ReleaseOnNextPass(m_CancelOnTouchView);
    ReleaseOnNextPass(m_VideoPlayer);
    ReleaseOnNextPass(m_VideoViewController);
    if (Current() == this)
        SetCurrent(nullptr);
    resumeEngine();
}
