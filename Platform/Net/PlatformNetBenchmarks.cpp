// 2,000 reliable ordered 64-byte messages from a client to a server on
// 127.0.0.1, each received: through the layer, against ENet used directly.
#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <cstring>

#include "Platform/Net/RakPeerInterface.h"

namespace
{
    constexpr int kMessages = 2000;
    constexpr size_t kMessageBytes = 64;

    void FillMessage(uint8_t (&message)[kMessageBytes])
    {
        for (size_t i = 0; i < kMessageBytes; ++i)
            message[i] = static_cast<uint8_t>(i + 130);
    }

    void BM_NetReliableMessages(benchmark::State& state)
    {
        RakPeerInterface server;
        RakPeerInterface client;
        if (!server.Startup(2, 0, 0, "127.0.0.1") || !client.Startup(1, 0, 0, "127.0.0.1") ||
            !client.Connect("127.0.0.1", server.GetInternalID().port, nullptr, 0))
        {
            state.SkipWithError("no loopback peers");
            return;
        }
        SystemAddress target = UNASSIGNED_SYSTEM_ADDRESS;
        for (int round = 0; round < 400 && (target == UNASSIGNED_SYSTEM_ADDRESS || server.NumberOfConnections() == 0); ++round)
        {
            while (Packet* packet = client.Receive())
            {
                if (packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                    target = packet->systemAddress;
                client.DeallocatePacket(packet);
            }
            while (Packet* packet = server.Receive())
                server.DeallocatePacket(packet);
            RakSleep(5);
        }
        if (target == UNASSIGNED_SYSTEM_ADDRESS)
        {
            state.SkipWithError("no connection");
            return;
        }
        uint8_t message[kMessageBytes];
        FillMessage(message);
        for (auto _ : state)
        {
            for (int i = 0; i < kMessages; ++i)
                client.Send(reinterpret_cast<const char*>(message), kMessageBytes, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target);
            int received = 0;
            while (received < kMessages)
            {
                client.Receive();
                while (Packet* packet = server.Receive())
                {
                    received += packet->length == kMessageBytes ? 1 : 0;
                    server.DeallocatePacket(packet);
                }
            }
            benchmark::DoNotOptimize(received);
        }
        state.SetItemsProcessed(state.iterations() * kMessages);
    }
    BENCHMARK(BM_NetReliableMessages)->Unit(benchmark::kMillisecond);

    void BM_NetReliableMessages_Baseline(benchmark::State& state)
    {
        enet_initialize();
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        ENetHost* server = enet_host_create(&address, 3, 4, 0, 0);
        ENetHost* client = enet_host_create(nullptr, 2, 4, 0, 0);
        ENetAddress bound;
        if (server == nullptr || client == nullptr || enet_socket_get_address(server->socket, &bound) != 0)
        {
            state.SkipWithError("no loopback hosts");
            return;
        }
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = bound.port;
        ENetPeer* peer = enet_host_connect(client, &address, 4, 0);
        bool clientConnected = false;
        bool serverConnected = false;
        ENetEvent event;
        for (int round = 0; round < 400 && !(clientConnected && serverConnected); ++round)
        {
            while (enet_host_service(client, &event, 0) > 0)
                clientConnected |= event.type == ENET_EVENT_TYPE_CONNECT;
            while (enet_host_service(server, &event, 0) > 0)
                serverConnected |= event.type == ENET_EVENT_TYPE_CONNECT;
            enet_host_flush(client);
            enet_host_flush(server);
        }
        uint8_t message[kMessageBytes];
        FillMessage(message);
        for (auto _ : state)
        {
            for (int i = 0; i < kMessages; ++i)
                enet_peer_send(peer, 2, enet_packet_create(message, kMessageBytes, ENET_PACKET_FLAG_RELIABLE));
            int received = 0;
            while (received < kMessages)
            {
                while (enet_host_service(client, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                        enet_packet_destroy(event.packet);
                while (enet_host_service(server, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        // The same copy out that a received packet makes.
                        uint8_t copy[kMessageBytes];
                        std::memcpy(copy, event.packet->data, event.packet->dataLength < kMessageBytes ? event.packet->dataLength : kMessageBytes);
                        benchmark::DoNotOptimize(copy);
                        received += event.packet->dataLength == kMessageBytes ? 1 : 0;
                        enet_packet_destroy(event.packet);
                    }
            }
            benchmark::DoNotOptimize(received);
        }
        state.SetItemsProcessed(state.iterations() * kMessages);
        enet_host_destroy(client);
        enet_host_destroy(server);
        enet_deinitialize();
    }
    BENCHMARK(BM_NetReliableMessages_Baseline)->Unit(benchmark::kMillisecond);
}
