#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <thread>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

namespace
{
class PersistentManagerTest : public FileSystemTestFixture
{
protected:
    void SetUp() override
    {
        FileSystemTestFixture::SetUp();
        InitializeAsyncReadManager();
        EnsurePersistentTestClassesRegistered();
        WakeLog().clear();
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }

    void TearDown() override
    {
        UnloadObjectsLoadedBy(Manager());
        m_Manager.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    PersistentManager& Manager() { return *m_Manager; }

    // Objects to write: made as run-time objects, destroyed again after the write.
    PersistentTestObject* NewRecord(const char* name, std::vector<int32_t> values = {})
    {
        PersistentTestObject* object = MakeRegistered<PersistentTestObject>();
        object->m_Name = name;
        object->m_Values.assign(values.data(), values.data() + values.size());
        m_Written.push_back(object);
        return object;
    }

    // Writes the writer's file into the temporary folder and destroys the written objects.
    std::string Write(SerializedFileWriter& writer, const std::string& name)
    {
        const std::string path = PathIn(name);
        EXPECT_TRUE(writer.WriteToFile(path)) << writer.GetError();
        for (Object* object : m_Written)
            DestroySingleObject(object);
        m_Written.clear();
        return path;
    }

    template<class T = PersistentTestObject>
    T* Loaded(int instanceID)
    {
        return dynamic_cast<T*>(Object::IDToPointer(instanceID));
    }

    std::vector<Object*> m_Written;

    std::unique_ptr<PathNamePersistentManager> m_Manager;
};
}

// ---------------------------------------------------------------- file table and IDs

TEST_F(PersistentManagerTest, InstanceIDs_FirstAre2And4_AndFrom10002OnceTheManagersAreLoaded)
{
    EXPECT_EQ(2, Manager().GetInstanceIDFromPathAndFileID("globalgamemanagers", 1));
    EXPECT_EQ(4, Manager().GetInstanceIDFromPathAndFileID("globalgamemanagers", 2));
    EXPECT_EQ(2, Manager().GetInstanceIDFromPathAndFileID("globalgamemanagers", 1)) << "one address, one ID";

    const int lastRunTimeID = AllocateNextLowestInstanceID();
    Manager().DoneLoadingManagers();
    EXPECT_EQ(10002, Manager().GetInstanceIDFromPathAndFileID("level0", 1));

    // The object model's run-time IDs move below -10000 with them.
    Object* object = MakeRegistered<PersistentTestObject>();
    EXPECT_EQ(lastRunTimeID > -10000 ? -10002 : lastRunTimeID - 2, object->GetInstanceID());
    DestroySingleObject(object);

    // Above 10000 already: the floor changes nothing.
    Manager().DoneLoadingManagers();
    EXPECT_EQ(10004, Manager().GetInstanceIDFromPathAndFileID("level0", 2));
}

TEST_F(PersistentManagerTest, Paths_ThatDifferOnlyInCase_AreOneFileIndex_KeepingTheFirstSpelling)
{
    const int id = Manager().GetInstanceIDFromPathAndFileID("Assets/Level0", 7);
    EXPECT_EQ(id, Manager().GetInstanceIDFromPathAndFileID("assets/LEVEL0", 7));
    EXPECT_NE(id, Manager().GetInstanceIDFromPathAndFileID("assets/level1", 7));

    SerializedObjectIdentifier address;
    ASSERT_TRUE(Manager().InstanceIDToSerializedObjectIdentifier(id, address));
    EXPECT_EQ(7, address.localIdentifierInFile);
    EXPECT_EQ(address.serializedFileIndex, Manager().InsertPathNameInternal("ASSETS/level0", false));
    EXPECT_EQ("Assets/Level0", Manager().PathIDToPathNameInternal(address.serializedFileIndex));
    EXPECT_EQ(-1, Manager().InsertPathNameInternal("never/seen", false));
}

TEST_F(PersistentManagerTest, RemoveObjectsFromPath_ForgetsTheFilesIDs_AndRefusesAPathNeverSeen)
{
    EXPECT_FALSE(Manager().RemoveObjectsFromPath("never/seen"));
    EXPECT_EQ(-1, Manager().InsertPathNameInternal("never/seen", false)) << "the refused path is not added";

    const int a = Manager().GetInstanceIDFromPathAndFileID("a", 1);
    const int b = Manager().GetInstanceIDFromPathAndFileID("b", 1);
    EXPECT_TRUE(Manager().RemoveObjectsFromPath("A"));

    SerializedObjectIdentifier address;
    EXPECT_FALSE(Manager().InstanceIDToSerializedObjectIdentifier(a, address));
    EXPECT_EQ(-1, address.serializedFileIndex);
    EXPECT_TRUE(Manager().InstanceIDToSerializedObjectIdentifier(b, address));
    EXPECT_GT(Manager().GetInstanceIDFromPathAndFileID("a", 1), b) << "the address gets a new ID";
}

TEST_F(PersistentManagerTest, MakeObjectUnpersistent_ForgetsTheAddressOfAnIDWithoutObject)
{
    const int id = Manager().GetInstanceIDFromPathAndFileID("a", 3);
    Manager().MakeObjectUnpersistent(id, kDontDestroyFromFile);
    SerializedObjectIdentifier address;
    EXPECT_FALSE(Manager().InstanceIDToSerializedObjectIdentifier(id, address));
    EXPECT_NE(id, Manager().GetInstanceIDFromPathAndFileID("a", 3));
}

TEST_F(PersistentManagerTest, SetPathRemap_FirstTargetWinsWithoutRegardToCase_AndAnEmptyTargetRemoves)
{
    Manager().SetPathRemap("Library/Zuvev Default Resources", "/data/one");
    Manager().SetPathRemap("library/zuvev default resources", "/data/two");
    EXPECT_EQ("/data/one", Manager().RemapToAbsolutePath("LIBRARY/zuvev default resources"));

    Manager().SetPathRemap("library/ZUVEV default resources", "");
    EXPECT_EQ(PathToAbsolutePath("library/zuvev default resources"), Manager().RemapToAbsolutePath("library/zuvev default resources"));
}

TEST_F(PersistentManagerTest, ReadSideConversion_NullAndUnlistedReferences_ReadAsZero)
{
    const int fileIndex = Manager().InsertPathNameInternal("scene", true);
    struct Case
    {
        int32_t localFileIndex;
        int64_t localID;
        bool resolves;
    };
    const Case cases[] = {
        { 0, 5, true },        // the file itself
        { 0, 0, false },       // null, whatever the file index
        { 3, 0, false },
        { 1, 5, false },       // an external the file does not list
        { -1, 5, false },
        { INT32_MAX, 5, false },
    };
    for (const Case& c : cases)
    {
        LocalSerializedObjectIdentifier local;
        local.localSerializedFileIndex = c.localFileIndex;
        local.localIdentifierInFile = c.localID;
        int instanceID = -7;
        Manager().LocalSerializedObjectIdentifierToInstanceIDInternal(fileIndex, local, instanceID);
        EXPECT_EQ(c.resolves, instanceID != 0) << c.localFileIndex << "/" << c.localID;
    }
}

TEST_F(PersistentManagerTest, GetLoadErrorMessageFromPath_AMissingFile_GivesNoMessage)
{
    EXPECT_EQ("", Manager().GetLoadErrorMessageFromPath(PathIn("missing")));
    EXPECT_EQ(-1, Manager().GetClassIDFromPathAndFileID(PathIn("missing"), 1));
    EXPECT_FALSE(Manager().IsStreamLoaded(PathIn("missing")));
}

TEST_F(PersistentManagerTest, UnloadNonDirtyStreams_WithNothingOpen_PrintsItsConsoleLine)
{
    LogCapture log;
    Manager().UnloadNonDirtyStreams();
    EXPECT_TRUE(log.Contains("Unloading 0 Unused Serialized files (Serialized files now loaded: 0)")) << log.Text();
}

// ---------------------------------------------------------------- scene ranges

TEST(RemapperSceneRange, LocalIDs1_2And5_GiveBasePlus2_4And10_AndNothingOutsideTheRange)
{
    Remapper remapper;
    EXPECT_EQ(2, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(0, 1)));
    ASSERT_TRUE(remapper.SetPreallocatedRange(3, 5));
    const int base = remapper.GetPreallocatedIDBase();
    EXPECT_EQ(4, base);
    EXPECT_EQ(base + 10, remapper.m_HighestMemoryID);
    EXPECT_EQ(base + 2, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(3, 1)));
    EXPECT_EQ(base + 4, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(3, 2)));
    EXPECT_EQ(base + 10, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(3, 5)));

    // A reference past the file's highest ID, below 1, or whose low half alone
    // would land in the range names no object of the file.
    EXPECT_EQ(0, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(3, 6)));
    EXPECT_EQ(0, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(3, -1)));
    EXPECT_EQ(0, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(3, 0x100000001LL)));

    SerializedObjectIdentifier address;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(base + 10, address));
    EXPECT_EQ(SerializedObjectIdentifier(3, 5), address);
    EXPECT_EQ(base + 12, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(4, 1))) << "other files count on";

    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(base + 10, address));
}

