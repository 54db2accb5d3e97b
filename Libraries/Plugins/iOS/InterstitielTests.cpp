#include <gtest/gtest.h>

#include <memory>

#include "Libraries/Plugins/iOS/Interstitiel.h"
#include "Libraries/Plugins/iOS/Reachability.h"
#include "Platform/Bundle/Testing/ScopedBundleInfo.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Display/ImageView.h"
#include "Platform/Http/Testing/LoopbackHttpServer.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    const char kAppName[] = "com.example.egg";

    std::string InterstitielEntry(const std::string& id, const std::string& repeat = "3", const std::string& appName = "eggroll",
                      const std::string& image = "https://img.example/7.png", const std::string& link = "https://store.example/7")
    {
        return "Id:" + id + ";Repeat:" + repeat + ";Link:" + link + ";Itunesid:12345;Image:" + image + ";Appname:" + appName +
               ";Video:;Headerimage:h;Logoimage:l;Playimage:p;Videoresolution:640x360;Survey:no;\n";
    }

    struct RecordingDelegate : InterstitielDelegate
    {
        int loads = 0, failures = 0;
        void interstitielDidLoad(Interstitiel*, bool withVideo) override { ++loads; }
        void interstitielDidFailToLoad() override { ++failures; }
    };

    class InterstitielTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SetStandardUserDefaults(&m_Defaults);
            SetReachabilityFlags(kReachabilityReachable);
            SetSystemLanguage("fr-FR");
            UseBundle("");
        }
        void TearDown() override
        {
            SetStandardUserDefaults(nullptr);
            ResetReachabilityFlags();
            SetSystemLanguageFromEnvironment();
            display::SetUserInterfaceIdiom(display::kIdiomPhone);
        }
        void UseBundle(const std::string& extra)
        {
            m_Bundle.Set("OrvantaPromoServer=" + m_Server.URL("") + "\n" + extra);
        }
        std::string FeedPath(bool pad = false) const
        {
            return PromoFeedPath(pad, kAppName, "portrait", "fr-FR", ZuvevVendorIdentifier());
        }
        void SetFeed(const std::string& body, bool pad = false)
        {
            LoopbackHttpServer::Response response;
            response.body = body;
            m_Server.SetResponse(FeedPath(pad), response);
        }
        // One start of the game: the interstitial made, its threads and its main-thread work done.
        std::unique_ptr<Interstitiel> Start(RecordingDelegate& delegate)
        {
            auto promo = std::make_unique<Interstitiel>(display::Rect{0, 0, 375, 667}, kAppName, "portrait");
            promo->setDelegate(&delegate);
            Settle(*promo);
            return promo;
        }
        static void Settle(Interstitiel& promo)
        {
            for (int i = 0; i < 3; ++i)
            {
                promo.waitForBackgroundWork();
                media::DrainMainQueue();
            }
        }
        std::vector<std::string> PathsStartingWith(const std::string& prefix) const
        {
            std::vector<std::string> paths;
            for (const auto& request : m_Server.Requests())
                if (request.path.compare(0, prefix.size(), prefix) == 0)
                    paths.push_back(request.path);
            return paths;
        }
        std::string Display(const std::string& key) const
        {
            PromoRecord record;
            return m_Defaults.GetDictionary(key, record) ? record["Display"] : "none";
        }

        ScopedBundleInfo m_Bundle;
        LoopbackHttpServer m_Server;
        UserDefaults m_Defaults;
    };
}

TEST_F(InterstitielTest, FeedRequests_ForThePhoneAndThePad_CarryTheirFourValues)
{
    RecordingDelegate delegate;
    SetFeed("");
    Start(delegate);
    display::SetUserInterfaceIdiom(display::kIdiomPad);
    Start(delegate);
    const std::string id = ZuvevVendorIdentifier();
    EXPECT_EQ((std::vector<std::string>{
                  "/crosspromo/interstitiel/interstitiel.xml?app=com.example.egg&orientation=portrait&lang=fr-FR&adid=" + id,
                  "/crosspromo/interstitiel/interstitiel_ipad.xml?app=com.example.egg&orientation=portrait&lang=fr-FR&adid=" + id}),
              PathsStartingWith("/crosspromo/"));
    EXPECT_EQ(1, delegate.failures);  // the phone's feed has no "Id:"; the pad's is missing (404): silence
    EXPECT_EQ(0, delegate.loads);
}

TEST_F(InterstitielTest, OneEntry_IsShownAtThreeStarts_ThenFails)
{
    SetFeed(InterstitielEntry("7"));
    RecordingDelegate delegate;
    for (int start = 1; start <= 3; ++start)
    {
        const auto promo = Start(delegate);
        EXPECT_EQ(start, delegate.loads);
        EXPECT_TRUE(promo->openAd());
        EXPECT_EQ(std::to_string(start), Display("ad_7"));
        EXPECT_EQ(std::to_string(start), promo->adDico().at("Display"));
    }
    Start(delegate);
    EXPECT_EQ(3, delegate.loads);
    EXPECT_EQ(1, delegate.failures);
    EXPECT_EQ("3", Display("ad_7"));
}

