#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullingOutput.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Testing/LogCapture.h"

using Zuvev::GetRendererScene;
using Zuvev::RendererScene;

namespace
{
    // A renderer that knows its scene handle, as the component renderers do.
    class SceneRenderer : public CountingRenderer
    {
    public:
        void RendererBecameInvisible() override
        {
            CountingRenderer::RendererBecameInvisible();
            if (m_LeaveWhenInvisible)
                GetRendererScene().RemoveRenderer(m_Handle);
        }
        int m_Handle = -1;
        int m_InstanceID = 0;
        bool m_LeaveWhenInvisible = false;
    };

    std::map<int, SceneRenderer*> gByInstanceID;

    void RecordHandle(BaseRenderer& renderer, int handle) { static_cast<SceneRenderer&>(renderer).m_Handle = handle; }
    BaseRenderer* FindRenderer(int instanceID, int& handle)
    {
        auto found = gByInstanceID.find(instanceID);
        if (found == gByInstanceID.end())
            return nullptr;
        handle = found->second->m_Handle;
        return found->second;
    }

    class RendererSceneTest : public ::testing::Test
    {
    protected:
        RendererScene& scene = GetRendererScene();
        std::vector<std::unique_ptr<SceneRenderer>> renderers;
        // The hooks the renderer class installed, given back at tear-down so
        // later tests' renderers keep their handles true.
        Zuvev::RendererSceneHooks installedHooks;

        void SetUp() override
        {
            installedHooks = scene.GetHooks();
            Zuvev::RendererSceneHooks hooks;
            hooks.notifySceneHandleChange = &RecordHandle;
            hooks.findRenderer = &FindRenderer;
            scene.SetHooks(hooks);
        }
        void TearDown() override
        {
            SetIUmbraForTests(nullptr);
            SetSceneSettings(nullptr);
            scene.CleanupUmbra();
            while (scene.GetRendererCount() > 0)
                scene.RemoveRenderer(scene.GetRendererCount() - 1);
            scene.RecalculateDirtyBounds();
            scene.SetHooks(installedHooks);
            gByInstanceID.clear();
        }
        SceneRenderer& Add(int count = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                renderers.push_back(std::make_unique<SceneRenderer>());
                SceneRenderer& r = *renderers.back();
                r.m_Matrix.SetTranslate(Vector3f((float)renderers.size(), 0, 0));
                r.m_InstanceID = 1000 + (int)renderers.size();
                gByInstanceID[r.m_InstanceID] = &r;
                r.m_Handle = scene.AddRenderer(&r);
            }
            return *renderers.back();
        }
        // Every renderer's handle names its node.
        void ExpectHandlesTrue()
        {
            for (int h = 0; h < scene.GetRendererCount(); ++h)
                if (BaseRenderer* r = scene.GetRendererNode(h).renderer)
                    EXPECT_EQ(h, static_cast<SceneRenderer*>(r)->m_Handle) << "handle " << h;
        }
        // One culling pass that saw the given dynamic handles.
        void Cull(std::vector<int> visible)
        {
            IndexList lists[kVisibleListCount];
            lists[kDynamicRenderers].indices = visible.data();
            lists[kDynamicRenderers].size = (int)visible.size();
            RendererCullData data[kVisibleListCount];
            GlobalCallbacks::Get().sceneCulling.Invoke(lists[0], data);
        }
    };
}

TEST_F(RendererSceneTest, Remove_MovesTheLastNodeInWithItsDirtyStateAndHandle)
{
    SceneRenderer& first = Add();
    Add(2);
    SceneRenderer& last = *renderers.back();

    // The last node: nothing moves.
    EXPECT_EQ(&last, scene.RemoveRenderer(2));
    EXPECT_EQ(2, scene.GetRendererCount());
    ExpectHandlesTrue();

    SceneRenderer& moved = Add();
    moved.MoveTo(Vector3f(40, 0, 0));
    scene.SetDirtyAABB(moved.m_Handle);
    EXPECT_EQ(&first, scene.RemoveRenderer(0));
    EXPECT_EQ(0, moved.m_Handle);
    ExpectHandlesTrue();
    scene.RecalculateDirtyBounds();
    EXPECT_EQ(Vector3f(40, 0, 0), scene.GetRendererAABB(0).GetCenter()) << "dirty under its new handle";
    EXPECT_EQ(0, scene.GetRendererNode(0).dirtyBounds);
}

