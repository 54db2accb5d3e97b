#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Net/Testing/LoopbackNatFacilitator.h"
#include "Platform/Net/Testing/LoopbackRelayServer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Interfaces/PhysicsModuleTestSupport.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    using Notification = NetworkNotification;
    std::vector<Notification>& Notifications() { return NetworkNotifications(); }

    // A network manager in its slot, a listener game object that records the
    // notifications, and bare peers of the layer as the other engines.
    class NetworkTest : public NetworkContextTest
    {
    protected:
        void SetUp() override
        {
            NetworkContextTest::SetUp();
            listener = &Make("Listener", nullptr);
        }
        void TearDown() override
        {
            for (int instanceID : made)
                if (Object* alive = Object::IDToPointer(instanceID))
                    DestroyObjectHighLevel(alive);
            ManagerContextTest::TearDown();
        }

        Zuvev::GameObject& Make(const char* name, const char* component)
        {
            Zuvev::GameObject& gameObject = component != nullptr ? CreateGameObject(name, "Transform", component, nullptr)
                                                                 : CreateGameObject(name, "Transform", nullptr);
            made.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        // A server on 127.0.0.1 (started unless it runs) and a bare client that
        // finished its handshake; the server's address as the client knows it.
        SystemAddress ServeOneClient(LoopbackPeer& client)
        {
            if (!manager->IsServer())
                EXPECT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
            EXPECT_TRUE(client.Peer().Connect("127.0.0.1", manager->GetPort(), nullptr, 0));
            Packet* accepted = client.WaitFor(ID_CONNECTION_REQUEST_ACCEPTED, {manager});
            EXPECT_NE(nullptr, accepted);
            if (accepted == nullptr)
                return UNASSIGNED_SYSTEM_ADDRESS;
            RakNet::BitStream request;
            request.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
            request.Write((int32_t)1);
            EXPECT_TRUE(client.SendStream(request, accepted->systemAddress));
            EXPECT_NE(nullptr, client.WaitFor(ID_CLIENT_INIT, {manager}));
            return accepted->systemAddress;
        }

        // A server on 127.0.0.1 registering with relay as its relay server;
        // the server's address as the relay knows it.
        SystemAddress ServeThroughRelay(LoopbackPeer& relay)
        {
            manager->SetUseRelayServer(true);
            manager->SetRelayServerAddress(relay.Address());
            EXPECT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
            EXPECT_TRUE(manager->GetPeer().Connect("127.0.0.1", relay.Port(), nullptr, 0));
            Packet* registration = relay.WaitFor(ID_PROXY_SERVER_INIT, {manager});
            EXPECT_NE(nullptr, registration);
            return registration != nullptr ? registration->systemAddress : UNASSIGNED_SYSTEM_ADDRESS;
        }
        // A client's initialisation request as the relay forwards it: 135,
        // the complemented address and port, 131.
        static RakNet::BitStream RelayedRequest(const SystemAddress& client)
        {
            const uint32_t complemented = ~client.binaryAddress;
            RakNet::BitStream relayed;
            relayed.Write((uint8_t)ID_PROXY_MESSAGE);
            relayed.WriteBits(reinterpret_cast<const uint8_t*>(&complemented), 32);
            relayed.Write(client.port);
            relayed.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
            relayed.Write((int32_t)1);
            relayed.Write((int32_t)1);
            return relayed;
        }

        // A packet handed to the dispatcher as if the peer had received it.
        void Dispatch(std::vector<uint8_t> bytes, const SystemAddress& from)
        {
            Packet packet;
            packet.systemAddress = from;
            packet.data = bytes.data();
            packet.length = (uint32_t)bytes.size();
            packet.bitSize = packet.length * 8;
            manager->HandlePacket(&packet);
        }

        std::vector<int> Values(const char* name) const
        {
            std::vector<int> values;
            for (const Notification& n : Notifications())
                if (n.name == name)
                    values.push_back(n.value);
            return values;
        }

        static SystemAddress Address(const char* ip, uint16_t port)
        {
            SystemAddress address;
            address.SetBinaryAddress(ip);
            address.port = port;
            return address;
        }

        Zuvev::GameObject* listener = nullptr;
        std::vector<int> made;
    };

    // "type name" of each node below it, one a line.
    std::string DumpTypeTree(const TypeTreeIterator& node)
    {
        std::string text;
        for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
            text += std::string(child.Type().m_Str) + " " + child.Name().m_Str + "\n" + DumpTypeTree(child);
        return text;
    }

    // The 129 a client reads: every field as the wire carries it.
    struct ClientInit
    {
        int32_t serverPlayer = 0;
        int32_t player = 0;
        uint32_t batchSize = 0;
        std::vector<uint32_t> batches;
    };

    bool ReadClientInit(const uint8_t* data, uint32_t length, ClientInit& init)
    {
        RakNet::BitStream stream(data, length);
        uint8_t id = 0;
        int32_t version = 0;
        uint32_t count = 0;
        if (!stream.Read(id) || id != ID_CLIENT_INIT || !stream.Read(version) || !stream.Read(init.serverPlayer) || !stream.Read(init.player) ||
            !stream.Read(init.batchSize) || !stream.Read(count))
            return false;
        init.batches.resize(count);
        for (uint32_t& batch : init.batches)
            if (!stream.Read(batch))
                return false;
        return true;
    }
}

TEST_F(NetworkTest, StoredFields_RoundTripThroughBothReaders_AndTheInverseMapKeepsOnePrefabEntry)
{
    Zuvev::GameObject& prefab = Make("Prefab", nullptr);
    manager->SetDebugLevel(2);
    manager->SetSendRate(30.0F);
    manager->GetAssetToPrefab()[ZuvevGUID(1, 2, 3, 4)] = PPtr<Zuvev::GameObject>(&prefab);
    manager->GetAssetToPrefab()[ZuvevGUID(5, 6, 7, 8)] = PPtr<Zuvev::GameObject>(&prefab);

    NetworkManager* streamed = MakeManager<NetworkManager>();
    NetworkManager* safe = MakeManager<NetworkManager>();
    ReadBackThroughBothReaders(*manager, *streamed, *safe);
    for (NetworkManager* read : {streamed, safe})
    {
        EXPECT_EQ(2, read->GetDebugLevel());
        EXPECT_EQ(30.0F, read->GetSendRate());
        ASSERT_EQ(2u, read->GetAssetToPrefab().size());
        EXPECT_EQ(1u, read->GetAssetToPrefab().count(ZuvevGUID(5, 6, 7, 8)));
        ASSERT_EQ(1u, read->GetPrefabToAsset().size());
        EXPECT_TRUE(read->GetPrefabToAsset().begin()->second == ZuvevGUID(1, 2, 3, 4)) << "the first GUID in key order";
    }
    TypeTree tree;
    GenerateTypeTree(*manager, tree, 0);
    const std::string dump = DumpTypeTree(tree.Root());
    for (const char* node : {"int m_DebugLevel", "float m_Sendrate", "map m_AssetToPrefab", "GUID first", "unsigned int data[3]", "PPtr<GameObject> second"})
        EXPECT_NE(std::string::npos, dump.find(node)) << node << "\n" << dump;
    for (NetworkManager* read : {streamed, safe})
        DestroySingleObject(read);
}

TEST_F(NetworkTest, LoggingIsGatedByTheDebugLevel)
{
    struct Case
    {
        int level;
        size_t errors, infos, logs;
    };
    for (const Case& c : {Case{-1, 0, 0, 0}, Case{0, 2, 0, 0}, Case{1, 2, 1, 0}, Case{2, 2, 1, 1}})
    {
        manager->SetDebugLevel(c.level);
        LogCapture log;
        manager->NetworkError(nullptr, "error %d", 1);
        manager->NetworkWarning(nullptr, "error %d", 2);
        manager->NetworkInfo(nullptr, "info %d", 3);
        manager->NetworkLog(nullptr, "detail %d", 4);
        EXPECT_EQ(c.errors, log.Count("error ")) << c.level;
        EXPECT_EQ(c.infos, log.Count("info 3")) << c.level;
        EXPECT_EQ(c.logs, log.Count("detail 4")) << c.level;
    }
}

TEST_F(NetworkTest, UnknownPlayers_AnswerNoGUIDNoAddressNoPort_AndDisconnectTwiceNotifiesOnce)
{
    EXPECT_EQ("0", manager->GetGUID(7));
    EXPECT_EQ("", manager->GetIPAddress(7));
    EXPECT_EQ(0, manager->GetPort(7));
    EXPECT_EQ(0, manager->GetPort()) << "an inactive peer has no port";

    ASSERT_TRUE(manager->InitializeServer(2, 0, "127.0.0.1"));
    EXPECT_NE(0, manager->GetPort());
    manager->Disconnect(0, true);
    manager->Disconnect(0, true);
    EXPECT_EQ(std::vector<int>{ID_DISCONNECTION_NOTIFICATION}, Values("OnDisconnectedFromServer"));
    EXPECT_FALSE(manager->IsServer());
}

TEST_F(NetworkTest, StateSendPasses_NeedAPlayer_AndKeepTheSendRatesInterval)
{
    ASSERT_TRUE(manager->InitializeServer(2, 0, "127.0.0.1"));
    manager->NetworkUpdate();
    EXPECT_EQ(-1.0F, manager->GetLastSendTime()) << "without players nothing is sent and the time stays";

    LoopbackPeer client;
    ServeOneClient(client);
    manager->NetworkUpdate();
    const float first = manager->GetLastSendTime();
    EXPECT_GE(first, 0.0F);
    // Real time moves on by far less than 1/15 s between two updates here.
    manager->NetworkUpdate();
    EXPECT_EQ(first, manager->GetLastSendTime());
    manager->SetSendRate(0.0F);
    RakSleep(80);
    manager->NetworkUpdate();
    EXPECT_EQ(first, manager->GetLastSendTime()) << "a send rate of 0 never sends";
}

