#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Net/NatPunchthroughClient.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Platform/Net/Testing/LoopbackNatFacilitator.h"
#include "Platform/Net/Testing/LoopbackRelayServer.h"

namespace
{
    SystemAddress Loopback(const RakPeerInterface& peer)
    {
        SystemAddress address = peer.GetInternalID();
        address.SetBinaryAddress("127.0.0.1");
        return address;
    }

    std::vector<uint8_t> Bytes(const RakNet::BitStream& stream)
    {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }

    struct Received
    {
        RakPeerInterface* at;
        SystemAddress from;
        RakNetGUID guid;
        std::vector<uint8_t> data;
    };

    // Peers on this thread, each with a punch-through plug-in; the test
    // servers serve themselves. Every wait is at most 200 rounds 5 ms apart.
    class NetServers : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            // Plug-ins leave before their peers go.
            punch.clear();
            peers.clear();
        }

        RakPeerInterface* Start(unsigned short connections = 4, bool withPunch = true)
        {
            peers.push_back(std::make_unique<RakPeerInterface>());
            punch.push_back(withPunch ? std::make_unique<NatPunchthroughClient>() : nullptr);
            RakPeerInterface* peer = peers.back().get();
            EXPECT_TRUE(peer->Startup(connections, 0, 0, "127.0.0.1"));
            if (withPunch)
            {
                peer->AttachPlugin(punch.back().get());
                punch.back()->SetPunchTimeout(300);
            }
            return peer;
        }

        NatPunchthroughClient& Punch(RakPeerInterface* peer)
        {
            for (size_t i = 0; i < peers.size(); ++i)
                if (peers[i].get() == peer)
                    return *punch[i];
            return *punch.front();
        }

        void PumpOnce()
        {
            for (auto& peer : peers)
                while (Packet* packet = peer->Receive())
                {
                    received.push_back({peer.get(), packet->systemAddress, packet->guid, std::vector<uint8_t>(packet->data, packet->data + packet->length)});
                    peer->DeallocatePacket(packet);
                }
        }

        // The first packet with the id at the peer not yet taken; taken by
        // this wait.
        const Received* WaitFor(RakPeerInterface* at, uint8_t id)
        {
            for (int round = 0; round < 200; ++round)
            {
                PumpOnce();
                for (size_t i = taken.size(); i < received.size(); ++i)
                    taken.push_back(false);
                for (size_t i = 0; i < received.size(); ++i)
                    if (!taken[i] && received[i].at == at && received[i].data[0] == id)
                    {
                        taken[i] = true;
                        return &received[i];
                    }
                RakSleep(5);
            }
            return nullptr;
        }

        void Pump(int rounds)
        {
            for (int round = 0; round < rounds; ++round)
            {
                PumpOnce();
                RakSleep(5);
            }
        }

        bool Saw(RakPeerInterface* at, uint8_t id) const
        {
            return std::any_of(received.begin(), received.end(), [&](const Received& r) { return r.at == at && r.data[0] == id; });
        }

        // Connects `from` to a server's address; its acceptance address.
        SystemAddress Connect(RakPeerInterface* from, const SystemAddress& to, const char* password = nullptr)
        {
            EXPECT_TRUE(from->Connect("127.0.0.1", to.port, password, password != nullptr ? static_cast<int>(std::strlen(password)) : 0));
            const Received* accepted = WaitFor(from, ID_CONNECTION_REQUEST_ACCEPTED);
            EXPECT_NE(nullptr, accepted);
            return accepted != nullptr ? accepted->from : UNASSIGNED_SYSTEM_ADDRESS;
        }

        // Starts the facilitator and two peers connected to it.
        void BehindFacilitator(LoopbackNatFacilitator& facilitator, RakPeerInterface*& server, RakPeerInterface*& client)
        {
            EXPECT_TRUE(facilitator.Start());
            server = Start();
            client = Start();
            Connect(server, facilitator.GetAddress());
            Connect(client, facilitator.GetAddress());
        }

        static void Send(RakPeerInterface* from, const std::vector<uint8_t>& bytes, const SystemAddress& to)
        {
            EXPECT_TRUE(from->Send(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0, to));
        }

        std::vector<std::unique_ptr<RakPeerInterface>> peers;
        std::vector<std::unique_ptr<NatPunchthroughClient>> punch;
        // A deque: what a wait returned stays put while more arrive.
        std::deque<Received> received;
        std::vector<bool> taken;
    };
}

