#include "ServiceKits/UM_GameServiceManager.h"

#include <gtest/gtest.h>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "Platform/KitJournal/KitJournal.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "ServiceKits/GameServiceTestSupport.h"
#include "ServiceKits/ServiceKitsAssembly.h"

namespace
{
    // The kit over the scripted game service, the engine's scripts loaded so
    // that the service's answers find the platform's entry points: no
    // service, nothing queued and an empty journal at the start and the end
    // of every test.
    class GameServiceKitTest : public EngineScriptingAPITest::ScriptObjects
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(ServiceKits::RegisterServiceKitsAssembly);
            ScriptObjects::SetUp();
            Reset();
        }
        void TearDown() override
        {
            Reset();
            ScriptObjects::TearDown();
        }
        static void Reset()
        {
            ServiceKitsTest::ResetGameService();
            ClearKitJournal();
        }
        static ::gk::ScriptedGameService Service(bool signedIn) { return ServiceKitsTest::ServiceWithPlayer(signedIn); }
        static void DeliverAll()
        {
            while (::GameCenter::QueuedGameCenterCallbackCount() > 0)
                ::GameCenter::ExecuteGameCenterCallbacks();
        }
        static UM_GameServiceManager& Kit() { return *UM_GameServiceManager::get_instance(); }
        static System::String* S(const char* text) { return Vu2Rid::NewString(text); }
        static std::vector<std::string> Journal() { return KitJournalCalls(UM_GameServiceManager::kKitName); }
    };

    // Signed out, the platform answers inside the request and sends nothing.
    TEST_F(GameServiceKitTest, WithoutAService_ConnectAndEveryRequestAnswerFalseAtOnce_AndNothingReachesAService)
    {
        LogCapture log;
        Kit().Connect();
        EXPECT_FALSE(Kit().get_IsConnected());
        Kit().SubmitScore(S("board"), 7);
        Kit().UnlockAchievement(S("first"));
        EXPECT_EQ((std::vector<std::string>{"Connect()", "OnConnected(false)", "IsConnected(false)", "SubmitScore(board,7)",
                                            "OnScoreSubmitted(false)", "UnlockAchievement(first)", "OnAchievementReported(false)"}),
                  Journal());
        EXPECT_EQ(std::vector<std::string>{"Authenticate()"}, ServiceKitsTest::GameServiceCalls());
        EXPECT_EQ(0u, ::GameCenter::QueuedGameCenterCallbackCount());
    }

    // The sign-in answers at the next delivery; requests then reach the
    // service and their answers come through its queue, one per pass. A
    // second unlock of one achievement is only declined.
    TEST_F(GameServiceKitTest, SignedIn_RequestsReachTheServiceAndTheirAnswersComeThroughItsQueue_UnlockingTwiceIsHarmless)
    {
        ServiceKitsTest::UseScriptedGameService(Service(false));
        Kit().Connect();
        EXPECT_EQ(std::vector<std::string>{"Connect()"}, Journal());
        DeliverAll();
        EXPECT_EQ((std::vector<std::string>{"Connect()", "OnConnected(true)"}), Journal());
        EXPECT_TRUE(Kit().get_IsConnected());
        ClearKitJournal();

        Kit().SubmitScore(S("board"), int64_t(5000000000));
        Kit().UnlockAchievement(S("first"));
        Kit().UnlockAchievement(S("first"));
        Kit().ShowLeaderBoardsUI();
        Kit().ShowAchievementsUI();
        // The service's requests share the journal cleared above.
        EXPECT_EQ((std::vector<std::string>{"ReportScore(5000000000, board)", "ReportProgress(first, 100)",
                                            "ReportProgress(first, 100)", "ShowLeaderboardUI()", "ShowAchievementsUI()"}),
                  ServiceKitsTest::GameServiceCalls());
        DeliverAll();
        EXPECT_EQ((std::vector<std::string>{"SubmitScore(board,5000000000)", "UnlockAchievement(first)", "UnlockAchievement(first)",
                                            "ShowLeaderBoardsUI()", "ShowAchievementsUI()", "OnScoreSubmitted(true)", "OnAchievementReported(true)",
                                            "OnAchievementReported(false)"}),
                  Journal());
        // The service declines to report an achievement already complete; nothing else changes.
        EXPECT_TRUE(Kit().get_IsConnected());
    }
}