TEST_F(NetworkTest, ATimestampedPacketTooShortForItsId_IsUnhandled27)
{
    LogCapture log;
    Dispatch({ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1}, Address("10.0.0.2", 9));
    EXPECT_TRUE(log.Contains("Unhandled message 27 from 10.0.0.2:9")) << log.Text();
}

TEST_F(NetworkTest, ConnectionFailures_AreLoggedAndAnnouncedWithTheLayersId)
{
    manager->SetUseRelayServer(true);
    manager->SetRelayServerAddress(Address("10.0.0.9", 10746));
    struct Case
    {
        uint8_t id;
        const char* from;
        const char* text;
    };
    const Case cases[] = {
        {ID_CONNECTION_ATTEMPT_FAILED, "10.0.0.2", "The connection request to 10.0.0.2:5 failed."},
        {ID_ALREADY_CONNECTED, "10.0.0.2", "because this system is already connected"},
        {ID_NO_FREE_INCOMING_CONNECTIONS, "10.0.0.2", "is not accepting new connections."},
        {ID_INVALID_PASSWORD, "10.0.0.9", "The proxy server is using a password"},
        {ID_INVALID_PASSWORD, "10.0.0.2", "The remote system is using a password"},
    };
    for (const Case& c : cases)
    {
        Notifications().clear();
        LogCapture log;
        Dispatch({c.id}, Address(c.from, std::strcmp(c.from, "10.0.0.9") == 0 ? 10746 : 5));
        EXPECT_TRUE(log.Contains(c.text)) << (int)c.id << log.Text();
        EXPECT_EQ(std::vector<int>{c.id}, Values("OnFailedToConnect")) << (int)c.id;
    }
}

TEST_F(NetworkTest, Handshake_GivesTheClientItsIdAndBatchesForTheMinimum_AndAnnouncesThePlayer)
{
    struct Case
    {
        int minimum;
        size_t batches;
    };
    for (const Case& c : {Case{1, 1}, Case{100, 2}, Case{101, 3}})
    {
        manager->Disconnect(0, true);
        Notifications().clear();
        manager->SetMinimumAllocatableViewIDs(c.minimum);
        LoopbackPeer client;
        ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
        ASSERT_TRUE(client.Peer().Connect("127.0.0.1", manager->GetPort(), nullptr, 0));
        Packet* accepted = client.WaitFor(ID_CONNECTION_REQUEST_ACCEPTED, {manager});
        ASSERT_NE(nullptr, accepted);
        RakNet::BitStream request;
        request.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
        request.Write((int32_t)1);
        ASSERT_TRUE(client.SendStream(request, accepted->systemAddress));
        Packet* init = client.WaitFor(ID_CLIENT_INIT, {manager});
        ASSERT_NE(nullptr, init);
        ClientInit read;
        ASSERT_TRUE(ReadClientInit(init->data, init->length, read));
        EXPECT_EQ(0, read.serverPlayer);
        EXPECT_EQ(1, read.player);
        EXPECT_EQ(50u, read.batchSize);
        EXPECT_EQ(c.batches, read.batches.size()) << c.minimum;
        EXPECT_EQ(std::vector<int>{1}, Values("OnPlayerConnected"));
        ASSERT_EQ(1, manager->GetConnectionCount());
        EXPECT_EQ(client.Peer().GetMyGUID().ToString(), manager->GetGUID(1));

        // A second request of the same client makes no second player.
        LogCapture log;
        ASSERT_TRUE(client.SendStream(request, accepted->systemAddress));
        client.Pump({manager}, 20);
        EXPECT_EQ(1, manager->GetConnectionCount());
        EXPECT_TRUE(log.Contains("A second initialization request")) << log.Text();
    }
}

TEST_F(NetworkTest, AClient_TakesItsInitialisationFromItsServerOnly)
{
    LoopbackPeer server;
    Packet* request = server.AcceptClient(*manager);
    ASSERT_NE(nullptr, request);
    const RakNet::BitStream init = LoopbackPeer::ClientInit(4, 50u, 2u, {3u, 4u});
    std::vector<uint8_t> bytes(init.GetData(), init.GetData() + init.GetNumberOfBytesUsed());

    {
        LogCapture log;
        Dispatch(bytes, Address("10.0.0.7", 4000));
        EXPECT_FALSE(manager->IsClient()) << "from a peer that is not the server";
        EXPECT_TRUE(log.Contains("which is not the server")) << log.Text();
    }
    ASSERT_TRUE(server.SendStream(init, request->systemAddress));
    server.Pump({manager}, 200, [this] { return manager->IsClient(); });
    ASSERT_TRUE(manager->IsClient());
    EXPECT_EQ(4, manager->GetPlayerID());
    EXPECT_EQ(1u, Values("OnConnectedToServer").size());
    EXPECT_EQ((std::vector<uint32_t>{3, 4}), manager->GetViewIDAllocator().GetReceivedBatches());
    NetworkViewID mine, servers;
    mine.SetAllocatedID(160);
    servers.SetAllocatedID(250);
    EXPECT_TRUE(manager->WasViewIdAllocatedByMe(mine));
    EXPECT_EQ(0, manager->GetNetworkViewIDOwner(servers)) << "batch 5 is the server's";

    // An incoming connection on a client is closed at once.
    LogCapture log;
    Dispatch({ID_NEW_INCOMING_CONNECTION}, Address("10.0.0.7", 4000));
    EXPECT_TRUE(log.Contains("New incoming connection but not a server.")) << log.Text();
}

TEST_F(NetworkTest, HostileMessages_AreLoggedAndChangeNothing_MalformedOnesDropTheSender)
{
    LoopbackPeer client;
    const SystemAddress server = ServeOneClient(client);
    ASSERT_EQ(1, manager->GetConnectionCount());
    const SystemAddress clientAddress = manager->GetPlayerAddresses()[0].peerAddress;

    // 129 and 135 from a client, which may send neither: ignored.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{ID_CLIENT_INIT, 0, 0, 0, 1}, std::vector<uint8_t>{ID_PROXY_MESSAGE, 1, 2, 3, 4, 5, 6, 131}})
    {
        LogCapture log;
        ASSERT_TRUE(client.SendBytes(bytes, server));
        client.Pump({manager}, 20);
        EXPECT_TRUE(log.Contains("was ignored")) << log.Text();
        EXPECT_EQ(1, manager->GetConnectionCount());
    }

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int id;
    };
    RakNet::BitStream frame;
    RakPeerInterface::WriteRPCFrame(frame, "__RPCRequestViewIDBatch", nullptr, 0, nullptr);
    std::vector<uint8_t> longCall(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
    longCall[longCall.size() - 1] = 0x40;  // the bit count's low byte: 64 bits follow, none do
    const Case cases[] = {
        {"truncated 130", {ID_REMOVE_RPCS, 0xFF, 0xFF}, ID_REMOVE_RPCS},
        {"a 128 whose view id does not decode", {ID_STATE_INITIAL, 0x80}, ID_STATE_INITIAL},
        {"a call whose bit count passes its bytes", longCall, ID_RPC},
    };
    for (const Case& c : cases)
    {
        LoopbackPeer hostile;
        ServeOneClient(hostile);
        const int before = manager->GetConnectionCount();
        Notifications().clear();
        LogCapture log;
        ASSERT_TRUE(hostile.SendBytes(c.bytes, server));
        hostile.Pump({manager}, 200, [&] { return manager->GetConnectionCount() < before; });
        EXPECT_EQ(before - 1, manager->GetConnectionCount()) << c.what;
        EXPECT_TRUE(log.Contains("malformed message " + std::to_string(c.id))) << c.what << log.Text();
        EXPECT_EQ(1u, Values("OnPlayerDisconnected").size()) << c.what;
        hostile.Pump({manager}, 200, [&] { return hostile.Saw(ID_DISCONNECTION_NOTIFICATION); });
        EXPECT_TRUE(hostile.Saw(ID_DISCONNECTION_NOTIFICATION)) << c.what << ": closed with notice";
    }
    EXPECT_EQ(clientAddress, manager->GetPlayerAddresses()[0].peerAddress) << "the well-behaved client stays";
}

TEST_F(NetworkTest, AClientRefusesAnInitialisationWithMoreBatchesThanItsBits_AndDropsTheServer)
{
    LoopbackPeer server;
    Packet* request = server.AcceptClient(*manager);
    ASSERT_NE(nullptr, request);
    const RakNet::BitStream init = LoopbackPeer::ClientInit(4, 50u, 0xFFFFFFFFu, {3u});
    LogCapture log;
    ASSERT_TRUE(server.SendStream(init, request->systemAddress));
    server.Pump({manager}, 200, [&] { return server.Saw(ID_DISCONNECTION_NOTIFICATION); });
    EXPECT_TRUE(server.Saw(ID_DISCONNECTION_NOTIFICATION));
    EXPECT_TRUE(log.Contains("malformed message 129")) << log.Text();
    EXPECT_FALSE(manager->IsClient());
    EXPECT_EQ(-1, manager->GetPlayerID());
    EXPECT_TRUE(manager->GetViewIDAllocator().GetReceivedBatches().empty());
}

namespace
{
    int s_BatchAnswers = 0;
    void CountBatchAnswer(RPCParameters* parameters)
    {
        if (parameters->numberOfBitsOfData == 32)
            ++s_BatchAnswers;
    }
}

