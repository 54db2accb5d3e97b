// The full-screen movie players over the headless movie controller and
// player view controller: ending, cancelling by touch, scaling, route
// changes, repeated finishing, the framework lookup and presentation.
#include "Classes/UI/FullScreenVideoPlayback.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Classes/UI/MediaEngine.h"
#include "Platform/Application/Application.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/Playback.h"

namespace
{
class PauseRecordingEngine : public MediaEngine
{
public:
    std::vector<int> pauses;
    int paused = 0;
    void Pause(int pause) override
    {
        pauses.push_back(pause);
        paused = pause;
    }
    int IsPaused() override { return paused; }
};

class LandscapeRootController : public display::ViewController
{
public:
    int SupportedInterfaceOrientations() const override { return display::kMaskLandscapeLeft; }
};

// A root view of 320 x 480 in a window whose root controller presents.
class TestHost : public MovieHost
{
public:
    display::View root{ { 0, 0, 320, 480 } };
    LandscapeRootController rootController;
    display::Window window{ { 0, 0, 320, 480 } };
    TestHost()
    {
        rootController.SetView(&root);
        window.SetRootViewController(&rootController);
    }
    display::View* rootView() override { return &root; }
    display::ViewController* rootViewController() override { return &rootController; }
    display::ViewController* topMostController() override
    {
        display::ViewController* top = window.RootViewController();
        while (top->PresentedViewController() != nullptr)
            top = top->PresentedViewController();
        return top;
    }
};

const char* const kMovie = "file:///movies/intro.mp4";

class MovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMediaEngine(&engine);
        SetMovieHost(&host);
    }
    void TearDown() override
    {
        FullScreenVideoPlayback::SetCurrent(nullptr);
        RunPass();
        media::FinishLoading();
        media::DrainMainQueue();
        media::UnpublishAllMedia();
        SetMovieHost(nullptr);
        SetMediaEngine(nullptr);
    }
    static void RunPass() { app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode); }
    static int Observers(const char* name) { return app::NotificationCenter::Default().ObservationCount(name); }

    // A movie controller playback, started (the run loop's next pass).
    std::unique_ptr<MPVideoPlayback> StartMP(bool cancelOnTouch, int64_t scaling = media::kMovieScalingModeAspectFit)
    {
        auto playback = std::make_unique<MPVideoPlayback>(kMovie, media::Color{ 0, 0, 0, 1 }, 1, scaling, cancelOnTouch);
        EXPECT_EQ(nullptr, playback->moviePlayer()) << "the start waits for the next pass";
        RunPass();
        EXPECT_NE(nullptr, playback->moviePlayer());
        FullScreenVideoPlayback::SetCurrent(playback.get());
        return playback;
    }

    PauseRecordingEngine engine;
    TestHost host;
};

TEST_F(MovieTest, MovieController_UnknownSourceOrNoMediaTypes_EndsAtOnceAndResumes)
{
    const int layoutObservers = Observers(kZuvevViewDidLayoutSubviews);
    for (int which = 0; which < 2; ++which)
    {
        engine.pauses.clear();
        std::unique_ptr<MPVideoPlayback> playback = StartMP(false);
        media::MoviePlayerController& movie = *playback->moviePlayer();
        EXPECT_TRUE(movie.IsPreparedToPlay());
        EXPECT_EQ(0, movie.PlayCount()) << "prepared, not played";
        EXPECT_EQ((std::vector<display::View*>{ &movie.View() }), host.root.Subviews());
        EXPECT_EQ(host.root.Bounds(), movie.View().Frame());
        EXPECT_EQ(layoutObservers + 1, Observers(kZuvevViewDidLayoutSubviews));
        // Known values do not end it.
        movie.FinishSourceTypeDetection(media::kMovieSourceTypeFile);
        movie.FinishMediaTypesDetection(1);
        ASSERT_NE(nullptr, playback->moviePlayer());

        if (which == 0)
            movie.FinishSourceTypeDetection(media::kMovieSourceTypeUnknown);
        else
            movie.FinishMediaTypesDetection(0);
        EXPECT_EQ(nullptr, playback->moviePlayer()) << which;
        EXPECT_TRUE(movie.IsStopped());
        EXPECT_TRUE(host.root.Subviews().empty());
        EXPECT_EQ((std::vector<int>{ 1, 0 }), engine.pauses);
        EXPECT_EQ(nullptr, FullScreenVideoPlayback::Current());
        EXPECT_EQ(layoutObservers, Observers(kZuvevViewDidLayoutSubviews));
        EXPECT_EQ(0, Observers(media::kMovieSourceTypeAvailableNotification));
        RunPass();
    }
}