TEST(RemapperIDs, DenseSparseAndHashedLocalIDs_KeepTheirIDs_ThroughRemovalAndASceneRangeOverTheSameFile)
{
    Remapper remapper;
    const int64_t locals[] = { 1, 2, 3, 500, 0x7FFFFFFFFFFFLL, -7, 0, 4 };
    std::map<int64_t, int> given;
    for (int round = 0; round < 2; ++round)
        for (int64_t local : locals)
        {
            const int id = remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, local));
            if (round == 0)
                given[local] = id;
            EXPECT_EQ(given[local], id) << local;
            SerializedObjectIdentifier address;
            ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(id, address));
            EXPECT_EQ(SerializedObjectIdentifier(1, local), address);
        }
    EXPECT_EQ(16, remapper.m_HighestMemoryID) << "one ID for each of the eight addresses";

    SerializedObjectIdentifier address;
    EXPECT_EQ(given[2], remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, 2)));
    remapper.Remove(given[2]);
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(given[2], address)) << "the last answer is forgotten too";
    const int renewed = remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, 2));
    EXPECT_EQ(18, renewed) << "a removed address gets a new ID";

    // While the file is read as a scene its addresses take the range's IDs,
    // and afterwards the IDs they had before.
    ASSERT_TRUE(remapper.SetPreallocatedRange(1, 4));
    EXPECT_EQ(remapper.GetPreallocatedIDBase() + 2, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, 1)));
    remapper.ClearPreallocatedRange();
    EXPECT_EQ(given[1], remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, 1)));
    EXPECT_EQ(0, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(-1, 1)));

    std::vector<int> removed;
    remapper.RemoveCompletePathID(1, removed);
    EXPECT_EQ(8u, removed.size());
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(given[1], address));
    EXPECT_GT(remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, 1)), renewed) << "the file's IDs are forgotten";
}

