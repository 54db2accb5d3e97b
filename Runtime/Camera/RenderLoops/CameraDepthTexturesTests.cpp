#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/CommandBuffer/CommandStreamTestWriter.h"
#include "Runtime/Graphics/CommandBuffer/RenderEventsContext.h"
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RecordingRenderTextureDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef RecordingGfxDevice::Op Op;

    std::vector<Matrix4x4f> s_RenderedViews;
    void RecordView(Camera& camera) { s_RenderedViews.push_back(camera.GetWorldToCameraMatrix()); }

    // A camera on a game object, an 800 x 600 screen, a render manager with
    // the camera current, the temporary pool, the shader registry and the
    // recording device with render textures.
    class CameraDepthTexturesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            SceneTest::EnsureSceneInitialized();
            EnsureManagerClassesRegistered();
            m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            m_Quality->Reset();
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
            m_Lightmaps = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
            DadedoRoz::InitDadedoRoz();
            m_Device.device.SetTestPrograms(true);
            CreateJobSystem();
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            m_Screen.SetSize(800, 600);
            SetScreenManager(&m_Screen);
            m_Registry = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Registry);
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Eye", true, 0, "Transform", "Camera", nullptr);
            m_Objects.push_back(gameObject.GetInstanceID());
            m_Camera = gameObject.QueryComponent<Camera>();
            m_Camera->SetRenderingPath(1);
            m_RenderManager.SetCurrentCamera(m_Camera, m_Camera->GetCameraRect(), m_Camera->GetCameraRect(), false);
            GlobalCallbacks::Get().beforeCameraRender.Register(&RecordView);
            s_RenderedViews.clear();
        }
        void TearDown() override
        {
            GlobalCallbacks::Get().beforeCameraRender.Unregister(&RecordView);
            ReleaseCameraDepthTextures(*m_Camera);
            for (size_t i = m_Objects.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Objects[i]))
                    DestroyObjectHighLevel(object);
            SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
            DestroySingleObject(m_Registry);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Quality);
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
            DestroySingleObject(m_Lightmaps);
            SetScreenManager(nullptr);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            SetRenderManagerPtr(nullptr);
            DestroyJobSystem();
        }

        template<class T>
        T* Track(T* object)
        {
            m_Objects.push_back(object->GetInstanceID());
            return object;
        }
        void RegisterDepthNormalsShader()
        {
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript("Shader \"Hidden/Camera-DepthNormalTexture\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass {"
                              " Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                              " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }");
            m_Registry->AddShader(PPtr<Shader>(shader), "Hidden/Camera-DepthNormalTexture");
        }
        // The colours of the clears, in order.
        std::vector<std::vector<double> > ClearColors() const
        {
            std::vector<std::vector<double> > colors;
            for (const RecordingGfxDevice::Call& call : m_Device.device.GetCalls(RecordingGfxDevice::kClear))
                colors.push_back(std::vector<double>(call.args.begin() + 1, call.args.begin() + 5));
            return colors;
        }
        const Texture* Published(const char* name)
        {
            const ShaderPropertySheet& sheet = m_PassContext.m_GlobalProperties;
            const int offset = sheet.FindTextureOffset(DadedoRoz::FastPropertyName(name));
            return offset < 0 ? nullptr : Texture::FindTextureByID(sheet.GetTexEnvAt(offset).textureID);
        }
        // emptyViewport: the current camera's rectangle is empty, so the
        // pool has no texture of the camera's size.
        void UpdateDepthTextures(int mode, bool emptyViewport = false)
        {
            m_Camera->SetDepthTextureMode(mode);
            CullResults results;
            m_Camera->Cull(results);
            m_Device.device.ClearRecord();
            const Rectf rect = emptyViewport ? Rectf(0.0F, 0.0F, 0.0F, 0.0F) : m_Camera->GetCameraRect();
            m_RenderManager.SetCurrentCamera(m_Camera, rect, rect, false);
            CameraRendering::UpdateDepthTextures(*m_Camera, results, m_PassContext);
            SyncFenceCullResults(results);
        }

        RecordingRenderTextureDevice m_Device;
        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        ScriptMapper* m_Registry = nullptr;
        QualitySettings* m_Quality = nullptr;
        LightmapSettings* m_Lightmaps = nullptr;
        Camera* m_Camera = nullptr;
        std::vector<int> m_Objects;
        ShaderPassContext m_PassContext;
    };
}

