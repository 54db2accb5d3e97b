// Network instantiation. Receiving: the prefab named by its asset GUID is
// cloned at the sent position and rotation, its network views take the sent
// view ids in hierarchy order, and a server forwards the call to the other
// players and buffers it for later ones. Sending packs the same arguments
// with ids of this peer's batches and makes the clone here as a receiver
// would.
//
// The arguments: uint32 group, the GUID as four uint32, uint8 component index
// (255: the whole prefab), position, rotation, uint32 id count, the view ids.
// A server takes only ids of the sender's own batches, and no count larger
// than the bits that follow could carry (16 bits the shortest id).

#include <array>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    // Ids that fit in 1,999 bytes with 15 of alignment slack stay on the stack.
    constexpr size_t kStackViewIDs = (1999 - 15) / sizeof(NetworkViewID);
    constexpr uint32_t kShortestViewIDBits = 16;
    constexpr int kMonoBehaviourClassID = 114;
    constexpr uint32_t kLastGroup = 31;

    struct InstantiateArguments
    {
        uint32_t group = 0;
        ZuvevGUID guid;
        uint8_t componentIndex = NetworkManager::kWholePrefab;
        Vector3f position;
        Quaternionf rotation;
        uint32_t idCount = 0;

        // Everything before the view ids, read or written as the packer does.
        void Serialize(BitstreamPacker& packer)
        {
            packer.Serialize(group);
            for (uint32_t& word : guid.data)
                packer.Serialize(word);
            packer.Serialize(componentIndex);
            packer.Serialize(position, 0.0F);
            packer.Serialize(rotation, 0.0F);
            packer.Serialize(idCount);
        }
    };

    // Every view of the hierarchy in order: a game object's components, then its children.
    template<class Visit>
    void ForEachComponentDepthFirst(Transform& transform, Visit&& visit)
    {
        Zuvev::GameObject& gameObject = transform.GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            visit(gameObject.GetComponentAtIndex(i));
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            ForEachComponentDepthFirst(transform.GetChild(i), visit);
    }
}

void NetworkManager::RPCNetworkInstantiate(RPCParameters* parameters)
{
    if (NetworkManager* manager = FindByPeer(parameters->recipient))
        manager->ReceiveNetworkInstantiate(*parameters);
}

