#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef RecordingGfxDevice::Op Op;

    // Sends what it is handed as one batch to the hook, during the cull.
    class HookedGroup : public CullingGroup
    {
    public:
        void SendEvents(const CullingGroupEvent*, int count) override
        {
            ++batches;
            if (count > 0 && onSend)
                onSend();
        }
        int batches = 0;
        std::function<void()> onSend;
    };

    // What a test runs from the before-camera-render callbacks.
    std::function<void(Camera&)> s_BeforeRender;
    void BeforeCameraRender(Camera& camera)
    {
        if (s_BeforeRender)
            s_BeforeRender(camera);
    }

    // Logs its draws and its "OnWillRenderObject" among the scripts' events.
    class FrameRenderer : public CountingRenderer
    {
    public:
        void Render(int, const ChannelAssigns&) override { SceneTest::Events().push_back("draw"); }
    };
    void LogWillRenderObject(BaseRenderer&) { SceneTest::Events().push_back("OnWillRenderObject"); }
    void IgnoreHandleChange(BaseRenderer&, int) {}

    int s_LinearSpace = kGammaColorSpace;
    int LinearSpaceQuery() { return s_LinearSpace; }

    // Cameras on game objects with a script recording their messages, an
    // 800 x 600 screen, a render manager, the recording device and a job system.
    class CameraSequenceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SceneTest::EnsureSceneInitialized();
            SceneTest::Events().clear();
            EnsureManagerClassesRegistered();
            m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            m_Quality->Reset();
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
            SetAntiAliasing(0);
            m_Lightmaps = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
            DadedoRoz::InitDadedoRoz();
            CreateJobSystem();
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            m_Screen.SetSize(800, 600);
            SetScreenManager(&m_Screen);
            s_LinearSpace = kGammaColorSpace;
            SetActiveColorSpaceQuery(&LinearSpaceQuery);
            GetActiveColorSpace();
            m_Device.device.ClearRecord();
            GlobalCallbacks::Get().beforeCameraRender.Register(&BeforeCameraRender);
        }
        void TearDown() override
        {
            GlobalCallbacks::Get().beforeCameraRender.Unregister(&BeforeCameraRender);
            s_BeforeRender = nullptr;
            for (int id : m_Objects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            Zuvev::GetRendererScene().ClearIntermediateRenderers();
            SetActiveColorSpaceQuery(nullptr);
            SetScreenManager(nullptr);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            SetRenderManagerPtr(nullptr);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Quality);
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
            DestroySingleObject(m_Lightmaps);
            DestroyJobSystem();
            SceneTest::Events().clear();
        }

        Camera& MakeCamera(const char* name = "Eye")
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, "Transform", "Camera", "MonoBehaviour", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            return *gameObject.QueryComponent<Camera>();
        }

        // The camera messages the scripts saw, in order.
        static std::vector<std::string> CameraMessages()
        {
            std::vector<std::string> messages;
            for (const std::string& event : SceneTest::Events())
                for (const char* name : { "OnPreCull", "OnWillRenderObject", "OnPreRender", "draw", "OnPostRender" })
                    if (event.find(name) != std::string::npos)
                        messages.push_back(name);
            return messages;
        }

        std::vector<Op> Ops() const
        {
            std::vector<Op> ops;
            for (const RecordingGfxDevice::Call& call : m_Device.device.GetCalls())
                ops.push_back(call.op);
            return ops;
        }
        const Vector4f& Vector(int index) const { return m_Device.device.GetBuiltinParamValues().GetVectorParam(index); }

        RecordingRenderTextureDevice m_Device;
        // The current quality level with that anti-aliasing sample count.
        void SetAntiAliasing(int samples)
        {
            QualitySettings::QualitySetting level = m_Quality->GetCurrent();
            level.antiAliasing = samples;
            m_Quality->SetQualitySettings({ level }, 0);
        }

        QualitySettings* m_Quality = nullptr;
        LightmapSettings* m_Lightmaps = nullptr;
        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        std::vector<int> m_Objects;
        ShaderPassContext m_PassContext;
    };

    bool SameMatrixElements(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        for (int i = 0; i < 16; ++i)
            if (a.m_Data[i] != b.m_Data[i])
                return false;
        return true;
    }

    enum
    {
        kScreenParams = kShaderVecProjectionParams + 1,
        kZBufferParams = kShaderVecProjectionParams + 2,
        kOrthoParams = kShaderVecProjectionParams + 3,
    };
}

