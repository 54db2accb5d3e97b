#pragma once
// Stand-ins for the legacy networking layer until it exists: the network
// manager (class 149, in manager-context slot 13) and the network view
// component (class 148). Nothing connects: the manager answers what it was
// configured with (this peer's player index, port and GUID, the external
// address, the other players' addresses, ports and GUIDs, the owners of view
// IDs and the views registered under them), and neutral values otherwise.
// RegisterNetworkManagerStandIn gives both class-table rows their factories;
// the networking layer replaces these classes here.
//
// Threads: main thread.

#include <map>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Network/NetworkViewID.h"

// A component that synchronises its game object's state over the network;
// here only its identity.
class NetworkView : public Behaviour
{
public:
    NetworkView(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 148; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

class NetworkManager : public GlobalGameManager
{
public:
    // The player index of a peer that is not connected, and of an unknown owner.
    static constexpr int kUnassignedPlayer = -1;

    NetworkManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~NetworkManager() override;
    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 149; }

    // Of another player: "" and 0 for a player the manager does not know.
    std::string GetIPAddress(int player) const;
    int GetPort(int player) const;
    std::string GetGUID(int player) const;
    // Of this peer.
    int GetPort() const { return m_Port; }
    std::string GetGUID() const { return m_GUID; }
    int GetPlayerID() const { return m_PlayerID; }
    std::string GetExternalIP() const { return m_ExternalIP; }
    int GetExternalPort() const { return m_ExternalPort; }

    // True when this peer allocated the view ID (its owner is this peer).
    bool WasViewIdAllocatedByMe(const NetworkViewID& viewID) const;
    // The owner's player index; kUnassignedPlayer when the ID has none.
    int GetNetworkViewIDOwner(const NetworkViewID& viewID) const;
    // The view registered under the ID; null (with an error naming the ID)
    // when there is none or it was destroyed.
    NetworkView* ViewIDToNetworkView(const NetworkViewID& viewID) const;

    // Configuration (tests, the headless driver).
    void SetLocalPeer(int playerID, int port, const std::string& guid);
    void SetExternalAddress(const std::string& ip, int port);
    void SetPlayer(int player, const std::string& ip, int port, const std::string& guid);
    void SetViewIDOwner(const NetworkViewID& viewID, int player);
    void SetNetworkView(const NetworkViewID& viewID, NetworkView* view);

private:
    struct Peer
    {
        std::string ip;
        int port = 0;
        std::string guid;
    };

    int m_PlayerID = kUnassignedPlayer;
    int m_Port = 0;
    std::string m_GUID;
    std::string m_ExternalIP;
    int m_ExternalPort = 0;
    std::map<int, Peer> m_Players;
    std::map<NetworkViewID, int> m_Owners;
    std::map<NetworkViewID, PPtr<NetworkView>> m_Views;
};

// The manager of slot 13, or null when none is loaded.
NetworkManager* GetNetworkManagerPtr();

void RegisterNetworkManagerStandIn();
