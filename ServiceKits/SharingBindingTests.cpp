#include "ServiceKits/SharingBinding.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Platform/ShareSheet/ShareSheet.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "ServiceKits/FlurryAnalytics.h"
#include "ServiceKits/ServiceKitsAssembly.h"

namespace
{
    // The two kits that only record: sharing and analytics.
    class RecordingKitsTest : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            OverTheEngine::SetUp();
            ResetShareSheet();
            ResetAnalytics();
            ClearKitJournal();
        }
        void TearDown() override
        {
            ResetShareSheet();
            ResetAnalytics();
            ClearKitJournal();
            OverTheEngine::TearDown();
        }
    };

    TEST_F(RecordingKitsTest, ShareItems_HandsThePathAndMessageToTheSheet_ANullArrayNothing)
    {
        Vu2Rid::ArrayOf<System::String*> items = Vu2Rid::ArrayOf<System::String*>::New(2);
        items[0] = Vu2Rid::NewString("/data/picture.png");
        items[1] = Vu2Rid::NewString("Mon score: 12");
        SharingBinding::shareItems(items);
        SharingBinding::shareItems(Vu2Rid::ArrayOf<System::String*>());
        EXPECT_EQ(1, ShareSheetShareCount());
        EXPECT_EQ((std::vector<std::string>{"/data/picture.png", "Mon score: 12"}), ShareSheetLastItems());
        EXPECT_EQ((std::vector<std::string>{"shareItems(/data/picture.png,Mon score: 12)", "shareItems()"}),
                  KitJournalCalls(SharingBinding::kKitName));
    }

    TEST_F(RecordingKitsTest, StartSession_RecordsTheKeyAndTheCrashReportingFlag)
    {
        FlurryAnalytics::startSession(Vu2Rid::NewString("KEY123"), false);
        EXPECT_EQ(1, AnalyticsSessionCount());
        EXPECT_EQ("KEY123", AnalyticsKey());
        EXPECT_FALSE(AnalyticsCrashReporting());
        EXPECT_EQ((std::vector<std::string>{"startSession(KEY123,false)"}), KitJournalCalls(FlurryAnalytics::kKitName));
    }
}
