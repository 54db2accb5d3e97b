#include <functional>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Networking/NetworkMessageInfo.h"
#include "EngineScriptingAPI/Networking/NetworkPlayer.h"
#include "EngineScriptingAPI/Networking/NetworkViewID.h"
#include "EngineScriptingAPI/Networking/RPC.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/Net/BitStream.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Platform/Net/StringCompressor.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Word.h"

namespace Script = ZuvevEngine;
using System::Collections::IEnumerator;

namespace ScriptRPCTests
{
    std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }
    void Record(const std::string& call) { Calls().push_back(call); }
    std::string Text(System::String* text)
    {
        return text == nullptr ? "null" : std::string(scripting_cpp_string_for(reinterpret_cast<ScriptingStringPtr>(text)).c_str());
    }

    class Gunner : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Gunner, Script::MonoBehaviour)
    public:
        void Aim(bool armed, int32_t shots, float speed, System::String* name, Script::NetworkPlayer player, Script::NetworkViewID view,
                 Script::Vector3 at, Script::Quaternion turn, Script::NetworkMessageInfo info)
        {
            Record(Format("Aim %d %d %g %s %d %d/%d/%d %g,%g,%g %g,%g,%g,%g %g %d %d", armed ? 1 : 0, shots, speed, Text(name).c_str(), player.index,
                          view.a, view.b, view.c, at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w, info.m_TimeStamp, info.m_Sender.index,
                          info.m_ViewID.b));
        }
        void Load(Vu2Rid::ArrayOf<bool> flags, Vu2Rid::ArrayOf<uint8_t> bytes, Vu2Rid::ArrayOf<int32_t> ints, Vu2Rid::ArrayOf<float> floats,
                  Vu2Rid::ArrayOf<Script::NetworkPlayer> players, Vu2Rid::ArrayOf<Script::NetworkViewID> views,
                  Vu2Rid::ArrayOf<Script::Vector3> points, Vu2Rid::ArrayOf<Script::Quaternion> turns)
        {
            // The flags' bytes as they lie: a peer's byte arrives as 0 or 1.
            const uint8_t* flagBytes = reinterpret_cast<const uint8_t*>(&flags[0]);
            Record(Format("Load %d%d %u,%u %d,%d %g %d %d %g,%g,%g %g", flagBytes[0], flagBytes[1], bytes[0], bytes[1], ints[0], ints[1],
                          floats[0], players[0].index, views[0].b, points[1].x, points[1].y, points[1].z, turns[0].w));
            Record(Format("lengths %u %u %u %u %u %u %u %u", (unsigned)flags.Length(), (unsigned)bytes.Length(), (unsigned)ints.Length(),
                          (unsigned)floats.Length(), (unsigned)players.Length(), (unsigned)views.Length(), (unsigned)points.Length(),
                          (unsigned)turns.Length()));
        }
        void Counted(int32_t count, Vu2Rid::ArrayOf<int32_t> values) { Record(Format("Counted %d %d %d", count, values[0], values[1])); }
        void Names(Vu2Rid::ArrayOf<System::String*>) { Record("Names"); }
        void Told(Script::NetworkMessageInfo info) { Record(Format("Told %g %d", info.m_TimeStamp, info.m_Sender.index)); }
        void Hit(int32_t damage) { Record(Format("Gunner Hit %d", damage)); }
        void Fail() { Vu2Rid::RaiseException("System", "InvalidOperationException", "the gunner failed"); }
        void Unmarked() { Record("Gunner Unmarked"); }
        IEnumerator* Spin()
        {
            Record("Spin 1");
            co_yield nullptr;
            Record("Spin 2");
        }
    };

    class Medic : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Medic, Script::MonoBehaviour)
    public:
        void Hit(float amount) { Record(Format("Medic Hit %g", amount)); }
        void Fail() { Record("Medic Fail"); }
        void Unmarked() { Record("Medic Unmarked"); }
        void OnNetworkInstantiate(Script::NetworkMessageInfo info)
        {
            Record(Format("Medic instantiated %g %d %d/%d/%d", info.m_TimeStamp, info.m_Sender.index, info.m_ViewID.a, info.m_ViewID.b, info.m_ViewID.c));
        }
    };

    // Says on which engine (the player id of the manager in the slot) it heard what.
    class Courier : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Courier, Script::MonoBehaviour)
    public:
        void OnNetworkInstantiate(Script::NetworkMessageInfo info)
        {
            Record(Format("instantiated on %d from %d at %g", GetNetworkManager().GetPlayerID(), info.m_Sender.index, info.m_TimeStamp));
        }
        void Deliver(int32_t parcel, Script::NetworkMessageInfo info)
        {
            Record(Format("Deliver %d on %d from %d", parcel, GetNetworkManager().GetPlayerID(), info.m_Sender.index));
        }
    };

    void RegisterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("ScriptRPCTests.dll");
        Vu2Rid::RegisterClass<Gunner>(image, "ScriptRPCTests", "Gunner");
        Vu2Rid::RegisterClass<Medic>(image, "ScriptRPCTests", "Medic");
        Vu2Rid::RegisterClass<Courier>(image, "ScriptRPCTests", "Courier");
    }
}
VU2RID_DESCRIBE(ScriptRPCTests::Gunner)
{
    VU2RID_METHOD(Aim).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Load).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Counted).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Names).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Told).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Hit).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Fail).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Unmarked);
    VU2RID_METHOD(Spin).Attribute<ZuvevEngine::RPC>();
}
VU2RID_DESCRIBE(ScriptRPCTests::Medic)
{
    VU2RID_METHOD(Hit).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Fail).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Unmarked).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(OnNetworkInstantiate);
}
VU2RID_DESCRIBE(ScriptRPCTests::Courier)
{
    VU2RID_METHOD(OnNetworkInstantiate);
    VU2RID_METHOD(Deliver).Attribute<ZuvevEngine::RPC>();
}

