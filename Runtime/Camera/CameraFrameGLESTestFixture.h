#pragma once
// Whole frames on the OpenGL ES device over the machine's driver, into a
// 64 x 64 back buffer: cameras on game objects, rendered by the render manager
// (the off-screen cameras, then display 0), draw mesh renderers of unit quads
// through the real culling and render loops, and the pixels are read back.
// The frame reaches the device directly, or through a client device (with
// its render-thread worker, or without a thread) that owns it: everything
// the test makes after SetUp goes through GetGfxDevice().
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/ScreenClearShaderTestSupport.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ScriptMapper.h"

using DadedoRoz::FastPropertyName;
using Zuvev::Material;

namespace camera_frame_gles_testing
{
    const int kSize = 64;
    // Layers that keep one camera's quads from another's.
    const int kLayerA = 8;
    const int kLayerB = 9;

    inline std::string SourceFile(const std::string& relative)
    {
        std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // A pass that samples "_MainTex" at the first texture coordinates; the
    // fragment's colour expression reads `texel`.
    inline std::string TexturedShader(const std::string& name, const std::string& colour)
    {
        return "Shader \"" + name + "\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass {"
               " ZTest Always Cull Off ZWrite Off"
               " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
               "attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\nuniform mat4 glstate_matrix_mvp;\n"
               "varying highp vec2 xlv_TEXCOORD0;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n#endif\n"
               "#ifdef FRAGMENT\nprecision mediump float;\nuniform sampler2D _MainTex;\nvarying highp vec2 xlv_TEXCOORD0;\n"
               "void main() { lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0); gl_FragData[0] = " + colour + "; }\n#endif\n\" } }"
               " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";
    }

    // A colour drawn in the transparent queue, blended over what is there.
    inline const char* const kTransparentColorShader =
        "Shader \"Test/TransparentColor\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }"
        " SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { ZWrite Off Blend SrcAlpha OneMinusSrcAlpha"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nuniform lowp vec4 _Color;\nvoid main() { gl_FragData[0] = _Color; }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    inline Material* s_InvertMaterial = nullptr;
    // An after-opaque filter: the source inverted into the destination.
    inline void InvertFilter(Object*, Object* source, Object* destination)
    {
        ImageFilters::Blit(static_cast<RenderTexture*>(source), static_cast<RenderTexture*>(destination), s_InvertMaterial, 0, true, -1,
                           Vector2f(1.0F, 1.0F), Vector2f(0.0F, 0.0F));
    }

    // The device the worker of a test's client takes over.
    inline GfxThreadableDevice* s_HandedDevice = nullptr;
    inline GfxThreadableDevice* HandOverDevice(GfxDeviceRenderer, bool) { return s_HandedDevice; }

    class CameraFrameGLESTest : public RenderersGLESTest
    {
    public:
        enum DevicePath
        {
            kDirect,
            kThreadedClient,       // the client's ring, replayed by the worker's thread
            kClientWithoutThread,  // the client calling the device at once
        };

    protected:
        CameraFrameGLESTest() : RenderersGLESTest(kSize, false) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            // The back buffer's surfaces described as the player's view
            // reports them at the start of a frame: of the screen's size.
            for (RenderSurfaceHandle surface : { device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface() })
            {
                surface.object->width = kSize;
                surface.object->height = kSize;
                surface.object->backBuffer = 1;
            }
            if (m_Path != kDirect)
                StartClient();
            EnsureManagerClassesRegistered();
            RenderTextureMap::Initialize();
            m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            m_Quality->Reset();
            QualitySettings::QualitySetting level = m_Quality->GetCurrent();
            level.antiAliasing = 0;
            m_Quality->SetQualitySettings({ level }, 0);
            SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
            m_Lightmaps = static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kLightmapSettings, m_Lightmaps);
            m_Registry = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Registry);
            Shader* blitCopy = MakeShader(SourceFile("Tools/BuiltinResources/Shaders/Internal-BlitCopy.shader"));
            m_Registry->AddShader(blitCopy, "Hidden/BlitCopy");
            // A viewport smaller than the target clears by drawing the built-in clear shader.
            m_ClearShader = std::make_unique<ScopedScreenClearShader>();
            LoadShader(*m_ClearShader->Get(), SourceFile("Tools/BuiltinResources/Shaders/Internal-Clear.shader"));
            if (!JobQueueCreated())
            {
                CreateJobSystem();
                m_OwnsJobSystem = true;
            }
            RenderManager::InitializeClass();
            InitRenderBufferManager();
            SetScreenManager(&m_Screen);
            // What the back buffer held before the frame.
            GetGfxDevice().Clear(7, ColorRGBAf(1, 1, 1, 1), 1.0F, 0);
            m_Unit = &MakeUnitQuad();
        }
        void TearDown() override
        {
            if (device != nullptr)
            {
                for (size_t i = m_Made.size(); i-- > 0;)
                    if (Object* object = Object::IDToPointer(m_Made[i]))
                        Destroy(*object);
                m_Made.clear();
                RenderTexture::SetActive(nullptr);
                GetRenderBufferManager().Cleanup();
                CleanupRenderBufferManager();
                ImageFilters::Cleanup();
                RenderTexture::ReleaseAll();
                SetScreenManager(nullptr);
                m_ClearShader.reset();
                SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
                DestroySingleObject(m_Registry);
                SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
                DestroySingleObject(m_Quality);
                SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
                DestroySingleObject(m_Lightmaps);
                if (m_OwnsJobSystem)
                    DestroyJobSystem();
                m_OwnsJobSystem = false;
                StopClient();
            }
            s_InvertMaterial = nullptr;
            RenderersGLESTest::TearDown();
        }

        // The device's frame handed to a client made over it: the real
        // device leaves its frame, the client begins one as the fixture's.
        void StartClient()
        {
            device->EndFrame();
            s_HandedDevice = device;
            GfxDeviceWorker::SetRealDeviceMakerForTests(&HandOverDevice);
            const unsigned flags = m_Path == kThreadedClient ? GfxDeviceClient::kFlagThreaded : 0;
            m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(device->GetRenderer(), flags));
            ASSERT_NE(nullptr, m_Client);
            SetGfxDevice(m_Client);
            for (RenderSurfaceHandle surface : { m_Client->GetBackBufferColorSurface(), m_Client->GetBackBufferDepthSurface() })
            {
                surface.object->width = kSize;
                surface.object->height = kSize;
            }
            m_Client->BeginFrame();
            m_Client->SetViewport(RectT<int>(0, 0, kSize, kSize));
            m_Client->DisableScissor();
            m_Client->SetProjectionMatrix(Matrix4x4f());
            m_Client->SetViewMatrix(Matrix4x4f());
            m_Client->SetWorldMatrix(Matrix4x4f());
        }
        // The device back on this thread, destroyed with the client's worker.
        void StopClient()
        {
            if (m_Client == nullptr)
                return;
            m_Client->FinishRendering();
            m_Client->AcquireThreadOwnership();
            SetGfxDevice(nullptr);
            ZUVEV_DELETE(m_Client, kMemGfxDevice);
            m_Client = nullptr;
            device = nullptr;
            s_HandedDevice = nullptr;
            GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
            SetGfxThreadingMode(kGfxThreadingModeDirect);
        }
        // The back buffer read back through the device the frame went to.
        std::vector<unsigned char> CapturePixels()
        {
            std::vector<unsigned char> pixels((size_t)kSize * kSize * 4, 0);
            EXPECT_TRUE(GetGfxDevice().CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
            return pixels;
        }
        void Destroy(Object& object) override
        {
            if (dynamic_cast<Zuvev::GameObject*>(&object) != nullptr)
                DestroyObjectHighLevel(&object);
            else
                DestroySingleObject(&object);
        }

        Shader* MakeShader(const std::string& text)
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, text);
            return shader;
        }
        Material* MakeMaterial(const std::string& shaderText) { return Track(Material::CreateMaterial(MakeShader(shaderText), 0)); }
        // The project's opaque colour.
        Material* Unlit(const ColorRGBAf& colour)
        {
            Material* material = MakeMaterial(SourceFile("Content/Shaders/Unlit-Color.shader"));
            material->SetColor(FastPropertyName("_Color"), colour);
            return material;
        }
        Material* Transparent(const ColorRGBAf& colour)
        {
            Material* material = MakeMaterial(kTransparentColorShader);
            material->SetColor(FastPropertyName("_Color"), colour);
            return material;
        }

        // A square of side 1 in the xy plane around the origin, facing a
        // camera that looks along +z, with texture coordinates 0 to 1.
        Mesh& MakeUnitQuad()
        {
            Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
            const Vector3f positions[4] = { Vector3f(-0.5F, -0.5F, 0), Vector3f(0.5F, -0.5F, 0), Vector3f(0.5F, 0.5F, 0), Vector3f(-0.5F, 0.5F, 0) };
            const Vector2f uvs[4] = { Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1) };
            mesh->SetVertices(positions, 4);
            mesh->SetUv(0, uvs, 4);
            const uint32_t indices[6] = { 0, 2, 1, 0, 3, 2 };
            EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
            mesh->UploadMeshData(false);
            return *mesh;
        }

        Zuvev::GameObject& MakeGameObject(const char* name, const char* first, const char* second, bool active = true)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, active, 0, "Transform", first, second, nullptr);
            m_Made.push_back(gameObject.GetInstanceID());
            return gameObject;
        }
        // A camera at the origin looking along +z; it joins the manager (which
        // orders by depth then) set up.
        Camera& MakeCamera(const char* name, int clearFlags, const ColorRGBAf& background, float depth = 0.0F, float orthographicSize = 0.0F)
        {
            Zuvev::GameObject& gameObject = MakeGameObject(name, "Camera", nullptr, false);
            Camera& camera = *gameObject.QueryComponent<Camera>();
            camera.SetClearFlags(clearFlags);
            camera.SetBackgroundColor(background);
            camera.SetNear(0.3F);
            camera.SetFar(100.0F);
            camera.SetDepth(depth);
            if (orthographicSize > 0.0F)
            {
                camera.SetOrthographic(true);
                camera.SetOrthographicSize(orthographicSize);
            }
            gameObject.Activate();
            return camera;
        }
        // A unit quad scaled by side, centred at the position.
        MeshRenderer& MakeQuad(const char* name, const Vector3f& position, float side, Material* material, int layer = 0)
        {
            Zuvev::GameObject& gameObject = MakeGameObject(name, "MeshFilter", "MeshRenderer");
            gameObject.SetLayer(layer);
            Transform& transform = *gameObject.QueryComponent<Transform>();
            transform.SetPosition(position);
            transform.SetLocalScale(Vector3f(side, side, side));
            gameObject.QueryComponent<MeshFilter>()->SetSharedMesh(m_Unit);
            MeshRenderer& renderer = *gameObject.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material, 0);
            return renderer;
        }
        RenderTexture& MakeTarget(int width, int height)
        {
            RenderTexture* texture = Track(CreateObjectFromCode<RenderTexture>());
            texture->SetWidth(width);
            texture->SetHeight(height);
            texture->SetDepthFormat(kDepthFormat24);
            EXPECT_TRUE(texture->Create());
            return *texture;
        }

        // The scenes the frame tests draw. Two cameras on their own layers:
        // the first's blue quad lies nearer than the second's red one, which
        // only the second camera's depth-only clear lets through.
        void MakeDepthOnlyClearScene()
        {
            Camera& first = MakeCamera("First", Camera::kSolidColor, ColorRGBAf(0, 1, 0, 1), 0.0F);
            first.SetCullingMask(1u << kLayerA);
            Camera& second = MakeCamera("Second", Camera::kDepthOnly, ColorRGBAf(1, 1, 0, 1), 1.0F);
            second.SetCullingMask(1u << kLayerB);
            MakeQuad("Near", Vector3f(0, 0, 2), 1.0F, Unlit(ColorRGBAf(0, 0, 1, 1)), kLayerA);
            MakeQuad("Far", Vector3f(0, 0, 5), 1.0F, Unlit(ColorRGBAf(1, 0, 0, 1)), kLayerB);
        }
        // An off-screen camera draws a green quad into a 32 x 32 texture over
        // yellow, shown by an on-screen quad of side 1.5 at orthographic size 1
        // (pixels 8 to 55, the texture's middle 20 to 43) over blue.
        void MakeOffScreenTextureScene()
        {
            RenderTexture& target = MakeTarget(32, 32);
            Camera& offScreen = MakeCamera("OffScreen", Camera::kSolidColor, ColorRGBAf(1, 1, 0, 1), 0.0F, 1.0F);
            offScreen.SetTargetTexture(&target);
            offScreen.SetCullingMask(1u << kLayerA);
            MakeQuad("Inner", Vector3f(0, 0, 5), 1.0F, Unlit(ColorRGBAf(0, 1, 0, 1)), kLayerA);
            Camera& onScreen = MakeCamera("OnScreen", Camera::kSolidColor, ColorRGBAf(0, 0, 1, 1), 0.0F, 1.0F);
            onScreen.SetCullingMask(1u << kLayerB);
            Material* shows = MakeMaterial(TexturedShader("Test/Textured", "texel"));
            shows->SetTexture(FastPropertyName("_MainTex"), &target);
            MakeQuad("Screen", Vector3f(0, 0, 5), 1.5F, shows, kLayerB);
        }
        // At orthographic size 1 (32 pixels a unit) over blue: an inverting
        // after-opaque filter, an opaque red quad left of the centre and a
        // transparent green one right of it.
        void MakeInvertingFilterScene()
        {
            Camera& camera = MakeCamera("Eye", Camera::kSolidColor, ColorRGBAf(0, 0, 1, 1), 0.0F, 1.0F);
            s_InvertMaterial = MakeMaterial(TexturedShader("Test/Invert", "vec4(1.0 - texel.rgb, 1.0)"));
            ImageFilter filter;
            filter.callback = &InvertFilter;
            filter.afterOpaque = true;
            camera.AddImageFilter(filter);
            MakeQuad("Opaque", Vector3f(-0.5F, 0, 5), 0.8F, Unlit(ColorRGBAf(1, 0, 0, 1)));
            MakeQuad("Transparent", Vector3f(0.5F, 0, 5), 0.8F, Transparent(ColorRGBAf(0, 1, 0, 1)));
        }

        // One frame as the player renders it.
        void RenderFrame()
        {
            GetRenderManager().RenderOffscreenCameras();
            RenderTexture::SetActive(nullptr);
            GetRenderManager().RenderCameras(0);
            RenderTexture::SetActive(nullptr);
        }

        bool Near(const std::vector<unsigned char>& pixels, int x, int y, ColorRGBA32 c, int tolerance = 2) const
        {
            const std::vector<int> p = At(pixels, x, y);
            return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
        }
        std::string Describe(const std::vector<unsigned char>& pixels, int x, int y) const
        {
            const std::vector<int> p = At(pixels, x, y);
            return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
                   std::to_string(p[2]);
        }

        DevicePath m_Path = kDirect;
        GfxDeviceClient* m_Client = nullptr;
        QualitySettings* m_Quality = nullptr;
        LightmapSettings* m_Lightmaps = nullptr;
        ScriptMapper* m_Registry = nullptr;
        std::unique_ptr<ScopedScreenClearShader> m_ClearShader;
        TestScreenManager m_Screen{ kSize, kSize };
        bool m_OwnsJobSystem = false;
        Mesh* m_Unit = nullptr;
    };

    inline const ColorRGBA32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
}

using namespace camera_frame_gles_testing;
