#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "External/GameKit/GameKitClasses.h"
#include "External/GameKit/GameKitImages.h"
#include "External/GameKit/GcLeaderboard.h"
#include "Platform/Display/ViewController.h"
#include "Runtime/Graphics/ImageConversionCore.h"
#include "ServiceKits/GameServiceTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Testing/LogCapture.h"

using namespace ZuvevEngine::SocialPlatforms;
using namespace ZuvevEngine::SocialPlatforms::GameCenter;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::ScriptObjects;
using EngineScriptingAPITest::U8;

// The engine writes the records into script memory through its own mirrors.
static_assert(sizeof(::GameCenter::GcUserProfileDataRecord) == sizeof(GcUserProfileData));
static_assert(offsetof(::GameCenter::GcUserProfileDataRecord, image) == offsetof(GcUserProfileData, image));
static_assert(sizeof(::GameCenter::GcAchievementDescriptionDataRecord) == sizeof(GcAchievementDescriptionData));
static_assert(offsetof(::GameCenter::GcAchievementDescriptionDataRecord, points) == offsetof(GcAchievementDescriptionData, m_Points));
static_assert(sizeof(::GameCenter::GcAchievementDataRecord) == sizeof(GcAchievementData));
static_assert(offsetof(::GameCenter::GcAchievementDataRecord, lastReportedDate) == offsetof(GcAchievementData, m_LastReportedDate));
static_assert(sizeof(::GameCenter::GcScoreDataRecord) == sizeof(GcScoreData));
static_assert(offsetof(::GameCenter::GcScoreDataRecord, rank) == offsetof(GcScoreData, m_Rank));

namespace SocialTest
{
    // Records each callback as "name(value)" and the thread it ran on.
    class Recorder : public System::Object
    {
        VU2RID_CLASS(Recorder, System::Object)
    public:
        int32_t m_Number;
        static std::vector<std::string> s_Calls;
        static std::vector<std::thread::id> s_Threads;
        void Note(const std::string& call)
        {
            s_Calls.push_back(std::to_string(m_Number) + ":" + call);
            s_Threads.push_back(std::this_thread::get_id());
        }
        void OnBool(bool value) { Note(value ? "true" : "false"); }
        void OnAchievements(Vu2Rid::ArrayOf<IAchievement*> achievements)
        {
            std::string ids;
            for (uintptr_t i = 0; i < achievements.Length(); ++i)
                ids += (i ? "," : "") + U8(Vu2Rid::Cast<Achievement>(achievements[i])->get_id());
            Note("achievements[" + ids + "]");
        }
        void OnDescriptions(Vu2Rid::ArrayOf<IAchievementDescription*> descriptions)
        {
            Note("descriptions[" + std::to_string(descriptions.Length()) + "]");
        }
        void OnScores(Vu2Rid::ArrayOf<IScore*> scores)
        {
            std::string values;
            for (uintptr_t i = 0; i < scores.Length(); ++i)
                values += (i ? "," : "") + std::to_string(Vu2Rid::Cast<Score>(scores[i])->get_value());
            Note("scores[" + values + "]");
        }
        void OnUsers(Vu2Rid::ArrayOf<IUserProfile*> users) { Note("users[" + std::to_string(users.Length()) + "]"); }
    };
    std::vector<std::string> Recorder::s_Calls;
    std::vector<std::thread::id> Recorder::s_Threads;
}

VU2RID_DESCRIBE(SocialTest::Recorder)
{
    VU2RID_FIELD(m_Number);
    VU2RID_METHOD(OnBool);
    VU2RID_METHOD(OnAchievements);
    VU2RID_METHOD(OnDescriptions);
    VU2RID_METHOD(OnScores);
    VU2RID_METHOD(OnUsers);
}

namespace
{
    using SocialTest::Recorder;

    const bool s_Queued = (Vu2Rid::QueueImageRegistration([] {
                               Vu2Rid::RegisterClass<Recorder>(Vu2Rid::RegisterImage("Assembly-SocialTest.dll"), "SocialTest", "Recorder");
                           }),
                           true);

    System::String* S(const char* text) { return Vu2Rid::NewString(text); }