TEST(RemapperSceneRange, ARangePastThePositiveIDs_IsRefusedAndChangesNothing)
{
    Remapper remapper;
    remapper.m_HighestMemoryID = 0x7FFF0000;
    EXPECT_FALSE(remapper.SetPreallocatedRange(1, 0x10000));
    EXPECT_FALSE(remapper.SetPreallocatedRange(1, INT64_MAX));
    EXPECT_EQ(0x7FFF0000, remapper.m_HighestMemoryID);
    EXPECT_EQ(0x7FFF0002, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(1, 1)));
    EXPECT_TRUE(remapper.SetPreallocatedRange(2, (0x7FFFFFFE - 0x7FFF0004) / 2));
    EXPECT_EQ(0x7FFFFFFE, remapper.m_HighestMemoryID);
    remapper.ClearPreallocatedRange();

    LogCapture log;
    EXPECT_EQ(0, remapper.GetOrGenerateMemoryID(SerializedObjectIdentifier(5, 1))) << "never a run-time (negative) ID";
    EXPECT_TRUE(log.Contains("no instance IDs left"));
}

// ---------------------------------------------------------------- reads from files

TEST_F(PersistentManagerTest, DereferencingAPPtr_LoadsTheObject_WithItsImmediateTargetsReadBeforeItReturns)
{
    SerializedFileWriter writer;
    PersistentTestObject* root = NewRecord("root", { 1 });
    PersistentTestObject* child = NewRecord("child", { 7, 8, 9 });
    PersistentTestObject* other = NewRecord("other");
    root->m_Immediate = child;
    root->m_Reference = other;
    writer.AddObject(*root, 1);
    writer.AddObject(*child, 2);
    writer.AddObject(*other, 3);
    const std::string path = Write(writer, "assets");

    const int rootID = Manager().GetInstanceIDFromPathAndFileID(path, 1);
    PPtr<PersistentTestObject> reference(rootID);
    PersistentTestObject* loaded = reference;
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("root", std::string(loaded->m_Name.c_str()));
    EXPECT_TRUE(loaded->IsPersistent());

    const int childID = Manager().GetInstanceIDFromPathAndFileID(path, 2);
    const int otherID = Manager().GetInstanceIDFromPathAndFileID(path, 3);
    PersistentTestObject* target = Loaded(childID);
    ASSERT_NE(nullptr, target) << "the immediate target is registered";
    EXPECT_EQ(static_cast<Object*>(target), loaded->m_Immediate.GetPtr());
    EXPECT_EQ((std::vector<int32_t>{ 7, 8, 9 }), target->Values()) << "and read";
    EXPECT_EQ(otherID, loaded->m_Reference.GetInstanceID());
    EXPECT_EQ(nullptr, Object::IDToPointer(otherID)) << "a plain reference only allots an ID";
    EXPECT_EQ(0u, Manager().GetActivationQueueSize());

    // Each was read (threaded wake-up) before any was woken on load, with mode 3.
    std::vector<std::pair<int, int> > events;
    for (const WakeEvent& event : WakeLog())
        events.push_back(std::make_pair((int)event.kind, event.instanceID));
    const std::vector<std::pair<int, int> > expected = {
        { WakeEvent::kAwakeThreaded, rootID }, { WakeEvent::kAwakeThreaded, childID }, { WakeEvent::kAwake, rootID }, { WakeEvent::kAwake, childID } };
    EXPECT_EQ(expected, events);
    for (const WakeEvent& event : WakeLog())
        if (event.kind == WakeEvent::kAwake)
            EXPECT_EQ(kDidLoadFromDisk, event.mode);

    EXPECT_EQ(static_cast<Object*>(loaded), static_cast<Object*>(reference)) << "a second dereference finds it registered";
    std::set<int> alive;
    Manager().GetLoadedInstanceIDsAtPath(path, &alive);
    EXPECT_EQ((std::set<int>{ rootID, childID }), alive) << "the mapped objects that are loaded";
    EXPECT_EQ(kPersistentTestObjectClassID, Manager().GetSerializedClassID(otherID));
    EXPECT_TRUE(Manager().IsObjectAvailable(otherID));
}