TEST(CameraClears, MasksByClearFlagsAndTheLinearBackground)
{
    struct Case
    {
        int clearFlags;
        int mask;
        int colorOnlyMask;
    };
    const Case cases[] = { { 1, 7, 1 }, { 2, 7, 1 }, { 3, 6, 0 }, { 4, 0, 0 }, { 9, 7, 1 } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.mask, CameraRendering::GetClearMask(c.clearFlags, false)) << c.clearFlags;
        EXPECT_EQ(c.colorOnlyMask, CameraRendering::GetClearMask(c.clearFlags, true)) << c.clearFlags;
    }

    const ColorRGBAf linear = CameraRendering::GetClearColor(ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F), kLinearColorSpace);
    EXPECT_NEAR(0.214F, linear.r, 0.001F);
    EXPECT_NEAR(0.214F, linear.b, 0.001F);
    EXPECT_EQ(0.5F, linear.a);
    const ColorRGBAf edges = CameraRendering::GetClearColor(ColorRGBAf(0.04F, 1.0F, 2.0F, 1.0F), kLinearColorSpace);
    EXPECT_FLOAT_EQ(0.04F / 12.92F, edges.r);
    EXPECT_EQ(1.0F, edges.g);
    EXPECT_FLOAT_EQ(std::pow(2.0F, 2.2F), edges.b);
    EXPECT_EQ(0.5F, CameraRendering::GetClearColor(ColorRGBAf(0.5F, 0.5F, 0.5F, 1.0F), kGammaColorSpace).r);
}

TEST_F(CameraSequenceTest, RenderingPath_DeferredFallsBackToForwardUnlessSupportedWithAPerspectiveProjection)
{
    Camera& camera = MakeCamera();
    GetGraphicsCaps().hasPrePassRenderLoop = true;
    struct Case
    {
        int path;
        bool orthographic;
        int expected;
    };
    const Case cases[] = { { 3, false, 1 }, { 2, true, 1 }, { 2, false, 2 }, { 0, true, 0 }, { 1, false, 1 } };
    for (const Case& c : cases)
    {
        camera.SetRenderingPath(c.path);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(c.expected, CameraRendering::CalculateRenderingPath(camera)) << c.path << " " << c.orthographic;
    }
    GetGraphicsCaps().hasPrePassRenderLoop = false;
    camera.SetOrthographic(false);
    EXPECT_EQ(1, CameraRendering::CalculateRenderingPath(camera)) << "without the device's support";
}

TEST_F(CameraSequenceTest, Compositing_ScreenWithoutFiltersOrTargetsByClearFlags)
{
    Camera& camera = MakeCamera();
    camera.SetRenderingPath(1);
    EXPECT_FALSE(CameraRendering::CalculateNeedsToRenderIntoRT(camera)) << "no image filters";
    camera.SetClearFlags(Camera::kSkybox);
    EXPECT_FALSE(CameraRendering::GetUsesScreenForCompositing(camera, false));
    camera.SetClearFlags(Camera::kDepthOnly);
    EXPECT_TRUE(CameraRendering::GetUsesScreenForCompositing(camera, false)) << "what is already there is kept";
    EXPECT_FALSE(CameraRendering::GetUsesScreenForCompositing(camera, true));
    camera.SetClearFlags(Camera::kSkybox);
    SetAntiAliasing(4);
    EXPECT_FALSE(CameraRendering::CalculateNeedsToRenderIntoRT(camera));
    EXPECT_TRUE(CameraRendering::GetUsesScreenForCompositing(camera, false)) << "multisampled straight into the back buffer";
    SetAntiAliasing(0);

    Behaviour* filterOwner = &camera;
    camera.AddImageFilter(ImageFilter{ filterOwner, nullptr, false, false });
    EXPECT_TRUE(CameraRendering::CalculateNeedsToRenderIntoRT(camera)) << "filters render into a texture without multisampling";
    EXPECT_EQ(1, CameraRendering::CalculateAntiAliasingForRT(camera));
}

