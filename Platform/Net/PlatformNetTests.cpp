#include <gtest/gtest.h>

#include <enet/enet.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Platform/Net/StringCompressor.h"

namespace
{
    std::vector<uint8_t> PlatformNetBytes(const RakNet::BitStream& stream)
    {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }
}

TEST(NetBitStream, FieldsOfBits_TravelMostSignificantFirst_RightAlignedOnTheValuesBytes)
{
    RakNet::BitStream stream;
    const uint32_t id = 0x2A5;
    stream.Write1();
    stream.WriteBits(reinterpret_cast<const uint8_t*>(&id), 10);
    stream.Write(static_cast<uint32_t>(0x01020304));
    stream.Write(true);
    // 1, then 0xA5, then 1 0, then 0x01020304 from its top byte, then 1.
    EXPECT_EQ(44u, stream.GetNumberOfBitsUsed());
    EXPECT_EQ((std::vector<uint8_t>{0xD2, 0xC0, 0x20, 0x40, 0x60, 0x90}), PlatformNetBytes(stream));

    bool first = false;
    uint32_t readID = 0xFFFFFFFF;
    uint32_t word = 0;
    bool last = false;
    ASSERT_TRUE(stream.ReadBit(first));
    readID = 0;
    ASSERT_TRUE(stream.ReadBits(reinterpret_cast<uint8_t*>(&readID), 10));
    ASSERT_TRUE(stream.Read(word));
    ASSERT_TRUE(stream.Read(last));
    EXPECT_TRUE(first);
    EXPECT_EQ(0x2A5u, readID);
    EXPECT_EQ(0x01020304u, word);
    EXPECT_TRUE(last);
    EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
}

TEST(NetBitStream, ReadsPastTheEnd_FailWithoutMoving)
{
    const uint8_t payload[] = {0xAB, 0xCD, 0xEF};
    RakNet::BitStream stream(payload, sizeof(payload));
    uint16_t half = 0;
    ASSERT_TRUE(stream.Read(half));
    EXPECT_EQ(0xABCD, half);
    uint32_t word = 7;
    EXPECT_FALSE(stream.Read(word));
    EXPECT_EQ(16u, stream.GetReadOffset());
    EXPECT_FALSE(stream.IgnoreBits(9));
    // Copying unread bits: the other stream advances, this one gains them.
    RakNet::BitStream copy;
    copy.Write0();
    EXPECT_FALSE(copy.Write(stream, 9));
    ASSERT_TRUE(copy.Write(stream, 8));
    EXPECT_EQ((std::vector<uint8_t>{0x77, 0x80}), PlatformNetBytes(copy));
    bool bit = true;
    EXPECT_FALSE(stream.ReadBit(bit));
}