    Recorder* NewRecorder(int32_t number)
    {
        auto* recorder = static_cast<Recorder*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<Recorder>()));
        recorder->m_Number = number;
        return recorder;
    }
    BoolCallback* OnBool(int32_t number) { return Vu2Rid::NewDelegate<BoolCallback, &Recorder::OnBool>(NewRecorder(number)); }
    AchievementsCallback* OnAchievements(int32_t number)
    {
        return Vu2Rid::NewDelegate<AchievementsCallback, &Recorder::OnAchievements>(NewRecorder(number));
    }
    ScoresCallback* OnScores(int32_t number) { return Vu2Rid::NewDelegate<ScoresCallback, &Recorder::OnScores>(NewRecorder(number)); }
    UsersCallback* OnUsers(int32_t number) { return Vu2Rid::NewDelegate<UsersCallback, &Recorder::OnUsers>(NewRecorder(number)); }
    AchievementDescriptionsCallback* OnDescriptions(int32_t number)
    {
        return Vu2Rid::NewDelegate<AchievementDescriptionsCallback, &Recorder::OnDescriptions>(NewRecorder(number));
    }

    // A grey picture as the service sends it: PNG bytes.
    ::gk::GKImage Picture(int width, int height)
    {
        ::gk::GKImage image{width, height, {}};
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 200);
        ConvertBufferToPNGBuffer(pixels.data(), width, height, width * 4, kTexFormatRGBA32, &image.png, [](void* user, const void* bytes, size_t count) {
            auto* png = static_cast<std::vector<uint8_t>*>(user);
            png->insert(png->end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
        });
        return image;
    }

    ::gk::GKAchievement ServiceAchievement(const char* identifier, double percent, bool completed)
    {
        ::gk::GKAchievement achievement;
        achievement.identifier = identifier;
        achievement.percentComplete = percent;
        achievement.completed = completed;
        return achievement;
    }

    int WidthOf(ZuvevEngine::Texture2D* image)
    {
        auto* texture = static_cast<::Texture2D*>(Scripting::GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(image)));
        return texture != nullptr ? texture->GetDataWidth() : -1;
    }

    // Runs queued deliveries as the player loop does, one per pass.
    int DeliverAll()
    {
        int passes = 0;
        while (::GameCenter::QueuedGameCenterCallbackCount() > 0)
        {
            ::GameCenter::ExecuteGameCenterCallbacks();
            ++passes;
        }
        return passes;
    }

    bool Contains(const std::vector<std::string>& calls, const std::string& call)
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    // The platform over the scripted service: statics, queue and service
    // start empty in every test.
    class SocialPlatform : public ScriptObjects
    {
    protected:
        void SetUp() override
        {
            ScriptObjects::SetUp();
            Reset();
        }
        void TearDown() override
        {
            Reset();
            ScriptObjects::TearDown();
        }
        void Reset()
        {
            ClearKitModes();
            ServiceKitsTest::ResetGameService();
            ClearKitJournal();
            Recorder::s_Calls.clear();
            Recorder::s_Threads.clear();
        }

        // A service with a player, not signed in.
        static ::gk::ScriptedGameService Available() { return ServiceKitsTest::ServiceWithPlayer(false); }
        // The service with its player signed in; the local user reads it.
        static void SignedIn(::gk::ScriptedGameService service)
        {
            service.signedIn = true;
            ServiceKitsTest::UseScriptedGameService(service);
            ASSERT_TRUE(GameCenterPlatform::get_localUser()->get_authenticated());
        }
    };
}

// Without a game service the platform hears 0 during the request; requests
// that need a player then fail at once, log once and reach no service.
TEST_F(SocialPlatform, WithoutAService_AuthenticationFailsAtOnce_AndSignedInRequestsFailWithoutCallingTheService)
{
    auto* platform = Vu2Rid::New<GameCenterPlatform>();
    platform->Authenticate(nullptr, OnBool(1));
    EXPECT_EQ(std::vector<std::string>{"1:false"}, Recorder::s_Calls);

    Recorder::s_Calls.clear();
    LogCapture log;
    GameCenterPlatform::ReportScore(10, S("board"), OnBool(2));
    EXPECT_EQ(std::vector<std::string>{"2:false"}, Recorder::s_Calls);
    EXPECT_EQ(1u, log.Entries().size());

    GameCenterPlatform::LoadAchievements(OnAchievements(3));
    GameCenterPlatform::LoadScores(S("board"), OnScores(4));
    GameCenterPlatform::LoadUsers(Vu2Rid::ArrayOf<System::String*>::New(0), OnUsers(5));
    GameCenterPlatform::LoadScores(Vu2Rid::New<Leaderboard>(), OnBool(6));
    EXPECT_EQ((std::vector<std::string>{"2:false", "3:achievements[]", "4:scores[]", "5:users[0]", "6:false"}), Recorder::s_Calls);
    EXPECT_FALSE(GameCenterPlatform::GetLoading(Vu2Rid::New<Leaderboard>()));
    EXPECT_EQ(std::vector<std::string>{"Authenticate()"}, ServiceKitsTest::GameServiceCalls());
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([] { GameCenterPlatform::ReportScore(1, S("b"), nullptr); }).substr(0, 22));
    EXPECT_EQ(0u, ::GameCenter::QueuedGameCenterCallbackCount());
}

// Signing in is queued and fills the local user; asking again when signed in
// answers true before Authenticate returns, and a later repeat of the
// service's answer only refreshes the local user.
TEST_F(SocialPlatform, Authenticate_WhenSignedIn_CallsBackTrueAtOnce_ALaterAnswerOnlyRefreshesTheUser)
{
    ::gk::ScriptedGameService service = Available();
    service.underage = true;
    service.localPlayer.photo = Picture(8, 4);
    ServiceKitsTest::UseScriptedGameService(service);
    LocalUser* user = GameCenterPlatform::get_localUser();
    auto* platform = Vu2Rid::New<GameCenterPlatform>();
    platform->Authenticate(nullptr, OnBool(1));
    EXPECT_TRUE(Recorder::s_Calls.empty());
    EXPECT_EQ(1, DeliverAll());
    EXPECT_EQ(std::vector<std::string>{"1:true"}, Recorder::s_Calls);
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_EQ("Ann", U8(user->get_userName()));
    EXPECT_EQ("G:1", U8(user->get_id()));
    EXPECT_TRUE(user->IsUnderage());
    EXPECT_EQ(8, WidthOf(user->GetImage()));

    platform->Authenticate(nullptr, OnBool(2));
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:true"}), Recorder::s_Calls);
    EXPECT_EQ(0u, ::GameCenter::QueuedGameCenterCallbackCount());

    user->SetUserName(S("stale"));
    GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_EQ("Ann", U8(user->get_userName()));
    EXPECT_EQ(2u, Recorder::s_Calls.size());
}