TEST_F(CameraDepthTexturesTest, Forward_RendersTheDepthThenTheDepthNormalsTextureAndPublishesBoth)
{
    RegisterDepthNormalsShader();
    UpdateDepthTextures(Camera::kDepthTexDepthBit | Camera::kDepthTexDepthNormalsBit);

    RenderTexture* depth = GetCameraDepthTexture(*m_Camera);
    RenderTexture* depthNormals = GetCameraDepthNormalsTexture(*m_Camera);
    ASSERT_NE(nullptr, depth);
    ASSERT_NE(nullptr, depthNormals);
    EXPECT_EQ(kRTFormatDepth, depth->GetColorFormat());
    EXPECT_EQ(kDepthFormat24, depth->GetDepthFormat());
    EXPECT_EQ(kRTFormatARGB32, depthNormals->GetColorFormat());
    EXPECT_EQ(800, depth->GetWidth());
    EXPECT_EQ(600, depthNormals->GetHeight());
    EXPECT_STREQ("Camera DepthTexture", depth->GetName());
    EXPECT_STREQ("Camera DepthNormalsTexture", depthNormals->GetName());
    const std::vector<std::vector<double> > clears = ClearColors();
    ASSERT_GE(clears.size(), 2u);
    EXPECT_EQ((std::vector<double>{ 1, 1, 1, 1 }), clears[0]) << "depth first";
    EXPECT_EQ((std::vector<double>{ 0.5, 0.5, 1, 1 }), clears[1]);
    EXPECT_EQ(depth, Published("_CameraDepthTexture"));
    EXPECT_EQ(depth, Published("_LastCameraDepthTexture"));
    EXPECT_EQ(depthNormals, Published("_CameraDepthNormalsTexture"));
    EXPECT_EQ(depthNormals, Published("_LastCameraDepthNormalsTexture"));

    EXPECT_EQ(2u, GetRenderBufferManager().GetTakenCount());
    ReleaseCameraDepthTextures(*m_Camera);
    EXPECT_EQ(nullptr, GetCameraDepthTexture(*m_Camera));
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount()) << "both back in the pool";
    EXPECT_EQ(depth, Published("_LastCameraDepthTexture")) << "the last ones stay published";
}

// Each of the four depth-texture events clears with its own colour: the
// "before" events run once their texture is set up and cleared, the
// "after" ones once it is drawn and published.
TEST_F(CameraDepthTexturesTest, Forward_CameraEvents0To3_RunAroundTheirDepthRenders)
{
    RegisterDepthNormalsShader();
    RenderEventsContext& events = CameraRendering::GetRenderEvents(*m_Camera);
    for (int event = kCameraEventBeforeDepthTexture; event <= kCameraEventAfterDepthNormalsTexture; ++event)
    {
        RenderingCommandBuffer* buffer = ZUVEV_NEW(RenderingCommandBuffer, kMemRenderer)("Event");
        CommandStreamTestWriter writer;
        writer.Append(CommandStreamTestWriter::Clear(1, ColorRGBAf(0.1F * (event + 1), 0, 0, 1), 1.0F, 0));
        writer.WriteTo(*buffer);
        events.AddCommandBuffer(event, buffer);
        buffer->Release(kMemRenderer);
    }
    UpdateDepthTextures(Camera::kDepthTexDepthBit | Camera::kDepthTexDepthNormalsBit);
    events.RemoveAllCommandBuffers();

    std::vector<double> reds;
    for (const std::vector<double>& color : ClearColors())
        reds.push_back(color[0]);
    // depth clear, event 0, event 1, depth-normals clear, event 2, event 3
    const std::vector<double> expected = { 1, 0.1F, 0.2F, 0.5, 0.3F, 0.4F };
    ASSERT_EQ(expected.size(), reds.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], reds[i], 1e-6) << "clear " << i << " of " << ::testing::PrintToString(reds);
}

