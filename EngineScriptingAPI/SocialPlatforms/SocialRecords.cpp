#include "EngineScriptingAPI/SocialPlatforms/SocialRecords.h"

#include "EngineScriptingAPI/Logging/Debug.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

using namespace ZuvevEngine::SocialPlatforms;
using namespace ZuvevEngine::SocialPlatforms::GameCenter;

VU2RID_DESCRIBE(IUserProfile)
{
    c.Abstract(userName);
    c.Abstract(id);
    c.Abstract(isFriend);
    c.Abstract(state);
}
VU2RID_DESCRIBE(ILocalUser) { c.Abstract(authenticated); }
VU2RID_DESCRIBE(IAchievement)
{
    c.Abstract(id);
    c.Abstract(percentCompleted);
    c.Abstract(completed);
    c.Abstract(hidden);
    c.Abstract(lastReportedDate);
}
VU2RID_DESCRIBE(IAchievementDescription)
{
    c.Abstract(id);
    c.Abstract(title);
    c.Abstract(achievedDescription);
    c.Abstract(unachievedDescription);
    c.Abstract(hidden);
    c.Abstract(points);
}
VU2RID_DESCRIBE(IScore)
{
    c.Abstract(leaderboardID);
    c.Abstract(value);
}
VU2RID_DESCRIBE(ILeaderboard)
{
    c.Abstract(id);
    c.Abstract(userScope);
    c.Abstract(range);
    c.Abstract(timeScope);
}

VU2RID_DESCRIBE(Range)
{
    VU2RID_FIELD(from);
    VU2RID_FIELD(count);
}

VU2RID_DESCRIBE(UserProfile)
{
    VU2RID_PRIVATE_FIELD(m_UserName);
    VU2RID_PRIVATE_FIELD(m_ID);
    VU2RID_PRIVATE_FIELD(m_IsFriend);
    VU2RID_PRIVATE_FIELD(m_State);
    VU2RID_PRIVATE_FIELD(m_Image);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*, System::String*, bool, UserState, ZuvevEngine::Texture2D*)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(get_userName);
    VU2RID_VIRTUAL(get_id);
    VU2RID_VIRTUAL(get_isFriend);
    VU2RID_VIRTUAL(get_state);
    VU2RID_METHOD(SetUserName);
    VU2RID_METHOD(SetUserID);
    VU2RID_METHOD(SetImage);
    c.Implements<IUserProfile>();
}

VU2RID_DESCRIBE(LocalUser)
{
    VU2RID_PRIVATE_FIELD(m_Friends);
    VU2RID_PRIVATE_FIELD(m_Authenticated);
    VU2RID_PRIVATE_FIELD(m_Underage);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_authenticated);
    VU2RID_METHOD(SetFriends);
    VU2RID_METHOD(SetAuthenticated);
    VU2RID_METHOD(SetUnderage);
    c.Implements<ILocalUser>();
}

VU2RID_DESCRIBE(Achievement)
{
    VU2RID_PRIVATE_FIELD(m_Completed);
    VU2RID_PRIVATE_FIELD(m_Hidden);
    VU2RID_PRIVATE_FIELD(m_LastReportedDate);
    VU2RID_PRIVATE_FIELD(m_ID);
    VU2RID_PRIVATE_FIELD(m_PercentCompleted);
    c.Constructor<static_cast<void (Self::*)(System::String*, double, bool, bool, System::DateTime)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*, double)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    VU2RID_VIRTUAL(get_completed);
    VU2RID_VIRTUAL(get_hidden);
    VU2RID_VIRTUAL(get_lastReportedDate);
    VU2RID_VIRTUAL(get_id);
    VU2RID_METHOD(set_id);
    VU2RID_VIRTUAL(get_percentCompleted);
    VU2RID_METHOD(set_percentCompleted);
    c.Implements<IAchievement>();
}

VU2RID_DESCRIBE(AchievementDescription)
{
    VU2RID_PRIVATE_FIELD(m_Title);
    VU2RID_PRIVATE_FIELD(m_Image);
    VU2RID_PRIVATE_FIELD(m_AchievedDescription);
    VU2RID_PRIVATE_FIELD(m_UnachievedDescription);
    VU2RID_PRIVATE_FIELD(m_Hidden);
    VU2RID_PRIVATE_FIELD(m_Points);
    VU2RID_PRIVATE_FIELD(m_ID);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_title);
    VU2RID_VIRTUAL(get_achievedDescription);
    VU2RID_VIRTUAL(get_unachievedDescription);
    VU2RID_VIRTUAL(get_hidden);
    VU2RID_VIRTUAL(get_points);
    VU2RID_VIRTUAL(get_id);
    VU2RID_METHOD(set_id);
    VU2RID_METHOD(SetImage);
    c.Implements<IAchievementDescription>();
}