TEST(NetStringCompressor, ATextIsItsByteCountAndBytes_ABadCountDecodesToNothing)
{
    RakNet::BitStream stream;
    stream.Write0();
    StringCompressor::Instance()->EncodeString("r\xC3\xA9seau", 4096, &stream);
    stream.Write0();
    std::string text;
    stream.IgnoreBits(1);
    ASSERT_TRUE(StringCompressor::Instance()->DecodeString(text, 4096, &stream));
    EXPECT_EQ("r\xC3\xA9seau", text);
    EXPECT_EQ(1u, stream.GetNumberOfUnreadBits());

    struct Case
    {
        std::vector<uint8_t> bytes;
        int maxChars;
        const char* why;
    };
    const Case cases[] = {
        {{0x00}, 4096, "count truncated"},
        {{0x00, 0x05, 'a', 'b'}, 4096, "bytes truncated"},
        {{0x00, 0x03, 'a', 'b', 'c'}, 3, "count beyond the buffer"},
    };
    for (const Case& c : cases)
    {
        RakNet::BitStream bad(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        std::string decoded = "previous";
        EXPECT_FALSE(StringCompressor::Instance()->DecodeString(decoded, c.maxChars, &bad)) << c.why;
        EXPECT_EQ("", decoded) << c.why;
        EXPECT_EQ(0u, bad.GetReadOffset()) << c.why;
    }
    // Encoding stops one short of the reader's buffer.
    RakNet::BitStream cut;
    StringCompressor::Instance()->EncodeString("abcdef", 4, &cut);
    char buffer[4];
    ASSERT_TRUE(StringCompressor::Instance()->DecodeString(buffer, 4, &cut));
    EXPECT_STREQ("abc", buffer);
}

namespace
{
    // Two or more peers on 127.0.0.1, each on a port the system chose.
    class Peers : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            for (Packet* packet : received)
                packetOwner(packet)->DeallocatePacket(packet);
            for (RakPeerInterface* peer : peers)
                RakNetworkFactory::DestroyRakPeerInterface(peer);
        }

        RakPeerInterface* Start(unsigned short connections)
        {
            RakPeerInterface* peer = RakNetworkFactory::GetRakPeerInterface();
            peers.push_back(peer);
            EXPECT_TRUE(peer->Startup(connections, 0, 0, "127.0.0.1"));
            return peer;
        }

        static SystemAddress Loopback(const RakPeerInterface* peer)
        {
            SystemAddress address = peer->GetInternalID();
            EXPECT_TRUE(address.SetBinaryAddress("127.0.0.1"));
            return address;
        }

        // Services every peer (except the silent ones) until a packet with
        // the id reaches `to`; at most 200 rounds 5 ms apart.
        Packet* WaitFor(RakPeerInterface* to, uint8_t id, std::vector<RakPeerInterface*> silent = {})
        {
            for (int round = 0; round < 200; ++round)
            {
                for (RakPeerInterface* peer : peers)
                {
                    if (std::find(silent.begin(), silent.end(), peer) != silent.end())
                        continue;
                    while (Packet* packet = peer->Receive())
                    {
                        received.push_back(packet);
                        owners.push_back(peer);
                    }
                }
                for (size_t i = 0; i < received.size(); ++i)
                    if (owners[i] == to && received[i]->data[0] == id)
                    {
                        Packet* found = received[i];
                        received[i]->data[0] = 0xFF;  // taken: a later wait looks for a new one
                        (void)found;
                        return found;
                    }
                RakSleep(5);
            }
            return nullptr;
        }

        // Services every peer for a number of rounds 5 ms apart.
        void Pump(int rounds)
        {
            for (int round = 0; round < rounds; ++round)
            {
                for (RakPeerInterface* peer : peers)
                    while (Packet* packet = peer->Receive())
                    {
                        received.push_back(packet);
                        owners.push_back(peer);
                    }
                RakSleep(5);
            }
        }

        bool Saw(RakPeerInterface* at, uint8_t id) const
        {
            for (size_t i = 0; i < received.size(); ++i)
                if (owners[i] == at && received[i]->data[0] == id)
                    return true;
            return false;
        }

        RakPeerInterface* packetOwner(Packet* packet)
        {
            for (size_t i = 0; i < received.size(); ++i)
                if (received[i] == packet)
                    return owners[i];
            return nullptr;
        }

        std::vector<RakPeerInterface*> peers;
        std::vector<Packet*> received;
        std::vector<RakPeerInterface*> owners;
    };
}

TEST_F(Peers, TheRightPassword_Connects_BothSidesKnowEachOthersGUIDAndTheExternalAddress)
{
    RakPeerInterface* server = Start(4);
    RakPeerInterface* client = Start(1);
    server->SetIncomingPassword("secret", 6);
    int length = 0;
    server->GetIncomingPassword(nullptr, &length);
    EXPECT_EQ(6, length);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetInternalID().port, "secret", 6));
    Packet* accepted = WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED);
    Packet* incoming = WaitFor(server, ID_NEW_INCOMING_CONNECTION);
    ASSERT_NE(nullptr, accepted);
    ASSERT_NE(nullptr, incoming);
    EXPECT_EQ(server->GetMyGUID(), accepted->guid);
    EXPECT_EQ(client->GetMyGUID(), incoming->guid);
    EXPECT_NE(client->GetMyGUID(), server->GetMyGUID());
    EXPECT_EQ(Loopback(server), accepted->systemAddress);
    EXPECT_EQ(Loopback(client), incoming->systemAddress);
    EXPECT_EQ(Loopback(client), client->GetExternalID(accepted->systemAddress));
    EXPECT_TRUE(client->IsConnected(accepted->systemAddress));
    EXPECT_EQ(client->GetMyGUID(), server->GetGuidFromSystemAddress(incoming->systemAddress));
    EXPECT_EQ(1, server->NumberOfConnections());
}

