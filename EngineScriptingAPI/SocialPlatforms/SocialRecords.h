#pragma once
// ZuvevEngine.SocialPlatforms: the data classes of the social platform (user
// profiles and the local user, achievements and their descriptions, scores,
// leaderboards with their rank range) and the interfaces they implement;
// and, in ZuvevEngine.SocialPlatforms.GameCenter, the four plain records in
// which the engine hands raw game-service results over, with their
// conversions. The classes only hold data: GameCenterPlatform fills them.
//
// The records are value structures that the engine writes field by field
// into script arrays (Runtime's GameCenter payload records mirror them), so
// their fields and order are fixed. Dates in records are whole seconds since
// 1970-01-01 00:00:00, added to an epoch of unspecified kind: no time-zone
// conversion.
//
// Threads: main thread (script code).

#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidDateTime.h"

namespace ZuvevEngine::SocialPlatforms
{
    enum class UserScope : int32_t { Global = 0, FriendsOnly = 1 };
    enum class TimeScope : int32_t { Today = 0, Week = 1, AllTime = 2 };
    enum class UserState : int32_t { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

    // The interfaces the data classes implement (their getters).
    class IUserProfile : public System::Object
    {
        VU2RID_CLASS(IUserProfile, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> userName{"get_userName", 0};
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> id{"get_id", 1};
        static constexpr Vu2Rid::InterfaceMethod<bool()> isFriend{"get_isFriend", 2};
        static constexpr Vu2Rid::InterfaceMethod<UserState()> state{"get_state", 3};
    };
    class ILocalUser : public System::Object
    {
        VU2RID_CLASS(ILocalUser, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<bool()> authenticated{"get_authenticated", 0};
    };
    class IAchievement : public System::Object
    {
        VU2RID_CLASS(IAchievement, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> id{"get_id", 0};
        static constexpr Vu2Rid::InterfaceMethod<double()> percentCompleted{"get_percentCompleted", 1};
        static constexpr Vu2Rid::InterfaceMethod<bool()> completed{"get_completed", 2};
        static constexpr Vu2Rid::InterfaceMethod<bool()> hidden{"get_hidden", 3};
        static constexpr Vu2Rid::InterfaceMethod<System::DateTime()> lastReportedDate{"get_lastReportedDate", 4};
    };
    class IAchievementDescription : public System::Object
    {
        VU2RID_CLASS(IAchievementDescription, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> id{"get_id", 0};
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> title{"get_title", 1};
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> achievedDescription{"get_achievedDescription", 2};
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> unachievedDescription{"get_unachievedDescription", 3};
        static constexpr Vu2Rid::InterfaceMethod<bool()> hidden{"get_hidden", 4};
        static constexpr Vu2Rid::InterfaceMethod<int32_t()> points{"get_points", 5};
    };
    class IScore : public System::Object
    {
        VU2RID_CLASS(IScore, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> leaderboardID{"get_leaderboardID", 0};
        static constexpr Vu2Rid::InterfaceMethod<int64_t()> value{"get_value", 1};
    };

    struct Range
    {
        VU2RID_STRUCT(Range);
        int32_t from;
        int32_t count;
        static Range New(int32_t fromValue, int32_t valueCount) { return Range{fromValue, valueCount}; }
    };

    class ILeaderboard : public System::Object
    {
        VU2RID_CLASS(ILeaderboard, System::Object)
    public:
        static constexpr Vu2Rid::InterfaceMethod<System::String*()> id{"get_id", 0};
        static constexpr Vu2Rid::InterfaceMethod<UserScope()> userScope{"get_userScope", 1};
        static constexpr Vu2Rid::InterfaceMethod<Range()> range{"get_range", 2};
        static constexpr Vu2Rid::InterfaceMethod<TimeScope()> timeScope{"get_timeScope", 3};
    };

    class UserProfile : public System::Object
    {
        VU2RID_CLASS(UserProfile, System::Object)
    public:
        // The placeholder name, ID "0", not a friend, state 3 and a new 32 x 32 image.
        void Ctor();
        void Ctor(System::String* name, System::String* id, bool friendFlag, UserState state, Texture2D* image);