TEST_F(CameraSequenceTest, ShaderProps_EqualHandComputationsForPerspectiveAndOrthographicCameras)
{
    Camera& camera = MakeCamera();
    camera.SetNear(0.5F);
    camera.SetFar(200.0F);
    CameraRenderingParams params;
    camera.ExtractCameraRenderingParams(params);
    CameraRendering::SetCameraShaderProps(camera, m_PassContext, params);

    EXPECT_EQ(Vector4f(1.0F, 0.5F, 200.0F, 1.0F / 200.0F), Vector(kShaderVecProjectionParams));
    EXPECT_EQ(Vector4f(800.0F, 600.0F, 1.0F + 1.0F / 800.0F, 1.0F + 1.0F / 600.0F), Vector(kScreenParams));
    const float x = 200.0F / 0.5F;
    const Vector4f z = Vector(kZBufferParams);
    EXPECT_FLOAT_EQ(1.0F - x, z.x);
    EXPECT_FLOAT_EQ(x, z.y);
    EXPECT_FLOAT_EQ((1.0F - x) / 200.0F, z.z);
    EXPECT_FLOAT_EQ(x / 200.0F, z.w);
    EXPECT_EQ(0.0F, Vector(kOrthoParams).w);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0F);
    m_Device.device.SetInvertProjectionMatrix(true);
    camera.ExtractCameraRenderingParams(params);
    CameraRendering::SetCameraShaderProps(camera, m_PassContext, params);
    EXPECT_EQ(-1.0F, Vector(kShaderVecProjectionParams).x) << "while the projection is inverted";
    m_Device.device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(Vector4f(2.0F * 800.0F / 600.0F, 2.0F, 0.0F, 1.0F), Vector(kOrthoParams));
}

TEST_F(CameraSequenceTest, ClearNoSkybox_ClearsTheRenderRectangleWithTheMaskAndLinearColour)
{
    Camera& camera = MakeCamera();
    camera.SetNormalizedViewportRect(Rectf(0.0F, 0.0F, 0.5F, 1.0F));
    camera.SetBackgroundColor(ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F));
    camera.SetClearFlags(Camera::kSolidColor);
    s_LinearSpace = kLinearColorSpace;
    GetActiveColorSpace();
    CameraRendering::ClearNoSkybox(camera, false);
    std::vector<Op> steps;
    for (Op op : Ops())
        if (op == RecordingGfxDevice::kSetScissorRect || op == RecordingGfxDevice::kClear || op == RecordingGfxDevice::kDisableScissor)
            steps.push_back(op);
    EXPECT_EQ((std::vector<Op>{ RecordingGfxDevice::kSetScissorRect, RecordingGfxDevice::kClear, RecordingGfxDevice::kDisableScissor }), steps);
    EXPECT_EQ((std::vector<double>{ 0, 0, 400, 600 }), m_Device.device.GetCalls(RecordingGfxDevice::kSetScissorRect)[0].args);
    const std::vector<double> clear = m_Device.device.GetCalls(RecordingGfxDevice::kClear)[0].args;
    ASSERT_GE(clear.size(), 5u);
    EXPECT_EQ(7, clear[0]);
    EXPECT_NEAR(0.214, clear[1], 0.001);
    EXPECT_EQ(0.5, clear[4]);

    m_Device.device.ClearRecord();
    camera.SetClearFlags(Camera::kDepthOnly);
    CameraRendering::ClearNoSkybox(camera, true);
    EXPECT_TRUE(m_Device.device.GetCalls(RecordingGfxDevice::kClear).empty()) << "depth only asked for colour clears nothing";
}