TEST_F(Peers, RefusedConnections_ArriveAsTheirIds)
{
    // A wrong password: 23.
    RakPeerInterface* server = Start(1);
    server->SetIncomingPassword("secret", 6);
    RakPeerInterface* wrong = Start(1);
    ASSERT_TRUE(wrong->Connect("127.0.0.1", server->GetInternalID().port, "guess", 5));
    EXPECT_NE(nullptr, WaitFor(wrong, ID_INVALID_PASSWORD));

    // A full server: 18 to the second client.
    RakPeerInterface* first = Start(1);
    ASSERT_TRUE(first->Connect("127.0.0.1", server->GetInternalID().port, "secret", 6));
    ASSERT_NE(nullptr, WaitFor(first, ID_CONNECTION_REQUEST_ACCEPTED));
    RakPeerInterface* second = Start(1);
    ASSERT_TRUE(second->Connect("127.0.0.1", server->GetInternalID().port, "secret", 6));
    EXPECT_NE(nullptr, WaitFor(second, ID_NO_FREE_INCOMING_CONNECTIONS));

    // A second connect to the same peer: 16.
    ASSERT_TRUE(first->Connect("127.0.0.1", server->GetInternalID().port, "secret", 6));
    EXPECT_NE(nullptr, WaitFor(first, ID_ALREADY_CONNECTED));

    // Nobody listening: 15 after attempts × interval.
    RakPeerInterface* nobody = Start(1);
    const unsigned short port = nobody->GetInternalID().port;
    nobody->Shutdown(0);
    ASSERT_TRUE(second->Connect("127.0.0.1", port, nullptr, 0, 4, 50));
    EXPECT_NE(nullptr, WaitFor(second, ID_CONNECTION_ATTEMPT_FAILED));
    EXPECT_FALSE(Saw(wrong, ID_CONNECTION_REQUEST_ACCEPTED));
    EXPECT_FALSE(Saw(second, ID_CONNECTION_REQUEST_ACCEPTED));
    EXPECT_FALSE(Saw(server, ID_DISCONNECTION_NOTIFICATION));
    EXPECT_EQ(1, server->NumberOfConnections());
}

TEST_F(Peers, AClosedConnection_Gives19_ASilentPeer20)
{
    RakPeerInterface* server = Start(4);
    RakPeerInterface* polite = Start(1);
    RakPeerInterface* silent = Start(1);
    server->SetTimeoutTime(300, UNASSIGNED_SYSTEM_ADDRESS);
    ASSERT_TRUE(polite->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0));
    ASSERT_TRUE(silent->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0));
    Packet* accepted = WaitFor(polite, ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_NE(nullptr, accepted);
    ASSERT_NE(nullptr, WaitFor(silent, ID_CONNECTION_REQUEST_ACCEPTED));
    polite->CloseConnection(accepted->systemAddress, true);
    Packet* notice = WaitFor(server, ID_DISCONNECTION_NOTIFICATION);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ(Loopback(polite), notice->systemAddress);
    Packet* lost = WaitFor(server, ID_CONNECTION_LOST, {silent});
    ASSERT_NE(nullptr, lost);
    EXPECT_EQ(Loopback(silent), lost->systemAddress);
    EXPECT_EQ(0, server->NumberOfConnections());
    EXPECT_FALSE(Saw(polite, ID_DISCONNECTION_NOTIFICATION));
}

// What a peer sent before its shutdown with a block arrives before the
// notice: the other side, served on a thread of its own, sees the messages,
// then 19.
TEST_F(Peers, MessagesSentBeforeAShutdownWithABlock_ArriveBeforeItsNotice)
{
    RakPeerInterface* server = Start(1);
    RakPeerInterface* client = Start(1);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0));
    Packet* accepted = WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_NE(nullptr, accepted);
    ASSERT_NE(nullptr, WaitFor(server, ID_NEW_INCOMING_CONNECTION));

    std::vector<uint8_t> heard;
    std::thread serving([&] {
        for (int round = 0; round < 400; ++round)
        {
            server->WaitForTraffic(5);
            while (Packet* packet = server->Receive())
            {
                heard.push_back(packet->data[0]);
                server->DeallocatePacket(packet);
            }
            if (!heard.empty() && heard.back() == ID_DISCONNECTION_NOTIFICATION)
                return;
        }
    });
    for (uint8_t id = 200; id < 205; ++id)
    {
        const char message[] = {(char)id, 1, 2, 3};
        EXPECT_TRUE(client->Send(message, sizeof(message), HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->systemAddress));
    }
    client->Shutdown(500);
    serving.join();
    EXPECT_EQ((std::vector<uint8_t>{200, 201, 202, 203, 204, ID_DISCONNECTION_NOTIFICATION}), heard);
}

