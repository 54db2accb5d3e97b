#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

TEST_F(ManagerContextTest, InitializeClasses_LooksUpEachSlotsClassByName)
{
    const struct { int slot; int classID; } cases[] = {
        {ManagerContext::kPlayerSettings, 129}, {ManagerContext::kInputManager, 13},
        {ManagerContext::kTagManager, 78}, {ManagerContext::kTimeManager, 5},
        {ManagerContext::kDelayedCallManager, 98}, {ManagerContext::kResourceManager, 147},
        {ManagerContext::kNavMeshAreas, -1}, {ManagerContext::kZuvevAdsSettings, -1},
        {ManagerContext::kRuntimeInitializeOnLoadManager, 300}, {ManagerContext::kZuvevConnectSettings, -1},
        {ManagerContext::kSceneSettings, -1}, {ManagerContext::kRenderSettings, 104},
        {ManagerContext::kLightmapSettings, 157}, {ManagerContext::kNavMeshSettings, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.classID, GetManagerContext().m_ManagerClassIDs[c.slot]) << GetManagerContextSlotClassName(c.slot);
}

TEST_F(ManagerContextTest, DeletingAManagerEmptiesEverySlotHoldingIt)
{
    TimeManager* time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, time);
    PlayerSettings* player = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    ASSERT_TRUE(IsManagerContextAvailable(ManagerContext::kLightmapSettings));

    DestroySingleObject(time);

    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kTimeManager));
    EXPECT_EQ(nullptr, GetManagerFromContext(ManagerContext::kLightmapSettings));
    EXPECT_EQ(player, GetManagerFromContext(ManagerContext::kPlayerSettings));
}

TEST_F(ManagerContextTest, TypedAccessors_AnswerNullForAnEmptySlotOrAnObjectOfAnotherClass)
{
    EXPECT_EQ(nullptr, GetPlayerSettingsPtr());
    TagManager* other = MakeManager<TagManager>(ManagerContext::kPlayerSettings);
    EXPECT_EQ(other, GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
    EXPECT_EQ(nullptr, GetPlayerSettingsPtr());

    PlayerSettings* player = MakeManager<PlayerSettings>(ManagerContext::kPlayerSettings);
    EXPECT_EQ(player, GetPlayerSettingsPtr());
    EXPECT_EQ(player, &GetPlayerSettings());
    DestroySingleObject(other);
}

TEST_F(ManagerContextTest, GlobalManagers_AreNamedAfterTheirClassAndTransferTheirClassAsRootType)
{
    BuildSettings* build = MakeManager<BuildSettings>();
    EXPECT_STREQ("BuildSettings", build->GetName());
    EXPECT_TRUE(Object::IsDerivedFromClassID(BuildSettings::GetClassIDStatic(), GlobalGameManager::GetClassIDStatic()));
    EXPECT_TRUE(Object::ClassIDToRTTI(GlobalGameManager::GetClassIDStatic())->isAbstract);

    TypeTree tree;
    GenerateTypeTree(*build, tree, 0);
    EXPECT_EQ("Base", tree.Root().Name());
    EXPECT_EQ("BuildSettings", tree.Root().Type());
    EXPECT_EQ("scenes", tree.Root().Children().Name()) << "the base classes add no fields";
    DestroySingleObject(build);
}

// The first manager of the class among the queued game managers; a destroyed
// one is skipped, and a class with none queued gives null.
TEST_F(ManagerContextTest, AwakeQueue_GetManagerFromQueue_FindsTheFirstLiveManagerOfTheClass)
{
    TagManager* tags = MakeManager<TagManager>();
    TimeManager* first = MakeManager<TimeManager>();
    TimeManager* second = MakeManager<TimeManager>();
    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (Object* object : {static_cast<Object*>(tags), static_cast<Object*>(first), static_cast<Object*>(second)})
        queue.Add(*object);
    EXPECT_EQ(first, queue.GetManagerFromQueue<TimeManager>());
    EXPECT_EQ(tags, queue.GetManagerFromQueue<TagManager>());
    EXPECT_EQ(nullptr, queue.GetManagerFromQueue<PlayerSettings>());
    DestroySingleObject(first);
    EXPECT_EQ(second, queue.GetManagerFromQueue<TimeManager>());
    DestroySingleObject(second);
    DestroySingleObject(tags);
    EXPECT_EQ(nullptr, queue.GetManagerFromQueue<TimeManager>());
}