TEST_F(NetServers, TwoPeersBehindTheFacilitator_PunchThrough_AndTheAskingSideConnectsOnThePath)
{
    LoopbackNatFacilitator facilitator;
    RakPeerInterface* server = nullptr;
    RakPeerInterface* client = nullptr;
    BehindFacilitator(facilitator, server, client);

    ASSERT_TRUE(Punch(client).OpenNAT(server->GetMyGUID(), facilitator.GetAddress()));
    const Received* asked = WaitFor(client, ID_NAT_PUNCHTHROUGH_SUCCEEDED);
    const Received* answered = WaitFor(server, ID_NAT_PUNCHTHROUGH_SUCCEEDED);
    ASSERT_NE(nullptr, asked);
    ASSERT_NE(nullptr, answered);
    EXPECT_EQ((std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}), asked->data);
    EXPECT_EQ((std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}), answered->data);
    EXPECT_EQ(Loopback(*server), asked->from);
    EXPECT_EQ(server->GetMyGUID(), asked->guid);
    EXPECT_EQ(Loopback(*client), answered->from);
    EXPECT_EQ(client->GetMyGUID(), answered->guid);

    // The path leads to the server's own port: the client connects there.
    EXPECT_EQ(Loopback(*server), Connect(client, asked->from));
    EXPECT_EQ(1, facilitator.Requests());
    EXPECT_EQ(0, facilitator.MalformedMessages());
}

TEST_F(NetServers, FacilitatorAnswers_ReachTheirOwnersAsTheFailureIds)
{
    struct Case
    {
        LoopbackNatFacilitator::Answer answer;
        bool unknownTarget;
        uint8_t askingSide;
        const char* why;
    };
    const Case cases[] = {
        {LoopbackNatFacilitator::Answer::kPunch, true, ID_NAT_TARGET_NOT_CONNECTED, "a GUID the facilitator does not know"},
        {LoopbackNatFacilitator::Answer::kTargetNotConnected, false, ID_NAT_TARGET_NOT_CONNECTED, "told not connected"},
        {LoopbackNatFacilitator::Answer::kTargetLost, false, ID_NAT_CONNECTION_TO_TARGET_LOST, "told the target was lost"},
        {LoopbackNatFacilitator::Answer::kPunchNowhere, false, ID_NAT_PUNCHTHROUGH_FAILED, "punches that nobody answers"},
    };
    for (const Case& c : cases)
    {
        LoopbackNatFacilitator facilitator;
        facilitator.SetAnswer(c.answer);
        RakPeerInterface* server = nullptr;
        RakPeerInterface* client = nullptr;
        BehindFacilitator(facilitator, server, client);
        const RakNetGUID target = c.unknownTarget ? RakNetGUID{0x1234} : server->GetMyGUID();

        ASSERT_TRUE(Punch(client).OpenNAT(target, facilitator.GetAddress())) << c.why;
        const Received* report = WaitFor(client, c.askingSide);
        ASSERT_NE(nullptr, report) << c.why;
        RakNet::BitStream fields(report->data.data(), static_cast<uint32_t>(report->data.size()));
        fields.IgnoreBytes(1);
        if (c.askingSide == ID_NAT_PUNCHTHROUGH_FAILED)
        {
            // The asking side's flag is set; the other side fails too,
            // without it; each names the other.
            bool initiated = false;
            ASSERT_TRUE(fields.Read(initiated));
            EXPECT_TRUE(initiated);
            EXPECT_EQ(server->GetMyGUID(), report->guid);
            const Received* other = WaitFor(server, ID_NAT_PUNCHTHROUGH_FAILED);
            ASSERT_NE(nullptr, other) << c.why;
            RakNet::BitStream otherFields(other->data.data(), static_cast<uint32_t>(other->data.size()));
            otherFields.IgnoreBytes(1);
            ASSERT_TRUE(otherFields.Read(initiated));
            EXPECT_FALSE(initiated);
            EXPECT_EQ(client->GetMyGUID(), other->guid);
        }
        else
        {
            // The target's GUID after the id, from the facilitator.
            uint64_t guid = 0;
            ASSERT_TRUE(fields.Read(guid)) << c.why;
            EXPECT_EQ(target.g, guid) << c.why;
            EXPECT_EQ(facilitator.GetAddress(), report->from) << c.why;
            EXPECT_EQ(0u, fields.GetNumberOfUnreadBits()) << c.why;
        }
        EXPECT_FALSE(Saw(client, ID_NAT_PUNCHTHROUGH_SUCCEEDED)) << c.why;
        EXPECT_EQ(0u, Punch(client).NumberOfAttempts()) << c.why;
    }
}

