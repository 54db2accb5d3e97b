#include "Runtime/Network/NetworkManagerStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

NetworkManager::NetworkManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
NetworkManager::~NetworkManager() {}

std::string NetworkManager::GetIPAddress(int player) const
{
    const auto found = m_Players.find(player);
    return found != m_Players.end() ? found->second.ip : std::string();
}

int NetworkManager::GetPort(int player) const
{
    const auto found = m_Players.find(player);
    return found != m_Players.end() ? found->second.port : 0;
}

std::string NetworkManager::GetGUID(int player) const
{
    const auto found = m_Players.find(player);
    return found != m_Players.end() ? found->second.guid : std::string();
}

bool NetworkManager::WasViewIdAllocatedByMe(const NetworkViewID& viewID) const
{
    return m_PlayerID != kUnassignedPlayer && GetNetworkViewIDOwner(viewID) == m_PlayerID;
}

int NetworkManager::GetNetworkViewIDOwner(const NetworkViewID& viewID) const
{
    const auto found = m_Owners.find(viewID);
    return found != m_Owners.end() ? found->second : kUnassignedPlayer;
}

NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID) const
{
    const auto found = m_Views.find(viewID);
    NetworkView* view = found != m_Views.end() ? static_cast<NetworkView*>(found->second) : nullptr;
    if (view == nullptr)
        ErrorString(Format("View ID %s not found during lookup. Strange behaviour may occur", viewID.ToString().c_str()).c_str());
    return view;
}

void NetworkManager::SetLocalPeer(int playerID, int port, const std::string& guid)
{
    m_PlayerID = playerID;
    m_Port = port;
    m_GUID = guid;
}

void NetworkManager::SetExternalAddress(const std::string& ip, int port)
{
    m_ExternalIP = ip;
    m_ExternalPort = port;
}

void NetworkManager::SetPlayer(int player, const std::string& ip, int port, const std::string& guid)
{
    m_Players[player] = Peer{ip, port, guid};
}

void NetworkManager::SetViewIDOwner(const NetworkViewID& viewID, int player) { m_Owners[viewID] = player; }

void NetworkManager::SetNetworkView(const NetworkViewID& viewID, NetworkView* view) { m_Views[viewID] = PPtr<NetworkView>(view); }

NetworkManager* GetNetworkManagerPtr() { return GetManagerPtrFromContextOfType<NetworkManager>(ManagerContext::kNetworkManager); }

void RegisterNetworkManagerStandIn()
{
    SetClassTableStandIn(NetworkView::GetClassIDStatic(), &ProduceObject<NetworkView>, (int)sizeof(NetworkView));
    SetClassTableStandIn(NetworkManager::GetClassIDStatic(), &ProduceObject<NetworkManager>, (int)sizeof(NetworkManager));
}
