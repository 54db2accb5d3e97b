#pragma once
// A relay server for tests on 127.0.0.1, speaking the engine's relay
// messages (a complemented IPv4 is the address in network order with every
// bit inverted, 32 raw bits):
//   136 int32 from a server registers it; the answer is 136, int32 relay
//       protocol version 1, uint16 the announced port (0: none)
//   132 from a client (int32 1, complemented server IPv4, uint16 server
//       port, bit password present, [uint64 length, bytes], bit NAT, int32
//       network protocol version) attaches it to that registered server,
//       which gets 135, the client's complemented IPv4 and port, 131, int32
//       relay protocol version 1 and the client's network protocol version
//   133 and a message from an attached client reaches its server as 135
//       with the client's address and the message
//   134, a client's complemented IPv4 and port, and a message from a
//       server reaches that client, when attached to this server
//   an attached client's disconnection reaches its server as 135 with 19;
//       a server's closes its clients.
// The password of 132 is read and not checked (the relay is not the
// server); the relay's own password refuses connections with 23. Messages
// that break these forms drop their sender; others from the wrong party are
// ignored. Every forwarded message travels reliable and ordered.

#include <map>
#include <set>

#include "Platform/Net/Testing/LoopbackServer.h"

class LoopbackRelayServer : public LoopbackServer
{
public:
    static constexpr uint8_t kClientInit = 131;
    static constexpr uint8_t kRelayedClientInit = 132;
    static constexpr uint8_t kForwardToServer = 133;
    static constexpr uint8_t kRelayToClient = 134;
    static constexpr uint8_t kFromClient = 135;
    static constexpr uint8_t kRegister = 136;
    static constexpr int32_t kRelayProtocolVersion = 1;

    ~LoopbackRelayServer() override { Stop(false); }

    // The port the registration answer announces; the relay's own by default.
    void SetAnnouncedPort(uint16_t port) { m_AnnouncedPort.store(static_cast<int>(port)); }

    static void WriteComplementedAddress(RakNet::BitStream& out, const SystemAddress& address);
    static bool ReadComplementedAddress(RakNet::BitStream& in, SystemAddress& address);

protected:
    void Handle(RakPeerInterface& peer, const Packet& packet) override;

private:
    void Register(RakPeerInterface& peer, const Packet& packet);
    void Attach(RakPeerInterface& peer, const Packet& packet);
    void ForwardToServer(RakPeerInterface& peer, const SystemAddress& client, const uint8_t* message, size_t length);
    void RelayToClient(RakPeerInterface& peer, const Packet& packet);
    void Forget(RakPeerInterface& peer, const SystemAddress& gone);

    std::atomic<int> m_AnnouncedPort{-1};
    // The serving thread's: registered servers and each client's server.
    std::set<SystemAddress> m_Servers;
    std::map<SystemAddress, SystemAddress> m_ClientServer;
};