TEST_F(NetServers, AFacilitatorGoneBeforeItAnswers_FailsTheRequest_AndNoneIsMadeWithoutOne)
{
    LoopbackNatFacilitator facilitator;
    RakPeerInterface* server = nullptr;
    RakPeerInterface* client = nullptr;
    BehindFacilitator(facilitator, server, client);
    client->SetTimeoutTime(300, UNASSIGNED_SYSTEM_ADDRESS);

    // Gone without a word: the client learns it from the silence.
    facilitator.Stop(false);
    ASSERT_TRUE(Punch(client).OpenNAT(server->GetMyGUID(), facilitator.GetAddress()));
    const Received* failed = WaitFor(client, ID_NAT_PUNCHTHROUGH_FAILED);
    ASSERT_NE(nullptr, failed);
    EXPECT_EQ((std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_FAILED, 0x80}), failed->data);
    EXPECT_EQ(server->GetMyGUID(), failed->guid);
    EXPECT_NE(nullptr, WaitFor(client, ID_CONNECTION_LOST));

    // No facilitator connection, no request; nor to ourselves or nobody.
    EXPECT_FALSE(Punch(client).OpenNAT(server->GetMyGUID(), facilitator.GetAddress()));
    LoopbackNatFacilitator second;
    ASSERT_TRUE(second.Start());
    Connect(client, second.GetAddress());
    EXPECT_FALSE(Punch(client).OpenNAT(client->GetMyGUID(), second.GetAddress()));
    EXPECT_FALSE(Punch(client).OpenNAT(UNASSIGNED_RAKNET_GUID, second.GetAddress()));
    NatPunchthroughClient detached;
    EXPECT_FALSE(detached.OpenNAT(server->GetMyGUID(), second.GetAddress()));
    EXPECT_EQ(0, second.Requests());
}

