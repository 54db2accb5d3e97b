#include "Runtime/Camera/HaloManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/ScriptMapper.h"

namespace
{
    struct HaloVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float u, v;
    };

    // Runs the geometry job over the halos (camera-space positions set) into memory.
    std::vector<HaloVertex> Generate(const std::vector<HaloManager::Halo>& halos)
    {
        std::vector<HaloVertex> vertices(21 * halos.size());
        HaloManagerGeometryJob* job = static_cast<HaloManagerGeometryJob*>(ZUVEV_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(HaloManagerGeometryJob), 16));
        new (job) HaloManagerGeometryJob();
        job->head.vertexData = vertices.data();
        job->head.vertexAmount = (uint32_t)vertices.size();
        job->count = (int)halos.size();
        job->linear = false;
        for (size_t i = 0; i < halos.size(); ++i)
            job->halos[i] = halos[i];
        HaloManager::RenderGeometryJob(job);
        return vertices;
    }

    HaloManager::Halo At(const Vector3f& cameraSpace, float size, const ColorRGBA32& color)
    {
        HaloManager::Halo halo;
        halo.cameraSpacePosition = cameraSpace;
        halo.size = size;
        halo.color = color;
        return halo;
    }

    class HaloManagerTest : public CameraTest
    {
    protected:
        HaloManagerTest() { SceneTest::EnsureSceneInitialized(); }
        void SetUp() override
        {
            CameraTest::SetUp();
            CreateJobSystem();
            m_Screen.SetSize(64, 64);
            SetScreenManager(&m_Screen);
            m_SceneRenderManager = GetRenderManagerPtr();
            SetRenderManagerPtr(&m_RenderManager);
            m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
            Zuvev::GameObject& go = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_CameraObject = go.GetInstanceID();
            m_Camera = go.QueryComponent<Camera>();
            m_RenderManager.SetCurrentCamera(m_Camera);
        }
        void TearDown() override
        {
            if (Object* go = Object::IDToPointer(m_CameraObject))
                DestroyObjectHighLevel(go);
            m_Halos.reset();
            SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
            DestroySingleObject(m_Mapper);
            SetRenderManagerPtr(m_SceneRenderManager);
            SetScreenManager(nullptr);
            DestroyJobSystem();
            CameraTest::TearDown();
        }
        void AddHaloShader() { m_Mapper->AddShader(MakeShader("Hidden/Internal-Halo"), "Hidden/Internal-Halo"); }
        // A halo at a world position; the camera looks along +z from the origin.
        int AddHalo(const Vector3f& position, float size = 1.0F, uint32_t layers = 1)
        {
            const int handle = m_Halos->AddHalo();
            m_Halos->UpdateHalo(handle, position, ColorRGBA32(200, 100, 50, 255), size, layers, nullptr);
            return handle;
        }

        std::unique_ptr<HaloManager> m_Halos = std::make_unique<HaloManager>();
        RenderManager m_RenderManager;
        RenderManager* m_SceneRenderManager = nullptr;  // the one the scene's set-up made
        TestScreenManager m_Screen;
        ScriptMapper* m_Mapper = nullptr;
        Camera* m_Camera = nullptr;
        int m_CameraObject = 0;
        CullResults m_Results;
    };
}

TEST_F(HaloManagerTest, Handles_StartAt1_FollowTheLastHalo_AndUnknownOnesDoNothing)
{
    EXPECT_EQ(1, m_Halos->AddHalo());
    EXPECT_EQ(2, m_Halos->AddHalo());
    EXPECT_EQ(3, m_Halos->AddHalo());
    m_Halos->DeleteHalo(2);
    EXPECT_EQ(4, m_Halos->AddHalo());
    m_Halos->DeleteHalo(99);
    m_Halos->UpdateHalo(99, Vector3f(1, 2, 3), ColorRGBA32(1, 2, 3, 4), 5.0F, 2u, nullptr);
    std::vector<int> handles;
    for (const HaloManager::Halo& halo : m_Halos->GetHalos())
    {
        handles.push_back(halo.handle);
        EXPECT_EQ(1.0F, halo.size) << "the defaults stand";
        EXPECT_EQ(1u, halo.layers);
        EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), halo.color);
    }
    EXPECT_EQ((std::vector<int>{ 1, 3, 4 }), handles) << "order kept";
    m_Halos->DeleteHalo(4);
    EXPECT_EQ(4, m_Halos->AddHalo()) << "a deleted last halo's handle comes back";
}

