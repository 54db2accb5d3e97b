#include <string>
#include <vector>

#include "EngineScriptingAPI/Networking/BitStream.h"
#include "EngineScriptingAPI/Networking/HostData.h"
#include "EngineScriptingAPI/Networking/NetworkMessageInfo.h"
#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Platform/Net/BitStream.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "EngineScriptingAPI/Networking/RPC.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Testing/LogCapture.h"

namespace NetworkingTests
{
    // A game script with one remote-callable method, marked twice.
    class Turret : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Turret, ZuvevEngine::MonoBehaviour)
    public:
        void Fire() {}
        void Reload() {}
    };
}
VU2RID_DESCRIBE(NetworkingTests::Turret)
{
    VU2RID_METHOD(Fire).Attribute<ZuvevEngine::RPC>().Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Reload);
}

namespace NetworkingTests
{
    // A script a network view observes: its height travels, and it keeps the stream it was given.
    class Beacon : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Beacon, ZuvevEngine::MonoBehaviour)
    public:
        void OnSerializeNetworkView(ZuvevEngine::BitStream* stream)
        {
            stream->Serialize(height);
            kept = stream;
        }
        float height = 0.0F;
        static inline ZuvevEngine::BitStream* kept = nullptr;
    };
}
VU2RID_DESCRIBE(NetworkingTests::Beacon)
{
    VU2RID_METHOD(OnSerializeNetworkView);
    VU2RID_FIELD(height);
}

namespace Script = ZuvevEngine;
using EngineScriptingAPITest::ComponentWrappers;
using EngineScriptingAPITest::MessageRaisedBy;
using EngineScriptingAPITest::U8;

namespace
{
    std::vector<std::string> s_RPCNames;
    void RecordRPC(const char* name) { s_RPCNames.push_back(name); }

    void RegisterNetworkingTestClasses()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("NetworkingTests.dll");
        Vu2Rid::RegisterClass<NetworkingTests::Turret>(image, "NetworkingTests", "Turret");
        Vu2Rid::RegisterClass<NetworkingTests::Beacon>(image, "NetworkingTests", "Beacon");
    }

    // The engine's side of a state callback: a script stream over a packer,
    // cut off again when the callback returns.
    class Streams : public ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            ComponentWrappers::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&RegisterNetworkingTestClasses), true);
            (void)s_Registered;
        }

        Script::BitStream* StreamOver(BitstreamPacker& packer)
        {
            Script::BitStream* stream = Vu2Rid::New<Script::BitStream>();
            stream->m_Ptr = &packer;
            return stream;
        }
    };

    // Script values and a network manager connected as a client to a bare
    // server peer on 127.0.0.1, which gave it player id 2 (its own id 0)
    // and batch 3 of 50 view ids.
    class Peers : public Streams
    {
    protected:
        void SetUp() override
        {
            Streams::SetUp();
            manager = MakeManager<NetworkManager>(ManagerContext::kNetworkManager);
            Packet* request = server.AcceptClient(*manager);
            ASSERT_NE(nullptr, request);
            const RakNet::BitStream init = LoopbackPeer::ClientInit(2, 50u, 1u, {3u});
            ASSERT_TRUE(server.SendStream(init, request->systemAddress));
            server.Pump({manager}, 200, [this] { return manager->IsClient(); });
            ASSERT_TRUE(manager->IsClient());
        }

        LoopbackPeer server;
        NetworkManager* manager = nullptr;
    };

    Script::NetworkViewID ViewID(int32_t levelPrefix, int32_t id, int32_t kind) { return Script::NetworkViewID{levelPrefix, id, kind}; }
    ::NetworkViewID EngineViewID(int32_t levelPrefix, int32_t id, int32_t kind)
    {
        return ::NetworkViewID{(uint32_t)levelPrefix, (uint32_t)id, (uint32_t)kind};
    }
}

