#pragma once
// Helpers of the legacy networking layer: the script notifications of
// network events, this device's local IPv4 addresses, the resolution of a
// default endpoint by name and the Internet checksum of the echo requests.
//
// Threads: SendToAllNetworkViews and ResolveAddress main thread; GetLocalIP,
// GetIPs and makeChecksum any (the interface-list source is set before use).

#include <cstdint>
#include <string>

class MessageIdentifier;
struct SystemAddress;
namespace RakNet
{
    class BitStream;
}
struct ifaddrs;

// Sends a network notification to every active game object, without an
// argument or with an int (a player id, a disconnection or error code).
void SendToAllNetworkViews(const MessageIdentifier& message);
void SendToAllNetworkViews(const MessageIdentifier& message, int value);

// The address of a client behind the relay server as the relay messages
// (134, 135) carry it: the IPv4 word exactly as it is kept, each bit
// inverted, in memory order, then the port. The read fails (nothing kept)
// when the bits run out.
void WriteRelayAddress(RakNet::BitStream& stream, const SystemAddress& address);
bool ReadRelayAddress(RakNet::BitStream& stream, SystemAddress& address);

// The bundle setting naming the IPv4 endpoint GetLocalIP routes towards (port
// 80; nothing is sent). It has no default.
extern const char* const kLocalIPRouteEndpointKey;  // "ZuvevLocalIPRouteEndpoint"

// This device's local IPv4 address as text, "0.0.0.0" when none is found.
// With the route endpoint set, the address of a UDP socket connected towards
// it; without it (or when the route cannot be taken) no socket is kept and
// the first address GetIPs lists answers.
std::string GetLocalIP();

enum
{
    kMaxIPs = 10,
    kIPTextSize = 16
};
// The IPv4 addresses of the interfaces that are up, in list order, as dotted
// texts (the rest zeroed); "127.0.0.1" is not counted. The count written.
int GetIPs(char ips[kMaxIPs][kIPTextSize]);

// Where GetIPs reads the interface list: the system's (getifaddrs) unless a
// test installs its own; read answers 0 on success, release frees what it gave.
typedef int (*InterfaceListRead)(ifaddrs** list);
typedef void (*InterfaceListRelease)(ifaddrs* list);
void SetInterfaceListSource(InterfaceListRead read, InterfaceListRelease release);
void ResetInterfaceListSource();

// Sets the address's IP from the primary host name when it has none yet (IP
// 0), keeping its port; logs errorMessage as an error when the name does not
// resolve. The alternative name is not used.
void ResolveAddress(SystemAddress& address, const char* primaryHost, const char* alternativeHost, const char* errorMessage);

// The Internet checksum (RFC 1071) of length bytes at words: the words in
// memory order, a trailing odd byte as a number, the one's complement.
uint16_t makeChecksum(const uint16_t* words, int length);
