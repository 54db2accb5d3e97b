#include <cstdint>
#include <string>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/SocialPlatforms/SocialRecords.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine::SocialPlatforms;
using namespace ZuvevEngine::SocialPlatforms::GameCenter;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptObjects;
using EngineScriptingAPITest::U8;

namespace
{
    System::String* SocialRecordsS(const char* text) { return Vu2Rid::NewString(text); }

    int SocialRecordsWidthOf(ZuvevEngine::Texture2D* image)
    {
        auto* texture = static_cast<::Texture2D*>(Scripting::GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(image)));
        return texture != nullptr ? texture->GetDataWidth() : -1;
    }

    std::string Date(const System::DateTime& date)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", date.get_Year(), date.get_Month(), date.get_Day(), date.get_Hour(),
                      date.get_Minute(), date.get_Second());
        return text;
    }
}

// Only flag 1 makes a friend, any non-zero flag completes or hides; record
// dates are seconds after the epoch, with no time-zone shift.
TEST_F(ScriptObjects, SocialRecordConversions_ReadFlagsAndEpochSeconds)
{
    struct Case
    {
        int32_t flag;
        bool isFriend;
        bool set;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}, Case{-1, false, true}})
    {
        GcUserProfileData profile{SocialRecordsS("alias"), SocialRecordsS("G:1"), c.flag, nullptr};
        EXPECT_EQ(c.isFriend, profile.ToUserProfile()->get_isFriend()) << c.flag;
        GcAchievementData achievement{SocialRecordsS("a"), 10.0, c.flag, c.flag, 0};
        Achievement* converted = achievement.ToAchievement();
        EXPECT_EQ(c.set, converted->get_completed()) << c.flag;
        EXPECT_EQ(c.set, converted->get_hidden()) << c.flag;
        GcAchievementDescriptionData description{SocialRecordsS("d"), SocialRecordsS("t"), nullptr, SocialRecordsS("yes"), SocialRecordsS("no"), c.flag, 5};
        EXPECT_EQ(c.set, description.ToAchievementDescription()->get_hidden()) << c.flag;
    }
    UserProfile* profile = GcUserProfileData{SocialRecordsS("alias"), SocialRecordsS("G:1"), 1, nullptr}.ToUserProfile();
    EXPECT_EQ("G:1 - alias - True - Offline", U8(profile->ToString()));

    for (auto [seconds, expected] : {std::pair{0, "1970-01-01 00:00:00"}, std::pair{86400, "1970-01-02 00:00:00"}, std::pair{61, "1970-01-01 00:01:01"}})
    {
        System::DateTime reported = GcAchievementData{SocialRecordsS("a"), 0.0, 0, 0, seconds}.ToAchievement()->get_lastReportedDate();
        EXPECT_EQ(expected, Date(reported));
        EXPECT_EQ(System::DateTimeKind::Unspecified, reported.get_Kind());
        EXPECT_EQ(expected, Date(GcScoreData{SocialRecordsS("b"), 0, 0, seconds, SocialRecordsS(""), SocialRecordsS("p"), 1}.ToScore()->GetDate()));
    }
}

// The value is the high half shifted, plus the low half taken unsigned.
TEST_F(ScriptObjects, ScoreRecord_RebuildsTheValueFromItsHalves)
{
    struct Case
    {
        int32_t high;
        uint32_t low;
        int64_t value;
    };
    for (const Case& c : {Case{0, 0xFFFFFFFFu, 4294967295LL}, Case{-1, 0xFFFFFFFFu, -1}, Case{1, 0, 4294967296LL}, Case{0, 0x80000000u, 2147483648LL},
                          Case{-1, 0, -4294967296LL}})
    {
        Score* score = GcScoreData{SocialRecordsS("board"), int32_t(c.low), c.high, 0, SocialRecordsS("1 pt"), SocialRecordsS("G:7"), 3}.ToScore();
        EXPECT_EQ(c.value, score->get_value()) << c.high << " " << c.low;
        EXPECT_EQ("board", U8(score->get_leaderboardID()));
        EXPECT_EQ("G:7", U8(score->GetUserID()));
        EXPECT_EQ("1 pt", U8(score->GetFormattedValue()));
        EXPECT_EQ(3, score->GetRank());
    }
}

