#include "Platform/KitJournal/KitJournal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "Runtime/Testing/LogCapture.h"

namespace
{
    int s_Frame = 0;
    int CurrentFrame() { return s_Frame; }
    std::vector<std::string> s_Delivered;

    class KitJournalTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            ClearKitJournal();
            ClearKitModes();
            SetKitJournalFrameSource(nullptr);
            UnregisterKitPump("ads");
            UnregisterKitPump("store");
        }
    };

    TEST_F(KitJournalTest, Entries_CarryFrameKitCallAndArguments_InOrder_PerKit)
    {
        SetKitJournalFrameSource(&CurrentFrame);
        s_Frame = 3;
        WriteKitJournal("prefs", "SetInt", "sound,1");
        s_Frame = 4;
        WriteKitJournal("ads", "Show", "");
        WriteKitJournal("prefs", "Save", "");
        ASSERT_EQ(3u, GetKitJournal().size());
        EXPECT_EQ(3, GetKitJournal()[0].frame);
        EXPECT_EQ(4, GetKitJournal()[2].frame);
        EXPECT_EQ((std::vector<std::string>{"SetInt(sound,1)", "Save()"}), KitJournalCalls("prefs"));
    }

    TEST_F(KitJournalTest, Pumps_RunOnlyWhenPumped_InRegistrationOrder_AReRegistrationReplaces)
    {
        s_Delivered.clear();
        RegisterKitPump("ads", [] { s_Delivered.push_back("ads"); });
        RegisterKitPump("store", [] {
            s_Delivered.push_back("store");
            // A pump that registers another: it runs from the next call on.
            RegisterKitPump("share", [] { s_Delivered.push_back("share"); });
        });
        RegisterKitPump("ads", [] { s_Delivered.push_back("ads2"); });
        EXPECT_TRUE(s_Delivered.empty());
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"ads2", "store"}), s_Delivered);
        PumpKitReplies();
        EXPECT_EQ((std::vector<std::string>{"ads2", "store", "ads2", "store", "share"}), s_Delivered);
        UnregisterKitPump("share");
    }

    TEST_F(KitJournalTest, ModesFile_SetsEachKit_ABadLineChangesNothing)
    {
        const std::string path = ::testing::TempDir() + "kit-modes.txt";
        {
            std::ofstream file(path);
            file << "# modes of a run\nads no-fill\n\nstore refuse  # purchases fail\n";
        }
        ASSERT_TRUE(LoadKitModes(path));
        EXPECT_EQ("no-fill", GetKitMode("ads", "fill"));
        EXPECT_EQ("refuse", GetKitMode("store", "grant"));
        EXPECT_EQ("grant", GetKitMode("share", "grant"));
        {
            std::ofstream file(path);
            file << "ads fill\nstore\n";
        }
        {
            LogCapture log;
            EXPECT_FALSE(LoadKitModes(path));
            EXPECT_TRUE(log.Contains("line 2"));
        }
        EXPECT_EQ("no-fill", GetKitMode("ads", "fill"));
        LogCapture missing;
        EXPECT_FALSE(LoadKitModes(path + ".missing"));
        std::remove(path.c_str());
    }
}
