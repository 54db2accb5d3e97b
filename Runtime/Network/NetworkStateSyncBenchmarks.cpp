// The server's state send pass: 200 synchronised views observing moved
// transforms, sent with delta compression to 4 players connected over
// 127.0.0.1, through the manager (SendViewStates), against the same states
// packed with the packer and sent with the peer's Send in a plain loop. Both
// send 800 reliable messages an iteration; moving the transforms, delivering
// the messages and taking the acknowledgements stay outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
    constexpr int kViews = 200;
    constexpr int kPlayers = 4;
    constexpr float kPositionTolerance = 0.00001F;
    constexpr float kRotationTolerance = 0.0001F;

    // A server manager with its players, the views' transforms, once per process.
    struct StateSyncFixture
    {
        NetworkManager* server = nullptr;
        RakPeerInterface* clients[kPlayers] = {};
        std::vector<Transform*> transforms;
        std::vector<NetworkViewID> ids;
        int frame = 0;

        StateSyncFixture()
        {
            EnsureObjectLifecycleInitialized();
            SetManagerPtrInContext(ManagerContext::kTimeManager, ProduceManager<TimeManager>());
            server = ProduceManager<NetworkManager>();
            SetManagerPtrInContext(ManagerContext::kNetworkManager, server);
            server->Reset();
            if (!server->InitializeServer(kPlayers, 0, "127.0.0.1"))
                std::abort();
            for (int i = 0; i < kPlayers; ++i)
            {
                clients[i] = RakNetworkFactory::GetRakPeerInterface();
                if (!clients[i]->Startup(1, 0, 0, "127.0.0.1") || !clients[i]->Connect("127.0.0.1", (unsigned short)server->GetPort(), nullptr, 0))
                    std::abort();
                SystemAddress serverAddress = UNASSIGNED_SYSTEM_ADDRESS;
                for (int round = 0; round < 400 && server->GetConnectionCount() <= i; ++round)
                {
                    server->NetworkUpdate();
                    while (Packet* packet = clients[i]->Receive())
                    {
                        if (packet->length > 0 && packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                        {
                            serverAddress = packet->systemAddress;
                            RakNet::BitStream request;
                            request.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
                            request.Write((int32_t)1);
                            clients[i]->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress);
                        }
                        clients[i]->DeallocatePacket(packet);
                    }
                    RakSleep(5);
                }
                if (server->GetConnectionCount() != i + 1)
                    std::abort();
            }
            for (int i = 0; i < kViews; ++i)
            {
                Zuvev::GameObject& object = CreateGameObject("Synchronised", "Transform", "NetworkView", nullptr);
                NetworkView* view = static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
                NetworkViewID id;
                id.SetSceneID((uint32_t)i + 1);
                view->SetViewID(id);
                view->SetObserved(&object.GetComponentTransform());
                transforms.push_back(&object.GetComponentTransform());
                ids.push_back(id);
            }
            // Every player has its initial states: what follows are updates.
            server->SendViewStates();
            Deliver();
        }

        void Move()
        {
            ++frame;
            for (int i = 0; i < kViews; ++i)
                transforms[i]->SetLocalTRS(Vector3f((float)frame, (float)i, 0.5F), Quaternionf(0.0F, 0.0F, 0.0F, 1.0F), Vector3f(1.0F, 1.0F, 1.0F));
        }
        // The messages go out, arrive and are acknowledged.
        void Deliver()
        {
            for (int round = 0; round < 2; ++round)
            {
                while (Packet* packet = server->GetPeer().ReceiveIgnoreRPC())
                    server->GetPeer().DeallocatePacket(packet);
                for (RakPeerInterface* client : clients)
                    while (Packet* packet = client->Receive())
                        client->DeallocatePacket(packet);
            }
        }
    };

    StateSyncFixture& Fixture()
    {
        static StateSyncFixture s_Fixture;
        return s_Fixture;
    }

    void BM_StateSyncSend(benchmark::State& state)
    {
        StateSyncFixture& fixture = Fixture();
        for (auto _ : state)
        {
            state.PauseTiming();
            fixture.Move();
            state.ResumeTiming();
            fixture.server->SendViewStates();
            state.PauseTiming();
            fixture.Deliver();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * kViews * kPlayers);
    }
    BENCHMARK(BM_StateSyncSend);

    void BM_StateSyncSend_Baseline(benchmark::State& state)
    {
        StateSyncFixture& fixture = Fixture();
        RakPeerInterface& peer = fixture.server->GetPeer();
        std::vector<SystemAddress> players;
        for (const PlayerTable& player : fixture.server->GetPlayerAddresses())
            players.push_back(player.peerAddress);
        std::vector<std::vector<uint8_t>> sentStates(kViews);
        std::vector<uint8_t> newState;
        RakNet::BitStream message;
        for (auto _ : state)
        {
            state.PauseTiming();
            fixture.Move();
            state.ResumeTiming();
            for (int i = 0; i < kViews; ++i)
            {
                Transform& transform = *fixture.transforms[i];
                Vector3f position = transform.GetLocalPosition();
                Quaternionf rotation = transform.GetLocalRotation();
                Vector3f scale = transform.GetLocalScale();
                message.Reset();
                message.Write((uint8_t)ID_TIMESTAMP);
                message.Write((RakNet::Time)fixture.server->GetTimestamp());
                message.Write((uint8_t)ID_STATE_UPDATE);
                fixture.ids[i].Write(message);
                newState.clear();
                BitstreamPacker packer(message, &newState, sentStates[i].data(), (int)sentStates[i].size(), false);
                packer.Serialize(position, kPositionTolerance);
                packer.Serialize(rotation, kRotationTolerance);
                packer.Serialize(scale, kPositionTolerance);
                if (!packer.HasChanged())
                    continue;
                for (const SystemAddress& player : players)
                    peer.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, player);
                sentStates[i].swap(newState);
            }
            state.PauseTiming();
            fixture.Deliver();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * kViews * kPlayers);
    }
    BENCHMARK(BM_StateSyncSend_Baseline);
}
