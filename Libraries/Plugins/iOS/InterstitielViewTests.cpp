#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "Libraries/Plugins/iOS/Interstitiel.h"
#include "Libraries/Plugins/iOS/Reachability.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Bundle/Testing/ScopedBundleInfo.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Display/ImageView.h"
#include "Platform/Display/TouchScript.h"
#include "Platform/Display/ViewPainter.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Http/Testing/LoopbackHttpServer.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Url/PlatformUrl.h"

namespace
{
    const char kViewAppName[] = "com.example.egg";

    // The pictures these tests serve: "IMG:W:H", opaque, of the colour
    // (W mod 256, H mod 256, 77).
    bool DecodeTestImage(const uint8_t* bytes, size_t length, display::Image& image)
    {
        const std::string text(reinterpret_cast<const char*>(bytes), length);
        int width = 0, height = 0;
        if (std::sscanf(text.c_str(), "IMG:%d:%d", &width, &height) != 2 || width <= 0 || height <= 0)
            return false;
        image.width = width;
        image.height = height;
        image.pixels.resize(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < image.pixels.size(); i += 4)
        {
            image.pixels[i] = uint8_t(width);
            image.pixels[i + 1] = uint8_t(height);
            image.pixels[i + 2] = 77;
            image.pixels[i + 3] = 255;
        }
        return true;
    }

    struct InterstitielViewRecordingDelegate : InterstitielDelegate
    {
        std::vector<std::string> calls;
        void interstitielDidLoad(Interstitiel*, bool withVideo) override { calls.push_back(withVideo ? "load video" : "load image"); }
        void interstitielDidFailToLoad() override { calls.push_back("fail"); }
        void interstitielDidClose(Interstitiel*, bool withVideo) override { calls.push_back(withVideo ? "close video" : "close image"); }
    };

    // A phone of 375 x 667 points at scale 2 with the game's view in its
    // window, the publisher's servers on a loopback server, the loop's clock
    // virtual.
    class InterstitielViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetStandardUserDefaults(&m_Defaults);
            SetReachabilityFlags(kReachabilityReachable);
            display::ScreenDesc phone;
            phone.widthPoints = 375;
            phone.heightPoints = 667;
            phone.scale = 2.0;
            display::SetMainScreen(phone);
            display::SetUserInterfaceIdiom(display::kIdiomPhone);
            display::SetImageDecoder(DecodeTestImage);
            app::RunLoop::Main().UseVirtualClock(true);
            m_Bundle.Set("OrvantaPromoServer=" + m_Server.URL("") + "\nOrvantaImageServer=" + m_Server.URL("") + "\n");
            Serve("/iphone/pushnotification/close@2x.png", "IMG:60:60");
            Serve("/iphone/pushnotification/validate@2x.png", "IMG:80:80");
            Serve("/ad.png", "IMG:700:400");
            Serve("/logo.png", "IMG:640:100");
            Serve("/header.png", "IMG:640:50");
            Serve("/play.png", "IMG:578:100");
            m_Root.SetView(&m_Game);
            m_Window.SetRootViewController(&m_Root);
            ClearOpenedURLs();
        }
        void TearDown() override
        {
            m_Promo.reset();
            SetStandardUserDefaults(nullptr);
            ResetReachabilityFlags();
            display::SetImageDecoder(nullptr);
            app::RunLoop::Main().UseVirtualClock(false);
            purchases::ResetProductSheets();
            SetDeviceSystemVersion(nullptr);
            ClearOpenedURLs();
        }
        void Serve(const std::string& path, const std::string& body)
        {
            LoopbackHttpServer::Response response;
            response.body = body;
            m_Server.SetResponse(path, response);
        }
        // One entry of the feed; `video` empty for none.
        void Feed(const std::string& video, const std::string& survey = "no", const std::string& itunesId = "12345")
        {
            Serve(PromoFeedPath(false, kViewAppName, m_Orientation, ZuvevSystemLanguage() != nullptr && *ZuvevSystemLanguage() ? ZuvevSystemLanguage() : "en",
                                ZuvevVendorIdentifier()),
                  "Id:7;Repeat:9;Link:https://store.example/7;Itunesid:" + itunesId + ";Image:" + m_Server.URL("/ad.png") +
                      ";Appname:eggroll;Video:" + video + ";Headerimage:" + m_Server.URL("/header.png") + ";Logoimage:" +
                      m_Server.URL("/logo.png") + ";Playimage:" + m_Server.URL("/play.png") + ";Videoresolution:640x360;Survey:" + survey + ";\n");
        }
        // The game starts: the interstitial made, its threads and main-thread work done, shown where the delegate would.
        Interstitiel& Start()
        {
            m_Promo = std::make_unique<Interstitiel>(display::Rect{ 0, 0, 375, 667 }, kViewAppName, m_Orientation);
            m_Promo->setDelegate(&m_Delegate);
            m_Promo->setAnswerOrderSource([this] { return m_RandomBit; });
            Settle();
            if (m_Promo->generalView() != nullptr && m_Promo->generalView()->Superview() != nullptr)
                m_Promo->show(&m_Game);
            return *m_Promo;
        }
        void Settle()
        {
            for (int i = 0; i < 3; ++i)
            {
                m_Promo->waitForBackgroundWork();
                media::DrainMainQueue();
                app::RunLoop::Main().RunOnce();
            }
        }
        void Advance(double seconds)
        {
            app::RunLoop::Main().AdvanceVirtualTime(seconds);
            app::RunLoop::Main().RunOnce();
        }
        int Requests(const std::string& prefix) const
        {
            int count = 0;
            for (const auto& request : m_Server.Requests())
                count += request.path.compare(0, prefix.size(), prefix) == 0;
            return count;
        }
        std::string LastPath(const std::string& prefix) const
        {
            std::string last;
            for (const auto& request : m_Server.Requests())
                if (request.path.compare(0, prefix.size(), prefix) == 0)
                    last = request.path;
            return last;
        }

        ScopedBundleInfo m_Bundle;
        LoopbackHttpServer m_Server;
        UserDefaults m_Defaults;
        display::Window m_Window{ display::Rect{ 0, 0, 375, 667 } };
        display::ViewController m_Root;
        display::View m_Game{ display::Rect{ 0, 0, 375, 667 }, display::View::kRendering };
        InterstitielViewRecordingDelegate m_Delegate;
        std::unique_ptr<Interstitiel> m_Promo;
        std::string m_Orientation = "portrait";
        uint32_t m_RandomBit = 1;
    };
}

