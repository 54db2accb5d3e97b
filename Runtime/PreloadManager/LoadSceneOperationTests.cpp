// Scenes loaded through the loading thread from files the data writer made:
// the first scene through to activation, the activation gate, a single load
// that keeps the objects marked to survive, and a scene file that cannot be read.
#include "Runtime/PreloadManager/LoadSceneOperation.h"

#include <gtest/gtest.h>

#include <memory>

#include "Platform/Device/Testing/TestShellKeyboard.h"
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Interfaces/RecordingAudioModule.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/PreloadManager/SceneLoadTestFixture.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

using namespace SceneTest;
using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
enum { kRenderSettings = 104 };

void EnsureLoadingTestClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    EnsureSceneInitialized();
    EnsurePersistentTestClassesRegistered();
    ManagerContextInitializeClasses();
}

std::vector<std::string> Matching(const std::vector<std::string>& events, const std::string& fragment)
{
    std::vector<std::string> out;
    for (const std::string& event : events)
        if (event.find(fragment) != std::string::npos)
            out.push_back(event);
    return out;
}

class LoadSceneTest : public SceneLoadTestFixture
{
protected:
    void SetUp() override
    {
        EnsureLoadingTestClasses();
        WakeLog().clear();
        Events().clear();
        SceneLoadTestFixture::SetUp();
    }

    // "level<index>": a root (with a behaviour written before a mesh filter)
    // with a child, a second root and a render-settings manager written last;
    // "sharedassets<index>.assets": its preload table listing one asset.
    void WriteScene(int index, const char* rootName)
    {
        SerializedFileWriter scene;
        GameObject* root = MakeGameObject(rootName);
        Component* behaviour = Make<Component>(kMonoBehaviour);
        Component* filter = Make<Component>(kParticleSystem);
        Attach(*root, *behaviour);
        Attach(*root, *filter);
        GameObject* child = MakeGameObject("Child", &root->GetComponentTransform());
        GameObject* second = MakeGameObject("Second");
        Object* renderSettings = Make<Object>(kRenderSettings);
        int64_t local = 1;
        for (GameObject* go : { root, child, second })
        {
            scene.AddObject(*go, local++);
            scene.AddObject(go->GetComponentTransform(), local++);
        }
        scene.AddObject(*behaviour, local++);
        scene.AddObject(*filter, local++);
        scene.AddObject(*renderSettings, local++);
        Write(scene, Format("level%d", index));

        SerializedFileWriter shared;
        PreloadData* table = Make<PreloadData>(PreloadData::GetClassIDStatic());
        PersistentTestObject* asset = MakeRegistered<PersistentTestObject>();
        m_Written.push_back(asset);
        asset->m_Values.push_back(7);
        table->m_Assets.push_back(PPtr<Object>(asset));
        shared.AddObject(*table, 1);
        shared.AddObject(*asset, 2);
        Write(shared, Format("sharedassets%d.assets", index));
    }

    static std::vector<std::string> RootNames(ZuvevScene& scene)
    {
        std::vector<std::string> names;
        for (ListNode<Transform>& node : scene.GetRoots())
            names.push_back(node.GetData()->GetGameObjectPtr()->GetName());
        return names;
    }
};

