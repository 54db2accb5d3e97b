#include "EngineScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"

namespace GameCenter
{
    class GcLeaderboard;
}

using namespace ZuvevEngine::SocialPlatforms;
using namespace ZuvevEngine::SocialPlatforms::GameCenter;

VU2RID_DESCRIBE(ISocialPlatform)
{
    c.Abstract(Authenticate);
    c.Abstract(LoadFriends);
}

VU2RID_DESCRIBE(GameCenterPlatform)
{
    VU2RID_STATIC_FIELD(s_AuthenticateCallback);
    VU2RID_STATIC_FIELD(s_FriendsCallback);
    VU2RID_STATIC_FIELD(s_AchievementDescriptionLoaderCallback);
    VU2RID_STATIC_FIELD(s_AchievementLoaderCallback);
    VU2RID_STATIC_FIELD(s_ProgressCallback);
    VU2RID_STATIC_FIELD(s_ScoreCallback);
    VU2RID_STATIC_FIELD(s_ScoreLoaderCallback);
    VU2RID_STATIC_FIELD(s_LeaderboardCallback);
    VU2RID_STATIC_FIELD(s_UsersCallback);
    VU2RID_STATIC_FIELD(s_adCache);
    VU2RID_STATIC_FIELD(s_friends);
    VU2RID_STATIC_FIELD(s_users);
    VU2RID_STATIC_FIELD(s_ResetAchievements);
    VU2RID_STATIC_FIELD(m_LocalUser);
    VU2RID_STATIC_FIELD(m_GcBoards);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(Authenticate);
    VU2RID_VIRTUAL(LoadFriends);
    VU2RID_METHOD(LoadAchievementDescriptions);
    VU2RID_METHOD(ReportProgress);
    VU2RID_METHOD(LoadAchievements);
    VU2RID_METHOD(ReportScore);
    c.Method<static_cast<void (*)(System::String*, ScoresCallback*)>(&Self::LoadScores)>("LoadScores");
    c.Method<static_cast<void (*)(System::Object*, BoolCallback*)>(&Self::LoadScores)>("LoadScores");
    VU2RID_METHOD(LoadUsers);
    VU2RID_METHOD(ResetAllAchievements);
    VU2RID_METHOD(ShowAchievementsUI);
    c.Method<static_cast<void (*)()>(&Self::ShowLeaderboardUI)>("ShowLeaderboardUI");
    c.Method<static_cast<void (*)(System::String*, TimeScope)>(&Self::ShowLeaderboardUI)>("ShowLeaderboardUI");
    VU2RID_METHOD(ShowDefaultAchievementCompletionBanner);
    VU2RID_METHOD(get_localUser);
    VU2RID_METHOD(GetLoading);
    VU2RID_METHOD(CreateLeaderboard);
    VU2RID_METHOD(CreateAchievement);
    VU2RID_PRIVATE_METHOD(AuthenticateCallbackWrapper);
    VU2RID_PRIVATE_METHOD(PopulateLocalUser);
    VU2RID_PRIVATE_METHOD(ClearFriends);
    VU2RID_PRIVATE_METHOD(SetFriends);
    VU2RID_PRIVATE_METHOD(SetFriendImage);
    VU2RID_PRIVATE_METHOD(TriggerFriendsCallbackWrapper);
    VU2RID_PRIVATE_METHOD(ClearUsers);
    VU2RID_PRIVATE_METHOD(SetUser);
    VU2RID_PRIVATE_METHOD(SetUserImage);
    VU2RID_PRIVATE_METHOD(TriggerUsersCallbackWrapper);
    VU2RID_PRIVATE_METHOD(SafeSetUserImage);
    VU2RID_PRIVATE_METHOD(ClearAchievementDescriptions);
    VU2RID_PRIVATE_METHOD(SetAchievementDescription);
    VU2RID_PRIVATE_METHOD(SetAchievementDescriptionImage);
    VU2RID_PRIVATE_METHOD(TriggerAchievementDescriptionCallback);
    VU2RID_PRIVATE_METHOD(AchievementCallbackWrapper);
    VU2RID_PRIVATE_METHOD(ProgressCallbackWrapper);
    VU2RID_PRIVATE_METHOD(ScoreCallbackWrapper);
    VU2RID_PRIVATE_METHOD(ScoreLoaderCallbackWrapper);
    VU2RID_PRIVATE_METHOD(LeaderboardCallbackWrapper);
    VU2RID_PRIVATE_METHOD(TriggerResetAchievementCallback);
    c.Implements<ISocialPlatform>();
}