TEST_F(NetworkTest, ViewIDBatches_AreGrantedToPlayersUpToTheLimit)
{
    LoopbackPeer client;
    const SystemAddress server = ServeOneClient(client);
    client.Peer().RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch", &CountBatchAnswer);
    s_BatchAnswers = 0;
    // The handshake gave two batches; six more reach the limit, the seventh is refused.
    LogCapture log;
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(client.Peer().RPC("__RPCRequestViewIDBatch", nullptr, 0, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, nullptr));
    client.Pump({manager}, 200, [] { return s_BatchAnswers >= 6; });
    client.Pump({manager}, 10);
    EXPECT_EQ(6, s_BatchAnswers);
    EXPECT_EQ(8, manager->GetViewIDAllocator().CountBatchesOf(1));
    EXPECT_FALSE(log.Text().empty());
}

namespace
{
    // A server's scene view observing its own game object's Transform.
    class NetworkViewState : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            Zuvev::GameObject& object = Make("Viewed", "NetworkView");
            view = static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
            ASSERT_NE(nullptr, view);
            transform = &object.GetComponentTransform();
            view->SetObserved(transform);
        }

        // Bits of the observed state after the header (marker, time, id, 16-bit view id).
        int StateBits(const RakNet::BitStream& stream) const { return (int)stream.GetNumberOfBitsUsed() - kHeaderBits; }

        static constexpr int kHeaderBits = 8 + 64 + 8 + 16;
        NetworkView* view = nullptr;
        Transform* transform = nullptr;
    };
}

TEST_F(NetworkViewState, PackedTransforms_CarryTheBitsOfTheirModeAndChanges)
{
    ASSERT_TRUE(manager->InitializeServer(2, 0, "127.0.0.1"));
    ASSERT_EQ(1u, view->GetViewID().m_ID) << "the first scene view id";
    RakNet::BitStream stream;
    std::vector<uint8_t> initial;
    view->Pack(stream, &initial, nullptr, 0, ID_STATE_INITIAL);
    EXPECT_EQ(138, StateBits(stream)) << "against an all-zero state: w and the scale travel";

    std::vector<uint8_t> same;
    EXPECT_FALSE(view->Pack(stream, &same, initial.data(), (int)initial.size(), ID_STATE_UPDATE));
    EXPECT_EQ(10, StateBits(stream));

    transform->SetLocalTRS(Vector3f(0.5F, 0.0F, 0.0F), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    std::vector<uint8_t> moved;
    EXPECT_TRUE(view->Pack(stream, &moved, initial.data(), (int)initial.size(), ID_STATE_UPDATE));
    EXPECT_EQ(42, StateBits(stream));

    EXPECT_TRUE(view->Pack(stream, nullptr, nullptr, 0, ID_STATE_UPDATE));
    EXPECT_EQ(320, StateBits(stream)) << "unreliable: ten floats, no changed bits";
}

TEST_F(NetworkViewState, AClientGetsTheInitialStateThenOnlyChanges_AndCannotSpeakForTheServersView)
{
    LoopbackPeer client;
    const SystemAddress server = ServeOneClient(client);
    Packet* initial = client.WaitFor(ID_STATE_INITIAL, {manager});
    ASSERT_NE(nullptr, initial);
    EXPECT_EQ((uint32_t)(kHeaderBits + 138 + 7) / 8, initial->length);
    client.Pump({manager}, 30);
    EXPECT_FALSE(client.Saw(ID_STATE_UPDATE)) << "an unmoved transform sends nothing after its 128";

    transform->SetLocalTRS(Vector3f(0.5F, 0.0F, 0.0F), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    Packet* update = client.WaitFor(ID_STATE_UPDATE, {manager});
    ASSERT_NE(nullptr, update);
    EXPECT_EQ((uint32_t)(kHeaderBits + 42 + 7) / 8, update->length);

    // The client sends the server's own view a state: it does not own it.
    std::vector<uint8_t> forged(initial->data, initial->data + initial->length);
    LogCapture log;
    ASSERT_TRUE(client.SendBytes(forged, server));
    client.Pump({manager}, 20);
    EXPECT_TRUE(log.Contains("which does not own it, was ignored")) << log.Text();
    EXPECT_EQ(0.5F, transform->GetLocalPosition().x);
}

TEST_F(NetworkViewState, AnUnsupportedObservedComponent_ReportsAtEveryPack_AndANewPlayerGetsAHeaderOnlyInitialState)
{
    view->SetObserved(view);
    LogCapture log;
    LoopbackPeer client;
    ServeOneClient(client);
    Packet* initial = client.WaitFor(ID_STATE_INITIAL, {manager});
    ASSERT_NE(nullptr, initial);
    EXPECT_EQ((uint32_t)kHeaderBits / 8, initial->length);
    client.Pump({manager}, 30);
    EXPECT_FALSE(client.Saw(ID_STATE_UPDATE));
    EXPECT_GE(log.Count("Network View synchronization of  NetworkView is not supported."), 2u) << log.Text();
}

TEST_F(NetworkViewState, OnAClient_AnUpdateBeforeAnyInitialState_IsDroppedInDeltaMode_AndAppliedUnreliably)
{
    LoopbackPeer server;
    Packet* request = server.AcceptClient(*manager);
    ASSERT_NE(nullptr, request);
    const RakNet::BitStream init = LoopbackPeer::ClientInit(1, 50u, 0u, {});
    ASSERT_TRUE(server.SendStream(init, request->systemAddress));
    server.Pump({manager}, 200, [this] { return manager->IsClient(); });
    ASSERT_TRUE(manager->IsClient());

    // What the server's view would send: an unreliable update moving x to 2.
    const Vector3f start = transform->GetLocalPosition();
    transform->SetLocalTRS(Vector3f(2, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    RakNet::BitStream update;
    view->Pack(update, nullptr, nullptr, 0, ID_STATE_UPDATE);
    transform->SetLocalTRS(start, Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));

    {
        LogCapture log;
        ASSERT_TRUE(server.SendStream(update, request->systemAddress));
        server.Pump({manager}, 200, [&] { return log.Contains("no initial state has ever been sent"); });
        EXPECT_TRUE(log.Contains("no initial state has ever been sent")) << log.Text();
        EXPECT_EQ(start.x, transform->GetLocalPosition().x);
    }
    view->SetStateSynchronization(NetworkView::kUnreliable);
    ASSERT_TRUE(server.SendStream(update, request->systemAddress));
    server.Pump({manager}, 200, [&] { return transform->GetLocalPosition().x == 2.0F; });
    EXPECT_EQ(2.0F, transform->GetLocalPosition().x);
}

namespace
{
    // Records what the views ask of the 3D physics and answers a fixed state.
    class RecordingBodyPhysics : public InertPhysics
    {
    public:
        void GetRigidBodyState(Rigidbody&, RigidBodyState& state) override
        {
            ++reads;
            state = given;
        }
        void SetRigidBodyState(Rigidbody&, const RigidBodyState& state) override { applied.push_back(state); }
        RigidBodyState given{Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(4, 5, 6), Vector3f(7, 8, 9)};
        int reads = 0;
        std::vector<RigidBodyState> applied;
    };

    // Two animation states, as the animation module would hand them out.
    class RecordingAnimationStates : public IAnimationStateNetworkProvider
    {
    public:
        int GetNetworkAnimationStateCount(Animation&) override { return 2; }
        void GetNetworkAnimationState(Animation&, AnimationStateForNetwork* states, int count) override
        {
            for (int i = 0; i < count; ++i)
                states[i] = AnimationStateForNetwork{i == 0, 0.25F * (float)(i + 1), 1.5F};
        }
        void SetNetworkAnimationState(Animation&, const AnimationStateForNetwork* states, int count) override { applied.assign(states, states + count); }
        std::vector<AnimationStateForNetwork> applied;
    };

    class NetworkObservedModules : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            PhysicsManager::InitializeClass();
            MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager)->SetupDefaultMaterial();
            m_Physics = GetIPhysics();
            m_Animation = GetIAnimationStateNetworkProvider();
            SetIPhysics(&physics);
            SetIAnimationStateNetworkProvider(&animation);
        }
        void TearDown() override
        {
            SetIPhysics(m_Physics);
            SetIAnimationStateNetworkProvider(m_Animation);
            NetworkTest::TearDown();
        }

        // A view on a new game object with the component, observing it; the
        // state it packs, read back into the same view.
        void PackAndUnpack(const char* component, int expectedStateBits)
        {
            Zuvev::GameObject& object = CreateGameObject(component, "Transform", component, "NetworkView", nullptr);
            made.push_back(object.GetInstanceID());
            Zuvev::Component* observed = object.QueryComponentImplementation(Object::StringToClassID(component));
            ASSERT_NE(nullptr, observed) << component;
            NetworkView* view = static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
            view->SetStateSynchronization(NetworkView::kUnreliable);
            view->SetObserved(observed);
            RakNet::BitStream stream;
            EXPECT_TRUE(view->Pack(stream, nullptr, nullptr, 0, ID_STATE_INITIAL)) << component;
            EXPECT_EQ(8 + 64 + 8 + 16 + expectedStateBits, (int)stream.GetNumberOfBitsUsed()) << component;
            stream.IgnoreBits(8 + 64 + 8 + 16);
            view->Unpack(stream, NetworkMessageInfo{-1.0, 0, view->GetViewID()}, ID_STATE_INITIAL);
        }

        RecordingBodyPhysics physics;
        RecordingAnimationStates animation;

    private:
        IPhysics* m_Physics = nullptr;
        IAnimationStateNetworkProvider* m_Animation = nullptr;
    };
}

