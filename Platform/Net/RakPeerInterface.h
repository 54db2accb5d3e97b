#pragma once
// The networking layer's peer, over an ENet host: connections with our own
// handshake (protocol, password, GUID), packets with first-byte ids, sends
// with three reliabilities, and remote calls. See README.md for the wire
// forms and what the layer cannot do.
//
// A peer is single-threaded: one thread calls everything. Sends are queued
// and leave when the peer is serviced (Receive, ReceiveIgnoreRPC), which the
// owner does every frame. Every peer on the other side is untrusted: each
// frame is bounds-checked, and one that breaks the protocol is dropped.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/NetTypes.h"

class RakPeerInterface;
class PluginInterface;

struct RPCParameters
{
    // The call's argument bits (numberOfBitsOfData of them), valid during the call.
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    RakPeerInterface* recipient = nullptr;
    const char* functionName = nullptr;
    // The caller's clock (milliseconds) when the frame carried one, else 0.
    RakNet::Time remoteTimestamp = 0;
};

typedef void (*RPCFunction)(RPCParameters* parameters);

class RakPeerInterface
{
public:
    static constexpr uint32_t kProtocolVersion = 1;
    static constexpr int kMaximumPasswordLength = 256;
    static constexpr int kMaximumRPCNameLength = 255;
    static constexpr uint8_t kRelayToClient = 134;

    RakPeerInterface();
    ~RakPeerInterface();
    RakPeerInterface(const RakPeerInterface&) = delete;
    RakPeerInterface& operator=(const RakPeerInterface&) = delete;

    // Binds the host (port 0: any free one; bindAddress null: every
    // interface) for maxConnections connections (one more ENet peer answers
    // a full server's refusal). threadSleepTimer is accepted for the callers'
    // sake: the host is serviced by its owner. False when it cannot bind or
    // is already active.
    bool Startup(unsigned short maxConnections, int threadSleepTimer, unsigned short port, const char* bindAddress = nullptr);
    // Closes every connection, with notice when blockDuration (ms) > 0 (the
    // host is serviced that long at most to send it), and forgets the
    // password and every queued packet.
    void Shutdown(unsigned blockDuration);
    bool IsActive() const { return m_Host != nullptr; }

    // Starts a connection; its outcome arrives as a packet: 14 accepted, 15
    // failed (attempts × interval is the connect timeout), 16 already
    // connected, 18 full, 23 wrong password. False when the peer is inactive,
    // the host does not resolve or the password is too long.
    bool Connect(const char* host, unsigned short remotePort, const char* passwordData, int passwordDataLength,
                 unsigned sendConnectionAttemptCount = 12, unsigned timeBetweenSendConnectionAttemptsMS = 500);
    // With notice the other side gets 19, without it loses the connection (20).
    // No packet comes back here.
    void CloseConnection(SystemAddress target, bool sendDisconnectionNotification);
    // True for an accepted connection only (not one being made or closed).
    bool IsConnected(SystemAddress target) const;
    unsigned short NumberOfConnections() const;
    unsigned short GetMaximumNumberOfPeers() const { return m_MaxConnections; }

    // The password an incoming connection must present (null or length 0:
    // none). It is kept only in memory and never logged.
    void SetIncomingPassword(const char* passwordData, int passwordDataLength);
    // Copies at most *passwordDataLength bytes (data may be null to ask for
    // the length) and sets *passwordDataLength to the password's length.
    void GetIncomingPassword(char* passwordData, int* passwordDataLength) const;
    // The layer has no encryption: nothing to disable.
    void DisableSecurity() {}
    // ENet pings every connection anyway; the flag is kept for the callers.
    void SetOccasionalPing(bool doPing) { m_OccasionalPing = doPing; }
    // Silence after which a connection counts as lost (20); for every
    // connection when target is unassigned, for new ones too.
    void SetTimeoutTime(RakNet::Time timeMS, SystemAddress target);

    // The address the host is bound to.
    SystemAddress GetInternalID() const;
    // The address target saw this peer as (told in its acceptance), or
    // unassigned when target is not an accepted connection. With an
    // unassigned target, that of the first accepted connection.
    SystemAddress GetExternalID(SystemAddress target) const;
    const RakNetGUID& GetMyGUID() const { return m_Guid; }
    // The GUID of a connection, ours for the unassigned address, else unassigned.
    RakNetGUID GetGuidFromSystemAddress(SystemAddress target) const;

    // An unconnected ping: a datagram outside any connection, which an active
    // peer answers with a pong, arriving here as packet 28 (the ping's time,
    // uint64) from the answering address. With onlyReplyOnAcceptingConnections
    // a full peer does not answer. False when inactive or unresolved.
    bool Ping(const char* host, unsigned short remotePort, bool onlyReplyOnAcceptingConnections);

