#include "Runtime/Network/MasterServerInterface.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Net/Testing/LoopbackMasterServer.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Testing/LogCapture.h"

using DataStructures::Table;

namespace
{
    time_t s_MasterServerNow = 0;
    time_t MasterServerClock() { return s_MasterServerNow; }

    // Two interfaces with the addresses a host reports.
    struct TwoInterfaces
    {
        ifaddrs nodes[2]{};
        sockaddr_in addresses[2]{};
        char names[2][8] = {"wlan0", "eth0"};
    };
    TwoInterfaces s_Interfaces;
    int ReadTwoInterfaces(ifaddrs** list)
    {
        const char* const texts[] = {"192.168.4.20", "10.0.0.7"};
        for (int index = 0; index < 2; ++index)
        {
            s_Interfaces.addresses[index].sin_family = AF_INET;
            inet_pton(AF_INET, texts[index], &s_Interfaces.addresses[index].sin_addr);
            s_Interfaces.nodes[index].ifa_name = s_Interfaces.names[index];
            s_Interfaces.nodes[index].ifa_flags = IFF_UP;
            s_Interfaces.nodes[index].ifa_addr = reinterpret_cast<sockaddr*>(&s_Interfaces.addresses[index]);
            s_Interfaces.nodes[index].ifa_next = index == 0 ? &s_Interfaces.nodes[1] : nullptr;
        }
        *list = &s_Interfaces.nodes[0];
        return 0;
    }
    void ReleaseNothing(ifaddrs*) {}

    std::vector<uint8_t> TwoSlots()
    {
        std::vector<uint8_t> slots(32, 0);
        std::memcpy(slots.data(), "192.168.4.20", 12);
        std::memcpy(slots.data() + 16, "10.0.0.7", 8);
        return slots;
    }

    // A network manager and the master-server client in their slots, a
    // listener that records the notifications, the loopback master server,
    // and a wall clock the test advances.
    class MasterServerTest : public NetworkContextTest
    {
    protected:
        void SetUp() override
        {
            NetworkContextTest::SetUp();
            network = manager;
            network->SetDebugLevel(1);
            s_MasterServerNow = 100000;
            masterServer = MakeManager<MasterServerInterface>(ManagerContext::kMasterServerInterface);
            masterServer->SetWallClock(&MasterServerClock);
            SetInterfaceListSource(&ReadTwoInterfaces, &ReleaseNothing);
            listener = CreateGameObject("Listener", "Transform", nullptr).GetInstanceID();
            ASSERT_TRUE(master.Start());
            masterServer->SetMasterServerAddress(master.GetAddress());
        }
        void TearDown() override
        {
            if (Object* alive = Object::IDToPointer(listener))
                DestroyObjectHighLevel(alive);
            ResetInterfaceListSource();
            NetworkContextTest::TearDown();
        }

        // Updates both managers as the player loop does, at most 200 frames 5 ms apart.
        bool PumpUntil(const std::function<bool()>& done)
        {
            for (int round = 0; round < 200; ++round)
            {
                Frame();
                if (done())
                    return true;
                RakSleep(5);
            }
            return false;
        }
        void Frame()
        {
            network->NetworkUpdate();
            masterServer->NetworkUpdate();
        }
        // A few frames in which nothing is expected to happen.
        void SettleBriefly()
        {
            for (int round = 0; round < 20; ++round)
            {
                Frame();
                RakSleep(5);
            }
        }

        std::vector<int> Values(const char* name) const
        {
            std::vector<int> values;
            for (const NetworkNotification& n : NetworkNotifications())
                if (n.name == name)
                    values.push_back(n.value);
            return values;
        }

