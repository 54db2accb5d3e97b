// The manager's remote calls: sending a call to players (directly or through
// the relay server), the server's forwarding of received calls, the buffer of
// calls replayed to later players, and the engine's network destruction.
//
// Destruction is accepted on a server only from the view's owner (for a view
// not found here, the owner of its id), on a client only from its server.

#include <cstring>

#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    constexpr int kModeBuffered = 4;
    constexpr uint32_t kGroupBits = 31;
}

void NetworkManager::RegisterRPC(const char* name, RPCFunction function) { m_Peer->RegisterAsRemoteProcedureCall(name, function); }

bool NetworkManager::SendRPCTo(const char* name, const uint8_t* data, uint32_t bits, PacketPriority priority, const PlayerTable& player,
                               const RakNet::Time* timestamp)
{
    if (player.viaRelay)
        return m_Peer->RPC(name, reinterpret_cast<const char*>(data), bits, priority, RELIABLE_ORDERED, 0, m_RelayServerAddress, timestamp,
                           player.peerAddress);
    return m_Peer->RPC(name, reinterpret_cast<const char*>(data), bits, priority, RELIABLE_ORDERED, 0, player.peerAddress, timestamp);
}

void NetworkManager::BroadcastRPC(const char* name, const RakNet::BitStream& arguments, PacketPriority priority, const SystemAddress& excluded,
                                  const RakNet::Time* timestamp, uint32_t group)
{
    for (const PlayerTable& player : m_Players)
    {
        if (player.peerAddress == excluded || player.leaving || !MaySendToPlayer(player.peerAddress, (int)group))
            continue;
        if (!SendRPCTo(name, arguments.GetData(), arguments.GetNumberOfBitsUsed(), priority, player, timestamp))
        {
            if (player.viaRelay)
                ErrorString(Format("Couldn't send RPC function '%s' through proxy\n", name).c_str());
            else
                ErrorString(Format("Couldn't send RPC function '%s'\n", name).c_str());
        }
    }
}

void NetworkManager::PeformRPCRelayAll(const char* name, int mode, const NetworkViewID& viewID, uint32_t group, RakNet::Time timestamp,
                                       const SystemAddress& sender, const RakNet::BitStream& arguments)
{
    const int receivers = mode & 3;
    if (LogsDetails())
        NetworkLog(nullptr, "Relay RPC - name: %s - mode %d - sender %s", name, receivers, sender.ToString().c_str());
    if (!IsServer())
        return;
    if (receivers == 1 || receivers == 2)
        BroadcastRPC(name, arguments, HIGH_PRIORITY, sender, &timestamp, group);
    if ((mode & kModeBuffered) != 0)
        AddRPC(name, GetIndexFromSystemAddress(sender), viewID, group, arguments);
}

void NetworkManager::PerformRPCRelaySpecific(const char* name, const RakNet::BitStream& arguments, int targetPlayer)
{
    const PlayerTable* target = nullptr;
    for (const PlayerTable& player : m_Players)
        if (player.playerID == targetPlayer)
            target = &player;
    if (target == nullptr)
    {
        ErrorString(Format("Couldn't relay RPC call '%s' because the player %d is not connected", name, targetPlayer).c_str());
        return;
    }
    if (target->viaRelay)
        NetworkLog(nullptr, "Server sending proxied relay specific target RPC '%s' to %s", name, target->peerAddress.ToString().c_str());
    const RakNet::Time now = RakNet::GetTime();
    if (!SendRPCTo(name, arguments.GetData(), arguments.GetNumberOfBitsUsed(), HIGH_PRIORITY, *target, &now))
        ErrorString(Format("Couldn't relay RPC call '%s'", name).c_str());
}

void NetworkManager::AddRPC(const char* name, int senderPlayer, const NetworkViewID& viewID, uint32_t group, const RakNet::BitStream& arguments)
{
    RPCMsg call;
    call.procedureName = name;
    call.viewID = viewID;
    call.senderIndex = senderPlayer;
    call.callGroup = group;
    call.argumentData.assign(arguments.GetData(), arguments.GetData() + arguments.GetNumberOfBytesUsed());
    m_RPCBuffer.push_back(std::move(call));
    NetworkInfo(nullptr, "Added RPC '%s' to buffer.", name);
}