TEST_F(PersistentManagerTest, SceneLoad_GivesLocalIDs1_2And5_BasePlus2_4And10_AndReferencesOutsideTheFileReadAsNull)
{
    SerializedFileWriter writer;
    PersistentTestObject* first = NewRecord("first");
    PersistentTestObject* second = NewRecord("second");
    PersistentTestObject* fifth = NewRecord("fifth");
    first->m_Reference = fifth;
    // References the file holds to IDs past its highest local ID, or whose
    // 32-bit low half alone would name one of its objects.
    writer.MapInstanceID(-900002, 0, 6);
    writer.MapInstanceID(-900004, 0, 0x100000001LL);
    second->m_Reference = PPtr<Object>(-900002);
    fifth->m_Reference = PPtr<Object>(-900004);
    writer.AddObject(*first, 1);
    writer.AddObject(*second, 2);
    writer.AddObject(*fifth, 5);
    const std::string path = Write(writer, "level1");

    Manager().GetInstanceIDFromPathAndFileID("globalgamemanagers", 1);  // the counter is at 2
    float fraction = -1;
    LoadProgress progress(&fraction, 0.9F);
    ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, true, progress));
    const int base = 4;
    EXPECT_EQ(base + 10, Manager().GetHighestMemoryID());
    EXPECT_FLOAT_EQ(0.9F, fraction);
    for (int id : { base + 2, base + 4, base + 10 })
    {
        EXPECT_NE(nullptr, Manager().GetFromActivationQueue(id)) << id;
        SerializedObjectIdentifier address;
        EXPECT_FALSE(Manager().InstanceIDToSerializedObjectIdentifier(id, address)) << "the range is dropped after the load";
    }

    Manager().IntegrateAllThreadedObjects();
    PersistentTestObject* loadedFirst = Loaded(base + 2);
    PersistentTestObject* loadedSecond = Loaded(base + 4);
    PersistentTestObject* loadedFifth = Loaded(base + 10);
    ASSERT_TRUE(loadedFirst != nullptr && loadedSecond != nullptr && loadedFifth != nullptr);
    EXPECT_EQ("fifth", std::string(loadedFifth->m_Name.c_str()));
    EXPECT_FALSE(loadedFirst->IsPersistent()) << "scene objects are not persistent";
    EXPECT_EQ(base + 10, loadedFirst->m_Reference.GetInstanceID());
    EXPECT_EQ(0, loadedSecond->m_Reference.GetInstanceID());
    EXPECT_EQ(0, loadedFifth->m_Reference.GetInstanceID());
    EXPECT_EQ(base + 12, Manager().GetInstanceIDFromPathAndFileID("other", 1));
}

TEST_F(PersistentManagerTest, SceneLoad_AFileWhoseIDsDoNotFitTheRemainingIDs_IsRefused)
{
    SerializedFileWriter writer;
    writer.AddObject(*NewRecord("far"), 0x40000000LL);
    const std::string path = Write(writer, "huge");
    LogCapture log;
    LoadProgress progress;
    EXPECT_EQ(1, Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, true, progress));
    EXPECT_TRUE(log.Contains("holds more objects than instance IDs are left")) << log.Text();
    EXPECT_EQ(0u, Manager().GetActivationQueueSize());
    EXPECT_EQ(0, Manager().GetHighestMemoryID());
}

TEST_F(PersistentManagerTest, DereferenceWhileReading_IsRefusedWithItsMessage_AndTheReadGoesOn)
{
    SerializedFileWriter writer;
    DereferencingTestObject* reader = MakeRegistered<DereferencingTestObject>();
    m_Written.push_back(reader);
    PersistentTestObject* target = NewRecord("target");
    reader->m_Reference = target;
    reader->m_After = 42;
    writer.AddObject(*reader, 1);
    writer.AddObject(*target, 2);
    const std::string path = Write(writer, "recursive");

    LogCapture log;
    Object* object = ReadObjectFromPersistentManager(Manager().GetInstanceIDFromPathAndFileID(path, 1));
    DereferencingTestObject* loaded = dynamic_cast<DereferencingTestObject*>(object);
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->m_Dereferenced);
    EXPECT_EQ(nullptr, loaded->m_SeenWhileReading);
    EXPECT_EQ(42, loaded->m_After);
    EXPECT_EQ(1u, log.Count("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# "
                            "classes may not load objects either eg. EditorGUIUtility.TextContent should be moved to OnEnable. See "
                            "stacktrace.)"))
        << log.Text();
    EXPECT_NE(nullptr, static_cast<Object*>(loaded->m_Reference)) << "after the read the same reference loads";
}

TEST_F(PersistentManagerTest, AClassTheRegistryCannotProduce_IsLoggedAndReadsAsNull)
{
    SerializedFileWriter writer;
    UnproducibleTestObject* object = MakeRegistered<UnproducibleTestObject>();
    m_Written.push_back(object);
    writer.AddObject(*object, 1);
    const std::string path = Write(writer, "stripped");

    LogCapture log;
    EXPECT_EQ(nullptr, Manager().ReadObject(Manager().GetInstanceIDFromPathAndFileID(path, 1), kDefaultAwakeFromLoadInvalid));
    EXPECT_TRUE(log.Contains("Could not produce class with ID 292.\nThis could be caused by a class being stripped from the build even "
                             "though it is needed. Try disabling 'Strip Engine Code' in Player Settings."))
        << log.Text();
    EXPECT_EQ(0u, Manager().GetActivationQueueSize());
}