        void StartServer() { ASSERT_TRUE(network->InitializeServer(4, 0, "127.0.0.1")); }
        // A registered host: its row at the master server and its identifier.
        void Register(const std::string& name = "Egg race", const std::string& comment = "fast roads")
        {
            StartServer();
            masterServer->RegisterHost("race", name, comment);
            ASSERT_TRUE(PumpUntil([&] { return masterServer->GetHostID() != -1; }));
        }
        static const Table::Cell& Cell(const Table& table, size_t row, const char* column)
        {
            const int index = table.ColumnIndex(column);
            EXPECT_GE(index, 0) << column;
            return table.GetRows().at(row).cells.at(index < 0 ? 0 : index);
        }
        // A message as if it had come from the master server.
        void Deliver(std::vector<uint8_t> bytes)
        {
            Packet packet;
            packet.systemAddress = masterServer->GetMasterServerAddress();
            packet.data = bytes.data();
            packet.length = (uint32_t)bytes.size();
            packet.bitSize = packet.length * 8;
            masterServer->ProcessPacket(&packet);
        }
        static std::vector<uint8_t> Bytes(const RakNet::BitStream& stream)
        {
            return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        }
        // A host-list reply of rows built by the test, in the master server's column layout.
        static std::vector<uint8_t> HostList(const std::function<void(Table&)>& fill)
        {
            Table table;
            for (const char* own : {"a", "b", "c", "d"})
                table.AddColumn(own, Table::NUMERIC);
            table.AddColumn("NAT", Table::NUMERIC);
            table.AddColumn("Game name", Table::STRING);
            table.AddColumn("Connected players", Table::NUMERIC);
            table.AddColumn("Player limit", Table::NUMERIC);
            table.AddColumn("Password protected", Table::NUMERIC);
            table.AddColumn("IP address", Table::BINARY);
            table.AddColumn("Port", Table::NUMERIC);
            table.AddColumn("Comment", Table::STRING);
            table.AddColumn("Identifier", Table::STRING);
            fill(table);
            RakNet::BitStream reply;
            reply.Write(LightweightDatabaseClient::kWireQueryResult);
            TableSerializer::SerializeTable(table, reply);
            return Bytes(reply);
        }
        static void AddHost(Table& table, const char* name, const std::vector<uint8_t>& addresses, double port, const char* identifier)
        {
            Table::Row& row = table.AddRow((uint32_t)table.GetRows().size());
            if (name != nullptr)
                row.cells[5].Set(std::string(name));
            if (!addresses.empty())
                row.cells[9].Set(addresses.data(), addresses.size());
            row.cells[10].Set(port);
            if (identifier != nullptr)
                row.cells[12].Set(std::string(identifier));
            row.cells[4].Set(1.0);
            row.cells[6].Set(3.0);
            row.cells[7].Set(8.0);
        }

        LoopbackMasterServer master;
        NetworkManager* network = nullptr;
        MasterServerInterface* masterServer = nullptr;
        int listener = 0;
    };
}

TEST_F(MasterServerTest, ARegistrationWithoutGameTypeNameOrRunningServer_IsRefusedWithItsEventAndError)
{
    struct Case
    {
        const char* gameType;
        const char* gameName;
        bool running;
        int event;
        const char* error;
    };
    const Case cases[] = {
        {"", "Egg race", true, 0, "Empty game type given during host registration, aborting"},
        {"race", "", true, 1, "Empty game name given during host registration, aborting"},
        {"race", "Egg race", false, 2, "It's not possible to register a host until it is running."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.event);
        if (c.running && !network->IsServer())
            StartServer();
        if (!c.running)
            network->Disconnect(0, true);
        NetworkNotifications().clear();
        LogCapture log;
        masterServer->RegisterHost(c.gameType, c.gameName, "comment");
        EXPECT_EQ(std::vector<int>{c.event}, Values("OnMasterServerEvent"));
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        EXPECT_FALSE(masterServer->IsRegistrationPending());
    }
    SettleBriefly();
    EXPECT_EQ(0, master.Updates());
}

TEST_F(MasterServerTest, ARegistrationBeforeTheConnection_RegistersItsValuesOnceAccepted_AndASecondWithinTwoSecondsIsIgnored)
{
    StartServer();
    masterServer->RegisterHost("race", "Egg race", "fast roads");
    EXPECT_TRUE(masterServer->IsRegistrationPending());
    EXPECT_FALSE(masterServer->IsRegistered());
    ASSERT_TRUE(PumpUntil([&] { return masterServer->GetHostID() != -1; }));
    EXPECT_TRUE(masterServer->IsRegistered());
    EXPECT_EQ(std::vector<int>{3}, Values("OnMasterServerEvent"));
    EXPECT_EQ(1, master.Updates());

    const Table table = master.TableOf("race");
    ASSERT_EQ(1u, table.GetRows().size());
    EXPECT_EQ(13u, table.GetColumns().size());
    EXPECT_EQ(0.0, Cell(table, 0, "NAT").i);
    EXPECT_EQ("Egg race", Cell(table, 0, "Game name").c);
    EXPECT_EQ(1.0, Cell(table, 0, "Connected players").i) << "the host counts as a player";
    EXPECT_EQ(5.0, Cell(table, 0, "Player limit").i);
    EXPECT_EQ(0.0, Cell(table, 0, "Password protected").i);
    EXPECT_EQ(TwoSlots(), Cell(table, 0, "IP address").raw);
    EXPECT_EQ((double)network->GetPort(), Cell(table, 0, "Port").i);
    EXPECT_EQ("fast roads", Cell(table, 0, "Comment").c);
    EXPECT_EQ(network->GetGUID(), table.GetRows()[0].cells[12].c);

    LogCapture log;
    s_MasterServerNow += 1;
    masterServer->RegisterHost("race", "Other race", "other");
    SettleBriefly();
    EXPECT_EQ(1, master.Updates());
    EXPECT_EQ("", log.Text());

    masterServer->UnregisterHost();
    EXPECT_FALSE(masterServer->IsRegistered());
    EXPECT_EQ(-1, masterServer->GetHostID());
    ASSERT_TRUE(PumpUntil([&] { return master.TableOf("race").GetRows().empty(); }));
}

