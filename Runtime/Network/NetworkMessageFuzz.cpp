// Any bytes as a packet, client to server and back, in process: a server
// manager with one client and a client manager with its server, each with a
// scene view of a transform, take the packet through the layer's frame
// reader (remote calls, network instantiation and destruction included) and
// the message dispatcher, then the frame's delayed calls. Nothing may fail
// unsafely; whatever a packet did, the two are put back into their
// connected state before the next one.
#include <cstdlib>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageFuzzInput.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/SceneManager/SceneManager.h"

namespace
{
    NetworkManager* gServer = nullptr;
    NetworkManager* gClient = nullptr;
    SystemAddress gServerAddress;
    SystemAddress gClientAddress;
    // The game objects of the two scene views; a network destroy may take one.
    int gViewObjects[2] = {0, 0};

    bool SwallowLogEntry(LogType, const char*, va_list) { return false; }

    void Deliver(NetworkManager& to, const uint8_t* data, size_t size, const SystemAddress& from)
    {
        std::vector<uint8_t> bytes(data, data + size);
        Packet packet;
        packet.systemAddress = from;
        packet.guid.g = 7;
        packet.data = bytes.data();
        packet.length = (uint32_t)bytes.size();
        packet.bitSize = packet.length * 8;
        to.HandlePacket(&packet);
    }

    NetworkManager* MakeManager()
    {
        NetworkManager* manager = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        if (manager == nullptr)
            abort();
        manager->Reset();
        manager->SetDebugLevel(2);
        return manager;
    }

    // A view of its own in the lists of the manager in slot 13.
    void AddView(NetworkManager& manager, int& viewObject)
    {
        SetManagerPtrInContext(ManagerContext::kNetworkManager, &manager);
        Zuvev::GameObject& object = CreateGameObject("Viewed", "Transform", "NetworkView", nullptr);
        viewObject = object.GetInstanceID();
        NetworkView* view = static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
        if (view == nullptr)
            abort();
        view->SetObserved(&object.GetComponentTransform());
    }

    // The handshake both ways, as the two would hear it.
    void Reconnect()
    {
        if (!gServer->IsServer() && !gServer->InitializeServer(4, 0, "127.0.0.1"))
            abort();
        if (gServer->GetConnectionCount() == 0)
        {
            const uint8_t request[] = {ID_REQUEST_CLIENT_INIT, 0, 0, 0, 1};
            Deliver(*gServer, request, sizeof(request), gClientAddress);
        }
        if (!gClient->IsClient())
        {
            const uint8_t accepted[] = {ID_CONNECTION_REQUEST_ACCEPTED};
            Deliver(*gClient, accepted, sizeof(accepted), gServerAddress);
            RakNet::BitStream init;
            init.Write((uint8_t)ID_CLIENT_INIT);
            for (int32_t value : {1, 0, 1})
                init.Write(value);
            for (uint32_t value : {50u, 2u, 2u, 3u})
                init.Write(value);
            Deliver(*gClient, init.GetData(), init.GetNumberOfBytesUsed(), gServerAddress);
        }
        if (gServer->GetConnectionCount() != 1 || !gClient->IsClient())
            abort();
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    gServerAddress.SetBinaryAddress(NetworkMessageFuzzInput::kServerAddress);
    gServerAddress.port = NetworkMessageFuzzInput::kPort;
    gClientAddress.SetBinaryAddress(NetworkMessageFuzzInput::kClientAddress);
    gClientAddress.port = NetworkMessageFuzzInput::kPort;
    gServer = MakeManager();
    gClient = MakeManager();
    Object* delayed = Object::Produce(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
    if (delayed == nullptr)
        abort();
    SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayed);
    AddView(*gServer, gViewObjects[0]);
    AddView(*gClient, gViewObjects[1]);
    Reconnect();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool toClient = (data[0] & 1) == NetworkMessageFuzzInput::kToClient;
    NetworkManager& to = toClient ? *gClient : *gServer;
    SetManagerPtrInContext(ManagerContext::kNetworkManager, &to);
    Deliver(to, data + 1, size - 1, toClient ? gServerAddress : gClientAddress);
    // Destructions happen in the frame's delayed calls; a destroyed view comes back.
    GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    if (Object::IDToPointer(gViewObjects[0]) == nullptr)
        AddView(*gServer, gViewObjects[0]);
    if (Object::IDToPointer(gViewObjects[1]) == nullptr)
        AddView(*gClient, gViewObjects[1]);
    Reconnect();
    return 0;
}
