#pragma once
// The component that makes a game object take part in legacy networking
// (class 148): its view id, one observed component whose state is kept in
// step across peers, how that state travels (off, reliable with delta
// compression, unreliable without), and per player slot whether the player
// is in scope and has had the full initial state.
//
// State message: [133 from a client behind the relay] 27, the 64-bit time
// stamp, 127 (update) or 128 (initial state), the view id, the packed state
// of the observed Rigidbody, Transform, Animation or script
// (OnSerializeNetworkView). For a player behind the relay it travels inside
// 134, the player's complemented IPv4 and port.
//
// Threads: main thread only.

#include <cstdint>
#include <vector>

#include "Platform/Net/NetTypes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Containers/dynamic_bitset.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkViewID.h"

class BitstreamPacker;
namespace RakNet
{
    class BitStream;
}

class NetworkView : public Behaviour
{
public:
    enum StateSynchronization
    {
        kNoStateSynch = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemLabelIdentifier label, ObjectCreationMode mode);
    ~NetworkView() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 148; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Sets the owner too: this peer when it allocated the id, on a server the
    // player owning its batch, else none.
    void SetViewID(const NetworkViewID& viewID);
    const SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void SetupSceneViewID();

    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int mode);
    Zuvev::Component* GetObserved() const;
    void SetObserved(Zuvev::Component* observed) { m_Observed = PPtr<Zuvev::Component>(observed); }
    uint32_t GetGroup() const { return m_Group; }
    void SetGroup(uint32_t group) { m_Group = group; }

    // Writes a state message (id 127 or 128) into stream; whether any state
    // changed (false for an observed kind that is not supported).
    bool Pack(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousState, int previousStateSize, uint8_t messageID);
    // Sends to target alone, or with broadcast to every player but target.
    void Send(const SystemAddress& target, bool broadcast);
    void SendToAllButOwner() { Send(m_OwnerAddress, true); }
    // Calls the script method name of this view's game object on the peers
    // the mode names (bits 0 and 1: 0 the server, 1 everybody but this peer,
    // 2 everybody, 3 targetPlayer; bit 2 buffered by the server), with
    // arguments packed in the script remote-call forms. The call runs here
    // too when this peer is among the receivers.
    void RPC(const char* name, int mode, int targetPlayer, const RakNet::BitStream& arguments);
    // Applies a state message the dispatcher accepted; the stream stands after the view id.
    void Unpack(RakNet::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID);

    bool CheckScope(int slot);
    void SetScope(int slot, bool inScope);
    void SetInitState(int slot, bool sent);
    bool GetInitState(int slot) const { return slot >= 0 && (size_t)slot < m_InitState.size() && m_InitState.test((size_t)slot); }
    void ClearInitStateAndOwner();
    const std::vector<uint8_t>& GetLastSentState() const { return m_LastSentState; }

private:
    bool Serialize(BitstreamPacker& packer, const NetworkMessageInfo& info, bool reading);
    void SendState(RakNet::BitStream& message, const dynamic_array<const PlayerTable*>& players, bool initial, bool reliable);

    NetworkViewID m_ViewID;
    PPtr<Zuvev::Component> m_Observed;
    SystemAddress m_OwnerAddress;
    uint32_t m_Group = 0;
    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    // The pack state being built; swapped with the last one once sent, so
    // that both keep their capacity from send to send.
    std::vector<uint8_t> m_NextSentState;
    std::vector<uint8_t> m_LastReceivedState;
    dynamic_bitset m_InitState;
    dynamic_bitset m_Scope;
    ListNode<NetworkView> m_Node;
    ListNode<NetworkView> m_AllNode;
    bool m_HasReceivedInitialState = false;
};

void RegisterClass_NetworkView();

// What the script layer gives the views for observed scripts: runs the
// script's OnSerializeNetworkView over the packer; the packer's changed flag
// or false when the script has no such method. Null until installed.
typedef bool (*SerializeScriptObserverFunction)(Zuvev::Component& script, BitstreamPacker& packer, const NetworkMessageInfo& info);
void SetSerializeScriptObserver(SerializeScriptObserverFunction function);

// What the script layer gives the instantiation handler: announces a network
// instantiation to one script of the made hierarchy (its OnNetworkInstantiate
// with the message info of sender and time stamp); false when the script has
// no script instance. Null until installed.
typedef bool (*AnnounceNetworkInstantiateFunction)(Zuvev::Component& script, const SystemAddress& sender, RakNet::Time timestamp);
void SetAnnounceNetworkInstantiate(AnnounceNetworkInstantiateFunction function);
AnnounceNetworkInstantiateFunction GetAnnounceNetworkInstantiate();

// What the script layer gives the views for calls they also run here: the
// view's scripts' method name with the arguments of the stream. Null until installed.
typedef void (*InvokeLocalScriptRPCFunction)(NetworkView& view, const char* name, RakNet::BitStream& arguments);
void SetInvokeLocalScriptRPC(InvokeLocalScriptRPCFunction function);
