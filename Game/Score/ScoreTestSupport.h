#pragma once
// The game fixture with the scripted game service: no service and nothing
// queued at the start and the end of every test; frames that also deliver
// the service's answers and advance the animations, as the player loop does.

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/GameServiceTestSupport.h"

namespace GameTests
{
    class ScoreTest : public GameTest
    {
    protected:
        void SetUp() override
        {
            GameTest::SetUp();
            ResetService();
        }
        void TearDown() override
        {
            ResetService();
            GameTest::TearDown();
        }
        static void ResetService() { ServiceKitsTest::ResetGameService(); }
        // A service with a player, signed in from the start or not.
        static ::gk::ScriptedGameService Service(bool signedIn) { return ServiceKitsTest::ServiceWithPlayer(signedIn); }

        // One frame of the player loop: the tick, the service's next answer, the animations.
        void Frame()
        {
            Tick();
            ::GameCenter::ExecuteGameCenterCallbacks();
            gPlayerLoopCallbacks.LegacyAnimationUpdate();
        }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame();
        }
        // Frames for seconds of game time at the current time scale.
        void FramesFor(double gameSeconds)
        {
            const double real = gameSeconds / double(GetTimeManager().GetTimeScale());
            Frames(int(real / kFrameSeconds + 0.5));
        }

        // The scene with its first frame (Start: the progress loaded, the menu entered).
        void StartGame()
        {
            BuildScene();
            Frame();
        }
        // A run from its start to the game-over fan-out.
        void EndRun()
        {
            m_Logic->GameOver();
            FramesFor(Game::GameLogic::kGameOverDelay + 0.1);
        }

        static void Stored(const char* key, int value) { CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(key), value); }
        static int StoredValue(const char* key) { return CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(key), -12345); }

        // What reached the service: the reports and the screens, in order.
        static std::vector<std::string> Sent()
        {
            std::vector<std::string> sent;
            for (const std::string& call : ServiceKitsTest::GameServiceCalls())
                if (call.rfind("Report", 0) == 0 || call.rfind("Show", 0) == 0)
                    sent.push_back(call);
            return sent;
        }
        static std::string Unlocked(const char* achievement) { return std::string("ReportProgress(") + achievement + ", 100)"; }

        Game::ScoreManager& Score() { return *m_ScoreScene.m_Score; }
        Game::WordBonusManager& Word() { return *m_ScoreScene.m_Word; }
    };
}