TEST_F(NetServers, HostileFacilitatorWordsAndForgedReports_DropTheirSenderOrAreIgnored)
{
    // Orders to punch carry their port at bytes 14 and 15; those that are
    // followed aim at the hostile peer, which ignores the datagrams.
    auto punchOrder = [](uint8_t initiator, uint32_t ip, uint16_t port) {
        RakNet::BitStream word;
        word.Write(NatPunchthroughClient::kWireFacilitatorWord);
        word.Write(static_cast<uint8_t>(NatPunchthroughClient::kWordPunch));
        word.Write(static_cast<uint64_t>(77));
        word.WriteBits(reinterpret_cast<const uint8_t*>(&ip), 32);
        word.Write(port);
        word.Write(static_cast<uint32_t>(9));
        word.Write(initiator);
        return Bytes(word);
    };
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool dropped;
        size_t attempts;
        const char* why;
        bool aimAtSender = false;
    };
    const uint32_t loopbackIP = 0x0100007Fu;
    const Case cases[] = {
        {{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 1}, true, 0, "a forged success"},
        {{ID_NAT_TARGET_NOT_CONNECTED, 0, 0, 0, 0, 0, 0, 0, 1}, true, 0, "a forged 69"},
        {{NatPunchthroughClient::kWireFacilitatorWord}, true, 0, "a word without its kind"},
        {{NatPunchthroughClient::kWireFacilitatorWord, 2, 0, 0, 0}, true, 0, "a truncated GUID"},
        {{NatPunchthroughClient::kWireFacilitatorWord, 9, 0, 0, 0, 0, 0, 0, 0, 1}, true, 0, "an unknown kind"},
        {{NatPunchthroughClient::kWireFacilitatorWord, 2, 0, 0, 0, 0, 0, 0, 0, 1, 5}, true, 0, "bytes beyond the word"},
        {punchOrder(2, loopbackIP, 4000), true, 0, "a flag that is not 0 or 1", true},
        {punchOrder(0, 0, 4000), true, 0, "an order to punch towards address 0"},
        {{NatPunchthroughClient::kWireFacilitatorWord, 2, 0, 0, 0, 0, 0, 0, 0, 1}, false, 0, "an answer to a request never made"},
        {punchOrder(1, loopbackIP, 4000), false, 0, "an order for the asking side that asked nothing", true},
        {punchOrder(0, loopbackIP, 4000), false, 1, "an order for the asked side: it punches, within bounds", true},
    };
    RakPeerInterface* victim = Start(16);
    for (const Case& c : cases)
    {
        RakPeerInterface* hostile = Start();
        const SystemAddress victimAddress = Connect(hostile, Loopback(*victim));
        ASSERT_NE(nullptr, WaitFor(victim, ID_NEW_INCOMING_CONNECTION)) << c.why;
        std::vector<uint8_t> bytes = c.bytes;
        if (c.aimAtSender)
        {
            bytes[14] = static_cast<uint8_t>(hostile->GetInternalID().port >> 8);
            bytes[15] = static_cast<uint8_t>(hostile->GetInternalID().port & 0xFF);
        }
        Send(hostile, bytes, victimAddress);
        if (c.dropped)
            EXPECT_NE(nullptr, WaitFor(hostile, ID_DISCONNECTION_NOTIFICATION)) << c.why;
        else
            Pump(20);
        EXPECT_EQ(!c.dropped, hostile->IsConnected(victimAddress)) << c.why;
        EXPECT_EQ(c.attempts, Punch(victim).NumberOfAttempts()) << c.why;
        EXPECT_FALSE(Saw(victim, c.bytes[0])) << c.why;
        if (c.attempts > 0)
        {
            Pump(70);  // the asked side's attempt runs out
            EXPECT_EQ(0u, Punch(victim).NumberOfAttempts()) << c.why;
        }
        hostile->Shutdown(0);
    }
    EXPECT_FALSE(Saw(victim, ID_NAT_PUNCHTHROUGH_SUCCEEDED));

    // An answer to a request made through another facilitator is not taken.
    RakPeerInterface* facilitator = Start(4, false);
    RakPeerInterface* impostor = Start();
    const SystemAddress facilitatorAddress = Connect(victim, Loopback(*facilitator));
    const SystemAddress victimAddress = Connect(impostor, Loopback(*victim));
    Punch(victim).SetPunchTimeout(10000);
    ASSERT_TRUE(Punch(victim).OpenNAT(RakNetGUID{1}, facilitatorAddress));
    const std::vector<uint8_t> notConnected = {NatPunchthroughClient::kWireFacilitatorWord, 2, 0, 0, 0, 0, 0, 0, 0, 1};
    Send(impostor, notConnected, victimAddress);
    Pump(20);
    EXPECT_FALSE(Saw(victim, ID_NAT_TARGET_NOT_CONNECTED));
    ASSERT_NE(nullptr, WaitFor(facilitator, NatPunchthroughClient::kWireRequest));
    Send(facilitator, notConnected, Loopback(*victim));
    EXPECT_NE(nullptr, WaitFor(victim, ID_NAT_TARGET_NOT_CONNECTED));

    // Without the plug-in a facilitator word is just data for the owner.
    RakPeerInterface* plain = Start(2, false);
    RakPeerInterface* sender = Start();
    const SystemAddress plainAddress = Connect(sender, Loopback(*plain));
    Send(sender, {NatPunchthroughClient::kWireFacilitatorWord, 2}, plainAddress);
    EXPECT_NE(nullptr, WaitFor(plain, NatPunchthroughClient::kWireFacilitatorWord));
}

