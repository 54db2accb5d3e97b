#include "Runtime/Network/NetworkView.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/Word.h"

// The stored view id: its number and kind (the level prefix belongs to the load).
template<>
struct SerializeTraits<NetworkViewID>
{
    static const char* GetTypeString() { return "NetworkViewID"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = false;
    static constexpr size_t kMinByteSize = 8;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(NetworkViewID& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_ID, "m_ID");
        transfer.Transfer(data.m_Type, "m_Type");
    }
};

namespace
{
    constexpr int kRigidbodyClassID = 54;
    constexpr int kAnimationClassID = 111;
    constexpr int kNetworkViewMonoBehaviourClassID = 114;
    constexpr float kPositionTolerance = 0.00001F;
    constexpr float kRotationTolerance = 0.0001F;
    constexpr float kAnimationTolerance = 0.01F;
    // Animation state records live on the stack up to this many bytes.
    constexpr size_t kStackAnimationBytes = 1999;

    SerializeScriptObserverFunction s_SerializeScriptObserver = nullptr;

    bool IsKind(const Object& object, int classID) { return Object::IsDerivedFromClassID(object.GetClassID(), classID); }

    // A component of a module's class, known by its class id, as the module
    // interface takes it. The modules' classes derive from Component alone,
    // so the address is the same; the network library reaches them only
    // through their interfaces and does not link their libraries.
    template<class T>
    T& AsModuleComponent(Zuvev::Component& component)
    {
        return *static_cast<T*>(static_cast<void*>(&component));
    }

    bool SerializeRigidbody(Rigidbody& body, BitstreamPacker& packer)
    {
        IPhysics* physics = GetIPhysics();
        if (physics == nullptr)
            return false;
        IPhysics::RigidBodyState state;
        if (packer.IsWriting())
            physics->GetRigidBodyState(body, state);
        packer.Serialize(state.position, kPositionTolerance);
        packer.Serialize(state.rotation, kRotationTolerance);
        packer.Serialize(state.velocity, kPositionTolerance);
        packer.Serialize(state.angularVelocity, kPositionTolerance);
        if (packer.IsReading())
            physics->SetRigidBodyState(body, state);
        return packer.HasChanged();
    }

    bool SerializeTransform(Transform& transform, BitstreamPacker& packer)
    {
        Vector3f position = transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f scale = transform.GetLocalScale();
        packer.Serialize(position, kPositionTolerance);
        packer.Serialize(rotation, kRotationTolerance);
        packer.Serialize(scale, kPositionTolerance);
        if (packer.IsReading())
            transform.SetLocalTRS(position, rotation, scale);
        return packer.HasChanged();
    }

    bool SerializeAnimation(Animation& animation, BitstreamPacker& packer)
    {
        IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
        if (provider == nullptr)
            return false;
        const int count = provider->GetNetworkAnimationStateCount(animation);
        if (count <= 0)
            return false;
        const size_t bytes = sizeof(AnimationStateForNetwork) * (size_t)count;
        AnimationStateForNetwork onStack[kStackAnimationBytes / sizeof(AnimationStateForNetwork)];
        std::vector<AnimationStateForNetwork> onHeap;
        AnimationStateForNetwork* states = onStack;
        if (bytes > sizeof(onStack))
        {
            onHeap.resize((size_t)count);
            states = onHeap.data();
        }
        if (packer.IsWriting())
            provider->GetNetworkAnimationState(animation, states, count);
        for (int i = 0; i < count; ++i)
        {
            packer.Serialize(states[i].enabled);
            packer.Serialize(states[i].weight, kAnimationTolerance);
            packer.Serialize(states[i].time, kAnimationTolerance);
        }
        if (packer.IsReading())
            provider->SetNetworkAnimationState(animation, states, count);
        return packer.HasChanged();
    }
}

void SetSerializeScriptObserver(SerializeScriptObserverFunction function) { s_SerializeScriptObserver = function; }

namespace
{
    AnnounceNetworkInstantiateFunction s_AnnounceNetworkInstantiate = nullptr;
}
void SetAnnounceNetworkInstantiate(AnnounceNetworkInstantiateFunction function) { s_AnnounceNetworkInstantiate = function; }
AnnounceNetworkInstantiateFunction GetAnnounceNetworkInstantiate() { return s_AnnounceNetworkInstantiate; }