TEST_F(NetworkObservedModules, ABodyTravelsThroughThePhysicsInterface_AnAnimationThroughItsStateProvider)
{
    PackAndUnpack("Rigidbody", 13 * 32);
    EXPECT_EQ(1, physics.reads);
    ASSERT_EQ(1u, physics.applied.size());
    EXPECT_EQ(Vector3f(7, 8, 9), physics.applied[0].angularVelocity);
    EXPECT_EQ(Vector3f(4, 5, 6), physics.applied[0].velocity);

    PackAndUnpack("Animation", 2 * (1 + 32 + 32));
    ASSERT_EQ(2u, animation.applied.size());
    EXPECT_TRUE(animation.applied[0].enabled);
    EXPECT_FALSE(animation.applied[1].enabled);
    EXPECT_EQ(0.5F, animation.applied[1].weight);
    EXPECT_EQ(1.5F, animation.applied[1].time);
}

TEST_F(NetworkViewState, AFailedReliableSend_ClearsThePlayersInitialState_SoItGetsAFullStateNext)
{
    LoopbackPeer client;
    ServeOneClient(client);
    ASSERT_NE(nullptr, client.WaitFor(ID_STATE_INITIAL, {manager}));
    const PlayerTable player = manager->GetPlayerAddresses()[0];
    EXPECT_TRUE(view->GetInitState(player.initSlot));

    // The connection goes away under the player record: the next update cannot be sent.
    manager->GetPeer().CloseConnection(player.peerAddress, false);
    transform->SetLocalTRS(Vector3f(3, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    LogCapture log;
    RakSleep(80);
    manager->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Failed to send state update")) << log.Text();
    EXPECT_FALSE(view->GetInitState(player.initSlot)) << "the player decodes no delta against a state it never got";
}

TEST_F(NetworkTest, ARelayedClient_IsRecordedWithItsOwnAddress_AndGetsItsInitialisationWrappedForTheRelay)
{
    LoopbackPeer relay;
    const SystemAddress server = ServeThroughRelay(relay);
    ASSERT_NE(UNASSIGNED_SYSTEM_ADDRESS, server);

    struct Case
    {
        uint16_t port;
        int announced;
    };
    for (const Case& c : {Case{40000, -2}, Case{0, -1}})
    {
        Notifications().clear();
        RakNet::BitStream answer;
        answer.Write((uint8_t)ID_PROXY_SERVER_INIT);
        answer.Write((int32_t)1);
        answer.Write(c.port);
        ASSERT_TRUE(relay.SendStream(answer, server));
        relay.Pump({manager}, 200, [] { return !Notifications().empty(); });
        EXPECT_EQ(std::vector<int>{c.announced}, Values("OnServerInitialized")) << c.port;
    }

    // 10.0.0.5:30000 asks through the relay: 135, its complemented address and port, 131.
    const SystemAddress client = Address("10.0.0.5", 30000);
    const uint32_t complemented = ~client.binaryAddress;
    ASSERT_TRUE(relay.SendStream(RelayedRequest(client), server));
    Packet* wrapped = relay.WaitFor(ID_PROXY_SERVER_MESSAGE, {manager});
    ASSERT_NE(nullptr, wrapped);
    ASSERT_EQ(1, manager->GetConnectionCount());
    EXPECT_TRUE(manager->GetPlayerAddresses()[0].viaRelay);
    EXPECT_EQ(client, manager->GetPlayerAddresses()[0].peerAddress);
    ASSERT_GT(wrapped->length, 7u);
    EXPECT_EQ(0, std::memcmp(wrapped->data + 1, &complemented, 4));
    ClientInit init;
    ASSERT_TRUE(ReadClientInit(wrapped->data + 7, wrapped->length - 7, init));
    EXPECT_EQ(1, init.player);

    // Too short to carry an inner message, with and without a time stamp.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{ID_PROXY_MESSAGE, 1, 2, 3, 4, 5, 6},
                                      std::vector<uint8_t>{ID_PROXY_MESSAGE, 1, 2, 3, 4, 5, 6, ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0, 1}})
    {
        LogCapture log;
        ASSERT_TRUE(relay.SendBytes(bytes, server));
        relay.Pump({manager}, 200, [&] { return log.Contains("Unhandled relayed message"); });
        EXPECT_TRUE(log.Contains("Unhandled relayed message")) << bytes.size();
    }
    EXPECT_EQ(1, manager->GetConnectionCount());
}

namespace
{
    // The view id of a state message (after the marker, the time and the id).
    NetworkViewID ViewOf(const Packet& packet)
    {
        RakNet::BitStream stream(packet.data, packet.length);
        stream.IgnoreBits(8 + 64 + 8);
        NetworkViewID id = NetworkViewID::GetUnassigned();
        id.Read(stream);
        return id;
    }
}