TEST_F(NetServers, PunchDatagrams_SucceedOnlyWithTheAttemptAndTheGUIDOfTheOtherSide)
{
    RakPeerInterface* asked = Start();
    RakPeerInterface* other = Start();
    const SystemAddress askedAddress = Connect(other, Loopback(*asked));
    Punch(asked).SetPunchTimeout(10000);
    // The order: punch towards `other` (GUID 77), attempt 9.
    const uint16_t port = other->GetInternalID().port;
    Send(other, {NatPunchthroughClient::kWireFacilitatorWord, 1, 0, 0, 0, 0, 0, 0, 0, 77, 127, 0, 0, 1, static_cast<uint8_t>(port >> 8),
                 static_cast<uint8_t>(port), 0, 0, 0, 9, 0},
         askedAddress);
    for (int round = 0; round < 200 && Punch(asked).NumberOfAttempts() == 0; ++round, RakSleep(5))
        PumpOnce();
    ASSERT_EQ(1u, Punch(asked).NumberOfAttempts());

    struct Case
    {
        std::vector<uint8_t> payload;
        const char* why;
    };
    const Case wrong[] = {
        {{0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}, "one byte short"},
        {{0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 77, 0}, "one byte long"},
        {{0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 77}, "another attempt"},
        {{0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 78}, "another GUID"},
    };
    for (const Case& c : wrong)
        EXPECT_TRUE(other->SendDatagram(kDatagramPunch, c.payload.data(), c.payload.size(), Loopback(*asked))) << c.why;
    Pump(10);
    EXPECT_FALSE(Saw(asked, ID_NAT_PUNCHTHROUGH_SUCCEEDED));

    const std::vector<uint8_t> right = {0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 77};
    ASSERT_TRUE(other->SendDatagram(kDatagramPunchReply, right.data(), right.size(), Loopback(*asked)));
    const Received* punched = WaitFor(asked, ID_NAT_PUNCHTHROUGH_SUCCEEDED);
    ASSERT_NE(nullptr, punched);
    EXPECT_EQ((std::vector<uint8_t>{ID_NAT_PUNCHTHROUGH_SUCCEEDED, 0}), punched->data);
    EXPECT_EQ(Loopback(*other), punched->from);
    EXPECT_EQ(77u, punched->guid.g);

    // The peer's own kinds are not for plug-ins to send.
    EXPECT_FALSE(other->SendDatagram(kDatagramPing, right.data(), right.size(), Loopback(*asked)));
    const std::vector<uint8_t> tooLong(RakPeerInterface::kMaximumDatagramPayload + 1, 0);
    EXPECT_FALSE(other->SendDatagram(kDatagramPunch, tooLong.data(), tooLong.size(), Loopback(*asked)));
}

TEST_F(NetServers, AMalformedPunchRequest_DropsItsSenderAtTheFacilitator)
{
    LoopbackNatFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start());
    RakPeerInterface* client = Start();
    Connect(client, facilitator.GetAddress());
    Send(client, {NatPunchthroughClient::kWireRequest, 1, 2, 3}, facilitator.GetAddress());
    EXPECT_NE(nullptr, WaitFor(client, ID_DISCONNECTION_NOTIFICATION));
    EXPECT_EQ(1, facilitator.MalformedMessages());
    EXPECT_EQ(0, facilitator.Requests());
}