TEST_F(MovieTest, MovieController_CancelOnTouch_EndsWhenAFingerLiftsNotWhenItTouchesDown)
{
    std::unique_ptr<MPVideoPlayback> playback = StartMP(true);
    CancelOnTouchView* cancel = playback->cancelOnTouchView();
    ASSERT_NE(nullptr, cancel);
    EXPECT_EQ((std::vector<display::View*>{ cancel }), host.root.Subviews());
    EXPECT_EQ((std::vector<display::View*>{ &playback->moviePlayer()->View() }), cancel->Subviews());

    const ZuvevTouchSet touches{ std::make_shared<ZuvevTouch>() };
    const ZuvevTouchEvent event{ touches };
    cancel->touchesBegan(touches, event);
    cancel->touchesMoved(touches, event);
    cancel->touchesCancelled(touches, event);
    EXPECT_NE(nullptr, playback->moviePlayer());
    cancel->touchesEnded(touches, event);
    EXPECT_EQ(nullptr, playback->moviePlayer());
    EXPECT_EQ(nullptr, playback->cancelOnTouchView());
    EXPECT_TRUE(host.root.Subviews().empty());
    EXPECT_EQ(0, engine.paused);
}

TEST_F(MovieTest, MovieController_AFillingMovieSwitchesToAspectFill_ARouteChangePlaysAgain_FinishReleasesOnce)
{
    std::unique_ptr<MPVideoPlayback> playback = StartMP(false);
    media::MoviePlayerController& movie = *playback->moviePlayer();
    movie.FinishNaturalSizeDetection({ 640, 360 });
    EXPECT_EQ(media::kMovieScalingModeAspectFit, movie.ScalingMode());
    movie.FinishNaturalSizeDetection({ 640, 960 });
    EXPECT_EQ(media::kMovieScalingModeAspectFill, movie.ScalingMode());

    media::AudioSession::Shared().ChangeRoute();
    EXPECT_EQ(1, movie.PlayCount());

    // The rendering view's layout gives the movie the root view's bounds again.
    host.root.SetFrame({ 0, 0, 480, 320 });
    movie.View().SetFrame({});
    AppController_SendZuvevViewControllerNotification(kZuvevViewDidLayoutSubviews);
    EXPECT_EQ(host.root.Bounds(), movie.View().Frame());

    playback->finish();
    playback->finish();
    engine.paused = 1;  // paused again by someone else: a later finish leaves it
    playback.reset();
    EXPECT_EQ((std::vector<int>{ 1, 0 }), engine.pauses);
    EXPECT_TRUE(movie.IsStopped()) << "released only after the pass";
    RunPass();
}

