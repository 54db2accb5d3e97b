// The script component's stored layout for each transfer kind: the engine
// data, the switch to the stored script, then the script object's fields.
#include "Runtime/Mono/MonoBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"
#include "Runtime/PreloadManager/LoadOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/Serialize/PersistentIDConversion.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace Game
{
    class Player : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Player, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Health;
        System::String* m_Title;
        int32_t m_Armor;
        // The thread the last player was constructed on.
        static inline std::thread::id s_ConstructedOn;
        void Ctor() { s_ConstructedOn = std::this_thread::get_id(); }
    };
    // A player of a later build, with one field more.
    class Veteran : public Player
    {
        VU2RID_CLASS(Veteran, Player)
    public:
        int32_t m_Medals;
    };
    class Enemy : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Enemy, ZuvevEngine::MonoBehaviour)
    public:
        float m_Speed;
    };
    // References another script component.
    class Rival : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Rival, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<ZuvevEngine::MonoBehaviour> m_Other;
        int32_t m_Number;
    };
    // Destroys at once, from OnDisable, its own behaviour or the behaviour's game object.
    class Quitter : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Quitter, ZuvevEngine::MonoBehaviour)
    public:
        static inline bool s_TakesTheGameObject;
        void OnDisable()
        {
            auto* behaviour = static_cast<::MonoBehaviour*>(m_CachedPtr);
            DestroyObjectHighLevel(s_TakesTheGameObject ? static_cast<::Object*>(&behaviour->GetGameObject()) : behaviour);
        }
    };
}
VU2RID_DESCRIBE(Game::Quitter) { VU2RID_METHOD(OnDisable); }
VU2RID_DESCRIBE(Game::Player)
{
    VU2RID_FIELD(m_Health);
    VU2RID_FIELD(m_Title);
    VU2RID_FIELD(m_Armor);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(Game::Veteran) { VU2RID_FIELD(m_Medals); }
VU2RID_DESCRIBE(Game::Enemy) { VU2RID_FIELD(m_Speed); }
VU2RID_DESCRIBE(Game::Rival)
{
    VU2RID_FIELD(m_Other);
    VU2RID_FIELD(m_Number);
}

namespace
{
    void RegisterComponentSerializationImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-ComponentSerialization.dll");
        Vu2Rid::RegisterClass<Game::Player>(image, "Game", "Player");
        Vu2Rid::RegisterClass<Game::Veteran>(image, "Game", "Veteran");
        Vu2Rid::RegisterClass<Game::Enemy>(image, "Game", "Enemy");
        Vu2Rid::RegisterClass<Game::Quitter>(image, "Game", "Quitter");
        Vu2Rid::RegisterClass<Game::Rival>(image, "Game", "Rival");
    }
    // Once per process, after the engine assembly its classes derive from
    // (queued at static initialisation, so never from a static initialiser).
    void QueueComponentSerializationImage()
    {
        static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterComponentSerializationImage), true);
        (void)s_Queued;
    }

    // A behaviour seen through its redirects, as the helpers' value.
    struct Redirected
    {
        Object& object;
        static const char* GetTypeString() { return "MonoBehaviour"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { object.VirtualRedirectTransfer(transfer); }
    };

    // Expected stream bytes, built from the stored-layout rules.
    struct Bytes
    {
        std::vector<uint8_t> data;
        template<class T>
        Bytes& Put(T value)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
            data.insert(data.end(), p, p + sizeof(T));
            return *this;
        }
        Bytes& Text(const char* text)
        {
            Put<int32_t>((int32_t)strlen(text));
            data.insert(data.end(), text, text + strlen(text));
            while (data.size() % 4 != 0)
                data.push_back(0);
            return *this;
        }
        // A memory pass stores the instance ID and a zero path ID.
        Bytes& Reference(int instanceID) { return Put<int32_t>(instanceID).Put<int64_t>(0); }
        // The behaviour's fields, "m_Script" and "m_Name".
        Bytes& EngineData(int gameObjectID, bool enabled, int scriptID, const char* name = "")
        {
            Reference(gameObjectID).Put<uint8_t>(enabled ? 1 : 0).Put<uint8_t>(0).Put<uint16_t>(0);
            return Reference(scriptID).Text(name);
        }
    };

    // Records every reference a remapping pass reports and answers with a replacement.
    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        std::map<int, int> replacements;
        std::vector<int> reported;
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            reported.push_back(oldInstanceID);
            const auto found = replacements.find(oldInstanceID);
            return found != replacements.end() ? found->second : oldInstanceID;
        }
    };

    class MonoBehaviourSerializationTest : public ScriptComponentTest
    {
    protected:
        MonoBehaviourSerializationTest() : ScriptComponentTest({"Assembly-ComponentSerialization.dll"}) { QueueComponentSerializationImage(); }

        void TearDown() override
        {
            DestroyMadeObjects();
            DestroyObjects();
            ScriptComponentTest::TearDown();
        }

        // The objects made with Script and Produced, behaviours before scripts.
        void DestroyObjects()
        {
            for (size_t i = m_Objects.size(); i-- > 0;)
                DestroySingleObject(m_Objects[i]);
            m_Objects.clear();
        }

        // The script asset of a class of the test assembly (a missing one when no such class exists).
        MonoScript& Script(const char* className)
        {
            MonoScript* script = static_cast<MonoScript*>(Object::Produce(115, 0, kMemBaseObject, kCreateObjectDefault));
            script->Reset();
            script->InitializeAndRegisterScript(std::string(), className, "Game", "Assembly-ComponentSerialization.dll", false);
            script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            m_Objects.push_back(script);
            return *script;
        }

        // A script component on an active game object, with that script (none for null).
        MonoBehaviour& Behaviour(MonoScript* script, const char* owner = "Owner")
        {
            Zuvev::GameObject& gameObject = MakeGameObject(owner);
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(gameObject, 114, nullptr, nullptr, nullptr));
            if (script != nullptr)
                behaviour->SetScript(PPtr<MonoScript>(script));
            return *behaviour;
        }

        // A script component without game object, as a loader produces it.
        MonoBehaviour& Produced()
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(114, 0, kMemBaseObject, kCreateObjectDefault));
            behaviour->Reset();
            m_Objects.push_back(behaviour);
            return *behaviour;
        }

        static Game::Player& PlayerOf(MonoBehaviour& behaviour)
        {
            return *static_cast<Game::Player*>(behaviour.GetInstance());
        }

        std::vector<Object*> m_Objects;
    };
}

