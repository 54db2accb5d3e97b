#include "Runtime/Network/NetworkManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char kRequestBatchRPC[] = "__RPCRequestViewIDBatch";
    const char kReceiveBatchRPC[] = "__RPCReceiveViewIDBatch";
    // An internal NAT probe without answer for this long has failed.
    const time_t kInternalConnectTimeoutSeconds = 6;
    // Affinity mask 2.
    const int kPingThreadProcessor = 1;

    SystemAddress AddressOf(uint32_t ip, uint16_t port)
    {
        SystemAddress address;
        address.binaryAddress = ip;
        address.port = port;
        return address;
    }

    // The managers alive, so that the layer's remote-call handlers find
    // theirs by peer (tests run two managers in one process). Never
    // destroyed: a manager may outlive the statics at exit.
    std::vector<NetworkManager*>& Managers()
    {
        static std::vector<NetworkManager*>* s_Managers = new std::vector<NetworkManager*>();
        return *s_Managers;
    }

    // The script methods marked RPC seen so far, with their handler; also never destroyed.
    std::vector<std::pair<std::string, RPCFunction>>& ScriptRPCs()
    {
        static auto* s_ScriptRPCs = new std::vector<std::pair<std::string, RPCFunction>>();
        return *s_ScriptRPCs;
    }
}

NetworkManager::NetworkManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Peer = RakNetworkFactory::GetRakPeerInterface();
    Managers().push_back(this);
    m_Peer->RegisterAsRemoteProcedureCall(kReceiveBatchRPC, &RPCReceiveViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall(kRequestBatchRPC, &RPCRequestViewIDBatch);
    RegisterRPC(kNetworkDestroyRPC, &RPCNetworkDestroy);
    RegisterRPC(kNetworkInstantiateRPC, &RPCNetworkInstantiate);
    for (const auto& rpc : ScriptRPCs())
        RegisterRPC(rpc.first.c_str(), rpc.second);
    m_Peer->SetOccasionalPing(true);
    Disconnect(0, true);
    m_FacilitatorAddress = AddressOf(0, kDefaultFacilitatorPort);
    m_TesterAddress = AddressOf(0, kDefaultTesterPort);
    m_RelayServerAddress = AddressOf(0, kDefaultRelayPort);
}

NetworkManager::~NetworkManager()
{
    // MainThreadCleanup normally ran; an object destroyed without it still frees its peer.
    m_PingThread.WaitForExit();
    ReleasePendingPings();
    if (m_Peer != nullptr)
        RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    std::vector<NetworkManager*>& managers = Managers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

Object* NetworkManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<NetworkManager>(label, mode); }

void NetworkManager::RegisterClass() { RegisterManagerClass<NetworkManager, GlobalGameManager>("NetworkManager"); }

void NetworkManager::InitializeClass() {}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab", kHideInEditorMask);
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

void NetworkManager::Reset()
{
    GlobalGameManager::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0F;
    m_AssetToPrefab.clear();
}

void NetworkManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    m_PrefabToAsset.clear();
    // In key order: a prefab listed twice keeps its first GUID.
    for (const auto& entry : m_AssetToPrefab)
        m_PrefabToAsset.insert(std::make_pair(entry.second, entry.first));
}

void NetworkManager::ReleasePendingPings()
{
    for (Ping* ping : m_PendingPings)
        ping->Release();
    m_PendingPings.clear();
}

void NetworkManager::MainThreadCleanup()
{
    m_Tester.reset();
    ReleasePendingPings();
    if (m_Peer != nullptr)
    {
        RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
        m_Peer = nullptr;
    }
    for (List<ListNode<NetworkView>>* list : {&m_SyncedViews, &m_NonSyncedViews, &m_AllViews})
        while (!list->empty())
            List<ListNode<NetworkView>>::erase(list->front());
    GlobalGameManager::MainThreadCleanup();
}

