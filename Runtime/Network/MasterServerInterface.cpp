#include "Runtime/Network/MasterServerInterface.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Net/StringCompressor.h"
#include "Platform/Net/TableSerializer.h"
#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/Word.h"

const char* const kMasterServerHostKey = "ZuvevMasterServerHost";

using DataStructures::Table;

namespace
{
    constexpr time_t kRegistrationIntervalSeconds = 2;
    constexpr time_t kIdleQueryPeerSeconds = 20;
    constexpr unsigned kConnectAttempts = 12;
    constexpr unsigned kConnectIntervalMS = 500;
    constexpr unsigned kIPSlotSize = kIPTextSize;
    // Columns of a host-list row: the master server's own 0 to 3, the eight
    // row cells, the identifier text.
    constexpr unsigned kFirstCellColumn = 4;
    constexpr unsigned kIdentifierColumn = kFirstCellColumn + MasterServerInterface::kRowCells;

    enum RowCell
    {
        kCellNat,
        kCellGameName,
        kCellConnectedPlayers,
        kCellPlayerLimit,
        kCellPasswordProtected,
        kCellIPAddress,
        kCellPort,
        kCellComment,
    };
    struct CellDescription
    {
        const char* name;
        Table::ColumnType type;
    };
    const CellDescription kCells[MasterServerInterface::kRowCells] = {
        {"NAT", Table::NUMERIC},  {"Game name", Table::STRING}, {"Connected players", Table::NUMERIC}, {"Player limit", Table::NUMERIC},
        {"Password protected", Table::NUMERIC}, {"IP address", Table::BINARY}, {"Port", Table::NUMERIC}, {"Comment", Table::STRING},
    };

    // The network manager's logging, silent without one.
    void Info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void Info(const char* format, ...)
    {
        NetworkManager* manager = GetNetworkManagerPtr();
        if (manager == nullptr)
            return;
        char text[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        manager->NetworkInfo(nullptr, "%s", text);
    }

    void ReportAtErrorLevel(const char* text)
    {
        if (NetworkManager* manager = GetNetworkManagerPtr())
            manager->NetworkError(nullptr, "%s", text);
    }

    // A stored number as a count or port: out of range and NaN clamp, as a
    // master server's number is not trusted.
    int32_t ToInt(double value)
    {
        if (!(value == value))
            return 0;
        if (value <= -2147483648.0)
            return INT32_MIN;
        if (value >= 2147483647.0)
            return INT32_MAX;
        return (int32_t)value;
    }

    bool ReadInvertedAddress(RakNet::BitStream& in, SystemAddress& address)
    {
        uint32_t inverted = 0;
        uint16_t port = 0;
        if (!in.ReadBits(reinterpret_cast<uint8_t*>(&inverted), 32) || !in.Read(port))
            return false;
        address.binaryAddress = ~inverted;
        address.port = port;
        return true;
    }
}

MasterServerInterface::MasterServerInterface(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(RakNetworkFactory::GetRakPeerInterface()), m_RegistrationClient(new LightweightDatabaseClient())
{
    m_MasterServerID.binaryAddress = 0;
    m_MasterServerID.port = kDefaultMasterServerPort;
    for (int index = 0; index < kRowCells; ++index)
    {
        m_RowData[index].SetColumnName(kCells[index].name);
        m_RowData[index].columnType = kCells[index].type;
    }
    m_LastHostListRequest = Now();
}

MasterServerInterface::~MasterServerInterface()
{
    if (RakPeerInterface* peer = m_RegistrationClient->GetAttachedPeer())
        peer->DetachPlugin(m_RegistrationClient);
    delete m_RegistrationClient;
    if (m_Peer != nullptr)
        RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

Object* MasterServerInterface::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MasterServerInterface>(label, mode); }

void MasterServerInterface::RegisterClass() { RegisterManagerClass<MasterServerInterface, GlobalGameManager>("MasterServerInterface"); }

void MasterServerInterface::InitializeClass() {}

template<class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

void MasterServerInterface::MainThreadCleanup()
{
    if (m_Peer != nullptr)
    {
        RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
        m_Peer = nullptr;
    }
    GlobalGameManager::MainThreadCleanup();
}

void MasterServerInterface::ResolveMasterServerAddress()
{
    std::string host;
    GetBundleInfoValue(kMasterServerHostKey, host);
    ResolveAddress(m_MasterServerID, host.c_str(), "",
                   "Cannot resolve master server address, you must be connected to the internet before using it or set the address to something "
                   "accessible to you.");
}

void MasterServerInterface::ClientConnect()
{
    ResolveMasterServerAddress();
    // A peer still running from an earlier attempt is used as it is.
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 30, 0))
        SendToAllNetworkViews(kMasterServerConnectionAttemptFailed, -2);
    m_Peer->AttachPlugin(&m_DatabaseClient);
    const std::string host = m_MasterServerID.ToString(false);
    if (!m_Peer->Connect(host.c_str(), m_MasterServerID.port, nullptr, 0, kConnectAttempts, kConnectIntervalMS))
    {
        if (m_Peer->NumberOfConnections() >= m_Peer->GetMaximumNumberOfPeers() && m_Peer->IsActive())
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
        else
        {
            ErrorString("Internal error while attempting to connect to master server.");
            SendToAllNetworkViews(kMasterServerConnectionAttemptFailed, -3);
        }
    }
}