TEST_F(Streams, EveryOverload_WrittenThenRead_ComesBackIntoOtherValues)
{
    RakNet::BitStream bits;
    BitstreamPacker writer(bits, false);
    Script::BitStream* out = StreamOver(writer);
    EXPECT_TRUE(out->get_isWriting());
    EXPECT_FALSE(out->get_isReading());
    bool flag = true;
    char16_t letter = u'Z';
    int16_t small = -12;
    int32_t large = -70000;
    float speed = 1.5F;
    Script::Quaternion rotation{0.0F, 0.6F, 0.0F, 0.8F};
    Script::Vector3 position{1.0F, 2.0F, 3.0F};
    Script::NetworkPlayer player{4};
    Script::NetworkViewID view = ViewID(1, 9, 1);
    System::String* name = Vu2Rid::NewString("r\xC3\xA9seau");
    out->Serialize(flag);
    out->Serialize(letter);
    out->Serialize(small);
    out->Serialize(large);
    out->Serialize(speed);
    out->Serialize(rotation, 0.5F);
    out->Serialize(position);
    out->Serialize(player);
    out->Serialize(view);
    out->Serialize(name);
    // Writing leaves every value as it was.
    EXPECT_EQ(-70000, large);
    EXPECT_EQ("r\xC3\xA9seau", U8(name));

    BitstreamPacker reader(bits, true);
    Script::BitStream* in = StreamOver(reader);
    EXPECT_TRUE(in->get_isReading());
    bool readFlag = false;
    char16_t readLetter = 0;
    int16_t readSmall = 0;
    int32_t readLarge = 0;
    float readSpeed = 0.0F;
    Script::Quaternion readRotation{};
    Script::Vector3 readPosition{};
    Script::NetworkPlayer readPlayer{};
    Script::NetworkViewID readView{};
    System::String* readName = nullptr;
    in->Serialize(readFlag);
    in->Serialize(readLetter);
    in->Serialize(readSmall);
    in->Serialize(readLarge);
    in->Serialize(readSpeed);
    in->Serialize(readRotation, 0.5F);
    in->Serialize(readPosition);
    in->Serialize(readPlayer);
    in->Serialize(readView);
    in->Serialize(readName);
    EXPECT_TRUE(reader.ReadSucceeded());
    EXPECT_EQ(0u, bits.GetNumberOfUnreadBits());
    EXPECT_TRUE(readFlag);
    EXPECT_EQ(u'Z', readLetter);
    EXPECT_EQ(-12, readSmall);
    EXPECT_EQ(-70000, readLarge);
    EXPECT_EQ(1.5F, readSpeed);
    EXPECT_EQ(0.6F, readRotation.y);
    EXPECT_EQ(0.8F, readRotation.w);
    EXPECT_EQ(3.0F, readPosition.z);
    EXPECT_EQ(4, readPlayer.index);
    EXPECT_TRUE(readView == view);
    EXPECT_EQ("r\xC3\xA9seau", U8(readName));
}

TEST_F(Streams, TheStreamsValueConversions_BoolsAsZeroOrOne_CharactersAsTheirLowByte_NullStringsAsEmpty)
{
    typedef ScriptingObjectWithIntPtrField<BitstreamPacker> StreamArgument;
    auto serializeb = Vu2Rid::InternalCall<void (*)(StreamArgument, int*)>("ZuvevEngine.BitStream::Serializeb(System.Int32&)");

    RakNet::BitStream bits;
    BitstreamPacker writer(bits, false);
    Script::BitStream* out = StreamOver(writer);
    int five = 5;
    serializeb(StreamArgument(reinterpret_cast<ScriptingObjectPtr>(out)), &five);
    EXPECT_EQ(1, five);
    char16_t high = 321;
    out->Serialize(high);
    EXPECT_EQ(321, high);
    System::String* none = nullptr;
    out->Serialize(none);
    EXPECT_EQ(nullptr, none);
    // A bool is one bit, a character its low byte (65), a null string an empty one (a 16-bit count of 0).
    EXPECT_EQ(25u, bits.GetNumberOfBitsUsed());
    EXPECT_EQ((std::vector<uint8_t>{0xA0, 0x80, 0, 0}), std::vector<uint8_t>(bits.GetData(), bits.GetData() + bits.GetNumberOfBytesUsed()));

    // Reading: false, true, then 'B'; a character keeps its high byte.
    const uint8_t input[] = {0x50, 0x80};
    RakNet::BitStream inputBits(input, sizeof(input));
    BitstreamPacker reader(inputBits, true);
    Script::BitStream* in = StreamOver(reader);
    bool flag = true;
    in->Serialize(flag);
    EXPECT_FALSE(flag);
    in->Serialize(flag);
    EXPECT_TRUE(flag);
    char16_t letter = 0x0141;
    in->Serialize(letter);
    EXPECT_EQ(0x0142, letter);
}