TEST_F(PersistentManagerTest, ExternalPaths_OutsideTheDataFolder_AreRefusedAndTheirReferencesReadAsNull)
{
    SerializedFileWriter writer;
    const char* externals[] = { "shared.assets", "/etc/passwd", "../outside.assets", "sub/../../escape.assets", "archive:/CAB-1/CAB-1" };
    const int count = (int)(sizeof(externals) / sizeof(externals[0]));
    for (int n = 0; n < count; ++n)
        writer.AddExternal(externals[n]);
    // One object per external, and one whose file index is past the table.
    for (int n = 1; n <= count + 1; ++n)
    {
        PersistentTestObject* object = NewRecord("ref");
        writer.MapInstanceID(-800000 - 2 * n, n, 1);
        object->m_Reference = PPtr<Object>(-800000 - 2 * n);
        writer.AddObject(*object, n);
    }
    const std::string path = Write(writer, "main");

    LogCapture log;
    ASSERT_EQ(0, Manager().LoadFileCompletely(path));
    const bool confined[] = { true, false, false, false, true, false };
    for (int n = 1; n <= count + 1; ++n)
    {
        PersistentTestObject* loaded = Loaded(Manager().GetInstanceIDFromPathAndFileID(path, n));
        ASSERT_NE(nullptr, loaded) << n;
        EXPECT_EQ(confined[n - 1], loaded->m_Reference.GetInstanceID() != 0) << n;
        if (n <= count)
            EXPECT_EQ(confined[n - 1], Manager().InsertPathNameInternal(externals[n - 1], false) != -1) << externals[n - 1];
    }
    EXPECT_TRUE(log.Contains("refers to '/etc/passwd', which is outside the data folder")) << log.Text();
    EXPECT_TRUE(log.Contains("refers to '../outside.assets'"));
    SerializedObjectIdentifier address;
    ASSERT_TRUE(Manager().InstanceIDToSerializedObjectIdentifier(Loaded(Manager().GetInstanceIDFromPathAndFileID(path, 1))->m_Reference.GetInstanceID(), address));
    EXPECT_EQ("shared.assets", Manager().PathIDToPathNameInternal(address.serializedFileIndex));
}

TEST_F(PersistentManagerTest, DestroyedIDs_LeaveTheFileLists_AndKeepTheirFileOpenThroughUnloadNonDirtyStreams)
{
    std::string paths[3];
    for (int f = 0; f < 3; ++f)
    {
        SerializedFileWriter writer;
        for (int local = 1; local <= 3; ++local)
            writer.AddObject(*NewRecord("object"), local);
        paths[f] = Write(writer, "file" + std::to_string(f));
    }
    const std::string& plain = paths[0];
    const std::string& dirty = paths[1];
    const std::string cached = "archive:/cached.assets";
    ASSERT_TRUE(Manager().LoadFileStream(cached, paths[2], 0, 0, -1));
    EXPECT_TRUE(Manager().HasMemoryOrCachedSerializedFile(cached));

    dynamic_array<int64_t> ids(kMemTempAlloc);
    Manager().GetAllFileIDs(plain, ids);
    EXPECT_EQ((std::vector<int64_t>{ 1, 2, 3 }), std::vector<int64_t>(ids.begin(), ids.end()));

    const int destroyedID = Manager().GetInstanceIDFromPathAndFileID(dirty, 2);
    Manager().MakeObjectUnpersistent(destroyedID, kDestroyFromFile);
    ids.clear();
    dynamic_array<int> classIDs(kMemTempAlloc);
    Manager().GetAllFileIDsAndClassIDsFromPath(dirty, ids, classIDs);
    EXPECT_EQ((std::vector<int64_t>{ 1, 3 }), std::vector<int64_t>(ids.begin(), ids.end()));
    EXPECT_EQ((std::vector<int>{ kPersistentTestObjectClassID, kPersistentTestObjectClassID }), std::vector<int>(classIDs.begin(), classIDs.end()));
    EXPECT_EQ(-1, Manager().GetClassIDFromPathAndFileID(dirty, 2));
    EXPECT_FALSE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID(dirty, 2)));
    EXPECT_EQ(nullptr, Manager().ReadObject(Manager().GetInstanceIDFromPathAndFileID(dirty, 2), kDefaultAwakeFromLoadInvalid));

    LogCapture log;
    Manager().UnloadNonDirtyStreams();
    EXPECT_TRUE(log.Contains("Unloading 1 Unused Serialized files (Serialized files now loaded: 2)")) << log.Text();
    EXPECT_FALSE(Manager().IsStreamLoaded(plain));
    EXPECT_TRUE(Manager().IsStreamLoaded(dirty));
    EXPECT_TRUE(Manager().IsStreamLoaded(cached));

    log.Clear();
    EXPECT_FALSE(Manager().LoadFileStream(cached, paths[2], 0, 0, -1));
    EXPECT_TRUE(log.Contains("Tryng to load a stream which is already loaded."));
    Manager().UnloadStream(cached, true);
    EXPECT_FALSE(Manager().HasMemoryOrCachedSerializedFile(cached));

    // A closed file reopens with its objects' old IDs.
    const int before = Manager().GetInstanceIDFromPathAndFileID(plain, 3);
    EXPECT_NE(nullptr, Manager().ReadObject(before, kDefaultAwakeFromLoadInvalid));
}

TEST_F(PersistentManagerTest, GetLoadErrorMessageFromPath_NamesATooNewFileAndADamagedOne)
{
    SerializedFileWriter writer;
    writer.AddObject(*NewRecord("object"), 1);
    const std::string tooNew = Write(writer, "new");
    std::string bytes = ReadText(tooNew);
    bytes[11] = 16;  // the big-endian format version
    WriteText(tooNew, bytes);
    const std::string damaged = PathIn("damaged");
    WriteText(damaged, std::string(64, '\0'));

    EXPECT_EQ("Failed to load '" + tooNew + "' because its serialized file version is higher than what this version of Zuvev supports.",
              Manager().GetLoadErrorMessageFromPath(tooNew));
    EXPECT_EQ("Unknown error occurred while loading '" + damaged + "'.", Manager().GetLoadErrorMessageFromPath(damaged));
    EXPECT_EQ(nullptr, Manager().ReadObject(Manager().GetInstanceIDFromPathAndFileID(tooNew, 1), kDefaultAwakeFromLoadInvalid));
}

