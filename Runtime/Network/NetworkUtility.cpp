#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Net/BitStream.h"
#include "Platform/Net/NetTypes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Logging/LogAssert.h"

const char* const kLocalIPRouteEndpointKey = "ZuvevLocalIPRouteEndpoint";

namespace
{
    const char kNoAddress[] = "0.0.0.0";
    const uint16_t kRoutePort = 80;

    InterfaceListRead s_ReadInterfaces = &getifaddrs;
    InterfaceListRelease s_ReleaseInterfaces = &freeifaddrs;

    std::string FirstListedAddress()
    {
        char ips[kMaxIPs][kIPTextSize];
        return GetIPs(ips) > 0 ? std::string(ips[0]) : std::string(kNoAddress);
    }

    void PrintSystemError(const char* what) { printf_console("%s: %s\n", what, std::strerror(errno)); }
}

void SetInterfaceListSource(InterfaceListRead read, InterfaceListRelease release)
{
    s_ReadInterfaces = read != nullptr ? read : &getifaddrs;
    s_ReleaseInterfaces = release != nullptr ? release : &freeifaddrs;
}

void ResetInterfaceListSource() { SetInterfaceListSource(nullptr, nullptr); }

int GetIPs(char ips[kMaxIPs][kIPTextSize])
{
    std::memset(ips, 0, sizeof(char) * kMaxIPs * kIPTextSize);
    ifaddrs* interfaces = nullptr;
    if (s_ReadInterfaces(&interfaces) != 0)
    {
        printf_console("Error getting interface addresses\n");
        return 0;
    }
    int count = 0;
    for (const ifaddrs* entry = interfaces; entry != nullptr && count < kMaxIPs; entry = entry->ifa_next)
    {
        if ((entry->ifa_flags & IFF_UP) == 0 || entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        sockaddr_in address;
        std::memcpy(&address, entry->ifa_addr, sizeof(address));
        if (inet_ntop(AF_INET, &address.sin_addr, ips[count], kIPTextSize) == nullptr)
        {
            printf_console("%s: inet_ntop failed!\n", entry->ifa_name != nullptr ? entry->ifa_name : "");
            continue;
        }
        // The loopback text stays in its slot until the next address overwrites it.
        if (std::strcmp(ips[count], "127.0.0.1") != 0)
            ++count;
    }
    // A loopback address listed last is not one of the count.
    if (count < kMaxIPs)
        std::memset(ips[count], 0, kIPTextSize);
    if (interfaces != nullptr)
        s_ReleaseInterfaces(interfaces);
    return count;
}

std::string GetLocalIP()
{
    std::string endpoint;
    if (!GetBundleInfoValue(kLocalIPRouteEndpointKey, endpoint) || endpoint.empty())
        return FirstListedAddress();

    const int socketFD = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socketFD <= 0)
    {
        PrintSystemError("GetLocalIP: Error setting socket");
        if (socketFD == 0)
            close(socketFD);
        return kNoAddress;
    }
    sockaddr_in route{};
    route.sin_family = AF_INET;
    route.sin_port = htons(kRoutePort);
    // Connecting a datagram socket only selects the route: nothing is sent.
    if (inet_pton(AF_INET, endpoint.c_str(), &route.sin_addr) != 1 || connect(socketFD, reinterpret_cast<sockaddr*>(&route), sizeof(route)) != 0)
    {
        PrintSystemError("GetLocalIP: Error during connect");
        close(socketFD);
        return FirstListedAddress();
    }
    sockaddr_in own{};
    socklen_t ownLength = sizeof(own);
    char text[INET_ADDRSTRLEN] = {};
    if (getsockname(socketFD, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 || inet_ntop(AF_INET, &own.sin_addr, text, sizeof(text)) == nullptr)
    {
        PrintSystemError("GetLocalIP: Error using getsockname");
        close(socketFD);
        return FirstListedAddress();
    }
    close(socketFD);
    return text;
}

void ResolveAddress(SystemAddress& address, const char* primaryHost, const char* alternativeHost, const char* errorMessage)
{
    (void)alternativeHost;
    if (address.binaryAddress != 0)
        return;
    char ip[16] = {};
    if (primaryHost != nullptr && primaryHost[0] != '\0' && SocketLayer::DomainNameToIP(primaryHost, ip) && address.SetBinaryAddress(ip))
        return;
    ErrorString(errorMessage);
}

uint16_t makeChecksum(const uint16_t* words, int length)
{
    uint32_t sum = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    int left = length;
    for (; left > 1; left -= 2, bytes += 2)
    {
        uint16_t word;
        std::memcpy(&word, bytes, sizeof(word));
        sum += word;
    }
    if (left == 1)
        sum += *bytes;
    sum = (sum >> 16) + (sum & 0xFFFFu);
    sum += sum >> 16;
    return (uint16_t)~sum;
}

void SendToAllNetworkViews(const MessageIdentifier& message) { SendMessageToEveryone(message, MessageData()); }

void SendToAllNetworkViews(const MessageIdentifier& message, int value) { SendMessageToEveryone(message, MessageData::Int(value)); }

void WriteRelayAddress(RakNet::BitStream& stream, const SystemAddress& address)
{
    const uint32_t complemented = ~address.binaryAddress;
    stream.WriteBits(reinterpret_cast<const uint8_t*>(&complemented), 32);
    stream.Write(address.port);
}

bool ReadRelayAddress(RakNet::BitStream& stream, SystemAddress& address)
{
    uint32_t complemented = 0;
    uint16_t port = 0;
    if (!stream.ReadBits(reinterpret_cast<uint8_t*>(&complemented), 32) || !stream.Read(port))
        return false;
    address.binaryAddress = ~complemented;
    address.port = port;
    return true;
}