        System::String* get_userName() { return m_UserName; }
        System::String* get_id() { return m_ID; }
        bool get_isFriend() { return m_IsFriend; }
        UserState get_state() { return m_State; }
        // The profile's picture; read by the platform's tests and by game code in C++.
        Texture2D* GetImage() { return m_Image.Get(); }

        void SetUserName(System::String* name) { m_UserName = name; }
        void SetUserID(System::String* id) { m_ID = id; }
        void SetImage(Texture2D* image) { m_Image = image; }

        // "ID, name, friend flag, state", joined by the separator.
        System::String* ToString() override;

        System::String* m_UserName;
        System::String* m_ID;
        bool m_IsFriend;
        UserState m_State;
        ObjectRef<Texture2D> m_Image;
    };

    class LocalUser : public UserProfile
    {
        VU2RID_CLASS(LocalUser, UserProfile)
    public:
        void Ctor();

        bool get_authenticated() { return m_Authenticated; }
        // The friends last handed over (an array of UserProfile).
        Vu2Rid::ArrayOf<IUserProfile*> GetFriends() { return m_Friends; }
        bool IsUnderage() { return m_Underage; }

        void SetFriends(Vu2Rid::ArrayOf<IUserProfile*> friends) { m_Friends = friends; }
        void SetAuthenticated(bool value) { m_Authenticated = value; }
        void SetUnderage(bool value) { m_Underage = value; }

        Vu2Rid::ArrayOf<IUserProfile*> m_Friends;
        bool m_Authenticated;
        bool m_Underage;
    };

    class Achievement : public System::Object
    {
        VU2RID_CLASS(Achievement, System::Object)
    public:
        void Ctor(System::String* id, double percentCompleted, bool completed, bool hidden, System::DateTime lastReportedDate);
        // Not completed, not hidden, the smallest date.
        void Ctor(System::String* id, double percent);
        // The placeholder ID and 0.
        void Ctor();

        bool get_completed() { return m_Completed; }
        bool get_hidden() { return m_Hidden; }
        System::DateTime get_lastReportedDate() { return m_LastReportedDate; }
        System::String* get_id() { return m_ID; }
        void set_id(System::String* value) { m_ID = value; }
        double get_percentCompleted() { return m_PercentCompleted; }
        void set_percentCompleted(double value) { m_PercentCompleted = value; }

        System::String* ToString() override;

        bool m_Completed;
        bool m_Hidden;
        System::DateTime m_LastReportedDate;
        System::String* m_ID;
        double m_PercentCompleted;
    };

    class AchievementDescription : public System::Object
    {
        VU2RID_CLASS(AchievementDescription, System::Object)
    public:
        void Ctor(System::String* id, System::String* title, Texture2D* image, System::String* achievedDescription,
                  System::String* unachievedDescription, bool hidden, int32_t points);

        System::String* get_title() { return m_Title; }
        System::String* get_achievedDescription() { return m_AchievedDescription; }
        System::String* get_unachievedDescription() { return m_UnachievedDescription; }
        bool get_hidden() { return m_Hidden; }
        int32_t get_points() { return m_Points; }
        System::String* get_id() { return m_ID; }
        void set_id(System::String* value) { m_ID = value; }
        Texture2D* GetImage() { return m_Image.Get(); }
        void SetImage(Texture2D* image) { m_Image = image; }

        System::String* ToString() override;

        System::String* m_Title;
        ObjectRef<Texture2D> m_Image;
        System::String* m_AchievedDescription;
        System::String* m_UnachievedDescription;
        bool m_Hidden;
        int32_t m_Points;
        System::String* m_ID;
    };

    class Score : public System::Object
    {
        VU2RID_CLASS(Score, System::Object)
    public:
        void Ctor(System::String* leaderboardID, int64_t value, System::String* userID, System::DateTime date,
                  System::String* formattedValue, int32_t rank);
        // User ID "0", the current local time, an empty formatted value, rank -1.
        void Ctor(System::String* leaderboardID, int64_t value);

        System::String* get_leaderboardID() { return m_LeaderboardID; }
        void set_leaderboardID(System::String* value) { m_LeaderboardID = value; }
        int64_t get_value() { return m_Value; }
        void set_value(int64_t value) { m_Value = value; }
        // No script getters in this build; read by tests and C++ callers.
        System::DateTime GetDate() { return m_Date; }
        System::String* GetFormattedValue() { return m_FormattedValue; }
        System::String* GetUserID() { return m_UserID; }
        int32_t GetRank() { return m_Rank; }