bool NetworkManager::InitializeServer(int connections, int port, const char* bindAddress, bool useNat)
{
    // The facilitator's connection comes on top of the clients'.
    const int peers = connections + (useNat ? 1 : 0);
    if (connections < 0 || peers > 0xFFFF || port < 0 || port > 0xFFFF)
    {
        NetworkError(this, "Cannot start a server for %d connections on port %d", connections, port);
        return false;
    }
    if (!m_Peer->Startup((unsigned short)peers, 1, (unsigned short)port, bindAddress))
    {
        NetworkError(this, "Failed to initialize network interface. Is the listen port already in use?");
        return false;
    }
    if (useNat)
    {
        EnableNat();
        if (m_FacilitatorAddress.binaryAddress == 0 || !ConnectTo(m_FacilitatorAddress, std::string()))
            ErrorString(Format("Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()).c_str());
    }
    m_PeerRole = kServer;
    m_LocalPlayerID = 0;
    m_SendGroupMask = 0xFFFFFFFFu;
    m_MaxConnections = connections;
    m_ViewIDAllocator.Clear(m_ViewIDAllocator.GetBatchSize(), (uint32_t)m_MinFreeViewIDs, 0, 0);
    NetworkInfo(this, "Running as server. Player ID is 0.");
    return true;
}

int NetworkManager::ConnectToServer(const char* host, int port, const std::string& password)
{
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 1, 0))
    {
        NetworkError(this, "Failed to initialize network interface.");
        return -3;
    }
    return Connect(host != nullptr ? host : "", port, password);
}

