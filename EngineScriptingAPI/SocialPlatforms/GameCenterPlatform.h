#pragma once
// ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the social
// platform over the device's game service. Every request stores the caller's
// callback in the static slot of its kind (a newer request of the same kind
// replaces it, and the replaced callback is never called), makes one internal
// call and returns. The engine answers later by calling the static entry
// points below by name, on the main thread; they fill the data classes and
// call the stored callback. Only the authentication slot is emptied after a
// delivery. Requests that need an authenticated local user log once and call
// the callback at once with their failure value when there is none, sending
// nothing to the engine.
//
// GcLeaderboard carries one native leaderboard request per leaderboard load.
// The platform keeps each request until it is disposed (Dispose, or its
// finalizer), so GetLoading reports the first request of a board that is
// still held; a board with a null user filter is refused before a request is
// made.
//
// Threads: main thread (script code and the engine's deliveries).

#include "EngineScriptingAPI/SocialPlatforms/SocialRecords.h"
#include "Platform/ManagedRuntime/Vu2RidDelegate.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"

namespace ZuvevEngine::SocialPlatforms
{
    class ISocialPlatform : public System::Object
    {
        VU2RID_CLASS(ISocialPlatform, System::Object)
    public:
        // Authenticate (local user, callback); LoadFriends (local user, callback).
        static constexpr Vu2Rid::InterfaceMethod<void(System::Object*, System::Action<bool>*)> Authenticate{"Authenticate", 0};
        static constexpr Vu2Rid::InterfaceMethod<void(System::Object*, System::Action<bool>*)> LoadFriends{"LoadFriends", 1};
    };
}

namespace ZuvevEngine::SocialPlatforms::GameCenter
{
    typedef System::Action<bool> BoolCallback;
    typedef System::Action<Vu2Rid::ArrayOf<IAchievementDescription*>> AchievementDescriptionsCallback;
    typedef System::Action<Vu2Rid::ArrayOf<IAchievement*>> AchievementsCallback;
    typedef System::Action<Vu2Rid::ArrayOf<IScore*>> ScoresCallback;
    typedef System::Action<Vu2Rid::ArrayOf<IUserProfile*>> UsersCallback;

    class GcLeaderboard;

    class GameCenterPlatform : public System::Object
    {
        VU2RID_CLASS(GameCenterPlatform, System::Object)
    public:
        void Ctor() {}

        // The instance forms (ISocialPlatform): the local user is ignored.
        virtual void Authenticate(System::Object* user, BoolCallback* callback);
        virtual void LoadFriends(System::Object* user, BoolCallback* callback);

        static void LoadAchievementDescriptions(AchievementDescriptionsCallback* callback);
        static void ReportProgress(System::String* id, double progress, BoolCallback* callback);
        static void LoadAchievements(AchievementsCallback* callback);
        static void ReportScore(int64_t score, System::String* board, BoolCallback* callback);
        static void LoadScores(System::String* category, ScoresCallback* callback);
        // The board must be a Leaderboard (InvalidCastException otherwise).
        static void LoadScores(System::Object* board, BoolCallback* callback);
        static void LoadUsers(Vu2Rid::ArrayOf<System::String*> userIDs, UsersCallback* callback);
        static void ResetAllAchievements(BoolCallback* callback);
        static void ShowAchievementsUI();
        static void ShowLeaderboardUI();
        static void ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope);
        static void ShowDefaultAchievementCompletionBanner(bool value);

        // Created on first read; filled from the engine once it reports an
        // authenticated player while the ID is still "0".
        static LocalUser* get_localUser();
        static bool GetLoading(System::Object* board);
        static Leaderboard* CreateLeaderboard();
        static Achievement* CreateAchievement();