TEST_F(LoadSceneTest, TheFirstScene_LoadsThroughTheLoadingThread_AndActivatesWithItsManagersAndMessage)
{
    WriteScene(0, "Root");
    ZuvevScene* scene = nullptr;
    LoadSceneOperation* operation = Load(0, RuntimeSceneManager::kLoadFirstScene, scene);
    EXPECT_EQ(ZuvevScene::kLoading, scene->GetLoadingState());
    EXPECT_EQ("Level0", std::string(scene->GetName().c_str()));
    const int keyboardHides = GetShellKeyboardState().hideCount;

    RunFrames(*operation, 2000);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0F, operation->GetProgress());
    EXPECT_EQ(ZuvevScene::kLoaded, scene->GetLoadingState());
    EXPECT_EQ(scene, GetSceneManager().GetActiveScene());
    EXPECT_EQ((std::vector<std::string>{ "Root", "Second" }), RootNames(*scene)) << "parentless transforms joined the scene";
    EXPECT_EQ(keyboardHides + 1, GetShellKeyboardState().hideCount) << "the load hides the on-screen keyboard";

    // Class order: components, behaviours last, all read from disk (mode 3);
    // the render settings, the real class, are checked in their slot below.
    EXPECT_EQ((std::vector<std::string>{ "Root.ParticleSystem:Awake3", "Root.MonoBehaviour:Awake3" }),
              Matching(Events(), ":Awake3"));
    EXPECT_EQ((std::vector<std::string>{ "Root.MonoBehaviour:OnLevelWasLoaded(0)" }), Matching(Events(), "OnLevelWasLoaded"));

    // The render settings of the file sit in their slot; the lightmap settings were made new.
    Object* renderSettings = GetManagerPtrFromContext(ManagerContext::kRenderSettings);
    ASSERT_NE(nullptr, renderSettings);
    EXPECT_EQ(104, renderSettings->GetClassID());
    EXPECT_EQ(renderSettings, static_cast<Object*>(scene->GetLevelGameManager(1)));
    Object* lightmapSettings = GetManagerPtrFromContext(ManagerContext::kLightmapSettings);
    ASSERT_NE(nullptr, lightmapSettings);
    EXPECT_STREQ("LightmapSettings", lightmapSettings->GetName());
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kSceneSettings)) << "no class for the first slot";

    // The preload table's asset was read and woken.
    const int assetID = m_Persistent->GetInstanceIDFromPathAndFileID("sharedassets0.assets", 2);
    PersistentTestObject* asset = dynamic_instanceID_cast_object<PersistentTestObject>(Object::IDToPointer(assetID));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(std::vector<int32_t>{ 7 }, asset->Values());
    operation->Release();
}

TEST_F(LoadSceneTest, WithActivationOff_TheLoadWaitsAt09_AndActivatesOneFrameAfterItIsAllowed)
{
    WriteScene(0, "Root");
    ZuvevScene* scene = nullptr;
    LoadSceneOperation* operation = Load(0, RuntimeSceneManager::kLoadFirstScene, scene);
    operation->SetAllowSceneActivation(false);
    while (operation->GetStatus() != AsyncOperation::kPerformed)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    for (int frame = 0; frame < 5; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(0.9F, operation->GetProgress());
    EXPECT_EQ(ZuvevScene::kLoading, scene->GetLoadingState());
    EXPECT_EQ(0u, scene->GetRootCount()) << "nothing of the scene is woken before activation";

    operation->SetAllowSceneActivation(true);
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation->IsDone()) << "the one-frame delay was taken while the gate was closed";
    EXPECT_EQ(2u, scene->GetRootCount());
    operation->Release();
}

TEST_F(LoadSceneTest, ASingleLoad_ReplacesThePreviousScene_ButKeepsWhatSurvivesLoads)
{
    WriteScene(0, "First");
    WriteScene(1, "Replacement");
    ZuvevScene* first = nullptr;
    LoadSceneOperation* operation = Load(0, RuntimeSceneManager::kLoadFirstScene, first);
    RunFrames(*operation, 2000);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();
    const int firstHandle = first->GetHandle();

    Transform* firstRoot = first->GetRoots().begin()->GetData();
    GameObject* second = (++first->GetRoots().begin())->GetData()->GetGameObjectPtr();
    const int firstRootID = firstRoot->GetGameObjectPtr()->GetInstanceID();
    const int keptID = second->GetInstanceID();
    ASSERT_TRUE(GetSceneManager().DontDestroyOnLoad(*second));
    m_Kept.push_back(keptID);
    Events().clear();

    // The video textures pause before the previous scene goes.
    RecordingAudioModule audio;
    SetIAudio(&audio);
    ZuvevScene* replacement = nullptr;
    operation = Load(1, RuntimeSceneManager::kLoadSceneSingle, replacement);
    RunFrames(*operation, 2000);
    SetIAudio(nullptr);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ((std::vector<std::string>{ "PauseVideoTextures" }), audio.calls);

    EXPECT_EQ(nullptr, GetSceneManager().GetScene(firstHandle)) << "the previous scene's record is gone";
    EXPECT_EQ(nullptr, Object::IDToPointer(firstRootID)) << "and its objects";
    Object* kept = Object::IDToPointer(keptID);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(0, kept->GetHideFlags() & 4) << "the mark that spared it is cleared again";
    EXPECT_EQ(replacement, GetSceneManager().GetActiveScene());
    EXPECT_EQ((std::vector<std::string>{ "Replacement", "Second" }), RootNames(*replacement));
    // The new scene's behaviour hears of the load; the kept object carries none.
    EXPECT_EQ((std::vector<std::string>{ "Replacement.MonoBehaviour:OnLevelWasLoaded(1)" }), Matching(Events(), "OnLevelWasLoaded"));
    while (GetPreloadManager().IsLoadingOrQueued())
        GetPreloadManager().UpdatePreloading();  // the unload of unused assets queued behind the scene
}

