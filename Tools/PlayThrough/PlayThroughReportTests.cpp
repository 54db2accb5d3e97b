#include "Tools/PlayThrough/PlayThroughReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "Game/Road/RoadTestSupport.h"
#include "Game/Score/ScoreManager.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SpookyV2.h"

namespace
{
    using GameTests::RoadTest;

    class PlayThroughReport : public RoadTest
    {
    protected:
        void TearDown() override
        {
            PlayThrough::SetPanelReader(nullptr);
            RoadTest::TearDown();
        }

        // A frame of the game, then the report's read.
        void Frame(PlayThrough::Report& report, int count = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                Tick();
                report.AfterFrame();
            }
        }

        // The events without their stamps ("<frame> <time> "), in order.
        static std::vector<std::string> Events(const PlayThrough::Report& report)
        {
            std::vector<std::string> events;
            const std::regex stamped("^[0-9]+ [-0-9.e+]+ (.*)$");
            for (const std::string& line : report.Lines())
            {
                std::smatch match;
                EXPECT_TRUE(std::regex_match(line, match, stamped)) << line;
                events.push_back(match.size() > 1 ? match[1].str() : line);
            }
            return events;
        }

        // The index of the first event at or after from that starts with prefix; -1 when none.
        static int Find(const std::vector<std::string>& events, const std::string& prefix, int from = 0)
        {
            for (size_t i = (size_t)std::max(from, 0); i < events.size(); ++i)
                if (events[i].rfind(prefix, 0) == 0)
                    return int(i);
            return -1;
        }
        static int Count(const std::vector<std::string>& events, const std::string& prefix)
        {
            int count = 0;
            for (const std::string& event : events)
                count += event.rfind(prefix, 0) == 0 ? 1 : 0;
            return count;
        }

