#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Bundle/Testing/ScopedBundleInfo.h"
#include "Platform/Net/NetTypes.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // An interface list of entries the test describes, linked in order.
    class InterfaceList
    {
    public:
        void Add(const char* name, sa_family_t family, const char* address, unsigned flags)
        {
            Entry& entry = m_Entries.emplace_back();
            entry.address.sin_family = AF_INET;
            inet_pton(AF_INET, address, &entry.address.sin_addr);
            entry.other.sa_family = family;
            entry.node.ifa_name = const_cast<char*>(name);
            entry.node.ifa_flags = flags;
            entry.hasAddress = true;
        }
        void AddWithoutAddress(const char* name)
        {
            Entry& entry = m_Entries.emplace_back();
            entry.node.ifa_name = const_cast<char*>(name);
            entry.node.ifa_flags = IFF_UP;
        }
        ifaddrs* Head()
        {
            // Linked once every entry is in place: the vector moves them while it grows.
            for (size_t i = 0; i < m_Entries.size(); ++i)
            {
                Entry& entry = m_Entries[i];
                entry.node.ifa_addr = !entry.hasAddress ? nullptr
                                      : entry.other.sa_family == AF_INET ? reinterpret_cast<sockaddr*>(&entry.address)
                                                                          : &entry.other;
                entry.node.ifa_next = i + 1 < m_Entries.size() ? &m_Entries[i + 1].node : nullptr;
            }
            return m_Entries.empty() ? nullptr : &m_Entries[0].node;
        }

    private:
        struct Entry
        {
            ifaddrs node{};
            sockaddr_in address{};
            sockaddr other{};
            bool hasAddress = false;
        };
        std::vector<Entry> m_Entries;
    };

    // GetIPs reads the list a test fills; released lists are counted.
    class InterfaceListTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            s_List = &list;
            s_Released = 0;
            s_Fail = false;
            SetInterfaceListSource(&Read, &Release);
        }
        void TearDown() override { ResetInterfaceListSource(); }

        static int Read(ifaddrs** out)
        {
            if (s_Fail)
                return -1;
            *out = s_List->Head();
            return 0;
        }
        static void Release(ifaddrs*) { ++s_Released; }

        InterfaceList list;
        static InterfaceList* s_List;
        static int s_Released;
        static bool s_Fail;
    };
    InterfaceList* InterfaceListTest::s_List = nullptr;
    int InterfaceListTest::s_Released = 0;
    bool InterfaceListTest::s_Fail = false;
}

TEST_F(InterfaceListTest, GetIPs_ListsUpIPv4AddressesInOrder_SkippingLoopbackTextDownOtherFamiliesAndMissingAddresses)
{
    list.Add("lo", AF_INET, "127.0.0.1", IFF_UP | IFF_LOOPBACK);
    list.AddWithoutAddress("tun0");
    list.Add("eth0", AF_INET6, "0.0.0.0", IFF_UP);
    list.Add("eth1", AF_INET, "10.1.2.3", 0);
    list.Add("wlan0", AF_INET, "192.168.4.20", IFF_UP);
    list.Add("eth2", AF_INET, "172.16.0.9", IFF_UP);
    char ips[kMaxIPs][kIPTextSize];
    ASSERT_EQ(2, GetIPs(ips));
    EXPECT_STREQ("192.168.4.20", ips[0]);
    EXPECT_STREQ("172.16.0.9", ips[1]);
    EXPECT_STREQ("", ips[2]);
    EXPECT_EQ(1, s_Released);
}

TEST_F(InterfaceListTest, GetIPs_StopsAtTenOfTwelveUsableAddresses_TheLoopbackAmongThemNotCounted)
{
    static const char* const kAddresses[] = {"10.0.0.1", "10.0.0.2", "127.0.0.1", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6",
                                             "10.0.0.7", "10.0.0.8", "10.0.0.9", "10.0.0.10", "10.0.0.11", "10.0.0.12"};
    for (const char* address : kAddresses)
        list.Add("en", AF_INET, address, IFF_UP);
    char ips[kMaxIPs][kIPTextSize];
    ASSERT_EQ(10, GetIPs(ips));
    EXPECT_STREQ("10.0.0.1", ips[0]);
    EXPECT_STREQ("10.0.0.2", ips[1]);
    EXPECT_STREQ("10.0.0.3", ips[2]);
    EXPECT_STREQ("10.0.0.10", ips[9]);
}

