// Text assets, script assets, the script-assembly manager and the run-on-load
// manager written by the data writer and loaded by the persistent manager,
// in the layouts files of this player hold and in the script asset's old one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/Testing/MonoManagerStoredLayout.h"
#include "Runtime/Scripting/Testing/MonoManagerTestSupport.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace ScriptFileTest
{
    class Hero : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Hero, ZuvevEngine::MonoBehaviour)
    public:
        int32_t m_Health;
    };
    // A script whose field references another component of its class.
    class Link : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Link, ZuvevEngine::MonoBehaviour)
    public:
        ZuvevEngine::ObjectRef<Link> m_Next;
        int32_t m_Value;
    };
}
VU2RID_DESCRIBE(ScriptFileTest::Hero) { VU2RID_FIELD(m_Health); }
VU2RID_DESCRIBE(ScriptFileTest::Link)
{
    VU2RID_FIELD(m_Next);
    VU2RID_FIELD(m_Value);
}

namespace
{
    void RegisterScriptFileTestImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-FileTest.dll");
        Vu2Rid::RegisterClass<ScriptFileTest::Hero>(image, "Game", "Hero");
        Vu2Rid::RegisterClass<ScriptFileTest::Link>(image, "Game", "Link");
    }

    // The script asset's layout of version 1: an assembly identifier where
    // later versions store the assembly file name.
    struct MonoScriptDataVersion1
    {
        std::string name;
        int32_t executionOrder = 0;
        Hash128 propertiesHash;
        std::string className;
        std::string nameSpace;
        std::string assemblyIdentifier;
        bool isEditorScript = false;
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(name, "m_Name");
            transfer.Align();
            transfer.Transfer(executionOrder, "m_ExecutionOrder");
            transfer.Transfer(propertiesHash, "m_PropertiesHash");
            transfer.Transfer(className, "m_ClassName");
            transfer.Align();
            transfer.Transfer(nameSpace, "m_Namespace");
            transfer.Align();
            transfer.Transfer(assemblyIdentifier, "m_AssemblyIdentifier");
            transfer.Align();
            transfer.Transfer(isEditorScript, "m_IsEditorScript");
        }
    };

    Hash128 CountingHash()
    {
        Hash128 hash;
        for (int i = 0; i < 16; ++i)
            hash.hashData.u8[i] = (uint8_t)(i + 1);
        return hash;
    }

    int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at)
    {
        int32_t value;
        memcpy(&value, bytes.data() + at, sizeof(value));
        return value;
    }

    class ScriptingFilesTest : public MonoManagerTest
    {
    protected:
        void SetUp() override
        {
            RegisterTestImageOnce(RegisterScriptFileTestImage);
            MonoManagerTest::SetUp();
            char pattern[] = "/tmp/scriptfilesXXXXXX";
            ASSERT_NE(nullptr, mkdtemp(pattern));
            m_Folder = pattern;
            FileSystem::Start();
            InitializeAsyncReadManager();
            m_Persistent.reset(new PathNamePersistentManager(0, 2));
            m_Manager = &MakeMonoManager({"ZuvevEngine.dll", "Assembly-FileTest.dll"});
        }

        void TearDown() override
        {
            DestroyWritten();
            // Script assets first: they hand their caches back to the manager.
            for (int pass = 0; pass < 2; ++pass)
                for (const std::string& path : m_Paths)
                {
                    std::set<int> loaded;
                    m_Persistent->GetLoadedInstanceIDsAtPath(path, &loaded);
                    for (int id : loaded)
                        if (Object* object = Object::IDToPointer(id))
                            if ((pass == 0) == (dynamic_instanceID_cast_object<GameManager>(object) == nullptr))
                            {
                                if (GetManagerFromContext(ManagerContext::kMonoManager) == object)
                                    SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
                                DestroySingleObject(object);
                            }
                }
            MonoManagerTest::TearDown();
            m_Persistent.reset();
            CleanupAsyncReadManager();
            FileSystemEntry(m_Folder.c_str()).Delete(true);
            FileSystem::Shutdown();
        }

        template<class T>
        T& Make()
        {
            T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            object->Reset();
            m_Written.push_back(object);
            return *object;
        }

        void DestroyWritten()
        {
            for (Object* object : m_Written)
                DestroySingleObject(object);
            m_Written.clear();
        }

        // Writes the file and destroys what was written, so that it loads from the file.
        std::string Write(SerializedFileWriter& writer)
        {
            m_Paths.push_back(m_Folder + "/file" + std::to_string(m_Paths.size()));
            EXPECT_TRUE(writer.WriteToFile(m_Paths.back())) << writer.GetError();
            DestroyWritten();
            return m_Paths.back();
        }

        // The object at the local ID, loaded (and awakened) on first use.
        template<class T>
        T* Load(const std::string& path, int64_t localID)
        {
            return dynamic_instanceID_cast_object<T>(PPtr<Object>(m_Persistent->GetInstanceIDFromPathAndFileID(path, localID)).operator->());
        }

        MonoScript& MakeHeroScript()
        {
            MonoScript& script = Make<MonoScript>();
            script.SetName("Hero");
            script.InitializeAndRegisterScript("", "Hero", "Game", "Assembly-FileTest.dll", true);
            script.SetExecutionOrder(-5);
            return script;
        }

        std::string m_Folder;
        std::vector<std::string> m_Paths;
        std::vector<Object*> m_Written;
        std::unique_ptr<PathNamePersistentManager> m_Persistent;
        MonoManager* m_Manager = nullptr;
    };
}