namespace
{
    using ScriptRPCTests::Calls;

    // A client manager connected to a bare server peer (player id 2 here),
    // the scripts loaded, and a game object with a network view (id 7) and
    // the test's scripts. Calls arrive from the server's address.
    class ScriptRPC : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&ScriptRPCTests::RegisterImage), true);
            (void)s_Registered;
            manager = MakeManager<NetworkManager>(ManagerContext::kNetworkManager);
            Packet* request = server.AcceptClient(*manager);
            ASSERT_NE(nullptr, request);
            ASSERT_TRUE(server.SendStream(LoopbackPeer::ClientInit(2, 50u, 1u, {3u}), request->systemAddress));
            server.Pump({manager}, 200, [this] { return manager->IsClient(); });
            ASSERT_TRUE(manager->IsClient());
            ASSERT_FALSE(manager->GetPlayerAddresses().empty());
            serverAddress = manager->GetPlayerAddresses()[0].peerAddress;
            MonoManager* scripts = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            scripts->SetAssemblyNames({ZuvevEngine::kAssemblyName, "ScriptRPCTests.dll"});
            scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
            Calls().clear();
        }

        // A game object with a view of id 7 and the scripts of the given classes, in order.
        template<class... Scripts>
        Zuvev::GameObject& Host()
        {
            Zuvev::GameObject& host = Make("Host", "NetworkView");
            view = static_cast<NetworkView*>(host.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
            view->SetViewID(kViewID);
            (ScriptFor<Script::GameObject>(&host)->AddComponent<Scripts>(), ...);
            return host;
        }

        // The header of a call to the view: its id and the mode bits.
        static RakNet::BitStream Header(uint8_t mode, const NetworkViewID& viewID = kViewID)
        {
            RakNet::BitStream bits;
            viewID.Write(bits);
            bits.WriteBits(&mode, 3);
            return bits;
        }

        void Call(const char* name, const RakNet::BitStream& bits, RakNet::Time timestamp = 2500)
        {
            RPCParameters parameters;
            parameters.input = bits.GetData();
            parameters.numberOfBitsOfData = bits.GetNumberOfBitsUsed();
            parameters.sender = serverAddress;
            parameters.recipient = &manager->GetPeer();
            parameters.functionName = name;
            parameters.remoteTimestamp = timestamp;
            NetworkViewRPCCallScript(&parameters);
        }

        static inline const NetworkViewID kViewID{0, 7, 1};
        LoopbackPeer server;
        NetworkManager* manager = nullptr;
        NetworkView* view = nullptr;
        SystemAddress serverAddress;
    };

    void WriteBytes(RakNet::BitStream& bits, std::initializer_list<uint8_t> bytes)
    {
        const std::vector<uint8_t> data(bytes);
        bits.WriteBits(data.data(), (uint32_t)data.size() * 8, false);
    }
}

