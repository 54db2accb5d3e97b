#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <vector>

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
        const ifaddrs* Head()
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
}

TEST(LocalIP, TakesTheFirstIPv4AddressOfAnInterfaceThatIsUp_SkippingLoopbackAndOtherFamilies)
{
    InterfaceList list;
    list.Add("lo", AF_INET, "127.0.0.1", IFF_UP | IFF_LOOPBACK);
    list.AddWithoutAddress("tun0");
    list.Add("eth0", AF_INET6, "0.0.0.0", IFF_UP);
    list.Add("eth1", AF_INET, "10.1.2.3", 0);
    list.Add("wlan0", AF_INET, "192.168.4.20", IFF_UP);
    list.Add("eth2", AF_INET, "172.16.0.9", IFF_UP);
    EXPECT_EQ("192.168.4.20", FirstLocalIPv4Address(list.Head()));
}

TEST(LocalIP, WithoutAUsableInterface_IsAllZeros)
{
    InterfaceList onlyLoopback;
    onlyLoopback.Add("lo", AF_INET, "127.0.0.1", IFF_UP | IFF_LOOPBACK);
    EXPECT_EQ("0.0.0.0", FirstLocalIPv4Address(onlyLoopback.Head()));
    EXPECT_EQ("0.0.0.0", FirstLocalIPv4Address(nullptr));
}

TEST(LocalIP, OfThisMachine_IsAnIPv4Text)
{
    const std::string address = GetLocalIP();
    in_addr parsed;
    EXPECT_EQ(1, inet_pton(AF_INET, address.c_str(), &parsed)) << address;
}