TEST_F(ScriptingFilesTest, TextAndScriptAssets_LoadAsWritten_InEitherByteOrder)
{
    const std::string content("a\0\xff\xfe" "b\xc3", 6);
    const struct { int version; bool bigEndian; } cases[] = {{15, false}, {15, true}, {9, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.version) + (c.bigEndian ? " big-endian" : " little-endian"));
        TextAsset& text = Make<TextAsset>();
        text.SetName("Notes");
        text.SetScript(content);
        text.SetPathName("Assets/notes.bytes");
        MonoScript& script = MakeHeroScript();
        // The text asset's fields are no part of a script asset's data.
        script.SetScript("never written");
        script.SetPathName("never written");
        SerializedFileWriter writer(c.version, c.bigEndian);
        writer.AddObject(text, 1);
        writer.AddObject(script, 2);
        const std::string path = Write(writer);

        TextAsset* loadedText = Load<TextAsset>(path, 1);
        ASSERT_NE(nullptr, loadedText);
        EXPECT_STREQ("Notes", loadedText->GetName());
        EXPECT_EQ(content, loadedText->GetScript());
        EXPECT_EQ("Assets/notes.bytes", loadedText->GetPathName());

        MonoScript* loaded = Load<MonoScript>(path, 2);
        ASSERT_NE(nullptr, loaded);
        EXPECT_STREQ("Hero", loaded->GetName());
        EXPECT_EQ(-5, loaded->GetExecutionOrder());
        EXPECT_EQ("Hero", loaded->GetScriptClassName());
        EXPECT_EQ("Game", loaded->GetNameSpace());
        EXPECT_EQ("Assembly-FileTest.dll", loaded->GetAssemblyName());
        EXPECT_TRUE(loaded->IsEditorScript());
        EXPECT_EQ("", loaded->GetScript());
        EXPECT_EQ("", loaded->GetPathName());
        EXPECT_EQ(Vu2Rid::ClassOf<ScriptFileTest::Hero>(), loaded->GetClass()) << "awakened by the load: its class resolved";
    }
}

