// The ad wrappers over the headless banner view and interstitial: layout,
// pausing, reports, rotations, listener and touch registration, and the
// release the engine queues from another thread.
#include "Classes/UI/ZuvevAds.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/UI/MediaEngine.h"
#include "Classes/Zuvev/DisplayManager.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/ShellAds.h"
#include "Platform/Device/ShellFunctions.h"

namespace
{
class RecordingMediaEngine : public MediaEngine
{
public:
    std::vector<std::string> log;
    int paused = 0;
    std::vector<const display::View*> touchViews;  // mode 1, in order, until dropped

    void Pause(int pause) override
    {
        paused = pause;
        log.push_back("Pause " + std::to_string(pause));
    }
    int IsPaused() override { return paused; }
    void ADBannerViewWasLoaded() override { log.push_back("BannerLoaded"); }
    void ADBannerViewWasClicked() override { log.push_back("BannerClicked"); }
    void ADBannerViewFailedToLoad() override { log.push_back("BannerFailed"); }
    void ADInterstitialADWasLoaded() override { log.push_back("InterstitialLoaded"); }
    void ADInterstitialADWasViewed() override { log.push_back("InterstitialViewed"); }
    void SetViewTouchProcessing(const display::View* view, int mode) override
    {
        if (mode == 1)
            touchViews.push_back(view);
    }
    void DropViewTouchProcessing(const display::View* view) override { std::erase(touchViews, view); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }
};

int Observers(const char* name) { return app::NotificationCenter::Default().ObservationCount(name); }

class ZuvevAdsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMediaEngine(&engine);
        display::ScreenDesc desc;
        desc.widthPoints = 320;
        desc.heightPoints = 480;
        desc.scale = 2;
        display::SetMainScreen(desc);
    }
    void TearDown() override
    {
        RunPasses();
        SetMediaEngine(nullptr);
    }
    static void RunPasses()
    {
        for (int i = 0; i < 3; ++i)
            app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    }
    static display::Rect Centre(double x, double y, double w, double h) { return { x - w / 2, y - h / 2, w, h }; }

    RecordingMediaEngine engine;
    display::View parent{ { 0, 0, 320, 480 } };
};

TEST_F(ZuvevAdsTest, BannerLayout_ByCodeAndType_HiddenBelowTheParent)
{
    // Parent 320 x 480, user centre (100, 200); the plain banner fits 320 x
    // 50, the medium rectangle 300 x 250.
    struct Case
    {
        int layout;
        double plainY;           // the plain banner: x is always 160
        double rectX, rectY;     // the medium rectangle
    };
    const Case cases[] = {
        { -1, 200, 100, 200 },
        { 0, 25, 150, 125 },  { 1, 455, 150, 355 },  { 2, 25, 150, 240 },  { 3, 455, 150, 200 },
        { 4, 25, 170, 125 },  { 5, 455, 170, 355 },  { 6, 25, 170, 240 },  { 7, 455, 170, 200 },
        { 8, 25, 160, 125 },  { 9, 455, 160, 355 },  { 10, 25, 160, 240 }, { 11, 455, 160, 200 },
        { 12, 25, 100, 125 }, { 13, 455, 100, 355 }, { 14, 25, 100, 240 }, { 15, 455, 100, 200 },
    };
    ZuvevADBanner plain(parent, 0, media::kAdTypeBanner);
    ZuvevADBanner rectangle(parent, 0, media::kAdTypeMediumRectangle);
    EXPECT_EQ(Centre(160, 530, 320, 50), plain.view()->Frame()) << "not showing: below the parent";
    EXPECT_EQ(Centre(150, 730, 300, 250), rectangle.view()->Frame());
    for (ZuvevADBanner* banner : { &plain, &rectangle })
    {
        banner->positionForUserLayout(100, 200);
        banner->showBanner(true);
    }
    for (const Case& c : cases)
    {
        plain.layoutBanner(c.layout);
        rectangle.layoutBanner(c.layout);
        EXPECT_EQ(Centre(160, c.plainY, 320, 50), plain.view()->Frame()) << "plain, layout " << c.layout;
        EXPECT_EQ(Centre(c.rectX, c.rectY, 300, 250), rectangle.view()->Frame()) << "rectangle, layout " << c.layout;
    }
    rectangle.showBanner(false);
    EXPECT_EQ(Centre(100, 730, 300, 250), rectangle.view()->Frame());
    EXPECT_FALSE(rectangle.view()->IsHidden());
}