TEST_F(MasterServerTest, PeriodicUpdates_SendAChangedPlayerCountAtTheFirstFramePastTheRate_AndNothingUnchanged)
{
    Register();
    s_MasterServerNow += 11;
    SettleBriefly();
    s_MasterServerNow += 11;
    SettleBriefly();
    EXPECT_EQ(1, master.Updates()) << "nothing changed";

    LoopbackPeer client;
    ASSERT_TRUE(client.Peer().Connect("127.0.0.1", network->GetPort(), nullptr, 0));
    Packet* accepted = client.WaitFor(ID_CONNECTION_REQUEST_ACCEPTED, {network});
    ASSERT_NE(nullptr, accepted);
    RakNet::BitStream request;
    request.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
    request.Write((int32_t)1);
    ASSERT_TRUE(client.SendStream(request, accepted->systemAddress));
    ASSERT_NE(nullptr, client.WaitFor(ID_CLIENT_INIT, {network}));
    ASSERT_EQ(1, network->GetConnectionCount());

    // The last update was at the registration, 22 s ago: the next frame sends.
    ASSERT_TRUE(PumpUntil([&] { return master.Updates() == 2; }));
    EXPECT_EQ(2.0, Cell(master.TableOf("race"), 0, "Connected players").i);
    EXPECT_EQ(1u, master.TableOf("race").GetRows().size()) << "the update names the host's row";

    // Within the rate nothing more goes out, even when something changes.
    network->SetIncomingPassword("secret");
    s_MasterServerNow += 10;
    SettleBriefly();
    EXPECT_EQ(2, master.Updates());
    s_MasterServerNow += 1;
    ASSERT_TRUE(PumpUntil([&] { return master.Updates() == 3; }));
    EXPECT_EQ(1.0, Cell(master.TableOf("race"), 0, "Password protected").i);
}

TEST_F(MasterServerTest, AOneCharacterGameName_RegistersButNeverRefreshes)
{
    Register("E");
    network->SetIncomingPassword("secret");
    s_MasterServerNow += 100;
    SettleBriefly();
    EXPECT_EQ(1, master.Updates());
}

TEST_F(MasterServerTest, ADedicatedHost_ReportsItsCountAndLimitUnchanged_ANonDedicatedOneAddsOneToEach)
{
    StartServer();
    masterServer->RegisterHost("race", "Egg race", "fast roads");
    for (bool dedicated : {false, true})
    {
        masterServer->SetDedicatedServer(dedicated);
        EXPECT_TRUE(masterServer->PopulateUpdate());
        EXPECT_EQ(dedicated ? 0.0 : 1.0, masterServer->GetRowData()[2].cellValue.i);
        EXPECT_EQ(dedicated ? 4.0 : 5.0, masterServer->GetRowData()[3].cellValue.i);
        EXPECT_FALSE(masterServer->PopulateUpdate()) << "nothing changed since";
    }
}

TEST_F(MasterServerTest, AQuery_AnswersTheHostRecordsWithTheirAddressesAndEvent4_AnUnknownGameTypeTheError)
{
    Register();
    NetworkNotifications().clear();
    masterServer->QueryHostList("race");
    EXPECT_TRUE(masterServer->IsQueryPending());
    ASSERT_TRUE(PumpUntil([&] { return !Values("OnMasterServerEvent").empty(); }));
    EXPECT_EQ(std::vector<int>{4}, Values("OnMasterServerEvent"));
    ASSERT_EQ(1u, masterServer->PollHostList().size());
    const HostData& host = masterServer->PollHostList()[0];
    EXPECT_EQ("race", host.gameType);
    EXPECT_EQ("Egg race", host.gameName);
    EXPECT_EQ((std::vector<std::string>{"192.168.4.20", "10.0.0.7"}), host.IP);
    EXPECT_EQ(network->GetPort(), host.port);
    EXPECT_EQ(1, host.connectedPlayers);
    EXPECT_EQ(5, host.playerLimit);
    EXPECT_EQ(0, host.useNat);
    EXPECT_FALSE(host.passwordProtected);
    EXPECT_EQ("fast roads", host.comment);
    EXPECT_EQ(network->GetGUID(), host.guid);

    LogCapture log;
    NetworkNotifications().clear();
    masterServer->QueryHostList("no such game");
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("Unkown game type"); }));
    EXPECT_TRUE(Values("OnMasterServerEvent").empty());
    EXPECT_EQ(2, master.Queries());
}

