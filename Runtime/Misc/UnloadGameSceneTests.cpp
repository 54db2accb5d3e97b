#include "Runtime/Misc/UnloadGameScene.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Misc/AssetUnloadingTestSupport.h"
#include "Runtime/Testing/LogCapture.h"

using namespace AssetUnloadingTest;

namespace
{
    int s_WorldDestroyedCount = 0;
    void CountWorldDestroyed() { ++s_WorldDestroyedCount; }

    class UnloadGameSceneTest : public Fixture
    {
    protected:
        void SetUp() override
        {
            Fixture::SetUp();
            s_WorldDestroyedCount = 0;
            gGlobalCallback.didDestroyWorld.Register(&CountWorldDestroyed);
        }

        void TearDown() override
        {
            gGlobalCallback.didDestroyWorld.Unregister(&CountWorldDestroyed);
            Fixture::TearDown();
        }

        static int TransformID(Zuvev::GameObject& gameObject) { return gameObject.GetComponentTransform().GetInstanceID(); }
    };

    TEST_F(UnloadGameSceneTest, DestroysTheSceneHierarchiesAndKeepsKeptAndPersistentObjects)
    {
        Zuvev::GameObject& root = MakeGameObject("Root");
        Zuvev::GameObject& child = MakeGameObject("Child", &root.GetComponentTransform());
        Zuvev::GameObject& grandChild = MakeGameObject("GrandChild", &child.GetComponentTransform());
        Zuvev::GameObject& bare = Make<Zuvev::GameObject>(Zuvev::GameObject::GetClassIDStatic());
        Zuvev::GameObject& kept = MakeGameObject("Kept");
        kept.SetHideFlags(4);
        Zuvev::GameObject& prefab = MakeGameObject("Prefab", nullptr, true);
        const int gone[] = { root.GetInstanceID(), child.GetInstanceID(), grandChild.GetInstanceID(), bare.GetInstanceID(),
                             TransformID(root), TransformID(child), TransformID(grandChild) };
        const int stay[] = { kept.GetInstanceID(), TransformID(kept), prefab.GetInstanceID(), TransformID(prefab) };

        LogCapture log;
        UnloadGameScene();

        for (int id : gone)
            EXPECT_FALSE(IsAlive(id)) << id;
        for (int id : stay)
            EXPECT_TRUE(IsAlive(id)) << id;
        EXPECT_EQ(1u, log.Count("UnloadTime: ")) << log.Text();
        EXPECT_TRUE(log.Contains(" ms\n")) << log.Text();
        EXPECT_FALSE(log.Contains("multiple times")) << log.Text();
        EXPECT_EQ(1, s_WorldDestroyedCount);
    }

    TEST_F(UnloadGameSceneTest, ChildOfAKeptObject_IsDestroyedInTheSecondPass)
    {
        Zuvev::GameObject& kept = MakeGameObject("Kept");
        kept.SetHideFlags(4);
        Zuvev::GameObject& child = MakeGameObject("Child", &kept.GetComponentTransform());
        const int childID = child.GetInstanceID();

        UnloadGameScene();

        EXPECT_FALSE(IsAlive(childID));
        EXPECT_TRUE(IsAlive(kept.GetInstanceID()));
        EXPECT_EQ(0, kept.GetComponentTransform().GetChildrenCount());
    }

    TEST_F(UnloadGameSceneTest, DropsTheLoadedSceneRecords)
    {
        ZuvevScene* scene = GetSceneManager().CreateScene();
        ASSERT_NE(nullptr, scene);
        const size_t before = GetSceneManager().GetSceneCount();
        ASSERT_GE(before, 1u);

        LogCapture log;
        UnloadGameScene();

        EXPECT_EQ(0u, GetSceneManager().GetSceneCount());
        EXPECT_EQ(1u, log.Count("UnloadTime: "));
    }
}