TEST_F(CameraSequenceTest, Cull_SendsOnPreCullAndCullingGroupEventsAndRefusesRecursion)
{
    Camera& camera = MakeCamera();
    HookedGroup group;
    group.SetTargetCamera(&camera);
    Vector4f sphere(0.0F, 0.0F, 10.0F, 1.0F);  // in front of the camera (down +z)
    group.SetBoundingSpheres(&sphere, 1);
    CullResults inner;
    group.onSend = [&] { camera.Cull(inner); };

    LogCapture log;
    CullResults results;
    camera.Cull(results);
    EXPECT_TRUE(results.isCulled);
    EXPECT_FALSE(CameraRendering::IsCulling(camera));
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull" }), CameraMessages());
    EXPECT_EQ(2, group.batches) << "the visible and invisible batches arrive during the cull";
    EXPECT_FALSE(inner.isCulled);
    EXPECT_EQ(1, (int)log.Count("Recursive culling with the same camera is not possible."));

    Camera& disabled = MakeCamera("Off");
    disabled.SetEnabled(false);
    CullResults skipped;
    disabled.Cull(skipped);
    EXPECT_FALSE(skipped.isCulled) << "a disabled camera is culled only when forced";
    CameraRendering::StandaloneCull(disabled, nullptr, "", skipped);
    EXPECT_TRUE(skipped.isCulled);
}

TEST_F(CameraSequenceTest, Cull_ARendererInOneCamerasIntermediateContainerIsSeenOnlyByThatCamera)
{
    Camera& owner = MakeCamera("Owner");
    Camera& other = MakeCamera("Other");
    RecordingGfxDevice::Buffer vertices;
    RecordingGfxDevice::Buffer indices;
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.SetTranslate(Vector3f(0.0F, 0.0F, 10.0F));
    CanvasBatchIntermediateRenderer* renderer = AddCanvasIntermediateRenderer(
        &vertices, nullptr, 20, &indices, matrix, 0, AABB(Vector3f::zero, Vector3f::one), PPtr<Zuvev::Material>(), 0, kShadowCastingOff, false, &owner);
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(1, owner.GetIntermediateRenderers().GetRendererCount());

    CullResults ownerResults;
    owner.Cull(ownerResults);
    SyncFenceCullResults(ownerResults);
    CullResults otherResults;
    other.Cull(otherResults);
    SyncFenceCullResults(otherResults);
    ASSERT_EQ(1u, ownerResults.nodes.size());
    EXPECT_EQ(renderer, ownerResults.nodes[0].renderer);
    EXPECT_TRUE(otherResults.nodes.empty());
}