VU2RID_DESCRIBE(Score)
{
    VU2RID_PRIVATE_FIELD(m_Date);
    VU2RID_PRIVATE_FIELD(m_FormattedValue);
    VU2RID_PRIVATE_FIELD(m_UserID);
    VU2RID_PRIVATE_FIELD(m_Rank);
    VU2RID_PRIVATE_FIELD(m_LeaderboardID);
    VU2RID_PRIVATE_FIELD(m_Value);
    c.Constructor<static_cast<void (Self::*)(System::String*, int64_t, System::String*, System::DateTime, System::String*, int32_t)>(
        &Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*, int64_t)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(get_leaderboardID);
    VU2RID_METHOD(set_leaderboardID);
    VU2RID_VIRTUAL(get_value);
    VU2RID_METHOD(set_value);
    c.Implements<IScore>();
}

VU2RID_DESCRIBE(Leaderboard)
{
    VU2RID_PRIVATE_FIELD(m_Loading);
    VU2RID_PRIVATE_FIELD(m_LocalUserScore);
    VU2RID_PRIVATE_FIELD(m_MaxRange);
    VU2RID_PRIVATE_FIELD(m_Scores);
    VU2RID_PRIVATE_FIELD(m_Title);
    VU2RID_PRIVATE_FIELD(m_UserIDs);
    VU2RID_PRIVATE_FIELD(m_ID);
    VU2RID_PRIVATE_FIELD(m_UserScope);
    VU2RID_PRIVATE_FIELD(m_Range);
    VU2RID_PRIVATE_FIELD(m_TimeScope);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_VIRTUAL(get_id);
    VU2RID_METHOD(set_id);
    VU2RID_VIRTUAL(get_userScope);
    VU2RID_METHOD(set_userScope);
    VU2RID_VIRTUAL(get_range);
    VU2RID_METHOD(set_range);
    VU2RID_VIRTUAL(get_timeScope);
    VU2RID_METHOD(set_timeScope);
    VU2RID_METHOD(GetUserFilter);
    VU2RID_METHOD(SetUserFilter);
    VU2RID_METHOD(SetLocalUserScore);
    VU2RID_METHOD(SetMaxRange);
    VU2RID_METHOD(SetScores);
    VU2RID_METHOD(SetTitle);
    c.Implements<ILeaderboard>();
}

VU2RID_DESCRIBE(GcUserProfileData)
{
    VU2RID_FIELD(userName);
    VU2RID_FIELD(userID);
    VU2RID_FIELD(isFriend);
    VU2RID_FIELD(image);
    VU2RID_METHOD(ToUserProfile);
    VU2RID_METHOD(AddToArray);
}
VU2RID_DESCRIBE(GcAchievementDescriptionData)
{
    VU2RID_FIELD(m_Identifier);
    VU2RID_FIELD(m_Title);
    VU2RID_FIELD(m_Image);
    VU2RID_FIELD(m_AchievedDescription);
    VU2RID_FIELD(m_UnachievedDescription);
    VU2RID_FIELD(m_Hidden);
    VU2RID_FIELD(m_Points);
    VU2RID_METHOD(ToAchievementDescription);
}
VU2RID_DESCRIBE(GcAchievementData)
{
    VU2RID_FIELD(m_Identifier);
    VU2RID_FIELD(m_PercentCompleted);
    VU2RID_FIELD(m_Completed);
    VU2RID_FIELD(m_Hidden);
    VU2RID_FIELD(m_LastReportedDate);
    VU2RID_METHOD(ToAchievement);
}
VU2RID_DESCRIBE(GcScoreData)
{
    VU2RID_FIELD(m_Category);
    VU2RID_FIELD(m_ValueLow);
    VU2RID_FIELD(m_ValueHigh);
    VU2RID_FIELD(m_Date);
    VU2RID_FIELD(m_FormattedValue);
    VU2RID_FIELD(m_PlayerID);
    VU2RID_FIELD(m_Rank);
    VU2RID_METHOD(ToScore);
}

namespace ZuvevEngine::SocialPlatforms
{
    namespace
    {
        System::String* Text(const char* utf8) { return Vu2Rid::NewString(utf8); }
        System::String* Separator() { return Text(" - "); }

        // A new 32 x 32 texture, as the profile's default picture.
        Texture2D* NewProfileImage() { return Vu2Rid::New<Texture2D>(32, 32); }

        // Whole seconds after 1970-01-01 00:00:00, unspecified kind.
        System::DateTime EpochPlus(int32_t seconds) { return System::DateTime::New(1970, 1, 1, 0, 0, 0, 0).AddSeconds(seconds); }
    }

