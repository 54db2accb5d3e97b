#pragma once
// The global manager of legacy multiplayer networking (class 149, manager
// slot 13): the one peer of the process, the table of connected players, the
// view-id allocator, the lists of network views and the relay and NAT
// settings. Every frame NetworkUpdate drains the peer's packets into the
// message dispatcher (NetworkMessageDispatch.cpp) and, at the send rate, has
// every synchronised view send its state; all script notifications of
// connection events leave from here (NetworkUtility.h). Remote calls, the
// server's call buffer and network destruction are in NetworkRPC.cpp, network
// instantiation in NetworkInstantiate.cpp.
//
// Every peer on the other side is untrusted: an engine message that breaks
// its layout drops the sender ("Dropped connection to %s: malformed message
// %d" in the engine log) as a disconnect would; messages from senders that
// may not send them are logged and ignored. Passwords are never logged and
// are forgotten at Disconnect; the protocol has no confidentiality.
//
// Threads: main thread only (the player loop).

#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/NatPunchthroughClient.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_bitset.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsGUID.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/ZuvevGUID.h"

class ConnectionTester;
class NetworkView;
class Ping;
struct Quaternionf;
struct Vector3f;
namespace Zuvev
{
    class GameObject;
}

// The engine's own message ids, after the layer's.
enum NetworkMessageID : uint8_t
{
    ID_STATE_UPDATE = 127,
    ID_STATE_INITIAL = 128,
    ID_CLIENT_INIT = 129,
    ID_REMOVE_RPCS = 130,
    ID_REQUEST_CLIENT_INIT = 131,
    ID_PROXY_INIT_MESSAGE = 132,
    ID_PROXY_CLIENT_MESSAGE = 133,
    ID_PROXY_SERVER_MESSAGE = 134,
    ID_PROXY_MESSAGE = 135,
    ID_PROXY_SERVER_INIT = 136,
};

// One connected player; the server keeps one per client, a client one for its server.
struct PlayerTable
{
    int32_t playerID = -1;
    int32_t initSlot = 0;
    SystemAddress peerAddress;
    uint32_t receiveGroupMask = 0xFFFFFFFFu;
    uint32_t sendGroupMask = 0xFFFFFFFFu;
    bool leaving = false;
    bool viaRelay = false;
    std::string guidText;
};

// One remote call the server remembers for players who connect later.
struct RPCMsg
{
    std::string procedureName;
    // All zero for an instantiation.
    NetworkViewID viewID;
    int32_t senderIndex;
    uint32_t callGroup;
    // A copy of the call's argument data, in whole bytes.
    std::vector<uint8_t> argumentData;
};

// Handed to scripts with synchronised state and remote calls.
struct NetworkMessageInfo
{
    double timestamp;
    int32_t sender;
    NetworkViewID viewID;
};