TEST_F(MasterServerTest, AHostList_SkipsMalformedRows_AndAnUnreadableTableEmptiesTheListWithEvent4)
{
    std::vector<uint8_t> sixteen(16, 'A');
    std::vector<uint8_t> odd(17, 0);
    std::memcpy(odd.data(), "10.1.1.1", 8);
    LogCapture log;
    Deliver(HostList([&](Table& table) {
        AddHost(table, "good", TwoSlots(), 7000, "g1");
        AddHost(table, nullptr, TwoSlots(), 7000, "no name");
        AddHost(table, "no address", {}, 7000, "g2");
        AddHost(table, "no port", TwoSlots(), 0, "g3");
        AddHost(table, "no identifier", TwoSlots(), 7000, nullptr);
        // An address slot without its terminator ends at the slot.
        AddHost(table, "unterminated", sixteen, 7001, "g4");
        AddHost(table, "odd size", odd, 7002, "g5");
    }));
    EXPECT_EQ(4u, log.Count("Received malformed data in the host list from the master server"));
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 17.000000")) << log.Text();
    const std::vector<HostData>& hosts = masterServer->PollHostList();
    ASSERT_EQ(3u, hosts.size());
    EXPECT_EQ("good", hosts[0].gameName);
    EXPECT_EQ("", hosts[0].comment) << "a missing comment";
    EXPECT_EQ(3, hosts[0].connectedPlayers);
    EXPECT_EQ(std::vector<std::string>{std::string(16, 'A')}, hosts[1].IP);
    EXPECT_TRUE(hosts[2].IP.empty());
    EXPECT_EQ(std::vector<int>{4}, Values("OnMasterServerEvent"));

    for (std::vector<uint8_t> unreadable : {std::vector<uint8_t>{78}, std::vector<uint8_t>{78, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}})
    {
        Deliver(unreadable);
        EXPECT_TRUE(masterServer->PollHostList().empty());
    }
    EXPECT_EQ((std::vector<int>{4, 4, 4}), Values("OnMasterServerEvent"));
}

TEST_F(MasterServerTest, ARedirect_RepeatsAClientsLastQueryAtTheNewAddress_AndMovesTheFacilitator)
{
    LoopbackMasterServer second;
    ASSERT_TRUE(second.Start());
    masterServer->QueryHostList("race");
    ASSERT_TRUE(PumpUntil([&] { return master.Queries() == 1 && !masterServer->IsQueryPending(); }));
    ASSERT_TRUE(PumpUntil([&] { return master.Connections() == 1; }));

    SystemAddress facilitator;
    facilitator.SetBinaryAddress("127.0.0.1");
    facilitator.port = 50123;
    master.SendRedirect(second.GetAddress(), facilitator);
    ASSERT_TRUE(PumpUntil([&] { return second.Queries() == 1; }));
    EXPECT_EQ(second.GetAddress(), masterServer->GetMasterServerAddress());
    EXPECT_EQ(facilitator, network->GetFacilitatorAddress());
}

TEST_F(MasterServerTest, ARedirect_MovesAServersRegistrationToTheNewAddress)
{
    LoopbackMasterServer second;
    ASSERT_TRUE(second.Start());
    Register();
    s_MasterServerNow += 5;
    SystemAddress facilitator;
    facilitator.SetBinaryAddress("127.0.0.1");
    facilitator.port = 50123;
    master.SendRedirect(second.GetAddress(), facilitator);
    ASSERT_TRUE(PumpUntil([&] { return second.Updates() == 1 && masterServer->IsRegistered(); }));
    EXPECT_EQ(second.GetAddress(), masterServer->GetMasterServerAddress());
    EXPECT_EQ("Egg race", Cell(second.TableOf("race"), 0, "Game name").c);
    EXPECT_EQ(facilitator, network->GetFacilitatorAddress());
}

