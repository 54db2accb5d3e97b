#pragma once
// The master-server client (class 155, manager slot 14): a game server
// registers itself (one row of the master server's table named after its
// game type) over the network manager's peer, so that the master server
// sees its real address, and refreshes the row at the update rate while
// anything changed; a client queries the hosts of a game type over a
// private peer of its own. Outcomes reach scripts as
// "OnFailedToConnectToMasterServer", "OnDisconnectedFromMasterServer" and
// "OnMasterServerEvent" (NetworkUtility.h).
//
// The master server is untrusted: every message from it is bounds-checked
// and one that breaks its form is logged and changes nothing.
//
// Threads: main thread only (the player loop, after the network manager).

#include <ctime>
#include <string>
#include <vector>

#include "Platform/Net/LightweightDatabaseClient.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Runtime/GameManagers/GameManager.h"

// One registered host of a host-list reply.
struct HostData
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> IP;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// The bundle setting naming the master server's host (no default), resolved
// while the address has no IP.
extern const char* const kMasterServerHostKey;  // "ZuvevMasterServerHost"

class MasterServerInterface : public GlobalGameManager
{
public:
    static constexpr uint16_t kDefaultMasterServerPort = 23466;
    static constexpr int kDefaultUpdateRate = 10;
    enum { kRowCells = 8 };
    // Message ids of the master server, after the table-database plug-in's.
    static constexpr uint8_t kIdentifierAssigned = 200;
    static constexpr uint8_t kRedirect = 201;
    static constexpr uint8_t kText = 202;
    // The values of "OnMasterServerEvent".
    enum MasterServerEvent
    {
        kRegistrationFailedGameType = 0,
        kRegistrationFailedGameName = 1,
        kRegistrationFailedNoServer = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };

    MasterServerInterface(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 155; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void MainThreadCleanup() override;
    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;

    // Registers this game server; once its peer is connected to the master
    // server, else when the connection is accepted, with these values.
    // Ignored within 2 s of the last registration or update.
    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    // Sends the host's state when it changed (PopulateUpdate).
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    // Repeats the last query.
    void QueryHostList();
    const std::vector<HostData>& PollHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    void Disconnect();
    // One message of the master server (from either peer).
    void ProcessPacket(Packet* packet);
    // Refreshes the eight row cells; true when any value changed.
    bool PopulateUpdate();

    // Settings.
    const SystemAddress& GetMasterServerAddress() const { return m_MasterServerID; }
    void SetMasterServerAddress(const SystemAddress& address) { m_MasterServerID = address; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_IsDedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_IsDedicatedServer = dedicated; }

    int GetHostID() const { return m_HostID; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_PendingRegister; }
    bool IsQueryPending() const { return m_PendingQuery; }
    const DatabaseCellUpdate* GetRowData() const { return m_RowData; }
    RakPeerInterface& GetPrivatePeer() { return *m_Peer; }

    // The wall clock of the 2, update-rate and 20 s rules (null: the C
    // library's time).
    typedef time_t (*WallClock)();
    void SetWallClock(WallClock clock) { m_WallClock = clock; }

private:
    void ClientConnect();
    bool CheckServerConnection();
    void ServerConnect();
    void ResolveMasterServerAddress();
    void SendRow(bool withRowId);
    void ReceiveHostList(Packet& packet);
    time_t Now() const { return m_WallClock != nullptr ? m_WallClock() : std::time(nullptr); }

    RakPeerInterface* m_Peer = nullptr;
    LightweightDatabaseClient m_DatabaseClient;
    LightweightDatabaseClient* m_RegistrationClient = nullptr;
    bool m_PendingRegister = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_HostID = -1;
    bool m_Registered = false;
    time_t m_LastHostUpdateTime = 0;
    SystemAddress m_MasterServerID;
    uint8_t m_Version[3] = {2, 0, 0};
    int32_t m_UpdateRate = kDefaultUpdateRate;
    DatabaseCellUpdate m_RowData[kRowCells];
    bool m_IsDedicatedServer = false;
    time_t m_LastHostListRequest = 0;
    WallClock m_WallClock = nullptr;
    // Set while the private peer's packets are handled.
    bool m_HandlingPrivatePeer = false;
};

// The manager of slot 14: GetMasterServerInterface when it must exist.
MasterServerInterface* GetMasterServerInterfacePtr();
MasterServerInterface& GetMasterServerInterface();

void RegisterClass_MasterServerInterface();