TEST_F(InterstitielViewTest, TheImageVariant_CentresTheImage_OverTheBackdrop_WithItsIconsAtTheCorners)
{
    Feed("");
    Interstitiel& promo = Start();
    EXPECT_EQ((std::vector<std::string>{ "load image" }), m_Delegate.calls);
    ASSERT_NE(nullptr, promo.adButton());
    EXPECT_EQ(&m_Game, promo.view().Superview());
    EXPECT_EQ((display::Rect{ 12.5, 233.5, 350, 200 }), promo.adButton()->Frame());  // 700 pixels at 700 / 350
    EXPECT_EQ((display::Rect{ 17, 398, 30, 30 }), promo.closeButton()->Frame());      // bottom left, 60 pixels at 2
    EXPECT_EQ((display::Rect{ 317, 388, 40, 40 }), promo.validateIcon()->Frame());    // bottom right
    EXPECT_EQ((display::Color{ 0, 0, 0, 1 }), promo.backdrop()->BackgroundColor());
    EXPECT_EQ(0.8, promo.backdrop()->Alpha());
    EXPECT_EQ(1.0, promo.generalView()->Alpha());
    EXPECT_TRUE(promo.adButton()->HasTarget());
    EXPECT_EQ(nullptr, promo.moviePlayer());
    EXPECT_NE(std::string::npos, LastPath("/stats/impression.php").find("&type=0"));
}

