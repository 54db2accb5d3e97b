// The peer over ENet. Channels: 0 reliable, 1 unreliable (sequenced: late
// packets are dropped), 2 reliable ordered, 3 the handshake's control frames.
//
// Handshake: after ENet's connect the connecting side sends a request
// (kControlRequest, protocol uint32, GUID uint64, password as a compressed
// string); the other side answers with an acceptance (kControlAccept, its
// GUID, the IPv4 and port it saw the request come from) or a refusal
// (kControlRefuse, the id of the refusal packet: 16, 18 or 23) and closes.
// Until accepted a connection carries nothing else.
#include "Platform/Net/RakPeerInterface.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

#include "Platform/Clock/PlatformClock.h"
#include "Platform/Guid/PlatformGuid.h"
#include "Platform/Net/PluginInterface.h"
#include "Platform/Net/StringCompressor.h"

namespace
{
    enum Channel : uint8_t
    {
        kChannelReliable = 0,
        kChannelUnreliable = 1,
        kChannelReliableOrdered = 2,
        kChannelControl = 3,
        kChannelCount = 4,
    };

    enum ControlFrame : uint8_t
    {
        kControlRequest = 1,
        kControlAccept = 2,
        kControlRefuse = 3,
    };

    // The ENet disconnect data of a close with notice; anything else (ENet's
    // own timeout sends none) counts as a lost connection.
    constexpr uint32_t kDisconnectNotice = 0x5A4E0001u;

    // ENet's global set-up, shared by every peer of the process.
    std::mutex s_ENetUsersMutex;
    int s_ENetUsers = 0;

    bool AcquireENet()
    {
        std::lock_guard<std::mutex> lock(s_ENetUsersMutex);
        if (s_ENetUsers == 0 && enet_initialize() != 0)
            return false;
        ++s_ENetUsers;
        return true;
    }

    void ReleaseENet()
    {
        std::lock_guard<std::mutex> lock(s_ENetUsersMutex);
        if (--s_ENetUsers == 0)
            enet_deinitialize();
    }

    // Raw datagrams beside ENet's, told apart by their first bytes (no ENet
    // datagram of ours begins so): the marker, the kind, then its payload.
    // Pings and pongs carry the ping's time (uint64, network order) and
    // whether the sender wants an answer only from a peer with room.
    const uint8_t kDatagramMarker[6] = {0xFF, 0xFF, 'Z', 'N', 'E', 'T'};
    constexpr size_t kDatagramLength = sizeof(kDatagramMarker) + 1 + 8 + 1;

    // Ids the layer hands out as its own reports of punch-through: data
    // beginning so comes from a peer that forges them.
    bool IsNatReport(uint8_t id)
    {
        return id == ID_NAT_TARGET_NOT_CONNECTED || id == ID_NAT_CONNECTION_TO_TARGET_LOST || id == ID_NAT_PUNCHTHROUGH_FAILED ||
               id == ID_NAT_PUNCHTHROUGH_SUCCEEDED;
    }

    // The peer whose host is being serviced: ENet's intercept callback has no
    // user data, and a peer is serviced on one thread at a time.
    thread_local RakPeerInterface* t_ServicedPeer = nullptr;

    SystemAddress FromENet(const ENetAddress& address)
    {
        SystemAddress result;
        result.binaryAddress = address.host;
        result.port = address.port;
        return result;
    }

    void ConfigureTimeout(ENetPeer* peer, RakNet::Time timeoutMS)
    {
        const enet_uint32 timeout = static_cast<enet_uint32>(timeoutMS > 0xFFFFFFFFu ? 0xFFFFFFFFu : (timeoutMS == 0 ? 1 : timeoutMS));
        enet_peer_timeout(peer, 0, timeout, timeout);
        // Pings keep a quiet connection's acknowledgements coming, so that
        // silence is measured against the timeout.
        const enet_uint32 standard = static_cast<enet_uint32>(ENET_PEER_PING_INTERVAL);
        const enet_uint32 ping = timeout / 4 < standard ? (timeout / 4 > 0 ? timeout / 4 : 1) : standard;
        enet_peer_ping_interval(peer, ping);
    }
}

const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;
const RakNetGUID UNASSIGNED_RAKNET_GUID;