namespace
{
    InvokeLocalScriptRPCFunction s_InvokeLocalScriptRPC = nullptr;
}
void SetInvokeLocalScriptRPC(InvokeLocalScriptRPCFunction function) { s_InvokeLocalScriptRPC = function; }

void NetworkView::RPC(const char* name, int mode, int targetPlayer, const RakNet::BitStream& arguments)
{
    NetworkManager& manager = GetNetworkManager();
    if (!manager.IsServer() && !manager.IsClient())
    {
        manager.NetworkError(this, "Can't send RPC function since no connection was started.");
        return;
    }
    const int receivers = mode & 3;
    const bool targeted = receivers == 3;
    // A client's targeted call goes through the server with the target; a server sends it itself.
    RakNet::BitStream payload;
    m_ViewID.Write(payload);
    const uint8_t modeBits = (uint8_t)(mode & 7);
    payload.WriteBits(&modeBits, 3);
    if (targeted)
    {
        payload.WriteBit(manager.IsClient());
        if (manager.IsClient())
            payload.Write((uint32_t)targetPlayer);
    }
    payload.Write(arguments);

    const bool runsHere = receivers == 2 || (receivers == 0 && manager.IsServer()) || (targeted && targetPlayer == manager.GetPlayerID());
    if (manager.IsClient())
    {
        if (receivers != 3 || targetPlayer != manager.GetPlayerID())
            manager.BroadcastRPC(name, payload, HIGH_PRIORITY, UNASSIGNED_SYSTEM_ADDRESS, nullptr, m_Group);
    }
    else
    {
        if (receivers == 1 || receivers == 2)
            manager.BroadcastRPC(name, payload, HIGH_PRIORITY, UNASSIGNED_SYSTEM_ADDRESS, nullptr, m_Group);
        else if (targeted && targetPlayer != manager.GetPlayerID())
            manager.PerformRPCRelaySpecific(name, payload, targetPlayer);
        if ((mode & 4) != 0)
            manager.AddRPC(name, manager.GetPlayerID(), m_ViewID, m_Group, payload);
    }
    if (runsHere && s_InvokeLocalScriptRPC != nullptr)
    {
        RakNet::BitStream local;
        local.Write(arguments);
        s_InvokeLocalScriptRPC(*this, name, local);
    }
}

NetworkView::NetworkView(MemLabelIdentifier label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ViewID(NetworkViewID::GetUnassigned()), m_InitState(label), m_Scope(label), m_Node(this), m_AllNode(this)
{
    m_OwnerAddress.binaryAddress = 0;
}

NetworkView::~NetworkView() {}

Object* NetworkView::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<NetworkView>(label, mode); }

void NetworkView::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "NetworkView", (int)sizeof(NetworkView), &NetworkView::PRODUCE, false,
                          false);
}

void NetworkView::InitializeClass() { Object::MarkDeprecated(GetClassIDStatic()); }

template<class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

void NetworkView::Reset()
{
    Behaviour::Reset();
    m_StateSynchronization = kReliableDeltaCompressed;
    if (m_Observed.GetInstanceID() == 0 && GetGameObjectPtr() != nullptr)
        m_Observed = PPtr<Zuvev::Component>(GetGameObjectPtr()->QueryComponentTransform());
}

void NetworkView::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    manager->AddAllNetworkView(m_AllNode);
    if (IsActive())
        SetupSceneViewID();
    if ((mode & kDidLoadFromDisk) != 0 && m_ViewID.IsSceneID())
        m_ViewID.ReplaceLevelPrefix(manager->GetCurrentLevelPrefix());
}

void NetworkView::SetupSceneViewID()
{
    if (IsWorldPlaying())
        return;
    NetworkManager& manager = GetNetworkManager();
    if (m_ViewID == NetworkViewID::GetUnassigned())
    {
        if (manager.GetDebugLevel() >= 1)
            LogString("Allocating scene view ID to new object");
        m_ViewID = manager.AllocateSceneViewID();
    }
    else
        m_ViewID = manager.ValidateSceneViewID(this, m_ViewID);
}

void NetworkView::MainThreadCleanup()
{
    List<ListNode<NetworkView>>::erase(m_Node);
    List<ListNode<NetworkView>>::erase(m_AllNode);
    Behaviour::MainThreadCleanup();
}

void NetworkView::AddToManager()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    if (m_StateSynchronization != kNoStateSynch)
        manager->AddNetworkView(m_Node);
    else
        manager->AddNonSyncNetworkView(m_Node);
}

void NetworkView::RemoveFromManager() { List<ListNode<NetworkView>>::erase(m_Node); }