TEST_F(SocialPlatform, SignInFailure_CallsBackFalse_AndLeavesTheUserSignedOut)
{
    ::gk::ScriptedGameService service = Available();
    service.signInSucceeds = false;
    ServiceKitsTest::UseScriptedGameService(service);
    LocalUser* user = GameCenterPlatform::get_localUser();
    Vu2Rid::New<GameCenterPlatform>()->Authenticate(nullptr, OnBool(1));
    DeliverAll();
    EXPECT_EQ(std::vector<std::string>{"1:false"}, Recorder::s_Calls);
    EXPECT_FALSE(user->get_authenticated());
    EXPECT_EQ("", U8(user->get_id()));
    EXPECT_EQ(76, WidthOf(user->GetImage()));
}

// One slot per kind: the second request's callback takes both answers.
TEST_F(SocialPlatform, TwoAchievementLoadsBeforeTheFirstAnswer_BothAnswersReachTheSecondCallback)
{
    ::gk::ScriptedGameService service = Available();
    service.achievements = {ServiceAchievement("first", 100.0, true), ServiceAchievement("second", 20.0, false)};
    service.completion = ::gk::ScriptedCompletion::Held;
    SignedIn(service);

    GameCenterPlatform::LoadAchievements(OnAchievements(1));
    GameCenterPlatform::LoadAchievements(OnAchievements(2));
    EXPECT_EQ(2, ::gk::RunHeldGameServiceCompletions(2));
    EXPECT_EQ(2, DeliverAll());
    EXPECT_EQ((std::vector<std::string>{"2:achievements[first,second]", "2:achievements[first,second]"}), Recorder::s_Calls);
}

// The whole friends flow is one queued entry: n friends and their photos
// reach the scripts in one delivery, not in 2n + 2 frames.
TEST_F(SocialPlatform, FriendsFlow_IsOneDelivery_WithRecordsBlankImagesAndArrivedPhotos)
{
    ::gk::ScriptedGameService service = Available();
    service.friends = {{"Bo", "G:2", Picture(4, 4)}, {"Cy", "G:3", std::nullopt}, {"Di", "G:4", Picture(2, 2)}};
    SignedIn(service);
    Vu2Rid::New<GameCenterPlatform>()->LoadFriends(nullptr, OnBool(1));
    EXPECT_EQ(1u, ::GameCenter::QueuedGameCenterCallbackCount());
    EXPECT_TRUE(Recorder::s_Calls.empty());
    ::GameCenter::ExecuteGameCenterCallbacks();
    EXPECT_EQ(std::vector<std::string>{"1:true"}, Recorder::s_Calls);

    Vu2Rid::ArrayOf<UserProfile*> friends = GameCenterPlatform::GetFriends();
    ASSERT_EQ(3u, friends.Length());
    EXPECT_EQ("G:2 - Bo - True - Offline", U8(friends[0]->ToString()));
    EXPECT_EQ(4, WidthOf(friends[0]->GetImage()));
    EXPECT_EQ(76, WidthOf(friends[1]->GetImage()));   // its photo failed: the blank image stays
    EXPECT_EQ(2, WidthOf(friends[2]->GetImage()));
    EXPECT_EQ(friends.array, GameCenterPlatform::get_localUser()->GetFriends().array);

    // Not signed in: false during the request, nothing asked of the service.
    ServiceKitsTest::UseScriptedGameService(Available());
    GameCenterPlatform::ResetForTests();
    Vu2Rid::New<GameCenterPlatform>()->LoadFriends(nullptr, OnBool(2));
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:false"}), Recorder::s_Calls);
}

// A failed friends request counts as no friends; users get their friend
// flag from the friends list; no IDs queue only the trigger.
TEST_F(SocialPlatform, FriendsAndUsers_FailuresAndFriendFlags)
{
    ::gk::ScriptedGameService service = Available();
    service.friendsFail = true;
    service.friends = {{"Bo", "G:2", std::nullopt}};
    service.players = {{"Bo", "G:2", std::nullopt}, {"Ed", "G:5", Picture(3, 3)}};
    SignedIn(service);
    Vu2Rid::New<GameCenterPlatform>()->LoadFriends(nullptr, OnBool(1));
    DeliverAll();
    EXPECT_EQ(0u, GameCenterPlatform::GetFriends().Length());

    auto ids = Vu2Rid::ArrayOf<System::String*>::New(3);
    ids[0] = S("G:5");
    ids[1] = S("G:2");
    ids[2] = S("G:404");
    GameCenterPlatform::LoadUsers(ids, OnUsers(2));
    EXPECT_EQ(1, DeliverAll());
    Vu2Rid::ArrayOf<UserProfile*> users = GameCenterPlatform::GetUsers();
    ASSERT_EQ(2u, users.Length());
    EXPECT_EQ("G:5 - Ed - False - Offline", U8(users[0]->ToString()));
    EXPECT_EQ(3, WidthOf(users[0]->GetImage()));
    EXPECT_EQ("G:2 - Bo - False - Offline", U8(users[1]->ToString()));   // the friends request failed: nobody is a friend
    GameCenterPlatform::LoadUsers(Vu2Rid::ArrayOf<System::String*>::New(0), OnUsers(3));
    EXPECT_EQ(1, DeliverAll());
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:users[2]", "3:users[2]"}), Recorder::s_Calls);
    EXPECT_TRUE(Contains(ServiceKitsTest::GameServiceCalls(), "LoadUsers(G:5, G:2, G:404)"));
}