TEST_F(CameraDepthTexturesTest, MissingShaderOrPool_SkipsThatTextureAndPublishesNothingForIt)
{
    LogCapture log;
    UpdateDepthTextures(Camera::kDepthTexDepthBit | Camera::kDepthTexDepthNormalsBit);
    EXPECT_NE(nullptr, GetCameraDepthTexture(*m_Camera));
    EXPECT_EQ(nullptr, GetCameraDepthNormalsTexture(*m_Camera)) << "no depth-normals shader";
    EXPECT_EQ(nullptr, Published("_CameraDepthNormalsTexture"));
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    ReleaseCameraDepthTextures(*m_Camera);

    RegisterDepthNormalsShader();
    ShaderPassContext fresh;
    m_PassContext.CopyFrom(fresh);
    QualitySettings::QualitySetting level = m_Quality->GetCurrent();
    level.softParticles = true;
    m_Quality->SetQualitySettings({ level }, 0);
    UpdateDepthTextures(Camera::kDepthTexDepthBit | Camera::kDepthTexDepthNormalsBit, true);
    EXPECT_FALSE(m_PassContext.m_Keywords.IsEnabled(keywords::Create("SOFTPARTICLES_ON"))) << "no depth texture for soft particles";
    EXPECT_EQ(nullptr, GetCameraDepthTexture(*m_Camera));
    EXPECT_EQ(nullptr, GetCameraDepthNormalsTexture(*m_Camera));
    EXPECT_EQ(nullptr, Published("_CameraDepthTexture"));
    EXPECT_EQ(nullptr, Published("_CameraDepthNormalsTexture"));
    EXPECT_EQ(0, m_Device.device.GetCallCount(RecordingGfxDevice::kClear));

    UpdateDepthTextures(Camera::kDepthTexDepthBit);
    EXPECT_TRUE(m_PassContext.m_Keywords.IsEnabled(keywords::Create("SOFTPARTICLES_ON"))) << "with the texture";
}

TEST_F(CameraDepthTexturesTest, GLRenderers_MakeTheCamerasTargetActiveAgain)
{
    RegisterDepthNormalsShader();
    RenderTexture* target = Track(CreateObjectFromCode<RenderTexture>());
    target->SetWidth(64);
    target->SetHeight(64);
    ASSERT_TRUE(target->Create());
    m_Camera->SetTargetTexture(target);
    const int renderers[] = { 8, 11, 17, 4 };
    for (int renderer : renderers)
    {
        m_Device.device.SetRenderer((GfxDeviceRenderer)renderer);
        UpdateDepthTextures(Camera::kDepthTexDepthBit | Camera::kDepthTexDepthNormalsBit);
        RenderTexture* expected = renderer == 4 ? GetCameraDepthNormalsTexture(*m_Camera) : target;
        EXPECT_EQ(expected, RenderTexture::GetActive()) << renderer;
        ReleaseCameraDepthTextures(*m_Camera);
    }
}

TEST_F(CameraDepthTexturesTest, BuiltinRenderTexture_Type2IsTheCurrentTargetOthersTheLoopsSlots)
{
    RenderTexture* target = Track(CreateObjectFromCode<RenderTexture>());
    RenderTexture* slot = Track(CreateObjectFromCode<RenderTexture>());
    m_Camera->SetCurrentTargetTexture(target);
    AddRenderLoopTempBuffer(CameraRendering::GetRenderLoop(*m_Camera), 3, slot);
    EXPECT_EQ(target, CameraRendering::GetBuiltinRenderTexture(*m_Camera, 2));
    EXPECT_EQ(slot, CameraRendering::GetBuiltinRenderTexture(*m_Camera, 3));
    EXPECT_EQ(nullptr, CameraRendering::GetBuiltinRenderTexture(*m_Camera, 4));
    m_Camera->SetCurrentTargetTexture(nullptr);
    EXPECT_EQ(nullptr, CameraRendering::GetBuiltinRenderTexture(*m_Camera, 2)) << "the back buffer";
    AddRenderLoopTempBuffer(CameraRendering::GetRenderLoop(*m_Camera), 3, nullptr);
}

TEST_F(CameraDepthTexturesTest, Cubemap_RendersTheMaskedFacesAndRestoresTheCamera)
{
    Cubemap* cubemap = Track(CreateObjectFromCode<Cubemap>());
    ASSERT_TRUE(cubemap->InitTexture(16, 16, kTexFormatARGB32, 0, 6, 1, 0));
    m_Camera->QueryComponent<Transform>()->SetPosition(Vector3f(1.0F, 2.0F, 3.0F));
    m_Camera->SetFov(45.0F);
    m_Camera->SetRenderingPath(0);
    RenderTexture* target = Track(CreateObjectFromCode<RenderTexture>());
    target->SetWidth(32);
    target->SetHeight(32);
    m_Camera->SetTargetTexture(target);
    m_RenderManager.SetCurrentCamera(m_Camera, m_Camera->GetCameraRect(), m_Camera->GetCameraRect(), false);
    const float aspect = m_Camera->GetAspect();

    ASSERT_TRUE(CameraRendering::StandaloneRenderToCubemap(*m_Camera, cubemap, 0x21, nullptr, nullptr));
    ASSERT_EQ(2u, s_RenderedViews.size()) << "faces 0 and 5 only";
    // +X looks along +x: a point one unit further along x lies in front (negative view z).
    const Vector3f inFrontOfFace0 = s_RenderedViews[0].MultiplyPoint3(Vector3f(2.0F, 2.0F, 3.0F));
    EXPECT_NEAR(-1.0F, inFrontOfFace0.z, 1e-5F);
    const Vector3f inFrontOfFace5 = s_RenderedViews[1].MultiplyPoint3(Vector3f(1.0F, 2.0F, 2.0F));
    EXPECT_NEAR(-1.0F, inFrontOfFace5.z, 1e-5F) << "-Z looks along -z";
    EXPECT_EQ(45.0F, m_Camera->GetFov());
    EXPECT_EQ(aspect, m_Camera->GetAspect());
    EXPECT_EQ(0, m_Camera->GetRenderingPath());
    EXPECT_EQ(target, (RenderTexture*)m_Camera->GetTargetTexture());
    EXPECT_TRUE(m_Camera->IsImplicitWorldToCameraMatrix());
    EXPECT_EQ(kTexColorSpaceSRGB, cubemap->GetStoredColorSpace());
    EXPECT_EQ(0u, GetRenderBufferManager().GetTakenCount()) << "the temporary went back";
    EXPECT_EQ(m_Camera, m_RenderManager.GetCurrentCameraPtr());
}

