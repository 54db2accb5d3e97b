// The deferred loops on the OpenGL ES device over the machine's driver: an
// unlit object drawn through the light pre-pass loop's base and final passes
// gives the pixels the forward loop gives; a lit one drawn with the built-in
// shaders gets a point light through the pre-pass loop's light buffer and
// through the deferred shading loop's G-buffer as the forward lighting does.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/ScriptMapper.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "Runtime/Graphics/GeneratedTextures.h"

namespace
{
    const int kSize = 64;

    // Every pass writes the same opaque orange: the object is unlit.
    std::string UnlitPass(const char* lightMode)
    {
        return std::string("Pass { Tags { \"LightMode\"=\"") + lightMode +
               "\" } Cull Off"
               " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
               "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
               "#ifdef FRAGMENT\nprecision mediump float;\nvoid main() { gl_FragData[0] = vec4(1.0, 0.5, 0.0, 1.0); }\n#endif\n\" } }"
               " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } ";
    }

    // Draws the square from (-1, -1) to (1, 1) in its own space as one quad.
    class SquareRenderer : public CountingRenderer
    {
    public:
        void Render(int, const ChannelAssigns& channels) override
        {
            GfxDevice& device = GetGfxDevice();
            device.ImmediateBegin(kPrimitiveQuads, &channels);
            device.ImmediateVertex(-1.0F, -1.0F, 0.0F);
            device.ImmediateVertex(1.0F, -1.0F, 0.0F);
            device.ImmediateVertex(1.0F, 1.0F, 0.0F);
            device.ImmediateVertex(-1.0F, 1.0F, 0.0F);
            device.ImmediateEnd();
        }
    };

    // The same square with its normal towards the camera (-z), wound
    // clockwise as the camera sees it (the device's front faces).
    class LitSquareRenderer : public CountingRenderer
    {
    public:
        void Render(int, const ChannelAssigns& channels) override
        {
            GfxDevice& device = GetGfxDevice();
            device.ImmediateBegin(kPrimitiveQuads, &channels);
            const float corners[4][2] = { { -1.0F, -1.0F }, { -1.0F, 1.0F }, { 1.0F, 1.0F }, { 1.0F, -1.0F } };
            for (const auto& corner : corners)
            {
                device.ImmediateNormal(0.0F, 0.0F, -1.0F);
                device.ImmediateVertex(corner[0], corner[1], 0.0F);
            }
            device.ImmediateEnd();
        }
    };

