#include "Platform/Net/Testing/LoopbackRelayServer.h"

#include <arpa/inet.h>

#include <string>

#include "Platform/Net/RakPeerInterface.h"

namespace
{
    constexpr uint64_t kMaximumRelayedPassword = RakPeerInterface::kMaximumPasswordLength;

    void SendReliable(RakPeerInterface& peer, const RakNet::BitStream& message, const SystemAddress& to)
    {
        peer.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to);
    }
}

void LoopbackRelayServer::WriteComplementedAddress(RakNet::BitStream& out, const SystemAddress& address)
{
    out.Write(static_cast<uint32_t>(~ntohl(address.binaryAddress)));
    out.Write(address.port);
}

bool LoopbackRelayServer::ReadComplementedAddress(RakNet::BitStream& in, SystemAddress& address)
{
    uint32_t complemented = 0;
    uint16_t port = 0;
    if (!in.Read(complemented) || !in.Read(port))
        return false;
    address.binaryAddress = htonl(~complemented);
    address.port = port;
    return true;
}

void LoopbackRelayServer::Handle(RakPeerInterface& peer, const Packet& packet)
{
    switch (packet.data[0])
    {
        case kRegister:
            Register(peer, packet);
            return;
        case kRelayedClientInit:
            Attach(peer, packet);
            return;
        case kForwardToServer:
            if (packet.length < 2)
            {
                DropMalformed(peer, packet.systemAddress);
                Forget(peer, packet.systemAddress);
            }
            else if (m_ClientServer.count(packet.systemAddress) != 0)
                ForwardToServer(peer, packet.systemAddress, packet.data + 1, packet.length - 1);
            return;
        case kRelayToClient:
            RelayToClient(peer, packet);
            return;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            Forget(peer, packet.systemAddress);
            return;
        default:
            return;
    }
}

void LoopbackRelayServer::Register(RakPeerInterface& peer, const Packet& packet)
{
    RakNet::BitStream request(packet.data, packet.length);
    request.IgnoreBytes(1);
    int32_t version = 0;
    if (!request.Read(version) || request.GetNumberOfUnreadBits() != 0)
    {
        DropMalformed(peer, packet.systemAddress);
        Forget(peer, packet.systemAddress);
        return;
    }
    // A client of a server is not a server too.
    if (m_ClientServer.count(packet.systemAddress) != 0)
        return;
    m_Servers.insert(packet.systemAddress);
    const int announced = m_AnnouncedPort.load();
    RakNet::BitStream answer;
    answer.Write(kRegister);
    answer.Write(kRelayProtocolVersion);
    answer.Write(static_cast<uint16_t>(announced < 0 ? GetAddress().port : announced));
    SendReliable(peer, answer, packet.systemAddress);
}

void LoopbackRelayServer::Attach(RakPeerInterface& peer, const Packet& packet)
{
    RakNet::BitStream request(packet.data, packet.length);
    request.IgnoreBytes(1);
    int32_t one = 0;
    SystemAddress server;
    bool hasPassword = false;
    bool wellFormed = request.Read(one) && ReadComplementedAddress(request, server) && request.Read(hasPassword);
    if (wellFormed && hasPassword)
    {
        uint64_t length = 0;
        wellFormed = request.Read(length) && length <= kMaximumRelayedPassword && length * 8 <= request.GetNumberOfUnreadBits() &&
                     request.IgnoreBits(static_cast<uint32_t>(length * 8));
    }
    bool nat = false;
    int32_t networkVersion = 0;
    if (!wellFormed || !request.Read(nat) || !request.Read(networkVersion))
    {
        DropMalformed(peer, packet.systemAddress);
        Forget(peer, packet.systemAddress);
        return;
    }
    if (m_Servers.count(packet.systemAddress) != 0 || m_ClientServer.count(packet.systemAddress) != 0)
        return;
    // The server is named by its address here, or by the announced port.
    const int announced = m_AnnouncedPort.load();
    SystemAddress found = UNASSIGNED_SYSTEM_ADDRESS;
    for (const SystemAddress& registered : m_Servers)
        if (registered == server || (m_Servers.size() == 1 && server.port == (announced < 0 ? GetAddress().port : announced)))
            found = registered;
    if (found == UNASSIGNED_SYSTEM_ADDRESS)
    {
        peer.CloseConnection(packet.systemAddress, true);
        return;
    }
    m_ClientServer[packet.systemAddress] = found;
    RakNet::BitStream init;
    init.Write(kFromClient);
    WriteComplementedAddress(init, packet.systemAddress);
    init.Write(kClientInit);
    init.Write(kRelayProtocolVersion);
    init.Write(networkVersion);
    SendReliable(peer, init, found);
}

void LoopbackRelayServer::ForwardToServer(RakPeerInterface& peer, const SystemAddress& client, const uint8_t* message, size_t length)
{
    RakNet::BitStream forwarded;
    forwarded.Write(kFromClient);
    WriteComplementedAddress(forwarded, client);
    forwarded.Write(reinterpret_cast<const char*>(message), static_cast<uint32_t>(length));
    SendReliable(peer, forwarded, m_ClientServer[client]);
}

void LoopbackRelayServer::RelayToClient(RakPeerInterface& peer, const Packet& packet)
{
    RakNet::BitStream header(packet.data, packet.length);
    header.IgnoreBytes(1);
    SystemAddress client;
    if (!ReadComplementedAddress(header, client) || packet.length <= 7)
    {
        DropMalformed(peer, packet.systemAddress);
        Forget(peer, packet.systemAddress);
        return;
    }
    auto found = m_ClientServer.find(client);
    if (found == m_ClientServer.end() || found->second != packet.systemAddress)
        return;
    peer.Send(reinterpret_cast<const char*>(packet.data + 7), static_cast<int>(packet.length - 7), HIGH_PRIORITY, RELIABLE_ORDERED, 0, client);
}

void LoopbackRelayServer::Forget(RakPeerInterface& peer, const SystemAddress& gone)
{
    auto client = m_ClientServer.find(gone);
    if (client != m_ClientServer.end())
    {
        const uint8_t disconnected = ID_DISCONNECTION_NOTIFICATION;
        ForwardToServer(peer, gone, &disconnected, 1);
        m_ClientServer.erase(client);
        return;
    }
    if (m_Servers.erase(gone) == 0)
        return;
    for (auto it = m_ClientServer.begin(); it != m_ClientServer.end();)
    {
        if (it->second == gone)
        {
            peer.CloseConnection(it->first, true);
            it = m_ClientServer.erase(it);
        }
        else
            ++it;
    }
}
