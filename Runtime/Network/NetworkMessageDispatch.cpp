// The network manager's message dispatcher: the layer's connection events,
// the engine's handshake (131, 129), state updates (127, 128), remote-call
// removal (130) and the relay-server protocol (132 to 136).
//
// Every message is bounds-checked before anything changes; one that breaks
// its layout drops its sender. Messages a sender may not send (a client
// initialisation from anyone but the server, a relayed message from anyone
// but the relay server in use, state for a view the sender does not own, a
// second initialisation request) are logged and ignored.

#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // The relay header after 134 or 135: the complemented IPv4 and the port.
    constexpr uint32_t kRelayHeaderBytes = 7;
    // A time stamp: the marker and 64 bits of time.
    constexpr uint32_t kTimestampBytes = 1 + sizeof(RakNet::Time);
}

void NetworkManager::ProcessPacket(uint8_t messageID)
{
    const SystemAddress& sender = m_Packet->systemAddress;
    switch (messageID)
    {
    case 1:
        break;
    case ID_RPC:
        RunRPCFrame(m_Packet->data, m_Packet->length, sender, "%s");
        break;
    case ID_CONNECTION_REQUEST_ACCEPTED:
        OnConnectionAccepted();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_ALREADY_CONNECTED:
    case ID_NO_FREE_INCOMING_CONNECTIONS:
    case ID_RSA_PUBLIC_KEY_MISMATCH:
    case ID_CONNECTION_BANNED:
    case ID_INVALID_PASSWORD:
        OnConnectionFailed(messageID);
        break;
    case ID_NEW_INCOMING_CONNECTION:
        OnIncomingConnection();
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        OnConnectionLost(messageID);
        break;
    case ID_MODIFIED_PACKET:
        ErrorString("A packet has been tampered with in transit.");
        break;
    case ID_PONG:
        OnPong();
        break;
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    case ID_NAT_PUNCHTHROUGH_FAILED:
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        OnNatResult(messageID);
        break;
    case ID_STATE_UPDATE:
    case ID_STATE_INITIAL:
        m_ScratchStream.Reset();
        m_ScratchStream.Write(reinterpret_cast<const char*>(m_Packet->data), m_Packet->length);
        MsgStateUpdate(sender);
        break;
    case ID_CLIENT_INIT:
        MsgClientInit();
        break;
    case ID_REMOVE_RPCS:
        if (IsServer())
            MsgRemoveRPCs();
        else
            NetworkError(nullptr, "Unhandled message %d from %s", messageID, sender.ToString().c_str());
        break;
    case ID_REQUEST_CLIENT_INIT:
        if (IsServer())
        {
            m_ScratchStream.Reset();
            m_ScratchStream.Write(reinterpret_cast<const char*>(m_Packet->data), m_Packet->length);
            m_ScratchStream.IgnoreBits(8);
            MsgNewConnection(UNASSIGNED_SYSTEM_ADDRESS);
        }
        else
            NetworkError(nullptr, "Unhandled message %d from %s", messageID, sender.ToString().c_str());
        break;
    case ID_PROXY_MESSAGE:
        OnRelayedMessage();
        break;
    case ID_PROXY_SERVER_INIT:
        OnRelayRegistrationAnswer();
        break;
    default:
        NetworkError(nullptr, "Unhandled message %d from %s", messageID, sender.ToString().c_str());
        break;
    }
}

void NetworkManager::RunRPCFrame(const uint8_t* data, uint32_t length, const SystemAddress& sender, const char* errorFormat)
{
    const char* error = m_Peer->HandleRPCPacket(data, length, sender);
    if (error == nullptr)
        return;
    NetworkError(nullptr, errorFormat, error);
    if (std::strncmp(error, "Malformed", 9) == 0)
        DropMalformed(sender, ID_RPC);
}

void NetworkManager::DropMalformed(const SystemAddress& address, int messageID)
{
    ErrorString(Format("Dropped connection to %s: malformed message %d", address.ToString().c_str(), messageID).c_str());
    if (m_Peer->IsConnected(address))
        m_Peer->CloseConnection(address, true);
    if (IsServer())
    {
        if (GetPlayerEntry(address) != nullptr)
            MsgClientDidDisconnect(address);
    }
    else if (IsClient() && (address == m_ServerAddress || IsRelayServer(address)))
        ClientConnectionDisconnected(ID_DISCONNECTION_NOTIFICATION);
}