TEST_F(InterstitielViewTest, AVideoInPortrait_WaitsForItsLoadState_ElseFallsBackToTheImageAfterFourSeconds)
{
    const std::string video = m_Server.URL("/ad.mp4");
    Feed(video);
    Interstitiel& promo = Start();
    ASSERT_NE(nullptr, promo.moviePlayer());
    EXPECT_TRUE(m_Delegate.calls.empty());
    EXPECT_EQ(0, promo.generalView()->Tag());
    EXPECT_TRUE(promo.moviePlayer()->IsPreparedToPlay());
    EXPECT_EQ(2, promo.moviePlayer()->MovieSourceTypeSetting());
    EXPECT_EQ(1, promo.moviePlayer()->RepeatMode());
    EXPECT_FALSE(promo.moviePlayer()->ShouldAutoplay());
    EXPECT_EQ((display::Rect{ 13, (667 - 196.3125) / 2, 349, 196.3125 }), promo.videoFrame());

    promo.moviePlayer()->ChangeLoadState(1);
    EXPECT_EQ((std::vector<std::string>{ "load video" }), m_Delegate.calls);
    EXPECT_EQ(1, promo.generalView()->Tag());
    promo.show(&m_Game);
    EXPECT_TRUE(promo.moviePlayer()->IsPlaying());
    EXPECT_EQ(promo.generalView(), promo.moviePlayer()->View().Superview());
    EXPECT_EQ((display::Rect{ 0, 0, 349, 349 * 50.0 / 640 }), promo.moviePlayer()->View().Subviews().back()->Frame());  // the header, last
    EXPECT_EQ((display::Rect{ 43, promo.closeButton()->Frame().y - 50, 289, 50 }), promo.playImage()->Frame());
    Advance(5.0);  // the fallback was cancelled
    EXPECT_EQ(1u, m_Delegate.calls.size());
    Settle();
    EXPECT_NE(std::string::npos, LastPath("/stats/impression.php").find("&type=1"));

    // No load state within 4 s: the image; a late one stops the player.
    m_Delegate.calls.clear();
    Interstitiel& fallback = Start();
    Advance(3.9);
    EXPECT_TRUE(m_Delegate.calls.empty());
    Advance(0.2);
    EXPECT_EQ((std::vector<std::string>{ "load image" }), m_Delegate.calls);
    EXPECT_FALSE(fallback.playvideo());
    EXPECT_TRUE(fallback.moviePlayer()->IsStopped());
    fallback.moviePlayer()->Play();
    fallback.moviePlayer()->ChangeLoadState(1);
    EXPECT_TRUE(fallback.moviePlayer()->IsStopped());
    EXPECT_EQ(1u, m_Delegate.calls.size());

    // Landscape: the image at once.
    m_Delegate.calls.clear();
    m_Orientation = "landscape";
    Feed(video);
    Start();
    EXPECT_EQ((std::vector<std::string>{ "load image" }), m_Delegate.calls);
}

TEST_F(InterstitielViewTest, ASurvey_TakesNoTapOnTheImage_PutsTheAnswersInRandomRows_AndAnAnswerClosesAtOnce)
{
    Feed("", "yes");
    for (const uint32_t bit : { 0u, 1u })
    {
        m_RandomBit = bit;
        Interstitiel& promo = Start();
        ASSERT_NE(nullptr, promo.answerButton(0));
        EXPECT_FALSE(promo.adButton()->UserInteractionEnabled());
        EXPECT_EQ(promo.adButton()->Frame(), promo.coverButton()->Frame());
        EXPECT_FALSE(promo.coverButton()->HasTarget());
        EXPECT_EQ((display::Rect{ 327, 238.5, 30, 30 }), promo.closeButton()->Frame());  // top right
        const display::Rect upper{ 32.5, 233.5 + 200 - 20 - 40, 310, 20 }, lower{ 32.5, 233.5 + 200 - 10 - 20, 310, 20 };
        display::Button& yes = *promo.answerButton(0);
        display::Button& no = *promo.answerButton(1);
        EXPECT_EQ(bit ? upper : lower, yes.Frame());
        EXPECT_EQ(bit ? lower : upper, no.Frame());
        EXPECT_EQ((display::Color{ 1, 64 / 255.0, 235 / 255.0, 1 }), yes.BackgroundColor());
        EXPECT_EQ(25.0, yes.TitleFontSize());
        EXPECT_EQ(5.0, no.CornerRadius());
        EXPECT_TRUE(no.ClipsToBounds());
        EXPECT_EQ(1, no.Tag());
        EXPECT_EQ("YES", yes.Title());

        m_Delegate.calls.clear();
        (bit ? no : yes).SendActions();
        EXPECT_EQ((std::vector<std::string>{ "close image" }), m_Delegate.calls);  // at once, not after the request
        promo.waitForBackgroundWork();
        EXPECT_NE(std::string::npos, LastPath("/stats/survey.php").find(bit ? "&answer=no" : "&answer=yes"));
    }
}

TEST_F(InterstitielViewTest, Closing_FadesLinearlyOverHalfASecond_ThenRemovesTheView)
{
    Feed("");
    Interstitiel& promo = Start();
    promo.closeButton()->SendActions();
    EXPECT_EQ((std::vector<std::string>{ "load image", "close image" }), m_Delegate.calls);
    EXPECT_DOUBLE_EQ(1.0, promo.view().PresentedAlpha());
    Advance(0.25);
    EXPECT_DOUBLE_EQ(0.5, promo.view().PresentedAlpha());
    EXPECT_EQ(&m_Game, promo.view().Superview());
    Advance(0.25);
    EXPECT_EQ(0.0, promo.view().PresentedAlpha());
    EXPECT_EQ(nullptr, promo.view().Superview());
}