// Resizing keeps an array of the same length, elements included; an image
// index outside the array logs twice and changes nothing.
TEST_F(SocialPlatform, ClearFriends_KeepsProfilesOfTheSameLength_SetFriendImageOutsideLogsTwice)
{
    GameCenterPlatform::ClearFriends(2);
    Vu2Rid::ArrayOf<UserProfile*> first = GameCenterPlatform::GetFriends();
    GameCenterPlatform::SetFriends(GcUserProfileData{S("Bo"), S("G:2"), 1, nullptr}, 0);
    UserProfile* kept = first[0];
    GameCenterPlatform::ClearFriends(2);
    EXPECT_EQ(first.array, GameCenterPlatform::GetFriends().array);
    EXPECT_EQ(kept, GameCenterPlatform::GetFriends()[0]);
    GameCenterPlatform::SetFriends(GcUserProfileData{S("Cy"), S("G:3"), 0, nullptr}, 0);
    EXPECT_EQ("G:3", U8(GameCenterPlatform::GetFriends()[0]->get_id()));

    auto* image = reinterpret_cast<ZuvevEngine::Texture2D*>(::GameCenter::CreateEmptyUserImage());
    for (int32_t index : {-1, 2})
    {
        LogCapture log;
        GameCenterPlatform::SetFriendImage(image, index);
        EXPECT_EQ(2u, log.Entries().size()) << index;
    }
    EXPECT_EQ(nullptr, GameCenterPlatform::GetFriends()[0]->GetImage());
    GameCenterPlatform::SetFriendImage(image, 0);
    EXPECT_EQ(image, GameCenterPlatform::GetFriends()[0]->GetImage());

    GameCenterPlatform::ClearFriends(3);
    EXPECT_NE(first.array, GameCenterPlatform::GetFriends().array);
    EXPECT_EQ(nullptr, GameCenterPlatform::GetFriends()[0]);
}

TEST_F(SocialPlatform, AchievementResults_EmptyRecordsLogAndCallBackEmpty_DescriptionsArriveWithImages)
{
    GameCenterPlatform::AchievementCallbackWrapper(Vu2Rid::ArrayOf<GcAchievementData>::New(0));   // no callback: nothing
    ::gk::ScriptedGameService service = Available();
    service.descriptions = {{"d1", "One", "done", "todo", false, 10, Picture(5, 5)}, {"d2", "Two", "done", "todo", true, 20, std::nullopt}};
    SignedIn(service);
    GameCenterPlatform::LoadAchievements(OnAchievements(1));
    {
        LogCapture log;
        EXPECT_EQ(1, DeliverAll());
        EXPECT_EQ(1u, log.Entries().size());
    }
    EXPECT_EQ(std::vector<std::string>{"1:achievements[]"}, Recorder::s_Calls);

    GameCenterPlatform::LoadAchievementDescriptions(OnDescriptions(2));
    EXPECT_EQ(1, DeliverAll());
    Vu2Rid::ArrayOf<AchievementDescription*> descriptions = GameCenterPlatform::GetAchievementDescriptions();
    ASSERT_EQ(2u, descriptions.Length());
    EXPECT_EQ("d1 - One - done - todo - 10 - False", U8(descriptions[0]->ToString()));
    EXPECT_EQ(5, WidthOf(descriptions[0]->GetImage()));
    EXPECT_EQ(nullptr, descriptions[1]->GetImage());
    EXPECT_TRUE(descriptions[1]->get_hidden());
    EXPECT_EQ("2:descriptions[2]", Recorder::s_Calls.back());

    ::gk::ScriptedGameService failing = service;
    failing.descriptionsFail = true;
    SignedIn(failing);
    GameCenterPlatform::LoadAchievementDescriptions(OnDescriptions(3));
    DeliverAll();
    EXPECT_EQ("3:descriptions[0]", Recorder::s_Calls.back());
}

TEST_F(SocialPlatform, ReportsAndScoreLoads_AreQueuedAndReachTheirSlots)
{
    ::gk::ScriptedGameService service = Available();
    service.achievements = {ServiceAchievement("full", 100.0, true), ServiceAchievement("half", 50.0, false)};
    service.scores = {{"other", 1, 0, "1", "G:9", 1}, {"board", 5000000000LL, 0, "5G", "G:2", 1}, {"board", 3, 0, "3", "G:3", 2}};
    SignedIn(service);
    GameCenterPlatform::ReportScore(42, S("board"), OnBool(1));
    GameCenterPlatform::ReportProgress(S("half"), 75.0, OnBool(2));
    GameCenterPlatform::ReportProgress(S("half"), 60.0, OnBool(2));   // not above the known percentage
    GameCenterPlatform::ReportProgress(S("full"), 100.0, OnBool(2));
    GameCenterPlatform::LoadScores(S("board"), OnScores(3));
    GameCenterPlatform::ResetAllAchievements(OnBool(4));
    EXPECT_EQ(6, DeliverAll());
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:true", "2:false", "2:false", "3:scores[5000000000]", "4:true"}), Recorder::s_Calls);
    EXPECT_TRUE(Contains(ServiceKitsTest::GameServiceCalls(), "ReportScore(42, board)"));
    EXPECT_TRUE(Contains(ServiceKitsTest::GameServiceCalls(), "LoadScores(board, 1, 1, 0, 2)"));
}