void NetworkManager::OnConnectionAccepted()
{
    const SystemAddress sender = m_Packet->systemAddress;
    const bool fromFacilitator = sender == m_FacilitatorAddress;
    const bool fromRelay = sender == m_RelayServerAddress;
    if (m_NatEnabled && fromFacilitator && !IsServer())
    {
        NetworkInfo(nullptr, "Connected to facilitator at %s\n", sender.ToString().c_str());
        NetworkInfo(nullptr, "Doing NAT punch through to %s using %s\n", m_NatTargetGUID.ToString().c_str(), sender.ToString().c_str());
        // A request that cannot leave would leave the script waiting for ever.
        if (!m_NatClient.OpenNAT(m_NatTargetGUID, sender))
        {
            ErrorString(Format("Initiating NAT punchthrough attempt to target %s failed\n", m_NatTargetGUID.ToString().c_str()).c_str());
            SendToAllNetworkViews(kConnectionAttemptFailed, ID_NAT_PUNCHTHROUGH_FAILED);
        }
        return;
    }
    if (fromFacilitator && IsServer())
    {
        NetworkInfo(nullptr, "Connected to facilitator at %s\n", sender.ToString().c_str());
        return;
    }
    if (fromRelay && IsServer())
    {
        if (!m_UseRelayServer)
        {
            ErrorString("Connected to proxy server but proxy support not enabled.");
            return;
        }
        m_ScratchStream.Reset();
        m_ScratchStream.Write((uint8_t)ID_PROXY_SERVER_INIT);
        m_ScratchStream.Write((int32_t)kRelayProtocolVersion);
        if (!m_Peer->Send(&m_ScratchStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_RelayServerAddress))
            ErrorString("Failed to send server init to proxy server.");
        else
            NetworkInfo(nullptr, "Sending init req. to proxy server at %s", m_RelayServerAddress.ToString().c_str());
        return;
    }

    m_ScratchStream.Reset();
    SystemAddress destination = sender;
    if (m_UseRelayServer)
    {
        // The password travels in the clear (the protocol has no confidentiality) and is never logged.
        m_ScratchStream.Write((uint8_t)ID_PROXY_INIT_MESSAGE);
        m_ScratchStream.Write((int32_t)kRelayProtocolVersion);
        WriteRelayAddress(m_ScratchStream, m_ServerAddress);
        m_ScratchStream.WriteBit(!m_ServerPassword.empty());
        if (!m_ServerPassword.empty())
        {
            m_ScratchStream.Write((uint64_t)m_ServerPassword.size());
            m_ScratchStream.Write(m_ServerPassword.data(), (uint32_t)m_ServerPassword.size());
        }
        m_ScratchStream.WriteBit(m_NatEnabled);
        m_ScratchStream.Write((int32_t)kNetworkProtocolVersion);
        NetworkInfo(nullptr, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
        destination = m_RelayServerAddress;
    }
    else
    {
        m_ScratchStream.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
        m_ScratchStream.Write((int32_t)kNetworkProtocolVersion);
        m_ServerAddress = sender;
    }
    if (!m_Peer->Send(&m_ScratchStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, destination))
        ErrorString("Failed to send client init to server.");
    NetworkInfo(nullptr, "Connected to %s\n", sender.ToString().c_str());
}

void NetworkManager::OnConnectionFailed(uint8_t messageID)
{
    const SystemAddress& sender = m_Packet->systemAddress;
    switch (messageID)
    {
    case ID_CONNECTION_ATTEMPT_FAILED:
        ErrorString(Format("The connection request to %s failed. Are you sure the server can be connected to?", sender.ToString().c_str()).c_str());
        break;
    case ID_ALREADY_CONNECTED:
        NetworkError(nullptr,
                     "Failed to connect to %s because this system is already connected. This can occur when the network connection is "
                     "disconnected too quickly for the remote system to receive the disconnect notification, for example when using "
                     "Network.Disconnect(0).",
                     sender.ToString().c_str());
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        ErrorString("The system we attempted to connect to is not accepting new connections.");
        break;
    case ID_RSA_PUBLIC_KEY_MISMATCH:
        ErrorString("We preset an RSA public key which does not match what the system we connected to is using.");
        break;
    case ID_CONNECTION_BANNED:
        ErrorString("We are banned from the system we attempted to connect to.");
        break;
    default:
        if (sender == m_RelayServerAddress)
            ErrorString("The proxy server is using a password and has refused our connection because we did not set it correctly.");
        else
            ErrorString("The remote system is using a password and has refused our connection because we did not set the correct password.");
        break;
    }
    SendToAllNetworkViews(kConnectionAttemptFailed, messageID);
}

void NetworkManager::OnIncomingConnection()
{
    const SystemAddress& sender = m_Packet->systemAddress;
    // The connectivity tester reached this peer: it can be reached from outside.
    if (sender == m_TesterAddress)
    {
        if (m_Tester)
        {
            m_Tester->ReportReachable();
            m_TestResult = m_Tester->GetStatus();
        }
        return;
    }
    if (IsServer())
    {
        NetworkInfo(nullptr, "New connection established (%s)", sender.ToString().c_str());
        return;
    }
    m_Peer->CloseConnection(sender, true);
    NetworkError(nullptr, "New incoming connection but not a server.");
}

void NetworkManager::OnConnectionLost(uint8_t messageID)
{
    const SystemAddress sender = m_Packet->systemAddress;
    if (IsServer() && (sender == m_PreviousMasterServerAddress || sender == m_PreviousFacilitatorAddress))
        return;
    if (sender == m_TesterAddress)
        return;
    if (sender == m_FacilitatorAddress && IsServer())
    {
        if (ConnectTo(m_FacilitatorAddress, std::string()))
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            ErrorString(Format("Failed to reconnect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()).c_str());
        return;
    }
    // A client needs its facilitator only until the path is open (an attempt
    // still running reports its own failure): the server is still there.
    if (sender == m_FacilitatorAddress && !IsServer())
    {
        NetworkLog(nullptr, "Lost connection to NAT facilitator at %s", sender.ToString().c_str());
        return;
    }
    if (sender == m_RelayServerAddress)
    {
        NetworkLog(nullptr, "Lost connection to proxy server at %s", sender.ToString().c_str());
        if (IsClient())
            SendToAllNetworkViews(kDisconnectedFromServer, messageID);
        return;
    }
    if (IsServer())
    {
        NetworkInfo(nullptr, "A client has disconnected from this server. Player ID %d, IP %s", GetIndexFromSystemAddress(sender),
                    sender.ToString().c_str());
        MsgClientDidDisconnect(sender);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    ClientConnectionDisconnected(messageID);
}

void NetworkManager::OnNatResult(uint8_t messageID)
{
    const SystemAddress sender = m_Packet->systemAddress;
    RakNet::BitStream stream(m_Packet->data, m_Packet->length);
    stream.IgnoreBits(8);
    switch (messageID)
    {
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    {
        RakNetGUID target;
        stream.Read(target.g);
        if (messageID == ID_NAT_TARGET_NOT_CONNECTED)
            ErrorString(Format("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(), sender.ToString().c_str()).c_str());
        else
            ErrorString(Format("Connection to target %s lost\n", target.ToString().c_str()).c_str());
        SendToAllNetworkViews(kConnectionAttemptFailed, messageID);
        break;
    }
    case ID_NAT_PUNCHTHROUGH_FAILED:
    {
        bool initiator = false;
        stream.ReadBit(initiator);
        const std::string guid = m_Packet->guid.ToString();
        if (initiator)
        {
            ErrorString(Format("Initiating NAT punchthrough attempt to target %s failed\n", guid.c_str()).c_str());
            SendToAllNetworkViews(kConnectionAttemptFailed, messageID);
        }
        else
            ErrorString(Format("Receiving NAT punchthrough attempt from target %s failed\n", guid.c_str()).c_str());
        break;
    }
    default:
    {
        uint8_t initiator = 0;
        stream.Read(initiator);
        if (initiator != 0)
        {
            NetworkInfo(nullptr, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
            m_ServerAddress = sender;
            if (!ConnectTo(sender, m_ServerPassword))
                ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
        }
        else
            NetworkInfo(nullptr, "Successfully accepted NAT punchthrough connection from %s\n", sender.ToString().c_str());
        break;
    }
    }
}

void NetworkManager::OnPong()
{
    const SystemAddress sender = m_Packet->systemAddress;
    LogString(Format("Received pong from %s", sender.ToString().c_str()).c_str());
    if (!m_InternalConnectPending)
        return;
    m_InternalConnectPending = false;
    Connect(sender.ToString(false), sender.port, m_ServerPassword);
}

void NetworkManager::OnRelayRegistrationAnswer()
{
    const SystemAddress sender = m_Packet->systemAddress;
    if (!IsServer() || !IsRelayServer(sender))
    {
        NetworkError(nullptr, "Relay registration answer from %s, which is not the relay server in use, was ignored.", sender.ToString().c_str());
        return;
    }
    RakNet::BitStream stream(m_Packet->data, m_Packet->length);
    stream.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    if (!stream.Read(version) || !stream.Read(port))
    {
        DropMalformed(sender, ID_PROXY_SERVER_INIT);
        return;
    }
    NetworkLog(nullptr, "Proxy version %d", version);
    if (port != 0)
    {
        m_RelayPort = port;
        NetworkLog(nullptr, "Successfully initialized relay service from proxy server. Using port %u.", (unsigned)port);
        SendToAllNetworkViews(kServerInitialized, kRelayedServerPlayer);
    }
    else
    {
        NetworkLog(nullptr, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToAllNetworkViews(kServerInitialized, kUnassignedPlayer);
    }
}

void NetworkManager::OnRelayedMessage()
{
    const SystemAddress sender = m_Packet->systemAddress;
    // Only the relay server this server registered with speaks for relayed
    // clients; its address is configured, never taken from a message.
    if (!IsServer() || !IsRelayServer(sender))
    {
        NetworkError(nullptr, "Relayed message from %s, which is not the relay server in use, was ignored.", sender.ToString().c_str());
        return;
    }
    const uint8_t* data = m_Packet->data;
    const uint32_t length = m_Packet->length;
    uint8_t innerID = length > kRelayHeaderBytes ? data[kRelayHeaderBytes] : 0;
    if (innerID == ID_TIMESTAMP && length > kRelayHeaderBytes + kTimestampBytes)
        innerID = data[kRelayHeaderBytes + kTimestampBytes];

    m_ScratchStream.Reset();
    m_ScratchStream.Write(reinterpret_cast<const char*>(data), length);
    m_ScratchStream.IgnoreBits(8);
    SystemAddress client;
    if (length <= kRelayHeaderBytes || !ReadRelayAddress(m_ScratchStream, client))
        innerID = 0;

    switch (innerID)
    {
    case ID_RPC:
        RunRPCFrame(data + kRelayHeaderBytes, length - kRelayHeaderBytes, client, "Error receiving proxy RPC: %s");
        break;
    case ID_DISCONNECTION_NOTIFICATION:
        NetworkInfo(nullptr, "A proxied client has disconnected from this server. Player ID %d, IP %s", GetIndexFromSystemAddress(client),
                    client.ToString().c_str());
        MsgClientDidDisconnect(client);
        break;
    case ID_STATE_UPDATE:
    case ID_STATE_INITIAL:
        NetworkLog(nullptr, "State update from client %s, through proxy", client.ToString().c_str());
        MsgStateUpdate(client);
        break;
    case ID_REQUEST_CLIENT_INIT:
    {
        m_ScratchStream.IgnoreBits(8);
        int32_t relayVersion = 0;
        if (!m_ScratchStream.Read(relayVersion))
        {
            DropMalformed(client, ID_PROXY_MESSAGE);
            break;
        }
        NetworkLog(nullptr, "Proxy version %d", relayVersion);
        MsgNewConnection(client);
        break;
    }
    default:
        NetworkError(nullptr, "Unhandled relayed message %d from %s", innerID, sender.ToString().c_str());
        break;
    }
}

void NetworkManager::MsgNewConnection(const SystemAddress& relayedClient)
{
    const bool relayed = relayedClient != UNASSIGNED_SYSTEM_ADDRESS;
    const SystemAddress sender = m_Packet->systemAddress;
    const SystemAddress address = relayed ? relayedClient : sender;
    if (GetPlayerEntry(address) != nullptr)
    {
        NetworkError(nullptr, "A second initialization request from %s was ignored.", address.ToString().c_str());
        return;
    }
    int32_t version = 0;
    if (!m_ScratchStream.Read(version))
    {
        DropMalformed(address, relayed ? ID_PROXY_MESSAGE : ID_REQUEST_CLIENT_INIT);
        return;
    }
    const int32_t playerID = ++m_LastPlayerID;
    NetworkLog(nullptr, "Network protocol version %d connected", version);
    m_ScratchStream.Reset();

    PlayerTable player;
    player.playerID = playerID;
    player.initSlot = GetValidInitIndex();
    player.guidText = m_Packet->guid.ToString();
    player.peerAddress = address;
    player.viaRelay = relayed;
    if (relayed)
    {
        NetworkInfo(nullptr, "Registering new proxied client %s", address.ToString().c_str());
        m_ScratchStream.Write((uint8_t)ID_PROXY_SERVER_MESSAGE);
        WriteRelayAddress(m_ScratchStream, address);
    }
    m_Players.push_back(player);

    // The batches first, so that the count sent is the count the allocator granted.
    const uint32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    const int wanted = batchSize == 0 ? 0 : (m_MinFreeViewIDs - 1) / (int)batchSize + 1;
    std::vector<uint32_t> batches;
    for (int i = 0; i < wanted; ++i)
    {
        const int batch = m_ViewIDAllocator.AllocateBatch(playerID);
        if (batch < 0)
            break;
        batches.push_back((uint32_t)batch);
    }
    m_ScratchStream.Write((uint8_t)ID_CLIENT_INIT);
    m_ScratchStream.Write((int32_t)kNetworkProtocolVersion);
    m_ScratchStream.Write((int32_t)m_LocalPlayerID);
    m_ScratchStream.Write(playerID);
    m_ScratchStream.Write(batchSize);
    m_ScratchStream.Write((uint32_t)batches.size());
    for (uint32_t batch : batches)
        m_ScratchStream.Write(batch);
    NetworkLog(nullptr, "Allocated %d batches of size %d for player %d", (int)batches.size(), (int)batchSize, playerID);

    if (m_Peer->Send(&m_ScratchStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender))
        NetworkInfo(nullptr, "Sent initalization to player %d", playerID);
    else
        ErrorString("Failed to send initialization message to new client");
    const PlayerTable added = m_Players.back();
    SendRPCBuffer(added);
    SendToAllNetworkViews(kPlayerConnected, playerID);
}

void NetworkManager::MsgClientInit()
{
    const SystemAddress sender = m_Packet->systemAddress;
    const bool fromServer = m_UseRelayServer ? IsRelayServer(sender) : sender == m_ServerAddress;
    if (IsServer() || !fromServer)
    {
        NetworkError(nullptr, "Client initialization from %s, which is not the server, was ignored.", sender.ToString().c_str());
        return;
    }
    m_ScratchStream.Reset();
    m_ScratchStream.Write(reinterpret_cast<const char*>(m_Packet->data), m_Packet->length);
    m_ScratchStream.IgnoreBits(8);
    int32_t version = 0, serverPlayer = 0, localPlayer = 0;
    uint32_t batchSize = 0, count = 0;
    bool read = m_ScratchStream.Read(version) && m_ScratchStream.Read(serverPlayer) && m_ScratchStream.Read(localPlayer) &&
                m_ScratchStream.Read(batchSize) && m_ScratchStream.Read(count);
    // Every index must be there and usable before anything changes.
    read = read && count <= m_ScratchStream.GetNumberOfUnreadBits() / 32;
    std::vector<uint32_t> batches;
    for (uint32_t i = 0; read && i < count; ++i)
    {
        uint32_t batch = 0;
        read = m_ScratchStream.Read(batch) && (uint64_t)batch * batchSize + batchSize <= NetworkViewID::kAllocatedIDLimit;
        batches.push_back(batch);
    }
    if (!read)
    {
        DropMalformed(sender, ID_CLIENT_INIT);
        return;
    }

    m_LocalPlayerID = localPlayer;
    m_ViewIDAllocator.Clear(batchSize, (uint32_t)m_MinFreeViewIDs, serverPlayer, localPlayer);
    for (uint32_t batch : batches)
        m_ViewIDAllocator.FeedAvailableBatchOnClient(batch);
    // A client keeps exactly one record: its server's.
    PlayerTable server;
    server.playerID = serverPlayer;
    server.peerAddress = sender;
    m_Players.assign(1, server);
    m_PeerRole = kClient;
    m_SendGroupMask = 0xFFFFFFFFu;
    if (m_UseRelayServer)
        m_ServerAddress = m_RelayServerAddress;
    SendToAllNetworkViews(kConnectedToServer);
    NetworkInfo(nullptr, "Set player ID to %d\n", localPlayer);
}

void NetworkManager::MsgRemoveRPCs()
{
    const SystemAddress sender = m_Packet->systemAddress;
    RakNet::BitStream stream(m_Packet->data, m_Packet->length);
    stream.IgnoreBits(8);
    int32_t player = 0;
    NetworkViewID viewID = NetworkViewID::GetUnassigned();
    uint32_t groupMask = 0;
    if (!stream.Read(player) || !viewID.Read(stream) || !stream.Read(groupMask))
    {
        DropMalformed(sender, ID_REMOVE_RPCS);
        return;
    }
    // A client removes its own calls only: "all players" means its own.
    const int senderID = GetIndexFromSystemAddress(sender);
    if (senderID == kUnassignedPlayer || (player != -1 && player != senderID))
    {
        NetworkError(nullptr, "Remove RPCs command from %s for player %d, which is not the sender, was ignored.", sender.ToString().c_str(), player);
        return;
    }
    RemoveRPCs(senderID, viewID, groupMask);
}

void NetworkManager::MsgStateUpdate(const SystemAddress& sender)
{
    // The scratch stream holds the message at its id (after the relay header for a relayed one).
    uint8_t id = 0;
    double timestamp = -1.0;
    bool read = m_ScratchStream.Read(id);
    if (read && id == ID_TIMESTAMP)
    {
        RakNet::Time time = 0;
        read = m_ScratchStream.Read(time) && m_ScratchStream.Read(id);
        timestamp = (double)time / 1000.0;
    }
    NetworkViewID viewID = NetworkViewID::GetUnassigned();
    if (!read || (id != ID_STATE_UPDATE && id != ID_STATE_INITIAL) || !viewID.Read(m_ScratchStream))
    {
        DropMalformed(sender, read ? (int)id : (int)ID_STATE_UPDATE);
        return;
    }
    const int senderID = GetIndexFromSystemAddress(sender);
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkError(nullptr, "Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    if (senderID == kUnassignedPlayer || !MayReceiveFromPlayer(sender, (int)view->GetGroup()))
    {
        NetworkInfo(view, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n", viewID.ToString().c_str(),
                    (int)view->GetGroup());
        return;
    }
    if (IsClient())
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetworkError(nullptr, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        const bool fromServer = m_UseRelayServer ? IsRelayServer(sender) : sender == m_ServerAddress;
        if (!fromServer)
        {
            NetworkError(nullptr, "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                         sender.ToString().c_str());
            return;
        }
    }
    else if (view->GetOwnerAddress() != sender)
    {
        // A client speaks only for the views whose ids it was given.
        NetworkError(view, "State update for view '%s' from %s, which does not own it, was ignored.", viewID.ToString().c_str(),
                     sender.ToString().c_str());
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = senderID;
    info.viewID = viewID;
    view->Unpack(m_ScratchStream, info, id);
}
