#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/NetTypes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

namespace
{
    const char kNoAddress[] = "0.0.0.0";
}

std::string FirstLocalIPv4Address(const ifaddrs* interfaces)
{
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        char text[INET_ADDRSTRLEN];
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, text, sizeof(text)) != nullptr)
            return text;
    }
    return kNoAddress;
}

std::string GetLocalIP()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return kNoAddress;
    std::string address = FirstLocalIPv4Address(interfaces);
    freeifaddrs(interfaces);
    return address;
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