// A default board asks for ranks 1 to 10 of all players over all time; a
// board with a user filter always asks for 1 to 10 of all players,
// whatever its own range and scope say.
TEST_F(SocialPlatform, LeaderboardLoads_AskForTheBoardsRange_OrTheFixedRangeWithAUserFilter)
{
    ::gk::ScriptedGameService service = Available();
    service.completion = ::gk::ScriptedCompletion::Held;
    SignedIn(service);
    Leaderboard* plain = Vu2Rid::New<Leaderboard>();
    plain->set_id(S("Board"));
    GameCenterPlatform::LoadScores(plain, OnBool(1));
    Leaderboard* filtered = Vu2Rid::New<Leaderboard>();
    filtered->set_id(S("Friends"));
    filtered->set_range(Range::New(5, 3));
    filtered->set_userScope(UserScope::FriendsOnly);
    filtered->set_timeScope(TimeScope::Week);
    auto ids = Vu2Rid::ArrayOf<System::String*>::New(2);
    ids[0] = S("G:2");
    ids[1] = S("G:3");
    filtered->SetUserFilter(ids);
    GameCenterPlatform::LoadScores(filtered, OnBool(1));
    EXPECT_EQ((std::vector<std::string>{"CreateLeaderboard()", "LoadScores(Board, 1, 10, 0, 2)", "CreateLeaderboard(G:2, G:3)",
                                        "LoadScores(Friends, 1, 10, 0, 1)"}),
              ServiceKitsTest::GameServiceCalls());
    EXPECT_EQ(2, GameCenterPlatform::GetLeaderboardRequestCount());
    EXPECT_EQ(2, ::GameCenter::LiveLeaderboardRequestCount());
}

// A finished load fills the board and then calls back; the native request
// then no longer keeps its script object.
TEST_F(SocialPlatform, LeaderboardFlow_FillsTheBoardBeforeTheCallback)
{
    ::gk::ScriptedGameService service = Available();
    service.leaderboard = ::gk::ScriptedLeaderboard{false, {{"Board", 90, 0, "90", "G:2", 1}, {"Board", -5, 0, "-5", "G:3", 2}},
                                                    ::gk::ScriptedScore{"Board", 7, 86400, "7", "G:1", 9}, 250, "High scores"};
    SignedIn(service);
    Leaderboard* board = Vu2Rid::New<Leaderboard>();
    board->set_id(S("Board"));
    GameCenterPlatform::LoadScores(board, OnBool(1));
    EXPECT_EQ(1, DeliverAll());
    EXPECT_EQ(std::vector<std::string>{"1:true"}, Recorder::s_Calls);
    ASSERT_EQ(2u, board->GetScores().Length());
    EXPECT_EQ(-5, Vu2Rid::Cast<Score>(board->GetScores()[1])->get_value());
    EXPECT_EQ(9, Vu2Rid::Cast<Score>(board->GetLocalUserScore())->GetRank());
    EXPECT_EQ(250u, board->GetMaxRange());
    EXPECT_EQ("High scores", U8(board->GetTitle()));

    ::gk::ScriptedGameService failing = service;
    failing.leaderboard->fails = true;
    SignedIn(failing);
    Leaderboard* other = Vu2Rid::New<Leaderboard>();
    GameCenterPlatform::LoadScores(other, OnBool(2));
    EXPECT_EQ(1, DeliverAll());
    EXPECT_EQ("2:false", Recorder::s_Calls.back());
    EXPECT_EQ(0u, other->GetScores().Length());
}

// GetLoading answers the board's first request still held, finished or
// not; a disposed request leaves the list and frees its native request.
TEST_F(SocialPlatform, GetLoading_ReportsTheFirstRequestOfTheBoard_UntilItIsDisposed)
{
    ::gk::ScriptedGameService service = Available();
    service.completion = ::gk::ScriptedCompletion::Held;
    service.leaderboard = ::gk::ScriptedLeaderboard{};
    SignedIn(service);
    Leaderboard* board = Vu2Rid::New<Leaderboard>();
    EXPECT_FALSE(GameCenterPlatform::GetLoading(board));
    GameCenterPlatform::LoadScores(board, OnBool(1));
    EXPECT_TRUE(GameCenterPlatform::GetLoading(board));
    ::gk::RunHeldGameServiceCompletions(1);
    GameCenterPlatform::LoadScores(board, OnBool(1));
    EXPECT_FALSE(GameCenterPlatform::GetLoading(board));   // the first request has finished
    EXPECT_FALSE(GameCenterPlatform::GetLoading(Vu2Rid::New<Leaderboard>()));

    GcLeaderboard* first = GameCenterPlatform::m_GcBoards->get_Item(0);
    first->Dispose();
    first->Dispose();
    EXPECT_EQ(1, GameCenterPlatform::GetLeaderboardRequestCount());
    EXPECT_EQ(1, ::GameCenter::LiveLeaderboardRequestCount());
    EXPECT_TRUE(GameCenterPlatform::GetLoading(board));   // now the second
    EXPECT_FALSE(first->Loading());                       // no native request: not loading
    EXPECT_FALSE(Vu2Rid::New<GcLeaderboard>(board)->Loading());

    // The first load's answer still arrives after its request is gone.
    EXPECT_EQ(1, DeliverAll());
    EXPECT_EQ(std::vector<std::string>{"1:true"}, Recorder::s_Calls);
}

