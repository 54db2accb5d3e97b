#pragma once
// Test code only: a bare peer of the networking layer on 127.0.0.1 that
// plays the other side of a network manager (a server answering its
// handshake, a client sending it whatever a test writes), with bounded waits
// that keep both serviced; and several engines in one process, each a
// manager of its own.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Net/RakPeerInterface.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Network/NetworkManager.h"

// The network notifications every game object with a Transform received, in
// order: a test's listener object records them once
// RegisterNetworkNotificationRecorders ran (before the message tables are
// built: EnsureObjectLifecycleInitialized).
struct NetworkNotification
{
    std::string name;
    int value;
};

inline std::vector<NetworkNotification>& NetworkNotifications()
{
    static std::vector<NetworkNotification> notifications;
    return notifications;
}

template<const MessageIdentifier& Message>
void RecordNetworkNotification(void*, int, MessageData& data)
{
    NetworkNotifications().push_back({Message.messageName, data.type == MessageIdentifier::kIntParameter ? data.GetInt() : 0});
}

inline void RegisterNetworkNotificationRecorders()
{
    const int transform = Transform::GetClassIDStatic();
    Zuvev::GameObject::RegisterMessageHandler(transform, kServerInitialized, &RecordNetworkNotification<kServerInitialized>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kPlayerConnected, &RecordNetworkNotification<kPlayerConnected>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kConnectedToServer, &RecordNetworkNotification<kConnectedToServer>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kPlayerDisconnected, &RecordNetworkNotification<kPlayerDisconnected>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kDisconnectedFromServer, &RecordNetworkNotification<kDisconnectedFromServer>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kConnectionAttemptFailed, &RecordNetworkNotification<kConnectionAttemptFailed>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kMasterServerEvent, &RecordNetworkNotification<kMasterServerEvent>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kMasterServerConnectionAttemptFailed,
                                              &RecordNetworkNotification<kMasterServerConnectionAttemptFailed>, 0);
    Zuvev::GameObject::RegisterMessageHandler(transform, kDisconnectedFromMasterServer, &RecordNetworkNotification<kDisconnectedFromMasterServer>, 0);
}

// The context every network test starts from: the classes and message
// tables (with the notification recorders), a time manager, and a network
// manager in slot 13, reset, with no notification recorded yet.
class NetworkContextTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        EnsureObjectLifecycleInitialized(&RegisterNetworkNotificationRecorders);
        ManagerContextTest::SetUp();
        SetWorldPlayingForTests(false);
        MakeManager<TimeManager>(ManagerContext::kTimeManager)->Reset();
        manager = MakeManager<NetworkManager>(ManagerContext::kNetworkManager);
        manager->Reset();
        NetworkNotifications().clear();
    }

    NetworkManager* manager = nullptr;
};

// Runs work with engine in the manager slot, as its own process would run
// it (the views it makes meanwhile are its own), then puts home back.
inline void RunAsEngine(NetworkManager* engine, NetworkManager* home, const std::function<void()>& work)
{
    SetManagerPtrInContext(ManagerContext::kNetworkManager, engine);
    work();
    SetManagerPtrInContext(ManagerContext::kNetworkManager, home);
}

// Updates every engine, each as itself, until done answers true: at most 200
// rounds 5 ms apart.
inline bool PumpEngines(const std::vector<NetworkManager*>& engines, NetworkManager* home, const std::function<bool()>& done)
{
    for (int round = 0; round < 200; ++round)
    {
        for (NetworkManager* engine : engines)
            RunAsEngine(engine, home, [engine] { engine->NetworkUpdate(); });
        if (done())
            return true;
        RakSleep(5);
    }
    return done();
}

class LoopbackPeer
{
public:
    explicit LoopbackPeer(unsigned short connections = 4) : m_Peer(RakNetworkFactory::GetRakPeerInterface())
    {
        EXPECT_TRUE(m_Peer->Startup(connections, 0, 0, "127.0.0.1"));
    }
    ~LoopbackPeer()
    {
        for (Packet* packet : m_Received)
            if (packet != nullptr)
                m_Peer->DeallocatePacket(packet);
        for (Packet* packet : m_Taken)
            m_Peer->DeallocatePacket(packet);
        RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    RakPeerInterface& Peer() { return *m_Peer; }
    unsigned short Port() const { return m_Peer->GetInternalID().port; }
    SystemAddress Address() const
    {
        SystemAddress address = m_Peer->GetInternalID();
        address.SetBinaryAddress("127.0.0.1");
        return address;
    }

    // Services this peer and the managers (their NetworkUpdate) until a
    // packet whose message id (after a time stamp) is id arrives here, at
    // most 200 rounds 5 ms apart; the packet stays valid until this peer goes.
    Packet* WaitFor(uint8_t id, const std::vector<NetworkManager*>& managers)
    {
        for (int round = 0; round < 200; ++round)
        {
            Service(managers);
            for (Packet*& packet : m_Received)
                if (packet != nullptr && IdOf(*packet) == id)
                {
                    Packet* found = packet;
                    m_Taken.push_back(found);
                    packet = nullptr;
                    return found;
                }
            RakSleep(5);
        }
        return nullptr;
    }
    // Services everything for a number of rounds 5 ms apart, or until done answers true.
    void Pump(const std::vector<NetworkManager*>& managers, int rounds, const std::function<bool()>& done = nullptr)
    {
        for (int round = 0; round < rounds; ++round)
        {
            Service(managers);
            if (done && done())
                return;
            RakSleep(5);
        }
    }
    bool Saw(uint8_t id) const
    {
        for (const Packet* packet : m_Taken)
            if (IdOf(*packet) == id)
                return true;
        for (const Packet* packet : m_Received)
            if (packet != nullptr && IdOf(*packet) == id)
                return true;
        return false;
    }

    // The manager connects to this peer as to its server; its initialisation
    // request as it arrived (null when none came in time).
    Packet* AcceptClient(NetworkManager& client)
    {
        EXPECT_EQ(0, client.ConnectToServer("127.0.0.1", Port(), std::string()));
        return WaitFor(ID_REQUEST_CLIENT_INIT, {&client});
    }
    // A client initialisation (129) of a server with player id 0: the
    // client's id, the batch size, the batch count as given, the indices.
    static RakNet::BitStream ClientInit(int32_t player, uint32_t batchSize, uint32_t count, const std::vector<uint32_t>& batches)
    {
        RakNet::BitStream init;
        init.Write((uint8_t)ID_CLIENT_INIT);
        for (int32_t value : {1, 0, player})
            init.Write(value);
        init.Write(batchSize);
        init.Write(count);
        for (uint32_t batch : batches)
            init.Write(batch);
        return init;
    }

    bool SendBytes(const std::vector<uint8_t>& bytes, const SystemAddress& to)
    {
        return m_Peer->Send(reinterpret_cast<const char*>(bytes.data()), (int)bytes.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, to);
    }
    bool SendStream(const RakNet::BitStream& stream, const SystemAddress& to) { return m_Peer->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to); }

    static uint8_t IdOf(const Packet& packet)
    {
        if (packet.length == 0)
            return 0;
        if (packet.data[0] == ID_TIMESTAMP && packet.length > 9)
            return packet.data[9];
        return packet.data[0];
    }

private:
    void Service(const std::vector<NetworkManager*>& managers)
    {
        for (NetworkManager* manager : managers)
            manager->NetworkUpdate();
        while (Packet* packet = m_Peer->Receive())
            m_Received.push_back(packet);
    }

    RakPeerInterface* m_Peer;
    std::vector<Packet*> m_Received;
    std::vector<Packet*> m_Taken;
};