        // Engine entry points (found by name).
        static void AuthenticateCallbackWrapper(int32_t result);
        static void PopulateLocalUser();
        static void ClearFriends(int32_t size);
        static void SetFriends(GcUserProfileData data, int32_t number);
        static void SetFriendImage(Texture2D* texture, int32_t number);
        static void TriggerFriendsCallbackWrapper(int32_t result);
        static void ClearUsers(int32_t size);
        static void SetUser(GcUserProfileData data, int32_t number);
        static void SetUserImage(Texture2D* texture, int32_t number);
        static void TriggerUsersCallbackWrapper();
        static void SafeSetUserImage(Vu2Rid::ArrayOf<UserProfile*>& array, Texture2D* texture, int32_t number);
        static void ClearAchievementDescriptions(int32_t size);
        static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
        static void SetAchievementDescriptionImage(Texture2D* texture, int32_t number);
        static void TriggerAchievementDescriptionCallback();
        static void AchievementCallbackWrapper(Vu2Rid::ArrayOf<GcAchievementData> result);
        static void ProgressCallbackWrapper(bool success);
        static void ScoreCallbackWrapper(bool success);
        static void ScoreLoaderCallbackWrapper(Vu2Rid::ArrayOf<GcScoreData> result);
        static void LeaderboardCallbackWrapper(bool success);
        static void TriggerResetAchievementCallback(bool result);

        // The request list's hand-back: GcLeaderboard.Dispose drops its request.
        static void ForgetLeaderboardRequest(GcLeaderboard* request);
        // The results and requests the platform holds, for tests and C++ callers.
        static Vu2Rid::ArrayOf<UserProfile*> GetFriends() { return s_friends; }
        static Vu2Rid::ArrayOf<UserProfile*> GetUsers() { return s_users; }
        static Vu2Rid::ArrayOf<AchievementDescription*> GetAchievementDescriptions() { return s_adCache; }
        static int32_t GetLeaderboardRequestCount();
        // Back to the start state: every slot and array empty, no local user,
        // every held request disposed. For tests, which share the statics.
        static void ResetForTests();

        static BoolCallback* s_AuthenticateCallback;
        static BoolCallback* s_FriendsCallback;
        static AchievementDescriptionsCallback* s_AchievementDescriptionLoaderCallback;
        static AchievementsCallback* s_AchievementLoaderCallback;
        static BoolCallback* s_ProgressCallback;
        static BoolCallback* s_ScoreCallback;
        static ScoresCallback* s_ScoreLoaderCallback;
        static BoolCallback* s_LeaderboardCallback;
        static UsersCallback* s_UsersCallback;
        static Vu2Rid::ArrayOf<AchievementDescription*> s_adCache;
        static Vu2Rid::ArrayOf<UserProfile*> s_friends;
        static Vu2Rid::ArrayOf<UserProfile*> s_users;
        static BoolCallback* s_ResetAchievements;
        static LocalUser* m_LocalUser;
        static System::Collections::Generic::List<GcLeaderboard*>* m_GcBoards;
    };

    class GcLeaderboard : public System::Object
    {
        VU2RID_CLASS(GcLeaderboard, System::Object)
    public:
        void Ctor(Leaderboard* board);

        bool Contains(Leaderboard* board) { return m_GenericLeaderboard == board; }
        // False for a request whose native request is gone (never started or disposed).
        bool Loading();
        // Releases the native request (once) and leaves the platform's request list.
        void Dispose();
        void Finalize() override;

        void Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t userScope, int32_t timeScope);
        void Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope, Vu2Rid::ArrayOf<System::String*> userIDs);

        // Engine entry points of a finished load (nothing without a leaderboard).
        void SetScores(Vu2Rid::ArrayOf<GcScoreData> scoreDatas);
        void SetLocalScore(GcScoreData scoreData);
        void SetMaxRange(uint32_t maxRange);
        void SetTitle(System::String* title);

        void* m_InternalLeaderboard;   // the native request; 0 before the load and after Dispose
        Leaderboard* m_GenericLeaderboard;
    };

    void RegisterGameCenterClasses(Vu2RidImage* image);
}