TEST_F(CameraSequenceTest, Render_SetsUpTheCameraBetweenItsMessagesAndCallbacks)
{
    Camera& camera = MakeCamera();
    std::vector<std::string> order;
    s_BeforeRender = [&](Camera& rendering) {
        order.push_back(std::to_string(CameraMessages().size()) + " messages before the callback");
        EXPECT_EQ(&rendering, m_RenderManager.GetCurrentCameraPtr()) << "the camera is current for the callbacks";
        EXPECT_TRUE(CameraRendering::IsRendering(rendering));
    };
    CullResults results;
    camera.Cull(results);
    m_Device.device.ClearRecord();
    CameraRendering::Render(camera, results, m_PassContext, nullptr, Camera::kRenderFlagSetRenderTarget);

    EXPECT_EQ((std::vector<std::string>{ "OnPreCull", "OnPreRender", "OnPostRender" }), CameraMessages());
    EXPECT_EQ((std::vector<std::string>{ "1 messages before the callback" }), order);
    std::vector<Op> steps;
    for (Op op : Ops())
        if (op == RecordingGfxDevice::kSetViewport || op == RecordingGfxDevice::kSetProjectionMatrix || op == RecordingGfxDevice::kSetViewMatrix)
            steps.push_back(op);
    ASSERT_GE(steps.size(), 3u);
    steps.resize(3);  // the render loop sets its own views after
    EXPECT_EQ((std::vector<Op>{ RecordingGfxDevice::kSetViewport, RecordingGfxDevice::kSetProjectionMatrix, RecordingGfxDevice::kSetViewMatrix }),
              steps);
    EXPECT_EQ((std::vector<double>{ 0, 0, 800, 600 }), m_Device.device.GetCalls(RecordingGfxDevice::kSetViewport)[0].args);
    EXPECT_FALSE(CameraRendering::IsRendering(camera));
    EXPECT_TRUE(m_PassContext.m_Keywords.IsEnabled(keywords::Create("ZUVEV_COLORSPACE_GAMMA")));

    SceneTest::Events().clear();
    CameraRendering::Render(camera, results, m_PassContext, nullptr, Camera::kRenderFlagReplacementShader);
    EXPECT_TRUE(CameraMessages().empty()) << "a replacement-shader render sends neither message";
}

TEST_F(CameraSequenceTest, Render_RefusesACameraThatIsRenderingAndUnculledResults)
{
    Camera& camera = MakeCamera();
    int renders = 0;
    CullResults results;
    s_BeforeRender = [&](Camera& rendering) {
        ++renders;
        CameraRendering::Render(rendering, results, m_PassContext, nullptr, 0);
    };
    LogCapture log;
    CameraRendering::Render(camera, results, m_PassContext, nullptr, 0);
    EXPECT_EQ(0, renders) << "not culled";
    camera.Cull(results);
    CameraRendering::Render(camera, results, m_PassContext, nullptr, 0);
    EXPECT_EQ(1, renders);
    EXPECT_EQ(1, (int)log.Count("Attempting to render from a camera that is currently rendering."));
}

TEST_F(CameraSequenceTest, StandaloneRender_RendersADisabledCameraAndRestoresTheCallersState)
{
    Camera& current = MakeCamera("Current");
    Camera& camera = MakeCamera();
    camera.SetEnabled(false);
    int renders = 0;
    s_BeforeRender = [&](Camera&) { ++renders; };
    m_RenderManager.SetCurrentCamera(&current, Rectf(), Rectf(), false);
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetTranslate(Vector3f(1.0F, 2.0F, 3.0F));
    m_Device.device.SetViewMatrix(view);
    m_Device.device.SetViewport(RectInt(1, 2, 30, 40));
    m_Device.device.SetSRGBWrite(true);

    CameraRendering::StandaloneRender(camera, Camera::kRenderFlagSetRenderTarget, nullptr, "");
    EXPECT_EQ(1, renders) << "a disabled camera renders standalone";
    EXPECT_EQ(&current, m_RenderManager.GetCurrentCameraPtr());
    EXPECT_TRUE(SameMatrixElements(view, m_Device.device.GetViewMatrix()));
    EXPECT_EQ(RectInt(1, 2, 30, 40), m_Device.device.GetViewport());
    EXPECT_TRUE(m_Device.device.GetSRGBWrite());

    SceneTest::Events().clear();
    Shader* replacement = CreateObjectFromCode<Shader>();
    m_Objects.push_back(replacement->GetInstanceID());
    CameraRendering::StandaloneRender(camera, Camera::kRenderFlagSetRenderTarget, replacement, "RenderType");
    EXPECT_EQ(2, renders);
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull" }), CameraMessages()) << "a replacement shader sends neither render message";
}

