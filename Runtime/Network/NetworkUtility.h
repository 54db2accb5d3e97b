#pragma once
// Helpers of the legacy networking layer: the script notifications of
// network events, and this device's local IPv4 address.
//
// Threads: SendToAllNetworkViews main thread; GetLocalIP any.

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

// This device's local IPv4 address as text, read from the interface list (no
// socket is opened): the first IPv4 address of an interface that is up and
// not the loopback, or "0.0.0.0" when there is none.
std::string GetLocalIP();

// The choice GetLocalIP makes, over a given interface list (null: empty).
std::string FirstLocalIPv4Address(const ifaddrs* interfaces);