    // Sends to one accepted connection. UNRELIABLE_SEQUENCED drops late
    // packets; RELIABLE and RELIABLE_ORDERED both arrive in order, on
    // channels of their own. Priority and ordering channel are accepted for
    // the callers. False when the target is not connected or the data empty.
    bool Send(const char* data, int length, PacketPriority priority, PacketReliability reliability, char orderingChannel, SystemAddress target);
    bool Send(const RakNet::BitStream* bitStream, PacketPriority priority, PacketReliability reliability, char orderingChannel, SystemAddress target);

    // Services the host, then hands out the next packet or null. Receive
    // runs remote calls (11) itself; ReceiveIgnoreRPC hands them out too.
    Packet* Receive();
    Packet* ReceiveIgnoreRPC();
    void DeallocatePacket(Packet* packet);

    void RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function);
    void UnregisterAsRemoteProcedureCall(const char* uniqueID);
    // Sends a remote call frame (the bits of bitLength, time stamp or none).
    bool RPC(const char* uniqueID, const char* data, uint32_t bitLength, PacketPriority priority, PacketReliability reliability,
             char orderingChannel, SystemAddress target, const RakNet::Time* timestamp);
    // The same call for a client behind a relay server: the frame travels
    // to relayServer prefixed with kRelayToClient and the client's address.
    bool RPC(const char* uniqueID, const char* data, uint32_t bitLength, PacketPriority priority, PacketReliability reliability,
             char orderingChannel, SystemAddress relayServer, const RakNet::Time* timestamp, SystemAddress relayedClient);
    // Runs the call of a frame from sender; null on success, else why not
    // (a truncated or malformed frame, an unknown name). The text lives
    // until the next call.
    const char* HandleRPCPacket(const uint8_t* data, uint32_t length, SystemAddress sender);

    // A remote call frame: 11, [27 and the time], the name (compressed
    // string), the bit count (uint32) and the bits, byte-aligned.
    static void WriteRPCFrame(RakNet::BitStream& out, const char* uniqueID, const char* data, uint32_t bitLength, const RakNet::Time* timestamp);

    // Plug-ins see the packets first, in the order attached; the caller owns
    // them. Attaching one twice, or detaching one not attached, does nothing.
    void AttachPlugin(PluginInterface* plugin);
    void DetachPlugin(PluginInterface* plugin);
    // For plug-ins: a packet of their own making, queued behind those
    // already waiting (and offered to the plug-ins like any other).
    void PushPacket(const uint8_t* data, size_t length, SystemAddress from, RakNetGUID guid);
    // For plug-ins: a raw datagram of a plug-in kind (above the pong) to any
    // address, at once. False when inactive, the kind is the peer's own or the
    // payload too long (kMaximumDatagramPayload).
    bool SendDatagram(uint8_t kind, const uint8_t* payload, size_t length, SystemAddress to);
    static constexpr size_t kMaximumDatagramPayload = 256;
    // Blocks until traffic reaches the host's socket or timeoutMS passes, for
    // a thread that serves a peer and has nothing else to do. False when
    // inactive or nothing came.
    bool WaitForTraffic(unsigned timeoutMS);

private:
    struct Connection;

    void Service();
    static int Intercept(struct _ENetHost* host, struct _ENetEvent* event);
    bool HandleDatagram(const uint8_t* data, size_t length, const SystemAddress& from);
    void OnConnect(struct _ENetPeer* peer);
    void OnReceive(struct _ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length);
    void OnDisconnect(struct _ENetPeer* peer, uint32_t data);
    void HandleControl(Connection& connection, const uint8_t* data, size_t length);
    void Refuse(Connection& connection, uint8_t reason);
    void Drop(Connection& connection);
    void SendControl(Connection& connection, const RakNet::BitStream& frame);
    void Queue(uint8_t id, const SystemAddress& from, const RakNetGUID& guid);
    void Queue(const uint8_t* data, size_t length, const SystemAddress& from, const RakNetGUID& guid);
    Connection* FindAccepted(const SystemAddress& address) const;
    Packet* NextPacket(bool runRPCs);
    bool OfferToPlugins(const Packet& packet);

    struct _ENetHost* m_Host = nullptr;
    std::map<struct _ENetPeer*, std::unique_ptr<Connection>> m_Connections;
    std::deque<Packet*> m_Incoming;
    std::map<std::string, RPCFunction> m_RPCs;
    std::vector<PluginInterface*> m_Plugins;
    std::string m_Password;
    std::string m_RPCError;
    RakNetGUID m_Guid;
    RakNet::Time m_TimeoutMS = 5000;
    unsigned short m_MaxConnections = 0;
    bool m_OccasionalPing = false;
};

namespace RakNetworkFactory
{
    RakPeerInterface* GetRakPeerInterface();
    void DestroyRakPeerInterface(RakPeerInterface* peer);
}