    class PrePassGLESTest : public RenderersGLESTest
    {
    protected:
        PrePassGLESTest() : RenderersGLESTest(kSize, false) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            EnsureManagerClassesRegistered();
            RenderTextureMap::Initialize();
            RenderBufferManager::InitRenderBufferManager();
            GetGraphicsCaps().hasPrePassRenderLoop = true;
            SetRenderManagerPtr(&m_RenderManager);
            m_Screen.SetSize(kSize, kSize);
            SetScreenManager(&m_Screen);
            SetManagerPtrInContext(ManagerContext::kGraphicsSettings, Track(CreateObjectFromCode<GraphicsSettings>()));
            SetManagerPtrInContext(ManagerContext::kQualitySettings, Track(CreateObjectFromCode<QualitySettings>()));
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, Track(CreateObjectFromCode<LightmapSettings>()));
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_CameraObject = gameObject.GetInstanceID();
            m_Camera = gameObject.QueryComponent<Camera>();
            m_Camera->SetClearFlags(Camera::kSolidColor);
            m_Camera->SetBackgroundColor(ColorRGBAf(0.0F, 0.0F, 1.0F, 1.0F));
            m_Target = Track(CreateObjectFromCode<RenderTexture>());
            m_Target->SetWidth(kSize);
            m_Target->SetHeight(kSize);
            ASSERT_TRUE(m_Target->Create());
            m_Camera->SetTargetTexture(m_Target);
            m_Camera->SetCurrentTargetTexture(m_Target);
            m_RenderManager.SetCurrentCamera(m_Camera, m_Camera->GetCameraRect(), m_Camera->GetCameraRect(), false);
            m_Loop = CreateRenderLoop(*m_Camera);
            m_InstalledHooks = GetRenderLoopCameraHooks();
            RenderLoopCameraHooks hooks;
            hooks.clearNoSkybox = [](Camera& camera) { CameraRendering::ClearNoSkybox(camera, false); };
            SetRenderLoopCameraHooks(hooks);

            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, "Shader \"Test/Unlit\" { SubShader { " + UnlitPass("ForwardBase") + UnlitPass("PrePassBase") +
                                    UnlitPass("PrePassFinal") + "} }");
            m_Renderer.m_Materials.push_back(PPtr<Zuvev::Material>(Track(Zuvev::Material::CreateMaterial(shader, 0))));
            m_Renderer.MoveTo(Vector3f(0.0F, 0.0F, 5.0F));
        }
        void TearDown() override
        {
            SetRenderLoopCameraHooks(m_InstalledHooks);
            CleanupPrepassRenderLoop(nullptr);
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            GetRenderBufferManager().Cleanup();
            RenderBufferManager::CleanupRenderBufferManager();
            DeleteRenderLoop(m_Loop);
            if (Object* object = Object::IDToPointer(m_CameraObject))
                DestroyObjectHighLevel(object);
            SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
            SetScreenManager(nullptr);
            SetRenderManagerPtr(nullptr);
            RenderersGLESTest::TearDown();
        }

        // One frame of the path into the target; its pixels.
        std::vector<ColorRGBA32> Render(int path, CountingRenderer* renderer = nullptr, const ActiveLights* lights = nullptr)
        {
            if (renderer == nullptr)
                renderer = &m_Renderer;
            CullResults results;
            if (lights != nullptr)
            {
                // The results release a reference on each record, as they do
                // the references light culling takes.
                results.activeLights = *lights;
                for (const ActiveLight& light : results.activeLights.lights)
                    const_cast<SharedLightData*>(light.light)->AddRef();
            }
            VisibleNode node;
            static_cast<TransformInfo&>(node) = renderer->GetTransformInfo();
            node.renderer = renderer;
            results.nodes.push_back(node);
            results.perNodeLightOffsets.resize_initialized(2, 0);
            ShadowCullData cullData;
            results.shadowCullData = &cullData;
            RenderTexture::SetActive(m_Target);
            device->SetProjectionMatrix(m_Camera->GetProjectionMatrix());
            CameraRenderingParams params;
            m_Camera->ExtractCameraRenderingParams(params);
            CameraRendering::SetCameraShaderProps(*m_Camera, GetSharedPassContext(), params);
            DoRenderLoop(*m_Loop, path, results, nullptr, false);
            m_BasePassRan = GetRenderLoopTempBuffer(*m_Loop, 7) != nullptr;
            m_GBufferWritten = GetRenderLoopTempBuffer(*m_Loop, kBuiltinRenderTextureGBuffer0) != nullptr;
            RenderTexture* lightBuffer = GetRenderLoopTempBuffer(*m_Loop, 8);
            m_LightBufferName = lightBuffer != nullptr ? lightBuffer->GetName() : std::string();
            CleanupAfterRenderLoop(*m_Loop);
            RenderTexture::SetActive(m_Target);
            Image image(kSize, kSize, kTexFormatRGBA32);
            EXPECT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
            const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
            return std::vector<ColorRGBA32>(pixels, pixels + kSize * kSize);
        }

        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        int m_CameraObject = 0;
        Camera* m_Camera = nullptr;
        RenderTexture* m_Target = nullptr;
        RenderLoop* m_Loop = nullptr;
        // The camera hooks the renderer class installed, given back at tear-down.
        RenderLoopCameraHooks m_InstalledHooks;
        SquareRenderer m_Renderer;
        void ExpectPointLitSquare(int path);

        bool m_BasePassRan = false;
        bool m_GBufferWritten = false;
        std::string m_LightBufferName;
    };
}

