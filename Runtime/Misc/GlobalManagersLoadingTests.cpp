#include "Runtime/Misc/GlobalManagersLoading.h"
#include <cstdio>

#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ResourcesTestSupport.h"

namespace
{
const unsigned kAllSlots = 0xFFFFFFFFu;

std::string FailedToLoad(const char* className, int slot)
{
    return std::string("Failed to load ") + className + " (internal index #" + std::to_string(slot) +
           ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.";
}

class GlobalManagersLoadingTest : public ResourcesTest
{
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        m_ManagersPath = FilePath("globalgamemanagers");
        m_AssetsPath = FilePath("globalgamemanagers.assets");
    }

    // The global managers file: by default every manager this engine has, at
    // file ID slot + 1, and an object in a slot whose class is not registered.
    // replace: file ID -> object written there instead (null: left out).
    void WriteManagers(const std::map<int64_t, Object*>& replace = {})
    {
        std::map<int64_t, Object*> objects = {
            {1, Make<PlayerSettings>()}, {2, Make<InputManager>()}, {3, Make<TagManager>()},
            {7, Make<GraphicsSettings>()}, {8, Make<TimeManager>()}, {9, Make<DelayedCallManager>()},
            {11, Make<BuildSettings>()}, {12, Make<QualitySettings>()}, {13, Make<ResourceManager>()},
            {16, Make<InputManager>()}, {20, Make<RuntimeInitializeOnLoadManager>()},
        };
        for (const auto& entry : replace)
            objects[entry.first] = entry.second;
        SerializedFileWriter writer;
        for (const auto& entry : objects)
        {
            if (entry.second != nullptr)
                writer.AddObject(*entry.second, entry.first);
        }
        WriteAndForget(writer, m_ManagersPath);
    }

    // The asset file: a preload table (file ID 1) that lists one asset, and one asset it does not list.
    void WriteAssets(bool withPreloadData = true)
    {
        SerializedFileWriter writer;
        TestMesh* listed = Make<TestMesh>("listed");
        writer.AddObject(*listed, 2);
        writer.AddObject(*Make<TestMesh>("unlisted"), 3);
        if (withPreloadData)
        {
            PreloadData* preload = Make<PreloadData>();
            preload->m_Assets.push_back(PPtr<Object>(listed));
            writer.AddObject(*preload, 1);
        }
        else
            writer.AddObject(*Make<TestMesh>("not a preload table"), 1);
        WriteAndForget(writer, m_AssetsPath);
    }

    std::string m_ManagersPath;
    std::string m_AssetsPath;
};
}

TEST_F(GlobalManagersLoadingTest, SettingsAndInput_LoadTheFirstSixManagers)
{
    WriteManagers();
    EXPECT_EQ("", PlayerLoadSettingsAndInput(m_ManagersPath));

    EXPECT_NE(nullptr, GetPlayerSettingsPtr());
    EXPECT_NE(nullptr, GetBuildSettingsPtr());
    EXPECT_NE(nullptr, GetGraphicsSettingsPtr());
    EXPECT_NE(nullptr, GetQualitySettingsPtr());
    EXPECT_NE(nullptr, dynamic_instanceID_cast_object<InputManager>(GetManagerFromContext(ManagerContext::kInputManager)));
    EXPECT_NE(nullptr, GetManagerFromContext(ManagerContext::kRuntimeInitializeOnLoadManager));
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kTagManager)) << "not one of the first six";
}