TEST_F(Streams, AStreamWithoutPacker_RaisesCheckPtrBeforeAnythingIsRead)
{
    Script::BitStream* orphan = Vu2Rid::New<Script::BitStream>();
    const std::string raised = "NullReferenceException: CHECK_PTR";
    int32_t number = 3;
    System::String* text = Vu2Rid::NewString("kept");
    Script::Vector3 position{1.0F, 2.0F, 3.0F};
    EXPECT_EQ(raised, MessageRaisedBy([&] { orphan->Serialize(number); }));
    EXPECT_EQ(raised, MessageRaisedBy([&] { orphan->Serialize(text); }));
    EXPECT_EQ(raised, MessageRaisedBy([&] { orphan->Serialize(position); }));
    EXPECT_EQ(raised, MessageRaisedBy([&] { orphan->get_isReading(); }));
    EXPECT_EQ(3, number);
    EXPECT_EQ("kept", U8(text));
}

TEST_F(Peers, APlayer_IsItsIndex_InEqualityHashAndText_AndOnlyABoxedPlayerIsEqual)
{
    const Script::NetworkPlayer a{7};
    const Script::NetworkPlayer b{7};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(7, a.GetHashCode());
    EXPECT_EQ("7", U8(a.ToString()));
    EXPECT_TRUE(a.Equals(Vu2Rid::Box(b)));
    EXPECT_FALSE(a.Equals(Vu2Rid::Box(int32_t(7))));
    EXPECT_FALSE(a.Equals(Vu2Rid::Box(Script::NetworkPlayer{8})));
    EXPECT_TRUE(Script::NetworkPlayer::get_unassigned() == Script::NetworkPlayer{-1});
}

TEST_F(Peers, ThisPeersIndex_AnswersTheLocalAddressPortAndGUID_OthersTheManagersRecords)
{
    const Script::NetworkPlayer self{2};
    EXPECT_EQ(2, Script::NetworkPlayer::Internal_GetPlayerIndex());
    EXPECT_EQ(U8(self.get_ipAddress()), GetLocalIP());
    EXPECT_EQ(manager->GetPeer().GetInternalID().port, self.get_port());
    EXPECT_EQ(manager->GetPeer().GetMyGUID().ToString(), U8(self.get_guid()));

    // A client's one record is its server's, without a GUID text.
    const Script::NetworkPlayer other{0};
    EXPECT_EQ("127.0.0.1", U8(other.get_ipAddress()));
    EXPECT_EQ(server.Port(), other.get_port());
    EXPECT_EQ("", U8(other.get_guid()));
    for (const Script::NetworkPlayer& player : {self, other})
    {
        EXPECT_EQ("127.0.0.1", U8(player.get_externalIP()));
        EXPECT_EQ(manager->GetPeer().GetInternalID().port, player.get_externalPort());
    }
    const Script::NetworkPlayer unknown{9};
    EXPECT_EQ("", U8(unknown.get_ipAddress()));
    EXPECT_EQ(0, unknown.get_port());
    EXPECT_EQ("0", U8(unknown.get_guid()));
}