TEST_F(MasterServerTest, AServerThatLosesTheMasterServer_ReconnectsAndSendsItsHostAgain)
{
    Register();
    network->GetPeer().SetTimeoutTime(200, UNASSIGNED_SYSTEM_ADDRESS);
    s_MasterServerNow += 5;
    LogCapture log;
    master.DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return master.Updates() == 2; })) << log.Text();
    EXPECT_TRUE(log.Contains("Lost connection to master server, reconnecting and resending host info")) << log.Text();
    EXPECT_TRUE(masterServer->IsRegistered());
}

TEST_F(MasterServerTest, AnIdlePrivatePeer_ShutsDownAfterTwentySecondsWithoutAQuery)
{
    masterServer->QueryHostList("race");
    ASSERT_TRUE(PumpUntil([&] { return master.Queries() == 1; }));
    s_MasterServerNow += 20;
    Frame();
    EXPECT_TRUE(masterServer->GetPrivatePeer().IsActive());
    s_MasterServerNow += 1;
    Frame();
    EXPECT_FALSE(masterServer->GetPrivatePeer().IsActive());
}

TEST_F(MasterServerTest, AFailedConnection_EndsThePendingQuery_SoThatTheNextQueryIsSent)
{
    master.Stop(false);
    struct Case
    {
        uint8_t id;
        const char* message;
        const char* error;
    };
    const Case cases[] = {
        {ID_CONNECTION_ATTEMPT_FAILED, "OnFailedToConnectToMasterServer", "Failed to connect to master server at "},
        {ID_ALREADY_CONNECTED, "OnFailedToConnectToMasterServer", "Already connected to the master server"},
        {ID_DISCONNECTION_NOTIFICATION, "OnDisconnectedFromMasterServer", "Disconnected from master server"},
        // Lost by a client (no server runs here).
        {ID_CONNECTION_LOST, "OnDisconnectedFromMasterServer", "Connection with master server lost"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        masterServer->QueryHostList("race");
        ASSERT_TRUE(masterServer->IsQueryPending());
        NetworkNotifications().clear();
        LogCapture log;
        Deliver({c.id});
        EXPECT_FALSE(masterServer->IsQueryPending());
        EXPECT_EQ(std::vector<int>{c.id}, Values(c.message));
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
    }

    LoopbackMasterServer again;
    ASSERT_TRUE(again.Start());
    masterServer->SetMasterServerAddress(again.GetAddress());
    masterServer->GetPrivatePeer().Shutdown(0);
    masterServer->QueryHostList("race");
    EXPECT_TRUE(masterServer->IsQueryPending());
    ASSERT_TRUE(PumpUntil([&] { return again.Queries() == 1; }));
}

TEST_F(MasterServerTest, ATextMessage_IsLogged_AndMalformedMessagesAreLoggedChangingNothing)
{
    LogCapture log;
    RakNet::BitStream text;
    text.Write(MasterServerInterface::kText);
    text.Write((uint32_t)5);
    text.Write("hello", 5);
    Deliver(Bytes(text));
    EXPECT_TRUE(log.Contains("Message from master server: hello")) << log.Text();

    const SystemAddress address = masterServer->GetMasterServerAddress();
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"a text count past its message", {202, 0, 0, 0, 100, 'h', 'i'}, "text message of 100 bytes"},
        {"a short identifier", {200, 0, 1}, "malformed host identifier"},
        {"a short redirect", {201, 1, 2, 3, 4, 5}, "malformed redirect"},
        {"an unknown id", {99}, "Unknown message from master server"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        Deliver(c.bytes);
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        EXPECT_FALSE(log.Contains("Message from master server:"));
        EXPECT_EQ(-1, masterServer->GetHostID());
        EXPECT_EQ(address, masterServer->GetMasterServerAddress());
    }
    EXPECT_TRUE(Values("OnMasterServerEvent").empty());
}

TEST_F(MasterServerTest, TheNetworkManagersDisconnect_RemovesTheHostsRow)
{
    Register();
    ASSERT_EQ(1u, master.TableOf("race").GetRows().size());
    network->Disconnect(100, true);
    EXPECT_FALSE(masterServer->IsRegistered());
    EXPECT_EQ(-1, masterServer->GetHostID());
    ASSERT_TRUE(PumpUntil([&] { return master.TableOf("race").GetRows().empty(); }));
}

TEST_F(MasterServerTest, ARegisteredClient_OutlivesTheNetworkManagersCleanUp)
{
    // The player cleans the managers up in slot order: the network manager's
    // peer goes first, the registration client with it.
    Register();
    network->MainThreadCleanup();
    masterServer->MainThreadCleanup();
    DestroySingleObject(masterServer);
    SetManagerPtrInContext(ManagerContext::kMasterServerInterface, nullptr);
}