TEST_F(ScriptRPC, EveryArgumentForm_ArrivesEqual_WithTheMessageInfoFilledHere)
{
    Host<ScriptRPCTests::Gunner>();
    RakNet::BitStream bits = Header(0);
    bits.WriteBit(true);
    bits.Write((int32_t)-70000);
    bits.Write(1.5F);
    StringCompressor::Instance()->EncodeString("r\xC3\xA9seau", 4096, &bits);
    bits.Write((int32_t)4);
    NetworkViewID{1, 9, 1}.Write(bits);
    for (float value : {1.0F, 2.0F, 3.0F, 0.0F, 0.6F, 0.0F, 0.8F})
        bits.Write(value);
    LogCapture log;
    Call("Aim", bits);
    EXPECT_EQ(std::vector<std::string>{"Aim 1 -70000 1.5 r\xC3\xA9seau 4 1/9/1 1,2,3 0,0.6,0,0.8 2.5 0 7"}, Calls()) << log.Text();

    // Arrays: a big-endian count, then the elements' memory (little-endian).
    RakNet::BitStream arrays = Header(0);
    WriteBytes(arrays, {0, 0, 0, 2, 0x40, 0});
    WriteBytes(arrays, {0, 0, 0, 2, 7, 255});
    WriteBytes(arrays, {0, 0, 0, 2, 0x01, 0x02, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    WriteBytes(arrays, {0, 0, 0, 1, 0, 0, 0xC0, 0x3F});
    WriteBytes(arrays, {0, 0, 0, 1, 5, 0, 0, 0});
    WriteBytes(arrays, {0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    WriteBytes(arrays, {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40});
    WriteBytes(arrays, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F});
    Calls().clear();
    Call("Load", arrays);
    EXPECT_EQ((std::vector<std::string>{"Load 10 7,255 513,-2 1.5 5 3 1,2,3 1", "lengths 2 2 2 1 1 1 2 1"}), Calls()) << log.Text();
}

TEST_F(ScriptRPC, AnIntTravelsBigEndian_AnIntArraysElementsLittleEndianAfterABigEndianCount)
{
    Host<ScriptRPCTests::Gunner>();
    RakNet::BitStream bits = Header(0);
    WriteBytes(bits, {0, 0, 1, 2});
    WriteBytes(bits, {0, 0, 0, 2, 1, 2, 0, 0, 3, 0, 0, 0});
    Call("Counted", bits);
    EXPECT_EQ(std::vector<std::string>{"Counted 258 513 3"}, Calls());
}

TEST_F(ScriptRPC, ShortOrRefusedArguments_GiveTheMismatchError_AndNoCall)
{
    Host<ScriptRPCTests::Gunner>();
    struct Case
    {
        const char* what;
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"a short int", "Hit", {0, 1}},
        {"an array count whose bytes pass the payload", "Counted", {0, 0, 0, 1, 0x40, 0, 0, 0, 1, 2, 3, 4}},
        {"an array count of 2^32 - 1", "Counted", {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"an array of strings", "Names", {0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RakNet::BitStream bits = Header(0);
        bits.WriteBits(c.bytes.data(), (uint32_t)c.bytes.size() * 8, false);
        LogCapture log;
        Call(c.name, bits);
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(1u, log.Count(Format("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '%s' of "
                                       "'Gunner'.",
                                       c.name)))
            << log.Text();
    }
}

TEST_F(ScriptRPC, OfTwoScripts_TheFirstThatMatchesAndDoesNotThrowRunsAlone)
{
    Host<ScriptRPCTests::Gunner, ScriptRPCTests::Medic>();
    // An int's 32 bits read as the gunner's int: the medic is not called.
    RakNet::BitStream hit = Header(0);
    hit.Write((int32_t)3);
    Call("Hit", hit);
    EXPECT_EQ(std::vector<std::string>{"Gunner Hit 3"}, Calls());

    // The gunner throws: logged against it, and the medic runs.
    Calls().clear();
    LogCapture log;
    Call("Fail", Header(0));
    EXPECT_EQ(std::vector<std::string>{"Medic Fail"}, Calls());
    EXPECT_TRUE(log.Contains("the gunner failed")) << log.Text();
}

TEST_F(ScriptRPC, OfTwoScripts_TheSecondRunsWhenTheFirstsArgumentsDoNotMatch)
{
    Host<ScriptRPCTests::Medic, ScriptRPCTests::Gunner>();
    // A 16-bit payload: too short for both, so both report the mismatch.
    RakNet::BitStream shortHit = Header(0);
    WriteBytes(shortHit, {0, 1});
    LogCapture log;
    Call("Hit", shortHit);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(1u, log.Count("'Hit' of 'Medic'"));
    EXPECT_EQ(1u, log.Count("'Hit' of 'Gunner'"));
}

TEST_F(ScriptRPC, AMethodWithoutTheAttribute_IsNeverInvoked_AndStopsTheSearch)
{
    Host<ScriptRPCTests::Gunner, ScriptRPCTests::Medic>();
    LogCapture log;
    Call("Unmarked", Header(0));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(log.Contains("RPC call failed because the function 'Unmarked' in 'Gunner' does not have the RPC attribute")) << log.Text();

    Calls().clear();
    Call("Missing", Header(0));
    EXPECT_TRUE(log.Contains("RPC call failed because the function 'Missing' does not exist in any script attached to'Host'")) << log.Text();
}

TEST_F(ScriptRPC, InfoOnlyMethods_RunWithAnEmptyPayload_AndEnumeratorsRunAsCoroutines)
{
    MakeManager<TimeManager>(ManagerContext::kTimeManager);
    MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
    StartTimeManagerAtZero(GetTimeManager());
    Host<ScriptRPCTests::Gunner>();
    Call("Told", Header(0), 1250);
    EXPECT_EQ(std::vector<std::string>{"Told 1.25 0"}, Calls());

    Calls().clear();
    Call("Spin", Header(0));
    EXPECT_EQ(std::vector<std::string>{"Spin 1"}, Calls());
    GetDelayedCallManager().ClearAll();
}

TEST_F(ScriptRPC, AnUnknownView_GivesTheErrorOnly)
{
    Host<ScriptRPCTests::Gunner>();
    RakNet::BitStream bits = Header(0, NetworkViewID{0, 8, 1});
    bits.Write((int32_t)3);
    LogCapture log;
    Call("Hit", bits);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(1u, log.Entries().size()) << log.Text();
    EXPECT_TRUE(log.Contains("Could't invoke RPC function 'Hit' because the networkView 'SceneID: 8 Level Prefix: 0' doesn't exist")) << log.Text();
}

TEST_F(ScriptRPC, ACallInAGroupTheSenderMayNotUse_IsIgnored_EvenWhenTargeted)
{
    Host<ScriptRPCTests::Gunner>();
    manager->SetDebugLevel(1);
    view->SetGroup(4);
    const_cast<PlayerTable&>(manager->GetPlayerAddresses()[0]).receiveGroupMask = ~(1u << 4);
    for (bool targeted : {false, true})
    {
        SCOPED_TRACE(targeted ? "targeted" : "to all");
        RakNet::BitStream bits = Header(targeted ? 3 : 0);
        if (targeted)
        {
            bits.WriteBit(true);
            bits.Write((int32_t)5);
        }
        bits.Write((int32_t)3);
        LogCapture log;
        Call("Hit", bits);
        EXPECT_TRUE(Calls().empty());
        EXPECT_TRUE(log.Contains("RPC Hit is ignored since the group of the network view is disabled.")) << log.Text();
        EXPECT_FALSE(log.Contains("Couldn't relay")) << log.Text();
    }
}

TEST_F(ScriptRPC, ANetworkInstantiatedScript_HearsOfItWithTheSenderAndTimeStamp)
{
    SetWorldPlayingForTests(true);
    Zuvev::GameObject& prefab = Host<ScriptRPCTests::Medic>();
    view->SetViewID(NetworkViewID{0, 0, 0});
    ZuvevGUID guid;
    guid.data[0] = 0x51u;
    manager->GetAssetToPrefab()[guid] = PPtr<Zuvev::GameObject>(&prefab);
    RakNet::BitStream arguments;
    BitstreamPacker packer(arguments, false);
    uint32_t group = 0;
    packer.Serialize(group);
    for (uint32_t& word : guid.data)
        packer.Serialize(word);
    uint8_t whole = NetworkManager::kWholePrefab;
    packer.Serialize(whole);
    Vector3f position(1.0F, 2.0F, 3.0F);
    Quaternionf rotation(0.0F, 0.0F, 0.0F, 1.0F);
    packer.Serialize(position, 0.0F);
    packer.Serialize(rotation, 0.0F);
    unsigned int count = 1;
    packer.Serialize(count);
    NetworkViewID id{0, 60, 0};
    packer.Serialize(id);
    LogCapture log;
    Object* clone = manager->NetworkInstantiateImpl(arguments, serverAddress, 4500);
    ASSERT_NE(nullptr, clone) << log.Text();
    EXPECT_EQ(std::vector<std::string>{"Medic instantiated 4.5 0 0/0/0"}, Calls()) << log.Text();
    DestroyObjectHighLevel(clone, true);
    SetWorldPlayingForTests(false);
}

TEST_F(ScriptRPC, ANameRegisteredForScripts_ReachesTheScriptThroughThePeer_OfThisAndOfLaterManagers)
{
    Host<ScriptRPCTests::Gunner>();
    NetworkManager::RegisterScriptRPC("Hit", &NetworkViewRPCCallScript);
    RakNet::BitStream arguments = Header(0);
    arguments.Write((int32_t)9);
    RakNet::BitStream frame;
    const RakNet::Time sentAt = 3000;
    RakPeerInterface::WriteRPCFrame(frame, "Hit", (const char*)arguments.GetData(), arguments.GetNumberOfBitsUsed(), &sentAt);
    const std::vector<uint8_t> bytes(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
    LogCapture log;
    manager->GetPeer().HandleRPCPacket(bytes.data(), (uint32_t)bytes.size(), serverAddress);
    EXPECT_EQ(std::vector<std::string>{"Gunner Hit 9"}, Calls()) << log.Text();

    NetworkManager* later = MakeManager<NetworkManager>(ManagerContext::kNetworkManager);
    const char* refused = later->GetPeer().HandleRPCPacket(bytes.data(), (uint32_t)bytes.size(), serverAddress);
    EXPECT_EQ(nullptr, refused) << refused;
}

namespace
{
    std::vector<std::vector<uint8_t>> s_ServerCalls;
    void RecordServerCall(RPCParameters* parameters)
    {
        s_ServerCalls.emplace_back(parameters->input, parameters->input + (parameters->numberOfBitsOfData + 7) / 8);
    }
}

TEST_F(ScriptRPC, AViewsCall_TravelsInTheReceivingForms_AndRunsHereWhenThisPeerReceivesIt)
{
    Host<ScriptRPCTests::Gunner>();
    s_ServerCalls.clear();
    server.Peer().RegisterAsRemoteProcedureCall("Hit", &RecordServerCall);
    RakNet::BitStream arguments;
    arguments.Write((int32_t)9);

    // Everybody: sent to the server and run here.
    view->RPC("Hit", 2, -1, arguments);
    EXPECT_EQ(std::vector<std::string>{"Gunner Hit 9"}, Calls());
    // One other player: through the server with the target, not run here.
    view->RPC("Hit", 3, 5, arguments);
    EXPECT_EQ(std::vector<std::string>{"Gunner Hit 9"}, Calls());
    server.Pump({manager}, 200, [] { return s_ServerCalls.size() >= 2; });
    ASSERT_EQ(2u, s_ServerCalls.size());

    RakNet::BitStream everybody = Header(2);
    everybody.Write((int32_t)9);
    RakNet::BitStream targeted = Header(3);
    targeted.WriteBit(true);
    targeted.Write((int32_t)5);
    targeted.Write((int32_t)9);
    for (const auto& [sent, expected] : {std::pair{&s_ServerCalls[0], &everybody}, std::pair{&s_ServerCalls[1], &targeted}})
        EXPECT_EQ(std::vector<uint8_t>(expected->GetData(), expected->GetData() + expected->GetNumberOfBytesUsed()), *sent);
}

namespace
{
    // Three engines in one process over 127.0.0.1: a server and two clients
    // (players 1 and 2), each updated with itself in the manager slot, as its
    // own engine would be, so that what it makes meanwhile is its own.
    class ScriptRPCThreeEngines : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&ScriptRPCTests::RegisterImage), true);
            (void)s_Registered;
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            server = MakeManager<NetworkManager>(ManagerContext::kNetworkManager);
            clients = {MakeManager<NetworkManager>(), MakeManager<NetworkManager>()};
            MonoManager* scripts = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            scripts->SetAssemblyNames({ZuvevEngine::kAssemblyName, "ScriptRPCTests.dll"});
            scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
            SetWorldPlayingForTests(true);
            ASSERT_TRUE(server->InitializeServer(4, 0, "127.0.0.1"));
            for (NetworkManager* client : clients)
            {
                ASSERT_EQ(0, client->ConnectToServer("127.0.0.1", server->GetPort(), std::string()));
                ASSERT_TRUE(PumpUntil([client] { return client->IsClient(); }));
            }
            ASSERT_EQ(1, clients[0]->GetPlayerID());
            ASSERT_EQ(2, clients[1]->GetPlayerID());
            Calls().clear();
        }
        void TearDown() override
        {
            GetDelayedCallManager().ClearAll();
            for (int id : made)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            for (NetworkManager* engine : {server, clients[0], clients[1]})
                if (engine != nullptr)
                    engine->Disconnect(0, true);
            for (NetworkManager* client : clients)
                DestroySingleObject(client);
            SetWorldPlayingForTests(false);
            ComponentWrappers::TearDown();
        }

        void AsEngine(NetworkManager* engine, const std::function<void()>& work) { RunAsEngine(engine, server, work); }
        bool PumpUntil(const std::function<bool()>& done) { return PumpEngines({server, clients[0], clients[1]}, server, done); }
        NetworkView* ViewOn(NetworkManager* engine, const NetworkViewID& id)
        {
            NetworkView* view = nullptr;
            AsEngine(engine, [&] { view = engine->FindView(id); });
            if (view != nullptr)
                made.push_back(view->GetGameObject().GetInstanceID());
            return view;
        }
        static NetworkView* ViewOf(Zuvev::GameObject& object)
        {
            return static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
        }

        NetworkManager* server = nullptr;
        std::vector<NetworkManager*> clients;
        std::vector<int> made;
    };
}

TEST_F(ScriptRPCThreeEngines, AClientsPrefab_AppearsOnEveryEngineWithItsIdsAndOwner_AndItsDestroyRemovesItEverywhere)
{
    // A prefab of two views, its root with a script, that every engine may make.
    Zuvev::GameObject& prefab = Make("Crate", "NetworkView");
    Zuvev::GameObject& lid = Make("Lid", "NetworkView");
    lid.GetComponentTransform().SetParent(&prefab.GetComponentTransform());
    ScriptFor<Script::GameObject>(&prefab)->AddComponent<ScriptRPCTests::Courier>();
    ZuvevGUID guid;
    guid.data[1] = 0xC0FFEEu;
    for (NetworkManager* engine : {server, clients[0], clients[1]})
        AsEngine(engine, [&] {
            engine->GetAssetToPrefab()[guid] = PPtr<Zuvev::GameObject>(&prefab);
            engine->AwakeFromLoad(kDefaultAwakeFromLoad);
        });

    const Vector3f position(4.0F, -1.0F, 2.5F);
    const Quaternionf rotation(0.0F, 0.6F, 0.0F, 0.8F);
    Object* sent = nullptr;
    AsEngine(clients[0], [&] { sent = clients[0]->NetworkInstantiate(prefab, position, rotation, 3); });
    ASSERT_NE(nullptr, sent);
    Zuvev::GameObject& mine = *static_cast<Zuvev::GameObject*>(sent);
    made.push_back(mine.GetInstanceID());
    ASSERT_EQ(1, mine.GetComponentTransform().GetChildrenCount());
    const NetworkViewID rootID = ViewOf(mine)->GetViewID();
    const NetworkViewID lidID = ViewOf(mine.GetComponentTransform().GetChild(0).GetGameObject())->GetViewID();
    EXPECT_EQ(NetworkViewID::kAllocatedType, rootID.m_Type);
    EXPECT_NE(rootID, lidID);
    AsEngine(clients[0], [&] {
        EXPECT_TRUE(clients[0]->WasViewIdAllocatedByMe(rootID));
        EXPECT_TRUE(clients[0]->WasViewIdAllocatedByMe(lidID));
        EXPECT_EQ(clients[0]->GetPlayerAddress(), ViewOf(mine)->GetOwnerAddress());
    });

    ASSERT_TRUE(PumpUntil([&] { return Calls().size() >= 3; })) << ::testing::PrintToString(Calls());
    NetworkView* onServer = ViewOn(server, rootID);
    NetworkView* onOther = ViewOn(clients[1], rootID);
    ASSERT_NE(nullptr, onServer);
    ASSERT_NE(nullptr, onOther);
    for (NetworkView* view : {onServer, onOther})
    {
        Transform& placed = view->GetGameObject().GetComponentTransform();
        EXPECT_NE(&prefab, view->GetGameObjectPtr());
        EXPECT_TRUE(CompareApproximately(position, placed.GetPosition(), 1e-5F));
        const Quaternionf turned = placed.GetRotation();
        EXPECT_NEAR(rotation.y, turned.y, 1e-5F);
        EXPECT_NEAR(rotation.w, turned.w, 1e-5F);
        ASSERT_EQ(1, placed.GetChildrenCount());
        EXPECT_EQ(lidID, ViewOf(placed.GetChild(0).GetGameObject())->GetViewID());
    }
    // The server knows the sender as the owner; the other client counts only its own ids as its own.
    EXPECT_EQ(server->GetSystemAddressFromIndex(1), onServer->GetOwnerAddress());
    AsEngine(clients[1], [&] { EXPECT_FALSE(clients[1]->WasViewIdAllocatedByMe(rootID)); });
    // Every engine hears it with the sender's time stamp; the other client
    // got it from the server, which the call names as its sender.
    ASSERT_EQ(3u, Calls().size());
    const std::string at = Calls()[0].substr(Calls()[0].find(" at "));
    EXPECT_EQ((std::vector<std::string>{"instantiated on 1 from 1" + at, "instantiated on 0 from 1" + at, "instantiated on 2 from 0" + at}),
              Calls());
    ASSERT_EQ(1u, server->GetRPCBuffer().size());
    EXPECT_EQ(1, server->GetRPCBuffer()[0].senderIndex);

    // The owner's destroy: gone here, on the server and on the other client.
    const int ids[] = {mine.GetInstanceID(), onServer->GetGameObject().GetInstanceID(), onOther->GetGameObject().GetInstanceID()};
    AsEngine(clients[0], [&] { clients[0]->NetworkDestroy(rootID); });
    ASSERT_TRUE(PumpUntil([&] {
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        return Object::IDToPointer(ids[0]) == nullptr && Object::IDToPointer(ids[1]) == nullptr && Object::IDToPointer(ids[2]) == nullptr;
    }));
}

TEST_F(ScriptRPCThreeEngines, ACallForOnePlayer_IsPassedOnByTheServerWithTargetFlag0_AndRunsOnlyAtTheTarget)
{
    // The same scene view, with the script, on every engine.
    const NetworkViewID post{0, 7, NetworkViewID::kSceneType};
    std::vector<NetworkView*> views;
    for (NetworkManager* engine : {server, clients[0], clients[1]})
        AsEngine(engine, [&] {
            Zuvev::GameObject& object = Make("Post", "NetworkView");
            ScriptFor<Script::GameObject>(&object)->AddComponent<ScriptRPCTests::Courier>();
            ViewOf(object)->SetViewID(post);
            views.push_back(ViewOf(object));
        });
    RakNet::BitStream parcel;
    parcel.Write((int32_t)5);
    LogCapture log;
    AsEngine(clients[0], [&] { views[1]->RPC("Deliver", 3, 2, parcel); });
    ASSERT_TRUE(PumpUntil([] { return !Calls().empty(); })) << log.Text();
    // A few more rounds: nothing else runs anywhere.
    PumpUntil([] { return Calls().size() > 1; });
    // Passed on by the server, the target hears it from the server.
    EXPECT_EQ(std::vector<std::string>{"Deliver 5 on 2 from 0"}, Calls());
    EXPECT_FALSE(log.Contains("Couldn't relay")) << log.Text();
    EXPECT_TRUE(server->GetRPCBuffer().empty());
}