TEST_F(PersistentManagerTest, PathRemap_OpensTheTargetInPlaceOfThePath)
{
    SerializedFileWriter writer;
    writer.AddObject(*NewRecord("remapped"), 1);
    const std::string target = Write(writer, "real file");
    Manager().SetPathRemap("Library/Zuvev Default Resources", target);
    PersistentTestObject* loaded = dynamic_cast<PersistentTestObject*>(
        Manager().ReadObject(Manager().GetInstanceIDFromPathAndFileID("library/zuvev default resources", 1), kDefaultAwakeFromLoadInvalid));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ("remapped", std::string(loaded->m_Name.c_str()));
    EXPECT_EQ(0x3F, loaded->GetHideFlags()) << "the built-in resources file hides its objects";
}

TEST_F(PersistentManagerTest, LoadingThreadReads_WhileTheMainThreadIntegrates)
{
    const int kObjects = 64;
    SerializedFileWriter writer;
    for (int local = 1; local <= kObjects; ++local)
    {
        PersistentTestObject* object = NewRecord("object", { local });
        writer.AddObject(*object, local);
    }
    const std::string path = Write(writer, "background");
    std::vector<int> ids;
    for (int local = 1; local <= kObjects; ++local)
        ids.push_back(Manager().GetInstanceIDFromPathAndFileID(path, local));

    int result = -1;
    std::thread loading([&] {
        IsTestLoadingThread() = true;
        LoadProgress progress;
        result = Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress);
    });
    // The main thread dereferences objects meanwhile: one the loading thread
    // has finished is integrated at once, one it has not waits for its batch,
    // and one that an earlier wait integrated is found registered.
    for (int i = kObjects - 1; i >= 0; i -= 7)
    {
        PersistentTestObject* object = PPtr<PersistentTestObject>(ids[i]);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(std::vector<int32_t>{ i + 1 }, object->Values());
        // Asking the manager again does not read a second copy.
        EXPECT_EQ(static_cast<Object*>(object), Manager().ReadObject(ids[i], kDefaultAwakeFromLoadInvalid));
    }
    loading.join();
    ASSERT_EQ(0, result);
    Manager().IntegrateAllThreadedObjects();

    int awakeCount = 0;
    int threadedCount = 0;
    for (const WakeEvent& event : WakeLog())
    {
        if (event.kind == WakeEvent::kAwake)
        {
            ++awakeCount;
            EXPECT_FALSE(event.onLoadingThread) << "AwakeFromLoad runs on the main thread";
        }
        else if (event.kind == WakeEvent::kAwakeThreaded)
            ++threadedCount;
    }
    EXPECT_EQ(kObjects, awakeCount) << "each object is integrated once";
    EXPECT_EQ(kObjects, threadedCount) << "and read once";
    for (int i = 0; i < kObjects; ++i)
    {
        PersistentTestObject* object = Loaded(ids[i]);
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(std::vector<int32_t>{ i + 1 }, object->Values());
    }
}

TEST_F(PersistentManagerTest, LoadObjectsThreaded_ReadsTheListIntoTheQueue_WithProgressAndCallbacks)
{
    SerializedFileWriter writer;
    for (int local = 1; local <= 3; ++local)
        writer.AddObject(*NewRecord("object", { local }), local);
    const std::string path = Write(writer, "list");
    const int ids[] = { Manager().GetInstanceIDFromPathAndFileID(path, 1), Manager().GetInstanceIDFromPathAndFileID(path, 3),
                        Manager().GetInstanceIDFromPathAndFileID(path, 9) /* not in the file */ };

    float fraction = -1;
    LoadProgress progress(&fraction, 0.9F);
    Manager().LoadObjectsThreaded(ids, 0, progress);
    EXPECT_EQ(-1, fraction) << "an empty list changes nothing";

    std::vector<int> called;
    progress.totalItems = 3;
    progress.callbacks.push_back(LoadProgress::CallbackData{ [](Object& object, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(object.GetInstanceID()); }, &called });
    Manager().LoadObjectsThreaded(ids, 3, progress);
    EXPECT_FLOAT_EQ(0.9F, fraction);
    EXPECT_EQ((std::vector<int>{ ids[0], ids[1] }), called);
    EXPECT_EQ(2u, Manager().GetActivationQueueSize());
    EXPECT_NE(nullptr, Manager().GetPartiallyLoadedObject(ids[0]));
    EXPECT_EQ(nullptr, Object::IDToPointer(ids[0])) << "invisible until integrated";

    // Extracting by list takes the listed entries only, and ignores IDs not queued.
    AwakeFromLoadQueue queue(kMemTempAlloc);
    const int extract[] = { ids[1], ids[2], 12345678 };
    Manager().ExtractAwakeFromLoadQueue(extract, 3, queue);
    EXPECT_EQ(1u, Manager().GetActivationQueueSize());
    EXPECT_NE(nullptr, Manager().GetFromActivationQueue(ids[0]));
    queue.RegisterObjectInstanceIDs();
    queue.PersistentManagerAwakeFromLoad();
    EXPECT_NE(nullptr, Object::IDToPointer(ids[1]));
    Manager().IntegrateAllThreadedObjects();
    EXPECT_NE(nullptr, Object::IDToPointer(ids[0]));
}