int NetworkManager::ConnectToServerByGUID(const std::string& guid, const std::string& password)
{
    RakNetGUID target;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = guid.empty() ? 0 : std::strtoull(guid.c_str(), &end, 10);
    if (guid.empty() || guid[0] < '0' || guid[0] > '9' || errno != 0 || end == nullptr || *end != '\0' || value == UNASSIGNED_RAKNET_GUID.g)
    {
        NetworkError(this, "Cannot connect by GUID: '%s' is not a GUID", guid.c_str());
        return -3;
    }
    target.g = value;
    // The facilitator's connection and the server's.
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 1, 0))
    {
        NetworkError(this, "Failed to initialize network interface.");
        return -3;
    }
    if (m_FacilitatorAddress.binaryAddress == 0 || !ConnectTo(m_FacilitatorAddress, std::string()))
    {
        ErrorString(Format("Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()).c_str());
        return -3;
    }
    EnableNat();
    m_NatTargetGUID = target;
    if (!password.empty())
        m_ServerPassword = password;
    NetworkInfo(this, "Running as client. No player ID set yet.");
    return 0;
}

bool NetworkManager::ConnectToServerInternally(const std::vector<std::string>& hosts, int port, const std::string& password)
{
    if (port <= 0 || port > 0xFFFF || (!m_Peer->IsActive() && !m_Peer->Startup(1, 1, 0)))
    {
        NetworkError(this, "Failed to initialize network interface.");
        return false;
    }
    bool pinged = false;
    for (const std::string& host : hosts)
        pinged = m_Peer->Ping(host.c_str(), (unsigned short)port, true) || pinged;
    if (!pinged)
    {
        NetworkError(this, "Unable to connect internally to NAT target(s), no address could be pinged.");
        return false;
    }
    m_ServerPassword = password;
    m_InternalConnectPending = true;
    m_InternalConnectStart = WallClockNow();
    return true;
}

void NetworkManager::EnableNat()
{
    m_NatEnabled = true;
    m_Peer->AttachPlugin(&m_NatClient);
}

void NetworkManager::DisableNat()
{
    m_NatEnabled = false;
    m_Peer->DetachPlugin(&m_NatClient);
}

int NetworkManager::Connect(const std::string& host, int port, const std::string& password)
{
    if (m_NatEnabled)
        DisableNat();
    if (m_UseRelayServer)
    {
        if (m_RelayServerAddress.binaryAddress == 0)
        {
            char ip[16] = {};
            if (m_DefaultRelayHost.empty() || !SocketLayer::DomainNameToIP(m_DefaultRelayHost.c_str(), ip) ||
                !m_RelayServerAddress.SetBinaryAddress(ip))
                ErrorString("Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");
        }
        if (!ConnectTo(m_RelayServerAddress, m_RelayServerPassword))
        {
            ErrorString(Format("Failed to connect to proxy server at %s\n", m_RelayServerAddress.ToString().c_str()).c_str());
            return -2;
        }
        NetworkInfo(this, "Sent connect request to proxy at %s\n", m_RelayServerAddress.ToString().c_str());
        m_ServerAddress.SetBinaryAddress(host.c_str());
        m_ServerAddress.port = (uint16_t)port;
        if (!password.empty())
            m_ServerPassword = password;
    }
    else
    {
        if (port < 0 || port > 0xFFFF ||
            !m_Peer->Connect(host.c_str(), (unsigned short)port, password.data(), (int)password.size(), kConnectAttempts, kConnectAttemptIntervalMS))
        {
            ErrorString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
            return -3;
        }
    }
    NetworkInfo(this, "Running as client. No player ID set yet.");
    return 0;
}

bool NetworkManager::ConnectTo(const SystemAddress& address, const std::string& password)
{
    return m_Peer->Connect(address.ToString(false).c_str(), address.port, password.empty() ? nullptr : password.data(), (int)password.size(),
                           kConnectAttempts, kConnectAttemptIntervalMS);
}

void NetworkManager::Disconnect(int timeoutMS, bool resetSecurity)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        masterServer->UnregisterHost();
        masterServer->Disconnect();
    }
    m_Peer->Shutdown(timeoutMS > 0 ? (unsigned)timeoutMS : 0u);
    if (m_PeerRole == kServer || m_PeerRole == kClient)
        SendToAllNetworkViews(kDisconnectedFromServer, ID_DISCONNECTION_NOTIFICATION);
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        SetIncomingPassword(std::string());
    }
    m_Players.clear();
    ClearRPCBuffer();
    m_PeerRole = kDisconnected;
    m_ProcessIncoming = true;
    m_SendGroupMask = 0;
    m_CurrentLevelPrefix = 0;
    ResetServerAddress();
    // Passwords stay in memory no longer than the connection.
    std::fill(m_ServerPassword.begin(), m_ServerPassword.end(), '\0');
    m_ServerPassword.clear();
    std::fill(m_RelayServerPassword.begin(), m_RelayServerPassword.end(), '\0');
    m_RelayServerPassword.clear();
    m_LocalPlayerID = kUnassignedPlayer;
    m_LastPlayerID = 0;
    m_LastSendTime = -1.0F;
    m_InternalConnectPending = false;
    m_UsedInitSlots.clear();
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->ClearInitStateAndOwner();
}

void NetworkManager::NetworkOnApplicationQuit()
{
    Disconnect(100, true);
    m_MinFreeViewIDs = 100;
    if (m_NatEnabled)
        DisableNat();
    m_FacilitatorAddress = AddressOf(0, kDefaultFacilitatorPort);
    m_TesterAddress = AddressOf(0, kDefaultTesterPort);
    m_Tester.reset();
    m_TestResult = -1;
    m_MaxConnections = 0;
    m_PingThread.WaitForExit();
    m_RelayServerAddress = AddressOf(0, kDefaultRelayPort);
    m_UseRelayServer = false;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.empty() ? nullptr : password.data(), (int)password.size());
}

bool NetworkManager::IsPasswordProtected() const
{
    int length = 0;
    m_Peer->GetIncomingPassword(nullptr, &length);
    return length != 0;
}

void NetworkManager::SwapFacilitatorID(const SystemAddress& address)
{
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (m_Peer->IsConnected(m_PreviousFacilitatorAddress) && !ConnectTo(m_FacilitatorAddress, std::string()))
        ErrorString("Internal problem connecting to new facilitator address");
}