TEST_F(MovieTest, PlayerViewController_WithoutTheClassIsUnsupported_WithItAnswersTheRootControllersOrientations)
{
    const std::filesystem::path framework = std::filesystem::temp_directory_path() / ("FakeAVKit" + std::to_string(getpid()) + ".framework");
    std::filesystem::create_directories(framework);
    AVKitVideoPlayback::SetFrameworkPathForTests(framework.string());
    app::Bundle* bundle = app::Bundle::WithPath(framework.string());
    ASSERT_NE(nullptr, bundle);

    media::UnregisterPlayerViewControllerClass();
    EXPECT_FALSE(AVKitVideoPlayback::IsSupported());
    EXPECT_FALSE(bundle->IsLoaded());
    // A movie on such a system ends at once.
    AVKitVideoPlayback unsupported(kMovie, {}, true, media::kVideoGravityResizeAspect, false);
    RunPass();
    EXPECT_EQ(nullptr, unsupported.videoViewController());
    EXPECT_EQ((std::vector<int>{ 1, 0 }), engine.pauses);

    media::RegisterPlayerViewControllerClass();
    EXPECT_TRUE(AVKitVideoPlayback::IsSupported());
    EXPECT_TRUE(bundle->IsLoaded());
    media::PlayerViewController controller;
    EXPECT_EQ(display::kMaskLandscapeLeft, controller.SupportedInterfaceOrientations());
    display::ViewController::InstallSupportedInterfaceOrientations(media::kPlayerViewControllerClassName, nullptr);
    EXPECT_EQ(display::kMaskAll, controller.SupportedInterfaceOrientations());

    bundle->Unload();
    AVKitVideoPlayback::SetFrameworkPathForTests("");
    std::filesystem::remove_all(framework);
}

TEST_F(MovieTest, PlayerViewController_PresentedFromTheTopMostOnce_FillingVideoFills_DismissingFinishes)
{
    const std::filesystem::path framework = std::filesystem::temp_directory_path() / ("FakeAVKit" + std::to_string(getpid()) + ".framework");
    std::filesystem::create_directories(framework);
    AVKitVideoPlayback::SetFrameworkPathForTests(framework.string());
    media::MediaContent content;
    media::TrackContent video;
    video.naturalWidth = 640;
    video.naturalHeight = 960;
    content.tracks.push_back(video);
    content.duration = media::MakeMediaTime(1, 1);
    media::PublishMedia(kMovie, content);

    // Something is already presented above the root: the movie goes above it.
    display::ViewController presented;
    host.rootController.PresentViewController(&presented);

    auto playback = std::make_unique<AVKitVideoPlayback>(kMovie, media::Color{ 0, 0, 0, 1 }, false, media::kVideoGravityResizeAspect, true);
    RunPass();
    media::PlayerViewController* controller = playback->videoViewController();
    ASSERT_NE(nullptr, controller);
    EXPECT_FALSE(controller->ShowsPlaybackControls());
    ASSERT_NE(nullptr, playback->cancelOnTouchView());
    EXPECT_EQ(controller->GetView(), playback->cancelOnTouchView()->Superview());
    ASSERT_EQ(1, media::WaitAndDrainMainQueue(10.0)) << "the asset's preparation";
    media::DrainMainQueue();
    ASSERT_NE(nullptr, playback->videoPlayer()->playerItem());
    playback->videoPlayer()->playerItem()->SetStatus(media::kPlayerItemStatusReadyToPlay);

    EXPECT_EQ(controller, presented.PresentedViewController());
    EXPECT_EQ(playback->videoPlayer()->player(), controller->Player());
    EXPECT_EQ(1.0F, controller->Player()->Rate()) << "playing";
    EXPECT_EQ(media::kVideoGravityResizeAspectFill, controller->VideoGravity());
    playback->onPlayerReady();
    EXPECT_EQ(controller, presented.PresentedViewController()) << "already the top-most: not presented again";
    EXPECT_EQ(nullptr, controller->PresentedViewController());

    playback->handleTap(1);
    EXPECT_NE(nullptr, playback->videoViewController()) << "only an ended tap cancels";
    controller->Dismiss();
    EXPECT_EQ(nullptr, playback->videoViewController());
    EXPECT_EQ(nullptr, playback->videoPlayer());
    EXPECT_EQ(nullptr, presented.PresentedViewController());
    EXPECT_EQ(0, engine.paused);
    playback.reset();
    EXPECT_EQ((std::vector<int>{ 1, 0 }), engine.pauses);

    RunPass();
    host.rootController.DismissViewController();
    AVKitVideoPlayback::SetFrameworkPathForTests("");
    std::filesystem::remove_all(framework);
}
}