TEST_F(Peers, AThousandReliableOrderedMessages_ArriveInOrder_AndUnacceptedTrafficIsRefused)
{
    RakPeerInterface* server = Start(2);
    RakPeerInterface* client = Start(1);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0));
    Packet* accepted = WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_NE(nullptr, accepted);
    ASSERT_NE(nullptr, WaitFor(server, ID_NEW_INCOMING_CONNECTION));
    EXPECT_FALSE(client->Send("x", 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, Loopback(client)));
    for (uint32_t i = 0; i < 1000; ++i)
    {
        RakNet::BitStream message;
        message.Write(static_cast<uint8_t>(200));
        message.Write(i);
        ASSERT_TRUE(client->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->systemAddress));
    }
    std::vector<uint32_t> order;
    for (int round = 0; round < 200 && order.size() < 1000; ++round)
    {
        client->Receive();
        while (Packet* packet = server->Receive())
        {
            RakNet::BitStream stream(packet->data, packet->length);
            uint8_t id = 0;
            uint32_t value = 0;
            if (stream.Read(id) && id == 200 && stream.Read(value))
                order.push_back(value);
            server->DeallocatePacket(packet);
        }
        RakSleep(5);
    }
    ASSERT_EQ(1000u, order.size());
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(i, order[i]);

    // A raw ENet peer that skips the handshake and sends data is dropped; so
    // is one that sends nothing within the silence timeout.
    server->SetTimeoutTime(300, UNASSIGNED_SYSTEM_ADDRESS);
    ENetHost* raw = enet_host_create(nullptr, 1, 4, 0, 0);
    ASSERT_NE(nullptr, raw);
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = server->GetInternalID().port;
    for (bool sends : {true, false})
    {
        ENetPeer* rawPeer = enet_host_connect(raw, &address, 4, 0);
        bool dropped = false;
        for (int round = 0; round < 200 && !dropped; ++round)
        {
            ENetEvent event;
            while (enet_host_service(raw, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_CONNECT && sends)
                    enet_peer_send(rawPeer, 0, enet_packet_create("\x0b\x00", 2, ENET_PACKET_FLAG_RELIABLE));
                if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                    dropped = true;
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
            while (Packet* packet = server->Receive())
            {
                EXPECT_NE(ID_RPC, packet->data[0]);
                EXPECT_NE(ID_NEW_INCOMING_CONNECTION, packet->data[0]);
                server->DeallocatePacket(packet);
            }
            // The real client answers the server's pings meanwhile, so the
            // short silence timeout drops only the raw peers, however slowly
            // a loaded machine runs these rounds.
            while (Packet* packet = client->Receive())
                client->DeallocatePacket(packet);
            RakSleep(5);
        }
        EXPECT_TRUE(dropped) << sends;
    }
    enet_host_destroy(raw);
    EXPECT_EQ(1, server->NumberOfConnections());
}

namespace
{
    struct ReceivedCall
    {
        int calls = 0;
        SystemAddress sender;
        std::vector<uint8_t> bits;
        uint32_t bitCount = 0;
        RakNet::Time timestamp = 0;
    };
    ReceivedCall s_Call;

    void RecordCall(RPCParameters* parameters)
    {
        ++s_Call.calls;
        s_Call.sender = parameters->sender;
        s_Call.bitCount = parameters->numberOfBitsOfData;
        s_Call.bits.assign(parameters->input, parameters->input + (parameters->numberOfBitsOfData + 7) / 8);
        s_Call.timestamp = parameters->remoteTimestamp;
    }
}