void NetworkManager::HandlePacket(Packet* packet)
{
    if (packet == nullptr || packet->length == 0 || packet->data == nullptr)
        return;
    m_Packet = packet;
    uint8_t id = packet->data[0];
    if (id == ID_TIMESTAMP && packet->length >= 1 + sizeof(RakNet::Time) + 1)
        id = packet->data[1 + sizeof(RakNet::Time)];
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (masterServer != nullptr && packet->systemAddress == masterServer->GetMasterServerAddress())
        masterServer->ProcessPacket(packet);
    else
        ProcessPacket(id);
    m_Packet = nullptr;
}

void NetworkManager::NetworkUpdate()
{
    m_Packet = nullptr;
    Packet* packet = m_ProcessIncoming ? m_Peer->ReceiveIgnoreRPC() : nullptr;

    if (m_InternalConnectPending && WallClockNow() - m_InternalConnectStart >= kInternalConnectTimeoutSeconds)
    {
        m_InternalConnectPending = false;
        NetworkError(this, "Unable to connect internally to NAT target(s), no response.");
        SendToAllNetworkViews(kConnectionAttemptFailed, -5);
    }

    if (m_Tester)
        m_TestResult = m_Tester->Update();

    if (!m_PendingPings.empty() && !m_PingThread.IsRunning())
    {
        // The queue's reference goes with the record to the thread.
        m_PingThread.WaitForExit();
        m_PingThread.SetName("Ping");
        m_PingThread.Run(&PingImpl, m_PendingPings.front(), 0, kPingThreadProcessor);
        m_PendingPings.pop_front();
    }

    while (packet != nullptr)
    {
        HandlePacket(packet);
        // The peer is gone when a script's callback shut the manager down.
        if (m_Peer == nullptr)
            return;
        m_Peer->DeallocatePacket(packet);
        packet = m_ProcessIncoming ? m_Peer->ReceiveIgnoreRPC() : nullptr;
    }

    if (!m_Peer->IsActive())
        return;

    TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? (float)time->GetRealtime() : 0.0F;
    // A send rate of 0 makes the interval infinite: nothing is ever sent.
    if (now > m_LastSendTime + 1.0F / m_Sendrate && !m_Players.empty())
    {
        SendViewStates();
        m_LastSendTime = now;
    }
    RakSleep(0);
}

void NetworkManager::SendViewStates()
{
    const SystemAddress own = m_Peer->GetInternalID();
    for (ListNode<NetworkView>& node : m_SyncedViews)
    {
        NetworkView* view = node.GetData();
        if ((m_SendGroupMask & (1u << (view->GetGroup() & 31u))) == 0)
            continue;
        if (IsClient())
        {
            if (view->GetOwnerAddress() == own)
                view->Send(m_ServerAddress, false);
        }
        else if (IsServer())
            view->SendToAllButOwner();
    }
}

int NetworkManager::GetValidInitIndex()
{
    for (size_t slot = 0; slot < m_UsedInitSlots.size(); ++slot)
        if (!m_UsedInitSlots.test(slot))
        {
            m_UsedInitSlots.set(slot, true);
            for (ListNode<NetworkView>& node : m_AllViews)
            {
                node.GetData()->SetInitState((int)slot, false);
                node.GetData()->SetScope((int)slot, true);
            }
            return (int)slot;
        }
    const size_t slot = m_UsedInitSlots.size();
    m_UsedInitSlots.resize(slot + 1, true);
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->SetScope((int)slot, true);
    return (int)slot;
}