std::string SystemAddress::ToString(bool writePort) const
{
    char text[32];
    in_addr address;
    address.s_addr = binaryAddress;
    char dotted[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address, dotted, sizeof(dotted));
    if (writePort)
        std::snprintf(text, sizeof(text), "%s:%u", dotted, static_cast<unsigned>(port));
    else
        std::snprintf(text, sizeof(text), "%s", dotted);
    return text;
}

bool SystemAddress::SetBinaryAddress(const char* text)
{
    in_addr address;
    if (text == nullptr || inet_pton(AF_INET, text, &address) != 1)
        return false;
    binaryAddress = address.s_addr;
    return true;
}

std::string RakNetGUID::ToString() const { return std::to_string(g); }

RakNet::Time RakNet::GetTime() { return TimeToNanoseconds(GetMonotonicTicks()) / 1000000u; }

void RakSleep(unsigned milliseconds)
{
    timespec duration;
    duration.tv_sec = milliseconds / 1000;
    duration.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    nanosleep(&duration, nullptr);
}

bool SocketLayer::DomainNameToIP(const char* domainName, char ip[16])
{
    ip[0] = '\0';
    if (domainName == nullptr)
        return false;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(domainName, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool converted = inet_ntop(AF_INET, &address->sin_addr, ip, 16) != nullptr;
    freeaddrinfo(found);
    if (!converted)
        ip[0] = '\0';
    return converted;
}

struct RakPeerInterface::Connection
{
    enum State
    {
        kConnecting,     // outgoing: ENet's connect under way
        kRequesting,     // outgoing: our request sent, no answer yet
        kAwaitingRequest,// incoming: ENet connected, no request yet
        kAccepted,
        kClosing,        // refused, dropped or closed here: reports nothing more
    };

    ENetPeer* peer = nullptr;
    SystemAddress address;
    RakNetGUID guid;
    SystemAddress external = UNASSIGNED_SYSTEM_ADDRESS;
    State state = kConnecting;
    bool outgoing = false;
    // Incoming: when the request must have come.
    RakNet::Time requestDeadline = 0;
    std::string password;
};

RakPeerInterface::RakPeerInterface()
{
    uint8_t bytes[16];
    PlatformCreateUUIDBytes(bytes);
    std::memcpy(&m_Guid.g, bytes, sizeof(m_Guid.g));
    if (m_Guid == UNASSIGNED_RAKNET_GUID)
        m_Guid.g = 1;
}

RakPeerInterface::~RakPeerInterface()
{
    Shutdown(0);
    const std::vector<PluginInterface*> plugins = m_Plugins;
    m_Plugins.clear();
    for (PluginInterface* plugin : plugins)
        plugin->OnDetach(this);
}

bool RakPeerInterface::Startup(unsigned short maxConnections, int, unsigned short port, const char* bindAddress)
{
    if (m_Host != nullptr || maxConnections == 0)
        return false;
    if (!AcquireENet())
        return false;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (bindAddress != nullptr && enet_address_set_host_ip(&address, bindAddress) != 0)
    {
        ReleaseENet();
        return false;
    }
    m_Host = enet_host_create(&address, static_cast<size_t>(maxConnections) + 1, kChannelCount, 0, 0);
    if (m_Host == nullptr)
    {
        ReleaseENet();
        return false;
    }
    m_Host->intercept = &RakPeerInterface::Intercept;
    m_MaxConnections = maxConnections;
    return true;
}

void RakPeerInterface::Shutdown(unsigned blockDuration)
{
    if (m_Host != nullptr)
    {
        if (blockDuration > 0)
        {
            // The notice goes behind what was sent before the shutdown; the
            // host is serviced until every accepted connection acknowledged
            // it, or the block ends.
            size_t closing = 0;
            for (auto& entry : m_Connections)
                if (entry.second->state == Connection::kAccepted)
                {
                    enet_peer_disconnect_later(entry.first, kDisconnectNotice);
                    ++closing;
                }
            RakPeerInterface* const outer = t_ServicedPeer;
            t_ServicedPeer = this;
            const RakNet::Time end = RakNet::GetTime() + blockDuration;
            ENetEvent event;
            while (closing > 0 && RakNet::GetTime() < end)
            {
                const int serviced = enet_host_service(m_Host, &event, 1);
                if (serviced < 0)
                    break;
                if (serviced == 0)
                    continue;
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
                else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                    --closing;
            }
            t_ServicedPeer = outer;
        }
        for (auto& entry : m_Connections)
            enet_peer_reset(entry.first);
        enet_host_destroy(m_Host);
        m_Host = nullptr;
        ReleaseENet();
    }
    m_Connections.clear();
    for (Packet* packet : m_Incoming)
        DeallocatePacket(packet);
    m_Incoming.clear();
    m_Password.assign(m_Password.size(), '\0');
    m_Password.clear();
    m_MaxConnections = 0;
    for (PluginInterface* plugin : m_Plugins)
        plugin->OnShutdown();
}

bool RakPeerInterface::Connect(const char* host, unsigned short remotePort, const char* passwordData, int passwordDataLength,
                               unsigned sendConnectionAttemptCount, unsigned timeBetweenSendConnectionAttemptsMS)
{
    if (m_Host == nullptr || passwordDataLength < 0 || passwordDataLength > kMaximumPasswordLength || (passwordDataLength > 0 && passwordData == nullptr))
        return false;
    char ip[16];
    if (!SocketLayer::DomainNameToIP(host, ip))
        return false;
    ENetAddress address;
    if (enet_address_set_host_ip(&address, ip) != 0)
        return false;
    address.port = remotePort;
    const SystemAddress target = FromENet(address);
    for (const auto& entry : m_Connections)
        if (entry.second->address == target && entry.second->state != Connection::kClosing)
        {
            Queue(ID_ALREADY_CONNECTED, target, entry.second->guid);
            return true;
        }
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return false;
    const uint64_t connectTimeout = static_cast<uint64_t>(sendConnectionAttemptCount) * timeBetweenSendConnectionAttemptsMS;
    ConfigureTimeout(peer, connectTimeout);
    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->address = target;
    connection->guid = UNASSIGNED_RAKNET_GUID;
    connection->outgoing = true;
    connection->password.assign(passwordData != nullptr ? passwordData : "", static_cast<size_t>(passwordDataLength));
    m_Connections[peer] = std::move(connection);
    return true;
}

void RakPeerInterface::CloseConnection(SystemAddress target, bool sendDisconnectionNotification)
{
    for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
    {
        if (it->second->address != target || it->second->state == Connection::kClosing)
            continue;
        if (sendDisconnectionNotification)
        {
            it->second->state = Connection::kClosing;
            enet_peer_disconnect_later(it->first, kDisconnectNotice);
        }
        else
        {
            enet_peer_reset(it->first);
            m_Connections.erase(it);
        }
        return;
    }
}

RakPeerInterface::Connection* RakPeerInterface::FindAccepted(const SystemAddress& address) const
{
    for (const auto& entry : m_Connections)
        if (entry.second->state == Connection::kAccepted && entry.second->address == address)
            return entry.second.get();
    return nullptr;
}

bool RakPeerInterface::IsConnected(SystemAddress target) const { return FindAccepted(target) != nullptr; }

unsigned short RakPeerInterface::NumberOfConnections() const
{
    unsigned short count = 0;
    for (const auto& entry : m_Connections)
        if (entry.second->state == Connection::kAccepted)
            ++count;
    return count;
}

void RakPeerInterface::SetIncomingPassword(const char* passwordData, int passwordDataLength)
{
    m_Password.assign(m_Password.size(), '\0');
    m_Password.clear();
    if (passwordData != nullptr && passwordDataLength > 0)
        m_Password.assign(passwordData, static_cast<size_t>(passwordDataLength < kMaximumPasswordLength ? passwordDataLength : kMaximumPasswordLength));
}

void RakPeerInterface::GetIncomingPassword(char* passwordData, int* passwordDataLength) const
{
    if (passwordDataLength == nullptr)
        return;
    if (passwordData != nullptr && *passwordDataLength > 0)
        std::memcpy(passwordData, m_Password.data(), std::min(m_Password.size(), static_cast<size_t>(*passwordDataLength)));
    *passwordDataLength = static_cast<int>(m_Password.size());
}

void RakPeerInterface::SetTimeoutTime(RakNet::Time timeMS, SystemAddress target)
{
    if (target == UNASSIGNED_SYSTEM_ADDRESS)
        m_TimeoutMS = timeMS;
    for (auto& entry : m_Connections)
        if ((target == UNASSIGNED_SYSTEM_ADDRESS || entry.second->address == target) && entry.second->state == Connection::kAccepted)
            ConfigureTimeout(entry.first, timeMS);
}

SystemAddress RakPeerInterface::GetInternalID() const
{
    if (m_Host == nullptr)
        return UNASSIGNED_SYSTEM_ADDRESS;
    ENetAddress bound;
    if (enet_socket_get_address(m_Host->socket, &bound) != 0)
        return UNASSIGNED_SYSTEM_ADDRESS;
    return FromENet(bound);
}

SystemAddress RakPeerInterface::GetExternalID(SystemAddress target) const
{
    for (const auto& entry : m_Connections)
        if (entry.second->state == Connection::kAccepted && (target == UNASSIGNED_SYSTEM_ADDRESS || entry.second->address == target) &&
            entry.second->external != UNASSIGNED_SYSTEM_ADDRESS)
            return entry.second->external;
    return UNASSIGNED_SYSTEM_ADDRESS;
}

RakNetGUID RakPeerInterface::GetGuidFromSystemAddress(SystemAddress target) const
{
    if (target == UNASSIGNED_SYSTEM_ADDRESS)
        return m_Guid;
    const Connection* connection = FindAccepted(target);
    return connection != nullptr ? connection->guid : UNASSIGNED_RAKNET_GUID;
}

bool RakPeerInterface::Send(const char* data, int length, PacketPriority, PacketReliability reliability, char, SystemAddress target)
{
    if (data == nullptr || length <= 0)
        return false;
    Connection* connection = FindAccepted(target);
    if (connection == nullptr)
        return false;
    uint8_t channel = kChannelReliable;
    enet_uint32 flags = ENET_PACKET_FLAG_RELIABLE;
    if (reliability == UNRELIABLE || reliability == UNRELIABLE_SEQUENCED)
    {
        channel = kChannelUnreliable;
        flags = reliability == UNRELIABLE ? ENET_PACKET_FLAG_UNSEQUENCED : 0;
    }
    else if (reliability == RELIABLE_ORDERED)
        channel = kChannelReliableOrdered;
    ENetPacket* packet = enet_packet_create(data, static_cast<size_t>(length), flags);
    if (packet == nullptr)
        return false;
    if (enet_peer_send(connection->peer, channel, packet) != 0)
    {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool RakPeerInterface::Send(const RakNet::BitStream* bitStream, PacketPriority priority, PacketReliability reliability, char orderingChannel, SystemAddress target)
{
    if (bitStream == nullptr)
        return false;
    return Send(reinterpret_cast<const char*>(bitStream->GetData()), static_cast<int>(bitStream->GetNumberOfBytesUsed()), priority, reliability,
                orderingChannel, target);
}

void RakPeerInterface::SendControl(Connection& connection, const RakNet::BitStream& frame)
{
    ENetPacket* packet = enet_packet_create(frame.GetData(), frame.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(connection.peer, kChannelControl, packet) != 0)
        enet_packet_destroy(packet);
}

void RakPeerInterface::Queue(const uint8_t* data, size_t length, const SystemAddress& from, const RakNetGUID& guid)
{
    // One allocation: the record, then its bytes.
    void* memory = std::malloc(sizeof(Packet) + length);
    if (memory == nullptr)
        return;
    Packet* packet = new (memory) Packet();
    packet->systemAddress = from;
    packet->guid = guid;
    packet->length = static_cast<uint32_t>(length);
    packet->bitSize = static_cast<uint32_t>(length * 8);
    packet->data = reinterpret_cast<uint8_t*>(packet + 1);
    std::memcpy(packet->data, data, length);
    m_Incoming.push_back(packet);
}

void RakPeerInterface::Queue(uint8_t id, const SystemAddress& from, const RakNetGUID& guid) { Queue(&id, 1, from, guid); }

void RakPeerInterface::DeallocatePacket(Packet* packet)
{
    if (packet == nullptr)
        return;
    packet->~Packet();
    std::free(packet);
}

void RakPeerInterface::Refuse(Connection& connection, uint8_t reason)
{
    RakNet::BitStream frame;
    frame.Write(static_cast<uint8_t>(kControlRefuse));
    frame.Write(reason);
    SendControl(connection, frame);
    connection.state = Connection::kClosing;
    enet_peer_disconnect_later(connection.peer, kDisconnectNotice);
}

void RakPeerInterface::Drop(Connection& connection)
{
    connection.state = Connection::kClosing;
    enet_peer_disconnect(connection.peer, kDisconnectNotice);
}

void RakPeerInterface::OnConnect(ENetPeer* peer)
{
    auto found = m_Connections.find(peer);
    if (found != m_Connections.end())
    {
        Connection& connection = *found->second;
        if (connection.state != Connection::kConnecting)
            return;
        RakNet::BitStream request;
        request.Write(static_cast<uint8_t>(kControlRequest));
        request.Write(kProtocolVersion);
        request.Write(m_Guid.g);
        StringCompressor::Instance()->EncodeString(connection.password, kMaximumPasswordLength + 1, &request);
        SendControl(connection, request);
        connection.password.assign(connection.password.size(), '\0');
        connection.password.clear();
        connection.state = Connection::kRequesting;
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->address = FromENet(peer->address);
    connection->guid = UNASSIGNED_RAKNET_GUID;
    connection->state = Connection::kAwaitingRequest;
    // The request must come within the silence timeout.
    connection->requestDeadline = RakNet::GetTime() + m_TimeoutMS;
    ConfigureTimeout(peer, m_TimeoutMS);
    Connection& added = *connection;
    m_Connections[peer] = std::move(connection);
    // A peer that cannot carry every channel of ours is not one of ours.
    if (peer->channelCount < kChannelCount)
        Drop(added);
}

void RakPeerInterface::HandleControl(Connection& connection, const uint8_t* data, size_t length)
{
    RakNet::BitStream frame(data, static_cast<uint32_t>(length));
    uint8_t kind = 0;
    frame.Read(kind);
    if (kind == kControlRequest && connection.state == Connection::kAwaitingRequest)
    {
        uint32_t protocol = 0;
        RakNetGUID guid;
        std::string password;
        if (!frame.Read(protocol) || !frame.Read(guid.g) || !StringCompressor::Instance()->DecodeString(password, kMaximumPasswordLength + 1, &frame) ||
            protocol != kProtocolVersion)
        {
            Drop(connection);
            return;
        }
        // Compared in full whatever the first difference, so that timing
        // tells nothing of the password.
        uint8_t difference = password.size() == m_Password.size() ? 0 : 1;
        for (size_t i = 0; i < password.size() && i < m_Password.size(); ++i)
            difference |= static_cast<uint8_t>(password[i] ^ m_Password[i]);
        password.assign(password.size(), '\0');
        if (difference != 0)
        {
            Refuse(connection, ID_INVALID_PASSWORD);
            return;
        }
        for (const auto& entry : m_Connections)
            if (entry.second->state == Connection::kAccepted && entry.second->guid == guid)
            {
                Refuse(connection, ID_ALREADY_CONNECTED);
                return;
            }
        if (NumberOfConnections() >= m_MaxConnections)
        {
            Refuse(connection, ID_NO_FREE_INCOMING_CONNECTIONS);
            return;
        }
        connection.guid = guid;
        connection.state = Connection::kAccepted;
        ConfigureTimeout(connection.peer, m_TimeoutMS);
        RakNet::BitStream accept;
        accept.Write(static_cast<uint8_t>(kControlAccept));
        accept.Write(m_Guid.g);
        accept.WriteBits(reinterpret_cast<const uint8_t*>(&connection.address.binaryAddress), 32);
        accept.Write(connection.address.port);
        SendControl(connection, accept);
        Queue(ID_NEW_INCOMING_CONNECTION, connection.address, connection.guid);
        return;
    }
    if (kind == kControlAccept && connection.state == Connection::kRequesting)
    {
        RakNetGUID guid;
        SystemAddress external;
        if (!frame.Read(guid.g) || !frame.ReadBits(reinterpret_cast<uint8_t*>(&external.binaryAddress), 32) || !frame.Read(external.port))
        {
            Drop(connection);
            return;
        }
        connection.guid = guid;
        connection.external = external;
        connection.state = Connection::kAccepted;
        ConfigureTimeout(connection.peer, m_TimeoutMS);
        Queue(ID_CONNECTION_REQUEST_ACCEPTED, connection.address, connection.guid);
        return;
    }
    uint8_t reason = 0;
    if (kind == kControlRefuse && connection.state == Connection::kRequesting && frame.Read(reason) &&
        (reason == ID_ALREADY_CONNECTED || reason == ID_NO_FREE_INCOMING_CONNECTIONS || reason == ID_INVALID_PASSWORD))
    {
        Queue(reason, connection.address, connection.guid);
        connection.state = Connection::kClosing;
        enet_peer_disconnect(connection.peer, kDisconnectNotice);
        return;
    }
    // Anything else breaks the handshake: a peer that sends it is dropped.
    if (connection.state == Connection::kRequesting)
        Queue(ID_CONNECTION_ATTEMPT_FAILED, connection.address, connection.guid);
    Drop(connection);
}

void RakPeerInterface::OnReceive(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t length)
{
    auto found = m_Connections.find(peer);
    if (found == m_Connections.end())
        return;
    Connection& connection = *found->second;
    if (connection.state == Connection::kClosing)
        return;
    if (channel == kChannelControl)
    {
        HandleControl(connection, data, length);
        return;
    }
    // Nothing travels before the handshake is done, no packet is empty, and
    // none pretends to be the layer's own report.
    if (connection.state != Connection::kAccepted || length == 0 || IsNatReport(data[0]))
    {
        Drop(connection);
        return;
    }
    Queue(data, length, connection.address, connection.guid);
}

void RakPeerInterface::OnDisconnect(ENetPeer* peer, uint32_t data)
{
    auto found = m_Connections.find(peer);
    if (found == m_Connections.end())
        return;
    Connection& connection = *found->second;
    if (connection.state == Connection::kAccepted)
        Queue(data == kDisconnectNotice ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST, connection.address, connection.guid);
    else if (connection.state == Connection::kConnecting || connection.state == Connection::kRequesting)
        Queue(ID_CONNECTION_ATTEMPT_FAILED, connection.address, connection.guid);
    m_Connections.erase(found);
}

int RakPeerInterface::Intercept(ENetHost* host, ENetEvent*)
{
    RakPeerInterface* peer = t_ServicedPeer;
    if (peer == nullptr || peer->m_Host != host)
        return 0;
    return peer->HandleDatagram(host->receivedData, host->receivedDataLength, FromENet(host->receivedAddress)) ? 1 : 0;
}

bool RakPeerInterface::HandleDatagram(const uint8_t* data, size_t length, const SystemAddress& from)
{
    if (length < sizeof(kDatagramMarker) || std::memcmp(data, kDatagramMarker, sizeof(kDatagramMarker)) != 0)
        return false;
    // Ours from here on: a malformed one is swallowed, never handed to ENet.
    if (length <= sizeof(kDatagramMarker))
        return true;
    const uint8_t kind = data[sizeof(kDatagramMarker)];
    if (kind > kDatagramPong)
    {
        const uint8_t* payload = data + sizeof(kDatagramMarker) + 1;
        const size_t payloadLength = length - sizeof(kDatagramMarker) - 1;
        // By index: a plug-in may detach itself during its call.
        for (size_t i = 0; i < m_Plugins.size(); ++i)
            m_Plugins[i]->OnDatagram(kind, payload, payloadLength, from);
        return true;
    }
    if (length != kDatagramLength)
        return true;
    const uint8_t* time = data + sizeof(kDatagramMarker) + 1;
    if (kind == kDatagramPing)
    {
        const bool onlyWithRoom = data[kDatagramLength - 1] != 0;
        if (onlyWithRoom && NumberOfConnections() >= m_MaxConnections)
            return true;
        uint8_t pong[kDatagramLength];
        std::memcpy(pong, data, kDatagramLength);
        pong[sizeof(kDatagramMarker)] = kDatagramPong;
        ENetBuffer buffer;
        buffer.data = pong;
        buffer.dataLength = sizeof(pong);
        ENetAddress to;
        to.host = from.binaryAddress;
        to.port = from.port;
        enet_socket_send(m_Host->socket, &to, &buffer, 1);
    }
    else if (kind == kDatagramPong)
    {
        uint8_t packet[9];
        packet[0] = ID_PONG;
        std::memcpy(packet + 1, time, 8);
        Queue(packet, sizeof(packet), from, UNASSIGNED_RAKNET_GUID);
    }
    return true;
}

bool RakPeerInterface::Ping(const char* host, unsigned short remotePort, bool onlyReplyOnAcceptingConnections)
{
    char ip[16];
    ENetAddress to;
    if (m_Host == nullptr || !SocketLayer::DomainNameToIP(host, ip) || enet_address_set_host_ip(&to, ip) != 0)
        return false;
    to.port = remotePort;
    RakNet::BitStream ping;
    ping.Write(reinterpret_cast<const char*>(kDatagramMarker), sizeof(kDatagramMarker));
    ping.Write(static_cast<uint8_t>(kDatagramPing));
    ping.Write(static_cast<uint64_t>(RakNet::GetTime()));
    ping.Write(static_cast<uint8_t>(onlyReplyOnAcceptingConnections ? 1 : 0));
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(ping.GetData());
    buffer.dataLength = ping.GetNumberOfBytesUsed();
    return enet_socket_send(m_Host->socket, &to, &buffer, 1) == static_cast<int>(buffer.dataLength);
}

void RakPeerInterface::Service()
{
    if (m_Host == nullptr)
        return;
    RakPeerInterface* const outer = t_ServicedPeer;
    t_ServicedPeer = this;
    ENetEvent event;
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
    {
        switch (event.type)
        {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    t_ServicedPeer = outer;
    // Incoming connections that never sent their request are dropped.
    if (m_Host != nullptr)
    {
        const RakNet::Time now = RakNet::GetTime();
        for (auto& entry : m_Connections)
            if (entry.second->state == Connection::kAwaitingRequest && now >= entry.second->requestDeadline)
                Drop(*entry.second);
    }
    for (size_t i = 0; i < m_Plugins.size(); ++i)
        m_Plugins[i]->Update();
}

bool RakPeerInterface::OfferToPlugins(const Packet& packet)
{
    for (size_t i = 0; i < m_Plugins.size(); ++i)
        if (m_Plugins[i]->OnReceive(packet))
            return true;
    return false;
}

void RakPeerInterface::AttachPlugin(PluginInterface* plugin)
{
    if (plugin == nullptr || std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(this);
}

void RakPeerInterface::DetachPlugin(PluginInterface* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin->OnDetach(this);
}

void RakPeerInterface::PushPacket(const uint8_t* data, size_t length, SystemAddress from, RakNetGUID guid)
{
    if (data != nullptr && length > 0)
        Queue(data, length, from, guid);
}

bool RakPeerInterface::SendDatagram(uint8_t kind, const uint8_t* payload, size_t length, SystemAddress to)
{
    if (m_Host == nullptr || kind <= kDatagramPong || length > kMaximumDatagramPayload || (length > 0 && payload == nullptr))
        return false;
    uint8_t datagram[sizeof(kDatagramMarker) + 1 + kMaximumDatagramPayload];
    std::memcpy(datagram, kDatagramMarker, sizeof(kDatagramMarker));
    datagram[sizeof(kDatagramMarker)] = kind;
    if (length > 0)
        std::memcpy(datagram + sizeof(kDatagramMarker) + 1, payload, length);
    ENetBuffer buffer;
    buffer.data = datagram;
    buffer.dataLength = sizeof(kDatagramMarker) + 1 + length;
    ENetAddress address;
    address.host = to.binaryAddress;
    address.port = to.port;
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) == static_cast<int>(buffer.dataLength);
}

bool RakPeerInterface::WaitForTraffic(unsigned timeoutMS)
{
    if (m_Host == nullptr)
        return false;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    return enet_socket_wait(m_Host->socket, &condition, timeoutMS) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

Packet* RakPeerInterface::NextPacket(bool runRPCs)
{
    // The host is serviced once the packets it gave are handed out, so that
    // draining the queue costs no socket call a packet.
    if (m_Incoming.empty())
        Service();
    while (!m_Incoming.empty())
    {
        Packet* packet = m_Incoming.front();
        m_Incoming.pop_front();
        if (OfferToPlugins(*packet))
        {
            DeallocatePacket(packet);
            continue;
        }
        if (!runRPCs || packet->data[0] != ID_RPC)
            return packet;
        HandleRPCPacket(packet->data, packet->length, packet->systemAddress);
        DeallocatePacket(packet);
    }
    return nullptr;
}

Packet* RakPeerInterface::Receive() { return NextPacket(true); }
Packet* RakPeerInterface::ReceiveIgnoreRPC() { return NextPacket(false); }

void RakPeerInterface::RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function)
{
    if (uniqueID != nullptr && function != nullptr && std::strlen(uniqueID) <= static_cast<size_t>(kMaximumRPCNameLength))
        m_RPCs[uniqueID] = function;
}

void RakPeerInterface::UnregisterAsRemoteProcedureCall(const char* uniqueID)
{
    if (uniqueID != nullptr)
        m_RPCs.erase(uniqueID);
}

void RakPeerInterface::WriteRPCFrame(RakNet::BitStream& out, const char* uniqueID, const char* data, uint32_t bitLength, const RakNet::Time* timestamp)
{
    out.Write(static_cast<uint8_t>(ID_RPC));
    if (timestamp != nullptr)
    {
        out.Write(static_cast<uint8_t>(ID_TIMESTAMP));
        out.Write(*timestamp);
    }
    // Names are at most 255 bytes, so the count's first byte is 0 and never
    // reads as the time stamp marker.
    StringCompressor::Instance()->EncodeString(uniqueID, kMaximumRPCNameLength + 1, &out);
    out.Write(bitLength);
    if (bitLength > 0)
        out.WriteBits(reinterpret_cast<const uint8_t*>(data), bitLength, false);
}

bool RakPeerInterface::RPC(const char* uniqueID, const char* data, uint32_t bitLength, PacketPriority priority, PacketReliability reliability,
                           char orderingChannel, SystemAddress target, const RakNet::Time* timestamp)
{
    if (uniqueID == nullptr || std::strlen(uniqueID) > static_cast<size_t>(kMaximumRPCNameLength) || (bitLength > 0 && data == nullptr))
        return false;
    RakNet::BitStream frame;
    WriteRPCFrame(frame, uniqueID, data, bitLength, timestamp);
    return Send(&frame, priority, reliability, orderingChannel, target);
}

bool RakPeerInterface::RPC(const char* uniqueID, const char* data, uint32_t bitLength, PacketPriority priority, PacketReliability reliability,
                           char orderingChannel, SystemAddress relayServer, const RakNet::Time* timestamp, SystemAddress relayedClient)
{
    if (uniqueID == nullptr || std::strlen(uniqueID) > static_cast<size_t>(kMaximumRPCNameLength) || (bitLength > 0 && data == nullptr))
        return false;
    RakNet::BitStream frame;
    frame.Write(kRelayToClient);
    frame.Write(~ntohl(relayedClient.binaryAddress));
    frame.Write(relayedClient.port);
    WriteRPCFrame(frame, uniqueID, data, bitLength, timestamp);
    return Send(&frame, priority, reliability, orderingChannel, relayServer);
}

const char* RakPeerInterface::HandleRPCPacket(const uint8_t* data, uint32_t length, SystemAddress sender)
{
    if (data == nullptr || length == 0 || data[0] != ID_RPC)
    {
        m_RPCError = "Malformed remote call: not a call frame";
        return m_RPCError.c_str();
    }
    RakNet::BitStream frame(data + 1, length - 1);
    RPCParameters parameters;
    if (length >= 2 && data[1] == ID_TIMESTAMP)
    {
        frame.IgnoreBytes(1);
        if (!frame.Read(parameters.remoteTimestamp))
        {
            m_RPCError = "Malformed remote call: truncated time stamp";
            return m_RPCError.c_str();
        }
    }
    std::string name;
    uint32_t bits = 0;
    if (!StringCompressor::Instance()->DecodeString(name, kMaximumRPCNameLength + 1, &frame) || !frame.Read(bits))
    {
        m_RPCError = "Malformed remote call: truncated name or bit count";
        return m_RPCError.c_str();
    }
    if (bits > frame.GetNumberOfUnreadBits())
    {
        m_RPCError = "Malformed remote call " + name + ": its bit count passes its bytes";
        return m_RPCError.c_str();
    }
    auto found = m_RPCs.find(name);
    if (found == m_RPCs.end())
    {
        m_RPCError = "Remote call " + name + " is not registered";
        return m_RPCError.c_str();
    }
    parameters.input = frame.GetData() + frame.GetReadOffset() / 8;
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    parameters.recipient = this;
    parameters.functionName = found->first.c_str();
    found->second(&parameters);
    return nullptr;
}

RakPeerInterface* RakNetworkFactory::GetRakPeerInterface() { return new RakPeerInterface(); }
void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface* peer) { delete peer; }
