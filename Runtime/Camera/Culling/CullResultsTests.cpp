#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/SystemInfo/SystemInfo.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/CullingTestSupport.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Camera/Camera.h"

using Zuvev::GetRendererScene;
using Zuvev::RendererScene;

namespace
{
    std::vector<int> Indices(const IndexList& list) { return std::vector<int>(list.indices, list.indices + list.size); }

    // A renderer whose "OnWillRenderObject" runs a test action.
    class ScriptedRenderer : public CountingRenderer
    {
    public:
        using CountingRenderer::CountingRenderer;
        std::function<void(ScriptedRenderer&)> onWillRender;
        int handle = -1;
        int willRenderCalls = 0;
    };

    void SendWillRenderObject(BaseRenderer& renderer)
    {
        ScriptedRenderer& scripted = static_cast<ScriptedRenderer&>(renderer);
        ++scripted.willRenderCalls;
        if (scripted.onWillRender)
            scripted.onWillRender(scripted);
    }
    void RecordHandle(BaseRenderer& renderer, int handle) { static_cast<ScriptedRenderer&>(renderer).handle = handle; }

    // A cull with 0, 1 or 7 worker threads, of the renderer scene (or of
    // lists the test fills) by the orthographic test view.
    class CullSceneTest : public ::testing::TestWithParam<int>
    {
    protected:
        RendererScene& scene = GetRendererScene();
        std::vector<std::unique_ptr<ScriptedRenderer>> renderers;
        Camera* camera = nullptr;
        // The hooks the renderer class installed, given back at tear-down so
        // later tests' renderers keep their handles true.
        Zuvev::RendererSceneHooks installedHooks;

        void SetUp() override
        {
            EnsureAllClassesRegistered();
            systeminfo::SetProcessorCountOverride(GetParam() + 1);
            CreateJobSystem();
            ASSERT_EQ((unsigned)GetParam(), GetJobQueueThreadCount());
            installedHooks = scene.GetHooks();
            Zuvev::RendererSceneHooks hooks;
            hooks.notifySceneHandleChange = &RecordHandle;
            hooks.sendWillRenderObject = &SendWillRenderObject;
            scene.SetHooks(hooks);
            camera = CreateObjectFromCode<Camera>();
        }
        void TearDown() override
        {
            DestroySingleObject(camera);
            SetIUmbraForTests(nullptr);
            while (scene.GetRendererCount() > 0)
                scene.RemoveRenderer(scene.GetRendererCount() - 1);
            scene.NotifyInvisible();
            scene.NotifyInvisible();
            scene.SetHooks(installedHooks);
            DestroyJobSystem();
            systeminfo::SetProcessorCountOverride(0);
        }

        ScriptedRenderer& Make(const Vector3f& position, RendererType type = kRendererMesh)
        {
            renderers.push_back(std::make_unique<ScriptedRenderer>(type));
            ScriptedRenderer& r = *renderers.back();
            r.m_Local = AABB(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
            r.MoveTo(position);
            return r;
        }
        ScriptedRenderer& Add(const Vector3f& position, RendererType type = kRendererMesh)
        {
            ScriptedRenderer& r = Make(position, type);
            r.handle = scene.AddRenderer(&r);
            return r;
        }

        static void FillParameters(SceneCullingParameters& parameters) { SetOrthographicTestView(parameters); }
        // The scene's lists as a camera captures them.
        void CaptureScene(CullResults& results)
        {
            SceneCullingParameters& p = results.sceneCullParameters;
            FillParameters(p);
            p.renderers[kStaticRenderers] = { scene.GetStaticBoundingBoxes(), scene.GetStaticSceneNodes(), scene.GetStaticObjectCount() };
            p.renderers[kDynamicRenderers] = { scene.GetDynamicBoundingBoxes(), scene.GetDynamicSceneNodes(), scene.GetDynamicObjectCount() };
            p.cullingOutput = &results.sceneCullingOutput;
        }
        void Cull(CullResults& results, const Umbra::Tome* tome = nullptr)
        {
            results.Init(tome);
            results.InitDynamic(results.sceneCullParameters.renderers);
            CullScene(results.sceneCullParameters, *camera, results);
            SyncFenceCullResults(results);
        }
    };

    // For culls of lists the test owns: the renderer scene's visibility pass
    // reads the first two lists as its own.
    struct WithoutSceneVisibilityPass
    {
        WithoutSceneVisibilityPass() { GlobalCallbacks::Get().sceneCulling.Unregister(&RendererScene::SceneAfterCullingOutputReady); }
        ~WithoutSceneVisibilityPass() { GlobalCallbacks::Get().sceneCulling.Register(&RendererScene::SceneAfterCullingOutputReady); }
    };