    System::String* PlaceholderText() { return Text("Uninitialized"); }

    void UserProfile::Ctor()
    {
        m_UserName = Text("Uninitialized");
        m_ID = Text("0");
        m_IsFriend = false;
        m_State = UserState::Offline;
        m_Image = NewProfileImage();
    }

    void UserProfile::Ctor(System::String* name, System::String* id, bool friendFlag, UserState state, Texture2D* image)
    {
        m_UserName = name;
        m_ID = id;
        m_IsFriend = friendFlag;
        m_State = state;
        m_Image = image;
    }

    System::String* UserProfile::ToString()
    {
        return System::String::Concat(m_ID, Separator(), m_UserName, Separator(), m_IsFriend, Separator(), m_State);
    }

    void LocalUser::Ctor()
    {
        UserProfile::Ctor();
        m_Friends = Vu2Rid::ArrayOf<IUserProfile*>{Vu2Rid::ArrayOf<UserProfile*>::New(0).array};
        m_Authenticated = false;
        m_Underage = false;
    }

    void Achievement::Ctor(System::String* id, double percentCompleted, bool completed, bool hidden, System::DateTime lastReportedDate)
    {
        set_id(id);
        set_percentCompleted(percentCompleted);
        m_Completed = completed;
        m_Hidden = hidden;
        m_LastReportedDate = lastReportedDate;
    }

    void Achievement::Ctor(System::String* id, double percent)
    {
        set_id(id);
        set_percentCompleted(percent);
        m_Completed = false;
        m_Hidden = false;
        m_LastReportedDate = System::DateTime::New(0);
    }

    void Achievement::Ctor() { Ctor(Text("unknown"), 0.0); }

    System::String* Achievement::ToString()
    {
        return System::String::Concat(m_ID, Separator(), m_PercentCompleted, Separator(), m_Completed, Separator(), m_Hidden, Separator(),
                                      m_LastReportedDate);
    }

    void AchievementDescription::Ctor(System::String* id, System::String* title, Texture2D* image, System::String* achievedDescription,
                                      System::String* unachievedDescription, bool hidden, int32_t points)
    {
        set_id(id);
        m_Title = title;
        m_Image = image;
        m_AchievedDescription = achievedDescription;
        m_UnachievedDescription = unachievedDescription;
        m_Hidden = hidden;
        m_Points = points;
    }

    System::String* AchievementDescription::ToString()
    {
        return System::String::Concat(m_ID, Separator(), m_Title, Separator(), m_AchievedDescription, Separator(), m_UnachievedDescription,
                                      Separator(), m_Points, Separator(), m_Hidden);
    }

    void Score::Ctor(System::String* leaderboardID, int64_t value, System::String* userID, System::DateTime date,
                     System::String* formattedValue, int32_t rank)
    {
        set_leaderboardID(leaderboardID);
        set_value(value);
        m_UserID = userID;
        m_Date = date;
        m_FormattedValue = formattedValue;
        m_Rank = rank;
    }

    void Score::Ctor(System::String* leaderboardID, int64_t value)
    {
        Ctor(leaderboardID, value, Text("0"), System::DateTime::get_Now(), Text(""), -1);
    }

    System::String* Score::ToString()
    {
        return System::String::Concat(Text("Rank: '"), m_Rank, Text("' Value: '"), m_Value, Text("' Category: '"), m_LeaderboardID,
                                      Text("' PlayerID: '"), m_UserID, Text("' Date: '"), m_Date, Text("'"));
    }

    void Leaderboard::Ctor()
    {
        m_Loading = false;
        m_LocalUserScore = Vu2Rid::New<Score>(PlaceholderText(), int64_t(0));
        m_MaxRange = 0;
        m_Scores = Vu2Rid::ArrayOf<IScore*>{Vu2Rid::ArrayOf<Score*>::New(0).array};
        m_Title = PlaceholderText();
        m_UserIDs = Vu2Rid::ArrayOf<System::String*>::New(0);
        set_id(PlaceholderText());
        set_range(Range::New(1, 10));
        set_userScope(UserScope::Global);
        set_timeScope(TimeScope::AllTime);
    }

