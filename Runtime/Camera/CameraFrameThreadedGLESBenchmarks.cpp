// One camera's frame of 400 quad mesh renderers (two materials) into a
// 256 x 256 target on the OpenGL ES device over the machine's driver, each
// frame ended with glFinish: through a threaded client, whose worker thread
// owns the device and replays the frame (the frame ends when the worker has
// finished it), against the same frame on the device directly.
#include <benchmark/benchmark.h>
// The stored-layout reader of the test fixtures reports through GoogleTest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

using Zuvev::Material;

namespace
{
    const int kTargetSize = 256;
    const int kSide = 20;  // kSide x kSide quads

    const char* const kColorShader =
        "Shader \"Bench/ThreadedFrameColor\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) } SubShader { Pass { Cull Off"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nuniform lowp vec4 _Color;\nvoid main() { gl_FragData[0] = _Color; }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    GfxThreadableDevice* s_HandedDevice = nullptr;
    GfxThreadableDevice* HandOverDevice(GfxDeviceRenderer, bool) { return s_HandedDevice; }

    // The device (and, threaded, the client over it), the managers a frame
    // reads, and the scene: an orthographic camera over a grid of quads,
    // each a little nearer than the last, alternating two colours.
    class FrameScene
    {
    public:
        explicit FrameScene(bool threaded)
        {
            EnsureObjectLifecycleInitialized();
            TextureIdMap::Initialize();
            m_Real = CreateBenchmarkDeviceGLES(kTargetSize, m_Framebuffer, m_TargetTexture);
            for (RenderSurfaceHandle surface : { m_Real->GetBackBufferColorSurface(), m_Real->GetBackBufferDepthSurface() })
            {
                surface.object->width = kTargetSize;
                surface.object->height = kTargetSize;
                surface.object->backBuffer = 1;
            }
            if (threaded)
            {
                s_HandedDevice = m_Real;
                GfxDeviceWorker::SetRealDeviceMakerForTests(&HandOverDevice);
                m_Client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(m_Real->GetRenderer(), GfxDeviceClient::kFlagThreaded));
                SetGfxDevice(m_Client);
            }
            DadedoRoz::InitDadedoRoz();
            m_Managers = std::make_unique<CameraFrameManagers>();
            QualitySettings& quality = *static_cast<QualitySettings*>(GetManagerFromContext(ManagerContext::kQualitySettings));
            QualitySettings::QualitySetting level = quality.GetCurrent();
            level.antiAliasing = 0;
            quality.SetQualitySettings({ level }, 0);
            // One draw a quad: no dynamic batching.
            m_Build = std::make_unique<UnbatchedBuildSettings>();
            RenderManager::InitializeClass();
            InitRenderBufferManager();
            SetScreenManager(&m_Screen);

            m_Shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Object::AllocateAndAssignInstanceID(m_Shader);
            BuiltShaderSource built;
            if (!BuildShaderSource(kColorShader, built))
                return;
            ShaderAssetLayout layout(built, built.name);
            ReadStoredLayoutInto(*m_Shader, layout);
            m_Shader->AwakeFromLoad(kDidLoadFromDisk);
            for (int m = 0; m < 2; ++m)
            {
                m_Materials[m] = Material::CreateMaterial(m_Shader, 0);
                m_Materials[m]->SetColor(DadedoRoz::FastPropertyName("_Color"), m == 0 ? ColorRGBAf(0.9F, 0.3F, 0.1F, 1) : ColorRGBAf(0.1F, 0.6F, 0.9F, 1));
            }
            m_Quad = CreateObjectFromCode<Mesh>();
            const Vector3f positions[4] = { Vector3f(-0.5F, -0.5F, 0), Vector3f(0.5F, -0.5F, 0), Vector3f(0.5F, 0.5F, 0), Vector3f(-0.5F, 0.5F, 0) };
            m_Quad->SetVertices(positions, 4);
            const uint32_t indices[6] = { 0, 2, 1, 0, 3, 2 };
            m_Quad->SetIndices(indices, 6, 0, kPrimitiveTriangles);
            m_Quad->UploadMeshData(false);

            Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_Objects.push_back(&cameraObject);
            Camera& camera = *cameraObject.QueryComponent<Camera>();
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetNear(0.3F);
            camera.SetFar(100.0F);
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(kSide / 2.0F);
            for (int i = 0; i < kSide * kSide; ++i)
            {
                Zuvev::GameObject& object = CreateGameObjectWithHideFlags("Quad", true, 0, "Transform", "MeshFilter", "MeshRenderer", nullptr);
                m_Objects.push_back(&object);
                Transform& transform = *object.QueryComponent<Transform>();
                transform.SetPosition(Vector3f((float)(i % kSide) - kSide / 2.0F + 0.5F, (float)(i / kSide) - kSide / 2.0F + 0.5F, 50.0F - 0.1F * (i % 97)));
                transform.SetLocalScale(Vector3f(1.4F, 1.4F, 1.0F));
                object.QueryComponent<MeshFilter>()->SetSharedMesh(m_Quad);
                MeshRenderer& renderer = *object.QueryComponent<MeshRenderer>();
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(m_Materials[(i / 3) % 2], 0);
            }
            // The renderers' scene entries and bounds settle, and the programs are made, in the first frame.
            RenderManager::UpdateAllRenderers();
            Frame();
            m_Usable = true;
        }