        System::String* ToString() override;

        System::DateTime m_Date;
        System::String* m_FormattedValue;
        System::String* m_UserID;
        int32_t m_Rank;
        System::String* m_LeaderboardID;
        int64_t m_Value;
    };

    class Leaderboard : public System::Object
    {
        VU2RID_CLASS(Leaderboard, System::Object)
    public:
        // ID and title the placeholder, range 1 and 10, all players, all time.
        void Ctor();

        System::String* get_id() { return m_ID; }
        void set_id(System::String* value) { m_ID = value; }
        UserScope get_userScope() { return m_UserScope; }
        void set_userScope(UserScope value) { m_UserScope = value; }
        Range get_range() { return m_Range; }
        void set_range(Range value) { m_Range = value; }
        TimeScope get_timeScope() { return m_TimeScope; }
        void set_timeScope(TimeScope value) { m_TimeScope = value; }
        Vu2Rid::ArrayOf<System::String*> GetUserFilter() { return m_UserIDs; }
        void SetUserFilter(Vu2Rid::ArrayOf<System::String*> userIDs) { m_UserIDs = userIDs; }

        void SetLocalUserScore(System::Object* score) { m_LocalUserScore = score; }
        void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
        void SetScores(Vu2Rid::ArrayOf<IScore*> scores) { m_Scores = scores; }
        void SetTitle(System::String* title) { m_Title = title; }
        // No script getters in this build; read by tests and C++ callers.
        System::Object* GetLocalUserScore() { return m_LocalUserScore; }
        uint32_t GetMaxRange() { return m_MaxRange; }
        Vu2Rid::ArrayOf<IScore*> GetScores() { return m_Scores; }
        System::String* GetTitle() { return m_Title; }
        bool IsLoading() { return m_Loading; }

        System::String* ToString() override;

        bool m_Loading;
        System::Object* m_LocalUserScore;   // an IScore
        uint32_t m_MaxRange;
        Vu2Rid::ArrayOf<IScore*> m_Scores;
        System::String* m_Title;
        Vu2Rid::ArrayOf<System::String*> m_UserIDs;
        System::String* m_ID;
        UserScope m_UserScope;
        Range m_Range;
        TimeScope m_TimeScope;
    };

    // The texts the defaults use.
    System::String* PlaceholderText();

    void RegisterSocialRecordClasses(Vu2RidImage* image);
}

namespace ZuvevEngine::SocialPlatforms::GameCenter
{
    struct GcUserProfileData
    {
        VU2RID_STRUCT(GcUserProfileData);
        System::String* userName;
        System::String* userID;
        int32_t isFriend;   // 1 means friend
        ObjectRef<Texture2D> image;

        UserProfile* ToUserProfile();
        // Stores the converted profile at index; an index outside the array
        // logs and stores nothing; a null array raises NullReferenceException.
        void AddToArray(Vu2Rid::ArrayOf<UserProfile*>& array, int32_t index);
    };

    struct GcAchievementDescriptionData
    {
        VU2RID_STRUCT(GcAchievementDescriptionData);
        System::String* m_Identifier;
        System::String* m_Title;
        ObjectRef<Texture2D> m_Image;
        System::String* m_AchievedDescription;
        System::String* m_UnachievedDescription;
        int32_t m_Hidden;
        int32_t m_Points;

        AchievementDescription* ToAchievementDescription();
    };

    struct GcAchievementData
    {
        VU2RID_STRUCT(GcAchievementData);
        System::String* m_Identifier;
        double m_PercentCompleted;
        int32_t m_Completed;
        int32_t m_Hidden;
        int32_t m_LastReportedDate;

        Achievement* ToAchievement();
    };

    struct GcScoreData
    {
        VU2RID_STRUCT(GcScoreData);
        System::String* m_Category;
        int32_t m_ValueLow;   // taken as unsigned
        int32_t m_ValueHigh;
        int32_t m_Date;
        System::String* m_FormattedValue;
        System::String* m_PlayerID;
        int32_t m_Rank;

        Score* ToScore();
    };
}