void NetworkManager::SendRPCBuffer(const PlayerTable& player)
{
    const RakNet::Time now = RakNet::GetTime();
    for (const RPCMsg& call : m_RPCBuffer)
    {
        if (SendRPCTo(call.procedureName.c_str(), call.argumentData.data(), (uint32_t)call.argumentData.size() * 8, HIGH_PRIORITY, player, &now))
            continue;
        ErrorString(player.viaRelay ? "Couldn't send buffered RPCs to proxied client" : "Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::RemoveRPCs(int player, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        RakNet::BitStream message;
        message.Write((uint8_t)ID_REMOVE_RPCS);
        message.Write((int32_t)player);
        viewID.Write(message);
        message.Write(groupMask);
        if (m_Peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress))
            NetworkInfo(nullptr, "Sent remove RPCs player command to server");
        else
            ErrorString("Failed to send remove RPCs command to network");
        return;
    }
    const bool anyView = viewID == NetworkViewID::GetUnassigned();
    int removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        const bool inGroup = (groupMask & (1u << (it->callGroup & kGroupBits))) != 0;
        if (inGroup && (anyView || it->viewID == viewID) && (player == -1 || it->senderIndex == player))
        {
            NetworkInfo(nullptr, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", it->procedureName.c_str(),
                        it->viewID.ToString().c_str(), it->senderIndex, (int)it->callGroup);
            it = m_RPCBuffer.erase(it);
            ++removed;
        }
        else
            ++it;
    }
    NetworkInfo(nullptr, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::NetworkDestroy(const NetworkViewID& viewID)
{
    // The server takes a client's destroy only for the client's own views:
    // destroying another's here would leave it alive everywhere else.
    if (IsClient() && !WasViewIdAllocatedByMe(viewID))
    {
        NetworkError(nullptr, "Network.Destroy of view '%s' was refused: a client may destroy only the views it allocated.", viewID.ToString().c_str());
        return;
    }
    RakNet::BitStream arguments;
    viewID.Write(arguments);
    NetworkView* view = ViewIDToNetworkView(viewID);
    const uint32_t group = view != nullptr ? view->GetGroup() : 0;
    if (view != nullptr && view->GetGameObjectPtr() != nullptr)
        DestroyObjectDelayed(view->GetGameObjectPtr(), 0.0F);
    // A server tells every player; a client its server, which forwards it.
    BroadcastRPC(kNetworkDestroyRPC, arguments, HIGH_PRIORITY, UNASSIGNED_SYSTEM_ADDRESS, nullptr, group);
}

void NetworkManager::RPCNetworkDestroy(RPCParameters* parameters)
{
    if (NetworkManager* manager = FindByPeer(parameters->recipient))
        manager->ReceiveNetworkDestroy(*parameters);
}

void NetworkManager::ReceiveNetworkDestroy(RPCParameters& parameters)
{
    RakNet::BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    NetworkViewID viewID = NetworkViewID::GetUnassigned();
    if (!viewID.Read(arguments))
    {
        NetworkError(nullptr, "Malformed network destroy from %s was ignored.", parameters.sender.ToString().c_str());
        return;
    }
    NetworkLog(nullptr, "Network destroying view ID '%s'", viewID.ToString().c_str());

    // Any peer could name any view: only its owner (through the server) may destroy it.
    NetworkView* view = nullptr;
    for (List<ListNode<NetworkView>>* list : {&m_SyncedViews, &m_NonSyncedViews})
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData()->GetViewID() == viewID)
                view = node.GetData();
    bool allowed = false;
    if (IsServer())
    {
        const int senderID = GetIndexFromSystemAddress(parameters.sender);
        allowed = senderID != kUnassignedPlayer &&
                  (view != nullptr ? view->GetOwnerAddress() == parameters.sender : GetNetworkViewIDOwner(viewID) == senderID);
    }
    else if (IsClient())
        allowed = parameters.sender == m_ServerAddress;
    if (!allowed)
    {
        NetworkError(view, "Network destroy of view '%s' from %s, which may not destroy it, was ignored.", viewID.ToString().c_str(),
                     parameters.sender.ToString().c_str());
        return;
    }

    uint32_t group = 0;
    if (view != nullptr)
    {
        group = view->GetGroup();
        if (Zuvev::GameObject* gameObject = view->GetGameObjectPtr())
            DestroyObjectDelayed(gameObject, 0.0F);
    }
    else
        ErrorString(Format("Couldn't perform remote Network.Destroy because the network view '%s' could not be located.", viewID.ToString().c_str())
                        .c_str());
    if (IsServer())
    {
        arguments.ResetReadPointer();
        BroadcastRPC(kNetworkDestroyRPC, arguments, HIGH_PRIORITY, parameters.sender, nullptr, group);
    }
}