VU2RID_DESCRIBE(ZuvevEngine::SocialPlatforms::GameCenter::GcLeaderboard)
{
    VU2RID_PRIVATE_FIELD(m_InternalLeaderboard);
    VU2RID_PRIVATE_FIELD(m_GenericLeaderboard);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Contains);
    VU2RID_METHOD(Loading);
    VU2RID_METHOD(Dispose);
    VU2RID_VIRTUAL(Finalize);
    VU2RID_PRIVATE_METHOD(Internal_LoadScores);
    VU2RID_PRIVATE_METHOD(Internal_LoadScoresWithUsers);
    VU2RID_PRIVATE_METHOD(SetScores);
    VU2RID_PRIVATE_METHOD(SetLocalScore);
    VU2RID_PRIVATE_METHOD(SetMaxRange);
    VU2RID_PRIVATE_METHOD(SetTitle);
    c.Implements<System::IDisposable>();
}

namespace ZuvevEngine::SocialPlatforms::GameCenter
{
    BoolCallback* GameCenterPlatform::s_AuthenticateCallback;
    BoolCallback* GameCenterPlatform::s_FriendsCallback;
    AchievementDescriptionsCallback* GameCenterPlatform::s_AchievementDescriptionLoaderCallback;
    AchievementsCallback* GameCenterPlatform::s_AchievementLoaderCallback;
    BoolCallback* GameCenterPlatform::s_ProgressCallback;
    BoolCallback* GameCenterPlatform::s_ScoreCallback;
    ScoresCallback* GameCenterPlatform::s_ScoreLoaderCallback;
    BoolCallback* GameCenterPlatform::s_LeaderboardCallback;
    UsersCallback* GameCenterPlatform::s_UsersCallback;
    Vu2Rid::ArrayOf<AchievementDescription*> GameCenterPlatform::s_adCache;
    Vu2Rid::ArrayOf<UserProfile*> GameCenterPlatform::s_friends;
    Vu2Rid::ArrayOf<UserProfile*> GameCenterPlatform::s_users;
    BoolCallback* GameCenterPlatform::s_ResetAchievements;
    LocalUser* GameCenterPlatform::m_LocalUser;
    System::Collections::Generic::List<GcLeaderboard*>* GameCenterPlatform::m_GcBoards;

    namespace
    {
        typedef ScriptingObjectWithIntPtrField<::GameCenter::GcLeaderboard> NativeLeaderboardArgument;

        using ZuvevEngine::Detail::Text;
        System::String* FromEngine(ScriptingStringPtr text) { return reinterpret_cast<System::String*>(text); }
        NativeLeaderboardArgument Argument(GcLeaderboard* self) { return NativeLeaderboardArgument(reinterpret_cast<ScriptingObjectPtr>(self)); }

        void Log(const char* text) { ZuvevEngine::Debug::Log(Vu2Rid::NewString(text)); }

        // The static slots start empty and the arrays as empty arrays, once.
        void EnsureState()
        {
            if (GameCenterPlatform::m_GcBoards != nullptr)
                return;
            GameCenterPlatform::s_adCache = Vu2Rid::ArrayOf<AchievementDescription*>::New(0);
            GameCenterPlatform::s_friends = Vu2Rid::ArrayOf<UserProfile*>::New(0);
            GameCenterPlatform::s_users = Vu2Rid::ArrayOf<UserProfile*>::New(0);
            GameCenterPlatform::m_GcBoards = System::Collections::Generic::List<GcLeaderboard*>::New();
        }

        // The check of the requests that need a signed-in player: logs once when there is none.
        bool VerifyAuthentication()
        {
            if (GameCenterPlatform::get_localUser()->get_authenticated())
                return true;
            Log("Not authenticated to the game service: the local user must be authenticated first");
            return false;
        }