TEST_F(InterfaceListTest, GetIPs_WhenTheListCannotBeRead_IsEmptyWithTheMessage)
{
    s_Fail = true;
    LogCapture log;
    char ips[kMaxIPs][kIPTextSize];
    std::memset(ips, 'q', sizeof(ips));
    EXPECT_EQ(0, GetIPs(ips));
    EXPECT_STREQ("", ips[0]);
    EXPECT_TRUE(log.Contains("Error getting interface addresses"));
    EXPECT_EQ(0, s_Released);
}

TEST_F(InterfaceListTest, GetLocalIP_WithoutARouteEndpoint_OpensNoSocketAndAnswersTheFirstListedAddress)
{
    ScopedBundleInfo bundle;
    list.Add("lo", AF_INET, "127.0.0.1", IFF_UP | IFF_LOOPBACK);
    EXPECT_EQ("0.0.0.0", GetLocalIP());
    list.Add("wlan0", AF_INET, "192.168.4.20", IFF_UP);
    EXPECT_EQ("192.168.4.20", GetLocalIP());
}

TEST_F(InterfaceListTest, GetLocalIP_TakesTheAddressOfTheRouteTowardsTheEndpoint_AndFallsBackWhenItCannotBeTaken)
{
    list.Add("wlan0", AF_INET, "192.168.4.20", IFF_UP);
    ScopedBundleInfo bundle(std::string(kLocalIPRouteEndpointKey) + "=127.0.0.1\n");
    EXPECT_EQ("127.0.0.1", GetLocalIP()) << "the route to the loopback endpoint leaves from the loopback";

    LogCapture log;
    bundle.Set(std::string(kLocalIPRouteEndpointKey) + "=not an address\n");
    EXPECT_EQ("192.168.4.20", GetLocalIP());
    EXPECT_TRUE(log.Contains("GetLocalIP: Error during connect"));
}

TEST(ResolveAddress, SetsOnlyAnUnsetIPKeepingThePort_AndLogsTheGivenErrorWhenTheNameDoesNotResolve)
{
    SystemAddress address;
    address.binaryAddress = 0;
    address.port = 23466;
    ResolveAddress(address, "127.0.0.1", "unused.invalid", "cannot resolve");
    EXPECT_EQ("127.0.0.1:23466", address.ToString());

    SystemAddress set;
    set.SetBinaryAddress("10.0.0.1");
    set.port = 5;
    ResolveAddress(set, "127.0.0.1", nullptr, "cannot resolve");
    EXPECT_EQ("10.0.0.1:5", set.ToString());

    LogCapture log;
    SystemAddress unresolved;
    unresolved.binaryAddress = 0;
    ResolveAddress(unresolved, "", nullptr, "cannot resolve");
    ResolveAddress(unresolved, "no such host.invalid", nullptr, "cannot resolve");
    EXPECT_EQ(0u, unresolved.binaryAddress);
    EXPECT_EQ(2u, log.Count("cannot resolve"));
}

TEST(Checksum, MatchesTheInternetChecksumWithAnOddTrailingByte_AndAnEchoRequestCarryingItSumsToZero)
{
    // The example of RFC 1071: its sum is ddf2, so the checksum bytes are 22 0d.
    const uint8_t example[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    uint16_t words[5] = {};
    std::memcpy(words, example, sizeof(example));
    const uint16_t checksum = makeChecksum(words, sizeof(example));
    uint8_t bytes[2];
    std::memcpy(bytes, &checksum, 2);
    EXPECT_EQ(0x22, bytes[0]);
    EXPECT_EQ(0x0d, bytes[1]);
    // An odd byte counts as the high byte of a word padded with zero.
    const uint8_t odd[] = {0x00, 0x01, 0xf2};
    std::memcpy(words, odd, sizeof(odd));
    uint16_t padded[2] = {};
    std::memcpy(padded, odd, sizeof(odd));
    EXPECT_EQ(makeChecksum(padded, 4), makeChecksum(words, 3));

    uint8_t request[64];
    BuildEchoRequest(request);
    EXPECT_EQ(8, request[0]);
    EXPECT_EQ(0, request[1]);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(0, request[i]) << i;
    for (int i = 8; i < 64; ++i)
        EXPECT_EQ('X', request[i]) << i;
    uint16_t requestWords[32];
    std::memcpy(requestWords, request, sizeof(request));
    EXPECT_EQ(0, makeChecksum(requestWords, 64));
}
