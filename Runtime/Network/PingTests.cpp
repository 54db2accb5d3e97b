#include "Runtime/Network/Ping.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/Net/NetTypes.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    bool KernelAllowsICMPDatagramSockets()
    {
        const int probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (probe < 0)
            return false;
        close(probe);
        return true;
    }

    class PingQueue : public NetworkContextTest
    {
    };
}

TEST(Ping, WithoutAnAddress_EndsDoneWithMinusOneAndTheError)
{
    LogCapture log;
    Ping* ping = new Ping(std::string(), 2);
    PingImpl(ping);
    EXPECT_TRUE(ping->GetIsDone());
    EXPECT_EQ(-1, ping->GetTime());
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
    ping->Release();
}

TEST(Ping, ToTheLoopback_AnswersWithinASecond_OrEndsDoneWithMinusOneWhereTheKernelRefusesTheSocket)
{
    LogCapture log;
    Ping* ping = new Ping("127.0.0.1", 2);
    const RakNet::Time start = RakNet::GetTime();
    PingImpl(ping);
    EXPECT_TRUE(ping->GetIsDone());
    if (KernelAllowsICMPDatagramSockets())
    {
        EXPECT_GE(ping->GetTime(), 0) << log.Text();
        EXPECT_LT(ping->GetTime(), 1000);
    }
    else
    {
        EXPECT_EQ(-1, ping->GetTime());
        EXPECT_TRUE(log.Contains("Ping: Error creating socket")) << log.Text();
        EXPECT_LT(RakNet::GetTime() - start, 1000u);
    }
    ping->Release();
}

TEST_F(PingQueue, RunsQueuedPingsOneAtATimeInOrder_EachEndingDone)
{
    LogCapture log;
    std::vector<Ping*> pings = {manager->QueuePing(std::string()), manager->QueuePing(std::string()), manager->QueuePing(std::string())};
    EXPECT_EQ(3u, manager->GetPendingPingCount());
    manager->NetworkUpdate();
    EXPECT_EQ(2u, manager->GetPendingPingCount()) << "one ping starts a frame";
    for (int round = 0; round < 200 && !pings[2]->GetIsDone(); ++round)
    {
        manager->NetworkUpdate();
        size_t done = 0;
        for (Ping* ping : pings)
            done += ping->GetIsDone() ? 1 : 0;
        const size_t started = pings.size() - manager->GetPendingPingCount();
        EXPECT_LE(started, done + 1) << "a second ping started before the first ended";
        RakSleep(5);
    }
    for (Ping* ping : pings)
    {
        EXPECT_TRUE(ping->GetIsDone());
        EXPECT_EQ(-1, ping->GetTime());
        ping->Release();
    }
    EXPECT_EQ(3u, log.Count("No IP present in PingTime structure."));
}

TEST_F(PingQueue, AtCleanUp_EveryQueuedPingIsReleasedOnce)
{
    // Under the leak and address checkers: a record released too rarely
    // leaks, one released twice is used after it is freed.
    std::vector<Ping*> pings = {manager->QueuePing("127.0.0.1"), manager->QueuePing("127.0.0.1"), manager->QueuePing("127.0.0.1")};
    manager->MainThreadCleanup();
    EXPECT_EQ(0u, manager->GetPendingPingCount());
    for (Ping* ping : pings)
    {
        EXPECT_FALSE(ping->GetIsDone()) << "never started";
        ping->Release();
    }
}