TEST_F(ScriptingFilesTest, ScriptAssetData_FollowsItsVersion4LayoutByteForByte)
{
    MonoScript& script = MakeHeroScript();
    SerializedFileWriter writer;
    writer.AddObject(script, 1);
    std::vector<uint8_t> file;
    ASSERT_TRUE(writer.WriteToMemory(file)) << writer.GetError();
    SerializedFilePtr opened;
    ASSERT_EQ(0, OpenSerializedFileInMemory(file, opened));
    const SerializedFile::ObjectInfo* info = opened->FindObject(1);
    ASSERT_NE(nullptr, info);
    const std::vector<uint8_t> data(file.begin() + info->byteStart, file.begin() + info->byteStart + info->byteSize);

    // m_Name "Hero" (4 + 4), m_ExecutionOrder (4), m_PropertiesHash (16 one-byte
    // fields), m_ClassName "Hero" (4 + 4), m_Namespace "Game" (4 + 4),
    // m_AssemblyName "Assembly-FileTest.dll" (4 + 21, padded to 28), and
    // m_IsEditorScript: one byte with nothing after it.
    ASSERT_EQ(8u + 4 + 16 + 8 + 8 + 28 + 1, data.size());
    EXPECT_EQ(4, Int32At(data, 0));
    EXPECT_EQ(-5, Int32At(data, 8));
    for (size_t at = 12; at < 28; ++at)
        EXPECT_EQ(0, data[at]) << "a script made at run time has a zero hash";
    EXPECT_EQ(4, Int32At(data, 28));
    EXPECT_EQ(0, memcmp(data.data() + 32, "Hero", 4));
    EXPECT_EQ(0, memcmp(data.data() + 40, "Game", 4));
    EXPECT_EQ(21, Int32At(data, 44));
    EXPECT_EQ(0, memcmp(data.data() + 48, "Assembly-FileTest.dll", 21));
    for (size_t at = 69; at < 72; ++at)
        EXPECT_EQ(0, data[at]) << "padding byte " << at;
    EXPECT_EQ(1, data[72]);
}

TEST_F(ScriptingFilesTest, OldScriptAssetData_LoadsWithItsAssemblyIdentifierConverted)
{
    const struct { const char* identifier; const char* assemblyName; const char* nameSpace; } cases[] = {
        {"Zuvev Engine Special", "ZuvevEngine.dll", "ZuvevEngine"},
        {"MyScripts", "Assembly - MyScripts.dll", "Game"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.identifier);
        MonoScriptDataVersion1 stored;
        stored.name = "Hero";
        stored.executionOrder = 12;
        stored.propertiesHash = CountingHash();
        stored.className = "Hero";
        stored.nameSpace = "Game";
        stored.assemblyIdentifier = c.identifier;
        SerializedFileWriter writer;
        writer.AddStoredLayout(stored, "MonoScript", MonoScript::GetClassIDStatic(), 1);
        const std::string path = Write(writer);

        MonoScript* loaded = Load<MonoScript>(path, 1);
        ASSERT_NE(nullptr, loaded);
        EXPECT_EQ(c.assemblyName, loaded->GetAssemblyName());
        EXPECT_EQ(c.nameSpace, loaded->GetNameSpace());
        EXPECT_EQ("Hero", loaded->GetScriptClassName());
        EXPECT_EQ(12, loaded->GetExecutionOrder());
        EXPECT_EQ(CountingHash(), loaded->GetPropertiesHash());
        EXPECT_FALSE(loaded->IsEditorScript());
    }
}

TEST_F(ScriptingFilesTest, ALoadedManager_ListsItsScriptsOnce_AndFindsThemByNameFromTheFile)
{
    // This test's manager comes from the file; the fixture's goes.
    SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;

    StoredMonoManager stored;
    stored.scripts = {{0, 2}, {0, 3}, {0, 2}};
    stored.assemblyNames = {"ZuvevEngine.dll", "Assembly-FileTest.dll"};
    MonoScript& hero = MakeHeroScript();
    MonoScript& villain = Make<MonoScript>();
    villain.InitializeAndRegisterScript("", "Villain", "", "Assembly-FileTest.dll", false);
    SerializedFileWriter writer;
    writer.AddStoredLayout(stored, "MonoManager", MonoManager::GetClassIDStatic(), 1);
    writer.AddObject(hero, 2);
    writer.AddObject(villain, 3);
    const std::string path = Write(writer);

    MonoManager* manager = Load<MonoManager>(path, 1);
    ASSERT_NE(nullptr, manager);
    SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
    EXPECT_EQ(2u, manager->GetScripts().size()) << "the second reference to one script folds";
    ASSERT_EQ(2u, manager->GetAssemblyCount());
    EXPECT_NE(nullptr, manager->GetImageFromAssemblyIndex(1)) << "awakened by the load: its assemblies open";

    MonoScript* found = MonoScriptManager::FindRuntimeScript("Hero");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(m_Persistent->GetInstanceIDFromPathAndFileID(path, 2), found->GetInstanceID());
    EXPECT_EQ(Vu2Rid::ClassOf<ScriptFileTest::Hero>(), found->GetClass());
    EXPECT_EQ(found, MonoScriptManager::FindRuntimeScript(Vu2Rid::ClassOf<ScriptFileTest::Hero>()));
    MonoScript* villainFound = MonoScriptManager::FindRuntimeScript("Villain");
    ASSERT_NE(nullptr, villainFound);
    EXPECT_EQ(kScriptTypeScriptMissing, villainFound->GetScriptType());
}