TEST_F(Peers, TheAddressAndPortConstructor_OnlyLogs)
{
    LogCapture log;
    Script::NetworkPlayer made{9};
    made.Ctor(Vu2Rid::NewString("10.0.0.1"), 25000);
    EXPECT_EQ(0, made.index);
    EXPECT_EQ(1u, log.Count(Script::NetworkPlayer::kNotSupportedMessage));
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(Peers, ViewIDs_CompareByAllThree_HashByXor_AndPrintByKind)
{
    EXPECT_TRUE(Script::NetworkViewID::get_unassigned() == ViewID(0, 0, 0));
    EXPECT_FALSE(Script::NetworkViewID::get_unassigned() != ViewID(0, 0, 0));
    struct Case
    {
        Script::NetworkViewID other;
        bool equal;
    };
    for (const Case& c : {Case{ViewID(1, 2, 1), true}, Case{ViewID(0, 2, 1), false}, Case{ViewID(1, 3, 1), false}, Case{ViewID(1, 2, 0), false}})
    {
        EXPECT_EQ(c.equal, ViewID(1, 2, 1) == c.other);
        EXPECT_EQ(c.equal, ViewID(1, 2, 1).Equals(Vu2Rid::Box(c.other)));
    }
    EXPECT_FALSE(ViewID(0, 0, 0).Equals(Vu2Rid::Box(int32_t(0))));
    EXPECT_EQ(2, ViewID(1, 2, 1).GetHashCode());
    EXPECT_EQ("SceneID: 5 Level Prefix: 0", U8(ViewID(0, 5, 1).ToString()));
    EXPECT_EQ("AllocatedID: 7", U8(ViewID(3, 7, 0).ToString()));
}

TEST_F(Peers, OwnershipOfViewIDs_IsTheManagers)
{
    // Batch 3 holds the ids 150 to 199; a client gives every other id to the server.
    EXPECT_TRUE(ViewID(0, 160, 0).get_isMine());
    EXPECT_EQ(2, ViewID(0, 199, 0).get_owner().index);
    EXPECT_FALSE(ViewID(0, 11, 0).get_isMine());
    EXPECT_EQ(0, ViewID(0, 11, 0).get_owner().index);
    EXPECT_EQ(0, ViewID(0, 4, 1).get_owner().index);
}

TEST_F(Peers, FindAndTheMessagesView_GiveTheRegisteredView_OrNullWithAnErrorNamingTheID)
{
    Zuvev::GameObject& peer = Make("Peer", "NetworkView");
    NetworkView* view = static_cast<NetworkView*>(peer.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
    ASSERT_NE(nullptr, view);
    view->SetViewID(EngineViewID(0, 3, 1));

    Script::NetworkView* found = Script::NetworkView::Find(ViewID(0, 3, 1));
    EXPECT_EQ(ScriptFor<Script::NetworkView>(view), found);
    Script::NetworkMessageInfo info{0.25, Script::NetworkPlayer{5}, ViewID(0, 3, 1)};
    EXPECT_EQ(found, info.get_networkView());
    EXPECT_EQ(0.25, info.get_timestamp());
    EXPECT_EQ(5, info.get_sender().index);

    LogCapture log;
    EXPECT_EQ(nullptr, Script::NetworkView::Find(ViewID(0, 4, 1)));
    EXPECT_TRUE(log.Contains("SceneID: 4 Level Prefix: 0")) << log.Text();
    LogCapture noView;
    Script::NetworkMessageInfo unassigned{0.0, Script::NetworkPlayer{5}, ViewID(0, 0, 0)};
    EXPECT_EQ(nullptr, unassigned.get_networkView());
    EXPECT_EQ(1u, noView.Count(Script::NetworkMessageInfo::kNoViewMessage));
}

TEST_F(Streams, WithoutANetworkManager_EveryQueryAnswersAsAnUnconnectedPeer)
{
    const Script::NetworkPlayer other{3};
    EXPECT_EQ(-1, Script::NetworkPlayer::Internal_GetPlayerIndex());
    EXPECT_EQ("", U8(other.get_ipAddress()));
    EXPECT_EQ(0, other.get_port());
    EXPECT_EQ("", U8(other.get_externalIP()));
    EXPECT_FALSE(ViewID(0, 1, 0).get_isMine());
    EXPECT_EQ(-1, ViewID(0, 1, 0).get_owner().index);
    EXPECT_EQ(nullptr, Script::NetworkView::Find(ViewID(0, 1, 0)));
}

TEST_F(Streams, HostData_StartsZeroAndNull_AndKeepsItsFlagsAsZeroOrOne)
{
    Script::HostData* host = Vu2Rid::New<Script::HostData>();
    EXPECT_FALSE(host->get_useNat());
    EXPECT_EQ(nullptr, host->get_gameName());
    EXPECT_EQ(nullptr, host->get_ip().array);
    EXPECT_EQ(0, host->get_port());
    host->set_useNat(true);
    host->set_passwordProtected(true);
    EXPECT_EQ(1, host->m_Nat);
    EXPECT_EQ(1, host->m_PasswordProtected);
    host->m_Nat = 4;
    EXPECT_TRUE(host->get_useNat());
}

TEST_F(Streams, MethodsMarkedRPC_AreReportedOnceEachWhenTheirScriptIsCached)
{
    s_RPCNames.clear();
    const RegisterMonoRPCCallback installed = RegisterMonoRPC(&RecordRPC);
    MonoScriptCache* cache = FindOrCreateMonoScriptCache(Vu2Rid::ClassOf<NetworkingTests::Turret>(), 0, nullptr);
    RegisterMonoRPC(installed);
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ(std::vector<std::string>{"Fire"}, s_RPCNames);
    cache->Release();
}

TEST_F(Streams, AnObservedScript_WritesAndReadsItsStateThroughTheStream_AndAKeptStreamRaisesLater)
{
    MakeManager<NetworkManager>(ManagerContext::kNetworkManager);
    MonoManager* scripts = MakeManager<MonoManager>(ManagerContext::kMonoManager);
    scripts->SetAssemblyNames({ZuvevEngine::kAssemblyName, "NetworkingTests.dll"});
    scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
    Zuvev::GameObject& host = Make("Beacon", "NetworkView");
    NetworkView* view = static_cast<NetworkView*>(host.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
    ASSERT_NE(nullptr, view);
    view->SetStateSynchronization(NetworkView::kUnreliable);
    NetworkingTests::Beacon* beacon = ScriptFor<Script::GameObject>(&host)->AddComponent<NetworkingTests::Beacon>();
    ASSERT_NE(nullptr, beacon);
    view->SetObserved(static_cast<Zuvev::Component*>(Object::IDToPointer(beacon->GetInstanceID())));

    beacon->height = 2.5F;
    RakNet::BitStream stream;
    EXPECT_TRUE(view->Pack(stream, nullptr, nullptr, 0, 128));
    const uint32_t header = 8 + 64 + 8 + 16;
    EXPECT_EQ(header + 32, stream.GetNumberOfBitsUsed());

    beacon->height = 0.0F;
    stream.IgnoreBits(header);
    view->Unpack(stream, NetworkMessageInfo{-1.0, 1, view->GetViewID()}, 128);
    EXPECT_EQ(2.5F, beacon->height);

    ASSERT_NE(nullptr, NetworkingTests::Beacon::kept);
    float later = 1.0F;
    EXPECT_EQ("NullReferenceException: CHECK_PTR", MessageRaisedBy([&] { NetworkingTests::Beacon::kept->Serialize(later); }));
    NetworkingTests::Beacon::kept = nullptr;
}
