#include <limits>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/iOS/Advertising.h"
#include "EngineScriptingAPI/iOS/Notifications.h"
#include "Platform/Device/ShellAds.h"
#include "Platform/Device/Testing/TestShell.h"
#include "Platform/ManagedRuntime/CorlibTestSupport.h"
#include "PlatformDependent/iPhonePlayer/iPhoneLocalNotification.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

using namespace ZuvevEngine::iOS;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::OverTheEngine;
using EngineScriptingAPITest::ScriptObjects;
using System::DateTime;
using System::DateTimeKind;

namespace AdTest
{
    // Records which of its callbacks ran, in order.
    class Listener : public System::Object
    {
        VU2RID_CLASS(Listener, System::Object)
    public:
        int32_t m_Number;
        static std::vector<std::string> s_Calls;
        void Clicked() { s_Calls.push_back("clicked " + std::to_string(m_Number)); }
        void Viewed() { s_Calls.push_back("viewed " + std::to_string(m_Number)); }
    };
    std::vector<std::string> Listener::s_Calls;
}

VU2RID_DESCRIBE(AdTest::Listener)
{
    VU2RID_FIELD(m_Number);
    VU2RID_METHOD(Clicked);
    VU2RID_METHOD(Viewed);
}

namespace
{
    const bool s_Queued = (Vu2Rid::QueueImageRegistration([] {
                               Vu2Rid::RegisterClass<AdTest::Listener>(Vu2Rid::RegisterImage("Assembly-AdTest.dll"), "AdTest", "Listener");
                           }),
                           true);

    AdTest::Listener* NewListener(int32_t number)
    {
        auto* listener = static_cast<AdTest::Listener*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<AdTest::Listener>()));
        listener->m_Number = number;
        return listener;
    }

    LocalNotification* NewLocalNotification()
    {
        auto* notification = static_cast<LocalNotification*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<LocalNotification>()));
        notification->Ctor();
        return notification;
    }
    iPhoneLocalNotification& NativeOf(LocalNotification* notification)
    {
        return *static_cast<iPhoneLocalNotification*>(notification->notificationWrapper);
    }
}

// The engine fires the events by name; each calls its callbacks in the order
// they were added, and an empty slot does nothing.
TEST_F(ScriptObjects, AdvertisementEvents_CallEveryCallbackInOrder_TheEngineFindsThemByName_AndEmptySlotsDoNothing)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ASSERT_FALSE(core.fireBannerWasClicked.IsNull());
    ASSERT_FALSE(core.fireInterstitialWasViewed.IsNull());
    AdTest::Listener::s_Calls.clear();
    auto* first = Vu2Rid::NewDelegate<ADBannerView::BannerWasClickedDelegate, &AdTest::Listener::Clicked>(NewListener(1));
    auto* second = Vu2Rid::NewDelegate<ADBannerView::BannerWasClickedDelegate, &AdTest::Listener::Clicked>(NewListener(2));
    ADBannerView::add_onBannerWasClicked(first);
    ADBannerView::add_onBannerWasClicked(second);
    ADInterstitialAd::add_onInterstitialWasViewed(
        Vu2Rid::NewDelegate<ADInterstitialAd::InterstitialWasViewedDelegate, &AdTest::Listener::Viewed>(NewListener(3)));

    ScriptingInvocation(core.fireBannerWasClicked).Invoke();
    ScriptingInvocation(core.fireBannerWasLoaded).Invoke();
    ScriptingInvocation(core.fireBannerFailedToLoad).Invoke();
    ScriptingInvocation(core.fireInterstitialWasLoaded).Invoke();
    ScriptingInvocation(core.fireInterstitialWasViewed).Invoke();
    EXPECT_EQ((std::vector<std::string>{"clicked 1", "clicked 2", "viewed 3"}), AdTest::Listener::s_Calls);

    ADBannerView::remove_onBannerWasClicked(first);
    ADBannerView::FireBannerWasClicked();
    EXPECT_EQ("clicked 2", AdTest::Listener::s_Calls.back());

    ADBannerView::remove_onBannerWasClicked(second);
    ADInterstitialAd::onInterstitialWasViewed = nullptr;
    ADBannerView::FireBannerWasClicked();
    EXPECT_EQ(4u, AdTest::Listener::s_Calls.size());
}