// A board without a user filter is refused before any request is made.
TEST_F(SocialPlatform, LeaderboardWithANullUserFilter_RaisesAndLeavesNoRequest)
{
    SignedIn(Available());
    Leaderboard* board = Vu2Rid::New<Leaderboard>();
    board->SetUserFilter(Vu2Rid::ArrayOf<System::String*>{});
    EXPECT_EQ("NullReferenceException", MessageRaisedBy([&] { GameCenterPlatform::LoadScores(board, OnBool(1)); }).substr(0, 22));
    EXPECT_EQ(0, GameCenterPlatform::GetLeaderboardRequestCount());
    EXPECT_EQ(0, ::GameCenter::LiveLeaderboardRequestCount());
    EXPECT_EQ("InvalidCastException", MessageRaisedBy([&] { GameCenterPlatform::LoadScores(Vu2Rid::New<Score>(S("x"), int64_t(1)), OnBool(1)); }).substr(0, 20));
}

// Results the service finishes on its own threads reach script code on the
// main thread only, each flow in one delivery, one per loop pass.
TEST_F(SocialPlatform, ResultsFromServiceThreads_ReachScriptsOnTheMainThread_OneFlowPerPass)
{
    ::gk::ScriptedGameService service = Available();
    service.completion = ::gk::ScriptedCompletion::Threaded;
    service.friends = {{"Bo", "G:2", Picture(4, 4)}, {"Cy", "G:3", Picture(2, 2)}};
    service.achievements = {ServiceAchievement("a", 10.0, false)};
    // The fixed answer serves the one-score load and the board alike.
    service.leaderboard = ::gk::ScriptedLeaderboard{false, {{"board", 12, 0, "12", "G:2", 1}}, std::nullopt, 1, "board"};
    SignedIn(service);
    Vu2Rid::New<GameCenterPlatform>()->LoadFriends(nullptr, OnBool(1));
    GameCenterPlatform::LoadAchievements(OnAchievements(2));
    GameCenterPlatform::LoadScores(S("board"), OnScores(3));
    Leaderboard* board = Vu2Rid::New<Leaderboard>();
    GameCenterPlatform::LoadScores(board, OnBool(4));
    GameCenterPlatform::ReportScore(5, S("board"), OnBool(5));
    ::gk::FinishGameServiceWork();
    EXPECT_TRUE(Recorder::s_Calls.empty());
    ASSERT_EQ(5u, ::GameCenter::QueuedGameCenterCallbackCount());
    for (size_t pass = 1; pass <= 5; ++pass)
    {
        ::GameCenter::ExecuteGameCenterCallbacks();
        EXPECT_EQ(pass, Recorder::s_Calls.size());
    }
    for (std::thread::id thread : Recorder::s_Threads)
        EXPECT_EQ(std::this_thread::get_id(), thread);
    EXPECT_TRUE(Contains(Recorder::s_Calls, "1:true"));
    EXPECT_TRUE(Contains(Recorder::s_Calls, "2:achievements[a]"));
    EXPECT_TRUE(Contains(Recorder::s_Calls, "3:scores[12]"));
    EXPECT_TRUE(Contains(Recorder::s_Calls, "4:true"));
    EXPECT_EQ(2u, GameCenterPlatform::GetFriends().Length());
    EXPECT_EQ(1u, board->GetScores().Length());
}

// Entries queued from many threads at once are all delivered, one per pass;
// an empty queue does nothing.
TEST_F(SocialPlatform, CallbackQueue_TakesEntriesFromAnyThread_DeliversOnePerPass)
{
    ::GameCenter::ExecuteGameCenterCallbacks();
    GameCenterPlatform::ResetAllAchievements(OnBool(1));   // the service is absent: nothing answers
    ::GameCenter::ClearGameCenterCallbacks();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 25; ++i)
                ::GameCenter::TriggerCallbackOnMainThread("TriggerResetAchievementCallback", i % 2);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(100u, ::GameCenter::QueuedGameCenterCallbackCount());
    ::GameCenter::ExecuteGameCenterCallbacks();
    EXPECT_EQ(1u, Recorder::s_Calls.size());
    EXPECT_EQ(99, DeliverAll());
    EXPECT_EQ(100u, Recorder::s_Calls.size());
    EXPECT_EQ(4 * 12, std::count(Recorder::s_Calls.begin(), Recorder::s_Calls.end(), "1:true"));
}

// The views and the banner choice forward as they are; the instance forms
// are reached through the platform interface.
TEST_F(SocialPlatform, ViewsAndBanner_Forward_AndTheInterfaceReachesTheInstanceForms)
{
    GameCenterPlatform::ShowAchievementsUI();
    GameCenterPlatform::ShowLeaderboardUI();
    GameCenterPlatform::ShowLeaderboardUI(S("board"), TimeScope::Week);
    GameCenterPlatform::ShowDefaultAchievementCompletionBanner(true);
    Vu2Rid::InterfaceRef<ISocialPlatform> platform = Vu2Rid::AsInterface<ISocialPlatform>(Vu2Rid::New<GameCenterPlatform>());
    ASSERT_TRUE(platform);
    platform.Call(ISocialPlatform::LoadFriends, static_cast<System::Object*>(nullptr), OnBool(1));
    EXPECT_EQ((std::vector<std::string>{"ShowAchievementsUI()", "ShowLeaderboardUI()", "ShowLeaderboardUI(board, 1)",
                                        "ShowDefaultAchievementBanner(true)", "LoadFriends()"}),
              ServiceKitsTest::GameServiceCalls());
    EXPECT_EQ(std::vector<std::string>{"1:false"}, Recorder::s_Calls);
}