    std::vector<BaseRenderer*> VisibleRenderers(const CullResults& results)
    {
        std::vector<BaseRenderer*> seen;
        for (const VisibleNode& node : results.nodes)
            seen.push_back(node.renderer);
        return seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, CullSceneTest, ::testing::Values(0, 1, 7));

TEST_P(CullSceneTest, EmptyScene_GivesEmptyListsAndSchedulesNoListCulling)
{
    CullResults results;
    CaptureScene(results);
    results.Init(nullptr);
    results.InitDynamic(results.sceneCullParameters.renderers);
    CullDynamicScene(results.sceneCullingOutputIsReady, results.occlusionBufferIsReady, results.sceneCullParameters, results.sceneCullingOutput);
    EXPECT_TRUE(results.sceneCullingOutputIsReady.IsEmpty());

    CullScene(results.sceneCullParameters, *camera, results);
    SyncFenceCullResults(results);
    for (const IndexList& list : results.sceneCullingOutput.visible)
        EXPECT_EQ(0, list.size);
    EXPECT_TRUE(results.nodes.empty());
    EXPECT_TRUE(results.renderersWithWillRenderObject.empty());
}

TEST_P(CullSceneTest, DynamicRenderers_AllVisible_GiveAscendingIndicesAndNotifyTheScene)
{
    for (int i = 0; i < 1000; ++i)
        Add(Vector3f(-9.0F + 18.0F * (float)(i % 100) / 100.0F, 0.0F, -2.0F - (float)(i / 100)));
    CullResults results;
    CaptureScene(results);
    Cull(results);

    const IndexList& dynamicList = results.sceneCullingOutput.visible[kDynamicRenderers];
    ASSERT_EQ(1000, dynamicList.size);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(i, dynamicList.indices[i]);
    ASSERT_EQ(1000u, results.nodes.size());
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_EQ(renderers[i].get(), results.nodes[i].renderer);
        ASSERT_EQ(1, renderers[i]->m_BecameVisible) << "the after-culling pass reaches the renderer scene";
    }
}

TEST_P(CullSceneTest, DynamicRenderers_OutsideTheViewOrTheMask_AreLeftOutInEveryBlock)
{
    std::vector<int> expected;
    for (int i = 0; i < 1500; ++i)
    {
        const bool outside = i % 3 == 1;
        ScriptedRenderer& r = Add(Vector3f(outside ? 50.0F : 0.0F, 0.0F, -5.0F));
        if (i % 7 == 0)
            r.m_Layer = 9;
        scene.GetRendererNode(r.handle).layer = r.m_Layer;
        if (!outside && r.m_Layer != 9)
            expected.push_back(i);
    }
    CullResults results;
    CaptureScene(results);
    results.sceneCullParameters.cullingMask = ~(1u << 9);
    Cull(results);
    EXPECT_EQ(expected, Indices(results.sceneCullingOutput.visible[kDynamicRenderers]));
    EXPECT_EQ(expected.size(), results.nodes.size());
}

TEST_P(CullSceneTest, VisibleNodes_ComeListByListWithTheirLODFade)
{
    WithoutSceneVisibilityPass ownLists;
    // Two renderers per list (one outside the view), in lists the test owns.
    std::vector<SceneNode> nodes[kVisibleListCount];
    std::vector<AABB> bounds[kVisibleListCount];
    std::vector<BaseRenderer*> expected;
    for (int k = kVisibleListCount - 1; k >= 0; --k)
    {
        for (int j = 0; j < 3; ++j)
        {
            ScriptedRenderer& r = Make(Vector3f(j == 1 ? 40.0F : (float)j, 0.0F, -5.0F));
            SceneNode node;
            node.renderer = &r;
            nodes[k].push_back(node);
            bounds[k].push_back(r.GetTransformInfo().worldAABB);
        }
    }
    for (int k = 0; k < kVisibleListCount; ++k)
    {
        expected.push_back(nodes[k][0].renderer);
        expected.push_back(nodes[k][2].renderer);
    }
    // The dynamic list's last renderer is the farther of two cross-fading levels.
    const uint16_t masks[2] = { 0, 0x3 };
    const float fades[2] = { 0.0F, 0.3F };
    LODDataArray lod = { masks, fades, 2 };
    nodes[kDynamicRenderers][2].lodGroup = 1;
    nodes[kDynamicRenderers][2].lodIndexMask = 0x2;

    CullResults results;
    SceneCullingParameters& p = results.sceneCullParameters;
    FillParameters(p);
    for (int k = 0; k < kVisibleListCount; ++k)
        p.renderers[k] = { bounds[k].data(), nodes[k].data(), (int)nodes[k].size() };
    p.lodDataArrays = &lod;
    Cull(results);

    EXPECT_EQ(expected, VisibleRenderers(results));
    ASSERT_EQ(10u, results.nodes.size());
    EXPECT_FLOAT_EQ(0.7F, results.nodes[3].lodFade);
    EXPECT_EQ(0.0F, results.nodes[2].lodFade);
}

TEST_P(CullSceneTest, WillRenderObject_ReachesEachRendererOnceWithItsChangesApplied)
{
    ScriptedRenderer& plain = Add(Vector3f(0.0F, 0.0F, -5.0F));
    ScriptedRenderer& mover = Add(Vector3f(1.0F, 0.0F, -5.0F));
    ScriptedRenderer& leaver = Add(Vector3f(2.0F, 0.0F, -5.0F));
    ScriptedRenderer& hidden = Make(Vector3f(3.0F, 0.0F, -5.0F));
    scene.GetRendererNode(mover.handle).needsCullCallback = 1;
    scene.GetRendererNode(leaver.handle).needsCullCallback = 1;
    int addedHandle = 0;
    mover.onWillRender = [&](ScriptedRenderer& self) {
        self.MoveTo(Vector3f(4.0F, 1.0F, -6.0F));
        addedHandle = scene.AddRenderer(&hidden);
    };
    leaver.onWillRender = [&](ScriptedRenderer& self) { scene.RemoveRenderer(self.handle); };

    CullResults results;
    CaptureScene(results);
    Cull(results);

    // The leaver left the scene in its message: it leaves the culled nodes too.
    EXPECT_EQ(1, leaver.willRenderCalls);
    EXPECT_EQ((std::vector<BaseRenderer*>{ &mover }),
              std::vector<BaseRenderer*>(results.renderersWithWillRenderObject.begin(), results.renderersWithWillRenderObject.end()));
    EXPECT_EQ(0, plain.willRenderCalls);
    EXPECT_EQ(1, mover.willRenderCalls);
    EXPECT_EQ((std::vector<BaseRenderer*>{ &plain, &mover }), VisibleRenderers(results));
    ASSERT_EQ(2u, results.nodes.size());
    EXPECT_EQ(Vector3f(4.0F, 1.0F, -6.0F), results.nodes[1].worldMatrix.GetPosition());
    EXPECT_EQ(-1, addedHandle) << "no renderer joins the scene during the cull";
    EXPECT_EQ(3, scene.GetRendererCount()) << "the removal waits for the end of the camera's render";
    scene.EndCameraRender();
    EXPECT_EQ(2, scene.GetRendererCount());
}

// A renderer destroyed between the cull and the end of the camera's render
// (here from another renderer's "OnWillRenderObject", right after it moved)
// leaves its node at once: it gets no message of its own, leaves the culled
// nodes, and the bounds refresh and the culling jobs of a second cull in
// that window (a camera rendered from the message) never reach it; only its
// slot waits for the end of the render.
TEST_P(CullSceneTest, ARendererDestroyedBeforeTheEndOfTheRender_IsNeverReadAgain)
{
    ScriptedRenderer& first = Add(Vector3f(0.0F, 0.0F, -5.0F));
    ScriptedRenderer& destroyer = Add(Vector3f(1.0F, 0.0F, -5.0F));
    Add(Vector3f(2.0F, 0.0F, -5.0F));
    ScriptedRenderer& last = Add(Vector3f(3.0F, 0.0F, -5.0F));
    scene.GetRendererNode(destroyer.handle).needsCullCallback = 1;
    scene.GetRendererNode(2).needsCullCallback = 1;
    int victimMessages = 0;
    renderers[2]->onWillRender = [&victimMessages](ScriptedRenderer&) { ++victimMessages; };
    destroyer.onWillRender = [&](ScriptedRenderer&) {
        std::unique_ptr<ScriptedRenderer>& victim = renderers[2];
        if (victim == nullptr)
            return;  // the second cull's message
        victim->MoveTo(Vector3f(2.0F, 1.0F, -5.0F));
        scene.SetDirtyAABB(victim->handle);
        EXPECT_EQ(victim.get(), scene.RemoveRenderer(victim->handle));
        victim.reset();
    };

    CullResults results;
    CaptureScene(results);
    Cull(results);
    ASSERT_EQ(nullptr, renderers[2]);
    EXPECT_EQ(0, victimMessages) << "not sent its message after it was destroyed";
    EXPECT_EQ(nullptr, scene.GetRendererNode(2).renderer);
    EXPECT_EQ((std::vector<BaseRenderer*>{ &first, &destroyer, &last }), VisibleRenderers(results)) << "dropped from the culled nodes";
    EXPECT_EQ((std::vector<int>{ 0, 1, 3 }), Indices(results.sceneCullingOutput.visible[kDynamicRenderers]));
    scene.RecalculateDirtyBounds();
    CullResults again;
    CaptureScene(again);
    Cull(again);
    EXPECT_EQ((std::vector<BaseRenderer*>{ &first, &destroyer, &last }), VisibleRenderers(again));
    EXPECT_EQ(4, scene.GetRendererCount()) << "the slot stays until the end of the render";

    scene.EndCameraRender();
    ASSERT_EQ(3, scene.GetRendererCount());
    EXPECT_EQ(2, last.handle);
    EXPECT_EQ(&last, scene.GetRendererNode(2).renderer);
}

namespace
{
    std::vector<std::vector<BaseRenderer*>> gTrailCallbackLists;
    Camera* gTrailCallbackCamera = nullptr;
    void RecordTrails(BaseRenderer** list, int size, Camera& camera)
    {
        gTrailCallbackLists.emplace_back(list, list + size);
        gTrailCallbackCamera = &camera;
    }
}

TEST_P(CullSceneTest, PerTypeLists_AreFilledOnlyForTypesWithACallback)
{
    Add(Vector3f(0.0F, 0.0F, -5.0F), kRendererMesh);
    ScriptedRenderer& trail = Add(Vector3f(1.0F, 0.0F, -5.0F), kRendererTrail);
    Add(Vector3f(60.0F, 0.0F, -5.0F), kRendererTrail);
    gTrailCallbackLists.clear();
    // Only this test's callback: the trail renderer's own one (when linked) expects real trails.
    auto& callbacks = GlobalCallbacks::Get().cullingOutputReady[kRendererTrail];
    std::vector<void (*)(BaseRenderer**, int, Camera&)> saved;
    for (uint32_t i = 0; i < callbacks.GetNumRegistered(); ++i)
        saved.push_back(callbacks[i]);
    for (auto callback : saved)
        callbacks.Unregister(callback);
    callbacks.Register(&RecordTrails);
    CullResults results;
    CaptureScene(results);
    Cull(results);
    callbacks.Unregister(&RecordTrails);
    for (auto callback : saved)
        callbacks.Register(callback);

    EXPECT_TRUE(results.rendererCallbackLists[kRendererMesh].empty());
    ASSERT_EQ(1u, gTrailCallbackLists.size());
    EXPECT_EQ(std::vector<BaseRenderer*>{ &trail }, gTrailCallbackLists[0]);
    EXPECT_EQ(camera, gTrailCallbackCamera);
}

namespace
{
    // Occlusion data whose query reports chosen static objects visible and
    // whose depth buffer hides dynamic renderers at x = 5.
    class FakeUmbra : public IUmbra
    {
    public:
        std::vector<int> staticVisible;
        bool failQuery = false;
        std::atomic<int> queries{ 0 };
        std::atomic<int> bufferTests{ 0 };
        int queryObjects = 0;
        std::atomic<int> jobCountSeen{ 0 };
        IndexList* staticList = nullptr;
        int objectCount = 0;