TEST_F(NetworkViewState, ALaterPlayerGetsTheInitialStateWhileOthersGetUpdates_AndAPlayerOutOfScopeGetsNothing)
{
    LoopbackPeer first;
    ServeOneClient(first);
    ASSERT_NE(nullptr, first.WaitFor(ID_STATE_INITIAL, {manager}));

    transform->SetLocalTRS(Vector3f(1, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    LoopbackPeer second;
    ServeOneClient(second);
    ASSERT_NE(nullptr, second.WaitFor(ID_STATE_INITIAL, {manager}));
    ASSERT_NE(nullptr, first.WaitFor(ID_STATE_UPDATE, {manager}));
    EXPECT_FALSE(second.Saw(ID_STATE_UPDATE));
    RakNet::BitStream stream;
    std::vector<uint8_t> initial;
    view->Pack(stream, &initial, nullptr, 0, ID_STATE_INITIAL);
    EXPECT_EQ(initial, view->GetLastSentState()) << "after a mixed send the initial pack's state is kept";

    // The second player goes out of scope: it hears no more of the view.
    view->SetScope(manager->GetPlayerAddresses()[1].initSlot, false);
    transform->SetLocalTRS(Vector3f(2, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    ASSERT_NE(nullptr, first.WaitFor(ID_STATE_UPDATE, {manager}));
    second.Pump({manager}, 30);
    EXPECT_FALSE(second.Saw(ID_STATE_UPDATE));
}

TEST_F(NetworkViewState, AClientSendsOnlyTheViewsItOwns_OnlyToItsServer)
{
    LoopbackPeer server;
    Packet* request = server.AcceptClient(*manager);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(server.SendStream(LoopbackPeer::ClientInit(1, 50u, 1u, {3u}), request->systemAddress));
    server.Pump({manager}, 200, [this] { return manager->IsClient(); });
    ASSERT_TRUE(manager->IsClient());

    Zuvev::GameObject& owned = Make("Owned", "NetworkView");
    NetworkView* mine = static_cast<NetworkView*>(owned.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
    mine->SetObserved(&owned.GetComponentTransform());
    NetworkViewID allocated;
    allocated.SetAllocatedID(150);
    mine->SetViewID(allocated);
    EXPECT_EQ(manager->GetPlayerAddress(), mine->GetOwnerAddress());

    Packet* state = server.WaitFor(ID_STATE_INITIAL, {manager});
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(allocated, ViewOf(*state));
    server.Pump({manager}, 30);
    for (Packet* other = server.WaitFor(ID_STATE_INITIAL, {}); other != nullptr; other = server.WaitFor(ID_STATE_INITIAL, {}))
        EXPECT_EQ(allocated, ViewOf(*other)) << "the scene view is the server's";
}

TEST_F(NetworkTest, LosingThePreviousMasterServerOrFacilitatorChangesNothing_LosingTheFacilitatorReconnects)
{
    LoopbackPeer client;
    ServeOneClient(client);
    LoopbackPeer facilitator;
    const SystemAddress previousFacilitator = Address("10.0.0.4", 50005);
    manager->SetFacilitatorAddress(previousFacilitator);
    manager->SwapFacilitatorID(facilitator.Address());
    const SystemAddress previousMaster = Address("10.0.0.3", 23466);
    manager->SetOldMasterServerAddress(previousMaster);
    Notifications().clear();
    for (const SystemAddress& previous : {previousMaster, previousFacilitator})
    {
        LogCapture log;
        Dispatch({ID_CONNECTION_LOST}, previous);
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        EXPECT_EQ(1, manager->GetConnectionCount());
    }
    LogCapture log;
    Dispatch({ID_CONNECTION_LOST}, facilitator.Address());
    EXPECT_TRUE(log.Contains("Connection lost to NAT facilitator, reconnecting.")) << log.Text();
    EXPECT_NE(nullptr, facilitator.WaitFor(ID_NEW_INCOMING_CONNECTION, {manager}));
    EXPECT_EQ(1, manager->GetConnectionCount());
    EXPECT_TRUE(Notifications().empty());
}

// The player records, for marking one leaving or narrowing its groups.
class NetworkManagerTestAccess
{
public:
    static std::vector<PlayerTable>& Players(NetworkManager& manager) { return manager.m_Players; }
    static List<ListNode<NetworkView>>& Views(NetworkManager& manager) { return manager.m_AllViews; }
};

namespace
{
    struct ReceivedCall
    {
        RakPeerInterface* recipient;
        std::vector<uint8_t> bytes;
        RakNet::Time timestamp;
    };

    std::vector<ReceivedCall>& ReceivedCalls()
    {
        static std::vector<ReceivedCall> calls;
        return calls;
    }

    void RecordCall(RPCParameters* parameters)
    {
        ReceivedCalls().push_back(
            {parameters->recipient, std::vector<uint8_t>(parameters->input, parameters->input + (parameters->numberOfBitsOfData + 7) / 8),
             parameters->remoteTimestamp});
    }

    int CallsReaching(RakPeerInterface& peer)
    {
        int count = 0;
        for (const ReceivedCall& call : ReceivedCalls())
            count += call.recipient == &peer ? 1 : 0;
        return count;
    }

    const NetworkViewID kCalledView{0, 7, NetworkViewID::kSceneType};

    // The server's handler of a test call: forwarded to everybody but the sender, buffered.
    void RelayBufferedCall(RPCParameters* parameters)
    {
        RakNet::BitStream arguments(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
        GetNetworkManager().PeformRPCRelayAll(parameters->functionName, 5, kCalledView, 3, parameters->remoteTimestamp, parameters->sender,
                                              arguments);
    }

    class NetworkRPC : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            ReceivedCalls().clear();
        }
        void TearDown() override
        {
            GetDelayedCallManager().ClearAll();
            NetworkTest::TearDown();
        }

        std::vector<std::string> BufferedNames() const
        {
            std::vector<std::string> names;
            for (const RPCMsg& call : manager->GetRPCBuffer())
                names.push_back(call.procedureName);
            return names;
        }
        PlayerTable& Record(int index) { return NetworkManagerTestAccess::Players(*manager)[index]; }
        // The first allocated ids of the player's batches on this server.
        std::vector<NetworkViewID> IDsOfPlayer(int player, size_t count) const
        {
            std::vector<NetworkViewID> ids;
            for (uint32_t n = 1; n < 1000 && ids.size() < count; ++n)
            {
                NetworkViewID id;
                id.SetAllocatedID(n);
                if (manager->GetNetworkViewIDOwner(id) == player)
                    ids.push_back(id);
            }
            return ids;
        }
    };
}

TEST_F(NetworkRPC, ABufferedCallReachesThePlayersThatMayGetIt_ThenEveryLaterPlayer_UntilRemoved)
{
    manager->SetDebugLevel(1);
    manager->RegisterRPC("Ping", &RelayBufferedCall);
    LoopbackPeer sender, receiver, leaving, narrowed, later;
    SystemAddress server;
    for (LoopbackPeer* peer : {&sender, &receiver, &leaving, &narrowed, &later})
        peer->Peer().RegisterAsRemoteProcedureCall("Ping", &RecordCall);
    ASSERT_TRUE(manager->InitializeServer(8, 0, "127.0.0.1"));
    for (LoopbackPeer* peer : {&sender, &receiver, &leaving, &narrowed})
        server = ServeOneClient(*peer);
    ASSERT_EQ(4, manager->GetConnectionCount());
    Record(2).leaving = true;
    Record(3).sendGroupMask = ~(1u << 3);

    RakNet::BitStream arguments;
    arguments.Write((int32_t)42);
    const RakNet::Time sentAt = 123456;
    ASSERT_TRUE(sender.Peer().RPC("Ping", (const char*)arguments.GetData(), arguments.GetNumberOfBitsUsed(), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                  server, &sentAt));
    // Each bare peer sends only while it is serviced.
    sender.Pump({manager}, 200, [&] { return !manager->GetRPCBuffer().empty(); });
    receiver.Pump({manager}, 200, [&] { return CallsReaching(receiver.Peer()) > 0; });
    for (LoopbackPeer* peer : {&sender, &leaving, &narrowed})
        peer->Pump({manager}, 10);
    ASSERT_EQ(1, CallsReaching(receiver.Peer()));
    EXPECT_EQ(sentAt, ReceivedCalls()[0].timestamp);
    EXPECT_EQ(0, CallsReaching(sender.Peer()));
    EXPECT_EQ(0, CallsReaching(leaving.Peer()));
    EXPECT_EQ(0, CallsReaching(narrowed.Peer()));
    ASSERT_EQ(1u, manager->GetRPCBuffer().size());
    const RPCMsg& buffered = manager->GetRPCBuffer()[0];
    EXPECT_EQ(1, buffered.senderIndex);
    EXPECT_EQ(3u, buffered.callGroup);
    EXPECT_EQ(kCalledView, buffered.viewID);

    // The later player gets it during its handshake, as sent.
    ServeOneClient(later);
    later.Pump({manager}, 200, [&] { return CallsReaching(later.Peer()) > 0; });
    ASSERT_EQ(1, CallsReaching(later.Peer()));
    EXPECT_EQ(ReceivedCalls()[0].bytes, ReceivedCalls().back().bytes);
    // The buffer is replayed whatever groups the player may get.
    Record(4).sendGroupMask = 0;
    manager->SendRPCBuffer(Record(4));
    later.Pump({manager}, 200, [&] { return CallsReaching(later.Peer()) > 1; });
    EXPECT_EQ(2, CallsReaching(later.Peer()));

    LogCapture log;
    manager->RemoveRPCs(-1, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    EXPECT_TRUE(manager->GetRPCBuffer().empty());
    EXPECT_TRUE(log.Contains("1 RPC function were removed with RemoveRPC")) << log.Text();
    manager->Disconnect(0, true);
}

TEST_F(NetworkRPC, RemovalMatchesPlayerViewAndGroup_AndTheZeroViewAloneReachesInstantiations)
{
    const NetworkViewID other{0, 9, NetworkViewID::kSceneType};
    struct Case
    {
        int player;
        NetworkViewID view;
        uint32_t mask;
        std::vector<std::string> left;
    };
    const NetworkViewID zero = NetworkViewID::GetUnassigned();
    for (const Case& c : {Case{-1, kCalledView, ~0u, {"Instantiate", "Other"}}, Case{1, zero, 1u << 2, {"Instantiate", "Second", "Other"}},
                          Case{2, zero, ~0u, {"Instantiate", "First", "Other"}}, Case{-1, zero, 1u << 0, {"First", "Second", "Other"}},
                          Case{-1, zero, ~0u, {}}})
    {
        manager->RemoveRPCs(-1, zero, ~0u);
        RakNet::BitStream arguments;
        arguments.Write((uint8_t)1);
        manager->AddRPC("Instantiate", 1, zero, 0, arguments);
        manager->AddRPC("First", 1, kCalledView, 2, arguments);
        manager->AddRPC("Second", 2, kCalledView, 2, arguments);
        manager->AddRPC("Other", 1, other, 5, arguments);
        manager->RemoveRPCs(c.player, c.view, c.mask);
        EXPECT_EQ(c.left, BufferedNames()) << c.player << " " << c.mask;
    }
}

TEST_F(NetworkRPC, AClientsRemovalCommand_RemovesItsOwnCallsOnly)
{
    LoopbackPeer first, second;
    ServeOneClient(first);
    ServeOneClient(second);
    ASSERT_EQ(2, manager->GetConnectionCount());
    RakNet::BitStream arguments;
    arguments.Write((uint8_t)1);
    manager->AddRPC("First", 1, kCalledView, 0, arguments);
    manager->AddRPC("Second", 2, kCalledView, 0, arguments);
    auto command = [](int32_t player) {
        RakNet::BitStream message;
        message.Write((uint8_t)ID_REMOVE_RPCS);
        message.Write(player);
        NetworkViewID::GetUnassigned().Write(message);
        message.Write(0xFFFFFFFFu);
        return std::vector<uint8_t>(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
    };
    const SystemAddress firstAddress = Record(0).peerAddress;
    {
        LogCapture log;
        Dispatch(command(2), firstAddress);
        EXPECT_EQ((std::vector<std::string>{"First", "Second"}), BufferedNames());
        EXPECT_TRUE(log.Contains("which is not the sender, was ignored")) << log.Text();
    }
    Dispatch(command(-1), firstAddress);
    EXPECT_EQ(std::vector<std::string>{"Second"}, BufferedNames());
    manager->Disconnect(0, true);
    EXPECT_TRUE(manager->GetRPCBuffer().empty());
}

TEST_F(NetworkRPC, ANetworkDestroy_IsTakenFromTheViewsOwnerOnly_AndForwardedEvenForAnUnknownView)
{
    SetWorldPlayingForTests(true);
    LoopbackPeer owner, other;
    other.Peer().RegisterAsRemoteProcedureCall(NetworkManager::kNetworkDestroyRPC, &RecordCall);
    ServeOneClient(owner);
    const SystemAddress server = ServeOneClient(other);
    const std::vector<NetworkViewID> ownersIDs = IDsOfPlayer(1, 2);
    ASSERT_EQ(2u, ownersIDs.size());
    Zuvev::GameObject& owned = Make("Owned", "NetworkView");
    Zuvev::GameObject& serverOwned = Make("ServerOwned", "NetworkView");
    auto viewOf = [](Zuvev::GameObject& object) {
        return static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
    };
    viewOf(owned)->SetViewID(ownersIDs[0]);
    const NetworkViewID serverID = manager->AllocateSceneViewID();
    viewOf(serverOwned)->SetViewID(serverID);
    const int ownedID = owned.GetInstanceID(), serverOwnedID = serverOwned.GetInstanceID();

    auto destroy = [&](const NetworkViewID& id) {
        RakNet::BitStream arguments;
        id.Write(arguments);
        EXPECT_TRUE(owner.Peer().RPC(NetworkManager::kNetworkDestroyRPC, (const char*)arguments.GetData(), arguments.GetNumberOfBitsUsed(),
                                     HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, nullptr));
        owner.Pump({manager}, 20);
    };
    {
        LogCapture log;
        destroy(serverID);
        owner.Pump({manager}, 200, [&] { return log.Contains("which may not destroy it, was ignored"); });
        other.Pump({manager}, 10);
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        EXPECT_NE(nullptr, Object::IDToPointer(serverOwnedID));
        EXPECT_EQ(0, CallsReaching(other.Peer()));
    }
    destroy(ownersIDs[0]);
    other.Pump({manager}, 200, [&] { return CallsReaching(other.Peer()) == 1; });
    GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    EXPECT_EQ(nullptr, Object::IDToPointer(ownedID));
    EXPECT_EQ(1, CallsReaching(other.Peer()));

    {
        // Forwarded in group 0: a player that may get nothing else still gets it.
        Record(1).sendGroupMask = 1u;
        LogCapture log;
        destroy(ownersIDs[1]);
        other.Pump({manager}, 200, [&] { return CallsReaching(other.Peer()) == 2; });
        EXPECT_EQ(2, CallsReaching(other.Peer()));
        EXPECT_TRUE(log.Contains("could not be located")) << log.Text();
    }

    // The server's own destroy goes to every player.
    owner.Peer().RegisterAsRemoteProcedureCall(NetworkManager::kNetworkDestroyRPC, &RecordCall);
    manager->NetworkDestroy(serverID);
    other.Pump({manager}, 200, [&] { return CallsReaching(other.Peer()) == 3; });
    owner.Pump({manager}, 200, [&] { return CallsReaching(owner.Peer()) == 1; });
    GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    EXPECT_EQ(nullptr, Object::IDToPointer(serverOwnedID));
    EXPECT_EQ(1, CallsReaching(owner.Peer()));
    EXPECT_EQ(3, CallsReaching(other.Peer()));
    manager->Disconnect(0, true);
    SetWorldPlayingForTests(false);
}

namespace
{
    // A prefab of two views (its root and a child) that remote instantiation may make.
    class NetworkInstantiation : public NetworkRPC
    {
    protected:
        void SetUp() override
        {
            NetworkRPC::SetUp();
            SetWorldPlayingForTests(true);
            prefab = &Make("Prefab", "NetworkView");
            Zuvev::GameObject& child = Make("PrefabChild", "NetworkView");
            child.GetComponentTransform().SetParent(&prefab->GetComponentTransform());
            guid.data[0] = 0x12345678u;
            guid.data[3] = 9;
            manager->GetAssetToPrefab()[guid] = PPtr<Zuvev::GameObject>(prefab);
            ServeOneClient(owner);
            ServeOneClient(other);
            ownerAddress = Record(0).peerAddress;
            ownersIDs = IDsOfPlayer(1, 3);
            ASSERT_EQ(3u, ownersIDs.size());
        }
        void TearDown() override
        {
            manager->Disconnect(0, true);
            SetWorldPlayingForTests(false);
            NetworkRPC::TearDown();
        }

        struct Call
        {
            uint32_t group = 0;
            ZuvevGUID guid;
            uint8_t component = NetworkManager::kWholePrefab;
            uint32_t count = 0;
            std::vector<NetworkViewID> ids;
        };
        Call Valid(size_t ids) const
        {
            Call call;
            call.guid = guid;
            call.ids.assign(ownersIDs.begin(), ownersIDs.begin() + ids);
            call.count = (uint32_t)ids;
            return call;
        }
        // The call as a remote-call frame from the owner, handed to the server's dispatcher.
        void Send(Call call)
        {
            RakNet::BitStream arguments;
            BitstreamPacker packer(arguments, false);
            packer.Serialize(call.group);
            for (uint32_t& word : call.guid.data)
                packer.Serialize(word);
            packer.Serialize(call.component);
            packer.Serialize(position, 0.0F);
            packer.Serialize(rotation, 0.0F);
            packer.Serialize(call.count);
            for (NetworkViewID& id : call.ids)
                packer.Serialize(id);
            RakNet::BitStream frame;
            const RakNet::Time sentAt = 5000;
            RakPeerInterface::WriteRPCFrame(frame, NetworkManager::kNetworkInstantiateRPC, (const char*)arguments.GetData(),
                                            arguments.GetNumberOfBitsUsed(), &sentAt);
            Dispatch(std::vector<uint8_t>(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed()), ownerAddress);
        }
        int ClonesMade() const
        {
            int clones = 0;
            for (const NetworkViewID& id : ownersIDs)
                for (ListNode<NetworkView>& node : NetworkManagerTestAccess::Views(*manager))
                    clones += node.GetData()->GetViewID() == id ? 1 : 0;
            return clones;
        }

        Zuvev::GameObject* prefab = nullptr;
        ZuvevGUID guid;
        LoopbackPeer owner, other;
        SystemAddress ownerAddress;
        std::vector<NetworkViewID> ownersIDs;
        Vector3f position{1.0F, 2.0F, 3.0F};
        Quaternionf rotation{0.0F, 0.0F, 0.70710678F, 0.70710678F};
    };
}

TEST_F(NetworkInstantiation, AClientsPrefabIsMadeWithItsIdsAndOwner_ForwardedToTheOthers_AndBuffered)
{
    other.Peer().RegisterAsRemoteProcedureCall(NetworkManager::kNetworkInstantiateRPC, &RecordCall);
    Send(Valid(2));
    ASSERT_EQ(2, ClonesMade());
    NetworkView* root = nullptr;
    for (ListNode<NetworkView>& node : NetworkManagerTestAccess::Views(*manager))
        if (node.GetData()->GetViewID() == ownersIDs[0])
            root = node.GetData();
    ASSERT_NE(nullptr, root);
    EXPECT_NE(prefab, root->GetGameObjectPtr());
    EXPECT_EQ(ownerAddress, root->GetOwnerAddress());
    const Vector3f placed = root->GetGameObject().GetComponentTransform().GetPosition();
    EXPECT_NEAR(1.0F, placed.x, 1e-5F);
    EXPECT_NEAR(2.0F, placed.y, 1e-5F);
    EXPECT_NEAR(3.0F, placed.z, 1e-5F);
    const Quaternionf turned = root->GetGameObject().GetComponentTransform().GetRotation();
    EXPECT_NEAR(rotation.z, turned.z, 1e-5F);
    made.push_back(root->GetGameObject().GetInstanceID());

    ASSERT_EQ(1u, manager->GetRPCBuffer().size());
    EXPECT_EQ(NetworkViewID::GetUnassigned(), manager->GetRPCBuffer()[0].viewID);
    EXPECT_EQ(1, manager->GetRPCBuffer()[0].senderIndex);
    other.Pump({manager}, 200, [&] { return CallsReaching(other.Peer()) > 0; });
    ASSERT_EQ(1, CallsReaching(other.Peer()));
    EXPECT_EQ(5000u, ReceivedCalls()[0].timestamp);
    EXPECT_EQ(manager->GetRPCBuffer()[0].argumentData, ReceivedCalls()[0].bytes);
}

TEST_F(NetworkInstantiation, UnusableOrHostileCalls_AreLoggedAndMakeNothingUnlessTheIdsMismatch)
{
    Zuvev::GameObject& notPrefab = Make("NotAPrefab", nullptr);
    ZuvevGUID transformGUID;
    transformGUID.data[1] = 77;
    manager->GetAssetToPrefab()[transformGUID] = PPtr<Zuvev::GameObject>(notPrefab.GetComponentTransform().GetInstanceID());
    struct Case
    {
        const char* name;
        std::function<void(Call&)> change;
        const char* logged;
        int clones;
        size_t buffered;
    };
    const std::vector<Case> cases = {
        {"three ids for two views", [](Call& c) { c.ids.push_back(c.ids[0]), c.count = 3; }, "non-matching number of view id", 2, 1},
        {"unknown asset", [](Call& c) { c.guid.data[2] = 1; }, "asset couldn't be found", 0, 1},
        {"component index past the count", [](Call& c) { c.component = 5; }, "component index is out of bounds", 0, 1},
        {"not a game object", [&](Call& c) { c.guid = transformGUID; }, "found asset is not a prefab", 0, 1},
        {"group disabled", [](Call& c) { c.group = 4; }, "group of the network view is disabled", 0, 0},
        {"ids of the server", [&](Call& c) { c.ids[1] = manager->AllocateSceneViewID(); }, "not its own or a count past its data", 0, 0},
        {"count of 2^32 - 1", [](Call& c) { c.count = 0xFFFFFFFFu; }, "not its own or a count past its data", 0, 0},
    };
    Record(0).receiveGroupMask = ~(1u << 4);
    manager->SetDebugLevel(1);
    for (const Case& c : cases)
    {
        manager->RemoveRPCs(-1, NetworkViewID::GetUnassigned(), ~0u);
        Call call = Valid(2);
        c.change(call);
        LogCapture log;
        Send(call);
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << ": " << log.Text();
        EXPECT_EQ(c.clones, ClonesMade()) << c.name;
        EXPECT_EQ(c.buffered, manager->GetRPCBuffer().size()) << c.name;
        std::vector<Zuvev::GameObject*> clones;
        for (ListNode<NetworkView>& node : NetworkManagerTestAccess::Views(*manager))
            if (node.GetData()->GetViewID() == ownersIDs[0])
                clones.push_back(node.GetData()->GetGameObjectPtr());
        for (Zuvev::GameObject* clone : clones)
            DestroyObjectHighLevel(clone);
    }
}

TEST_F(NetworkRPC, CallsToARelayedPlayer_GoThroughTheRelayServerWrappedIn134)
{
    LoopbackPeer relay;
    const SystemAddress server = ServeThroughRelay(relay);
    ASSERT_NE(UNASSIGNED_SYSTEM_ADDRESS, server);
    RakNet::BitStream arguments;
    arguments.Write((int32_t)42);
    manager->AddRPC("Buffered", 0, kCalledView, 0, arguments);

    const SystemAddress client = Address("10.0.0.5", 30000);
    const uint32_t complemented = ~client.binaryAddress;
    ASSERT_TRUE(relay.SendStream(RelayedRequest(client), server));
    ASSERT_NE(nullptr, relay.WaitFor(ID_PROXY_SERVER_MESSAGE, {manager}));
    ASSERT_EQ(1, manager->GetConnectionCount());

    manager->PerformRPCRelaySpecific("Specific", arguments, manager->GetPlayerAddresses()[0].playerID);
    for (const char* name : {"Buffered", "Specific"})
    {
        Packet* call = relay.WaitFor(ID_PROXY_SERVER_MESSAGE, {manager});
        ASSERT_NE(nullptr, call) << name;
        ASSERT_GT(call->length, 8u);
        EXPECT_EQ(0, std::memcmp(call->data + 1, &complemented, 4));
        EXPECT_EQ(ID_RPC, call->data[7]) << name;
        const std::string frame(reinterpret_cast<const char*>(call->data + 7), call->length - 7);
        EXPECT_NE(std::string::npos, frame.find(name)) << name;
    }

    LogCapture log;
    manager->PerformRPCRelaySpecific("Specific", arguments, 9);
    EXPECT_TRUE(log.Contains("Couldn't relay RPC call 'Specific' because the player 9 is not connected")) << log.Text();
    manager->Disconnect(0, true);
}

TEST_F(NetworkRPC, AClientTakesANetworkDestroyFromItsServerOnly)
{
    SetWorldPlayingForTests(true);
    LoopbackPeer server;
    Packet* request = server.AcceptClient(*manager);
    ASSERT_NE(nullptr, request);
    ASSERT_TRUE(server.SendStream(LoopbackPeer::ClientInit(4, 50u, 2u, {3u, 4u}), request->systemAddress));
    server.Pump({manager}, 200, [this] { return manager->IsClient(); });
    ASSERT_TRUE(manager->IsClient());
    Zuvev::GameObject& viewed = Make("Viewed", "NetworkView");
    NetworkViewID serversID;
    serversID.SetAllocatedID(250);
    static_cast<NetworkView*>(viewed.QueryComponentImplementation(NetworkView::GetClassIDStatic()))->SetViewID(serversID);
    const int viewedID = viewed.GetInstanceID();

    RakNet::BitStream arguments, frame;
    serversID.Write(arguments);
    RakPeerInterface::WriteRPCFrame(frame, NetworkManager::kNetworkDestroyRPC, (const char*)arguments.GetData(), arguments.GetNumberOfBitsUsed(),
                                    nullptr);
    const std::vector<uint8_t> bytes(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
    {
        LogCapture log;
        Dispatch(bytes, Address("10.0.0.7", 4000));
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        EXPECT_NE(nullptr, Object::IDToPointer(viewedID));
        EXPECT_TRUE(log.Contains("which may not destroy it, was ignored")) << log.Text();
    }
    Dispatch(bytes, manager->GetServerAddress());
    GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    EXPECT_EQ(nullptr, Object::IDToPointer(viewedID));
    manager->Disconnect(0, true);
    SetWorldPlayingForTests(false);
}

namespace
{
    // Two engines in one process: the fixture's manager as the server and a
    // second manager as the client, each updated with itself in the slot (as
    // its own engine would), so that the views made meanwhile are its own.
    class NetworkTwoEngines : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            client = MakeManager<NetworkManager>();
            client->Reset();
        }
        void TearDown() override
        {
            DestroySingleObject(client);
            NetworkTest::TearDown();
        }

        void AsEngine(NetworkManager* engine, const std::function<void()>& work) { RunAsEngine(engine, manager, work); }
        bool PumpUntil(const std::function<bool()>& done) { return PumpEngines({manager, client}, manager, done); }

        // The server registered with the relay server, both engines using it.
        void ServeThroughRelayServer(const LoopbackRelayServer& relay)
        {
            for (NetworkManager* engine : {manager, client})
            {
                engine->SetUseRelayServer(true);
                engine->SetRelayServerAddress(relay.GetAddress());
            }
            ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
            ASSERT_TRUE(manager->GetPeer().Connect("127.0.0.1", relay.GetAddress().port, nullptr, 0));
            ASSERT_TRUE(PumpUntil([this] { return !Values("OnServerInitialized").empty(); }));
        }

        // The server behind the facilitator, connected to it.
        void ServeBehind(const LoopbackNatFacilitator& facilitator)
        {
            manager->SetFacilitatorAddress(facilitator.GetAddress());
            client->SetFacilitatorAddress(facilitator.GetAddress());
            ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1", true));
            ASSERT_TRUE(PumpUntil([&] { return manager->GetPeer().IsConnected(facilitator.GetAddress()); }));
            Notifications().clear();
        }

        NetworkManager* client = nullptr;
    };

    time_t s_WallClock = 0;
    time_t TestWallClock() { return s_WallClock; }
}

TEST_F(NetworkTwoEngines, AClientReachesAServerBehindTheFacilitatorByItsGUID_AndFinishesTheHandshakeOnThePunchedPath)
{
    LoopbackNatFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start());
    ServeBehind(facilitator);
    ASSERT_TRUE(manager->GetUseNat());

    client->SetDebugLevel(1);
    LogCapture log;
    ASSERT_EQ(0, client->ConnectToServerByGUID(manager->GetGUID(), std::string()));
    EXPECT_TRUE(client->GetUseNat());
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient() && !Values("OnPlayerConnected").empty(); })) << log.Text();
    EXPECT_EQ(1, client->GetPlayerID());
    EXPECT_EQ(std::vector<int>{1}, Values("OnPlayerConnected"));
    EXPECT_EQ(1u, Values("OnConnectedToServer").size());
    EXPECT_TRUE(Values("OnFailedToConnect").empty());
    EXPECT_EQ(manager->GetPort(), client->GetServerAddress().port);
    EXPECT_EQ(1, facilitator.Requests());
    EXPECT_TRUE(log.Contains(("Doing NAT punch through to " + manager->GetGUID()).c_str())) << log.Text();
    EXPECT_TRUE(log.Contains("Successfully performed NAT punchthrough")) << log.Text();
    EXPECT_EQ(1, manager->GetConnectionCount()) << "the facilitator is no player";

    // The client no longer needs its facilitator: losing it leaves the server.
    facilitator.Stop(true);
    PumpUntil([&] { return !client->GetPeer().IsConnected(facilitator.GetAddress()); });
    PumpUntil([] { return false; });
    EXPECT_TRUE(client->IsClient());
    EXPECT_TRUE(Values("OnDisconnectedFromServer").empty());
}

TEST_F(NetworkTwoEngines, EachFacilitatorFailure_IsLoggedAndAnnouncedToTheAskingClientWithItsId)
{
    struct Case
    {
        LoopbackNatFacilitator::Answer answer;
        bool unknownTarget;
        int id;
        const char* error;
    };
    const Case cases[] = {
        {LoopbackNatFacilitator::Answer::kPunch, true, ID_NAT_TARGET_NOT_CONNECTED, "not connected to NAT facilitator"},
        {LoopbackNatFacilitator::Answer::kTargetNotConnected, false, ID_NAT_TARGET_NOT_CONNECTED, "not connected to NAT facilitator"},
        {LoopbackNatFacilitator::Answer::kTargetLost, false, ID_NAT_CONNECTION_TO_TARGET_LOST, "Connection to target"},
        {LoopbackNatFacilitator::Answer::kPunchNowhere, false, ID_NAT_PUNCHTHROUGH_FAILED, "Initiating NAT punchthrough attempt to target"},
    };
    for (const Case& c : cases)
    {
        manager->Disconnect(0, true);
        client->Disconnect(0, true);
        LoopbackNatFacilitator facilitator;
        facilitator.SetAnswer(c.answer);
        ASSERT_TRUE(facilitator.Start());
        ServeBehind(facilitator);
        for (NetworkManager* engine : {manager, client})
            engine->GetNatPunchthroughClient().SetPunchTimeout(300);

        LogCapture log;
        const std::string target = c.unknownTarget ? std::string("4660") : manager->GetGUID();
        ASSERT_EQ(0, client->ConnectToServerByGUID(target, std::string()));
        const bool bothSides = c.id == ID_NAT_PUNCHTHROUGH_FAILED;
        ASSERT_TRUE(PumpUntil([&] {
            return !Values("OnFailedToConnect").empty() && (!bothSides || log.Contains("Receiving NAT punchthrough attempt from target"));
        })) << c.error;
        EXPECT_EQ(std::vector<int>{c.id}, Values("OnFailedToConnect")) << "only the asking side hears it: " << c.error;
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        EXPECT_FALSE(client->IsClient());
        EXPECT_EQ(0, manager->GetConnectionCount());
    }

    // Not a GUID at all: refused before anything is sent.
    for (const char* text : {"", "server", "-1", " 12", "12x", "18446744073709551615", "99999999999999999999999"})
    {
        LogCapture log;
        EXPECT_EQ(-3, client->ConnectToServerByGUID(text, std::string())) << text;
        EXPECT_TRUE(log.Contains("is not a GUID")) << text;
    }
}

TEST_F(NetworkTwoEngines, TheInternalProbe_ConnectsWhereThePongCameFrom_OrFailsWithMinus5AfterSixSecondsOfWallClock)
{
    ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
    ASSERT_TRUE(client->ConnectToServerInternally({"127.0.0.1"}, manager->GetPort(), std::string()));
    EXPECT_TRUE(client->IsInternalConnectPending());
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient(); }));
    EXPECT_FALSE(client->IsInternalConnectPending());
    EXPECT_EQ(manager->GetPort(), client->GetServerAddress().port);

    // A port where nobody answers, on a clock the test moves.
    unsigned short silent = 0;
    {
        RakPeerInterface gone;
        ASSERT_TRUE(gone.Startup(1, 0, 0, "127.0.0.1"));
        silent = gone.GetInternalID().port;
    }
    client->Disconnect(0, true);
    client->SetWallClock(&TestWallClock);
    s_WallClock = 1000;
    ASSERT_TRUE(client->ConnectToServerInternally({"127.0.0.1"}, silent, std::string()));
    Notifications().clear();
    LogCapture log;
    s_WallClock += 5;
    PumpUntil([] { return false; });
    EXPECT_TRUE(client->IsInternalConnectPending());
    EXPECT_TRUE(Notifications().empty());
    s_WallClock += 1;
    AsEngine(client, [this] { client->NetworkUpdate(); });
    EXPECT_FALSE(client->IsInternalConnectPending());
    EXPECT_EQ(std::vector<int>{-5}, Values("OnFailedToConnect"));
    EXPECT_TRUE(log.Contains("Unable to connect internally to NAT target(s), no response.")) << log.Text();

    LogCapture refused;
    EXPECT_FALSE(client->ConnectToServerInternally({"no.such.host.invalid"}, silent, std::string()));
    EXPECT_FALSE(client->IsInternalConnectPending());
    EXPECT_TRUE(refused.Contains("no address could be pinged")) << refused.Text();
}