TEST_F(CameraDepthTexturesTest, Cubemap_RefusesUnusableTexturesWithTheirMessages)
{
    Cubemap* unreadable = Track(CreateObjectFromCode<Cubemap>());
    ASSERT_TRUE(unreadable->InitTexture(16, 16, kTexFormatARGB32, 0, 6, 1, 0));
    unreadable->SetIsReadable(false);
    Cubemap* alpha = Track(CreateObjectFromCode<Cubemap>());
    ASSERT_TRUE(alpha->InitTexture(16, 16, kTexFormatAlpha8, 0, 6, 1, 0));
    RenderTexture* flat = Track(CreateObjectFromCode<RenderTexture>());
    flat->SetWidth(16);
    flat->SetHeight(16);
    Texture2D* plain = Track(CreateObjectFromCode<Texture2D>());
    RenderTexture* oddCube = Track(CreateObjectFromCode<RenderTexture>());
    oddCube->SetWidth(0);
    oddCube->SetHeight(0);
    oddCube->SetDimension(kTexDimCube);
    struct Case
    {
        Texture* texture;
        const char* message;
        bool cameraContext;
    };
    const Case cases[] = {
        { unreadable, "Unable to render to cubemap, make sure it's marked as'Readable'", false },
        { alpha, "Unsupported cubemap format - needs to be ARGB32 or RGB24", true },
        { flat, "Render texture must be a cubemap", true },
        { plain, "A valid Cubemap texture or render texture must be provided", true },
        { nullptr, "A valid Cubemap texture or render texture must be provided", true },
        { oddCube, "Error while rendering to cubemap - failed to get temporary render texture", true },
    };
    const float fov = m_Camera->GetFov();
    // Edge 0 asks the pool for the current viewport's size, which is empty.
    m_RenderManager.SetCurrentCamera(m_Camera, Rectf(0.0F, 0.0F, 0.0F, 0.0F), Rectf(0.0F, 0.0F, 0.0F, 0.0F), false);
    for (const Case& c : cases)
    {
        LogCapture log;
        s_RenderedViews.clear();
        EXPECT_FALSE(CameraRendering::StandaloneRenderToCubemap(*m_Camera, c.texture, 0x3F, nullptr, nullptr)) << c.message;
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(1u, entries.size()) << c.message << log.Text();
        EXPECT_EQ(0u, entries[0].text.rfind(c.message, 0)) << entries[0].text;
        EXPECT_EQ(LogType_Error, entries[0].type);
        EXPECT_EQ(c.cameraContext ? m_Camera->GetInstanceID() : 0, entries[0].instanceID) << c.message;
        EXPECT_TRUE(s_RenderedViews.empty()) << c.message;
        EXPECT_EQ(fov, m_Camera->GetFov());
    }

    GetGraphicsCaps().hasRenderToCubemap = false;
    Cubemap* good = Track(CreateObjectFromCode<Cubemap>());
    ASSERT_TRUE(good->InitTexture(16, 16, kTexFormatRGB24, 0, 6, 1, 0));
    LogCapture log;
    EXPECT_FALSE(CameraRendering::StandaloneRenderToCubemap(*m_Camera, good, 0x3F, nullptr, nullptr));
    EXPECT_TRUE(log.Entries().empty()) << "a device without cube targets refuses silently";
}