// The runtime's cleanup frees the arrays only once the scene is empty: with
// a renderer left its node and bounds stay; an emptied scene takes renderers
// again afterwards.
TEST_F(RendererSceneTest, ReleaseStorage_KeepsRegisteredRenderers_AndAnEmptiedSceneStillWorks)
{
    SceneRenderer& kept = Add();
    kept.MoveTo(Vector3f(7, 0, 0));
    scene.SetDirtyAABB(kept.m_Handle);
    scene.RecalculateDirtyBounds();
    scene.ReleaseStorage();
    ASSERT_EQ(1, scene.GetRendererCount());
    EXPECT_EQ(&kept, scene.GetRendererNode(0).renderer);
    EXPECT_EQ(Vector3f(7, 0, 0), scene.GetRendererAABB(0).GetCenter());

    scene.RemoveRenderer(0);
    scene.ReleaseStorage();
    EXPECT_EQ(0, scene.GetRendererCount());
    SceneRenderer& added = Add();
    EXPECT_EQ(0, added.m_Handle);
    EXPECT_EQ(&added, scene.GetRendererNode(0).renderer);
    ExpectHandlesTrue();
}

TEST_F(RendererSceneTest, RemovalsDuringCulling_AreDeferredAndDoneHighestFirst)
{
    Add(9);
    scene.SetPreventAddRemoveRenderer(true);
    SceneRenderer* third = static_cast<SceneRenderer*>(scene.GetRendererNode(3).renderer);
    EXPECT_EQ(third, scene.RemoveRenderer(3));
    scene.RemoveRenderer(7);
    EXPECT_EQ(-1, scene.AddRenderer(renderers[0].get())) << "additions are refused";
    EXPECT_EQ(9, scene.GetRendererCount());
    EXPECT_EQ(1, scene.GetRendererNode(3).pendingRemoval);
    scene.SetPreventAddRemoveRenderer(false);

    scene.EndCameraRender();
    ASSERT_EQ(7, scene.GetRendererCount());
    ExpectHandlesTrue();
    for (int h = 0; h < 7; ++h)
    {
        EXPECT_NE(renderers[3].get(), scene.GetRendererNode(h).renderer);
        EXPECT_NE(renderers[7].get(), scene.GetRendererNode(h).renderer);
    }
    EXPECT_FALSE(scene.HasPendingRemovals());
}

TEST_F(RendererSceneTest, BadHandles_LogAndChangeNothing)
{
    Add(9);
    LogCapture log;
    EXPECT_EQ(nullptr, scene.RemoveRenderer(-1));
    EXPECT_EQ(nullptr, scene.RemoveRenderer(9));
    EXPECT_EQ(2u, log.Count("Invalid SceneHandle"));
    EXPECT_EQ(9, scene.GetRendererCount());
}

TEST_F(RendererSceneTest, Visibility_NotifiesOncePerChangeAcrossCamerasAndFrames)
{
    SceneRenderer& r = Add();
    // Frame N: two cameras see it.
    scene.NotifyInvisible();
    Cull({0});
    Cull({0});
    EXPECT_EQ(1, r.m_BecameVisible);
    EXPECT_TRUE(r.IsVisibleInScene());
    // Frame N+1: seen again: nothing more.
    scene.NotifyInvisible();
    Cull({0});
    EXPECT_EQ(1, r.m_BecameVisible);
    EXPECT_EQ(0, r.m_BecameInvisible);
    // Frame N+2: not seen; the notice comes at the start of N+3.
    scene.NotifyInvisible();
    Cull({});
    EXPECT_EQ(0, r.m_BecameInvisible);
    scene.NotifyInvisible();
    EXPECT_EQ(1, r.m_BecameInvisible);
    EXPECT_FALSE(r.IsVisibleInScene());
}