        // The check, and on failure the callback at once with the failure
        // value (a null callback is the runtime's null-reference error).
        template<class D, class MakeFailure>
        bool FailedAuthentication(D* callback, MakeFailure failure)
        {
            if (VerifyAuthentication())
                return false;
            if (callback == nullptr)
                Vu2Rid::RaiseNullReference();
            callback->Invoke(failure());
            return true;
        }

        template<class D, class... A>
        void Invoke(D* slot, A... arguments)
        {
            if (slot != nullptr)
                slot->Invoke(arguments...);
        }

        // Algorithms step 5: the array stays, elements included, when it has the size.
        template<class T>
        void Resize(Vu2Rid::ArrayOf<T*>& array, int32_t size)
        {
            if (array && int64_t(array.Length()) == size)
                return;
            array = Vu2Rid::ArrayOf<T*>::New(uintptr_t(size < 0 ? 0 : size));
        }

        template<class To, class From>
        Vu2Rid::ArrayOf<To*> AsInterfaces(Vu2Rid::ArrayOf<From*> array) { return Vu2Rid::ArrayOf<To*>{array.array}; }

        Vu2Rid::ArrayOf<IScore*> ToScores(Vu2Rid::ArrayOf<GcScoreData> records)
        {
            auto scores = Vu2Rid::ArrayOf<Score*>::New(records.Length());
            for (uintptr_t i = 0; i < records.Length(); ++i)
                scores[i] = records[i].ToScore();
            return AsInterfaces<IScore>(scores);
        }
    }

    void GameCenterPlatform::Authenticate(System::Object*, BoolCallback* callback)
    {
        EnsureState();
        s_AuthenticateCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()")();
    }

    void GameCenterPlatform::LoadFriends(System::Object*, BoolCallback* callback)
    {
        EnsureState();
        s_FriendsCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()")();
    }

    void GameCenterPlatform::LoadAchievementDescriptions(AchievementDescriptionsCallback* callback)
    {
        if (FailedAuthentication(callback,
                                 [] { return AsInterfaces<IAchievementDescription>(Vu2Rid::ArrayOf<AchievementDescription*>::New(0)); }))
            return;
        s_AchievementDescriptionLoaderCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions()")();
    }