namespace
{
    std::vector<uint8_t> RelayedInit(const SystemAddress& server, const char* password)
    {
        RakNet::BitStream request;
        request.Write(LoopbackRelayServer::kRelayedClientInit);
        request.Write(static_cast<int32_t>(1));
        LoopbackRelayServer::WriteComplementedAddress(request, server);
        request.Write(password != nullptr);
        if (password != nullptr)
        {
            request.Write(static_cast<uint64_t>(std::strlen(password)));
            request.Write(password, static_cast<uint32_t>(std::strlen(password)));
        }
        request.Write(false);
        request.Write(static_cast<int32_t>(1));
        return Bytes(request);
    }

    std::vector<uint8_t> Prefixed(uint8_t id, const SystemAddress& client, std::vector<uint8_t> message)
    {
        RakNet::BitStream frame;
        frame.Write(id);
        LoopbackRelayServer::WriteComplementedAddress(frame, client);
        frame.Write(reinterpret_cast<const char*>(message.data()), static_cast<uint32_t>(message.size()));
        return Bytes(frame);
    }

    std::vector<uint8_t> s_RelayedCallBits;
    void RelayedCall(RPCParameters* parameters)
    {
        s_RelayedCallBits.assign(parameters->input, parameters->input + (parameters->numberOfBitsOfData + 7) / 8);
    }
}

TEST_F(NetServers, TheRelay_RegistersAServer_PassesAClientsTrafficBothWays)
{
    LoopbackRelayServer relay;
    ASSERT_TRUE(relay.Start(8, "relay"));
    RakPeerInterface* server = Start();
    RakPeerInterface* client = Start();
    const SystemAddress relayAddress = Connect(server, relay.GetAddress(), "relay");
    Connect(client, relay.GetAddress(), "relay");

    // Registration: the relay's version and the port it offers.
    Send(server, {LoopbackRelayServer::kRegister, 0, 0, 0, 1}, relayAddress);
    const Received* registered = WaitFor(server, LoopbackRelayServer::kRegister);
    ASSERT_NE(nullptr, registered);
    const uint16_t port = relay.GetAddress().port;
    EXPECT_EQ((std::vector<uint8_t>{136, 0, 0, 0, 1, static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)}), registered->data);

    // 132 reaches the server as 131 inside 135, with the client's address
    // (127.0.0.1 complemented: 0x80 0xFF 0xFF 0xFE).
    Send(client, RelayedInit(Loopback(*server), "server password"), relayAddress);
    const Received* init = WaitFor(server, LoopbackRelayServer::kFromClient);
    ASSERT_NE(nullptr, init);
    const SystemAddress clientAddress = Loopback(*client);
    EXPECT_EQ(Prefixed(135, clientAddress, {131, 0, 0, 0, 1, 0, 0, 0, 1}), init->data);
    EXPECT_EQ(0x80, init->data[1]);
    EXPECT_EQ(0xFE, init->data[4]);

    // 134 from the server reaches the client; a relayed call runs there.
    Send(server, Prefixed(134, clientAddress, {129, 7, 8}), relayAddress);
    const Received* toClient = WaitFor(client, 129);
    ASSERT_NE(nullptr, toClient);
    EXPECT_EQ((std::vector<uint8_t>{129, 7, 8}), toClient->data);
    EXPECT_EQ(relayAddress, toClient->from);
    s_RelayedCallBits.clear();
    client->RegisterAsRemoteProcedureCall("Relayed", &RelayedCall);
    const uint8_t bits[] = {0xAB, 0xC0};
    ASSERT_TRUE(server->RPC("Relayed", reinterpret_cast<const char*>(bits), 10, HIGH_PRIORITY, RELIABLE_ORDERED, 0, relayAddress, nullptr, clientAddress));
    for (int round = 0; round < 200 && s_RelayedCallBits.empty(); ++round, RakSleep(5))
        PumpOnce();
    EXPECT_EQ((std::vector<uint8_t>{0xAB, 0xC0}), s_RelayedCallBits);

    // 133 and a message from the client reach the server as 135.
    Send(client, {133, 128, 42}, relayAddress);
    const Received* state = WaitFor(server, LoopbackRelayServer::kFromClient);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(Prefixed(135, clientAddress, {128, 42}), state->data);

    // The client leaving reaches the server as 19 inside 135.
    client->CloseConnection(relayAddress, true);
    const Received* left = WaitFor(server, LoopbackRelayServer::kFromClient);
    ASSERT_NE(nullptr, left);
    EXPECT_EQ(Prefixed(135, clientAddress, {19}), left->data);
    EXPECT_EQ(0, relay.MalformedMessages());
}