TEST_F(NetworkTwoEngines, ARelayedClientsViewState_ReachesTheServersViewThroughTheRelayServer)
{
    LoopbackRelayServer relay;
    ASSERT_TRUE(relay.Start());
    ASSERT_NO_FATAL_FAILURE(ServeThroughRelayServer(relay));
    EXPECT_EQ(std::vector<int>{-2}, Values("OnServerInitialized"));

    ASSERT_EQ(0, client->ConnectToServer("127.0.0.1", manager->GetPort(), std::string()));
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient() && !client->GetViewIDAllocator().GetAvailableBatches().empty(); }));
    ASSERT_EQ(1, manager->GetConnectionCount());
    EXPECT_TRUE(manager->GetPlayerAddresses()[0].viaRelay);
    EXPECT_EQ(std::vector<int>{1}, Values("OnPlayerConnected"));

    // One view id of the client's batch, on a view in each engine.
    NetworkViewID id;
    id.SetAllocatedID(client->GetViewIDAllocator().GetAvailableBatches()[0].firstID);
    Transform* theirs = nullptr;
    Transform* mine = nullptr;
    for (NetworkManager* engine : {manager, client})
        AsEngine(engine, [&] {
            Zuvev::GameObject& object = Make(engine == client ? "ClientOwned" : "ServerCopy", "NetworkView");
            NetworkView* view = static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
            view->SetObserved(&object.GetComponentTransform());
            view->SetViewID(id);
            (engine == client ? mine : theirs) = &object.GetComponentTransform();
        });
    mine->SetLocalTRS(Vector3f(3, 4, 5), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    LogCapture log;
    ASSERT_TRUE(PumpUntil([&] { return theirs->GetLocalPosition().x == 3.0F; })) << log.Text();
    EXPECT_EQ(Vector3f(3, 4, 5), theirs->GetLocalPosition());
    EXPECT_EQ(0, relay.MalformedMessages());
}