void NetworkManager::ReceiveNetworkInstantiate(RPCParameters& parameters)
{
    RakNet::BitStream arguments(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    uint32_t group = 0;
    const bool read = parameters.numberOfBitsOfData >= 32 && arguments.Read(group);
    if (!read || GetPlayerEntry(parameters.sender) == nullptr || !MayReceiveFromPlayer(parameters.sender, (int)group))
    {
        NetworkInfo(nullptr, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    arguments.ResetReadPointer();
    // A refused instantiation (ids not the sender's, a count past the data) is not forwarded either.
    bool refused = false;
    NetworkInstantiateImpl(arguments, parameters.sender, parameters.remoteTimestamp, &refused);
    if (refused)
        return;
    arguments.ResetReadPointer();
    PeformRPCRelayAll(kNetworkInstantiateRPC, 6, NetworkViewID::GetUnassigned(), group, parameters.remoteTimestamp, parameters.sender, arguments);
}

Object* NetworkManager::NetworkInstantiateImpl(RakNet::BitStream& arguments, const SystemAddress& sender, RakNet::Time timestamp, bool* refused)
{
    return InstantiateFromArguments(arguments, sender, GetIndexFromSystemAddress(sender), timestamp, refused);
}

Object* NetworkManager::InstantiateFromArguments(RakNet::BitStream& arguments, const SystemAddress& sender, int senderID, RakNet::Time timestamp,
                                                 bool* refused)
{
    InstantiateArguments call;
    BitstreamPacker packer(arguments, true);
    call.Serialize(packer);
    const bool countFits = packer.ReadSucceeded() && call.idCount <= arguments.GetNumberOfUnreadBits() / kShortestViewIDBits;
    std::array<NetworkViewID, kStackViewIDs> stackIDs;
    std::vector<NetworkViewID> heapIDs;
    NetworkViewID* ids = stackIDs.data();
    if (countFits && call.idCount > kStackViewIDs)
    {
        heapIDs.resize(call.idCount);
        ids = heapIDs.data();
    }
    bool valid = countFits;
    for (uint32_t i = 0; valid && i < call.idCount; ++i)
    {
        ids[i] = NetworkViewID::GetUnassigned();
        packer.Serialize(ids[i]);
        valid = packer.ReadSucceeded() && (!IsServer() || GetNetworkViewIDOwner(ids[i]) == senderID);
    }
    if (!valid)
    {
        NetworkError(nullptr, "Network.Instantiate from %s with view ids that are not its own or a count past its data was ignored.",
                     sender.ToString().c_str());
        if (refused != nullptr)
            *refused = true;
        return nullptr;
    }

    const auto found = m_AssetToPrefab.find(call.guid);
    if (found == m_AssetToPrefab.end())
    {
        ErrorString("Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Object* prefab = Object::IDToPointer(found->second.GetInstanceID());
    if (prefab == nullptr || prefab->GetClassID() != Zuvev::GameObject::GetClassIDStatic())
    {
        ErrorString("Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Zuvev::GameObject& prefabObject = *static_cast<Zuvev::GameObject*>(prefab);
    Object* source = prefab;
    if (call.componentIndex != kWholePrefab)
    {
        if (call.componentIndex >= prefabObject.GetComponentCount())
        {
            ErrorString("Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefabObject.GetComponentPtrAtIndex(call.componentIndex);
    }

    TempRemapTable clones;
    Object* clone = InstantiateObject(*source, call.position, call.rotation, clones);
    if (clone == nullptr)
        return nullptr;
    Zuvev::GameObject* cloneObject = clone->GetClassID() == Zuvev::GameObject::GetClassIDStatic()
                                         ? static_cast<Zuvev::GameObject*>(clone)
                                         : static_cast<Zuvev::Component*>(clone)->GetGameObjectPtr();
    int remaining = (int)call.idCount;
    uint32_t next = 0;
    ForEachComponentDepthFirst(cloneObject->GetComponentTransform(), [&](Zuvev::Component& component) {
        if (component.GetClassID() != NetworkView::GetClassIDStatic())
            return;
        if (next < call.idCount)
        {
            static_cast<NetworkView&>(component).SetViewID(ids[next++]);
            --remaining;
        }
        else
            remaining = -1;
    });
    if (remaining != 0)
        ErrorString("Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeAndActivateClonedObjects(clones);

    // Scripts hear of it with the sender and the time stamp.
    if (AnnounceNetworkInstantiateFunction announce = GetAnnounceNetworkInstantiate())
    {
        std::vector<PPtr<Zuvev::Component>> scripts;
        ForEachComponentDepthFirst(cloneObject->GetComponentTransform(), [&](Zuvev::Component& component) {
            if (component.GetClassID() == kMonoBehaviourClassID)
                scripts.emplace_back(&component);
        });
        for (const PPtr<Zuvev::Component>& script : scripts)
        {
            Zuvev::Component* component = script;
            if (component != nullptr && !announce(*component, sender, timestamp))
            {
                const std::string message = Format("Network instantiated object, %s, has a missing script component attached", component->GetName());
                DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, component->GetGameObject().GetInstanceID());
            }
        }
    }
    return clone;
}

Object* NetworkManager::NetworkInstantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, uint32_t group)
{
    if (!IsServer() && !IsClient())
    {
        NetworkError(&prefab, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    if (group > kLastGroup)
    {
        NetworkError(&prefab, "Network.Instantiate failed because group %u is not one of the groups 0 to 31.", group);
        return nullptr;
    }
    InstantiateArguments call;
    call.group = group;
    Zuvev::GameObject* root = nullptr;
    if (prefab.GetClassID() == Zuvev::GameObject::GetClassIDStatic())
        root = static_cast<Zuvev::GameObject*>(&prefab);
    else if (Zuvev::Component* component = dynamic_pptr_cast<Zuvev::Component*>(&prefab))
    {
        root = component->GetGameObjectPtr();
        for (int i = 0; root != nullptr && i < root->GetComponentCount() && i < kWholePrefab; ++i)
            if (root->GetComponentPtrAtIndex(i) == component)
                call.componentIndex = (uint8_t)i;
        if (call.componentIndex == kWholePrefab)
            root = nullptr;
    }
    const auto found = root != nullptr ? m_PrefabToAsset.find(PPtr<Zuvev::GameObject>(root)) : m_PrefabToAsset.end();
    if (found == m_PrefabToAsset.end())
    {
        NetworkError(&prefab, "Network.Instantiate failed because '%s' is not a prefab the network manager may instantiate.", prefab.GetName());
        return nullptr;
    }
    call.guid = found->second;
    call.position = position;
    call.rotation = rotation;

    ForEachComponentDepthFirst(root->GetComponentTransform(), [&](Zuvev::Component& component) {
        call.idCount += component.GetClassID() == NetworkView::GetClassIDStatic() ? 1 : 0;
    });
    RakNet::BitStream arguments;
    BitstreamPacker packer(arguments, false);
    call.Serialize(packer);
    for (uint32_t i = 0; i < call.idCount; ++i)
    {
        NetworkViewID id = AllocateViewID();
        if (id == NetworkViewID::GetUnassigned())
            return nullptr;
        packer.Serialize(id);
    }

    // Made here as every receiver makes it, then sent: a client's goes to its
    // server, which forwards and keeps it; a server's to every player, kept.
    const RakNet::Time now = GetTimestamp();
    Object* clone = InstantiateFromArguments(arguments, GetPlayerAddress(), m_LocalPlayerID, now, nullptr);
    if (clone == nullptr)
        return nullptr;
    BroadcastRPC(kNetworkInstantiateRPC, arguments, HIGH_PRIORITY, UNASSIGNED_SYSTEM_ADDRESS, &now, group);
    if (IsServer())
        AddRPC(kNetworkInstantiateRPC, m_LocalPlayerID, NetworkViewID::GetUnassigned(), group, arguments);
    return clone;
}