TEST_F(ZuvevAdsTest, BannerDelegate_PausesForAnInAppAction_ReportsLoadsClicksAndFailures)
{
    ZuvevADBanner banner(parent, 1);
    banner.showBanner(true);
    EXPECT_TRUE(banner.view()->FireActionShouldBegin(true));
    EXPECT_TRUE(engine.Take().empty()) << "leaving the application does not pause";
    EXPECT_TRUE(banner.view()->FireActionShouldBegin(false));
    banner.view()->FireActionDidFinish();
    banner.view()->FireDidLoad();
    EXPECT_EQ((std::vector<std::string>{ "Pause 1", "Pause 0", "BannerClicked", "BannerLoaded" }), engine.Take());

    testing::internal::CaptureStdout();
    banner.view()->FireDidFail("no fill");
    EXPECT_EQ("ADBannerView error: no fill\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ((std::vector<std::string>{ "BannerFailed" }), engine.Take());
    EXPECT_FALSE(banner.adVisible());
    EXPECT_EQ(Centre(160, 530, 320, 50), banner.view()->Frame()) << "laid out as hidden";
}

TEST_F(ZuvevAdsTest, Banner_RotationsHideAndShowAgainOnlyWhenShowing_ReleaseUndoesItsRegistrations)
{
    const int willObservers = Observers(kZuvevInterfaceWillChangeOrientation);
    auto* banner = new ZuvevADBanner(parent, 0);
    EXPECT_EQ(willObservers + 1, Observers(kZuvevInterfaceWillChangeOrientation));
    ASSERT_EQ((std::vector<const display::View*>{ banner->view() }), engine.touchViews);
    EXPECT_EQ((std::vector<display::View*>{ banner->view() }), parent.Subviews());

    AppController_SendZuvevViewControllerNotification(kZuvevInterfaceWillChangeOrientation);
    EXPECT_TRUE(banner->view()->IsHidden());
    AppController_SendZuvevViewControllerNotification(kZuvevInterfaceDidChangeOrientation);
    EXPECT_TRUE(banner->view()->IsHidden()) << "not showing: stays hidden";
    banner->showBanner(true);
    AppController_SendZuvevViewControllerNotification(kZuvevInterfaceWillChangeOrientation);
    EXPECT_TRUE(banner->view()->IsHidden());
    AppController_SendZuvevViewControllerNotification(kZuvevInterfaceDidChangeOrientation);
    EXPECT_FALSE(banner->view()->IsHidden());

    // The engine gives the handle back from its finalizer thread: the
    // release waits for the main thread's next pass.
    const ZuvevShellFunctions saved = ZuvevShellGetFunctions();
    InstallShellFunctions();
    std::thread finalizer([banner] {
        ZuvevAD_DestroyBanner(banner);
        ZuvevAD_DestroyBanner(nullptr);
    });
    finalizer.join();
    EXPECT_EQ(willObservers + 1, Observers(kZuvevInterfaceWillChangeOrientation)) << "nothing released off the main thread";
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ(willObservers, Observers(kZuvevInterfaceWillChangeOrientation));
    EXPECT_EQ(willObservers, Observers(kZuvevInterfaceDidChangeOrientation));
    EXPECT_TRUE(engine.touchViews.empty());
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_TRUE(parent.Subviews().empty()) << "the view leaves its parent on a later pass";
    ZuvevShellSetFunctions(&saved);
}

TEST_F(ZuvevAdsTest, Interstitial_ReportsViewsAndLoads_ReloadsOnFailure_AndAfterUnloadOnlyWithAutoReload)
{
    display::ViewController presenter;
    ZuvevInterstitialAd ad(&presenter, false);
    ASSERT_NE(nullptr, ad.interstitial());
    ad.interstitial()->FireDidLoad();
    EXPECT_TRUE(ad.interstitial()->FireActionShouldBegin(false));
    EXPECT_EQ((std::vector<std::string>{ "InterstitialLoaded", "InterstitialViewed" }), engine.Take());

    int made = media::InterstitialAd::CreatedCount();
    testing::internal::CaptureStdout();
    ad.interstitial()->FireDidFail("network");
    EXPECT_EQ("ADInterstitialAd error: network\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(made + 1, media::InterstitialAd::CreatedCount()) << "reloaded";
    ASSERT_NE(nullptr, ad.interstitial());
    EXPECT_EQ(static_cast<media::InterstitialAdDelegate*>(&ad), ad.interstitial()->Delegate());

    ad.interstitial()->FireDidUnload();
    EXPECT_EQ(nullptr, ad.interstitial()) << "no reload without auto-reload";

    ZuvevInterstitialAd reloading(&presenter, true);
    made = media::InterstitialAd::CreatedCount();
    reloading.interstitial()->FireDidUnload();
    EXPECT_EQ(made + 1, media::InterstitialAd::CreatedCount());
    EXPECT_NE(nullptr, reloading.interstitial());

    // After the ad was shown, its end reloads on the next pass.
    reloading.show();
    EXPECT_EQ(&presenter, reloading.interstitial()->PresentedFrom());
    made = media::InterstitialAd::CreatedCount();
    reloading.interstitial()->FireActionDidFinish();
    EXPECT_EQ(made, media::InterstitialAd::CreatedCount());
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ(made + 1, media::InterstitialAd::CreatedCount());
    reloading.interstitial()->FireActionDidFinish();
    app::RunLoop::Main().RunOnce(app::kDefaultRunLoopMode);
    EXPECT_EQ(made + 1, media::InterstitialAd::CreatedCount()) << "only once per showing";
}

TEST_F(ZuvevAdsTest, Interstitial_TheGameViewLeavingPauses_ItsReturnResumesAndUnregisters)
{
    display::ViewController presenter;
    const int appearObservers = Observers(kZuvevViewWillAppear);
    auto* ad = new ZuvevInterstitialAd(&presenter, true);
    EXPECT_EQ(appearObservers, Observers(kZuvevViewWillAppear)) << "a listener only while shown";
    ad->show();
    EXPECT_EQ(appearObservers + 1, Observers(kZuvevViewWillAppear));
    AppController_SendZuvevViewControllerNotification(kZuvevViewDidDisappear);
    EXPECT_EQ(1, engine.paused);
    AppController_SendZuvevViewControllerNotification(kZuvevViewWillAppear);
    EXPECT_EQ(0, engine.paused);
    EXPECT_EQ(appearObservers, Observers(kZuvevViewWillAppear));
    EXPECT_EQ(appearObservers, Observers(kZuvevViewDidDisappear));

    // A queued reload finds the wrapper gone.
    ad->interstitial()->FireActionDidFinish();
    const ZuvevShellFunctions saved = ZuvevShellGetFunctions();
    InstallShellFunctions();
    ZuvevAD_DestroyInterstitial(ad);
    ZuvevAD_DestroyInterstitial(nullptr);
    RunPasses();
    ZuvevShellSetFunctions(&saved);
}
}