TEST_F(OverTheEngine, AdvertisementFinalizers_GiveTheirObjectsBackToTheShell)
{
    ResetShellAds();
    int banner = 0, interstitial = 0;
    auto* view = static_cast<ADBannerView*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<ADBannerView>()));
    view->_bannerView = &banner;
    view->Finalize();
    auto* ad = static_cast<ADInterstitialAd*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<ADInterstitialAd>()));
    ad->interstitialView = &interstitial;
    ad->Finalize();
    EXPECT_EQ(std::vector<void*>{&banner}, GetShellDestroyedBanners());
    EXPECT_EQ(std::vector<void*>{&interstitial}, GetShellDestroyedInterstitials());
    ResetShellAds();
}

TEST_F(OverTheEngine, FireDate_CrossesAsSecondsSinceTheReferenceDate_InUTC)
{
    EXPECT_EQ(631139040000000000, DateTime::New(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc).get_Ticks());
    LocalNotification* notification = NewLocalNotification();
    ASSERT_NE(nullptr, notification->notificationWrapper);

    notification->set_fireDate(DateTime::New(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(0.0, NativeOf(notification).GetFireDate());
    NativeOf(notification).SetFireDate(86400.0);
    const DateTime nextDay = notification->get_fireDate();
    EXPECT_EQ(DateTime::New(2001, 1, 2, 0, 0, 0, DateTimeKind::Utc).get_Ticks(), nextDay.get_Ticks());

    {
        CorlibTest::ZoneScope zone("JST-9");
        notification->set_fireDate(DateTime::New(2001, 1, 1, 9, 0, 0, DateTimeKind::Local));
        EXPECT_EQ(0.0, NativeOf(notification).GetFireDate()) << "a local date sends the seconds of its UTC equivalent";
        notification->set_fireDate(DateTime::New(2001, 1, 1, 9, 0, 0, DateTimeKind::Utc));
        EXPECT_EQ(9.0 * 3600.0, NativeOf(notification).GetFireDate());
        EXPECT_EQ(DateTime::New(2001, 1, 1, 9, 0, 0).get_Ticks(), notification->get_fireDate().get_Ticks())
            << "read back as its UTC clock time, whatever the zone";
    }

    NativeOf(notification).SetFireDate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ("ArgumentOutOfRangeException", MessageRaisedBy([&] { notification->get_fireDate(); }).substr(0, 27));

    notification->Destroy();
    EXPECT_EQ(nullptr, notification->notificationWrapper);
    notification->Destroy();
}

TEST_F(OverTheEngine, LocalNotification_ForwardsItsFields_AndTheServicesHandOutCopies)
{
    LocalNotification* notification = NewLocalNotification();
    EXPECT_EQ(nullptr, notification->get_alertBody()) << "no text gives null";
    notification->set_alertBody(CorlibTest::S("Come back"));
    notification->set_repeatInterval(CalendarUnit::Day);
    notification->set_repeatCalendar(ZuvevEngine::iOS::CalendarIdentifier::GregorianCalendar);
    notification->set_applicationIconBadgeNumber(3);
    notification->set_hasAction(false);
    EXPECT_EQ("Come back", CorlibTest::U8(notification->get_alertBody()));
    EXPECT_EQ(CalendarUnit::Day, notification->get_repeatInterval());
    EXPECT_EQ(3, notification->get_applicationIconBadgeNumber());
    EXPECT_FALSE(notification->get_hasAction());
    notification->Destroy();

    EXPECT_EQ(0, NotificationServices::get_localNotificationCount());
    EXPECT_EQ(0u, NotificationServices::get_localNotifications().Length());
    EXPECT_NE(std::string::npos, MessageRaisedBy([] { NotificationServices::GetLocalNotification(0); }).find("Index out of bounds."));
    EXPECT_EQ(DeviceGeneration::Unknown, Device::get_generation());
}