    System::String* Leaderboard::ToString()
    {
        std::u16string text;
        auto add = [&](const auto& part) { Vu2Rid::AppendText(text, part); };
        add(Text("ID: '"));
        add(m_ID);
        add(Text("' Title: '"));
        add(m_Title);
        add(Text("' Loading: '"));
        add(m_Loading);
        add(Text("' Range: ["));
        add(m_Range.from);
        add(Text(","));
        add(m_Range.count);
        add(Text("] MaxRange: '"));
        add(m_MaxRange);
        add(Text("' Scores: '"));
        add(int64_t(m_Scores.Length()));
        add(Text("' UserScope: '"));
        add(m_UserScope);
        add(Text("' TimeScope: '"));
        add(m_TimeScope);
        add(Text("' UserFilter: '"));
        add(int64_t(m_UserIDs.Length()));
        add(Text("'"));
        return System::String::New(text);
    }

    void RegisterSocialRecordClasses(Vu2RidImage* image)
    {
        const char* ns = "ZuvevEngine.SocialPlatforms";
        Vu2Rid::RegisterEnum<UserScope>(image, ns, "UserScope", {{"Global", UserScope::Global}, {"FriendsOnly", UserScope::FriendsOnly}});
        Vu2Rid::RegisterEnum<TimeScope>(image, ns, "TimeScope",
                                        {{"Today", TimeScope::Today}, {"Week", TimeScope::Week}, {"AllTime", TimeScope::AllTime}});
        Vu2Rid::RegisterEnum<UserState>(image, ns, "UserState",
                                        {{"Online", UserState::Online},
                                         {"OnlineAndAway", UserState::OnlineAndAway},
                                         {"OnlineAndBusy", UserState::OnlineAndBusy},
                                         {"Offline", UserState::Offline},
                                         {"Playing", UserState::Playing}});
        Vu2Rid::RegisterInterface<IUserProfile>(image, ns, "IUserProfile");
        Vu2Rid::RegisterInterface<ILocalUser>(image, ns, "ILocalUser");
        Vu2Rid::RegisterInterface<IAchievement>(image, ns, "IAchievement");
        Vu2Rid::RegisterInterface<IAchievementDescription>(image, ns, "IAchievementDescription");
        Vu2Rid::RegisterInterface<IScore>(image, ns, "IScore");
        Vu2Rid::RegisterValueType<Range>(image, ns, "Range");
        Vu2Rid::RegisterInterface<ILeaderboard>(image, ns, "ILeaderboard");
        Vu2Rid::RegisterClass<UserProfile>(image, ns, "UserProfile");
        Vu2Rid::RegisterClass<LocalUser>(image, ns, "LocalUser");
        Vu2Rid::RegisterClass<Achievement>(image, ns, "Achievement");
        Vu2Rid::RegisterClass<AchievementDescription>(image, ns, "AchievementDescription");
        Vu2Rid::RegisterClass<Score>(image, ns, "Score");
        Vu2Rid::RegisterClass<Leaderboard>(image, ns, "Leaderboard");
        const char* gc = "ZuvevEngine.SocialPlatforms.GameCenter";
        Vu2Rid::RegisterValueType<GcUserProfileData>(image, gc, "GcUserProfileData");
        Vu2Rid::RegisterValueType<GcAchievementDescriptionData>(image, gc, "GcAchievementDescriptionData");
        Vu2Rid::RegisterValueType<GcAchievementData>(image, gc, "GcAchievementData");
        Vu2Rid::RegisterValueType<GcScoreData>(image, gc, "GcScoreData");
    }
}

namespace ZuvevEngine::SocialPlatforms::GameCenter
{
    UserProfile* GcUserProfileData::ToUserProfile()
    {
        return Vu2Rid::New<UserProfile>(userName, userID, isFriend == 1, UserState::Offline, image.Get());
    }

    void GcUserProfileData::AddToArray(Vu2Rid::ArrayOf<UserProfile*>& array, int32_t index)
    {
        if (!array)
            Vu2Rid::RaiseNullReference();
        if (index < 0 || uintptr_t(index) >= array.Length())
        {
            Debug::Log(Vu2Rid::NewString("Failed to add a user profile: its index is outside the array"));
            return;
        }
        array[uintptr_t(index)] = ToUserProfile();
    }

    AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription()
    {
        return Vu2Rid::New<AchievementDescription>(m_Identifier, m_Title, m_Image.Get(), m_AchievedDescription, m_UnachievedDescription, m_Hidden != 0,
                                                   m_Points);
    }

    Achievement* GcAchievementData::ToAchievement()
    {
        return Vu2Rid::New<Achievement>(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0, EpochPlus(m_LastReportedDate));
    }

    Score* GcScoreData::ToScore()
    {
        const int64_t value = int64_t(uint64_t(uint32_t(m_ValueHigh)) << 32) + int64_t(uint32_t(m_ValueLow));
        return Vu2Rid::New<Score>(m_Category, value, m_PlayerID, EpochPlus(m_Date), m_FormattedValue, m_Rank);
    }
}
