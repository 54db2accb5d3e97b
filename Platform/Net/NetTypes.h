#pragma once
// The networking layer's value types: addresses, GUIDs, packets, the send
// options, the message ids it produces and its clock.

#include <cstdint>
#include <string>

// An IPv4 address and port; binaryAddress holds the address bytes in network
// order in memory (as sockaddr_in does), port is in host order.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    // "a.b.c.d", or with ":port".
    std::string ToString(bool writePort = true) const;
    // From a dotted IPv4 text; false (unchanged) when it is not one.
    bool SetBinaryAddress(const char* text);

    friend bool operator==(const SystemAddress& a, const SystemAddress& b) { return a.binaryAddress == b.binaryAddress && a.port == b.port; }
    friend bool operator!=(const SystemAddress& a, const SystemAddress& b) { return !(a == b); }
    friend bool operator<(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress != b.binaryAddress ? a.binaryAddress < b.binaryAddress : a.port < b.port;
    }
};

extern const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

// A peer's identity for the life of its peer object: 64 random bits.
struct RakNetGUID
{
    uint64_t g = 0xFFFFFFFFFFFFFFFFull;

    // The decimal number.
    std::string ToString() const;

    friend bool operator==(const RakNetGUID& a, const RakNetGUID& b) { return a.g == b.g; }
    friend bool operator!=(const RakNetGUID& a, const RakNetGUID& b) { return a.g != b.g; }
};

extern const RakNetGUID UNASSIGNED_RAKNET_GUID;

enum PacketPriority
{
    SYSTEM_PRIORITY,
    HIGH_PRIORITY,
    MEDIUM_PRIORITY,
    LOW_PRIORITY,
};

enum PacketReliability
{
    UNRELIABLE,
    UNRELIABLE_SEQUENCED,
    RELIABLE,
    RELIABLE_ORDERED,
};

// First-byte ids of the packets the layer hands out.
enum DefaultMessageIDTypes : uint8_t
{
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 71,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
};

// One received packet; the peer that handed it out frees it (DeallocatePacket).
struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

namespace RakNet
{
    typedef uint64_t Time;
    // Milliseconds of the monotonic clock.
    Time GetTime();
}

void RakSleep(unsigned milliseconds);

namespace SocketLayer
{
    // The first IPv4 address of a host name or dotted text (getaddrinfo), into
    // ip (at least 16 characters); false, ip empty, when it does not resolve.
    bool DomainNameToIP(const char* domainName, char ip[16]);
}
