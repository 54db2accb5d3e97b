#include "Runtime/Serialize/PersistentManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)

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
        m_Manager.reset();
        CleanupAsyncReadManager();
        FileSystemTestFixture::TearDown();
    }

    PersistentManager& Manager() { return *m_Manager; }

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