        int GetObjectCount(const Umbra::Tome&) override { return objectCount; }
        int GetUserIndex(const Umbra::Tome&, int i) override { return i; }
        Umbra::Visibility* CreateSceneVisibility(const Umbra::Tome&) override { return nullptr; }
        void ReleaseSceneVisibility(Umbra::Visibility*) override {}
        Umbra::Visibility* CreateCullVisibility(const Umbra::Tome&, IndexList& list) override
        {
            staticList = &list;
            return reinterpret_cast<Umbra::Visibility*>(this);
        }
        Umbra::Query* CreateQuery(const Umbra::Tome&) override
        {
            ++queryObjects;
            return reinterpret_cast<Umbra::Query*>(this);
        }
        void ReleaseQuery(Umbra::Query*) override { --queryObjects; }
        bool QueryPortalVisibility(Umbra::Query*, const SceneCullingParameters&, Umbra::Visibility*, int, int, int jobCount) override
        {
            ++queries;
            jobCountSeen = jobCount;
            return !failQuery;
        }
        void CombineQueryResults(Umbra::Visibility*, int) override
        {
            std::copy(staticVisible.begin(), staticVisible.end(), staticList->indices);
            staticList->size = (int)staticVisible.size();
        }
        const Umbra::OcclusionBuffer* GetOcclusionBuffer(Umbra::Visibility*) override { return reinterpret_cast<const Umbra::OcclusionBuffer*>(this); }
        void CullObjectsWithOcclusionBuffer(const Umbra::OcclusionBuffer*, const AABB* bounds, IndexList& list) override
        {
            ++bufferTests;
            int kept = 0;
            for (int i = 0; i < list.size; ++i)
            {
                if (bounds[list.indices[i]].GetCenter().x != 5.0F)
                    list.indices[kept++] = list.indices[i];
            }
            list.size = kept;
        }
    };
}

TEST_P(CullSceneTest, Occlusion_StaticListComesFromTheQueryAndAFailedQueryFallsBackToPlanes)
{
    WithoutSceneVisibilityPass ownLists;
    struct Case { bool fail; bool custom; };
    for (const Case& c : { Case{ false, false }, Case{ true, false }, Case{ false, true } })
    {
        // Static: 0 in view, 1 outside, 2 in view; dynamic: in view, hidden by the buffer.
        std::vector<std::unique_ptr<ScriptedRenderer>> made;
        std::vector<SceneNode> staticNodes(3), dynamicNodes(2);
        std::vector<AABB> staticBounds, dynamicBounds;
        const float staticX[3] = { 0.0F, 70.0F, 1.0F };
        for (int i = 0; i < 3; ++i)
        {
            ScriptedRenderer& r = Make(Vector3f(staticX[i], 0.0F, -5.0F));
            staticNodes[i].renderer = &r;
            staticBounds.push_back(r.GetTransformInfo().worldAABB);
        }
        for (int i = 0; i < 2; ++i)
        {
            ScriptedRenderer& r = Make(Vector3f(i == 0 ? 0.0F : 5.0F, 0.0F, -5.0F));
            dynamicNodes[i].renderer = &r;
            dynamicBounds.push_back(AABB(Vector3f(i == 0 ? 0.0F : 5.0F, 0.0F, -5.0F), Vector3f(0.5F, 0.5F, 0.5F)));
        }
        FakeUmbra umbra;
        umbra.objectCount = 3;
        umbra.staticVisible = { 1, 2 };
        umbra.failQuery = c.fail;
        SetIUmbraForTests(&umbra);
        int tome = 0;
        const Umbra::Tome* fakeTome = reinterpret_cast<const Umbra::Tome*>(&tome);

        CullResults results;
        SceneCullingParameters& p = results.sceneCullParameters;
        FillParameters(p);
        p.renderers[kStaticRenderers] = { staticBounds.data(), staticNodes.data(), 3 };
        p.renderers[kDynamicRenderers] = { dynamicBounds.data(), dynamicNodes.data(), 2 };
        p.umbraTome = fakeTome;
        int customOcclusion = 0;
        p.customOcclusion = c.custom ? &customOcclusion : nullptr;
        results.Init(fakeTome);
        CullStaticSceneWithUmbra(results.occlusionBufferIsReady, p, results.sceneCullingOutput);
        results.InitDynamic(p.renderers);
        CullScene(p, *camera, results);
        SyncFenceCullResults(results);

        const int expectedJobs = GetParam() < 3 || c.custom ? 1 : 6;
        EXPECT_EQ(expectedJobs, umbra.queries.load()) << c.fail << c.custom;
        EXPECT_EQ(expectedJobs, umbra.jobCountSeen.load());
        EXPECT_EQ(0, umbra.queryObjects) << "the extra query objects are released";
        const CullingOutput& output = results.sceneCullingOutput;
        if (c.fail)
        {
            EXPECT_FALSE(output.useUmbraOcclusion);
            EXPECT_EQ((std::vector<int>{ 0, 2 }), Indices(output.visible[kStaticRenderers]));
            EXPECT_EQ((std::vector<int>{ 0, 1 }), Indices(output.visible[kDynamicRenderers])) << "plane tests only";
            EXPECT_EQ(0, umbra.bufferTests.load());
        }
        else
        {
            EXPECT_TRUE(output.useUmbraOcclusion);
            EXPECT_EQ((std::vector<int>{ 1, 2 }), Indices(output.visible[kStaticRenderers])) << "what the query saw";
            EXPECT_EQ((std::vector<int>{ 0 }), Indices(output.visible[kDynamicRenderers]));
        }
        SetIUmbraForTests(nullptr);
        renderers.clear();
    }
}