        static std::string Panel() { return s_Panel; }
        static inline std::string s_Panel;
    };

    TEST_F(PlayThroughReport, ARun_ReportsStatesScoresSectionsItsEndHooksAndKitCalls_InFrameOrder)
    {
        BuildRoad();
        s_Panel = "Menu";
        PlayThrough::SetPanelReader(&Panel);
        PlayThrough::Report report;
        Frame(report);
        Frame(report, 2);  // nothing changes: nothing is reported
        std::vector<std::string> events = Events(report);
        const std::vector<std::string> menu = {"state 1", "time scale 1", "panel Menu", "score 0", "best score 0", "games played 0", "coins 0",
                                               "run coins 0", "total coins 0"};
        ASSERT_GE(events.size(), menu.size() + 3);
        EXPECT_EQ(menu, std::vector<std::string>(events.begin(), events.begin() + (std::ptrdiff_t)menu.size()));
        EXPECT_EQ(3, Count(events, "section spawned id ")) << "three sections ahead of the start";
        const size_t menuLines = report.Lines().size();

        s_Panel = "";
        m_Logic->GameStart();
        Frame(report);
        Game::LevelSectionManager& manager = Manager();
        Pass(*manager.sectionStart.Get());
        PassOldestAhead(0);
        PassOldestAhead(1);
        PassOldestAhead(2);
        Game::ScoreManager::instance->OnTriggerScore(1);
        Game::ScoreManager::instance->AddCoins(3);
        WriteKitJournal("testkit", "Call", "a,b");
        const int journalFrame = GetTimeManager().GetFrameCount();
        Frame(report);
        m_CarScene.m_Car->egg->TriggerGameOver(true);
        Frame(report);
        Frame(report, 60);  // 0.6 s of game time at the scale 0.5
        report.Finish();
        events = Events(report);

        const int started = Find(events, "state 2", (int)menuLines);
        ASSERT_GE(started, 0);
        EXPECT_GT(Find(events, "time scale 1.39999998", started), started) << "the run's scale as the engine holds it";
        EXPECT_GT(Find(events, "panel -", (int)menuLines), 0) << "a panel read as none";
        EXPECT_GT(Find(events, "hook GameLogic.GameStart", started), started);
        EXPECT_EQ(3 + 3, Count(events, "section spawned id ")) << "one more per checkpoint passed";
        EXPECT_EQ(1, Count(events, "section returned")) << "the oldest from the third pass on";
        EXPECT_GT(Find(events, "score 1", started), started);
        EXPECT_GT(Find(events, "coins 3", started), started);
        const std::string kitLine = std::to_string(journalFrame) + " ";
        bool kitFound = false;
        for (const std::string& line : report.Lines())
            kitFound = kitFound || (line.rfind(kitLine, 0) == 0 && line.find("kit testkit Call(a,b)") != std::string::npos);
        EXPECT_TRUE(kitFound) << "a journal entry carries its own frame";

        const int ended = Find(events, "state 3", started);
        ASSERT_GT(ended, started);
        const std::regex runEnd("run end 1: burst, egg at \\([-0-9.e+]+, [-0-9.e+]+\\), car at \\([-0-9.e+]+, [-0-9.e+]+\\)");
        ASSERT_GT(Find(events, "run end 1: ", ended), ended);
        EXPECT_TRUE(std::regex_match(events[(size_t)Find(events, "run end 1: ", ended)], runEnd));
        EXPECT_GT(Find(events, "time scale 0.5", ended), ended);
        const int gameOver = Find(events, "hook GameLogic.GameOver", ended);
        const int doGameOver = Find(events, "hook GameLogic.DoGameOver", ended);
        EXPECT_GT(doGameOver, gameOver);
        EXPECT_GT(gameOver, 0);

        // The close: the preferences in key order, the counters, the hash of every line before it.
        const int firstPreference = Find(events, "preference ");
        ASSERT_GT(firstPreference, doGameOver);
        for (int i = firstPreference + 1; events[(size_t)i].rfind("preference ", 0) == 0; ++i)
            EXPECT_LT(events[(size_t)i - 1], events[(size_t)i]);
        ASSERT_EQ(0, events[events.size() - 2].rfind("counters: ", 0));
        std::string text;
        for (size_t i = 0; i + 1 < report.Lines().size(); ++i)
            text += report.Lines()[i] + "\n";
        Hash128 hash;
        SpookyHash::Hash128(text.data(), text.size(), &hash.hashData.u64[0], &hash.hashData.u64[1]);
        EXPECT_EQ("hash " + Hash128ToString(hash), events.back());

        const size_t closed = report.Lines().size();
        Frame(report);
        EXPECT_EQ(closed, report.Lines().size()) << "nothing after the close";

        const std::string path = ::testing::TempDir() + "play-through-report.txt";
        std::string error;
        ASSERT_TRUE(report.WriteTo(path, error)) << error;
        std::ifstream written(path);
        std::stringstream read;
        read << written.rdbuf();
        EXPECT_EQ(text + report.Lines().back() + "\n", read.str());
        std::remove(path.c_str());
        EXPECT_FALSE(report.WriteTo(::testing::TempDir() + "no-such-folder/report.txt", error));
        EXPECT_NE(std::string::npos, error.find("no-such-folder"));
    }

    TEST_F(PlayThroughReport, EachEndOfARun_IsToldApart_BurstWaterOrKillZone)
    {
        BuildMenu();
        PlayThrough::Report report;
        report.AfterFrame();
        const struct
        {
            const char* how;
            bool water;
            bool burst;
        } cases[] = {{"burst", false, true}, {"water", true, false}, {"kill zone", false, false}};
        int run = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.how);
            m_Logic->GameInit();
            m_Logic->GameStart();
            Tick();
            report.AfterFrame();
            Game::Egg& egg = *m_CarScene.m_Car->egg.Get();
            if (c.water)
                egg.HitWater();
            egg.TriggerGameOver(c.burst);
            Tick();
            report.AfterFrame();
            const std::vector<std::string> events = Events(report);
            const std::string prefix = "run end " + std::to_string(++run) + ": ";
            const int ended = Find(events, prefix);
            ASSERT_GE(ended, 0);
            EXPECT_EQ(0u, events[(size_t)ended].find(prefix + c.how + ", egg at (")) << events[(size_t)ended];
        }
    }
}