TEST_F(GlobalManagersLoadingTest, SettingsAndInput_AMissingOrMistypedManager_FailsWithItsClassAndIndex)
{
    const struct
    {
        int64_t fileID;
        bool mistyped;  // an InputManager in its place; otherwise left out
        const char* className;
        int slot;
    } cases[] = {
        {11, false, "BuildSettings", 10},
        {1, true, "PlayerSettings", 0},
        {20, false, "RuntimeInitializeOnLoadManager", 19},
    };
    for (const auto& c : cases)
    {
        DestroyLoadedObjects();
        DestroyManagersInContext();
        m_Persistent.reset();
        m_Persistent.reset(new PathNamePersistentManager(0, 2));
        WriteManagers({{c.fileID, c.mistyped ? static_cast<Object*>(Make<InputManager>()) : nullptr}});

        EXPECT_EQ(FailedToLoad(c.className, c.slot), PlayerLoadSettingsAndInput(m_ManagersPath));
        EXPECT_EQ(nullptr, GetManagerFromContext(c.slot)) << c.className;
    }
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_FillRegisteredSlotsLoadTheAssetsAndRaiseTheIDFloor)
{
    WriteManagers();
    WriteAssets();
    ASSERT_EQ("", PlayerLoadSettingsAndInput(m_ManagersPath));
    EXPECT_EQ("", PlayerLoadGlobalManagers(m_ManagersPath, m_AssetsPath, kAllSlots));

    EXPECT_NE(nullptr, GetTagManagerPtr());
    EXPECT_NE(nullptr, dynamic_instanceID_cast_object<TimeManager>(GetManagerFromContext(ManagerContext::kTimeManager)));
    EXPECT_NE(nullptr, dynamic_instanceID_cast_object<DelayedCallManager>(GetManagerFromContext(ManagerContext::kDelayedCallManager)));
    EXPECT_NE(nullptr, dynamic_instanceID_cast_object<ResourceManager>(GetManagerFromContext(ManagerContext::kResourceManager)));
    for (int slot : {15, 17, 18, 20, 21, 22})
        EXPECT_EQ(nullptr, GetManagerFromContext(slot)) << slot;
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kAudioManager)) << "not in the file";

    EXPECT_NE(nullptr, Object::IDToPointer(IDOf(m_AssetsPath, 2)));
    EXPECT_NE(nullptr, Object::IDToPointer(IDOf(m_AssetsPath, 3))) << "the whole asset file is loaded";
    EXPECT_GE(IDOf(FilePath("later"), 1), 10002);
    EXPECT_LE(Make<TestMesh>()->GetInstanceID(), -10002) << "run-time IDs continue below the managers' range";
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_TheMaskSelectsSlots)
{
    WriteManagers();
    WriteAssets();
    const unsigned mask = (1u << ManagerContext::kTagManager) | (1u << ManagerContext::kTimeManager);
    EXPECT_EQ("", PlayerLoadGlobalManagers(m_ManagersPath, m_AssetsPath, mask));

    EXPECT_NE(nullptr, GetTagManagerPtr());
    EXPECT_NE(nullptr, GetManagerFromContext(ManagerContext::kTimeManager));
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_AnObjectOfAnotherClass_NeverEntersATypedSlot)
{
    // An InputManager where the time manager belongs: that optional slot stays empty.
    WriteManagers({{8, Make<InputManager>()}});
    WriteAssets();
    EXPECT_EQ("", PlayerLoadGlobalManagers(m_ManagersPath, m_AssetsPath, kAllSlots));
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kTimeManager));
    EXPECT_NE(nullptr, GetTagManagerPtr());
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_AMissingOrMistypedTagManager_FailsTheLoad)
{
    for (bool mistyped : {true, false})
    {
        DestroyLoadedObjects();
        DestroyManagersInContext();
        m_Persistent.reset();
        m_Persistent.reset(new PathNamePersistentManager(0, 2));
        WriteManagers({{3, mistyped ? static_cast<Object*>(Make<InputManager>()) : nullptr}});
        WriteAssets();

        EXPECT_EQ(FailedToLoad("TagManager", 2), PlayerLoadGlobalManagers(m_ManagersPath, m_AssetsPath, kAllSlots));
        EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kTagManager));
        EXPECT_LT(IDOf(FilePath("later"), 1), 10000) << "the ID floor is not raised";
    }
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_WithoutPreloadData_FailsAndLeavesTheIDFloor)
{
    WriteManagers();
    WriteAssets(false);
    EXPECT_EQ("PreloadData is missing. It should always be there.",
              PlayerLoadGlobalManagers(m_ManagersPath, m_AssetsPath, kAllSlots));
    EXPECT_LT(IDOf(FilePath("later"), 1), 10000);
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_AnAssetFileThatCannotBeOpened_Fails)
{
    WriteManagers();
    EXPECT_EQ("PreloadData is missing. It should always be there.",
              PlayerLoadGlobalManagers(m_ManagersPath, PathIn("absent.assets"), kAllSlots));
}

TEST_F(GlobalManagersLoadingTest, GlobalManagers_AnAssetFileGoneAfterItsPreloadTableWasRead_FailsTheCompleteLoad)
{
    // The preload table stays in memory from an earlier read while the file
    // itself is closed and then removed: the table is found, the complete
    // load of the file is not possible.
    WriteManagers();
    WriteAssets();
    ASSERT_NE(nullptr, static_cast<PreloadData*>(PPtr<PreloadData>(IDOf(m_AssetsPath, 1))));
    Persistent().UnloadStream(m_AssetsPath, false);
    ASSERT_EQ(0, std::remove(m_AssetsPath.c_str()));

    EXPECT_EQ("PlayerInitEngineGraphics: Loading game manager assets failed",
              PlayerLoadGlobalManagers(m_ManagersPath, m_AssetsPath, kAllSlots));
    EXPECT_LT(IDOf(FilePath("later"), 1), 10000) << "the ID floor is not raised";
}