TEST_F(NetworkTwoEngines, InstantiationsTakeIdsOfThisPeersBatches_AClientAsksForAnotherBatchBelowTheMinimum)
{
    SetWorldPlayingForTests(true);
    Zuvev::GameObject& prefab = Make("Prefab", "NetworkView");
    ZuvevGUID guid;
    guid.data[2] = 41;
    for (NetworkManager* engine : {manager, client})
    {
        engine->GetAssetToPrefab()[guid] = PPtr<Zuvev::GameObject>(&prefab);
        engine->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    ASSERT_TRUE(manager->InitializeServer(4, 0, "127.0.0.1"));
    ASSERT_EQ(0, client->ConnectToServer("127.0.0.1", manager->GetPort(), std::string()));
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient(); }));
    NetworkViewIDAllocator& ids = client->GetViewIDAllocator();
    // Batches 0 and 1, without the empty id 0.
    ASSERT_EQ(99u, ids.CountAvailableIDs());

    auto instantiate = [&](NetworkManager* engine, Object& what, uint32_t group) {
        Object* clone = nullptr;
        AsEngine(engine, [&] { clone = engine->NetworkInstantiate(what, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), group); });
        if (clone == nullptr)
            return (NetworkView*)nullptr;
        // A component's clone is that component of the game object made.
        Zuvev::GameObject* object = clone->GetClassID() == Zuvev::GameObject::GetClassIDStatic() ? static_cast<Zuvev::GameObject*>(clone)
                                                                                                 : static_cast<Zuvev::Component*>(clone)->GetGameObjectPtr();
        made.push_back(object->GetInstanceID());
        return static_cast<NetworkView*>(object->QueryComponentImplementation(NetworkView::GetClassIDStatic()));
    };
    auto viewOn = [&](NetworkManager* engine, const NetworkViewID& id) {
        NetworkView* view = nullptr;
        AsEngine(engine, [&] { view = engine->FindView(id); });
        if (view != nullptr)
            made.push_back(view->GetGameObject().GetInstanceID());
        return view;
    };

    NetworkView* first = instantiate(client, prefab, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ((NetworkViewID{0, 1, NetworkViewID::kAllocatedType}), first->GetViewID());
    EXPECT_EQ(1, ids.GetPendingRequests());
    ASSERT_TRUE(PumpUntil([&] { return ids.GetPendingRequests() == 0 && viewOn(manager, first->GetViewID()) != nullptr; }));
    EXPECT_EQ(148u, ids.CountAvailableIDs());
    EXPECT_EQ(3, manager->GetViewIDAllocator().CountBatchesOf(1));
    EXPECT_EQ(client->GetPlayerAddress().port, viewOn(manager, first->GetViewID())->GetOwnerAddress().port);
    // Enough ids in reach: no further request.
    ASSERT_NE(nullptr, instantiate(client, prefab, 0));
    EXPECT_EQ(0, ids.GetPendingRequests());
    ASSERT_TRUE(PumpUntil([&] { return manager->GetRPCBuffer().size() == 2; }));

    // The server's own: ids of batches it takes itself, sent to every player and kept.
    NetworkView* servers = instantiate(manager, prefab, 2);
    ASSERT_NE(nullptr, servers);
    EXPECT_EQ(0, manager->GetNetworkViewIDOwner(servers->GetViewID()));
    EXPECT_EQ(manager->GetPlayerAddress(), servers->GetOwnerAddress());
    ASSERT_TRUE(PumpUntil([&] { return viewOn(client, servers->GetViewID()) != nullptr; }));
    std::vector<int> senders;
    for (const RPCMsg& call : manager->GetRPCBuffer())
        senders.push_back(call.senderIndex);
    EXPECT_EQ((std::vector<int>{1, 1, 0}), senders);
    {
        // The client may not destroy the server's: refused here, before anything goes.
        LogCapture log;
        AsEngine(client, [&] { client->NetworkDestroy(servers->GetViewID()); });
        EXPECT_TRUE(log.Contains("a client may destroy only the views it allocated")) << log.Text();
        EXPECT_NE(nullptr, viewOn(client, servers->GetViewID()));
    }

    // Refused here, nothing sent.
    NetworkManager* idle = MakeManager<NetworkManager>();
    Zuvev::GameObject& unlisted = Make("Unlisted", "NetworkView");
    struct Case
    {
        NetworkManager* engine;
        Object* what;
        uint32_t group;
        const char* logged;
    };
    for (const Case& c : {Case{idle, &prefab, 0, "because we are not connected"}, Case{client, &unlisted, 0, "is not a prefab the network manager"},
                          Case{client, &unlisted.GetComponentTransform(), 0, "is not a prefab the network manager"},
                          Case{client, &prefab, 32, "group 32 is not one of the groups 0 to 31"}})
    {
        LogCapture log;
        EXPECT_EQ(nullptr, instantiate(c.engine, *c.what, c.group)) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    PumpUntil([] { return false; });
    EXPECT_EQ(3u, manager->GetRPCBuffer().size());
    // A component of a listed prefab makes its game object, with the component's index.
    ASSERT_NE(nullptr, instantiate(client, prefab.GetComponentTransform(), 0));
    DestroySingleObject(idle);
    SetWorldPlayingForTests(false);
}

TEST_F(NetworkTwoEngines, CallsToARelayedClient_ReachItThroughTheLoopbackRelayServer_BufferedOnesAtItsHandshake)
{
    LoopbackRelayServer relay;
    ASSERT_TRUE(relay.Start());
    ASSERT_NO_FATAL_FAILURE(ServeThroughRelayServer(relay));
    ReceivedCalls().clear();
    for (const char* name : {"Buffered", "Specific", "Everybody"})
        client->RegisterRPC(name, &RecordCall);
    RakNet::BitStream arguments;
    arguments.Write((int32_t)42);
    manager->AddRPC("Buffered", 0, kCalledView, 0, arguments);

    ASSERT_EQ(0, client->ConnectToServer("127.0.0.1", manager->GetPort(), std::string()));
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient() && CallsReaching(client->GetPeer()) == 1; }));
    ASSERT_TRUE(manager->GetPlayerAddresses()[0].viaRelay);
    manager->PerformRPCRelaySpecific("Specific", arguments, 1);
    manager->BroadcastRPC("Everybody", arguments, HIGH_PRIORITY, UNASSIGNED_SYSTEM_ADDRESS, nullptr, 0);
    ASSERT_TRUE(PumpUntil([&] { return CallsReaching(client->GetPeer()) == 3; }));
    const std::vector<uint8_t> sent(arguments.GetData(), arguments.GetData() + arguments.GetNumberOfBytesUsed());
    for (const ReceivedCall& call : ReceivedCalls())
        EXPECT_EQ(sent, call.bytes);
    EXPECT_EQ(0, relay.MalformedMessages());
}
