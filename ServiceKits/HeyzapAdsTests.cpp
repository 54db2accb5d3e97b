#include "ServiceKits/HeyzapAds.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Platform/AdMediation/AdMediation.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "ServiceKits/ServiceKitsAssembly.h"

namespace AdTest
{
    // Writes each state it hears as "who:state:tag" into a managed list.
    class StateRecorder : public System::Object
    {
        VU2RID_CLASS(StateRecorder, System::Object)
    public:
        System::String* m_Name;
        System::String* m_Heard;
        void OnState(System::String* state, System::String* tag)
        {
            m_Heard = System::String::Concat(m_Heard, m_Name, Vu2Rid::NewString(":"),
                                             System::String::Concat(state, Vu2Rid::NewString(":"), tag, Vu2Rid::NewString(";")));
            if (System::String::Equals(state, Vu2Rid::NewString("hide")) && m_Name->get_Length() == 1)
                HZInterstitialAd::Show();  // a listener acting during delivery
        }
    };
}

VU2RID_DESCRIBE(AdTest::StateRecorder)
{
    VU2RID_FIELD(m_Name);
    VU2RID_FIELD(m_Heard);
    VU2RID_METHOD(OnState);
}

namespace
{
    void RegisterAdTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("ServiceKitsAdTests.dll");
        Vu2Rid::RegisterClass<AdTest::StateRecorder>(image, "AdTest", "StateRecorder");
    }

    class HeyzapAdsTest : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            RegisterTestImageOnce(RegisterAdTestImage);
            OverTheEngine::SetUp();
            // The kit started, as the game starts it before any ad state can
            // arrive; that also puts the replies' way into the script side in
            // place, so a test that fires states by hand does not depend on
            // an earlier test having made a call.
            HeyzapAds::Start(Vu2Rid::NewString("publisher"), 0);
            Reset();
        }
        void TearDown() override
        {
            Reset();
            OverTheEngine::TearDown();
        }
        static void Reset()
        {
            HZInterstitialAd::SetDisplayListener(nullptr);
            HZIncentivizedAd::SetDisplayListener(nullptr);
            ResetAdMediation();
            ClearKitModes();
            ClearKitJournal();
        }
        static AdTest::StateRecorder* Recorder(const char* name)
        {
            AdTest::StateRecorder* recorder = Vu2Rid::New<AdTest::StateRecorder>();
            recorder->m_Name = Vu2Rid::NewString(name);
            recorder->m_Heard = Vu2Rid::NewString("");
            return recorder;
        }
        static HZDisplayListener* ListenerOf(AdTest::StateRecorder* recorder)
        {
            return Vu2Rid::NewDelegate<HZDisplayListener, &AdTest::StateRecorder::OnState>(recorder);
        }
        static std::string Heard(AdTest::StateRecorder* recorder) { return recorder->m_Heard->ToUTF8(); }
    };

    TEST_F(HeyzapAdsTest, EachKindsStates_ReachItsOwnListener_OnlyAtThePump)
    {
        AdTest::StateRecorder* interstitial = Recorder("interstitial");
        AdTest::StateRecorder* video = Recorder("video");
        HeyzapAds::Start(Vu2Rid::NewString("publisher"), 0);
        HZInterstitialAd::SetDisplayListener(ListenerOf(interstitial));
        HZIncentivizedAd::SetDisplayListener(ListenerOf(video));
        EXPECT_FALSE(HZInterstitialAd::IsAvailable());
        HZInterstitialAd::Show();  // none ready: nothing
        HZInterstitialAd::Fetch();
        HZIncentivizedAd::Fetch();
        ASSERT_TRUE(HZInterstitialAd::IsAvailable());
        HZInterstitialAd::Show();
        HZIncentivizedAd::Show();
        EXPECT_EQ("", Heard(interstitial));
        PumpKitReplies();
        EXPECT_EQ("interstitial:show:default;interstitial:hide:default;", Heard(interstitial));
        EXPECT_EQ("video:show:default;video:incentivized_result_complete:default;video:hide:default;", Heard(video));
        EXPECT_FALSE(HZInterstitialAd::IsAvailable());
        EXPECT_EQ(1, AdShownCount(kAdInterstitial));
        EXPECT_EQ("publisher", AdMediationPublisherId());
        EXPECT_EQ((std::vector<std::string>{"Start(publisher,0)", "SetDisplayListener(interstitial)", "SetDisplayListener(incentivized)",
                                            "IsAvailable(interstitial)", "Show(interstitial)", "Fetch(interstitial)",
                                            "Fetch(incentivized)", "IsAvailable(interstitial)", "Show(interstitial)",
                                            "Show(incentivized)", "IsAvailable(interstitial)"}),
                  KitJournalCalls(HeyzapAds::kKitName));
    }

    TEST_F(HeyzapAdsTest, StatesFiredByHand_AndAnAdAListenerShows_ArriveAtTheNextPump)
    {
        AdTest::StateRecorder* recorder = Recorder("i");  // shows an interstitial at each "hide"
        HZInterstitialAd::SetDisplayListener(ListenerOf(recorder));
        SetAdAvailable(kAdInterstitial, true);
        FireAdState(kAdInterstitial, "hide", "t");
        PumpKitReplies();
        EXPECT_EQ("i:hide:t;", Heard(recorder));
        HZInterstitialAd::SetDisplayListener(nullptr);  // no listener: the states go nowhere
        PumpKitReplies();
        EXPECT_EQ("i:hide:t;", Heard(recorder));
        EXPECT_EQ(1, AdShownCount(kAdInterstitial));
    }

    TEST_F(HeyzapAdsTest, Banner_ShowsWithItsOptionsUntilDestroyed)
    {
        HZBannerShowOptions* options = Vu2Rid::New<HZBannerShowOptions>();
        EXPECT_EQ("default", options->Tag->ToUTF8());
        options->Tag = Vu2Rid::NewString("bottom");
        options->Position = Vu2Rid::NewString(HZBannerShowOptions::kPositionBottom);
        HZBannerAd::ShowWithOptions(options);
        PumpKitReplies();
        EXPECT_TRUE(AdBannerIsVisible());
        EXPECT_EQ("bottom", AdBannerTag());
        EXPECT_EQ("bottom", AdBannerPosition());
        HZBannerAd::Destroy();
        EXPECT_FALSE(AdBannerIsVisible());
        EXPECT_EQ((std::vector<std::string>{"ShowWithOptions(bottom,bottom)", "Destroy()"}), KitJournalCalls(HeyzapAds::kKitName));
    }
}