TEST_F(PrePassGLESTest, TheCombineDepthNormalsShaderRunsAndKeepsTheBackground)
{
    std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/Tools/BuiltinResources/Shaders/Internal-CombineDepthNormals.shader", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    LoadShader(*shader, text.str());
    ASSERT_TRUE(shader->IsSupported());
    ScriptMapper* registry = Track(static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault)));
    SetManagerPtrInContext(ManagerContext::kScriptMapper, registry);
    registry->AddShader(shader, "Hidden/Internal-CombineDepthNormals");
    m_Loop->PrepareFrame(false, false);
    // A depth texture at the far plane everywhere: all background.
    RenderTexture* farDepth = Track(CreateObjectFromCode<RenderTexture>());
    farDepth->SetWidth(kSize);
    farDepth->SetHeight(kSize);
    farDepth->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(farDepth->Create());
    RenderTexture::SetActive(farDepth);
    device->Clear(1, ColorRGBAf(1, 1, 1, 1), 1.0F, 0);
    farDepth->SetGlobalProperty(DadedoRoz::FastPropertyName("_CameraDepthTexture"), GetSharedPassContext());

    RenderTexture* depthNormals = CombineDepthNormalsTexture(*m_Loop, m_Loop->m_Objects[0]);
    ASSERT_NE(nullptr, depthNormals);
    EXPECT_EQ(depthNormals, GetRenderLoopTempBuffer(*m_Loop, 4));
    RenderTexture::SetActive(depthNormals);
    Image image(kSize, kSize, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kSize, kSize, 0, 0));
    const ColorRGBA32 pixel = reinterpret_cast<const ColorRGBA32*>(image.GetImageData())[kSize * kSize / 2];
    EXPECT_NEAR(128, pixel.r, 1);
    EXPECT_NEAR(128, pixel.g, 1);
    EXPECT_EQ(255, pixel.b) << (int)pixel.r << "," << (int)pixel.g << "," << (int)pixel.b << "," << (int)pixel.a;
    CleanupDeferredLighting(nullptr);
    CleanupAfterRenderLoop(*m_Loop);
    SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
}

TEST_F(PrePassGLESTest, AnUnlitObjectThroughTheBaseAndFinalPassesMatchesTheForwardPath)
{
    const std::vector<ColorRGBA32> forward = Render(1);
    EXPECT_FALSE(m_BasePassRan);
    const std::vector<ColorRGBA32> prePass = Render(2);
    EXPECT_TRUE(m_BasePassRan) << "the object went through the pre-pass loop, not the forward fallback";
    ASSERT_EQ(forward.size(), prePass.size());
    const ColorRGBA32 centre = forward[(size_t)(kSize / 2 * kSize + kSize / 2)];
    EXPECT_EQ(255, centre.r) << "the object covers the centre";
    EXPECT_NEAR(128, centre.g, 1);
    const ColorRGBA32 corner = forward[0];
    EXPECT_EQ(255, corner.b) << "the background around it";
    int different = 0;
    for (size_t i = 0; i < forward.size(); ++i)
        if (!(forward[i] == prePass[i]) && ++different == 1)
            ADD_FAILURE() << "pixel " << i << ": forward " << (int)forward[i].r << "," << (int)forward[i].g << "," << (int)forward[i].b
                          << " pre-pass " << (int)prePass[i].r << "," << (int)prePass[i].g << "," << (int)prePass[i].b;
    EXPECT_EQ(0, different);
}

namespace
{
    const int kPathPrePass = 2, kPathDeferred = 3;
}

