#include "PlatformDependent/iPhonePlayer/iPhoneLocalNotification.h"

#include <gtest/gtest.h>

#include <memory>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidHashtable.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"

namespace
{
// Runs with the shell's system version set, the calendar maps rebuilt for it.
class ScopedSystemVersion
{
public:
    explicit ScopedSystemVersion(const char* version)
    {
        SetDeviceSystemVersion(version);
        InitializeCalendarIdentifiers();
    }
    ~ScopedSystemVersion()
    {
        SetDeviceSystemVersion(nullptr);
        InitializeCalendarIdentifiers();
    }
};
}

TEST(iPhoneLocalNotification, RepeatCalendars_ByNumber_OnlyThoseTheSystemVersionHas)
{
    {
        ScopedSystemVersion version("9.3");
        iPhoneLocalNotification notification;
        EXPECT_EQ(kGregorianCalendar, notification.GetRepeatCalendar()) << "the current calendar without one";
        for (int calendar = 0; calendar < kCalendarIdentifierCount; ++calendar)
        {
            notification.SetRepeatCalendar(calendar);
            EXPECT_EQ(calendar, notification.GetRepeatCalendar());
        }
        notification.SetRepeatCalendar(kPersianCalendar);
        for (int outside : {11, -1, 1000})
        {
            notification.SetRepeatCalendar(outside);
            EXPECT_EQ(kPersianCalendar, notification.GetRepeatCalendar()) << outside;
        }
        EXPECT_EQ(std::optional<std::string>(kPlatformPersianCalendar), notification.GetRecord().repeatCalendar);
    }
    ScopedSystemVersion version("3.2");
    iPhoneLocalNotification older;
    older.SetRepeatCalendar(kJapaneseCalendar);
    older.SetRepeatCalendar(kRepublicOfChinaCalendar);
    EXPECT_EQ(kJapaneseCalendar, older.GetRepeatCalendar()) << "below 4.0 the later calendars change nothing";
    PlatformLocalNotification record;
    record.repeatCalendar = kPlatformISO8601Calendar;
    EXPECT_EQ(0, iPhoneLocalNotification(record).GetRepeatCalendar()) << "an identifier without a number";
}

TEST(iPhoneLocalNotification, TimeZones_KnownNamesOnly_NoneClears)
{
    iPhoneLocalNotification notification;
    EXPECT_FALSE(notification.GetTimeZone());
    notification.SetTimeZone(std::string("Europe/Paris"));
    EXPECT_EQ(std::optional<std::string>("Europe/Paris"), notification.GetTimeZone());
    notification.SetTimeZone(std::string("Mars/Olympus_Mons"));
    EXPECT_FALSE(notification.GetTimeZone()) << "an unknown name gives no time zone";
    notification.SetTimeZone(std::string("Asia/Tokyo"));
    notification.SetTimeZone(std::nullopt);
    EXPECT_FALSE(notification.GetTimeZone());
}

TEST(iPhoneLocalNotification, DeliveredNotifications_AreKeptInOrder_CopiesAreTheCallers)
{
    const unsigned before = GetLocalNotificationCount();
    EXPECT_EQ(nullptr, CopyLocalNotification(before));
    PlatformLocalNotification first;
    first.alertBody = "first";
    first.fireDate = 86400.0;
    PlatformLocalNotification second;
    second.alertBody = "second";
    second.hasAction = false;
    ZuvevSendLocalNotification(first);
    ZuvevSendLocalNotification(second);
    first.alertBody = "changed after delivery";
    ASSERT_EQ(before + 2, GetLocalNotificationCount());
    std::unique_ptr<iPhoneLocalNotification> copy(CopyLocalNotification(before));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(std::optional<std::string>("first"), copy->GetAlertBody());
    EXPECT_EQ(86400.0, copy->GetFireDate());
    copy->SetAlertBody(std::nullopt);
    std::unique_ptr<iPhoneLocalNotification> again(CopyLocalNotification(before));
    EXPECT_EQ(std::optional<std::string>("first"), again->GetAlertBody()) << "a copy's change stays in the copy";
    std::unique_ptr<iPhoneLocalNotification> last(CopyLocalNotification(before + 1));
    EXPECT_FALSE(last->GetHasAction());
    EXPECT_EQ(nullptr, CopyLocalNotification(before + 2));
}

namespace
{
class iPhoneLocalNotificationUserInfo : public MonoManagerTest
{
protected:
    void SetUp() override
    {
        MonoManagerTest::SetUp();
        MakeMonoManager({"ZuvevEngine.dll"});
    }
};
}

TEST_F(iPhoneLocalNotificationUserInfo, ConvertedOnEveryAccess_EmptyWithout_NullClears)
{
    using System::Collections::Hashtable;
    iPhoneLocalNotification notification;
    Hashtable* none = static_cast<Hashtable*>(notification.GetUserInfo());
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->get_Count());

    Hashtable* info = Hashtable::New();
    info->Add(scripting_string_new("level"), scripting_string_new("3"));
    notification.SetUserInfo(info);
    info->Add(scripting_string_new("later"), scripting_string_new("x"));
    Hashtable* read = static_cast<Hashtable*>(notification.GetUserInfo());
    EXPECT_NE(info, read);
    EXPECT_EQ(1, read->get_Count()) << "the platform keeps what was set";
    EXPECT_TRUE(read->Contains(scripting_string_new("level")));
    notification.SetUserInfo(nullptr);
    EXPECT_FALSE(notification.GetRecord().userInfo);
}