TEST_F(MonoBehaviourSerializationTest, Write_EngineDataThenTheScriptFields_OnlyTheEngineDataWithoutAScriptObject)
{
    MonoScript& player = Script("Player");
    MonoBehaviour& hero = Behaviour(&player, "Hero");
    Game::Player& fields = PlayerOf(hero);
    fields.m_Health = 12;
    fields.m_Title = scripting_string_new("Ace");
    fields.m_Armor = -3;
    MonoScript& missing = Script("NoSuchClass");
    MonoBehaviour& ghost = Behaviour(&missing, "Ghost");
    ghost.SetEnabled(false);
    ASSERT_EQ(nullptr, ghost.GetInstance());

    Redirected heroData{hero};
    Bytes expected;
    expected.EngineData(hero.GetGameObject().GetInstanceID(), true, player.GetInstanceID()).Put<int32_t>(12).Text("Ace").Put<int32_t>(-3);
    EXPECT_EQ(expected.data, WriteToBytes(heroData));

    Redirected ghostData{ghost};
    EXPECT_EQ(Bytes().EngineData(ghost.GetGameObject().GetInstanceID(), false, missing.GetInstanceID()).data, WriteToBytes(ghostData));

    // Without a game object the component's own name is stored.
    MonoBehaviour& asset = Produced();
    asset.SetName("Preset");
    Redirected assetData{asset};
    EXPECT_EQ(Bytes().EngineData(0, true, 0, "Preset").data, WriteToBytes(assetData));
}