// The square in the built-in diffuse shader under a point light 1 in front of
// its centre (range 3, drawn over the whole view) through the path, against
// the forward lighting of its pixels.
void PrePassGLESTest::ExpectPointLitSquare(int path)
{
    builtintex::SetLightAttenuationCurve(&LightAttenuateNormalized);
    builtintex::GenerateBuiltinTextures();
    struct ForgetTextures
    {
        ~ForgetTextures()
        {
            GetSharedPassContext().m_GlobalProperties.Clear(false);
            builtintex::ForgetBuiltinTexturesForTests();
        }
    } forget;
    Shader* diffuse = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    LoadShader(*diffuse, ReadSourceFile("Tools/BuiltinResources/Shaders/Normal-Diffuse.shader"));
    Shader* lighting = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
    LoadShader(*lighting, ReadSourceFile(path == kPathDeferred ? "Tools/BuiltinResources/Shaders/Internal-DeferredShading.shader"
                                                   : "Tools/BuiltinResources/Shaders/Internal-PrePassLighting.shader"));
    ASSERT_TRUE(diffuse->IsSupported() && lighting->IsSupported());
    GetGraphicsSettings().GetBuiltinShaderSettings(path == kPathDeferred ? GraphicsSettings::kDeferredShading : GraphicsSettings::kLegacyDeferredLighting).m_Shader =
        PPtr<Shader>(lighting);
    LitSquareRenderer square;
    square.m_Materials.push_back(PPtr<Zuvev::Material>(Track(Zuvev::Material::CreateMaterial(diffuse, 0))));
    square.MoveTo(Vector3f(0.0F, 0.0F, 5.0F));

    // A point light 1 in front of the square's centre, range 3, drawn over the whole view.
    const Vector3f position(0.0F, 0.0F, 4.0F);
    const float range = 3.0F;
    SharedLightData light;
    light.m_Type = kLightPoint;
    light.m_Range = range;
    light.m_LocalToWorld.SetTranslate(position);
    light.m_WorldToLocal.SetTranslate(-position);
    light.m_VertexLight.color = Vector4f(0.8F, 0.6F, 1.0F, 1.0F);
    ActiveLights lights;
    ActiveLight active;
    active.light = &light;
    active.onScreen = true;
    active.cullingMask = 0xFFFFFFFFu;
    active.screenRect = Rectf(0.0F, 0.0F, 1.0F, 1.0F);
    active.reachesNearPlane = active.reachesFarPlane = true;
    lights.lights.push_back(active);

    const std::vector<ColorRGBA32> pixels = Render(path, &square, &lights);
    if (path == kPathPrePass)
    {
        ASSERT_TRUE(m_BasePassRan);
        EXPECT_EQ("Light Buffer", m_LightBufferName) << "the light went through the light buffer";
    }
    else
        ASSERT_TRUE(m_GBufferWritten);
    const float colour[3] = { 0.8F, 0.6F, 1.0F };
    const Matrix4x4f cameraToWorld = m_Camera->GetCameraToWorldMatrix();
    const float t = std::tan(m_Camera->GetFov() * 0.5F * 3.14159265F / 180.0F);
    for (const int x : { 32, 35, 38, 41 })
    {
        const int y = 32;
        // The camera looks down +z from the origin: the pixel's point of the square.
        const Vector3f ray = cameraToWorld.MultiplyVector3(Vector3f(((x + 0.5F) / kSize * 2.0F - 1.0F) * t, ((y + 0.5F) / kSize * 2.0F - 1.0F) * t, -1.0F));
        const Vector3f point = ray * (5.0F / ray.z);
        const Vector3f toLight = position - point;
        const float distanceSquared = Dot(toLight, toLight);
        const float nDotL = std::max(0.0F, -toLight.z / std::sqrt(distanceSquared));
        const float atten = LightAttenuateNormalized(distanceSquared / (range * range));
        const ColorRGBA32 pixel = pixels[(size_t)(y * kSize + x)];
        const int channels[3] = { pixel.r, pixel.g, pixel.b };
        for (int channel = 0; channel < 3; ++channel)
            // One step more than the forward test's: the 8-bit buffers hold exp2(-light).
            EXPECT_NEAR(255.0F * colour[channel] * atten * nDotL, channels[channel], 4.0F) << "pixel " << x << " channel " << channel;
    }
    EXPECT_EQ(255, pixels[0].b) << "the background";
}

TEST_F(PrePassGLESTest, APointLightThroughTheLightBuffer_LightsTheBuiltinDiffuseShaderAsTheForwardPassDoes)
{
    ExpectPointLitSquare(kPathPrePass);
}

TEST_F(PrePassGLESTest, APointLightThroughTheGBuffer_LightsTheBuiltinDiffuseShaderAsTheForwardPassDoes)
{
    GetGraphicsCaps().hasDeferredRenderLoop = true;
    ExpectPointLitSquare(kPathDeferred);
}