TEST_F(InterstitielViewTest, ATapBeforeTheSheetLoads_StartsTheSpinner_AndTheSheetIsPresentedWhenItArrives)
{
    purchases::SetProductSheetLoadOutcome(purchases::kProductLoadHeld);
    Feed("");
    Interstitiel& promo = Start();
    promo.adButton()->SendActions();
    EXPECT_TRUE(promo.openad());
    EXPECT_TRUE(promo.loadingAlert()->IsAnimating());
    EXPECT_FALSE(promo.loadingAlert()->IsHidden());
    EXPECT_EQ(0, Requests("/stats/click.php"));
    purchases::CompleteHeldProductLoads(true);
    EXPECT_EQ(promo.productSheet(), m_Root.PresentedViewController());
    EXPECT_FALSE(promo.loadingAlert()->IsAnimating());
    promo.waitForBackgroundWork();
    EXPECT_EQ(1, Requests("/stats/click.php"));

    // The user closes it: dismissed and prepared again.
    promo.productSheet()->FinishByUser();
    EXPECT_EQ(nullptr, m_Root.PresentedViewController());
    EXPECT_EQ(2, purchases::ProductSheetLoadCount());

    // A failed load after a tap opens the link instead.
    promo.adButton()->SendActions();
    purchases::CompleteHeldProductLoads(false);
    EXPECT_EQ((std::vector<std::string>{ "https://store.example/7" }), GetOpenedURLs());
    EXPECT_FALSE(promo.loadingAlert()->IsAnimating());
}

TEST_F(InterstitielViewTest, AFailingSheet_IsPreparedAgainAfter2_4_8_16And32Seconds_ThenOnlyOnATap)
{
    Feed("");
    Start();  // no store: every load fails
    EXPECT_EQ(1, purchases::ProductSheetLoadCount());
    for (const double wait : { 2.0, 4.0, 8.0, 16.0, 32.0 })
    {
        const int before = purchases::ProductSheetLoadCount();
        Advance(wait - 0.01);
        EXPECT_EQ(before, purchases::ProductSheetLoadCount()) << wait;
        Advance(0.01);
        app::RunLoop::Main().RunOnce();
        EXPECT_EQ(before + 1, purchases::ProductSheetLoadCount()) << wait;
    }
    Advance(1000.0);
    EXPECT_EQ(6, purchases::ProductSheetLoadCount());
    m_Promo->adButton()->SendActions();
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(7, purchases::ProductSheetLoadCount());
    EXPECT_EQ((std::vector<std::string>{ "https://store.example/7" }), GetOpenedURLs());

    // Without an item the sheet is never prepared and a tap opens the link.
    ClearOpenedURLs();
    m_Defaults.RemoveObjectForKey("ad_7");
    Feed("", "no", "");
    Start();
    EXPECT_EQ(nullptr, m_Promo->productSheet());
    m_Promo->adButton()->SendActions();
    EXPECT_EQ((std::vector<std::string>{ "https://store.example/7" }), GetOpenedURLs());
}

TEST(InterstitielStoreParameters, TheSystemVersionDecidesTheParameters)
{
    const purchases::ProductParameters four = PromoStoreParameters(8.3, "12345", "com.example.egg", "7rQmPw");
    EXPECT_EQ((purchases::ProductParameters{ { "id", "12345" }, { "pt", "crosspromo-com.example.egg" }, { "at", "7rQmPw" },
                                             { "ct", "crosspromo-com.example.egg" } }),
              four);
    EXPECT_EQ((purchases::ProductParameters{ { "id", "12345" }, { "at", "7rQmPw" }, { "ct", "crosspromo-com.example.egg" } }),
              PromoStoreParameters(8.1, "12345", "com.example.egg", "7rQmPw"));
    EXPECT_EQ((purchases::ProductParameters{ { "id", "12345" } }), PromoStoreParameters(7.0, "12345", "com.example.egg", "7rQmPw"));
}

TEST_F(InterstitielViewTest, ATapOnTheCloseButton_GoesToTheButton_NotToTheGamesView)
{
    Feed("");
    Interstitiel& promo = Start();
    int gameTouches = 0;
    display::TouchTracker fingers;
    const auto game = [&gameTouches](int, const ZuvevTouchSet&, const ZuvevTouchEvent&) { ++gameTouches; };
    const display::Rect close = promo.closeButton()->Frame();
    fingers.Change(0, 1, ZuvevTouch::kBegan, float(close.x + 10), float(close.y + 10), 0.0, m_Game, game);
    EXPECT_TRUE(promo.closeButton()->IsHighlighted());
    fingers.Change(0, 1, ZuvevTouch::kEnded, float(close.x + 10), float(close.y + 10), 0.1, m_Game, game);
    EXPECT_EQ(0, gameTouches);
    EXPECT_EQ((std::vector<std::string>{ "load image", "close image" }), m_Delegate.calls);
    Advance(0.5);
    EXPECT_EQ(nullptr, promo.view().Superview());
    fingers.Change(0, 1, ZuvevTouch::kBegan, float(close.x + 10), float(close.y + 10), 0.2, m_Game, game);
    EXPECT_EQ(1, gameTouches);  // gone: the game has its touches again
}

