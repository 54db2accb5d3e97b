#include "Runtime/Network/ConnectionTester.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "Platform/Net/Testing/LoopbackConnectivityTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    time_t s_Now = 0;
    time_t ManualClock() { return s_Now; }

    // A server on 127.0.0.1 whose tests run against the loopback tester, on
    // a wall clock the test advances.
    class ConnectionTest : public NetworkContextTest
    {
    protected:
        void SetUp() override
        {
            NetworkContextTest::SetUp();
            manager->SetDebugLevel(1);
            s_Now = 5000;
            manager->SetWallClock(&ManualClock);
            ASSERT_TRUE(tester.Start());
            manager->SetConnectionTesterAddress(tester.GetAddress());
            ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
        }

        // Updates the manager until done, at most 200 rounds 5 ms apart.
        bool PumpUntil(const std::function<bool()>& done)
        {
            for (int round = 0; round < 200; ++round)
            {
                manager->NetworkUpdate();
                if (done())
                    return true;
                RakSleep(5);
            }
            return false;
        }
        bool ResultArrives() { return PumpUntil([&] { return manager->GetTestResult() != ConnectionTester::kNoResult; }); }

        LoopbackConnectivityTester tester;
    };
}

TEST_F(ConnectionTest, AReachabilityTest_SendsTheListenPort_TheTestersConnectionBackGives2)
{
    LogCapture log;
    EXPECT_EQ(ConnectionTester::kNoResult, manager->TestConnection(ConnectionTester::kReachabilityTest));
    ASSERT_TRUE(ResultArrives()) << log.Text();
    EXPECT_EQ(ConnectionTester::kPublicAddress, manager->GetTestResult());
    EXPECT_EQ(manager->GetPort(), tester.RequestedPort());
    EXPECT_TRUE(log.Contains("Connection Tester requesting test on external IP and port " + std::to_string(manager->GetPort()))) << log.Text();
    EXPECT_EQ(0, manager->GetConnectionCount()) << "the tester is no player";
    // The result stays once the test has ended.
    manager->NetworkUpdate();
    EXPECT_EQ(ConnectionTester::kPublicAddress, manager->GetTestResult());
}

TEST_F(ConnectionTest, AReachabilityTest_TheTestersAnswer254Gives3)
{
    tester.SetReachability(LoopbackConnectivityTester::Reachability::kAnswer254);
    manager->TestConnection(ConnectionTester::kReachabilityTest);
    ASSERT_TRUE(ResultArrives());
    EXPECT_EQ(ConnectionTester::kTesterAnswered, manager->GetTestResult());
}

TEST_F(ConnectionTest, ANatTypeTest_MapsTheTypesZeroToFour_AndRefusesAnyOtherWithTheError)
{
    struct Case
    {
        int natType;
        int result;
    };
    const Case cases[] = {{0, 2}, {1, 7}, {2, 8}, {3, 5}, {4, 6}, {5, -2}, {255, -2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.natType);
        LogCapture log;
        tester.SetNatType(c.natType);
        manager->TestConnection(ConnectionTester::kNatTypeTest);
        ASSERT_TRUE(ResultArrives()) << log.Text();
        EXPECT_EQ(c.result, manager->GetTestResult());
        EXPECT_EQ(c.result == -2, log.Contains("Connection Tester returned invalid NAT type.")) << log.Text();
        EXPECT_TRUE(log.Contains("Starting NAT connection test."));
    }
}

TEST_F(ConnectionTest, WithoutAnAnswerFor61Seconds_TheTestEndsWithMinus2_WhichStays)
{
    tester.SetReachability(LoopbackConnectivityTester::Reachability::kSilent);
    tester.SetNatType(LoopbackConnectivityTester::kNoNatAnswer);
    LogCapture log;
    manager->TestConnection(ConnectionTester::kReachabilityTest);
    ASSERT_TRUE(PumpUntil([&] { return tester.RequestedPort() != 0; }));
    s_Now += 60;
    manager->NetworkUpdate();
    EXPECT_EQ(ConnectionTester::kNoResult, manager->GetTestResult());
    EXPECT_FALSE(log.Contains("Timeout during connection test"));

    s_Now += 1;
    manager->NetworkUpdate();
    EXPECT_EQ(ConnectionTester::kError, manager->GetTestResult());
    EXPECT_EQ(1u, log.Count("Timeout during connection test"));
    for (int frame = 0; frame < 3; ++frame)
        manager->NetworkUpdate();
    EXPECT_EQ(ConnectionTester::kError, manager->GetTestResult()) << "the timeout is the test's status";
    EXPECT_EQ(1u, log.Count("Timeout during connection test"));
}

TEST_F(ConnectionTest, ATesterThatLeavesBeforeItAnswers_EndsTheTestWithMinus2)
{
    tester.SetReachability(LoopbackConnectivityTester::Reachability::kSilent);
    LogCapture log;
    manager->TestConnection(ConnectionTester::kReachabilityTest);
    ASSERT_TRUE(PumpUntil([&] { return tester.RequestedPort() != 0; }));
    tester.Stop(true);
    ASSERT_TRUE(ResultArrives());
    EXPECT_EQ(ConnectionTester::kError, manager->GetTestResult());
    EXPECT_TRUE(log.Contains("Disconnected from connection tester.")) << log.Text();
}