// A batch load binds every script component to its script, wherever the
// script asset is stored: here after the components that name it.
TEST_F(ScriptingFilesTest, ScriptComponentsStoredBeforeTheirScript_LoadBoundWithTheirFields)
{
    MonoScript& hero = Make<MonoScript>();
    hero.InitializeAndRegisterScript("", "Hero", "Game", "Assembly-FileTest.dll", false);
    hero.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    SerializedFileWriter writer;
    for (int32_t i = 0; i < 3; ++i)
    {
        ::MonoBehaviour& behaviour = Make<::MonoBehaviour>();
        behaviour.SetScript(PPtr<MonoScript>(&hero));
        ASSERT_NE(nullptr, behaviour.GetInstance());
        static_cast<ScriptFileTest::Hero*>(behaviour.GetInstance())->m_Health = 10 + i;
        writer.AddObject(behaviour, 1 + i);
    }
    writer.AddObject(hero, 4);
    const std::string path = Write(writer);

    LogCapture log;
    ASSERT_EQ(0, m_Persistent->LoadFileCompletely(path));
    const int scriptID = m_Persistent->GetInstanceIDFromPathAndFileID(path, 4);
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        auto* behaviour = dynamic_instanceID_cast_object<::MonoBehaviour>(Object::IDToPointer(m_Persistent->GetInstanceIDFromPathAndFileID(path, 1 + i)));
        ASSERT_NE(nullptr, behaviour);
        EXPECT_EQ(scriptID, behaviour->GetScript().GetInstanceID());
        ASSERT_NE(nullptr, behaviour->GetInstance()) << "bound to its script";
        EXPECT_EQ(10 + i, static_cast<ScriptFileTest::Hero*>(behaviour->GetInstance())->m_Health);
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

// A script component's reference to another script component of its file
// resolves to that component's script object, whichever of the two the file
// stores first, in a file's batch and in a scene's load; a file of version 10
// has no script table, so its components' scripts come from their stored trees.
TEST_F(ScriptingFilesTest, AReferenceBetweenScriptComponents_ResolvesWhicheverTheFileStoresFirst)
{
    const struct { const char* what; bool referencedFirst; bool asScene; } orders[] = {
        {"referenced stored first, file batch", true, false},
        {"referenced stored after, file batch", false, false},
        {"referenced stored first, scene load", true, true},
        {"referenced stored after, scene load", false, true},
    };
    for (int version : {static_cast<int>(kSerializedFileNewestVersion), 10})
        for (const auto& c : orders)
        {
            SCOPED_TRACE(std::string(c.what) + ", version " + std::to_string(version));
            MonoScript& script = Make<MonoScript>();
            script.InitializeAndRegisterScript("", "Link", "Game", "Assembly-FileTest.dll", false);
            script.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            ::MonoBehaviour* written[2] = {&Make<::MonoBehaviour>(), &Make<::MonoBehaviour>()};  // referring, referenced
            for (int i = 0; i < 2; ++i)
            {
                written[i]->SetScript(PPtr<MonoScript>(&script));
                ASSERT_NE(nullptr, written[i]->GetInstance());
                static_cast<ScriptFileTest::Link*>(written[i]->GetInstance())->m_Value = 1 + i;
            }
            static_cast<ScriptFileTest::Link*>(written[0]->GetInstance())->m_Next = static_cast<ScriptFileTest::Link*>(written[1]->GetInstance());
            const int64_t localIDs[2] = {c.referencedFirst ? 2 : 1, c.referencedFirst ? 1 : 2};
            SerializedFileWriter writer(version);
            writer.AddObject(*written[c.referencedFirst ? 1 : 0], 1);
            writer.AddObject(*written[c.referencedFirst ? 0 : 1], 2);
            writer.AddObject(script, 3);
            const std::string path = Write(writer);

            // A scene's objects get instance IDs of its own range, which the load hands back.
            int64_t fileIDs[] = {1, 2, 3};
            int instanceIDs[3] = {};
            LogCapture log;
            if (c.asScene)
            {
                LoadProgress progress;
                m_Persistent->Lock();
                ASSERT_EQ(0, m_Persistent->LoadFileCompletelyThreaded(path, fileIDs, instanceIDs, 3, true, progress));
                m_Persistent->Unlock();
                m_Persistent->IntegrateAllThreadedObjects();
            }
            else
            {
                ASSERT_EQ(0, m_Persistent->LoadFileCompletely(path));
                for (int i = 0; i < 3; ++i)
                    instanceIDs[i] = m_Persistent->GetInstanceIDFromPathAndFileID(path, fileIDs[i]);
            }
            EXPECT_TRUE(log.Entries().empty()) << log.Text();
            ScriptFileTest::Link* loaded[2] = {};
            for (int i = 0; i < 2; ++i)
            {
                auto* behaviour = dynamic_instanceID_cast_object<::MonoBehaviour>(Object::IDToPointer(instanceIDs[localIDs[i] - 1]));
                ASSERT_NE(nullptr, behaviour);
                ASSERT_NE(nullptr, behaviour->GetInstance()) << "bound to its script";
                loaded[i] = static_cast<ScriptFileTest::Link*>(behaviour->GetInstance());
                EXPECT_EQ(1 + i, loaded[i]->m_Value);
            }
            EXPECT_TRUE(static_cast<bool>(loaded[0]->m_Next)) << "the reference reads as a live component, not as null";
            EXPECT_EQ(loaded[1], loaded[0]->m_Next.Get());
        }
}

TEST_F(ScriptingFilesTest, RunOnLoadLists_LoadAsWritten)
{
    typedef RuntimeInitializeOnLoadManager Manager;
    Manager& written = Make<Manager>();
    written.m_AssemblyNames = {"Assembly-FileTest.dll"};
    written.m_NamespaceNames = {"", "Game"};
    Manager::ClassInfo info;
    info.m_NamespaceIndex = 1;
    info.m_ClassName = "Boot";
    info.m_NumOfMethods = 2;
    info.m_IsZuvevClass = true;
    written.m_ClassInfos = {info};
    Manager::ClassMethodInfo first, second;
    first.m_MethodName = "Early";
    second.m_MethodName = "Late";
    second.m_OrderNumber = 7;
    written.m_ClassMethodInfos = {first, second};
    written.m_BeforeZuvevMethodExecutionOrders = {0};
    written.m_AfterZuvevMethodExecutionOrders = {1};
    written.m_BeforeMethodExecutionOrders = {1, 0};
    SerializedFileWriter writer(15, true);
    writer.AddObject(written, 1);
    const std::string path = Write(writer);

    Manager* loaded = Load<Manager>(path, 1);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(std::vector<std::string>{"Assembly-FileTest.dll"}, loaded->m_AssemblyNames);
    EXPECT_EQ((std::vector<std::string>{"", "Game"}), loaded->m_NamespaceNames);
    ASSERT_EQ(1u, loaded->m_ClassInfos.size());
    EXPECT_EQ(1, loaded->m_ClassInfos[0].m_NamespaceIndex);
    EXPECT_EQ("Boot", loaded->m_ClassInfos[0].m_ClassName);
    EXPECT_EQ(2, loaded->m_ClassInfos[0].m_NumOfMethods);
    EXPECT_TRUE(loaded->m_ClassInfos[0].m_IsZuvevClass);
    ASSERT_EQ(2u, loaded->m_ClassMethodInfos.size());
    EXPECT_EQ("Late", loaded->m_ClassMethodInfos[1].m_MethodName);
    EXPECT_EQ(7, loaded->m_ClassMethodInfos[1].m_OrderNumber);
    EXPECT_EQ(std::vector<int32_t>{0}, loaded->m_BeforeZuvevMethodExecutionOrders);
    EXPECT_EQ(std::vector<int32_t>{1}, loaded->m_AfterZuvevMethodExecutionOrders);
    EXPECT_EQ((std::vector<int32_t>{1, 0}), loaded->m_BeforeMethodExecutionOrders);
    EXPECT_TRUE(loaded->m_AfterMethodExecutionOrders.empty());
}