        ~FrameScene()
        {
            for (size_t i = m_Objects.size(); i-- > 0;)
                DestroyObjectHighLevel(m_Objects[i]);
            for (Object* object : { static_cast<Object*>(m_Materials[0]), static_cast<Object*>(m_Materials[1]), static_cast<Object*>(m_Quad),
                                    static_cast<Object*>(m_Shader) })
                if (object != nullptr)
                    DestroySingleObject(object);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            SetScreenManager(nullptr);
            m_Build.reset();
            m_Managers.reset();
            if (m_Client != nullptr)
            {
                // The device back on this thread; the worker destroys it.
                m_Client->FinishRendering();
                m_Client->AcquireThreadOwnership();
            }
            ApiGLES& api = m_Real->GetApi();
            api.glDeleteFramebuffers(1, &m_Framebuffer);
            api.glDeleteTextures(1, &m_TargetTexture);
            SetGfxDevice(nullptr);
            if (m_Client != nullptr)
            {
                ZUVEV_DELETE(m_Client, kMemGfxDevice);
                GfxDeviceWorker::SetRealDeviceMakerForTests(nullptr);
                SetGfxThreadingMode(kGfxThreadingModeDirect);
                s_HandedDevice = nullptr;
            }
            else
                ZUVEV_DELETE(m_Real, kMemGfxDevice);
            SetRealGfxDevice(nullptr);
            TextureIdMap::Uninitialize();
        }

        bool IsUsable() const { return m_Usable; }

        // One frame as the player renders it, finished on the device.
        void Frame()
        {
            GfxDevice& device = GetGfxDevice();
            device.BeginFrame();
            GetRenderManager().RenderCameras(0);
            device.EndFrame();
            device.FinishRendering();
        }

    private:
        GfxDeviceGLES* m_Real = nullptr;
        GfxDeviceClient* m_Client = nullptr;
        GLuint m_Framebuffer = 0;
        GLuint m_TargetTexture = 0;
        TestScreenManager m_Screen{ kTargetSize, kTargetSize };
        std::unique_ptr<CameraFrameManagers> m_Managers;
        std::unique_ptr<UnbatchedBuildSettings> m_Build;
        Shader* m_Shader = nullptr;
        Material* m_Materials[2] = {};
        Mesh* m_Quad = nullptr;
        std::vector<Zuvev::GameObject*> m_Objects;
        bool m_Usable = false;
    };

    void RunFrames(benchmark::State& state, bool threaded)
    {
        if (!GetTestContextGLES().valid)
        {
            state.SkipWithError("no OpenGL ES context on this machine");
            return;
        }
        FrameScene scene(threaded);
        if (!scene.IsUsable())
        {
            state.SkipWithError("the scene could not be made");
            return;
        }
        for (auto _ : state)
            scene.Frame();
        state.SetItemsProcessed(state.iterations() * kSide * kSide);
    }
}

static void BM_ThreadedCameraFrame(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_ThreadedCameraFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_ThreadedCameraFrame_Baseline(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_ThreadedCameraFrame_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();