TEST_F(Peers, ARemoteCall_ArrivesWithSenderBitsAndTimeStamp)
{
    s_Call = ReceivedCall();
    RakPeerInterface* server = Start(2);
    RakPeerInterface* client = Start(1);
    server->RegisterAsRemoteProcedureCall("__RPCRecord", &RecordCall);
    ASSERT_TRUE(client->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0));
    Packet* accepted = WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_NE(nullptr, accepted);
    const uint8_t argument[] = {0xDE, 0xA0};
    const RakNet::Time stamp = 0x0102030405060708ull;
    ASSERT_TRUE(client->RPC("__RPCRecord", reinterpret_cast<const char*>(argument), 12, HIGH_PRIORITY, RELIABLE_ORDERED, 0, accepted->systemAddress, &stamp));
    for (int round = 0; round < 200 && s_Call.calls == 0; ++round)
    {
        WaitFor(server, ID_NEW_INCOMING_CONNECTION);
        if (s_Call.calls == 0)
        {
            while (Packet* packet = server->Receive())
                server->DeallocatePacket(packet);
            RakSleep(5);
        }
    }
    ASSERT_EQ(1, s_Call.calls);
    EXPECT_EQ(Loopback(client), s_Call.sender);
    EXPECT_EQ(12u, s_Call.bitCount);
    EXPECT_EQ((std::vector<uint8_t>{0xDE, 0xA0}), s_Call.bits);
    EXPECT_EQ(stamp, s_Call.timestamp);
}

TEST(NetRemoteCallFrames, MalformedFrames_AreRefusedWithAReason_NothingRuns)
{
    s_Call = ReceivedCall();
    RakPeerInterface peer;
    peer.RegisterAsRemoteProcedureCall("__RPCRecord", &RecordCall);
    RakNet::BitStream good;
    const uint8_t argument[] = {0xFF, 0xFF};
    RakPeerInterface::WriteRPCFrame(good, "__RPCRecord", reinterpret_cast<const char*>(argument), 16, nullptr);
    std::vector<uint8_t> frame = PlatformNetBytes(good);
    EXPECT_EQ(nullptr, peer.HandleRPCPacket(frame.data(), static_cast<uint32_t>(frame.size()), UNASSIGNED_SYSTEM_ADDRESS));
    EXPECT_EQ(1, s_Call.calls);
    EXPECT_EQ(0u, s_Call.timestamp);

    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> bitsPastBytes = frame;
    bitsPastBytes.pop_back();
    std::vector<uint8_t> unknown = frame;
    unknown[4] = 'X';
    const Case cases[] = {
        {{ID_RPC}, "truncated name"},
        {{ID_RPC, ID_TIMESTAMP, 1, 2}, "truncated time stamp"},
        {{ID_RPC, 0, 3, 'a'}, "truncated name"},
        {std::vector<uint8_t>(frame.begin(), frame.end() - 4), "truncated name or bit count"},
        {bitsPastBytes, "passes its bytes"},
        {unknown, "not registered"},
        {{ID_PONG, 0}, "not a call frame"},
    };
    for (const Case& c : cases)
    {
        const char* error = peer.HandleRPCPacket(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), UNASSIGNED_SYSTEM_ADDRESS);
        ASSERT_NE(nullptr, error) << c.reason;
        EXPECT_NE(nullptr, std::strstr(error, c.reason)) << error;
    }
    EXPECT_EQ(1, s_Call.calls);
}

TEST_F(Peers, APing_GetsAPongWithItsTime_UnlessTheAnswerIsForPeersWithRoomAndThereIsNone)
{
    RakPeerInterface* server = Start(1);
    RakPeerInterface* client = Start(1);
    const RakNet::Time before = RakNet::GetTime();
    ASSERT_TRUE(client->Ping("127.0.0.1", server->GetInternalID().port, true));
    Packet* pong = WaitFor(client, ID_PONG);
    ASSERT_NE(nullptr, pong);
    ASSERT_EQ(9u, pong->length);
    RakNet::BitStream stream(pong->data + 1, 8);
    RakNet::Time sent = 0;
    ASSERT_TRUE(stream.Read(sent));
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, RakNet::GetTime());
    EXPECT_EQ(Loopback(server), pong->systemAddress);

    // The server full: no answer to a ping that wants room; an answer to one that does not.
    RakPeerInterface* other = Start(1);
    ASSERT_TRUE(other->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0));
    ASSERT_NE(nullptr, WaitFor(other, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(client->Ping("127.0.0.1", server->GetInternalID().port, true));
    ASSERT_TRUE(client->Ping("127.0.0.1", server->GetInternalID().port, false));
    ASSERT_NE(nullptr, WaitFor(client, ID_PONG));
    Pump(40);
    EXPECT_FALSE(Saw(client, ID_PONG)) << "one pong only";
    EXPECT_EQ(1, server->NumberOfConnections());
}