class NetworkManager : public GlobalGameManager
{
public:
    enum Role
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2,
    };
    // The player id of a peer that is not connected, and of an unknown owner.
    static constexpr int kUnassignedPlayer = -1;
    // The server as seen through the relay server.
    static constexpr int kRelayedServerPlayer = -2;
    static constexpr int kNetworkProtocolVersion = 1;
    static constexpr int kRelayProtocolVersion = 1;
    static constexpr uint16_t kDefaultFacilitatorPort = 50005;
    static constexpr uint16_t kDefaultTesterPort = 10737;
    static constexpr uint16_t kDefaultRelayPort = 10746;
    static constexpr int kConnectAttempts = 12;
    static constexpr int kConnectAttemptIntervalMS = 500;
    static constexpr char kNetworkDestroyRPC[] = "__RPCNetworkDestroy";
    static constexpr char kNetworkInstantiateRPC[] = "__RPCNetworkInstantiate";
    // The component index of an instantiation that clones the whole prefab.
    static constexpr uint8_t kWholePrefab = 255;

    NetworkManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~NetworkManager() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 149; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;
    // The send pass NetworkUpdate runs at the send rate: a client sends the
    // states of the synchronised views it owns to its server, a server every
    // view's to each player but its owner, in the groups of the send mask.
    void SendViewStates();
    // The message buffer every view's state send packs into (main thread,
    // one send at a time): it keeps its capacity from view to view.
    RakNet::BitStream& GetStateMessageScratch() { return m_StateMessageScratch; }

    // Starting a peer (nothing in the game asks for these): a server on the
    // port (0: any free one) for that many clients, bound to bindAddress
    // (null: every interface); a client connecting to host and port. False
    // when the peer cannot start; ConnectToServer answers as Connect does.
    // A server with useNat also connects to the facilitator (which takes no
    // client's place), so that clients can reach it by its GUID.
    bool InitializeServer(int connections, int port, const char* bindAddress = nullptr, bool useNat = false);
    int ConnectToServer(const char* host, int port, const std::string& password);
    // A client reaching a server behind a NAT by its GUID (as GetGUID gives
    // it): connects to the facilitator, which opens the path (OpenNAT) once
    // the connection is accepted; punched through, the client connects on
    // it. 0 started, -3 the layer refused or the GUID is not one.
    int ConnectToServerByGUID(const std::string& guid, const std::string& password);
    // The internal NAT probe: pings the server at each of its internal
    // hosts; the first pong connects there (Connect). Without one within
    // 6 s of the wall clock, "OnFailedToConnect" -5. False when no ping left.
    bool ConnectToServerInternally(const std::vector<std::string>& hosts, int port, const std::string& password);
    bool IsInternalConnectPending() const { return m_InternalConnectPending; }
    // The wall clock of the internal probe's timeout (null: the C library's time).
    typedef time_t (*WallClock)();
    void SetWallClock(WallClock clock) { m_WallClock = clock; }
    // The punch-through plug-in, attached to the peer while NAT is in use.
    NatPunchthroughClient& GetNatPunchthroughClient() { return m_NatClient; }

    // Connects to a server, through the relay when it is in use: 0 started,
    // -2 the relay server cannot be reached, -3 the layer refused.
    int Connect(const std::string& host, int port, const std::string& password);
    // Closes everything (timeout in ms: how long the peer may take to tell
    // the others) and returns to the disconnected state.
    void Disconnect(int timeoutMS, bool resetSecurity);

    bool IsServer() const { return m_PeerRole == kServer; }
    bool IsClient() const { return m_PeerRole == kClient; }
    int GetPeerRole() const { return m_PeerRole; }
    RakPeerInterface& GetPeer() { return *m_Peer; }
    int GetPlayerID() const { return m_LocalPlayerID; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    float GetLastSendTime() const { return m_LastSendTime; }
    int GetMaxConnections() const { return m_MaxConnections; }
    bool GetUseNat() const { return m_NatEnabled; }
    int GetConnectionCount() const { return (int)m_Players.size(); }
    void SetIncomingPassword(const std::string& password);
    bool IsPasswordProtected() const;
    void SetMinimumAllocatableViewIDs(int count) { m_MinFreeViewIDs = count; }
    int GetMinimumAllocatableViewIDs() const { return m_MinFreeViewIDs; }
    uint32_t GetCurrentLevelPrefix() const { return m_CurrentLevelPrefix; }
    uint32_t GetSendGroupMask() const { return m_SendGroupMask; }
    bool GetProcessIncoming() const { return m_ProcessIncoming; }
    void SetProcessIncoming(bool process) { m_ProcessIncoming = process; }
    const SystemAddress& GetServerAddress() const { return m_ServerAddress; }

    // The relay server: all traffic of this peer goes through it while in use.
    void SetUseRelayServer(bool use) { m_UseRelayServer = use; }
    bool GetUseRelayServer() const { return m_UseRelayServer; }
    void SetRelayServerAddress(const SystemAddress& address) { m_RelayServerAddress = address; }
    const SystemAddress& GetRelayServerAddress() const { return m_RelayServerAddress; }
    void SetRelayServerPassword(const std::string& password) { m_RelayServerPassword = password; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    // The host name resolved when the relay address is left at IP 0 (a bundle
    // setting without default).
    void SetDefaultRelayHost(const std::string& host) { m_DefaultRelayHost = host; }
    void SetFacilitatorAddress(const SystemAddress& address) { m_FacilitatorAddress = address; }
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SwapFacilitatorID(const SystemAddress& address);
    void SetOldMasterServerAddress(const SystemAddress& address) { m_PreviousMasterServerAddress = address; }

    // The connectivity tester (ConnectionTester.h): TestConnection starts a
    // test of that kind (1 NAT type, 2 reachability) against the tester's
    // address unless one is running, and answers the current result, which
    // each update refreshes (-1 until there is one).
    int TestConnection(int kind);
    int GetTestResult() const { return m_TestResult; }
    void SetConnectionTesterAddress(const SystemAddress& address) { m_TesterAddress = address; }
    const SystemAddress& GetConnectionTesterAddress() const { return m_TesterAddress; }
    // A round trip to an IPv4 address, measured on the ping thread one at a
    // time in queue order. The record comes with the caller's reference
    // (Release it) and the queue's.
    Ping* QueuePing(const std::string& address);
    size_t GetPendingPingCount() const { return m_PendingPings.size(); }
    bool IsPingThreadRunning() const { return m_PingThread.IsRunning(); }

    // Players.
    int GetIndexFromSystemAddress(const SystemAddress& address) const;
    PlayerTable* GetPlayerEntry(const SystemAddress& address);
    SystemAddress GetSystemAddressFromIndex(int playerID) const;
    bool MayReceiveFromPlayer(const SystemAddress& address, int group) const;
    bool MaySendToPlayer(const SystemAddress& address, int group) const;
    const std::vector<PlayerTable>& GetPlayerAddresses() const { return m_Players; }
    std::string GetIPAddress(int playerID) const;
    int GetPort(int playerID) const;
    std::string GetGUID(int playerID) const;
    int GetPort() const;
    std::string GetGUID() const;
    std::string GetExternalIP() const;
    int GetExternalPort() const;
    SystemAddress GetPlayerAddress() const;
    // Slots of the per-player initial-state bits (see NetworkView).
    size_t GetInitSlotCount() const { return m_UsedInitSlots.size(); }

    // Views and view ids.
    void AddNetworkView(ListNode<NetworkView>& node) { m_SyncedViews.push_back(node); }
    void AddNonSyncNetworkView(ListNode<NetworkView>& node) { m_NonSyncedViews.push_back(node); }
    void AddAllNetworkView(ListNode<NetworkView>& node) { m_AllViews.push_back(node); }
    NetworkView* ViewIDToNetworkView(const NetworkViewID& viewID);
    // The view with that id, or null, without a report.
    NetworkView* FindView(const NetworkViewID& viewID);
    NetworkViewID AllocateSceneViewID();
    NetworkViewID ValidateSceneViewID(NetworkView* view, const NetworkViewID& viewID);
    bool WasViewIdAllocatedByMe(const NetworkViewID& viewID) const;
    int GetNetworkViewIDOwner(const NetworkViewID& viewID) const;
    NetworkViewIDAllocator& GetViewIDAllocator() { return m_ViewIDAllocator; }
    // An allocated id of this peer's batches for a new view; the empty id
    // (logged) when none is left. Keeps the allocator's minimum in reach: a
    // server takes batches of its own, a client asks its server for one more
    // while the ids left and those it asked for fall short.
    NetworkViewID AllocateViewID();

    // The layer's clock in milliseconds; state messages carry it.
    RakNet::Time GetTimestamp() const { return RakNet::GetTime(); }

    // The prefabs remote instantiation may create, by asset GUID, and back.
    typedef std::map<ZuvevGUID, PPtr<Zuvev::GameObject>> AssetToPrefab;
    typedef std::map<PPtr<Zuvev::GameObject>, ZuvevGUID> PrefabToAsset;
    AssetToPrefab& GetAssetToPrefab() { return m_AssetToPrefab; }
    const PrefabToAsset& GetPrefabToAsset() const { return m_PrefabToAsset; }

    // Remote calls (NetworkRPC.cpp). A call's mode: bits 0 and 1 the
    // receivers (0 the server, 1 everybody but the sender, 2 everybody, 3 one
    // chosen player), bit 2 buffering on the server.
    void RegisterRPC(const char* name, RPCFunction function);
    // A script method's name, registered with every manager alive and every later one.
    static void RegisterScriptRPC(const char* name, RPCFunction function);
    // The manager whose peer received a call; null when none is alive.
    static NetworkManager* FindByPeer(RakPeerInterface* peer);
    // To every player but excluded that may get the group and is not leaving.
    void BroadcastRPC(const char* name, const RakNet::BitStream& arguments, PacketPriority priority, const SystemAddress& excluded,
                      const RakNet::Time* timestamp, uint32_t group);
    // The server's forwarding of a received call (nothing on a client).
    void PeformRPCRelayAll(const char* name, int mode, const NetworkViewID& viewID, uint32_t group, RakNet::Time timestamp,
                           const SystemAddress& sender, const RakNet::BitStream& arguments);
    void PerformRPCRelaySpecific(const char* name, const RakNet::BitStream& arguments, int targetPlayer);
    // The call buffer: kept on a server, replayed to every new player in order.
    void AddRPC(const char* name, int senderPlayer, const NetworkViewID& viewID, uint32_t group, const RakNet::BitStream& arguments);
    void SendRPCBuffer(const PlayerTable& player);
    // Calls of player (-1: all) and view (all zero: all) in the groups of the
    // mask; a client asks its server (130).
    void RemoveRPCs(int player, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<RPCMsg>& GetRPCBuffer() const { return m_RPCBuffer; }
    // Makes prefab (a game object of the prefab table, or one of its
    // components) here and on every peer at the position and rotation, its
    // views given ids of this peer's batches, so that this peer owns them; a
    // server keeps the call for later players. The clone here, or null
    // (logged, nothing sent) when no connection runs, the prefab is not in
    // the table, the group is past 31 or the ids ran out.
    Object* NetworkInstantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, uint32_t group);
    // The receiving side of an instantiation (NetworkInstantiate.cpp): the
    // clone, or null when the prefab is unknown or unusable (logged);
    // refused is set when the sender may not make it (nothing to forward).
    Object* NetworkInstantiateImpl(RakNet::BitStream& arguments, const SystemAddress& sender, RakNet::Time timestamp, bool* refused = nullptr);
    // Destroys a view's game object here and on every peer (the server
    // forwards a client's request); a client may destroy only the views it
    // allocated (others are refused, logged).
    void NetworkDestroy(const NetworkViewID& viewID);

    // Handles one packet of the peer as the receive loop does: its message
    // id (the byte after a time stamp when it has one), then the dispatcher
    // (or the master-server client for its server's packets).
    void HandlePacket(Packet* packet);

    // Logging gated by the debug level: errors at 0 and above, information
    // at 1, details at 2; a negative level silences all four.
    void NetworkError(const Object* context, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkWarning(const Object* context, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkInfo(const Object* context, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkLog(const Object* context, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    // Whether NetworkLog writes: hot paths test it before formatting its arguments.
    bool LogsDetails() const { return m_DebugLevel >= 2; }

private:
    // Message dispatch (NetworkMessageDispatch.cpp).
    void ProcessPacket(uint8_t messageID);
    void OnConnectionAccepted();
    void OnIncomingConnection();
    void OnConnectionLost(uint8_t messageID);
    void OnConnectionFailed(uint8_t messageID);
    void OnNatResult(uint8_t messageID);
    void OnPong();
    void OnRelayedMessage();
    void OnRelayRegistrationAnswer();
    void MsgNewConnection(const SystemAddress& relayedClient);
    void MsgClientInit();
    void MsgStateUpdate(const SystemAddress& sender);
    void MsgRemoveRPCs();
    void MsgClientDidDisconnect(const SystemAddress& clientAddress);
    void ClientConnectionDisconnected(int reason);
    // Drops a peer that broke the protocol, as a disconnect would.
    void DropMalformed(const SystemAddress& address, int messageID);
    void RunRPCFrame(const uint8_t* data, uint32_t length, const SystemAddress& sender, const char* errorFormat);

    int GetValidInitIndex();
    void ReleasePendingPings();
    bool IsRelayServer(const SystemAddress& address) const { return m_UseRelayServer && address == m_RelayServerAddress; }
    void ResetServerAddress() { m_ServerAddress = UNASSIGNED_SYSTEM_ADDRESS; }
    bool ConnectTo(const SystemAddress& address, const std::string& password);
    void EnableNat();
    void DisableNat();
    time_t WallClockNow() const { return m_WallClock != nullptr ? m_WallClock() : std::time(nullptr); }

    // The engine remote procedures of view-id batches.
    static void RPCRequestViewIDBatch(RPCParameters* parameters);
    static void RPCReceiveViewIDBatch(RPCParameters* parameters);
    void SendViewIDBatch(const SystemAddress& caller);
    static void RPCNetworkDestroy(RPCParameters* parameters);
    static void RPCNetworkInstantiate(RPCParameters* parameters);
    void ReceiveNetworkInstantiate(RPCParameters& parameters);
    // The instantiation of the arguments as senderID made it (this peer's own included).
    Object* InstantiateFromArguments(RakNet::BitStream& arguments, const SystemAddress& sender, int senderID, RakNet::Time timestamp, bool* refused);
    void ReceiveNetworkDestroy(RPCParameters& parameters);
    // One call to one player, through the relay server when it is relayed.
    bool SendRPCTo(const char* name, const uint8_t* data, uint32_t bits, PacketPriority priority, const PlayerTable& player,
                   const RakNet::Time* timestamp);
    void ClearRPCBuffer() { m_RPCBuffer.clear(); }
    void ReceiveViewIDBatch(RPCParameters& parameters);

    void Log(int minimumLevel, bool error, const Object* context, const char* format, va_list args) const;

    // Serialized.
    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0F;
    AssetToPrefab m_AssetToPrefab;

    RakPeerInterface* m_Peer = nullptr;
    int32_t m_PeerRole = kDisconnected;
    bool m_ProcessIncoming = true;
    int32_t m_LocalPlayerID = kUnassignedPlayer;
    int32_t m_LastPlayerID = 0;
    int32_t m_MinFreeViewIDs = 100;
    float m_LastSendTime = -1.0F;
    uint32_t m_CurrentLevelPrefix = 0;
    uint32_t m_SendGroupMask = 0;
    Packet* m_Packet = nullptr;
    RakNet::BitStream m_ScratchStream;
    RakNet::BitStream m_StateMessageScratch;
    SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    RakNetGUID m_NatTargetGUID;
    List<ListNode<NetworkView>> m_SyncedViews;
    List<ListNode<NetworkView>> m_NonSyncedViews;
    List<ListNode<NetworkView>> m_AllViews;
    std::vector<PlayerTable> m_Players;
    NetworkViewIDAllocator m_ViewIDAllocator;
    bool m_NatEnabled = false;
    NatPunchthroughClient m_NatClient;
    SystemAddress m_FacilitatorAddress;
    bool m_InternalConnectPending = false;
    time_t m_InternalConnectStart = 0;
    WallClock m_WallClock = nullptr;
    SystemAddress m_PreviousMasterServerAddress;
    SystemAddress m_PreviousFacilitatorAddress;
    dynamic_bitset m_UsedInitSlots;
    std::unique_ptr<ConnectionTester> m_Tester;
    int32_t m_TestResult = -1;
    SystemAddress m_TesterAddress;
    Thread m_PingThread;
    std::deque<Ping*> m_PendingPings;
    int32_t m_MaxConnections = 0;
    SystemAddress m_RelayServerAddress;
    bool m_UseRelayServer = false;
    std::string m_RelayServerPassword;
    uint16_t m_RelayPort = 0;
    std::string m_DefaultRelayHost;
    PrefabToAsset m_PrefabToAsset;
    std::vector<RPCMsg> m_RPCBuffer;

    friend class NetworkManagerTestAccess;
};

// The manager of slot 13: GetNetworkManager when it must exist.
NetworkManager* GetNetworkManagerPtr();
NetworkManager& GetNetworkManager();

void RegisterClass_NetworkManager();
