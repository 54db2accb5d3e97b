#include "Runtime/AssetBundles/AssetBundleManager.h"

#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AssetBundleTestSupport.h"
#include "Runtime/AssetBundles/AssetBundleUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"

namespace
{
class AssetBundleManagerTest : public AssetBundleTest
{
protected:
    void TearDown() override
    {
        for (AssetBundle* bundle : m_Registered)
            GetAssetBundleManager().UnloadAssetBundle(bundle);
        m_Registered.clear();
        AssetBundleTest::TearDown();
    }

    AssetBundle* MakeRegisteredBundle(const char* name, std::vector<const char*> scenes = {})
    {
        AssetBundle* bundle = MakeBundle();
        bundle->m_AssetBundleName.assign(name, kMemDefault);
        bundle->m_IsStreamedSceneAssetBundle = !scenes.empty();
        for (const char* scene : scenes)
            Add(*bundle, scene, Info(0));
        GetAssetBundleManager().RegisterAssetBundle(bundle);
        m_Registered.push_back(bundle);
        return bundle;
    }

    // Objects with local IDs 1.. in a file, stored under the given class IDs; their instance IDs.
    std::vector<int> WriteObjects(const std::string& name, const std::vector<int>& classIDs)
    {
        SerializedFileWriter writer;
        std::vector<std::unique_ptr<PersistentTestObject> > objects;
        for (size_t i = 0; i < classIDs.size(); ++i)
        {
            objects.emplace_back(new PersistentTestObject(kMemBaseObject, kCreateObjectDefault));
            SerializedFileWriter::ObjectOptions options;
            options.classID = classIDs[i];
            writer.AddObject(*objects.back(), (int64_t)i + 1, options);
        }
        const std::string path = PathIn(name);
        EXPECT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        std::vector<int> ids;
        for (size_t i = 0; i < classIDs.size(); ++i)
            ids.push_back(m_Persistent->GetInstanceIDFromPathAndFileID(path, (int64_t)i + 1));
        return ids;
    }

    static std::vector<int> Collect(const std::vector<ConstantString>& names, std::vector<int> ids, bool scriptsOnly)
    {
        dynamic_array<int> list;
        for (int id : ids)
            list.push_back(id);
        GetAssetBundleManager().CollectPreloadData(names, list, scriptsOnly);
        return std::vector<int>(list.begin(), list.end());
    }

    static std::vector<ConstantString> Names(std::vector<const char*> texts)
    {
        std::vector<ConstantString> names;
        for (const char* text : texts)
            names.emplace_back(text, kMemDefault);
        return names;
    }

    std::vector<AssetBundle*> m_Registered;
};
}

TEST_F(AssetBundleManagerTest, NameMap_UnregisteringAnOlderBundleKeepsTheNewerOneFindable)
{
    AssetBundle* first = MakeRegisteredBundle("ui");
    AssetBundle* second = MakeRegisteredBundle("ui");
    EXPECT_EQ(second, GetAssetBundleManager().FindAssetBundle("ui"));
    GetAssetBundleManager().UnloadAssetBundle(first);
    EXPECT_EQ(second, GetAssetBundleManager().FindAssetBundle("ui"));
    GetAssetBundleManager().UnloadAssetBundle(second);
    EXPECT_EQ(nullptr, GetAssetBundleManager().FindAssetBundle("ui"));
    EXPECT_EQ(nullptr, GetAssetBundleManager().FindAssetBundle(""));
}

TEST_F(AssetBundleManagerTest, SceneMap_ADuplicateSceneWarnsOnceAndStaysWithTheFirstBundle)
{
    const std::string archive = PathIn("levels.rodov3i");
    ASSERT_TRUE(WriteArchive(archive, { { "CAB-1234", { 1, 2, 3 } } }));
    ArchiveStorageReader* reader = new (kMemFile, 16, __FILE__, __LINE__) ArchiveStorageReader();
    ASSERT_EQ(0, reader->Initialize(archive.c_str()));
    reader->MakeStorageUnused();

    LogCapture log;
    AssetBundle* first = MakeRegisteredBundle("first", { "assets/levels/Level1.zuvev", "assets/levels/Level2.zuvev" });
    first->SetArchiveReader(reader);
    AssetBundle* second = MakeRegisteredBundle("second", { "assets/other/Level1.zuvev" });
    EXPECT_EQ(1u, log.Count("Level 'Level1' is already registered with another AssetBundle"));
    EXPECT_EQ(1u, log.Entries().size());

    EXPECT_EQ("archive:/CAB-1234/BuildPlayer-Level1", GetAssetBundleManager().GetAssetBundleScenePath("Level1"));
    EXPECT_EQ("archive:/CAB-1234/BuildPlayer-Level2", GetAssetBundleManager().GetAssetBundleScenePath("Level2"));
    GetAssetBundleManager().UnloadAssetBundle(second);
    EXPECT_EQ("archive:/CAB-1234/BuildPlayer-Level1", GetAssetBundleManager().GetAssetBundleScenePath("Level1"));
    EXPECT_EQ("", GetAssetBundleManager().GetAssetBundleScenePath("Level3"));
    first->SetArchiveReader(nullptr);
    EXPECT_EQ("", GetAssetBundleManager().GetAssetBundleScenePath("Level1")) << "no reader, no path";
    GetAssetBundleManager().UnloadAssetBundle(first);
    first->SetArchiveReader(reader);
    EXPECT_EQ("", GetAssetBundleManager().GetAssetBundleScenePath("Level1"));
    first->SetArchiveReader(nullptr);
    reader->Release(kMemFile);
}