TEST_F(RendererSceneTest, VisibleRendererMovedByARemoval_KeepsItsStateAndIsNotNotifiedAgain)
{
    Add();
    SceneRenderer& moved = Add();
    scene.NotifyInvisible();
    Cull({0, 1});
    scene.NotifyInvisible();
    Cull({0, 1});
    const uint8_t bits = scene.GetVisibilityBits(1);
    // Removed between two cameras of one frame; the second camera sees it too.
    scene.RemoveRenderer(0);
    EXPECT_EQ(bits, scene.GetVisibilityBits(0));
    Cull({0});
    EXPECT_EQ(1, moved.m_BecameVisible);
    scene.NotifyInvisible();
    Cull({0});
    EXPECT_EQ(1, moved.m_BecameVisible);
    EXPECT_EQ(0, moved.m_BecameInvisible);
}

TEST_F(RendererSceneTest, ARendererLeavingFromItsInvisibleMessage_LeavesTheMovedNodeItsState)
{
    SceneRenderer& leaving = Add();
    Add();
    SceneRenderer& moved = Add();
    leaving.m_LeaveWhenInvisible = true;
    scene.NotifyInvisible();
    Cull({0, 2});
    scene.NotifyInvisible();
    Cull({2});
    scene.NotifyInvisible();  // the leaving renderer goes; the last node moves into its slot
    ASSERT_EQ(2, scene.GetRendererCount());
    ASSERT_EQ(0, moved.m_Handle);
    EXPECT_EQ(RendererScene::kVisibleLastFrame, scene.GetVisibilityBits(0));
    Cull({0});
    EXPECT_EQ(1, moved.m_BecameVisible);
}

namespace
{
    // Occlusion data of n objects whose user indices are given.
    class FakeUmbra : public IUmbra
    {
    public:
        std::vector<int> userIndices;
        int created = 0;
        int released = 0;

        int GetObjectCount(const Umbra::Tome&) override { return (int)userIndices.size(); }
        int GetUserIndex(const Umbra::Tome&, int i) override { return userIndices[i]; }
        Umbra::Visibility* CreateSceneVisibility(const Umbra::Tome&) override
        {
            ++created;
            return reinterpret_cast<Umbra::Visibility*>(this);
        }
        void ReleaseSceneVisibility(Umbra::Visibility*) override { ++released; }
    };
}

TEST_F(RendererSceneTest, InitializeUmbra_PutsRenderersAtTheirObjectsWithPlaceholders)
{
    scene.InitializeUmbra();
    EXPECT_EQ(0, scene.GetStaticObjectCount()) << "no occlusion data";

    Add(3);
    FakeUmbra umbra;
    SceneSettings settings;
    int tome = 0;
    settings.m_UmbraTome = reinterpret_cast<const Umbra::Tome*>(&tome);
    // Renderer list: renderer 3, a dead ID, renderer 1.
    settings.m_Renderers = {renderers[2]->m_InstanceID, 999, renderers[0]->m_InstanceID};
    // Objects: renderer 1, renderer 3, the dead ID, beyond the list, renderer 1 again.
    umbra.userIndices = {2, 0, 1, 7, 2};
    SetIUmbraForTests(&umbra);
    SetSceneSettings(&settings);

    scene.InitializeUmbra();
    ASSERT_EQ(5, scene.GetStaticObjectCount());
    EXPECT_EQ(1, scene.GetDynamicObjectCount()) << "renderer 2 stays dynamic";
    EXPECT_EQ(renderers[0].get(), scene.GetRendererNode(0).renderer);
    EXPECT_EQ(renderers[2].get(), scene.GetRendererNode(1).renderer);
    for (int h = 2; h < 5; ++h)
    {
        EXPECT_EQ(nullptr, scene.GetRendererNode(h).renderer) << h;
        EXPECT_EQ(h, scene.GetRendererNode(h).umbraIndex);
    }
    EXPECT_EQ(renderers[1].get(), scene.GetDynamicSceneNodes()[0].renderer);
    EXPECT_EQ(-1, scene.GetDynamicSceneNodes()[0].umbraIndex);
    ExpectHandlesTrue();
    EXPECT_EQ(1, umbra.created);

    scene.CleanupUmbra();
    EXPECT_EQ(1, umbra.released);
    EXPECT_EQ(0, scene.GetStaticObjectCount());
    EXPECT_EQ(3, scene.GetRendererCount()) << "placeholders go";
    ExpectHandlesTrue();
}