TEST_F(CameraSequenceTest, RenderState_PutsBackTheCallersDepthTexturesAndEmptiesOnesItDidNotHave)
{
    const DadedoRoz::FastPropertyName depth("_CameraDepthTexture");
    const DadedoRoz::FastPropertyName depthNormals("_CameraDepthNormalsTexture");
    ShaderPropertySheet& sheet = m_PassContext.m_GlobalProperties;
    sheet.SetTextureWithNoAuxiliaryProperties(depth, TextureID(7), kTexDim2D);
    CameraRendering::CameraRenderOldState state;
    CameraRendering::StoreRenderState(state, m_PassContext);

    // What a camera's render leaves behind.
    sheet.SetTextureWithNoAuxiliaryProperties(depth, TextureID(9), kTexDim2D);
    sheet.SetTextureWithNoAuxiliaryProperties(depthNormals, TextureID(11), kTexDim2D);
    CameraRendering::RestoreRenderState(state, m_PassContext);

    ASSERT_NE(-1, sheet.FindTextureOffset(depth));
    EXPECT_EQ(TextureID(7), sheet.GetTexEnvAt(sheet.FindTextureOffset(depth)).textureID);
    EXPECT_EQ(kTexDim2D, sheet.GetTexEnvAt(sheet.FindTextureOffset(depth)).boundDimension);
    ASSERT_NE(-1, sheet.FindTextureOffset(depthNormals));
    const DadedoRoz::TexEnv& empty = sheet.GetTexEnvAt(sheet.FindTextureOffset(depthNormals));
    EXPECT_EQ(TextureID(0), empty.textureID) << "the caller had no depth-normals texture";
    EXPECT_EQ(kTexDimAny, empty.declaredDimension);
}

TEST_F(CameraSequenceTest, DepthTextureMode_ForwardAsksForBothDeferredOnlyForDepthWithoutDepthStencilTextures)
{
    Camera& camera = MakeCamera();
    camera.SetDepthTextureMode(Camera::kDepthTexDepthBit | Camera::kDepthTexDepthNormalsBit);
    camera.SetRenderingPath(1);
    EXPECT_EQ(3, CameraRendering::CalculateDepthTextureMode(camera));

    GetGraphicsCaps().hasPrePassRenderLoop = true;
    camera.SetRenderingPath(2);
    GetGraphicsCaps().canAttachDepthTextureAsStencil = false;
    EXPECT_EQ(Camera::kDepthTexDepthBit, CameraRendering::CalculateDepthTextureMode(camera));
    camera.SetDepthTextureMode(0);
    EXPECT_EQ(Camera::kDepthTexDepthBit, CameraRendering::CalculateDepthTextureMode(camera)) << "the deferred loop reads it";
    GetGraphicsCaps().canAttachDepthTextureAsStencil = true;
    camera.SetDepthTextureMode(3);
    EXPECT_EQ(0, CameraRendering::CalculateDepthTextureMode(camera));
}

TEST_F(CameraSequenceTest, MatrixState_RestoresExplicitAndImplicitMatrices)
{
    Camera& camera = MakeCamera();
    CameraRendering::MatrixState state;
    CameraRendering::SaveMatrixState(camera, state);
    const Matrix4x4f implicitProjection = camera.GetProjectionMatrix();
    Matrix4x4f explicitView = Matrix4x4f::identity;
    explicitView.SetTranslate(Vector3f(0.0F, 0.0F, -4.0F));
    camera.SetWorldToCameraMatrix(explicitView);
    Matrix4x4f other;
    other.SetOrtho(-1.0F, 1.0F, -1.0F, 1.0F, 0.1F, 10.0F);
    camera.SetProjectionMatrix(other);
    CameraRendering::MatrixState changed;
    CameraRendering::SaveMatrixState(camera, changed);

    CameraRendering::RestoreMatrixState(camera, state);
    EXPECT_TRUE(camera.IsImplicitProjectionMatrix());
    EXPECT_TRUE(camera.IsImplicitWorldToCameraMatrix());
    EXPECT_TRUE(SameMatrixElements(implicitProjection, camera.GetProjectionMatrix()));
    CameraRendering::RestoreMatrixState(camera, changed);
    EXPECT_TRUE(SameMatrixElements(explicitView, camera.GetWorldToCameraMatrix()));
    EXPECT_TRUE(SameMatrixElements(other, camera.GetProjectionMatrix()));
}