TEST_F(PersistentManagerTest, ExtractAwakeFromLoadQueue_AnIDListedTwice_IsTakenAndWokenOnce)
{
    SerializedFileWriter writer;
    for (int local = 1; local <= 2; ++local)
        writer.AddObject(*NewRecord("object", { local }), local);
    const std::string path = Write(writer, "twice");
    const int ids[] = { Manager().GetInstanceIDFromPathAndFileID(path, 1), Manager().GetInstanceIDFromPathAndFileID(path, 2) };
    LoadProgress progress;
    Manager().LoadObjectsThreaded(ids, 2, progress);
    ASSERT_EQ(2u, Manager().GetActivationQueueSize());

    AwakeFromLoadQueue queue(kMemTempAlloc);
    const int extract[] = { ids[0], ids[1], ids[0] };
    Manager().ExtractAwakeFromLoadQueue(extract, 3, queue);
    EXPECT_EQ(0u, Manager().GetActivationQueueSize());
    WakeLog().clear();
    queue.RegisterObjectInstanceIDs();
    queue.PersistentManagerAwakeFromLoad();
    for (int id : ids)
    {
        int awakeCount = 0;
        for (const WakeEvent& event : WakeLog())
            if (event.kind == WakeEvent::kAwake && event.instanceID == id)
                ++awakeCount;
        EXPECT_EQ(1, awakeCount) << id;
        EXPECT_NE(nullptr, Loaded(id));
    }
}

TEST_F(PersistentManagerTest, ActivationQueue_KeepsTheFilesOrder_AndFindsEveryEntry_AfterMostAreTakenOut)
{
    const int kCount = 200;
    SerializedFileWriter writer;
    for (int local = 1; local <= kCount; ++local)
        writer.AddObject(*NewRecord("object", { local }), local);
    const std::string path = Write(writer, "many");
    std::vector<int> ids;
    for (int local = 1; local <= kCount; ++local)
        ids.push_back(Manager().GetInstanceIDFromPathAndFileID(path, local));

    LoadProgress progress;
    ASSERT_EQ(0, Manager().LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, progress));
    dynamic_array<int> queued(kMemTempAlloc);
    Manager().GetActivationQueueInstanceIDs(queued);
    EXPECT_EQ(ids, std::vector<int>(queued.begin(), queued.end())) << "in the file's order";

    // Taking three quarters out, in a scrambled order, closes up the queue on the way.
    std::vector<int> taken;
    for (int i = 0; i < 150; ++i)
        taken.push_back(ids[(i * 37) % 150]);
    AwakeFromLoadQueue queue(kMemTempAlloc);
    Manager().ExtractAwakeFromLoadQueue(taken.data(), taken.size(), queue);
    queue.RegisterObjectInstanceIDs();
    queue.PersistentManagerAwakeFromLoad();
    ASSERT_EQ(50u, Manager().GetActivationQueueSize());
    queued.clear();
    Manager().GetActivationQueueInstanceIDs(queued);
    EXPECT_EQ(std::vector<int>(ids.begin() + 150, ids.end()), std::vector<int>(queued.begin(), queued.end()));
    for (int i = 150; i < kCount; ++i)
    {
        Object* partial = Manager().GetPartiallyLoadedObject(ids[i]);
        ASSERT_NE(nullptr, partial) << i;
        EXPECT_EQ(ids[i], partial->GetInstanceID());
    }
    EXPECT_EQ(nullptr, Manager().GetFromActivationQueue(ids[0]));

    PersistentTestObject* one = dynamic_cast<PersistentTestObject*>(Manager().ReadObject(ids[170], 0));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(std::vector<int32_t>{ 171 }, one->Values());
    EXPECT_EQ(49u, Manager().GetActivationQueueSize());
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(0u, Manager().GetActivationQueueSize());
    for (int i = 0; i < kCount; ++i)
        ASSERT_NE(nullptr, Loaded(ids[i])) << i;
    EXPECT_EQ(std::vector<int32_t>{ kCount }, Loaded(ids[kCount - 1])->Values());
}

TEST_F(PersistentManagerTest, ReloadFromDisk_ReadsTheStoredDataAgain_AndNamesWhatItCannotReload)
{
    SerializedFileWriter writer;
    writer.AddObject(*NewRecord("stored", { 5 }), 1);
    const std::string path = Write(writer, "reload");
    PersistentTestObject* object = PPtr<PersistentTestObject>(Manager().GetInstanceIDFromPathAndFileID(path, 1));
    ASSERT_NE(nullptr, object);
    object->m_Name = "changed";
    object->m_Values.clear();
    EXPECT_TRUE(Manager().ReloadFromDisk(*object));
    EXPECT_EQ("stored", std::string(object->m_Name.c_str()));
    EXPECT_EQ(std::vector<int32_t>{ 5 }, object->Values());

    LogCapture log;
    PersistentTestObject* runTime = MakeRegistered<PersistentTestObject>();
    EXPECT_FALSE(Manager().ReloadFromDisk(*runTime));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
    DestroySingleObject(runTime);

    const int id = Manager().GetInstanceIDFromPathAndFileID(path, 2);  // an address the file does not hold
    PersistentTestObject* orphan = static_cast<PersistentTestObject*>(Object::Produce(kPersistentTestObjectClassID, id, kMemBaseObject, kCreateObjectDefault));
    EXPECT_FALSE(Manager().ReloadFromDisk(*orphan));
    EXPECT_TRUE(log.Contains("Trying to reload asset but can't find object on disk"));
    DestroySingleObject(orphan);
}

