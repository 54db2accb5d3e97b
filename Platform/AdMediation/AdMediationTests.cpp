#include "Platform/AdMediation/AdMediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/KitJournal/KitJournal.h"

namespace
{
    std::vector<std::string>& Delivered()
    {
        static std::vector<std::string> s_Delivered;
        return s_Delivered;
    }

    void Record(AdKind kind, const std::string& state, const std::string& tag)
    {
        Delivered().push_back(std::to_string((int)kind) + ":" + state + ":" + tag);
    }

    class AdMediationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetAdMediation();
            ClearKitModes();
            Delivered().clear();
            SetAdReplySink(&Record);
        }
        void TearDown() override
        {
            ResetAdMediation();
            ClearKitModes();
            SetAdReplySink(nullptr);
        }
    };

    TEST_F(AdMediationTest, Show_UsesUpTheReadyAd_AndItsStatesArriveOnlyAtThePump)
    {
        AdMediationStart("publisher", 0);
        AdFetch(kAdInterstitial);
        AdFetch(kAdIncentivized);
        ASSERT_TRUE(AdIsAvailable(kAdInterstitial));
        EXPECT_TRUE(AdShow(kAdInterstitial));
        EXPECT_FALSE(AdIsAvailable(kAdInterstitial));
        EXPECT_TRUE(AdIsAvailable(kAdIncentivized)) << "each kind has its own availability";
        EXPECT_FALSE(AdShow(kAdInterstitial)) << "nothing ready: nothing shown";
        EXPECT_TRUE(Delivered().empty());

        EXPECT_TRUE(AdShow(kAdIncentivized));
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"0:show:default", "0:hide:default", "1:show:default",
                                            "1:incentivized_result_complete:default", "1:hide:default"}),
                  Delivered());
        EXPECT_EQ(1, AdShownCount(kAdInterstitial));
        EXPECT_EQ(1, AdShownCount(kAdIncentivized));
    }

    TEST_F(AdMediationTest, Fetch_FillsAtOnce_AfterNPumps_OrNever_ByModeOrControl)
    {
        struct Case
        {
            const char* mode;
            int delay;         // the test control; -2 none
            int pumpsToReady;  // -1 never
        };
        for (const Case& c : {Case{"", -2, 0}, Case{"fill", -2, 0}, Case{"no-fill", -2, -1}, Case{"fill-after-3", -2, 3},
                              Case{"fill-after-x", -2, 0}, Case{"no-fill", 2, 2}, Case{"fill", -1, -1}})
        {
            ResetAdMediation();
            ClearKitModes();
            if (*c.mode != '\0')
                SetKitMode(kAdMediationKit, c.mode);
            if (c.delay != -2)
                SetAdFetchDelay(kAdIncentivized, c.delay);
            AdFetch(kAdIncentivized);
            int pumps = 0;
            while (!AdIsAvailable(kAdIncentivized) && pumps < 10)
            {
                PumpKitReplies();
                ++pumps;
                AdFetch(kAdIncentivized);  // a fetch while one is pending does not restart it
            }
            EXPECT_EQ(c.pumpsToReady, AdIsAvailable(kAdIncentivized) ? pumps : -1) << c.mode << " " << c.delay;
            EXPECT_FALSE(AdIsAvailable(kAdInterstitial));
        }
    }

    TEST_F(AdMediationTest, VideoResult_FollowsTheModeOrTheControl)
    {
        SetKitMode(kAdVideoResultKit, "incomplete");
        SetAdAvailable(kAdIncentivized, true);
        AdShow(kAdIncentivized);
        SetAdVideoCompletes(true);
        SetAdAvailable(kAdIncentivized, true);
        AdShow(kAdIncentivized);
        PumpKitReplies();
        ASSERT_EQ(6u, Delivered().size());
        EXPECT_EQ("1:incentivized_result_incomplete:default", Delivered()[1]);
        EXPECT_EQ("1:incentivized_result_complete:default", Delivered()[4]);
    }

    TEST_F(AdMediationTest, AListenerShowingAnAdDuringDelivery_HasItsStatesAtTheNextPump)
    {
        static int s_Shows = 0;
        s_Shows = 0;
        SetAdReplySink([](AdKind kind, const std::string& state, const std::string& tag) {
            Record(kind, state, tag);
            if (state == "hide" && s_Shows++ == 0)
            {
                SetAdAvailable(kAdInterstitial, true);
                AdShow(kAdInterstitial);
            }
        });
        FireAdState(kAdInterstitial, "hide", "t");
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"0:hide:t"}), Delivered());
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"0:hide:t", "0:show:default", "0:hide:default"}), Delivered());
    }

    TEST_F(AdMediationTest, Banner_StaysVisibleWithItsTagAndPosition_UntilDestroyed)
    {
        EXPECT_FALSE(AdBannerIsVisible());
        AdBannerShow("bottom", "bottom");
        PumpKitReplies();
        EXPECT_TRUE(AdBannerIsVisible());
        EXPECT_EQ("bottom", AdBannerTag());
        EXPECT_EQ("bottom", AdBannerPosition());
        AdBannerDestroy();
        EXPECT_FALSE(AdBannerIsVisible());
        EXPECT_TRUE(Delivered().empty());
    }
}