TEST_F(MonoBehaviourSerializationTest, Read_SwitchesToTheStoredScriptBeforeItsFields_AndAMissingScriptReadsNone)
{
    MonoScript& player = Script("Player");
    MonoScript& enemy = Script("Enemy");
    MonoScript& missing = Script("NoSuchClass");
    Bytes playerData;
    playerData.EngineData(0, true, player.GetInstanceID()).Put<int32_t>(40).Text("Boss").Put<int32_t>(7);
    Bytes missingData;
    missingData.EngineData(0, true, missing.GetInstanceID()).Put<int32_t>(40).Text("Boss").Put<int32_t>(7);
    const size_t engineDataSize = Bytes().EngineData(0, true, 0).data.size();

    struct Case { const char* what; MonoScript* current; const Bytes* stored; ScriptingClassPtr readClass; size_t end; } cases[] = {
        {"from another script", &enemy, &playerData, Vu2Rid::ClassOf<Game::Player>(), playerData.data.size()},
        {"from no script", nullptr, &playerData, Vu2Rid::ClassOf<Game::Player>(), playerData.data.size()},
        {"the same script", &player, &playerData, Vu2Rid::ClassOf<Game::Player>(), playerData.data.size()},
        {"to a missing script", &enemy, &missingData, nullptr, engineDataSize},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MonoBehaviour& behaviour = Behaviour(c.current);
        Redirected data{behaviour};
        EXPECT_EQ(c.end, ReadFromBytes<false>(c.stored->data, data));
        EXPECT_EQ(c.readClass, behaviour.GetInstance() != nullptr ? scripting_object_get_class(behaviour.GetInstance()) : nullptr);
        if (c.readClass == nullptr)
            continue;
        EXPECT_EQ(player.GetInstanceID(), behaviour.GetScript().GetInstanceID());
        EXPECT_EQ(40, PlayerOf(behaviour).m_Health);
        EXPECT_EQ("Boss", std::string(scripting_cpp_string_for(PlayerOf(behaviour).m_Title).c_str()));
        EXPECT_EQ(7, PlayerOf(behaviour).m_Armor);
        EXPECT_EQ(behaviour.GetInstanceID(), Scripting::GetInstanceIDFromScriptingWrapper(behaviour.GetInstance()))
            << "the new script object is the component's";
    }
}

TEST_F(MonoBehaviourSerializationTest, SwappedRead_ReadsTheEngineDataInTheOtherByteOrder_AndSwitchesTheScript)
{
    MonoScript& missing = Script("NoSuchClass");
    MonoBehaviour& stored = Produced();
    stored.SetScript(PPtr<MonoScript>(&missing));
    stored.SetEnabled(false);
    stored.SetName("Preset");
    Redirected storedData{stored};
    TypeTree tree;
    GenerateTypeTreeOf(storedData, tree);
    std::vector<uint8_t> bytes = WriteToBytes(storedData);
    ASSERT_EQ(bytes.size(), SwapStreamByTypeTree(tree.Root(), bytes, 0));

    MonoBehaviour& read = Produced();
    read.SetScript(PPtr<MonoScript>(&Script("Enemy")));
    Redirected readData{read};
    EXPECT_EQ(bytes.size(), ReadFromBytes<true>(bytes, readData));
    EXPECT_EQ(missing.GetInstanceID(), read.GetScript().GetInstanceID());
    EXPECT_EQ(nullptr, read.GetInstance()) << "the stored script is missing";
    EXPECT_FALSE(read.GetEnabled());
    EXPECT_STREQ("Preset", read.GetName());
}