void NetworkManager::MsgClientDidDisconnect(const SystemAddress& clientAddress)
{
    const int playerID = GetIndexFromSystemAddress(clientAddress);
    if (playerID == kUnassignedPlayer)
    {
        ErrorString("A client which was not in the connected player list disconnected. ???");
        return;
    }
    for (PlayerTable& player : m_Players)
        if (player.peerAddress == clientAddress)
            player.leaving = true;
    SendToAllNetworkViews(kPlayerDisconnected, playerID);
    // A script's callback may have changed the table: find the record again.
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
        if (it->peerAddress == clientAddress)
        {
            if (it->initSlot >= 0 && (size_t)it->initSlot < m_UsedInitSlots.size())
                m_UsedInitSlots.set((size_t)it->initSlot, false);
            m_ViewIDAllocator.ReleaseBatchesOf(it->playerID);
            m_Players.erase(it);
            break;
        }
}

void NetworkManager::ClientConnectionDisconnected(int reason)
{
    SendToAllNetworkViews(kDisconnectedFromServer, reason);
    m_PeerRole = kDisconnected;
    m_Players.clear();
}

int NetworkManager::GetIndexFromSystemAddress(const SystemAddress& address) const
{
    for (const PlayerTable& player : m_Players)
        if (player.peerAddress == address)
            return player.playerID;
    return kUnassignedPlayer;
}

PlayerTable* NetworkManager::GetPlayerEntry(const SystemAddress& address)
{
    for (PlayerTable& player : m_Players)
        if (player.peerAddress == address)
            return &player;
    return nullptr;
}

SystemAddress NetworkManager::GetSystemAddressFromIndex(int playerID) const
{
    for (const PlayerTable& player : m_Players)
        if (player.playerID == playerID)
            return player.peerAddress;
    return UNASSIGNED_SYSTEM_ADDRESS;
}

bool NetworkManager::MayReceiveFromPlayer(const SystemAddress& address, int group) const
{
    for (const PlayerTable& player : m_Players)
        if (player.peerAddress == address)
            return (player.receiveGroupMask & (1u << (group & 31))) != 0;
    return false;
}

bool NetworkManager::MaySendToPlayer(const SystemAddress& address, int group) const
{
    for (const PlayerTable& player : m_Players)
        if (player.peerAddress == address)
            return (player.sendGroupMask & (1u << (group & 31))) != 0;
    NetworkInfo(this, "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
    return false;
}

std::string NetworkManager::GetIPAddress(int playerID) const
{
    if (playerID == kRelayedServerPlayer && IsServer() && m_UseRelayServer)
        return m_RelayServerAddress.ToString(false);
    for (const PlayerTable& player : m_Players)
        if (player.playerID == playerID)
            return player.peerAddress.ToString(false);
    return std::string();
}

int NetworkManager::GetPort(int playerID) const
{
    if (playerID == kRelayedServerPlayer && IsServer() && m_UseRelayServer)
        return m_RelayPort;
    for (const PlayerTable& player : m_Players)
        if (player.playerID == playerID)
            return player.peerAddress.port;
    return 0;
}

std::string NetworkManager::GetGUID(int playerID) const
{
    if (playerID == kRelayedServerPlayer && IsServer() && m_UseRelayServer)
        return m_Peer->GetGuidFromSystemAddress(m_RelayServerAddress).ToString();
    for (const PlayerTable& player : m_Players)
        if (player.playerID == playerID)
            return player.guidText;
    return "0";
}

int NetworkManager::TestConnection(int kind)
{
    if (m_Tester && m_Tester->GetTestKind() != ConnectionTester::kNoTest)
        return m_TestResult;
    // The old tester and its peer go before the new one starts.
    m_Tester.reset();
    m_Tester.reset(new ConnectionTester(*this, m_TesterAddress, kind, m_WallClock));
    m_TestResult = m_Tester->GetStatus();
    return m_TestResult;
}

Ping* NetworkManager::QueuePing(const std::string& address)
{
    Ping* ping = new Ping(address, 2);
    m_PendingPings.push_back(ping);
    return ping;
}

int NetworkManager::GetPort() const { return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0; }

std::string NetworkManager::GetGUID() const { return m_Peer->GetMyGUID().ToString(); }

std::string NetworkManager::GetExternalIP() const
{
    const SystemAddress external = m_Peer->GetExternalID(UNASSIGNED_SYSTEM_ADDRESS);
    return external == UNASSIGNED_SYSTEM_ADDRESS ? std::string() : external.ToString(false);
}

int NetworkManager::GetExternalPort() const
{
    const SystemAddress external = m_Peer->GetExternalID(UNASSIGNED_SYSTEM_ADDRESS);
    return external == UNASSIGNED_SYSTEM_ADDRESS ? 0 : external.port;
}

SystemAddress NetworkManager::GetPlayerAddress() const { return m_Peer->GetInternalID(); }

NetworkView* NetworkManager::FindView(const NetworkViewID& viewID)
{
    for (List<ListNode<NetworkView>>* list : {&m_SyncedViews, &m_NonSyncedViews})
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData()->GetViewID() == viewID)
                return node.GetData();
    return nullptr;
}

NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID)
{
    if (NetworkView* view = FindView(viewID))
        return view;
    ErrorString(Format("View ID %s not found during lookup. Strange behaviour may occur", viewID.ToString().c_str()).c_str());
    return nullptr;
}

NetworkViewID NetworkManager::AllocateSceneViewID()
{
    uint32_t highest = 0;
    for (ListNode<NetworkView>& node : m_AllViews)
    {
        const NetworkViewID& id = node.GetData()->GetViewID();
        if (id.IsSceneID() && id.m_ID > highest)
            highest = id.m_ID;
    }
    NetworkViewID id;
    id.SetSceneID(highest + 1);
    return id;
}

NetworkViewID NetworkManager::ValidateSceneViewID(NetworkView* view, const NetworkViewID& viewID)
{
    bool valid = viewID.IsSceneID() && viewID.m_ID >= 1 && viewID.CanWrite();
    for (List<ListNode<NetworkView>>* list : {&m_SyncedViews, &m_NonSyncedViews})
        for (ListNode<NetworkView>& node : *list)
            if (valid && node.GetData() != view && node.GetData()->GetViewID() == viewID)
                valid = false;
    if (valid)
        return viewID;
    LogString(Format("Fixing invalid scene view ID %s", viewID.ToString().c_str()).c_str());
    return AllocateSceneViewID();
}

bool NetworkManager::WasViewIdAllocatedByMe(const NetworkViewID& viewID) const
{
    return m_ViewIDAllocator.FindOwner(viewID) == m_LocalPlayerID;
}

int NetworkManager::GetNetworkViewIDOwner(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }

void NetworkManager::RegisterScriptRPC(const char* name, RPCFunction function)
{
    for (const auto& rpc : ScriptRPCs())
        if (rpc.first == name)
            return;
    ScriptRPCs().emplace_back(name, function);
    for (NetworkManager* manager : Managers())
        manager->RegisterRPC(name, function);
}

NetworkManager* NetworkManager::FindByPeer(RakPeerInterface* peer)
{
    for (NetworkManager* manager : Managers())
        if (manager->m_Peer == peer)
            return manager;
    return nullptr;
}

void NetworkManager::RPCRequestViewIDBatch(RPCParameters* parameters)
{
    if (NetworkManager* manager = FindByPeer(parameters->recipient))
        manager->SendViewIDBatch(parameters->sender);
}

void NetworkManager::RPCReceiveViewIDBatch(RPCParameters* parameters)
{
    if (NetworkManager* manager = FindByPeer(parameters->recipient))
        manager->ReceiveViewIDBatch(*parameters);
}