TEST_F(CameraSequenceTest, OneFrame_CullsAndDrawsASceneRendererBetweenTheMessages)
{
    Camera& camera = MakeCamera();
    camera.SetClearFlags(Camera::kSolidColor);
    m_Device.device.SetTestPrograms(true);
    Shader* shader = CreateObjectFromCode<Shader>();
    shader->SetScript("Shader \"Test/Frame\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                      " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
    Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material->GetInstanceID());
    m_Objects.push_back(shader->GetInstanceID());

    Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
    const Zuvev::RendererSceneHooks installed = scene.GetHooks();
    Zuvev::RendererSceneHooks hooks;
    hooks.notifySceneHandleChange = &IgnoreHandleChange;
    hooks.sendWillRenderObject = &LogWillRenderObject;
    scene.SetHooks(hooks);
    FrameRenderer renderer;
    renderer.m_Materials.push_back(PPtr<Zuvev::Material>(material));
    renderer.MoveTo(Vector3f(0.0F, 0.0F, 10.0F));  // in front of the camera
    FrameRenderer behind;
    behind.m_Materials.push_back(PPtr<Zuvev::Material>(material));
    behind.MoveTo(Vector3f(0.0F, 0.0F, -10.0F));
    const int handle = scene.AddRenderer(&renderer);
    const int behindHandle = scene.AddRenderer(&behind);
    scene.GetRendererNode(handle).needsCullCallback = 1;
    scene.GetRendererNode(behindHandle).needsCullCallback = 1;

    CullResults results;
    camera.Cull(results);
    m_Device.device.ClearRecord();
    CameraRendering::Render(camera, results, m_PassContext, nullptr, Camera::kRenderFlagSetRenderTarget);

    EXPECT_EQ((std::vector<std::string>{ "OnPreCull", "OnWillRenderObject", "OnPreRender", "draw", "OnPostRender" }), CameraMessages())
        << "only the visible renderer is asked and drawn";
    std::vector<Op> steps;
    for (Op op : Ops())
        if (op == RecordingGfxDevice::kSetViewport || op == RecordingGfxDevice::kSetProjectionMatrix || op == RecordingGfxDevice::kClear)
            if (steps.empty() || steps.back() != op)
                steps.push_back(op);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ((std::vector<Op>{ RecordingGfxDevice::kSetViewport, RecordingGfxDevice::kSetProjectionMatrix, RecordingGfxDevice::kClear }),
              std::vector<Op>(steps.begin(), steps.begin() + 3))
        << "the target and matrices are set before the first opaque draw clears";
    const std::vector<double> clear = m_Device.device.GetCalls(RecordingGfxDevice::kClear)[0].args;
    EXPECT_EQ(7, clear[0]);

    scene.RemoveRenderer(behindHandle);
    scene.RemoveRenderer(handle);
    scene.NotifyInvisible();
    scene.NotifyInvisible();
    scene.SetHooks(installed);
}