TEST_F(ScriptObjects, SocialClasses_NewObjectsHoldTheirDefaults)
{
    Leaderboard* board = Vu2Rid::New<Leaderboard>();
    EXPECT_EQ(UserScope::Global, board->get_userScope());
    EXPECT_EQ(TimeScope::AllTime, board->get_timeScope());
    EXPECT_EQ(1, board->get_range().from);
    EXPECT_EQ(10, board->get_range().count);
    EXPECT_EQ(0u, board->GetMaxRange());
    EXPECT_EQ(0u, board->GetScores().Length());
    EXPECT_EQ(0u, board->GetUserFilter().Length());
    EXPECT_FALSE(board->IsLoading());
    EXPECT_EQ(U8(PlaceholderText()), U8(board->get_id()));
    EXPECT_EQ(U8(PlaceholderText()), U8(board->GetTitle()));
    auto* localScore = Vu2Rid::Cast<Score>(board->GetLocalUserScore());
    EXPECT_EQ(U8(PlaceholderText()), U8(localScore->get_leaderboardID()));
    EXPECT_EQ(0, localScore->get_value());
    EXPECT_EQ("ID: 'Uninitialized' Title: 'Uninitialized' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: 'Global' "
              "TimeScope: 'AllTime' UserFilter: '0'",
              U8(board->ToString()));

    Achievement* achievement = Vu2Rid::New<Achievement>(SocialRecordsS("first"), 50.0);
    EXPECT_FALSE(achievement->get_completed());
    EXPECT_FALSE(achievement->get_hidden());
    EXPECT_EQ(0, achievement->get_lastReportedDate().get_Ticks());
    EXPECT_EQ(50.0, achievement->get_percentCompleted());
    Achievement* blank = Vu2Rid::New<Achievement>();
    EXPECT_EQ(0.0, blank->get_percentCompleted());
    EXPECT_FALSE(U8(blank->get_id()).empty());

    Score* score = Vu2Rid::New<Score>(SocialRecordsS("board"), int64_t(7));
    EXPECT_EQ(-1, score->GetRank());
    EXPECT_EQ("0", U8(score->GetUserID()));
    EXPECT_EQ("", U8(score->GetFormattedValue()));
    EXPECT_EQ(7, score->get_value());

    LocalUser* user = Vu2Rid::New<LocalUser>();
    EXPECT_FALSE(user->get_authenticated());
    EXPECT_FALSE(user->IsUnderage());
    EXPECT_EQ(0u, user->GetFriends().Length());
    EXPECT_EQ("0", U8(user->get_id()));
    EXPECT_EQ(UserState::Offline, user->get_state());
    EXPECT_EQ(32, SocialRecordsWidthOf(user->GetImage()));

    UserProfile* profile = Vu2Rid::New<UserProfile>();
    EXPECT_EQ(0u, U8(profile->ToString()).find("0 - "));
    EXPECT_EQ(32, SocialRecordsWidthOf(profile->GetImage()));
}

// A profile lands only inside the array; outside it one line is logged and
// nothing changes; a null array is the runtime's null-reference error.
TEST_F(ScriptObjects, AddToArray_StoresInsideTheArray_LogsOutsideIt)
{
    auto profiles = Vu2Rid::ArrayOf<UserProfile*>::New(2);
    UserProfile* kept = Vu2Rid::New<UserProfile>(SocialRecordsS("kept"), SocialRecordsS("K"), false, UserState::Offline, nullptr);
    profiles[0] = kept;
    GcUserProfileData record{SocialRecordsS("new"), SocialRecordsS("N"), 1, nullptr};
    for (int32_t index : {-1, 2, 1000})
    {
        LogCapture log;
        record.AddToArray(profiles, index);
        EXPECT_EQ(1u, log.Entries().size()) << index;
    }
    EXPECT_EQ(kept, profiles[0]);
    EXPECT_EQ(nullptr, profiles[1]);
    record.AddToArray(profiles, 1);
    EXPECT_EQ("N", U8(profiles[1]->get_id()));
    EXPECT_TRUE(profiles[1]->get_isFriend());

    Vu2Rid::ArrayOf<UserProfile*> none;
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { record.AddToArray(none, 0); }).substr(0, 22));
}