TEST_F(MonoBehaviourSerializationTest, TypeTree_RootsTheEngineDataUnderBase)
{
    MonoBehaviour& behaviour = Produced();
    Redirected data{behaviour};
    TypeTree tree;
    GenerateTypeTree(behaviour, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_EQ("Base", root.Name());
    EXPECT_EQ("MonoBehaviour", root.Type());
    std::vector<std::string> children;
    for (TypeTreeIterator child = root.Children(); !child.IsNull(); child = child.Next())
        children.push_back(std::string(child.Name().m_Str) + ":" + child.Type().m_Str + ":" + std::to_string(child.GetNode()->m_MetaFlag & 1));
    EXPECT_EQ((std::vector<std::string>{"m_GameObject:PPtr<GameObject>:1", "m_Enabled:UInt8:1", "m_Script:PPtr<MonoScript>:0", "m_Name:string:1"}),
              children);
    (void)data;
}

TEST_F(MonoBehaviourSerializationTest, Remap_ReportsTheScript_AndSwitchesItOnlyWhenWritingBack)
{
    MonoScript& player = Script("Player");
    MonoScript& enemy = Script("Enemy");
    for (bool writeBack : {false, true})
    {
        SCOPED_TRACE(writeBack ? "write-back" : "report only");
        MonoBehaviour& behaviour = Behaviour(&player);
        RecordingFunctor functor;
        functor.replacements[player.GetInstanceID()] = enemy.GetInstanceID();
        RemapPPtrTransfer remap(0, writeBack);
        remap.SetGenerateIDFunctor(&functor);
        behaviour.VirtualRedirectTransfer(remap);
        EXPECT_NE(functor.reported.end(), std::find(functor.reported.begin(), functor.reported.end(), player.GetInstanceID()));
        const ScriptingClassPtr expected = writeBack ? Vu2Rid::ClassOf<Game::Enemy>() : Vu2Rid::ClassOf<Game::Player>();
        EXPECT_EQ((writeBack ? enemy : player).GetInstanceID(), behaviour.GetScript().GetInstanceID());
        EXPECT_EQ(expected, behaviour.GetClass());
    }
}

TEST_F(MonoBehaviourSerializationTest, CheckedRead_ReadsTheEngineDataByName_AndSwitchesTheScript)
{
    MonoScript& missing = Script("NoSuchClass");
    MonoBehaviour& stored = Produced();
    stored.SetScript(PPtr<MonoScript>(&missing));
    stored.SetName("Preset");
    Redirected storedData{stored};
    TypeTree tree;
    GenerateTypeTreeOf(storedData, tree);
    const std::vector<uint8_t> bytes = WriteToBytes(storedData);

    MonoBehaviour& read = Produced();
    read.SetScript(PPtr<MonoScript>(&Script("Player")));
    Redirected readData{read};
    SafeReadFromBytes(bytes, tree, readData);
    EXPECT_EQ(missing.GetInstanceID(), read.GetScript().GetInstanceID());
    EXPECT_EQ(nullptr, read.GetInstance());
    EXPECT_STREQ("Preset", read.GetName());
}

// The switch to the stored script runs the old script's OnDisable inside the
// transfer; a destroy it asks for waits for the transfer's end (run under
// AddressSanitizer, a destroy done at once is a read after free).
TEST_F(MonoBehaviourSerializationTest, ADestroyAskedByOnDisableDuringTheScriptSwitch_WaitsForTheTransfersEnd)
{
    MonoScript& quitter = Script("Quitter");
    MonoScript& player = Script("Player");
    struct Case { const char* what; bool takesTheGameObject; bool checkedRead; } cases[] = {
        {"the behaviour, streamed read", false, false},
        {"its game object, streamed read", true, false},
        {"the behaviour, checked read", false, true},
        {"its game object, checked read", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Game::Quitter::s_TakesTheGameObject = c.takesTheGameObject;
        MonoBehaviour& behaviour = Behaviour(&quitter);
        const int behaviourID = behaviour.GetInstanceID();
        const int gameObjectID = behaviour.GetGameObject().GetInstanceID();
        // The stored data: a sibling's of the other script, so it names the same game object.
        auto& sibling = *static_cast<MonoBehaviour*>(AddComponentUnchecked(behaviour.GetGameObject(), 114, nullptr, nullptr, nullptr));
        sibling.SetScript(PPtr<MonoScript>(&player));
        PlayerOf(sibling).m_Health = 40;
        Redirected storedData{sibling};
        TypeTree tree;
        GenerateTypeTreeOf(storedData, tree);
        const std::vector<uint8_t> bytes = WriteToBytes(storedData);

        Redirected data{behaviour};
        if (c.checkedRead)
            SafeReadFromBytes(bytes, tree, data);
        else
            ReadFromBytes<false>(bytes, data);

        ASSERT_EQ(&behaviour, Object::IDToPointer(behaviourID)) << "whole until the transfer is over";
        EXPECT_EQ(player.GetInstanceID(), behaviour.GetScript().GetInstanceID());
        if (behaviour.GetInstance() != nullptr)
        {
            EXPECT_EQ(0, PlayerOf(behaviour).m_Health) << "the fields of a script that is gone are not read";
        }
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
        EXPECT_EQ(nullptr, Object::IDToPointer(behaviourID)) << "destroyed by the delayed destroy";
        EXPECT_EQ(c.takesTheGameObject, Object::IDToPointer(gameObjectID) == nullptr);
    }
}

// The data writer writes script components through their redirects and keys
// them by their script; a reader meeting other data than its script reads
// names the script it found.
TEST_F(MonoBehaviourSerializationTest, File_KeyedByScript_AndASizeMismatchNamesTheScriptFound)
{
    MonoScript& player = Script("Player");
    MonoScript& veteran = Script("Veteran");
    MonoScript& missing = Script("NoSuchClass");
    const struct { const char* what; MonoScript* written; MonoScript* read; const char* message; } cases[] = {
        {"the same script", &player, &player, nullptr},
        {"one int more stored", &veteran, &player,
         "A script behaviour (probably Game.Player?) has a different serialization layout when loading. (Read 48 bytes but expected 52 bytes)"},
        {"a missing script", &player, &missing,
         "A script behaviour (script unknown or not yet loaded) has a different serialization layout when loading. (Read 32 bytes but expected 48 bytes)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MonoBehaviour& written = Produced();
        written.SetScript(PPtr<MonoScript>(c.written));
        PlayerOf(written).m_Health = 9;
        PlayerOf(written).m_Title = scripting_string_new("Hi");
        PlayerOf(written).m_Armor = 5;
        SerializedFileWriter writer;
        writer.SetTypeTrees(false);
        writer.AddObject(*c.written, 1);
        writer.AddObject(written, 2);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
        SerializedFilePtr file;
        ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));
        int classID = 0;
        LocalSerializedObjectIdentifier script;
        MemLabelIdentifier label;
        ASSERT_TRUE(file->GetProduceData(2, classID, script, label));
        EXPECT_EQ(114, classID);
        EXPECT_EQ(1, script.localIdentifierInFile) << "keyed by its script";

        // The stored script reference is answered with the script this build has.
        ScopedLocalIDTable table(std::map<int64_t, int>{{1, c.read->GetInstanceID()}});
        MonoBehaviour& read = Produced();
        LogCapture log;
        file->ReadObject(2, kCreateObjectDefault, true, nullptr, nullptr, read);
        EXPECT_EQ(c.read->GetInstanceID(), read.GetScript().GetInstanceID());
        if (c.message == nullptr)
        {
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
            ASSERT_NE(nullptr, read.GetInstance());
            EXPECT_EQ(9, PlayerOf(read).m_Health);
            EXPECT_EQ(5, PlayerOf(read).m_Armor);
        }
        else
        {
            // (A missing script is also warned about while playing.)
            const std::vector<LogCapture::Entry> entries = log.Entries();
            EXPECT_EQ(1, std::count_if(entries.begin(), entries.end(),
                                       [&](const LogCapture::Entry& entry) { return entry.text.find(c.message) == 0; }))
                << log.Text();
        }
    }
}

namespace
{
    // Files read by the persistent manager, on its loading thread.
    class MonoBehaviourLoadingTest : public MonoBehaviourSerializationTest
    {
    protected:
        void SetUp() override
        {
            MonoBehaviourSerializationTest::SetUp();
            char pattern[] = "/tmp/behaviourloadXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            FileSystem::Start();
            InitializeAsyncReadManager();
            m_Persistent.reset(new PathNamePersistentManager(0, 2));
        }

        void TearDown() override
        {
            ReleasePreloadManager();
            for (int id : m_Loaded)
                if (Object* object = Object::IDToPointer(id))
                    DestroySingleObject(object);
            m_Persistent.reset();
            CleanupAsyncReadManager();
            FileSystemEntry(m_Folder.c_str()).Delete(true);
            FileSystem::Shutdown();
            MonoBehaviourSerializationTest::TearDown();
        }

        // Loads the objects of the file through the loading thread; their
        // instance IDs, in the order given.
        std::vector<int> LoadOnTheLoadingThread(const std::string& path, std::initializer_list<int64_t> localIDs)
        {
            std::vector<int> ids;
            for (int64_t local : localIDs)
                ids.push_back(m_Persistent->GetInstanceIDFromPathAndFileID(path, local));
            m_Loaded.insert(m_Loaded.begin(), ids.rbegin(), ids.rend());
            LoadOperation* operation = new LoadOperation();
            operation->m_InstanceIDs.assign(ids.data(), ids.data() + ids.size());
            GetPreloadManager().AddToQueue(operation);
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            EXPECT_TRUE(operation->IsDone());
            operation->Release();
            return ids;
        }

        std::string m_Folder;
        std::unique_ptr<PathNamePersistentManager> m_Persistent;
        std::vector<int> m_Loaded;
    };
}

TEST_F(MonoBehaviourLoadingTest, TheLoadingThread_BuildsTheScriptObjectAndReadsItsFields)
{
    MonoScript& player = Script("Player");
    MonoBehaviour& written = Produced();
    written.SetScript(PPtr<MonoScript>(&player));
    PlayerOf(written).m_Health = 31;
    PlayerOf(written).m_Title = scripting_string_new("Loaded");
    PlayerOf(written).m_Armor = 2;
    SerializedFileWriter writer;
    // (With type trees a script type is read by the type-tree-checked reader.)
    writer.SetTypeTrees(false);
    writer.AddObject(player, 1);
    writer.AddObject(written, 2);
    const std::string path = m_Folder + "/players";
    ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
    DestroyObjects();

    const std::vector<int> ids = LoadOnTheLoadingThread(path, {1, 2});
    MonoBehaviour* loaded = dynamic_instanceID_cast_object<MonoBehaviour>(Object::IDToPointer(ids[1]));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(ids[0], loaded->GetScript().GetInstanceID());
    ASSERT_NE(nullptr, loaded->GetInstance()) << "its script, read in the same load, gave it a script object";
    EXPECT_NE(std::this_thread::get_id(), Game::Player::s_ConstructedOn) << "made on the loading thread";
    EXPECT_EQ(31, PlayerOf(*loaded).m_Health);
    EXPECT_EQ("Loaded", std::string(scripting_cpp_string_for(PlayerOf(*loaded).m_Title).c_str()));
    EXPECT_EQ(2, PlayerOf(*loaded).m_Armor);
}

// Two script components that reference each other, loaded by the loading
// thread in either order, from files with and without type trees: each field
// holds the other's script object once the load is done.
TEST_F(MonoBehaviourLoadingTest, TheLoadingThread_ResolvesReferencesBetweenScriptComponentsInEitherOrder)
{
    const struct { const char* what; bool typeTrees; std::initializer_list<int64_t> order; } cases[] = {
        {"in file order", false, {1, 2, 3}},
        {"the later one first", false, {1, 3, 2}},
        {"in file order, type trees", true, {1, 2, 3}},
        {"the later one first, type trees", true, {1, 3, 2}},
    };
    int fileNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MonoScript& rival = Script("Rival");
        MonoBehaviour& first = Produced();
        MonoBehaviour& second = Produced();
        first.SetScript(PPtr<MonoScript>(&rival));
        second.SetScript(PPtr<MonoScript>(&rival));
        auto& firstFields = *static_cast<Game::Rival*>(first.GetInstance());
        auto& secondFields = *static_cast<Game::Rival*>(second.GetInstance());
        firstFields.m_Other = static_cast<ZuvevEngine::MonoBehaviour*>(second.GetInstance());
        firstFields.m_Number = 1;
        secondFields.m_Other = static_cast<ZuvevEngine::MonoBehaviour*>(first.GetInstance());
        secondFields.m_Number = 2;
        SerializedFileWriter writer;
        writer.SetTypeTrees(c.typeTrees);
        writer.AddObject(rival, 1);
        writer.AddObject(first, 2);
        writer.AddObject(second, 3);
        const std::string path = m_Folder + "/rivals" + std::to_string(fileNumber++);
        ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        DestroyObjects();

        LogCapture log;
        LoadOnTheLoadingThread(path, c.order);
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
        MonoBehaviour* loaded[2];
        for (int i = 0; i < 2; ++i)
        {
            loaded[i] = dynamic_instanceID_cast_object<MonoBehaviour>(Object::IDToPointer(m_Persistent->GetInstanceIDFromPathAndFileID(path, i + 2)));
            ASSERT_NE(nullptr, loaded[i]);
            ASSERT_NE(nullptr, loaded[i]->GetInstance()) << i;
        }
        for (int i = 0; i < 2; ++i)
        {
            const auto& fields = *static_cast<Game::Rival*>(loaded[i]->GetInstance());
            EXPECT_EQ(i + 1, fields.m_Number);
            EXPECT_EQ(loaded[1 - i]->GetInstance(), static_cast<ScriptingObjectPtr>(fields.m_Other.Get())) << i;
        }
    }
}