TEST_F(CameraSequenceTest, SetupRender_CopiesTheTargetIntoTheFilterTargetOnlyForClearsThatKeepIt)
{
    Camera& camera = MakeCamera();
    RenderTexture* target = CreateObjectFromCode<RenderTexture>();
    m_Objects.push_back(target->GetInstanceID());
    target->SetWidth(64);
    target->SetHeight(32);
    camera.SetTargetTexture(target);
    camera.AddImageFilter(ImageFilter{ &camera, [](Object*, Object*, Object*) {}, false, false });
    // The filters' temporaries take the rendering camera's size.
    m_RenderManager.SetCurrentCamera(&camera, camera.GetCameraRect(), camera.GetCameraRect(), false);
    struct Case
    {
        int clearFlags;
        int renderFlags;
        bool copies;
    };
    const Case cases[] = {
        { Camera::kDepthOnly, Camera::kRenderFlagPrepareImageFilters, true },
        { Camera::kDontClear, Camera::kRenderFlagPrepareImageFilters, true },
        { Camera::kSkybox, Camera::kRenderFlagPrepareImageFilters, false },
        { Camera::kDepthOnly, Camera::kRenderFlagPrepareImageFilters | Camera::kRenderFlagDontCopyTargetTexture, false },
    };
    for (const Case& c : cases)
    {
        camera.SetClearFlags(c.clearFlags);
        LogCapture log;
        CameraRendering::SetupRender(camera, m_PassContext, c.renderFlags);
        ASSERT_NE(nullptr, CameraRendering::GetImageFilters(camera).GetTargetBeforeOpaque()) << "the filters render off screen";
        EXPECT_EQ(CameraRendering::GetImageFilters(camera).GetTargetBeforeOpaque(), camera.GetCurrentTargetTexture());
        // Without the copy shader the copy reports itself instead of drawing.
        EXPECT_EQ(c.copies, log.Contains("Unable to use Blit.")) << c.clearFlags << " " << c.renderFlags;
        CameraRendering::RenderImageFilters(CameraRendering::GetRenderLoop(camera), target, false);
    }
}

namespace
{
    int s_FinalFilterRuns = 0;
}

// Through the camera's own entry point, as scripts reach it: a disabled
// camera still runs its final filters, the caller's active target comes back,
// and only a replacement that is a shader silences the render messages.
TEST_F(CameraSequenceTest, CameraStandaloneRender_RunsADisabledCamerasFinalFilters_AndOnlyAShaderReplaces)
{
    Camera& camera = MakeCamera();
    camera.SetEnabled(false);
    Camera& owner = MakeCamera("FilterOwner");
    s_FinalFilterRuns = 0;
    camera.AddImageFilter(ImageFilter{ &owner, [](Object*, Object*, Object*) { ++s_FinalFilterRuns; }, false, false });
    RenderTexture* callers = CreateObjectFromCode<RenderTexture>();
    m_Objects.push_back(callers->GetInstanceID());
    callers->SetWidth(16);
    callers->SetHeight(16);
    ASSERT_TRUE(RenderTexture::SetActive(callers));

    camera.StandaloneRender(Camera::kRenderFlagSetRenderTarget, nullptr, "");
    EXPECT_EQ(1, s_FinalFilterRuns) << "the final filters run for a disabled camera rendered standalone";
    EXPECT_EQ(callers, RenderTexture::GetActive()) << "the caller's target is active again";
    EXPECT_EQ((std::vector<std::string>{ "OnPreCull", "OnPreRender", "OnPostRender" }), CameraMessages());

    Shader* replacement = CreateObjectFromCode<Shader>();
    m_Objects.push_back(replacement->GetInstanceID());
    struct Case
    {
        Object* replacement;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        { callers, { "OnPreCull", "OnPreRender", "OnPostRender" } },
        { replacement, { "OnPreCull" } },
    };
    for (const Case& c : cases)
    {
        SceneTest::Events().clear();
        camera.StandaloneRender(Camera::kRenderFlagSetRenderTarget, c.replacement, "RenderType");
        EXPECT_EQ(c.messages, CameraMessages()) << c.replacement->GetClassName();
    }
    EXPECT_EQ(3, camera.GetStandaloneRenderCount());
    RenderTexture::SetActive(nullptr);
}
