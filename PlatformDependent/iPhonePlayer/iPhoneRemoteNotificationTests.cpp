#include "PlatformDependent/iPhonePlayer/iPhoneRemoteNotification.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
typedef PropertyList PL;

PL Dict(std::initializer_list<std::pair<const char*, PL>> entries)
{
    PL dictionary = PL::Dictionary();
    for (const auto& entry : entries)
        dictionary.Set(entry.first, entry.second);
    return dictionary;
}
}

TEST(iPhoneRemoteNotification, Payloads_TableOfFields)
{
    struct Case
    {
        const char* name;
        PL payload;
        const char* body;
        bool hasAction;
        int badge;
        const char* sound;
    };
    Case cases[] = {
        {"plain alert", Dict({{"aps", Dict({{"alert", PL::String("Hello")}})}}), "Hello", true, 0, ""},
        {"alert dictionary, show-view false",
         Dict({{"aps", Dict({{"alert", Dict({{"body", PL::String("B")}, {"show-view", PL::Boolean(false)}})}})}}),
         "B", false, 0, ""},
        {"alert dictionary without show-view", Dict({{"aps", Dict({{"alert", Dict({{"body", PL::String("B")}})}})}}),
         "B", true, 0, ""},
        {"badge and sound", Dict({{"aps", Dict({{"badge", PL::Integer(7)}, {"sound", PL::String("ping.caf")}})}}), "",
         true, 7, "ping.caf"},
        {"huge badge is clamped", Dict({{"aps", Dict({{"badge", PL::Number("d", 1e300)}})}}), "", true, INT_MAX, ""},
        // Values of the wrong kind are ignored.
        {"aps as a string", Dict({{"aps", PL::String("alert")}}), "", true, 0, ""},
        {"alert as a number", Dict({{"aps", Dict({{"alert", PL::Integer(3)}})}}), "", true, 0, ""},
        {"body as an array", Dict({{"aps", Dict({{"alert", Dict({{"body", PL::Array()}})}})}}), "", true, 0, ""},
        {"show-view as a string", Dict({{"aps", Dict({{"alert", Dict({{"show-view", PL::String("NO")}})}})}}), "",
         true, 0, ""},
        {"badge as a string", Dict({{"aps", Dict({{"badge", PL::String("9")}})}}), "", true, 0, ""},
        {"sound as data", Dict({{"aps", Dict({{"sound", PL::Data("x")}})}}), "", true, 0, ""},
        {"payload not a dictionary", PL::Array(), "", true, 0, ""},
    };
    for (const Case& c : cases)
    {
        iPhoneRemoteNotification notification(c.payload);
        EXPECT_EQ(c.body, notification.GetAlertBody()) << c.name;
        EXPECT_EQ(c.hasAction, notification.HasAction()) << c.name;
        EXPECT_EQ(c.badge, notification.GetApplicationIconBadgeNumber()) << c.name;
        EXPECT_EQ(c.sound, notification.GetSoundName()) << c.name;
    }
}

TEST(iPhoneRemoteNotification, UserInfo_HoldsTheOtherKeysOnly_CappedInDepth)
{
    iPhoneRemoteNotification onlyAps(Dict({{"aps", Dict({})}}));
    EXPECT_EQ(nullptr, onlyAps.GetUserInfo());

    PL deep = PL::String("leaf");
    for (int i = 0; i < 30; ++i)
    {
        PL array = PL::Array();
        array.Append(deep);
        deep = array;
    }
    iPhoneRemoteNotification extra(Dict({{"aps", Dict({})}, {"id", PL::Integer(5)}, {"deep", deep}}));
    const PropertyList* info = extra.GetUserInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(nullptr, info->Find("aps"));
    ASSERT_NE(nullptr, info->Find("id"));
    EXPECT_EQ(5, info->Find("id")->GetIntValue());
    EXPECT_EQ(iPhoneRemoteNotification::kMaxUserInfoLevels, info->GetDepth());
}

TEST(iPhoneRemoteNotification, EntryPoints_ListInArrivalOrder_KeepTokenAndError)
{
    size_t before = GetRemoteNotifications().size();
    ZuvevSendRemoteNotification(Dict({{"aps", Dict({{"alert", PL::String("one")}})}}));
    ZuvevSendRemoteNotification(Dict({{"aps", Dict({{"alert", PL::String("two")}})}}));
    ASSERT_EQ(before + 2, GetRemoteNotifications().size());
    EXPECT_EQ("one", GetRemoteNotifications()[before].GetAlertBody());
    EXPECT_EQ("two", GetRemoteNotifications()[before + 1].GetAlertBody());

    ZuvevSendDeviceToken("\x01\x00\x02", 3);
    EXPECT_EQ(std::string("\x01\x00\x02", 3), iPhoneRemoteNotification::GetDeviceToken());
    ZuvevSendDeviceToken("\x09", 1);
    EXPECT_EQ("\x09", iPhoneRemoteNotification::GetDeviceToken());
    ZuvevSendRemoteNotificationError(nullptr);
    EXPECT_EQ("unknown error", iPhoneRemoteNotification::GetError());
    ZuvevSendRemoteNotificationError("no network");
    EXPECT_EQ("no network", iPhoneRemoteNotification::GetError());
}
