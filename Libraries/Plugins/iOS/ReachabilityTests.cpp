#include <gtest/gtest.h>

#include "Libraries/Plugins/iOS/Reachability.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/Device/PlatformDevice.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class ReachabilityTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            SetReachabilityFlagsReadable(true);
            ResetReachabilityFlags();
        }
    };
}

TEST_F(ReachabilityTest, StatusesFollowTheFlags_ForTheInternetAndTheLocalWiFi)
{
    const struct
    {
        uint32_t flags;
        bool readable;
        NetworkStatus internet, localWiFi;
    } cases[] = {
        {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand | kReachabilityInterventionRequired, true,
         kNotReachable, kNotReachable},
        {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand, true, kReachableViaWiFi, kNotReachable},
        {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnTraffic, true, kReachableViaWiFi, kNotReachable},
        {kReachabilityReachable | kReachabilityConnectionRequired, true, kNotReachable, kNotReachable},
        {kReachabilityReachable | kReachabilityIsWWAN, true, kReachableViaWWAN, kNotReachable},
        {kReachabilityIsWWAN, true, kNotReachable, kNotReachable},
        {kReachabilityReachable | kReachabilityIsDirect, true, kReachableViaWiFi, kReachableViaWiFi},
        {kReachabilityIsDirect, true, kNotReachable, kNotReachable},
        {kReachabilityReachable, false, kNotReachable, kNotReachable},  // unreadable
    };
    const auto internet = Reachability::reachabilityForInternetConnection();
    const auto wifi = Reachability::reachabilityForLocalWiFi();
    for (const auto& c : cases)
    {
        SetReachabilityFlags(c.flags);
        SetReachabilityFlagsReadable(c.readable);
        EXPECT_EQ(c.internet, internet->currentReachabilityStatus()) << std::hex << c.flags;
        EXPECT_EQ(c.localWiFi, wifi->currentReachabilityStatus()) << std::hex << c.flags;
        EXPECT_EQ(c.readable && (c.flags & kReachabilityConnectionRequired) != 0, internet->connectionRequired());
    }
    EXPECT_EQ(nullptr, Reachability::reachabilityWithHostName(""));
    ASSERT_NE(nullptr, Reachability::reachabilityWithHostName("example.org"));
}

TEST_F(ReachabilityTest, EachStatusWritesItsFlagLine_LetterForLetter)
{
    EXPECT_EQ("Reachability Flag Status: -- ------- networkStatusForFlags", Reachability::flagStatusLine(0, "networkStatusForFlags"));
    EXPECT_EQ("Reachability Flag Status: WR tcCiDld localWiFiStatusForFlags", Reachability::flagStatusLine(0x7003F, "localWiFiStatusForFlags"));
    EXPECT_EQ("Reachability Flag Status: -R -c--D-d networkStatusForFlags",
              Reachability::flagStatusLine(kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand |
                                               kReachabilityIsDirect, "networkStatusForFlags"));

    LogCapture log;
    SetReachabilityFlags(kReachabilityReachable | kReachabilityIsWWAN);
    Reachability::reachabilityForInternetConnection()->currentReachabilityStatus();
    EXPECT_TRUE(log.Contains("Reachability Flag Status: WR ------- networkStatusForFlags"));
}

TEST_F(ReachabilityTest, AStartedNotifierPostsOnAFlagsChange_AndAStoppedOneDoesNot)
{
    auto reachability = Reachability::reachabilityForInternetConnection();
    int posts = 0;
    void* sender = nullptr;
    int observer = 0;
    app::NotificationCenter::Default().AddObserver(&observer, "kNetworkReachabilityChangedNotification", [&](const app::Notification& n) {
        ++posts;
        sender = n.object;
    });
    SetReachabilityFlags(0);
    ASSERT_TRUE(reachability->startNotifier());
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(0, posts);  // nothing changed yet
    SetReachabilityFlags(kReachabilityReachable);
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(1, posts);
    EXPECT_EQ(reachability.get(), sender);
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(1, posts);
    SetReachabilityFlagsReadable(false);
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(2, posts);
    reachability->stopNotifier();
    SetReachabilityFlagsReadable(true);
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(2, posts);
    ASSERT_TRUE(reachability->startNotifier());
    reachability.reset();  // destruction stops it
    SetReachabilityFlags(0);
    app::RunLoop::Main().RunOnce();
    EXPECT_EQ(2, posts);
    app::NotificationCenter::Default().RemoveObserver(&observer);
}
