#include "Runtime/SceneManager/SceneManager.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

using namespace SceneTest;
using Zuvev::GameObject;

namespace
{
std::vector<std::string>& SceneEvents()
{
    static std::vector<std::string> events;
    return events;
}

void RecordActiveSceneChanged(ZuvevScene* previous, ZuvevScene* next)
{
    SceneEvents().push_back("active " + std::to_string(previous != nullptr ? previous->GetHandle() : 0) + " -> " +
                            std::to_string(next != nullptr ? next->GetHandle() : 0));
}

void RecordSceneUnloaded(int handle)
{
    SceneEvents().push_back("unloaded " + std::to_string(handle));
}

class SceneManagerTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        SceneEvents().clear();
        GlobalCallbacks::Get().activeSceneChanged.Register(&RecordActiveSceneChanged);
        GlobalCallbacks::Get().sceneUnloaded.Register(&RecordSceneUnloaded);
    }

    void TearDown() override
    {
        GlobalCallbacks::Get().activeSceneChanged.Unregister(&RecordActiveSceneChanged);
        GlobalCallbacks::Get().sceneUnloaded.Unregister(&RecordSceneUnloaded);
        SceneFixture::TearDown();
    }

    static std::vector<std::string> RootNames(ZuvevScene& scene)
    {
        std::vector<std::string> names;
        for (ListNode<Transform>& node : scene.GetRoots())
            names.push_back(node.GetData()->GetGameObjectPtr()->GetName());
        return names;
    }

    RuntimeSceneManager& Scenes() { return GetSceneManager(); }
};

TEST_F(SceneManagerTest, CreateScene_GivesALoadedSceneWithANegativeHandleAndNoBuildIndex)
{
    ZuvevScene* scene = Scenes().CreateScene();
    EXPECT_EQ(ZuvevScene::kLoaded, scene->GetLoadingState());
    EXPECT_LT(scene->GetHandle(), 0);
    EXPECT_EQ(-1, scene->GetBuildIndex());
    EXPECT_EQ(scene, Scenes().GetScene(scene->GetHandle()));
    EXPECT_EQ(nullptr, Scenes().GetScene(12345));

    ZuvevScene named(-7, ZuvevStr("Assets/Scenes/Main Menu.scene"));
    EXPECT_EQ("Main Menu", std::string(named.GetName().c_str()));
}

TEST_F(SceneManagerTest, UnloadScene_RefusesTheLastLoadedScene_AndScenesStillLoadingOrNotListed)
{
    ZuvevScene* only = Scenes().CreateScene();
    LogCapture log;
    EXPECT_FALSE(Scenes().UnloadScene(only));
    EXPECT_EQ(1u, log.Count("Unloading the last scene (build index: -1), is not supported. Please use "
                            "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene."))
        << log.Text();
    EXPECT_EQ(ZuvevScene::kLoaded, only->GetLoadingState());

    log.Clear();
    ZuvevScene notListed;
    EXPECT_FALSE(Scenes().UnloadScene(&notListed));
    ZuvevScene* loading = Scenes().CreateScene();
    loading->SetLoadingState(ZuvevScene::kLoading);
    EXPECT_FALSE(Scenes().UnloadScene(loading));
    loading->SetLoadingState(ZuvevScene::kNotLoaded);
    EXPECT_TRUE(Scenes().UnloadScene(loading)) << "an unloaded scene unloads at once";
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST_F(SceneManagerTest, UnloadingTheActiveOfTwoScenes_ActivatesTheOther_BeforeItsObjectsGo)
{
    ZuvevScene* first = Scenes().CreateScene();
    ZuvevScene* second = Scenes().CreateScene();
    ASSERT_TRUE(Scenes().SetActiveScene(*first));
    EXPECT_FALSE(Scenes().SetActiveScene(*first)) << "already active";
    GameObject& root = NewGameObject("Root");
    NewGameObject("Child", &root.GetComponentTransform());
    ASSERT_EQ((std::vector<std::string>{ "Root" }), RootNames(*first));
    const int rootID = root.GetInstanceID();
    SceneEvents().clear();

    EXPECT_TRUE(Scenes().UnloadScene(first));
    EXPECT_EQ(second, Scenes().GetActiveScene());
    EXPECT_EQ((std::vector<std::string>{ "active " + std::to_string(first->GetHandle()) + " -> " + std::to_string(second->GetHandle()),
                                         "unloaded " + std::to_string(first->GetHandle()) }),
              SceneEvents());
    EXPECT_EQ(nullptr, Object::IDToPointer(rootID));
    EXPECT_EQ(ZuvevScene::kNotLoaded, first->GetLoadingState());
    EXPECT_EQ(first, Scenes().GetScene(first->GetHandle())) << "the record stays";
    EXPECT_TRUE(Scenes().RemoveScene(first));
    EXPECT_FALSE(Scenes().RemoveScene(first));
}

TEST_F(SceneManagerTest, DontDestroyOnLoad_TakesRootsAndTheirComponents_AndRefusesChildren)
{
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child", &root.GetComponentTransform());
    GameObject& other = NewGameObject("Other");
    ASSERT_EQ((std::vector<std::string>{ "Root", "Other" }), RootNames(m_Scene));

    LogCapture log;
    EXPECT_FALSE(Scenes().DontDestroyOnLoad(child));
    EXPECT_EQ(1u, log.Count("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.")) << log.Text();
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(root.GetComponentTransform())) << "a component of a root";
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(other));
    EXPECT_EQ(0u, m_Scene.GetRootCount()) << "kept objects belong to no scene's root list";
    EXPECT_EQ(nullptr, other.GetComponentTransform().GetScene());

    std::set<int> kept;
    Scenes().CollectDontDestroyOnLoadObjects(kept);
    EXPECT_TRUE(kept.count(root.GetInstanceID()) == 1 && kept.count(child.GetInstanceID()) == 1 && kept.count(other.GetInstanceID()) == 1)
        << "with everything they reference";

    const int otherID = other.GetInstanceID();
    DestroySingleObject(&other.GetComponentTransform());
    other.GetComponentContainerInternal().clear();
    DestroySingleObject(&other);
    Scenes().CollectDontDestroyOnLoadObjects(kept);
    EXPECT_EQ(0u, kept.count(otherID));
    EXPECT_EQ(1u, kept.count(root.GetInstanceID()));
}

TEST_F(SceneManagerTest, MergeScenes_AppendsTheSourceRootsInOrder_AndRemovesTheSource)
{
    ZuvevScene* destination = Scenes().CreateScene();
    ZuvevScene* source = Scenes().CreateScene();
    Scenes().SetActiveScene(*destination);
    NewGameObject("D1");
    Scenes().SetActiveScene(*source);
    GameObject& s1 = NewGameObject("S1");
    NewGameObject("S2");
    Scenes().SetActiveScene(*destination);
    const int sourceHandle = source->GetHandle();

    EXPECT_TRUE(Scenes().MergeScenes(*source, *destination));
    EXPECT_EQ((std::vector<std::string>{ "D1", "S1", "S2" }), RootNames(*destination));
    EXPECT_EQ(destination, s1.GetComponentTransform().GetScene());
    EXPECT_EQ(nullptr, Scenes().GetScene(sourceHandle));
    EXPECT_NE(nullptr, Object::IDToPointer(s1.GetInstanceID())) << "moved objects survive";

    Scenes().UnloadAllScenesWithoutDestroyingGameObjects();
    EXPECT_EQ(nullptr, s1.GetComponentTransform().GetScene()) << "a freed scene is named by none of its roots";
}
}