namespace
{
    // Where the service's views go in these tests: a root controller, and
    // the player's focus as a log.
    struct PresentationRecorder
    {
        static display::ViewController* s_Root;
        static std::vector<std::string> s_Log;
        static void Install(display::ViewController* root)
        {
            s_Root = root;
            s_Log.clear();
            ::GameCenter::Presentation presentation;
            presentation.setPlayerFocus = [](bool focused) { s_Log.push_back(focused ? "focus" : "no focus"); };
            presentation.rootViewController = []() { return s_Root; };
            ::GameCenter::SetGameCenterPresentation(presentation);
        }
        ~PresentationRecorder() { ::GameCenter::SetGameCenterPresentation({}); }
    };
    display::ViewController* PresentationRecorder::s_Root = nullptr;
    std::vector<std::string> PresentationRecorder::s_Log;

    void UseLocalService()
    {
        ServiceKitsTest::ResetGameService();
        SetKitMode("GameCenter", "local");
        ::GameCenter::ResetGameKitForTests();
    }

    size_t ProgressReportsSent()
    {
        size_t sent = 0;
        for (const std::string& call : ::gk::GameServiceCalls())
            sent += call.rfind("reportAchievements(", 0) == 0 ? 1 : 0;
        return sent;
    }
}

// The device's own service: the sign-in is answered at the end of its frame,
// a second one inside the call; a reported score loads back ranked.
TEST_F(SocialPlatform, LocalService_SignsInAtTheFrameEnd_AndAReportedScoreLoadsBackRankedFirst)
{
    UseLocalService();
    auto* platform = Vu2Rid::New<GameCenterPlatform>();
    platform->Authenticate(nullptr, OnBool(1));
    EXPECT_TRUE(Recorder::s_Calls.empty());
    EXPECT_EQ(1, DeliverAll());
    platform->Authenticate(nullptr, OnBool(2));
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:true"}), Recorder::s_Calls);
    EXPECT_EQ("Player", U8(GameCenterPlatform::get_localUser()->get_userName()));
    EXPECT_EQ("G:1", U8(GameCenterPlatform::get_localUser()->get_id()));

    const int64_t big = (int64_t(1) << 40) + 5;
    GameCenterPlatform::ReportScore(big, S("board"), OnBool(3));
    GameCenterPlatform::LoadScores(S("board"), OnScores(4));
    Leaderboard* board = Vu2Rid::New<Leaderboard>();
    board->set_id(S("board"));
    GameCenterPlatform::LoadScores(board, OnBool(5));
    EXPECT_EQ(3, DeliverAll());
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:true", "3:true", "4:scores[" + std::to_string(big) + "]", "5:true"}), Recorder::s_Calls);
    ASSERT_EQ(1u, board->GetScores().Length());
    EXPECT_EQ(big, Vu2Rid::Cast<Score>(board->GetScores()[0])->get_value());
    EXPECT_EQ(1, Vu2Rid::Cast<Score>(board->GetLocalUserScore())->GetRank());
    EXPECT_EQ(1u, board->GetMaxRange());

    ::GameCenter::ScoreRecord record{"board", big, 0, "", "G:1", 1};
    ::GameCenter::GcScoreDataRecord data = ::GameCenter::ToScoreData(record);
    EXPECT_EQ(5, data.valueLow);
    EXPECT_EQ(256, data.valueHigh);
}

// The first report loads and caches the player's achievements; a report the
// cache covers sends nothing and answers false; a finished one is never sent again.
TEST_F(SocialPlatform, LocalService_ProgressIsSentOnlyAboveTheCachedPercent)
{
    UseLocalService();
    Vu2Rid::New<GameCenterPlatform>()->Authenticate(nullptr, OnBool(0));
    DeliverAll();
    Recorder::s_Calls.clear();
    const struct
    {
        double percent;
        const char* answer;
        size_t sent;
    } reports[] = {{50.0, "1:true", 1}, {50.0, "1:false", 1}, {60.0, "1:true", 2}, {100.0, "1:true", 3}, {100.0, "1:false", 3}, {80.0, "1:false", 3}};
    for (const auto& report : reports)
    {
        GameCenterPlatform::ReportProgress(S("egg"), report.percent, OnBool(1));
        DeliverAll();
        EXPECT_EQ(report.answer, Recorder::s_Calls.back()) << report.percent;
        EXPECT_EQ(report.sent, ProgressReportsSent()) << report.percent;
    }
}

// A failed report leaves the cache as it was, so the retry is sent; a reset
// empties it, so a finished achievement can be earned again; a first report
// whose achievements load fails answers false.
TEST_F(SocialPlatform, ProgressCache_RaisedOnlyBySuccess_EmptiedByReset_AFailedLoadAnswersFalse)
{
    ::gk::ScriptedGameService service = Available();
    service.signedIn = true;
    service.achievements = {ServiceAchievement("a", 50.0, false)};
    service.progressFails = true;
    SignedIn(service);
    GameCenterPlatform::ReportProgress(S("a"), 60.0, OnBool(1));
    DeliverAll();
    service.progressFails = false;
    ::gk::SetScriptedGameService(service);   // the backend keeps its cache
    // One callback slot per kind: each answer is taken before the next request.
    GameCenterPlatform::ReportProgress(S("a"), 60.0, OnBool(2));
    DeliverAll();
    GameCenterPlatform::ReportProgress(S("a"), 100.0, OnBool(3));
    DeliverAll();
    GameCenterPlatform::ResetAllAchievements(OnBool(4));
    DeliverAll();
    GameCenterPlatform::ReportProgress(S("a"), 100.0, OnBool(5));
    DeliverAll();
    EXPECT_EQ((std::vector<std::string>{"1:false", "2:true", "3:true", "4:true", "5:true"}), Recorder::s_Calls);

    Recorder::s_Calls.clear();
    service.achievementsFail = true;
    SignedIn(service);
    GameCenterPlatform::ReportProgress(S("a"), 10.0, OnBool(6));
    DeliverAll();
    EXPECT_EQ(std::vector<std::string>{"6:false"}, Recorder::s_Calls);
    EXPECT_EQ(0u, ProgressReportsSent());
}