TEST_F(AssetBundleManagerTest, Prefixes)
{
    struct Case
    {
        const char* path;
        const char* prefix;
    } cases[] = {
        { "BuildPlayer-Level1.sharedAssets", "BuildPlayer-Level1/" },
        { "BuildPlayer-Level1", "BuildPlayer-Level1/" },
        { "CAB-1234", "CAB-1234/" },
        { "CAB-1234.resS", "CAB-1234.resS/" },
        { "CustomAssetBundle-9", "CustomAssetBundle-9/" },
        { "level0", "" },
        { "cab-1234", "" },
        { "", "" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.prefix, GetAssetBundlePrefix(c.path)) << c.path;
        EXPECT_EQ(std::string("archive:/") + c.prefix, GetAbsoluteAssetBundlePrefix(c.path)) << c.path;
    }
}

TEST_F(AssetBundleManagerTest, CollectPreloadData_SortsScriptsFirstThenByFileAndLocalID)
{
    const std::vector<int> a = WriteObjects("a", { 290, 115, 290, 115 });
    const std::vector<int> b = WriteObjects("b", { 115, 290 });
    EXPECT_EQ((std::vector<int>{ a[1], a[3], b[0], a[0], a[2], b[1] }), Collect({}, { b[1], a[2], b[0], a[3], a[0], a[1] }, false));
    EXPECT_EQ((std::vector<int>{ a[1], a[3], b[0] }), Collect({}, { b[1], a[2], b[0], a[3], a[0], a[1] }, true));
    EXPECT_TRUE(Collect({}, {}, false).empty());
    EXPECT_TRUE(Collect(Names({ "main" }), {}, false).empty());
}

TEST_F(AssetBundleManagerTest, CollectPreloadData_FollowsSlicesThroughTheNamedBundlesAndTheirDependencies)
{
    const std::vector<int> ids = WriteObjects("objects", { 290, 290, 115, 290, 290, 290 });
    AssetBundle* main = MakeRegisteredBundle("main");
    main->m_Dependencies = Names({ "missing", "dep" });
    main->m_PreloadTable.push_back(PPtr<Object>(ids[1]));
    main->m_PreloadTable.push_back(PPtr<Object>(ids[3]));
    Add(*main, "assets/root", Info(ids[0], 0, 2));
    AssetBundle* dep = MakeRegisteredBundle("dep");
    dep->m_PreloadTable.push_back(PPtr<Object>(ids[2]));
    dep->m_PreloadTable.push_back(PPtr<Object>(ids[0]));
    Add(*dep, "assets/shared", Info(ids[3], 0, 2));
    AssetBundle* unrelated = MakeRegisteredBundle("unrelated");
    unrelated->m_PreloadTable.push_back(PPtr<Object>(ids[5]));
    Add(*unrelated, "assets/x", Info(ids[1], 0, 1));

    EXPECT_EQ((std::vector<int>{ ids[2], ids[0], ids[1], ids[3] }), Collect(Names({ "nothing", "main" }), { ids[0] }, false));
    EXPECT_EQ((std::vector<int>{ ids[2] }), Collect(Names({ "main" }), { ids[0] }, true));
    EXPECT_EQ((std::vector<int>{ ids[4] }), Collect(Names({ "main" }), { ids[4] }, false)) << "an ID without an entry is kept alone";
}

TEST_F(AssetBundleManagerTest, CollectPreloadData_FollowsAChainOfSlicesDeeperThanTheLoadingThreadsStack)
{
    // A bundle that lists itself as a dependency, each entry preloading the next entry's asset.
    const int kLength = 3000;
    const int kFirstID = 1000000;
    AssetBundle* chain = MakeRegisteredBundle("chain");
    chain->m_Dependencies = Names({ "chain" });
    for (int i = 0; i < kLength; ++i)
    {
        chain->m_PreloadTable.push_back(PPtr<Object>(kFirstID + 2 * (i + 1)));
        Add(*chain, Format("assets/%05d", i).c_str(), Info(kFirstID + 2 * i, i, 1));
    }
    struct Run
    {
        std::vector<ConstantString> names;
        std::vector<int> ids;
    } run{ Names({ "chain" }), {} };
    Thread loading;
    loading.Run(
        [](void* data) -> void* {
            Run& run = *static_cast<Run*>(data);
            run.ids = Collect(run.names, { kFirstID }, false);
            return nullptr;
        },
        &run, PreloadManager::kLoadingThreadStackSize);
    loading.WaitForExit();
    std::set<int> expected;
    for (int i = 0; i <= kLength; ++i)
        expected.insert(kFirstID + 2 * i);
    EXPECT_EQ(expected, std::set<int>(run.ids.begin(), run.ids.end()));
    EXPECT_EQ(expected.size(), run.ids.size());
}