TEST_F(LoadSceneTest, ASceneFileThatCannotBeRead_IsAnError_KeepsThePreviousScene_AndStillCompletes)
{
    WriteScene(0, "Root");
    ZuvevScene* first = nullptr;
    LoadSceneOperation* operation = Load(0, RuntimeSceneManager::kLoadFirstScene, first);
    RunFrames(*operation, 2000);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();

    struct Case
    {
        const char* what;
        std::string contents;  // empty: no file at all
    };
    const Case cases[] = { { "missing", std::string() }, { "damaged", std::string("not a serialized file at all, just text") } };
    int index = 5;
    for (const Case& test : cases)
    {
        const std::string level = Format("level%d", index);
        if (!test.contents.empty())
            WriteText(PathIn(level), test.contents);
        m_Persistent->SetPathRemap(level, PathIn(level));

        LogCapture log;
        ZuvevScene* broken = nullptr;
        operation = Load(index, RuntimeSceneManager::kLoadSceneSingle, broken);
        const int handle = broken->GetHandle();
        const int frames = RunFrames(*operation, 2000);
        EXPECT_TRUE(operation->IsDone()) << test.what << ": nothing waits for ever (" << frames << " frames)";
        EXPECT_EQ(1.0F, operation->GetProgress()) << test.what;
        operation->Release();

        bool error = false;
        for (const LogCapture::Entry& entry : log.Entries())
            error = error || entry.type == LogType_Error;
        EXPECT_TRUE(error) << test.what << ": " << log.Text();
        EXPECT_EQ(nullptr, GetSceneManager().GetScene(handle)) << test.what << ": no empty scene was activated";
        EXPECT_EQ(first, GetSceneManager().GetActiveScene()) << test.what;
        EXPECT_EQ((std::vector<std::string>{ "Root", "Second" }), RootNames(*first)) << test.what << ": the previous scene stays";
        while (GetPreloadManager().IsLoadingOrQueued())
            GetPreloadManager().UpdatePreloading();
        ++index;
    }
}
}

namespace
{
TEST_F(LoadSceneTest, AnAdditiveLoad_KeepsTheLoadedScene_AndItsLevelManagers)
{
    WriteScene(0, "First");
    WriteScene(1, "Added");
    ZuvevScene* first = nullptr;
    LoadSceneOperation* operation = Load(0, RuntimeSceneManager::kLoadFirstScene, first);
    RunFrames(*operation, 2000);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();
    Object* firstRenderSettings = GetManagerPtrFromContext(ManagerContext::kRenderSettings);
    Events().clear();

    ZuvevScene* added = nullptr;
    operation = Load(1, RuntimeSceneManager::kLoadSceneAdditive, added);
    RunFrames(*operation, 2000);
    ASSERT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ(first, GetSceneManager().GetActiveScene());
    EXPECT_EQ((std::vector<std::string>{ "First", "Second" }), RootNames(*first));
    EXPECT_EQ((std::vector<std::string>{ "Added", "Second" }), RootNames(*added));
    EXPECT_EQ(ZuvevScene::kLoaded, added->GetLoadingState());
    EXPECT_EQ(firstRenderSettings, GetManagerPtrFromContext(ManagerContext::kRenderSettings)) << "the added scene's managers are not made current";
    EXPECT_NE(nullptr, static_cast<Object*>(added->GetLevelGameManager(1)));
    EXPECT_TRUE(Matching(Events(), "OnLevelWasLoaded").empty()) << "an additive load sends no scene-loaded message";
}

TEST_F(LoadSceneTest, AnOperationReleasedBeforeItIntegrated_RemovesItsScene)
{
    WriteScene(0, "Root");
    ZuvevScene* scene = nullptr;
    LoadSceneOperation* operation = Load(0, RuntimeSceneManager::kLoadFirstScene, scene);
    const int handle = scene->GetHandle();
    EXPECT_NE(nullptr, GetSceneManager().GetScene(handle));
    operation->Release();
    StopPreloadManager();  // never started: released without running
    EXPECT_EQ(nullptr, GetSceneManager().GetScene(handle));
}

TEST_F(LoadSceneTest, PrepareNewBootstrapScene_ActivatesAnEmptySceneWithNewLevelManagers)
{
    SetManagerPtrInContext(ManagerContext::kSceneSettings, nullptr);
    GetSceneManager().PrepareNewBootstrapScene();
    ASSERT_EQ(1u, GetSceneManager().GetSceneCount());
    ZuvevScene* scene = GetSceneManager().GetSceneAt(0);
    EXPECT_EQ(scene, GetSceneManager().GetActiveScene());
    EXPECT_EQ(ZuvevScene::kLoaded, scene->GetLoadingState());
    EXPECT_EQ(-1, scene->GetBuildIndex());
    Object* renderSettings = GetManagerPtrFromContext(ManagerContext::kRenderSettings);
    Object* lightmapSettings = GetManagerPtrFromContext(ManagerContext::kLightmapSettings);
    ASSERT_NE(nullptr, renderSettings);
    ASSERT_NE(nullptr, lightmapSettings);
    EXPECT_STREQ("RenderSettings", renderSettings->GetName());
    EXPECT_EQ(157, lightmapSettings->GetClassID());
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kSceneSettings));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(ManagerContext::kNavMeshSettings));
}