namespace
{
    typedef std::array<uint8_t, 3> RGB;
    const RGB kGame{ 100, 150, 200 };

    // The game presents a frame of one colour; the painter draws the overlay over it.
    const display::LayerImage& Present(display::View& game)
    {
        std::vector<uint8_t> pixels(750 * 1334 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
            pixels[i] = kGame[0], pixels[i + 1] = kGame[1], pixels[i + 2] = kGame[2], pixels[i + 3] = 255;
        game.Layer()->Show(750, 1334, std::move(pixels));
        return game.Layer()->ShownImage();
    }

    RGB At(const display::LayerImage& image, int x, int y)
    {
        const uint8_t* p = image.pixels.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return { p[0], p[1], p[2] };
    }

    class InterstitielPixelTest : public InterstitielViewTest
    {
    protected:
        void SetUp() override
        {
            InterstitielViewTest::SetUp();
            display::InstallViewPainter();
        }
        void TearDown() override
        {
            display::SetLayerOverlayPainter(nullptr);
            InterstitielViewTest::TearDown();
        }
    };
}

TEST_F(InterstitielPixelTest, TheImageVariant_OverTheGame_AndTheGameAgainAfterTheFade)
{
    Feed("");
    Interstitiel& promo = Start();
    const display::LayerImage& shown = Present(m_Game);
    const RGB backdrop{ 20, 30, 40 }, ad{ 700 % 256, 400 % 256, 77 }, close{ 60, 60, 77 }, validate{ 80, 80, 77 };
    // The image fills (12.5, 233.5, 350, 200) points: pixels 25 to 724 and 467
    // to 866; close at (17, 398) points, 30 square, bottom left; validate at
    // (317, 388), 40 square, bottom right.
    const struct
    {
        int x, y;
        RGB colour;
    } places[] = {
        { 2, 2, backdrop },     { 749, 1333, backdrop }, { 375, 667, ad },     { 25, 467, ad },        { 724, 866, ad },
        { 24, 467, backdrop },  { 725, 866, backdrop },  { 375, 867, backdrop }, { 34, 796, close },   { 93, 855, close },
        { 94, 796, ad },        { 634, 776, validate },  { 713, 855, validate },
    };
    for (const auto& place : places)
        EXPECT_EQ(place.colour, At(shown, place.x, place.y)) << place.x << ", " << place.y;

    promo.closeButton()->SendActions();
    Advance(0.25);
    EXPECT_EQ((RGB{ 60, 90, 120 }), At(Present(m_Game), 2, 2));  // half way: 0.6 c
    Advance(0.25);
    const display::LayerImage& after = Present(m_Game);
    EXPECT_FALSE(m_Game.Layer()->HasOverlay());
    for (const auto& [x, y] : { std::pair{ 2, 2 }, std::pair{ 375, 667 }, std::pair{ 40, 800 } })
        EXPECT_EQ(kGame, At(after, x, y));
}

TEST_F(InterstitielPixelTest, TheSurveysAnswers_ArePinkRowsWithWhiteTitles)
{
    Feed("", "yes");
    m_RandomBit = 1;  // yes above
    Interstitiel& promo = Start();
    const display::LayerImage& shown = Present(m_Game);
    const RGB pink{ 255, 64, 235 };
    // The rows (32.5, 373.5) and (32.5, 403.5) points, 310 x 20: pixels 65 to 684, 747 to 786 and 807 to 846.
    for (const int top : { 747, 807 })
    {
        EXPECT_EQ(pink, At(shown, 80, top + 20));
        EXPECT_EQ(pink, At(shown, 670, top + 20));
        EXPECT_NE(pink, At(shown, 65, top));  // the rounded corner
        int white = 0;
        for (int y = top; y < top + 40; ++y)
            for (int x = 65; x < 685; ++x)
                white += At(shown, x, y) == RGB{ 255, 255, 255 };
        EXPECT_GT(white, 50) << top;
    }
    EXPECT_EQ((RGB{ 60, 60, 77 }), At(shown, 654 + 10, 477 + 10));  // the close button, top right
    EXPECT_EQ(&m_Game, promo.view().Superview());
}