NetworkViewID NetworkManager::AllocateViewID()
{
    NetworkViewIDAllocator& allocator = m_ViewIDAllocator;
    if (IsServer())
        while (allocator.CountAvailableIDs() < allocator.GetMinAvailable())
            if (!allocator.AllocateOwnBatchOnServer())
                break;
    const NetworkViewID id = allocator.AllocateViewID();
    const uint64_t coming = (uint64_t)allocator.CountAvailableIDs() + (uint64_t)allocator.GetPendingRequests() * allocator.GetBatchSize();
    if (IsClient() && coming < allocator.GetMinAvailable())
    {
        if (m_Peer->RPC(kRequestBatchRPC, nullptr, 0, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, nullptr))
        {
            allocator.AddPendingRequest();
            NetworkLog(this, "Requested a view ID batch from the server, %u IDs left", allocator.CountAvailableIDs());
        }
        else
            NetworkError(this, "Failed to request a view ID batch from the server");
    }
    if (id == NetworkViewID::GetUnassigned())
        NetworkError(this, "No view IDs are left to allocate; more have been asked for. Try again once they arrive.");
    return id;
}

void NetworkManager::SendViewIDBatch(const SystemAddress& caller)
{
    const PlayerTable* player = IsServer() ? GetPlayerEntry(caller) : nullptr;
    if (player == nullptr)
    {
        NetworkError(this, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // At most a few outstanding batches a player: the allocator refuses more (and logs it).
    const int batch = m_ViewIDAllocator.AllocateBatch(player->playerID);
    if (batch < 0)
        return;
    RakNet::BitStream answer;
    answer.Write((uint32_t)batch);
    const bool sent = player->viaRelay
                          ? m_Peer->RPC(kReceiveBatchRPC, (const char*)answer.GetData(), answer.GetNumberOfBitsUsed(), HIGH_PRIORITY, RELIABLE_ORDERED,
                                        0, m_RelayServerAddress, nullptr, player->peerAddress)
                          : m_Peer->RPC(kReceiveBatchRPC, (const char*)answer.GetData(), answer.GetNumberOfBitsUsed(), HIGH_PRIORITY, RELIABLE_ORDERED,
                                        0, caller, nullptr);
    if (sent)
        NetworkLog(this, "Sent batch %d of size %d to %d\n", batch, (int)m_ViewIDAllocator.GetBatchSize(), player->playerID);
    else
        NetworkError(this, "Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatch(RPCParameters& parameters)
{
    RakNet::BitStream input(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    const bool fromServer = parameters.sender == m_ServerAddress;
    if (parameters.numberOfBitsOfData < 32 || !input.Read(batch) || !fromServer || !m_ViewIDAllocator.FeedAvailableBatchOnClient(batch))
    {
        NetworkError(this, "Failed receiving RPC batch index");
        return;
    }
    m_ViewIDAllocator.RemovePendingRequest();
}

void NetworkManager::Log(int minimumLevel, bool error, const Object* context, const char* format, va_list args) const
{
    if (m_DebugLevel < minimumLevel)
        return;
    char text[2048];
    std::vsnprintf(text, sizeof(text), format, args);
    DebugStringToFile(text, 0, __FILE__, __LINE__, error ? kError : kLog, context != nullptr ? context->GetInstanceID() : 0);
}

#define NETWORK_LOG_AT(name, level, error)                                      \
    void NetworkManager::name(const Object* context, const char* format, ...) const \
    {                                                                           \
        va_list args;                                                           \
        va_start(args, format);                                                 \
        Log(level, error, context, format, args);                               \
        va_end(args);                                                           \
    }
NETWORK_LOG_AT(NetworkError, 0, true)
NETWORK_LOG_AT(NetworkWarning, 0, true)
NETWORK_LOG_AT(NetworkInfo, 1, false)
NETWORK_LOG_AT(NetworkLog, 2, false)
#undef NETWORK_LOG_AT

NetworkManager* GetNetworkManagerPtr() { return GetManagerPtrFromContextOfType<NetworkManager>(ManagerContext::kNetworkManager); }

NetworkManager& GetNetworkManager() { return GetManagerFromContextOfType<NetworkManager>(ManagerContext::kNetworkManager); }

void RegisterClass_NetworkManager()
{
    RegisterInitializeClassCallback(NetworkManager::GetClassIDStatic(), &NetworkManager::RegisterClass, &NetworkManager::InitializeClass, nullptr,
                                    nullptr);
}