TEST_F(NetServers, TheRelay_RefusesAWrongPassword_AnnouncesPortZero_AndTrustsNoOneBeyondTheirPart)
{
    LoopbackRelayServer relay;
    relay.SetAnnouncedPort(0);
    ASSERT_TRUE(relay.Start(8, "relay"));
    RakPeerInterface* wrong = Start();
    ASSERT_TRUE(wrong->Connect("127.0.0.1", relay.GetAddress().port, "guess", 5));
    EXPECT_NE(nullptr, WaitFor(wrong, ID_INVALID_PASSWORD));

    RakPeerInterface* server = Start();
    RakPeerInterface* client = Start();
    RakPeerInterface* other = Start();
    const SystemAddress relayAddress = Connect(server, relay.GetAddress(), "relay");
    Connect(client, relay.GetAddress(), "relay");
    Connect(other, relay.GetAddress(), "relay");
    Send(server, {LoopbackRelayServer::kRegister, 0, 0, 0, 1}, relayAddress);
    const Received* registered = WaitFor(server, LoopbackRelayServer::kRegister);
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ((std::vector<uint8_t>{136, 0, 0, 0, 1, 0, 0}), registered->data);
    Send(client, RelayedInit(Loopback(*server), nullptr), relayAddress);
    ASSERT_NE(nullptr, WaitFor(server, LoopbackRelayServer::kFromClient));

    // A peer that is no server cannot speak to a client through the relay,
    // nor can an unattached one reach the server.
    Send(other, Prefixed(134, Loopback(*client), {129}), relayAddress);
    Send(other, {133, 128}, relayAddress);
    Pump(30);
    EXPECT_FALSE(Saw(client, 129));
    EXPECT_EQ(nullptr, WaitFor(server, LoopbackRelayServer::kFromClient));

    // A 132 naming no registered server closes the asker; malformed
    // messages drop theirs.
    Send(other, RelayedInit(Loopback(*other), nullptr), relayAddress);
    EXPECT_NE(nullptr, WaitFor(other, ID_DISCONNECTION_NOTIFICATION));
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<uint8_t> longPassword = RelayedInit(Loopback(*server), "pw");
    longPassword[16] = 0x40;  // a password length far beyond the message
    const Case cases[] = {
        {{132, 0, 0, 0, 1, 0x80}, "a truncated server address"},
        {longPassword, "a password longer than its message"},
        {{136, 0, 0}, "a truncated registration"},
        {{134, 0x80, 0xFF}, "a truncated client address"},
        {{133}, "an empty forwarded message"},
    };
    int malformed = 0;
    for (const Case& c : cases)
    {
        RakPeerInterface* hostile = Start();
        Connect(hostile, relay.GetAddress(), "relay");
        Send(hostile, c.bytes, relayAddress);
        EXPECT_NE(nullptr, WaitFor(hostile, ID_DISCONNECTION_NOTIFICATION)) << c.why;
        EXPECT_EQ(++malformed, relay.MalformedMessages()) << c.why;
    }
    EXPECT_TRUE(client->IsConnected(relayAddress));
    EXPECT_TRUE(server->IsConnected(relayAddress));
}