TEST_F(LoadSceneTest, TheLevelManagersOfEveryLoadedScene_SurviveTheUnusedAssetCollection)
{
    ZuvevScene* active = GetSceneManager().CreateScene();
    ASSERT_TRUE(GetSceneManager().SetActiveScene(*active));
    ZuvevScene* inactive = GetSceneManager().CreateScene();
    const int slot = ManagerContext::kRenderSettings - ZuvevScene::kFirstLevelGameManagerSlot;
    const int activeManager = active->GetLevelGameManagerInstanceID(slot);
    const int inactiveManager = inactive->GetLevelGameManagerInstanceID(slot);
    ASSERT_NE(0, inactiveManager);
    ASSERT_NE(GetManagerPtrFromContext(ManagerContext::kRenderSettings), Object::IDToPointer(inactiveManager));
    // The same class held by no scene goes.
    const int unheld = Object::Produce(kRenderSettings, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();

    LogCapture log;
    GarbageCollectSharedAssets(false);
    EXPECT_NE(nullptr, Object::IDToPointer(activeManager));
    EXPECT_NE(nullptr, Object::IDToPointer(inactiveManager));
    EXPECT_EQ(nullptr, Object::IDToPointer(unheld));
}

TEST_F(LoadSceneTest, GetSceneBuildInfo_ResolvesNamesAndIndicesThroughTheBuildSettings)
{
    BuildSettings* settings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    settings->scenes = { "Assets/Menu.scene", "Assets/Levels/Game.scene" };
    settings->AwakeFromLoad(kDidLoadFromDisk);
    SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);

    struct Case
    {
        const char* name;
        int buildIndex;
        bool found;
        int resolvedIndex;
        bool logged;
    };
    const Case cases[] = {
        { "", 1, true, 1, false },
        { "", 2, false, 2, false },          // out of range: silent
        { "", -5, false, -5, false },        // negative indices fail the same way
        { "game", -1, true, 1, false },      // the file name without extension, any case
        { "Levels/Game", -1, true, 1, false },  // the path without its first component
        { "Nowhere", -1, false, -1, true },
    };
    for (const Case& test : cases)
    {
        LogCapture log;
        SceneBuildInfo info;
        EXPECT_EQ(test.found, GetSceneManager().GetSceneBuildInfo(ZuvevStr(test.name), test.buildIndex, info)) << test.name << test.buildIndex;
        EXPECT_EQ(test.resolvedIndex, info.buildIndex) << test.name << test.buildIndex;
        if (test.found)
        {
            EXPECT_EQ("Assets/Levels/Game.scene", std::string(info.scenePath.c_str()));
            EXPECT_EQ("level1", std::string(info.levelFile.c_str()));
            EXPECT_EQ("sharedassets1.assets", std::string(info.sharedAssetsFile.c_str()));
        }
        const std::string expected = Format("Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the "
                                            "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...",
                                            test.name, test.buildIndex);
        EXPECT_EQ(test.logged ? 1u : 0u, log.Count(expected)) << test.name << ": " << log.Text();
        EXPECT_EQ(test.logged ? 1u : 0u, log.Entries().size()) << test.name;
    }
    SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
    DestroySingleObject(settings);
}
}