bool MasterServerInterface::CheckServerConnection()
{
    ResolveMasterServerAddress();
    RakPeerInterface& peer = GetNetworkManager().GetPeer();
    if (peer.IsConnected(m_MasterServerID) && peer.IsActive())
        return true;
    ServerConnect();
    return false;
}

void MasterServerInterface::ServerConnect()
{
    RakPeerInterface& peer = GetNetworkManager().GetPeer();
    const std::string host = m_MasterServerID.ToString(false);
    if (!peer.Connect(host.c_str(), m_MasterServerID.port, nullptr, 0, kConnectAttempts, kConnectIntervalMS))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        SendToAllNetworkViews(kMasterServerConnectionAttemptFailed, -5);
    }
    Info("Attempting to connect to master server at %s:%d", host.c_str(), (int)m_MasterServerID.port);
    m_PendingRegister = true;
}

void MasterServerInterface::SendRow(bool withRowId)
{
    m_RegistrationClient->UpdateRow(m_Version, m_GameType.c_str(), nullptr, RUM_UPDATE_EXISTING_ROW_OR_ADD, withRowId, (uint32_t)m_HostID, m_RowData,
                                    kRowCells, m_MasterServerID, false);
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    const time_t now = Now();
    if (m_PendingRegister || m_LastHostUpdateTime > now - kRegistrationIntervalSeconds || GetNetworkManagerPtr() == nullptr)
        return;
    NetworkManager& manager = GetNetworkManager();
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendToAllNetworkViews(kMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendToAllNetworkViews(kMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager.GetPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendToAllNetworkViews(kMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Copies first: the arguments may be these very members.
    const std::string type = gameType, name = gameName, text = comment;
    m_GameType = type;
    m_GameName = name;
    m_Comment = text;
    manager.GetPeer().AttachPlugin(m_RegistrationClient);
    if (!CheckServerConnection())
        return;

    PopulateUpdate();
    m_LastHostUpdateTime = now;
    SendRow(false);
    const bool nat = m_RowData[kCellNat].cellValue.i != 0.0;
    manager.NetworkLog(nullptr,
                       "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, \"%s\"",
                       nat ? "" : "non-", m_GameName.c_str(), ToInt(m_RowData[kCellConnectedPlayers].cellValue.i),
                       ToInt(m_RowData[kCellPlayerLimit].cellValue.i), manager.IsPasswordProtected() ? "password protected" : "not password protected",
                       m_Comment.c_str());
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    if (GetNetworkManagerPtr() == nullptr || !CheckServerConnection() || !PopulateUpdate())
        return;
    m_LastHostUpdateTime = Now();
    if (m_HostID != -1)
    {
        SendRow(true);
        Info("Sent host update to master server with identifier %d", m_HostID);
    }
    else
    {
        SendRow(false);
        Info("Sent new host update to master server");
    }
    m_Registered = true;
}

bool MasterServerInterface::PopulateUpdate()
{
    if (GetNetworkManagerPtr() == nullptr)
        return false;
    char ips[kMaxIPs][kIPTextSize];
    const int count = GetIPs(ips);
    if (count == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    const uint8_t* addressBytes = reinterpret_cast<const uint8_t*>(ips);
    const size_t addressSize = (size_t)count * kIPSlotSize;

    NetworkManager& manager = GetNetworkManager();
    const int extra = m_IsDedicatedServer ? 0 : 1;
    const double values[kRowCells] = {manager.GetUseNat() ? 1.0 : 0.0, 0.0, (double)(manager.GetConnectionCount() + extra),
                                      (double)(manager.GetMaxConnections() + extra), manager.IsPasswordProtected() ? 1.0 : 0.0, 0.0,
                                      (double)manager.GetPort(), 0.0};

    const Table::Cell* cells[kRowCells];
    for (int index = 0; index < kRowCells; ++index)
        cells[index] = &m_RowData[index].cellValue;
    const std::vector<uint8_t>& storedAddresses = cells[kCellIPAddress]->raw;
    const bool unchanged = cells[kCellNat]->i == values[kCellNat] && !m_GameName.empty() && cells[kCellGameName]->c == m_GameName &&
                           cells[kCellConnectedPlayers]->i == values[kCellConnectedPlayers] && cells[kCellPlayerLimit]->i == values[kCellPlayerLimit] &&
                           cells[kCellPasswordProtected]->i == values[kCellPasswordProtected] && addressSize != 0 && storedAddresses.size() == addressSize &&
                           std::memcmp(storedAddresses.data(), addressBytes, addressSize) == 0 && cells[kCellPort]->i == values[kCellPort] &&
                           !m_Comment.empty() && cells[kCellComment]->c == m_Comment;
    if (unchanged)
        return false;

    for (int index = 0; index < kRowCells; ++index)
        m_RowData[index].cellValue.Clear();
    for (int index : {kCellNat, kCellConnectedPlayers, kCellPlayerLimit, kCellPasswordProtected, kCellPort})
        m_RowData[index].cellValue.Set(values[index]);
    m_RowData[kCellGameName].cellValue.Set(m_GameName);
    m_RowData[kCellComment].cellValue.Set(m_Comment);
    m_RowData[kCellIPAddress].cellValue.Set(addressBytes, addressSize);
    return true;
}

void MasterServerInterface::UnregisterHost()
{
    // The registration client is attached to the network manager's peer from the registration on.
    NetworkManager* manager = GetNetworkManagerPtr();
    if (RakPeerInterface* peer = m_RegistrationClient->GetAttachedPeer(); manager != nullptr && peer != nullptr)
    {
        if (peer->IsConnected(m_MasterServerID))
            m_RegistrationClient->RemoveRow(m_GameType.c_str(), nullptr, (uint32_t)m_HostID, m_MasterServerID, false);
        if (manager->IsServer())
            peer->DetachPlugin(m_RegistrationClient);
    }
    m_HostID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::QueryHostList() { QueryHostList(std::string(m_GameType)); }

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastHostListRequest = Now();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    ResolveMasterServerAddress();
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerID))
    {
        m_DatabaseClient.QueryTable(m_Version, m_GameType.c_str(), nullptr, m_MasterServerID, false);
        return;
    }
    ClientConnect();
    m_PendingQuery = true;
}

void MasterServerInterface::Disconnect()
{
    if (m_Peer == nullptr)
        return;
    m_Peer->Shutdown(200);
    m_Peer->DetachPlugin(&m_DatabaseClient);
}

void MasterServerInterface::NetworkOnApplicationQuit()
{
    if (m_Peer != nullptr)
        m_Peer->Shutdown(100);
    m_HostList.clear();
    m_MasterServerID.binaryAddress = 0;
    m_MasterServerID.port = kDefaultMasterServerPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegister = false;
    m_PendingQuery = false;
    m_HostID = -1;
    m_Registered = false;
    m_UpdateRate = kDefaultUpdateRate;
    m_IsDedicatedServer = false;
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_Peer == nullptr)
        return;
    const time_t now = Now();
    if (m_UpdateRate >= 1 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate && m_GameName.size() >= 2 && !m_PendingRegister)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    if (!m_Registered && !m_PendingRegister && now - m_LastHostListRequest > kIdleQueryPeerSeconds)
    {
        m_Peer->Shutdown(50);
        return;
    }
    while (m_Peer->IsActive())
    {
        Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        // The peer may be shut down and started anew while the packet is
        // handled (a redirect): the packet goes back to the peer either way.
        m_HandlingPrivatePeer = true;
        ProcessPacket(packet);
        m_HandlingPrivatePeer = false;
        m_Peer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::ProcessPacket(Packet* packet)
{
    if (packet == nullptr || packet->data == nullptr || packet->length == 0)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    const bool server = manager != nullptr && manager->IsServer();
    const std::string from = packet->systemAddress.ToString();
    RakNet::BitStream in(packet->data, packet->length);
    in.IgnoreBits(8);
    switch (packet->data[0])
    {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            Info("Connected to master server at %s", from.c_str());
            if (m_PendingRegister)
            {
                m_PendingRegister = false;
                RegisterHost(m_GameType, m_GameName, m_Comment);
            }
            if (m_PendingQuery)
            {
                m_PendingQuery = false;
                QueryHostList(m_GameType);
            }
            break;
        case ID_CONNECTION_ATTEMPT_FAILED:
            ErrorString(Format("Failed to connect to master server at %s", from.c_str()).c_str());
            SendToAllNetworkViews(kMasterServerConnectionAttemptFailed, ID_CONNECTION_ATTEMPT_FAILED);
            m_PendingRegister = false;
            m_Registered = false;
            // Else every later query would be refused as still pending.
            m_PendingQuery = false;
            break;
        case ID_ALREADY_CONNECTED:
            ReportAtErrorLevel("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection.");
            SendToAllNetworkViews(kMasterServerConnectionAttemptFailed, ID_ALREADY_CONNECTED);
            m_PendingQuery = false;
            break;
        case ID_DISCONNECTION_NOTIFICATION:
            Info("Disconnected from master server");
            SendToAllNetworkViews(kDisconnectedFromMasterServer, ID_DISCONNECTION_NOTIFICATION);
            m_PendingQuery = false;
            break;
        case ID_CONNECTION_LOST:
            if (server && !m_HandlingPrivatePeer)
            {
                Info("Lost connection to master server, reconnecting and resending host info");
                m_PendingRegister = false;
                m_Registered = false;
                SendHostUpdate();
            }
            else
            {
                ErrorString("Connection with master server lost");
                SendToAllNetworkViews(kDisconnectedFromMasterServer, ID_CONNECTION_LOST);
                m_PendingQuery = false;
            }
            break;
        case ID_CONNECTION_BANNED:
            ErrorString("Temporarily banned from the master server");
            SendToAllNetworkViews(kMasterServerConnectionAttemptFailed, ID_CONNECTION_BANNED);
            if (m_HandlingPrivatePeer)
                m_PendingQuery = false;
            break;
        case LightweightDatabaseClient::kWireQueryResult:
            ReceiveHostList(*packet);
            break;
        case LightweightDatabaseClient::kWireTableNotFound:
            ErrorString("Unkown game type");
            break;
        case LightweightDatabaseClient::kWireIncorrectPassword:
            ErrorString("Incorrect master server password");
            break;
        case kIdentifierAssigned:
        {
            uint32_t identifier = 0;
            if (!in.Read(identifier))
            {
                ErrorString("Received a malformed host identifier from the master server");
                break;
            }
            Info("Received identifier %u from master server", identifier);
            SendToAllNetworkViews(kMasterServerEvent, kRegistrationSucceeded);
            m_HostID = (int32_t)identifier;
            break;
        }
        case kRedirect:
        {
            SystemAddress masterServer, facilitator;
            if (!ReadInvertedAddress(in, masterServer) || !ReadInvertedAddress(in, facilitator))
            {
                ErrorString("Received a malformed redirect from the master server");
                break;
            }
            const SystemAddress old = m_MasterServerID;
            if (manager != nullptr)
            {
                manager->SwapFacilitatorID(facilitator);
                manager->SetOldMasterServerAddress(old);
            }
            m_MasterServerID = masterServer;
            m_PendingRegister = false;
            m_Registered = false;
            if (server)
            {
                manager->GetPeer().CloseConnection(old, true);
                Info("Redirecting master server host updates to %s", masterServer.ToString().c_str());
                Info("Changing facilitator location to %s", facilitator.ToString().c_str());
                SendHostUpdate();
            }
            else
            {
                Info("Redirecting master server host list queries to %s", masterServer.ToString().c_str());
                Info("Changing facilitator location to %s", facilitator.ToString().c_str());
                m_Peer->Shutdown(200);
                m_Peer->DetachPlugin(&m_DatabaseClient);
                QueryHostList(m_GameType);
            }
            break;
        }
        case kText:
        {
            uint32_t count = 0;
            if (!in.Read(count))
            {
                ErrorString("Received a malformed text message from the master server");
                break;
            }
            if (count < 1)
                break;
            if (count > in.GetNumberOfUnreadBits() / 8)
            {
                ErrorString(Format("Received a text message of %u bytes from the master server with fewer left", count).c_str());
                break;
            }
            std::string text(count, '\0');
            in.Read(&text[0], count);
            LogString(Format("Message from master server: %s", text.c_str()).c_str());
            break;
        }
        default:
            ReportAtErrorLevel(Format("Unknown message from master server (%s) %d", from.c_str(), (int)packet->data[0]).c_str());
            break;
    }
}

void MasterServerInterface::ReceiveHostList(Packet& packet)
{
    Info("Incoming host list query response from master server.");
    Table table;
    const bool read = TableSerializer::DeserializeTable(packet.data + 1, packet.length - 1, table);
    m_HostList.clear();
    if (read)
    {
        // The columns this client reads, with the types they must have.
        bool columnsUsable = table.GetColumns().size() > kIdentifierColumn && table.GetColumns()[kIdentifierColumn].type == Table::STRING;
        for (int index = 0; columnsUsable && index < kRowCells; ++index)
            columnsUsable = table.GetColumns()[kFirstCellColumn + index].type == kCells[index].type;
        for (const Table::Row& row : table.GetRows())
        {
            const Table::Cell* cells = columnsUsable ? &row.cells[kFirstCellColumn] : nullptr;
            if (cells == nullptr || cells[kCellGameName].isEmpty || cells[kCellIPAddress].isEmpty || cells[kCellIPAddress].raw.empty() ||
                cells[kCellPort].isEmpty || cells[kCellPort].i == 0.0 || row.cells[kIdentifierColumn].isEmpty)
            {
                ErrorString("Received malformed data in the host list from the master server\n");
                continue;
            }
            HostData host;
            host.useNat = ToInt(cells[kCellNat].i);
            host.gameType = m_GameType;
            host.gameName = cells[kCellGameName].c;
            host.connectedPlayers = ToInt(cells[kCellConnectedPlayers].i);
            host.playerLimit = ToInt(cells[kCellPlayerLimit].i);
            const std::vector<uint8_t>& addresses = cells[kCellIPAddress].raw;
            if (addresses.size() % kIPSlotSize != 0)
                ErrorString(Format("Malformed data inside IP information packet. Size was %f", (double)addresses.size()).c_str());
            else
                for (size_t slot = 0; slot < addresses.size(); slot += kIPSlotSize)
                {
                    // A slot without its terminator ends at the slot's end.
                    const char* text = reinterpret_cast<const char*>(addresses.data() + slot);
                    const size_t length = strnlen(text, kIPSlotSize);
                    if (length == 0)
                        break;
                    host.IP.emplace_back(text, length);
                }
            host.port = ToInt(cells[kCellPort].i);
            host.passwordProtected = cells[kCellPasswordProtected].i != 0.0;
            host.comment = cells[kCellComment].isEmpty ? std::string() : cells[kCellComment].c;
            host.guid = row.cells[kIdentifierColumn].c;
            m_HostList.push_back(host);
        }
    }
    SendToAllNetworkViews(kMasterServerEvent, kHostListReceived);
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return GetManagerPtrFromContextOfType<MasterServerInterface>(ManagerContext::kMasterServerInterface);
}

MasterServerInterface& GetMasterServerInterface()
{
    return GetManagerFromContextOfType<MasterServerInterface>(ManagerContext::kMasterServerInterface);
}

void RegisterClass_MasterServerInterface()
{
    RegisterInitializeClassCallback(MasterServerInterface::GetClassIDStatic(), &MasterServerInterface::RegisterClass,
                                    &MasterServerInterface::InitializeClass, nullptr, nullptr);
}