TEST(HaloGeometryTest, TheStrip_IsTheFanAroundTheCentre_FadedNearTheCameraPlane)
{
    const ColorRGBA32 colour(200, 100, 50, 255);
    const std::vector<HaloVertex> far = Generate({ At(Vector3f(1.0F, 2.0F, -10.0F), 2.0F, colour) });
    ASSERT_EQ(21u, far.size());
    // M, M, L, M, LB, M, B, M, RB, M, R, M, RT, M, T, M, LT, M, L, M, M
    const float ring[9][4] = { { -1, 0, 0, 0.5F }, { -1, -1, 0, 0 }, { 0, -1, 0.5F, 0 }, { 1, -1, 1, 0 }, { 1, 0, 1, 0.5F },
                               { 1, 1, 1, 1 },     { 0, 1, 0.5F, 1 }, { -1, 1, 0, 1 },    { -1, 0, 0, 0.5F } };
    for (int i : { 0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20 })
    {
        EXPECT_EQ(Vector3f(1.0F, 2.0F, -10.0F + 0.333F * 2.0F), far[(size_t)i].position) << i;
        EXPECT_EQ(0.5F, far[(size_t)i].u);
    }
    for (int k = 0; k < 9; ++k)
    {
        const HaloVertex& v = far[(size_t)(2 + 2 * k)];
        EXPECT_EQ(Vector3f(1.0F + 2.0F * ring[k][0], 2.0F + 2.0F * ring[k][1], -10.0F), v.position) << k;
        EXPECT_EQ(ring[k][2], v.u) << k;
        EXPECT_EQ(ring[k][3], v.v) << k;
    }
    EXPECT_EQ(colour, far[0].color) << "z <= -2r: unchanged";

    const struct { float z; int factor; } fades[] = { { -4.0F, 256 }, { -3.0F, 129 }, { -2.01F, 2 } };
    for (const auto& f : fades)
    {
        const ColorRGBA32 c = Generate({ At(Vector3f(0.0F, 0.0F, f.z), 2.0F, colour) })[0].color;
        EXPECT_EQ((200 * f.factor) >> 8, c.r) << f.z;
        EXPECT_EQ((50 * f.factor) >> 8, c.b) << f.z;
        EXPECT_EQ((255 * f.factor) >> 8, c.a) << f.z << ": alpha too";
    }
}

TEST_F(HaloManagerTest, Render_CullsByDepthAndLayer_AndDraws65HalosAsOneStripOfTwoJobs)
{
    AddHaloShader();
    AddHalo(Vector3f(0.0F, 0.0F, 0.5F));                   // its disc crosses the camera plane
    AddHalo(Vector3f(0.0F, 0.0F, 10.0F), 1.0F, 1u << 5);  // a layer the camera still sees
    m_Camera->SetCullingMask(~(1u << 5));
    for (int i = 0; i < 65; ++i)
        AddHalo(Vector3f(0.01F * i, 0.0F, 10.0F));
    device.ClearRecord();
    m_Halos->RenderRenderable(m_Results, GetSharedPassContext());
    ASSERT_EQ(1u, device.GetDraws().size());
    const RecordingGfxDevice::Draw& draw = device.GetDraws()[0];
    EXPECT_EQ(kPrimitiveTriangleStrip, draw.range.topology);
    EXPECT_EQ(1365u * sizeof(HaloVertex), draw.vertexBytes.size()) << "65 x 21 vertices";
    EXPECT_EQ(-10.0F, m_Halos->GetHalos()[2].cameraSpacePosition.z) << "camera space: looking down -z";

    // A replacement shader draws none.
    Shader* replacement = MakeShader("Test/Replacement");
    m_Results.shaderReplaceData.replacementShader = replacement;
    device.ClearRecord();
    m_Halos->RenderRenderable(m_Results, GetSharedPassContext());
    EXPECT_TRUE(device.GetDraws().empty());
}

TEST_F(HaloManagerTest, WithoutTheHaloShader_NothingIsDrawn_UntilItArrives)
{
    AddHalo(Vector3f(0.0F, 0.0F, 10.0F));
    device.ClearRecord();
    m_Halos->RenderRenderable(m_Results, GetSharedPassContext());
    EXPECT_TRUE(device.GetDraws().empty());
    AddHaloShader();
    m_Halos->RenderRenderable(m_Results, GetSharedPassContext());
    EXPECT_EQ(1u, device.GetDraws().size()) << "looked for again at each render";
}

TEST_F(HaloManagerTest, TheRenderManagersClassInitialisation_RegistersTheManagerAt3000)
{
    SetRenderManagerPtr(nullptr);
    RenderManager::InitializeClass();  // made once per process: installs the one made
    RenderManager* scene = GetRenderManagerPtr();
    SetRenderManagerPtr(&m_RenderManager);
    ASSERT_NE(nullptr, scene);
    HaloManager* halos = GetHaloManagerPtr();
    ASSERT_NE(nullptr, halos);
    AddHaloShader();
    const int handle = halos->AddHalo();
    halos->UpdateHalo(handle, Vector3f(0.0F, 0.0F, 10.0F), ColorRGBA32(255, 255, 255, 255), 1.0F, 1u, nullptr);
    device.ClearRecord();
    scene->RenderCameraRenderables(2000, 2999, m_Results, GetSharedPassContext());
    EXPECT_TRUE(device.GetDraws().empty());
    scene->RenderCameraRenderables(3000, 3000, m_Results, GetSharedPassContext());
    EXPECT_EQ(1u, device.GetDraws().size());
    halos->DeleteHalo(handle);
}