void NetworkView::SetStateSynchronization(int mode)
{
    m_StateSynchronization = mode;
    if (IsAddedToManager())
        AddToManager();
}

Zuvev::Component* NetworkView::GetObserved() const { return dynamic_pptr_cast<Zuvev::Component*>(m_Observed); }

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager& manager = GetNetworkManager();
    manager.NetworkLog(this, "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(), viewID.ToString().c_str());
    if (manager.WasViewIdAllocatedByMe(viewID))
        m_OwnerAddress = manager.GetPlayerAddress();
    else if (manager.IsServer())
        m_OwnerAddress = manager.GetSystemAddressFromIndex(manager.GetNetworkViewIDOwner(viewID));
    else
        m_OwnerAddress.binaryAddress = 0;
    const size_t slots = manager.GetInitSlotCount();
    if (m_Scope.size() != slots)
        m_Scope.resize(slots, true);
    m_ViewID = viewID;
}

bool NetworkView::CheckScope(int slot)
{
    if (slot < 0)
        return false;
    if ((size_t)slot < m_Scope.size())
        return m_Scope.test((size_t)slot);
    SetScope(slot, true);
    return true;
}

void NetworkView::SetScope(int slot, bool inScope)
{
    if (slot < 0)
        return;
    const bool grown = (size_t)slot >= m_Scope.size();
    if (grown)
        m_Scope.resize((size_t)slot + 1, false);
    m_Scope.set((size_t)slot, inScope);
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkInfo(this, grown ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s", slot,
                             inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

void NetworkView::SetInitState(int slot, bool sent)
{
    if (slot < 0)
        return;
    if ((size_t)slot >= m_InitState.size())
    {
        if (!sent)
            return;
        m_InitState.resize((size_t)slot + 1, false);
        m_InitState.set((size_t)slot, true);
        return;
    }
    m_InitState.set((size_t)slot, sent);
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkInfo(this, "Initial state being sent to index %d", slot);
}

void NetworkView::ClearInitStateAndOwner()
{
    m_InitState.clear();
    m_OwnerAddress.binaryAddress = 0;
}

bool NetworkView::Serialize(BitstreamPacker& packer, const NetworkMessageInfo& info, bool reading)
{
    Zuvev::Component* observed = GetObserved();
    if (observed == nullptr)
    {
        if (reading)
            LogString("Receiving state for an object whose network view exists but the observed object no longer exists");
        return false;
    }
    if (IsKind(*observed, kRigidbodyClassID))
        return SerializeRigidbody(AsModuleComponent<Rigidbody>(*observed), packer);
    if (IsKind(*observed, Transform::GetClassIDStatic()))
        return SerializeTransform(static_cast<Transform&>(*observed), packer);
    if (IsKind(*observed, kAnimationClassID))
        return SerializeAnimation(AsModuleComponent<Animation>(*observed), packer);
    if (IsKind(*observed, kNetworkViewMonoBehaviourClassID))
    {
        if (!observed->IsActive() || s_SerializeScriptObserver == nullptr)
            return false;
        return s_SerializeScriptObserver(*observed, packer, info);
    }
    if (reading)
        DebugStringToFile("Network View synchronization error. Received packet but the observed class is not supported as a synchronization type", 0,
                          __FILE__, __LINE__, kError, GetInstanceID());
    else
        GetNetworkManager().NetworkError(this, "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                                         observed->GetClassName());
    return false;
}

bool NetworkView::Pack(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousState, int previousStateSize, uint8_t messageID)
{
    NetworkManager& manager = GetNetworkManager();
    stream.Reset();
    if (manager.GetUseRelayServer() && manager.IsClient())
        stream.Write((uint8_t)ID_PROXY_CLIENT_MESSAGE);
    stream.Write((uint8_t)ID_TIMESTAMP);
    stream.Write((RakNet::Time)manager.GetTimestamp());
    stream.Write(messageID);
    m_ViewID.Write(stream);
    BitstreamPacker packer(stream, newState, previousState, previousStateSize, false);
    NetworkMessageInfo info;
    info.timestamp = -1.0;
    info.sender = -1;
    info.viewID = m_ViewID;
    return Serialize(packer, info, false);
}

void NetworkView::SendState(RakNet::BitStream& message, const dynamic_array<const PlayerTable*>& players, bool initial, bool reliable)
{
    NetworkManager& manager = GetNetworkManager();
    RakPeerInterface& peer = manager.GetPeer();
    RakNet::BitStream relayed;
    for (const PlayerTable* player : players)
    {
        if (player->viaRelay)
        {
            relayed.Reset();
            relayed.Write((uint8_t)ID_PROXY_SERVER_MESSAGE);
            WriteRelayAddress(relayed, player->peerAddress);
            relayed.Write(reinterpret_cast<const char*>(message.GetData()), message.GetNumberOfBytesUsed());
            manager.NetworkLog(this, initial ? "Sending initial state relay message through proxy, destination is %s"
                                             : "Sending state update relay message through proxy, destination is %s",
                               player->peerAddress.ToString().c_str());
            if (!peer.Send(&relayed, HIGH_PRIORITY, reliable ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED, 0, manager.GetRelayServerAddress()))
            {
                manager.NetworkError(this, initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
                if (reliable)
                    SetInitState(player->initSlot, false);
            }
        }
        else if (!peer.Send(&message, HIGH_PRIORITY, reliable ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED, 0, player->peerAddress))
        {
            manager.NetworkError(this, initial ? "Failed to send initial update" : "Failed to send state update");
            // That player never got the state later deltas build on: it gets a full one next time.
            if (reliable)
                SetInitState(player->initSlot, false);
        }
    }
}

void NetworkView::Send(const SystemAddress& target, bool broadcast)
{
    NetworkManager& manager = GetNetworkManager();
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    const std::vector<PlayerTable>& players = manager.GetPlayerAddresses();
    dynamic_array<const PlayerTable*> updates(kMemTempAlloc), initials(kMemTempAlloc);
    updates.reserve(players.size());
    initials.reserve(players.size());
    for (const PlayerTable& player : players)
    {
        if (player.leaving)
            continue;
        const bool matches = broadcast ? player.peerAddress != target : player.peerAddress == target;
        const bool allowed = (matches && manager.MaySendToPlayer(player.peerAddress, (int)m_Group)) || manager.IsClient();
        if (!allowed || !CheckScope(player.initSlot))
            continue;
        if (GetInitState(player.initSlot))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            SetInitState(player.initSlot, true);
        }
    }

    // One message buffer for the whole send pass (it keeps its capacity).
    RakNet::BitStream& message = manager.GetStateMessageScratch();
    const bool details = manager.LogsDetails();
    if (!updates.empty())
    {
        m_NextSentState.clear();
        const bool changed = delta ? Pack(message, &m_NextSentState, m_LastSentState.data(), (int)m_LastSentState.size(), ID_STATE_UPDATE)
                                   : Pack(message, nullptr, nullptr, 0, ID_STATE_UPDATE);
        if (changed)
        {
            SendState(message, updates, false, delta);
            if (details)
                manager.NetworkLog(this, "Sending generic state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                                   m_ViewID.ToString().c_str());
            m_LastSentState.swap(m_NextSentState);
        }
    }
    if (!initials.empty())
    {
        m_NextSentState.clear();
        Pack(message, delta ? &m_NextSentState : nullptr, nullptr, 0, ID_STATE_INITIAL);
        SendState(message, initials, true, true);
        if (details)
            manager.NetworkLog(this, "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                               m_ViewID.ToString().c_str());
        m_LastSentState.swap(m_NextSentState);
    }
}

void NetworkView::Unpack(RakNet::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID)
{
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (messageID == ID_STATE_INITIAL)
    {
        m_HasReceivedInitialState = true;
        m_LastReceivedState.clear();
    }
    else if (delta && !m_HasReceivedInitialState)
    {
        GetNetworkManager().NetworkError(this, "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                                         m_ViewID.ToString().c_str());
        return;
    }
    std::vector<uint8_t> newState;
    if (delta)
    {
        newState.reserve(m_LastReceivedState.size());
        BitstreamPacker packer(stream, &newState, m_LastReceivedState.data(), (int)m_LastReceivedState.size(), true);
        Serialize(packer, info, true);
    }
    else
    {
        BitstreamPacker packer(stream, true);
        Serialize(packer, info, true);
    }
    if (GetNetworkManager().LogsDetails())
        GetNetworkManager().NetworkLog(this, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    m_LastReceivedState.swap(newState);
}

void RegisterClass_NetworkView()
{
    RegisterInitializeClassCallback(NetworkView::GetClassIDStatic(), &NetworkView::RegisterClass, &NetworkView::InitializeClass, nullptr, nullptr);
}