TEST_F(InterstitielTest, AnInstalledGame_IsSkippedAndNotStored_UntilRemoved)
{
    SetFeed(InterstitielEntry("7"));
    UseBundle("InstalledURLSchemes=eggroll\n");
    RecordingDelegate delegate;
    Start(delegate);
    EXPECT_EQ(1, delegate.failures);
    EXPECT_EQ("none", Display("ad_7"));
    UseBundle("");
    Start(delegate);
    EXPECT_EQ(1, delegate.loads);
    EXPECT_EQ("1", Display("ad_7"));
}

TEST_F(InterstitielTest, NoConnection_AFailedFetch_OrAnUnsafeHost_GiveNothingAtAll)
{
    SetFeed(InterstitielEntry("7"));
    RecordingDelegate delegate;
    SetReachabilityFlags(0);
    Start(delegate);
    EXPECT_TRUE(PathsStartingWith("/crosspromo/").empty());
    SetReachabilityFlags(kReachabilityReachable);

    LoopbackHttpServer::Response failing;
    failing.status = 500;
    failing.body = InterstitielEntry("7");
    m_Server.SetResponse(FeedPath(), failing);
    Start(delegate);
    EXPECT_EQ(1u, PathsStartingWith("/crosspromo/").size());

    {
        LogCapture log;
        m_Bundle.Set("OrvantaPromoServer=http://promo.example.org\n");
        Start(delegate);
        EXPECT_TRUE(log.Contains("neither https nor a loopback host"));
        m_Bundle.Set("");
        Start(delegate);  // unset: silent
        EXPECT_EQ(1u, log.Entries().size());
    }
    EXPECT_EQ(0, delegate.loads);
    EXPECT_EQ(0, delegate.failures);
    EXPECT_EQ("none", Display("ad_7"));

    EXPECT_TRUE(IsAllowedPromoHost("https://promo.example.org"));
    EXPECT_TRUE(IsAllowedPromoHost("http://localhost:8080"));
    for (const char* host : {"http://promo.example.org", "ftp://127.0.0.1", "https://u:p@promo.example.org", "https://a.example/?x",
                             "file:///etc", "", "promo.example.org"})
        EXPECT_FALSE(IsAllowedPromoHost(host)) << host;
}

TEST_F(InterstitielTest, Statistics_CarryEveryValueWhole_AndTheInstallationIsReportedOnce)
{
    const std::string image = "https://img.example/a&b?c#d/e.png";
    SetFeed(InterstitielEntry("7", "3", "eggroll", image));
    RecordingDelegate delegate;
    auto promo = Start(delegate);
    ASSERT_EQ(1, delegate.loads);
    const std::string id = ZuvevVendorIdentifier();
    const std::string encodedImage = "https%3A%2F%2Fimg.example%2Fa%26b%3Fc%23d%2Fe.png";
    EXPECT_EQ((std::vector<std::string>{"/stats/impression.php?adid=" + id + "&source=com.example.egg&name=eggroll&image=" + encodedImage +
                                        "&type=0"}),
              PathsStartingWith("/stats/impression.php"));
    EXPECT_EQ((std::vector<std::string>{"/stats/install.php?adid=" + id + "&name=com.example.egg"}), PathsStartingWith("/stats/install.php"));
    const UserDefaultsValue* installed = m_Defaults.ObjectForKey("gameInstalled");
    ASSERT_NE(nullptr, installed);
    EXPECT_EQ("ok", installed->text);

    promo->countClick();
    promo->surveyVote(0);
    promo->surveyVote(1);
    Settle(*promo);
    EXPECT_EQ((std::vector<std::string>{"/stats/click.php?adid=" + id + "&name=eggroll&image=" + encodedImage + "&source=com.example.egg"}),
              PathsStartingWith("/stats/click.php"));
    const auto surveys = PathsStartingWith("/stats/survey.php");
    ASSERT_EQ(2u, surveys.size());
    const std::string survey = "/stats/survey.php?adid=" + id + "&name=eggroll&image=" + encodedImage + "&source=com.example.egg&answer=";
    EXPECT_EQ(1, std::count(surveys.begin(), surveys.end(), survey + "yes"));
    EXPECT_EQ(1, std::count(surveys.begin(), surveys.end(), survey + "no"));

    Start(delegate);
    EXPECT_EQ(1u, PathsStartingWith("/stats/install.php").size());  // "gameInstalled" is "ok" now
}

TEST(InterstitielLabels, TheLanguagesGiveTheirSurveyLabels)
{
    const struct
    {
        const char* language;
        const char* yes;
        const char* no;
    } cases[] = {
        {"fr", "OUI", "NON"},
        {"pt-BR", "SIM", "N\xC3\x83O"},
        {"es-ES", "S\xC3\x8D", "NO"},
        {"ru", "\xD0\x94\xD0\x90", "\xD0\x9D\xD0\x95\xD0\xA2"},
        {"zh-Hans", "\xE6\x98\xAF", "\xE6\xB2\xA1\xE6\x9C\x89"},
        {"ja", "\xE3\x81\xAF\xE3\x81\x84", "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88"},
        {"de", "YES", "NO"},
        {"", "YES", "NO"},
    };
    for (const auto& c : cases)
    {
        std::string yes, no;
        PromoSurveyLabels(c.language, yes, no);
        EXPECT_EQ(c.yes, yes) << c.language;
        EXPECT_EQ(c.no, no) << c.language;
    }
    EXPECT_EQ("a%26b%3Fc%23d%2F%20%25~-._Z9", PercentEncodeQueryValue("a&b?c#d/ %~-._Z9"));
}