TEST_F(PersistentManagerTest, AnImmediateTargetInAnotherFile_IsOpenedAndReadInTheSameBatch)
{
    // The shared file holds the target and names many externals, so that
    // opening it in the middle of the other file's read grows the path table.
    SerializedFileWriter sharedWriter;
    for (int n = 0; n < 40; ++n)
        sharedWriter.AddExternal("unused" + std::to_string(n) + ".assets");
    sharedWriter.AddObject(*NewRecord("shared", { 3 }), 4);
    const std::string shared = Write(sharedWriter, "shared.assets");

    SerializedFileWriter writer;
    const int sharedIndex = writer.AddExternal("shared.assets");
    PersistentTestObject* stand = MakeRegistered<PersistentTestObject>();  // stands for the target while writing
    m_Written.push_back(stand);
    writer.MapInstanceID(stand->GetInstanceID(), sharedIndex, 4);
    PersistentTestObject* root = NewRecord("root");
    root->m_Immediate = stand;
    writer.AddObject(*root, 1);
    const std::string path = Write(writer, "scene");

    // Relative externals resolve against the current (data) folder.
    const std::string previous = GetFileSystem()->SetCurrentDirectory(m_Root.c_str());
    PersistentTestObject* loaded = PPtr<PersistentTestObject>(Manager().GetInstanceIDFromPathAndFileID(path, 1));
    GetFileSystem()->SetCurrentDirectory(previous.c_str());
    ASSERT_NE(nullptr, loaded);
    PersistentTestObject* target = dynamic_cast<PersistentTestObject*>(loaded->m_Immediate.GetPtr());
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(target, Object::IDToPointer(target->GetInstanceID())) << "registered with the batch";
    EXPECT_EQ(std::vector<int32_t>{ 3 }, target->Values());
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("SHARED.assets", 4), target->GetInstanceID());
    EXPECT_NE(-1, Manager().InsertPathNameInternal("unused39.assets", false));
}

namespace
{
struct Binding
{
    int behaviourID;
    int scriptID;
    Object* script;
    int valueWhenBound;
};
std::vector<Binding>& Bindings()
{
    static std::vector<Binding> bindings;
    return bindings;
}
void RecordBinding(Object& behaviour, int scriptID, Object* script)
{
    Bindings().push_back(Binding{ behaviour.GetInstanceID(), scriptID, script, static_cast<BehaviourTestObject&>(behaviour).m_Value });
}
}

TEST_F(PersistentManagerTest, ABehaviour_IsBoundToItsScriptBeforeItsFieldsAreRead)
{
    SerializedFileWriter writer;
    BehaviourTestObject* scripted = MakeRegistered<BehaviourTestObject>();
    BehaviourTestObject* wrongScript = MakeRegistered<BehaviourTestObject>();
    m_Written.push_back(scripted);
    m_Written.push_back(wrongScript);
    scripted->m_Value = 11;
    wrongScript->m_Value = 12;
    SerializedObjectOptions scriptedOptions;
    scriptedOptions.script = LocalSerializedObjectIdentifier{ 0, 5 };
    SerializedObjectOptions wrongOptions;
    wrongOptions.script = LocalSerializedObjectIdentifier{ 0, 6 };
    writer.AddObject(*scripted, 1, scriptedOptions);
    writer.AddObject(*wrongScript, 2, wrongOptions);
    writer.AddObject(*NewRecord("no behaviour"), 3, scriptedOptions);
    const std::string path = Write(writer, "behaviours");

    // The script assets are loaded already; local 6 is not a script asset.
    const int scriptID = Manager().GetInstanceIDFromPathAndFileID(path, 5);
    const int notAScriptID = Manager().GetInstanceIDFromPathAndFileID(path, 6);
    Object* script = WakeRecorder<115>::MakeWithID(scriptID);
    Object* notAScript = WakeRecorder<290>::MakeWithID(notAScriptID);

    SetBehaviourScriptBindingFunction(&RecordBinding);
    Bindings().clear();
    const int ids[] = { Manager().GetInstanceIDFromPathAndFileID(path, 1), Manager().GetInstanceIDFromPathAndFileID(path, 2),
                        Manager().GetInstanceIDFromPathAndFileID(path, 3) };
    LoadProgress progress;
    Manager().LoadObjectsThreaded(ids, 3, progress);
    Manager().IntegrateAllThreadedObjects();
    SetBehaviourScriptBindingFunction(nullptr);

    ASSERT_EQ(2u, Bindings().size()) << "only behaviours are bound";
    EXPECT_EQ(ids[0], Bindings()[0].behaviourID);
    EXPECT_EQ(scriptID, Bindings()[0].scriptID);
    EXPECT_EQ(script, Bindings()[0].script);
    EXPECT_EQ(0, Bindings()[0].valueWhenBound) << "bound before its fields are read";
    EXPECT_EQ(notAScriptID, Bindings()[1].scriptID);
    EXPECT_EQ(nullptr, Bindings()[1].script) << "an object that is not a script asset is no script";
    ASSERT_NE(nullptr, Loaded<BehaviourTestObject>(ids[0]));
    EXPECT_EQ(11, Loaded<BehaviourTestObject>(ids[0])->m_Value);
    DestroySingleObject(script);
    DestroySingleObject(notAScript);
}