// The service's views take the player's focus while shown; the finish at the
// service's next pump gives it back and dismisses the view. A login view
// gives the focus back before the sign-in's answer is queued.
TEST_F(SocialPlatform, Views_TakeTheFocusWhileShown_TheLoginViewReturnsItBeforeTheAnswer)
{
    display::ViewController root;
    PresentationRecorder recorder;
    PresentationRecorder::Install(&root);
    UseLocalService();
    GameCenterPlatform::ShowLeaderboardUI();
    ASSERT_NE(nullptr, root.PresentedViewController());
    EXPECT_STREQ("GKGameCenterViewController", root.PresentedViewController()->ClassName());
    EXPECT_EQ(std::vector<std::string>{"no focus"}, PresentationRecorder::s_Log);
    PumpKitReplies();
    EXPECT_EQ(nullptr, root.PresentedViewController());
    EXPECT_EQ((std::vector<std::string>{"no focus", "focus"}), PresentationRecorder::s_Log);

    PresentationRecorder::s_Log.clear();
    ::gk::ScriptedGameService service = Available();
    service.showsLoginView = true;
    ServiceKitsTest::UseScriptedGameService(service);
    Vu2Rid::New<GameCenterPlatform>()->Authenticate(nullptr, OnBool(1));
    ASSERT_NE(nullptr, root.PresentedViewController());
    EXPECT_EQ(std::vector<std::string>{"no focus"}, PresentationRecorder::s_Log);
    EXPECT_EQ(0u, ::GameCenter::QueuedGameCenterCallbackCount());
    PumpKitReplies();
    EXPECT_EQ((std::vector<std::string>{"no focus", "focus"}), PresentationRecorder::s_Log);
    EXPECT_EQ(nullptr, root.PresentedViewController());
    EXPECT_EQ(1, DeliverAll());
    EXPECT_EQ(std::vector<std::string>{"1:true"}, Recorder::s_Calls);
}

// The older generation of the service's selectors: sign-in, the one-score
// load and a board's load answer the scripts as the newer generation does,
// and the accessors read each generation's own fields.
TEST_F(SocialPlatform, OlderGeneration_AnswersAsTheNewer)
{
    std::vector<std::string> answers[2];
    for (bool older : {false, true})
    {
        Reset();
        ::gk::ScriptedGameService service = Available();
        service.olderGeneration = older;
        service.scores = {{"board", 12, 0, "12", "G:2", 1}};
        service.leaderboard = ::gk::ScriptedLeaderboard{false, {{"board", 12, 0, "12", "G:2", 1}}, std::nullopt, 1, "Board"};
        ServiceKitsTest::UseScriptedGameService(service);
        auto* platform = Vu2Rid::New<GameCenterPlatform>();
        platform->Authenticate(nullptr, OnBool(1));
        GameCenterPlatform::LoadScores(S("board"), OnScores(2));
        Leaderboard* board = Vu2Rid::New<Leaderboard>();
        board->set_id(S("board"));
        GameCenterPlatform::LoadScores(board, OnBool(3));
        DeliverAll();
        answers[older] = Recorder::s_Calls;
        ASSERT_EQ(1u, board->GetScores().Length()) << older;
        Score* score = Vu2Rid::Cast<Score>(board->GetScores()[0]);
        EXPECT_EQ("board", U8(score->get_leaderboardID())) << older;
        EXPECT_EQ("G:2", U8(score->GetUserID())) << older;
        EXPECT_TRUE(Contains(ServiceKitsTest::GameServiceCalls(), "LoadScores(board, 1, 10, 0, 2)")) << older;

        // A score whose two player fields differ shows which one each generation reads.
        auto made = ::GameCenter::MakeGameKitObject<::gk::GKScore>(::GameCenter::QueryGKScoreClass());
        ASSERT_NE(nullptr, made);
        made->leaderboardIdentifier = "board";
        made->playerID = "G:older";
        made->player = std::make_shared<::gk::GKPlayer>();
        made->player->playerID = "G:newer";
        EXPECT_EQ(older ? "G:older" : "G:newer", ::GameCenter::GKScoreGetPlayerID(*made));
        EXPECT_EQ("board", ::GameCenter::GKScoreGetLeaderboardID(*made));
        ::gk::GKLeaderboard request;
        ::GameCenter::GKLeaderboardSetIdentifier(request, "other");
        EXPECT_EQ("other", request.identifier);
    }
    EXPECT_EQ((std::vector<std::string>{"1:true", "2:scores[12]", "3:true"}), answers[0]);
    EXPECT_EQ(answers[0], answers[1]);
}