    void GameCenterPlatform::ReportProgress(System::String* id, double progress, BoolCallback* callback)
    {
        if (FailedAuthentication(callback, [] { return false; }))
            return;
        s_ProgressCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(ICallString, double),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)")(
            Text(id), progress);
    }

    void GameCenterPlatform::LoadAchievements(AchievementsCallback* callback)
    {
        if (FailedAuthentication(callback, [] { return AsInterfaces<IAchievement>(Vu2Rid::ArrayOf<Achievement*>::New(0)); }))
            return;
        s_AchievementLoaderCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()")();
    }

    void GameCenterPlatform::ReportScore(int64_t score, System::String* board, BoolCallback* callback)
    {
        if (FailedAuthentication(callback, [] { return false; }))
            return;
        s_ScoreCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(int64_t, ICallString),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)")(
            score, Text(board));
    }

    void GameCenterPlatform::LoadScores(System::String* category, ScoresCallback* callback)
    {
        if (FailedAuthentication(callback, [] { return AsInterfaces<IScore>(Vu2Rid::ArrayOf<Score*>::New(0)); }))
            return;
        s_ScoreLoaderCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(ICallString), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)")(
            Text(category));
    }

    void GameCenterPlatform::LoadScores(System::Object* board, BoolCallback* callback)
    {
        if (FailedAuthentication(callback, [] { return false; }))
            return;
        s_LeaderboardCallback = callback;
        Leaderboard* leaderboard = Vu2Rid::Cast<Leaderboard>(board);
        if (leaderboard == nullptr)
            Vu2Rid::RaiseNullReference();
        // The filter is checked before a request is made: a board that fails
        // here leaves nothing behind in the request list.
        Vu2Rid::ArrayOf<System::String*> filter = leaderboard->GetUserFilter();
        if (!filter)
            Vu2Rid::RaiseNullReference();
        EnsureState();
        auto* request = Vu2Rid::New<GcLeaderboard>(leaderboard);
        m_GcBoards->Add(request);
        System::String* id = leaderboard->get_id();
        if (filter.Length() > 0)
            request->Internal_LoadScoresWithUsers(id, int32_t(leaderboard->get_timeScope()), filter);
        else
        {
            const Range range = leaderboard->get_range();
            request->Internal_LoadScores(id, range.from, range.count, int32_t(leaderboard->get_userScope()), int32_t(leaderboard->get_timeScope()));
        }
    }

    void GameCenterPlatform::LoadUsers(Vu2Rid::ArrayOf<System::String*> userIDs, UsersCallback* callback)
    {
        if (FailedAuthentication(callback, [] { return AsInterfaces<IUserProfile>(Vu2Rid::ArrayOf<UserProfile*>::New(0)); }))
            return;
        s_UsersCallback = callback;
        ZUVEV_INTERNAL_CALL(void (*)(ScriptingArrayPtr),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])")(
            reinterpret_cast<ScriptingArrayPtr>(userIDs.array));
    }

    void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback)
    {
        s_ResetAchievements = callback;
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()")();
    }

    void GameCenterPlatform::ShowAchievementsUI()
    {
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()")();
    }

    void GameCenterPlatform::ShowLeaderboardUI()
    {
        ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()")();
    }

    void GameCenterPlatform::ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ICallString, int),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)")(
            Text(leaderboardID), int(timeScope));
    }

    void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(bool),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner(System.Boolean)")(value);
    }

    LocalUser* GameCenterPlatform::get_localUser()
    {
        EnsureState();
        if (m_LocalUser == nullptr)
            m_LocalUser = Vu2Rid::New<LocalUser>();
        const bool authenticated =
            ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()")();
        System::String* id = m_LocalUser->get_id();
        if (authenticated && id != nullptr && id->View() == u"0")
            PopulateLocalUser();
        return m_LocalUser;
    }

    bool GameCenterPlatform::GetLoading(System::Object* board)
    {
        if (!VerifyAuthentication())
            return false;
        auto* leaderboard = Vu2Rid::As<Leaderboard>(board);
        for (int32_t i = 0; i < m_GcBoards->get_Count(); ++i)
        {
            GcLeaderboard* request = m_GcBoards->get_Item(i);
            if (request->Contains(leaderboard))
                return request->Loading();
        }
        return false;
    }

    Leaderboard* GameCenterPlatform::CreateLeaderboard() { return Vu2Rid::New<Leaderboard>(); }
    Achievement* GameCenterPlatform::CreateAchievement() { return Vu2Rid::New<Achievement>(); }

    void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
    {
        PopulateLocalUser();
        if (s_AuthenticateCallback == nullptr)
            return;
        BoolCallback* callback = s_AuthenticateCallback;
        s_AuthenticateCallback = nullptr;
        callback->Invoke(result == 1);
    }

    void GameCenterPlatform::PopulateLocalUser()
    {
        EnsureState();
        if (m_LocalUser == nullptr)
            m_LocalUser = Vu2Rid::New<LocalUser>();
        LocalUser* user = m_LocalUser;
        user->SetAuthenticated(
            ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()")());
        user->SetUserName(FromEngine(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()")()));
        user->SetUserID(FromEngine(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()")()));
        user->SetUnderage(ZUVEV_INTERNAL_CALL(bool (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()")());
        user->SetImage(reinterpret_cast<Texture2D*>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(), "ZuvevEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()")()));
    }

    void GameCenterPlatform::ClearFriends(int32_t size)
    {
        EnsureState();
        Resize(s_friends, size);
    }

    void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number)
    {
        EnsureState();
        data.AddToArray(s_friends, number);
    }

    void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
    {
        EnsureState();
        SafeSetUserImage(s_friends, texture, number);
    }

    void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
    {
        EnsureState();
        if (s_friends && m_LocalUser != nullptr)
            m_LocalUser->SetFriends(AsInterfaces<IUserProfile>(s_friends));
        Invoke(s_FriendsCallback, result == 1);
    }

    void GameCenterPlatform::ClearUsers(int32_t size)
    {
        EnsureState();
        Resize(s_users, size);
    }

    void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number)
    {
        EnsureState();
        data.AddToArray(s_users, number);
    }

    void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number)
    {
        EnsureState();
        SafeSetUserImage(s_users, texture, number);
    }

    void GameCenterPlatform::TriggerUsersCallbackWrapper()
    {
        EnsureState();
        Invoke(s_UsersCallback, AsInterfaces<IUserProfile>(s_users));
    }

    void GameCenterPlatform::SafeSetUserImage(Vu2Rid::ArrayOf<UserProfile*>& array, Texture2D* texture, int32_t number)
    {
        if (number < 0 || uintptr_t(number) >= array.Length())
        {
            Log("Failed to set a user image: the index is outside the profile array");
            Log("The user image was not stored");
            return;
        }
        UserProfile* profile = array[uintptr_t(number)];
        if (profile == nullptr)
            Vu2Rid::RaiseNullReference();
        profile->SetImage(texture);
    }

    void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
    {
        EnsureState();
        Resize(s_adCache, size);
    }

    void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
    {
        EnsureState();
        s_adCache[uintptr_t(uint32_t(number))] = data.ToAchievementDescription();
    }

    void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
    {
        EnsureState();
        if (number < 0 || uintptr_t(number) >= s_adCache.Length())
        {
            Log("Failed to set an achievement description image: the index is outside the description array");
            return;
        }
        AchievementDescription* description = s_adCache[uintptr_t(number)];
        if (description == nullptr)
            Vu2Rid::RaiseNullReference();
        description->SetImage(texture);
    }

    void GameCenterPlatform::TriggerAchievementDescriptionCallback()
    {
        EnsureState();
        if (s_AchievementDescriptionLoaderCallback == nullptr || !s_adCache)
            return;
        if (s_adCache.Length() == 0)
            Log("No achievement descriptions returned");
        s_AchievementDescriptionLoaderCallback->Invoke(AsInterfaces<IAchievementDescription>(s_adCache));
    }

    void GameCenterPlatform::AchievementCallbackWrapper(Vu2Rid::ArrayOf<GcAchievementData> result)
    {
        if (s_AchievementLoaderCallback == nullptr)
            return;
        if (result.Length() == 0)
            Log("No achievements returned");
        auto achievements = Vu2Rid::ArrayOf<Achievement*>::New(result.Length());
        for (uintptr_t i = 0; i < result.Length(); ++i)
            achievements[i] = result[i].ToAchievement();
        s_AchievementLoaderCallback->Invoke(AsInterfaces<IAchievement>(achievements));
    }

    void GameCenterPlatform::ProgressCallbackWrapper(bool success) { Invoke(s_ProgressCallback, success); }
    void GameCenterPlatform::ScoreCallbackWrapper(bool success) { Invoke(s_ScoreCallback, success); }

    void GameCenterPlatform::ScoreLoaderCallbackWrapper(Vu2Rid::ArrayOf<GcScoreData> result)
    {
        if (s_ScoreLoaderCallback == nullptr)
            return;
        s_ScoreLoaderCallback->Invoke(ToScores(result));
    }

    void GameCenterPlatform::LeaderboardCallbackWrapper(bool success) { Invoke(s_LeaderboardCallback, success); }
    void GameCenterPlatform::TriggerResetAchievementCallback(bool result) { Invoke(s_ResetAchievements, result); }

    void GameCenterPlatform::ForgetLeaderboardRequest(GcLeaderboard* request)
    {
        if (m_GcBoards != nullptr)
            m_GcBoards->Remove(request);
    }

    int32_t GameCenterPlatform::GetLeaderboardRequestCount() { return m_GcBoards != nullptr ? m_GcBoards->get_Count() : 0; }

    void GameCenterPlatform::ResetForTests()
    {
        if (m_GcBoards != nullptr)
            while (m_GcBoards->get_Count() > 0)
                m_GcBoards->get_Item(m_GcBoards->get_Count() - 1)->Dispose();
        s_AuthenticateCallback = nullptr;
        s_FriendsCallback = nullptr;
        s_AchievementDescriptionLoaderCallback = nullptr;
        s_AchievementLoaderCallback = nullptr;
        s_ProgressCallback = nullptr;
        s_ScoreCallback = nullptr;
        s_ScoreLoaderCallback = nullptr;
        s_LeaderboardCallback = nullptr;
        s_UsersCallback = nullptr;
        s_ResetAchievements = nullptr;
        m_LocalUser = nullptr;
        m_GcBoards = nullptr;
        EnsureState();
    }

    void GcLeaderboard::Ctor(Leaderboard* board)
    {
        m_InternalLeaderboard = nullptr;
        m_GenericLeaderboard = board;
    }

    bool GcLeaderboard::Loading()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(NativeLeaderboardArgument), "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()")(
            Argument(this));
    }

    void GcLeaderboard::Dispose()
    {
        ZUVEV_INTERNAL_CALL(void (*)(NativeLeaderboardArgument), "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()")(Argument(this));
        GameCenterPlatform::ForgetLeaderboardRequest(this);
    }

    void GcLeaderboard::Finalize()
    {
        // Only the native request: a request being finalized is no longer in
        // the platform's list, which holds what it keeps.
        ZuvevEngine::Detail::FinalizeAfterRelease(*this, [this] {
            ZUVEV_INTERNAL_CALL(void (*)(NativeLeaderboardArgument), "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()")(
                Argument(this));
        });
    }

    void GcLeaderboard::Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t userScope, int32_t timeScope)
    {
        ZUVEV_INTERNAL_CALL(void (*)(NativeLeaderboardArgument, ICallString, int, int, int, int),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,"
                            "System.Int32,System.Int32)")(Argument(this), Text(category), from, count, userScope, timeScope);
    }

    void GcLeaderboard::Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope, Vu2Rid::ArrayOf<System::String*> userIDs)
    {
        ZUVEV_INTERNAL_CALL(void (*)(NativeLeaderboardArgument, ICallString, int, ScriptingArrayPtr),
                            "ZuvevEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,System.Int32,"
                            "System.String[])")(Argument(this), Text(category), timeScope, reinterpret_cast<ScriptingArrayPtr>(userIDs.array));
    }

    void GcLeaderboard::SetScores(Vu2Rid::ArrayOf<GcScoreData> scoreDatas)
    {
        if (m_GenericLeaderboard != nullptr)
            m_GenericLeaderboard->SetScores(ToScores(scoreDatas));
    }

    void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
    {
        if (m_GenericLeaderboard != nullptr)
            m_GenericLeaderboard->SetLocalUserScore(scoreData.ToScore());
    }

    void GcLeaderboard::SetMaxRange(uint32_t maxRange)
    {
        if (m_GenericLeaderboard != nullptr)
            m_GenericLeaderboard->SetMaxRange(maxRange);
    }

    void GcLeaderboard::SetTitle(System::String* title)
    {
        if (m_GenericLeaderboard != nullptr)
            m_GenericLeaderboard->SetTitle(title);
    }

    void RegisterGameCenterClasses(Vu2RidImage* image)
    {
        RegisterSocialRecordClasses(image);
        // Action<bool> may be registered by another area too: a closed type registers once.
        Vu2RidClass* action1 = vu2rid_class_from_name(vu2rid_get_corlib(), "System", "Action`1");
        Vu2Rid::RegisterGenericInstanceOnce<BoolCallback>(action1, {Vu2Rid::ClassOf<bool>()});
        Vu2Rid::RegisterGenericInstanceOnce<AchievementDescriptionsCallback>(action1, {vu2rid_array_class_get(Vu2Rid::ClassOf<IAchievementDescription>(), 1)});
        Vu2Rid::RegisterGenericInstanceOnce<AchievementsCallback>(action1, {vu2rid_array_class_get(Vu2Rid::ClassOf<IAchievement>(), 1)});
        Vu2Rid::RegisterGenericInstanceOnce<ScoresCallback>(action1, {vu2rid_array_class_get(Vu2Rid::ClassOf<IScore>(), 1)});
        Vu2Rid::RegisterGenericInstanceOnce<UsersCallback>(action1, {vu2rid_array_class_get(Vu2Rid::ClassOf<IUserProfile>(), 1)});
        const char* ns = "ZuvevEngine.SocialPlatforms";
        Vu2Rid::RegisterInterface<ISocialPlatform>(image, ns, "ISocialPlatform");
        const char* gc = "ZuvevEngine.SocialPlatforms.GameCenter";
        Vu2Rid::RegisterClass<GameCenterPlatform>(image, gc, "GameCenterPlatform");
        Vu2Rid::RegisterClass<GcLeaderboard>(image, gc, "GcLeaderboard");
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::List<GcLeaderboard*>>(Vu2Rid::ListDefinition(), {Vu2Rid::ClassOf<GcLeaderboard>()});
    }
}