TEST_F(AssetBundleManagerTest, LoadByName_ReturnsTheFirstEntryOfTheRequestedClass)
{
    PersistentTestObject* record = Make<PersistentTestObject>();
    DereferencingTestObject* other = Make<DereferencingTestObject>();
    PersistentTestObject* second = Make<PersistentTestObject>();
    AssetBundle* bundle = MakeBundle();
    Add(*bundle, "assets/thing.png", Info(other->GetInstanceID()));
    Add(*bundle, "assets/thing.prefab", Info(record->GetInstanceID()));
    Add(*bundle, "assets/thing.txt", Info(second->GetInstanceID()));
    Add(*bundle, "assets/gone.prefab", Info(123456));
    bundle->BuildNameContainerFromPathContainer();

    ScriptingClassPtr recordClass = AssetBundleTestClasses::Record();
    EXPECT_EQ(record, LoadNamedObjectFromAssetBundle(*bundle, "thing", recordClass));
    EXPECT_EQ(other, LoadNamedObjectFromAssetBundle(*bundle, "thing", AssetBundleTestClasses::AnyObject())) << "every object derives from Object";
    EXPECT_EQ(nullptr, LoadNamedObjectFromAssetBundle(*bundle, "gone", AssetBundleTestClasses::AnyObject()));
    EXPECT_EQ(nullptr, LoadNamedObjectFromAssetBundle(*bundle, "thing", nullptr));

    dynamic_array<Object*> all;
    LoadAssetWithSubAssetFromAssetBundle(*bundle, "", recordClass, all);
    EXPECT_EQ((std::vector<Object*>{ record, second }), std::vector<Object*>(all.begin(), all.end()));
    all.clear();
    LoadAssetWithSubAssetFromAssetBundle(*bundle, "thing.png", recordClass, all);
    EXPECT_TRUE(all.empty());
}

TEST_F(AssetBundleManagerTest, CompatibilityTests_GiveTheirTexts)
{
    AssetBundle* bundle = MakeBundle();
    std::string error;
    EXPECT_TRUE(TestAssetBundleCompatibility(*bundle, "http://host/a.rodov3i", error));
    EXPECT_TRUE(error.empty());
    bundle->m_RuntimeCompatibility = 0;
    EXPECT_FALSE(TestAssetBundleCompatibility(*bundle, "http://host/a.rodov3i", error));
    EXPECT_EQ("The AssetBundle 'http://host/a.rodov3i' could not be loaded because it is not compatible with this newer version of the Zuvev "
              "runtime. Rebuild the AssetBundle to fix this error.",
              error);

    BuildSettings* settings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    m_Made.push_back(settings);
    SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);
    const Hash128 classHash(11, 12), scriptID(21, 22), scriptHash(31, 32);
    settings->runtimeClassHashes.insert_one(PersistentTestObject::GetClassIDStatic(), classHash);
    settings->scriptHashes.insert_one(scriptID, scriptHash);

    struct Case
    {
        bool typeTrees;
        Hash128 classHash;
        Hash128 scriptHash;
        const char* error;
    } cases[] = {
        { true, Hash128(1, 1), Hash128(1, 1), nullptr },
        { false, classHash, scriptHash, nullptr },
        { false, Hash128(1, 1), scriptHash, "contains run-time classes of incompatible version" },
        { false, classHash, Hash128(1, 1), "references scripts that are not compatible with the currently loaded ones" },
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SerializedFileWriter writer;
        writer.SetTypeTrees(c.typeTrees);
        PersistentTestObject native(kMemBaseObject, kCreateObjectDefault), script(kMemBaseObject, kCreateObjectDefault);
        SerializedFileWriter::ObjectOptions nativeOptions, scriptOptions;
        nativeOptions.classID = PersistentTestObject::GetClassIDStatic();
        nativeOptions.typeHash = c.classHash;
        scriptOptions.typeID = -1;
        scriptOptions.scriptID = scriptID;
        scriptOptions.typeHash = c.scriptHash;
        writer.AddObject(native, 1, nativeOptions);
        writer.AddObject(script, 2, scriptOptions);
        const std::string path = PathIn("file" + std::to_string(index++));
        ASSERT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        error.clear();
        m_Persistent->Lock();
        const bool compatible = TestAssetBundleCompatibility(path, "b", error);
        m_Persistent->Unlock();
        EXPECT_EQ(c.error == nullptr, compatible) << index << error;
        if (c.error != nullptr)
        {
            EXPECT_NE(std::string::npos, error.find(c.error)) << error;
            EXPECT_EQ(0u, error.find("The AssetBundle 'b' could not be loaded because it ")) << error;
            EXPECT_NE(std::string::npos, error.find("Rebuild the AssetBundle to fix this error.")) << error;
        }
    }
    SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
}
