// A directional light's 1024 x 1024 shadow map on the OpenGL ES device over
// the machine's driver: RenderShadowMaps drawing 400 cube casters of two
// materials (sorted, batched, drawn with their shadow-caster pass), finished
// with glFinish, against raw GL drawing the same 400 cubes with the same
// program text and matrices into the same depth texture. The two maps are
// compared once before timing.
//
// The light's culling and preparation run untimed before each map: the
// header is spent by its draw.
#include <benchmark/benchmark.h>
// The stored-layout reader of the test fixtures reports through GoogleTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShadowMapRendering.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

using Zuvev::Material;

namespace
{
    const int kScreenSize = 256;  // the view 3.8 times over gives the 1024 map
    const int kSide = 20;         // kSide x kSide casters

    // The caster program's text, shared by the shader and the raw GL baseline.
    const char* const kCasterProgram =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nvoid main() { gl_FragData[0] = vec4(0.0); }\n#endif\n";

    std::string CasterShader()
    {
        return "Shader \"Bench/ShadowCaster\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) } SubShader {"
               " Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Cull Off"
               " Program \"vp\" { SubProgram \"gles gles3 \" { \"" + std::string(kCasterProgram) + "\" } }"
               " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";
    }

    // Samples a depth texture into colour: the depth at 16 bits in red and green.
    const char* const kDepthToColorProgram =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nvarying highp vec2 uv;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy, 0.0, 1.0); uv = _glesVertex.xy * 0.5 + 0.5; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision highp float;\nuniform highp sampler2D _Map;\nvarying highp vec2 uv;\n"
        "void main() { float d = texture2D(_Map, uv).r * 65535.0; gl_FragColor = vec4(floor(d / 256.0) / 255.0, mod(d, 256.0) / 255.0, 0.0, 1.0); }\n"
        "#endif\n";

    // A cube of side 0.6 around the origin: 8 corners, 12 triangles.
    const float kCubeHalf = 0.3F;
    const uint16_t kCubeIndices[36] = { 0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                        3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2 };
    void CubeCorners(Vector3f corners[8])
    {
        for (int i = 0; i < 8; ++i)
            corners[i] = Vector3f((i & 1) == (i >> 1 & 1) ? -kCubeHalf : kCubeHalf, (i & 2) != 0 ? kCubeHalf : -kCubeHalf,
                                  (i & 4) != 0 ? kCubeHalf : -kCubeHalf);
    }

    // The device, the managers a cull reads, and the scene: a camera at the
    // origin looking along +z, the sun straight above, a grid of cubes
    // (materials alternating in threes) over the ground they shadow.
    class ShadowScene
    {
    public:
        ShadowScene()
        {
            EnsureObjectLifecycleInitialized();
            CreateJobSystem();
            TextureIdMap::Initialize();
            m_Device = CreateBenchmarkDeviceGLES(kScreenSize, m_Framebuffer, m_TargetTexture);
            // The machine reports no memory size to the caps: a phone with plenty.
            GetGraphicsCaps().videoMemoryMB = 512.0F;
            for (RenderSurfaceHandle surface : { m_Device->GetBackBufferColorSurface(), m_Device->GetBackBufferDepthSurface() })
            {
                surface.object->width = kScreenSize;
                surface.object->height = kScreenSize;
                surface.object->backBuffer = 1;
            }
            DadedoRoz::InitDadedoRoz();
            m_Managers = std::make_unique<CameraFrameManagers>();
            QualitySettings& quality = *static_cast<QualitySettings*>(GetManagerFromContext(ManagerContext::kQualitySettings));
            QualitySettings::QualitySetting level = quality.GetCurrent();
            level.antiAliasing = 0;
            level.shadows = 1;
            level.shadowResolution = 3;
            level.shadowProjection = 0;
            level.shadowCascades = 1;
            level.shadowDistance = 50.0F;
            quality.SetQualitySettings({ level }, 0);
            m_Settings = CreateObjectFromCode<GraphicsSettings>();
            SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Settings);
            // One draw a caster on both sides.
            m_Build = std::make_unique<UnbatchedBuildSettings>();
            RenderManager::InitializeClass();
            InitRenderBufferManager();
            SetScreenManager(&m_Screen);

            Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            Object::AllocateAndAssignInstanceID(shader);
            BuiltShaderSource built;
            if (!BuildShaderSource(CasterShader(), built))
                return;
            ShaderAssetLayout layout(built, built.name);
            ReadStoredLayoutInto(*shader, layout);
            shader->AwakeFromLoad(kDidLoadFromDisk);
            Material* materials[2];
            for (int m = 0; m < 2; ++m)
            {
                materials[m] = Material::CreateMaterial(shader, 0);
                materials[m]->SetColor(DadedoRoz::FastPropertyName("_Color"), m == 0 ? ColorRGBAf(0.9F, 0.3F, 0.1F, 1) : ColorRGBAf(0.1F, 0.6F, 0.9F, 1));
            }
            Mesh* cube = CreateObjectFromCode<Mesh>();
            Vector3f corners[8];
            CubeCorners(corners);
            cube->SetVertices(corners, 8);
            const std::vector<uint32_t> wide(kCubeIndices, kCubeIndices + 36);
            cube->SetIndices(wide.data(), 36, 0, kPrimitiveTriangles);
            cube->UploadMeshData(false);

            Zuvev::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, "Transform", "Camera", nullptr);
            m_Camera = cameraObject.QueryComponent<Camera>();
            m_Camera->SetNear(0.3F);
            m_Camera->SetFar(100.0F);
            Zuvev::GameObject& sun = CreateGameObjectWithHideFlags("Sun", true, 0, "Transform", "Light", nullptr);
            Light& light = *sun.QueryComponent<Light>();
            light.SetType(kLightDirectional);
            light.SetShadowType(kShadowHard);
            sun.QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(90.0F, 0.0F, 0.0F) * (float)(M_PI / 180.0)));
            for (int i = 0; i < kSide * kSide; ++i)
            {
                Zuvev::GameObject& object = CreateGameObjectWithHideFlags("Caster", true, 0, "Transform", "MeshFilter", "MeshRenderer", nullptr);
                Transform& transform = *object.QueryComponent<Transform>();
                transform.SetPosition(Vector3f((float)(i % kSide) - kSide / 2.0F + 0.5F, -1.5F + 0.05F * (float)(i % 7), 4.0F + (float)(i / kSide)));
                object.QueryComponent<MeshFilter>()->SetSharedMesh(cube);
                MeshRenderer& renderer = *object.QueryComponent<MeshRenderer>();
                renderer.SetMaterialCount(1);
                renderer.SetMaterial(materials[(i / 3) % 2], 0);
                m_Casters.push_back(&renderer);
            }
            RenderManager::UpdateAllRenderers();
            m_Usable = true;
        }

        bool IsUsable() const { return m_Usable; }
        GfxDeviceGLES& Device() { return *m_Device; }
        const std::vector<MeshRenderer*>& Casters() const { return m_Casters; }

        // The light culled and its map prepared; null when it gets none.
        ShadowMapJobHeader* Prepare()
        {
            m_Results = std::make_unique<CullResults>();
            m_Camera->Cull(*m_Results);
            for (const ShadowedLight& shadowed : m_Results->shadowedLights)
            {
                const ActiveLight& light = m_Results->activeLights.lights[shadowed.activeLightIndex];
                const MinMaxAABB ground(Vector3f(-12.0F, -4.0F, 2.0F), Vector3f(12.0F, -3.0F, 26.0F));
                ShadowMapJobHeader* header = PrepareShadowMaps(m_Results.get(), light, ground);
                if (header != nullptr)
                    SyncFence(header->prepareFence);
                return header;
            }
            return nullptr;
        }

    private:
        GfxDeviceGLES* m_Device = nullptr;
        GLuint m_Framebuffer = 0;
        GLuint m_TargetTexture = 0;
        TestScreenManager m_Screen{ kScreenSize, kScreenSize };
        std::unique_ptr<CameraFrameManagers> m_Managers;
        GraphicsSettings* m_Settings = nullptr;
        std::unique_ptr<UnbatchedBuildSettings> m_Build;
        Camera* m_Camera = nullptr;
        std::vector<MeshRenderer*> m_Casters;
        std::unique_ptr<CullResults> m_Results;
        bool m_Usable = false;
    };

    // One map drawn by the engine: the texture it drew into (back in the
    // pool) and the matrices it drew with.
    struct EngineMap
    {
        RenderTexture* texture = nullptr;
        Matrix4x4f viewProjection;
        int width = 0;
        int height = 0;
    };

    EngineMap RenderEngineMap(ShadowScene& scene, double* seconds)
    {
        EngineMap map;
        ShadowMapJobHeader* header = scene.Prepare();
        if (header == nullptr)
            return map;
        GfxDeviceGLES& device = scene.Device();
        device.InvalidateState();
        device.BeginFrame();
        ShaderPassContext context;
        const auto start = std::chrono::steady_clock::now();
        map.texture = RenderShadowMaps(header, context);
        device.GetApi().glFinish();
        if (seconds != nullptr)
            *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        device.EndFrame();
        map.viewProjection = device.GetDeviceProjectionMatrix() * header->cascades[0].view;
        map.width = header->width;
        map.height = header->height;
        if (map.texture != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(map.texture);
        header->Release();
        RenderTexture::SetActive(nullptr);
        return map;
    }

    // The raw GL side: the caster program linked by hand, the cube's
    // buffers, a framebuffer over the engine's map texture.
    struct BaselineDraw
    {
        explicit BaselineDraw(ApiGLES& gl, GLuint depthTexture) : api(gl)
        {
            program = BaselineProgramGLES(api, kCasterProgram);
            mvp = program != 0 ? api.glGetUniformLocation(program, "glstate_matrix_mvp") : -1;
            api.glGenVertexArrays(1, &vertexArray);
            api.glBindVertexArray(vertexArray);
            std::vector<uint16_t> indices(kCubeIndices, kCubeIndices + 36);
            MakeBaselineBuffersGLES(api, indices, buffers);
            Vector3f corners[8];
            CubeCorners(corners);
            api.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            api.glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
            api.glEnableVertexAttribArray(0);
            api.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3f), nullptr);
            api.glBindVertexArray(0);
            api.glGenFramebuffers(1, &framebuffer);
            api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
            const GLenum none = GL_NONE;
            api.glDrawBuffers(1, &none);
            complete = api.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        ~BaselineDraw()
        {
            api.glDeleteFramebuffers(1, &framebuffer);
            api.glDeleteBuffers(2, buffers);
            api.glDeleteVertexArrays(1, &vertexArray);
            if (program != 0)
                api.glDeleteProgram(program);
        }
        bool Usable() const { return program != 0 && mvp >= 0 && complete; }

        // Clear to 1, the one-texel border of a single cascade, the same
        // depth bias, every caster, glFinish.
        void Draw(const EngineMap& map, const std::vector<MeshRenderer*>& casters, const std::vector<Matrix4x4f>& worlds)
        {
            api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            api.glDisable(GL_SCISSOR_TEST);
            api.glViewport(0, 0, map.width, map.height);
            api.glDepthMask(GL_TRUE);
            api.glClearDepthf(1.0F);
            api.glClear(GL_DEPTH_BUFFER_BIT);
            api.glViewport(1, 1, map.width - 2, map.height - 2);
            api.glEnable(GL_DEPTH_TEST);
            api.glDepthFunc(GL_LEQUAL);
            api.glDisable(GL_CULL_FACE);
            api.glDisable(GL_BLEND);
            api.glEnable(GL_POLYGON_OFFSET_FILL);
            api.glPolygonOffset(1.0F, 1.0F);
            api.glUseProgram(program);
            api.glBindVertexArray(vertexArray);
            for (size_t i = 0; i < casters.size(); ++i)
            {
                const Matrix4x4f m = map.viewProjection * worlds[i];
                api.glUniformMatrix4fv(mvp, 1, GL_FALSE, m.GetPtr());
                api.glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
            }
            api.glDisable(GL_POLYGON_OFFSET_FILL);
            api.glBindVertexArray(0);
            api.glFinish();
        }

        ApiGLES& api;
        GLuint program = 0;
        GLint mvp = -1;
        GLuint vertexArray = 0;
        GLuint buffers[2] = {};
        GLuint framebuffer = 0;
        bool complete = false;
    };

    // The depth texture's texels as 16-bit values, through a colour target.
    std::vector<int> ReadDepth(ApiGLES& api, GLuint depthTexture, int width, int height)
    {
        std::vector<int> out;
        const GLuint program = BaselineProgramGLES(api, kDepthToColorProgram);
        if (program == 0)
            return out;
        GLuint color = 0, framebuffer = 0, vertexArray = 0, buffer = 0;
        api.glGenTextures(1, &color);
        api.glBindTexture(GL_TEXTURE_2D, color);
        api.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        api.glGenFramebuffers(1, &framebuffer);
        api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        const float triangle[6] = { -1.0F, -1.0F, 3.0F, -1.0F, -1.0F, 3.0F };
        api.glGenVertexArrays(1, &vertexArray);
        api.glBindVertexArray(vertexArray);
        api.glGenBuffers(1, &buffer);
        api.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        api.glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
        api.glEnableVertexAttribArray(0);
        api.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        api.glActiveTexture(GL_TEXTURE0);
        api.glBindTexture(GL_TEXTURE_2D, depthTexture);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        api.glUseProgram(program);
        api.glUniform1i(api.glGetUniformLocation(program, "_Map"), 0);
        api.glViewport(0, 0, width, height);
        api.glDisable(GL_DEPTH_TEST);
        api.glDisable(GL_BLEND);
        api.glDisable(GL_CULL_FACE);
        api.glDrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<unsigned char> pixels((size_t)width * height * 4);
        api.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        out.resize((size_t)width * height);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = pixels[i * 4] * 256 + pixels[i * 4 + 1];
        api.glBindVertexArray(0);
        api.glDeleteBuffers(1, &buffer);
        api.glDeleteVertexArrays(1, &vertexArray);
        api.glDeleteFramebuffers(1, &framebuffer);
        api.glDeleteTextures(1, &color);
        api.glDeleteProgram(program);
        return out;
    }

    struct Bench
    {
        std::unique_ptr<ShadowScene> scene;
        EngineMap map;
        GLuint depthTexture = 0;
        std::vector<Matrix4x4f> worlds;
        std::unique_ptr<BaselineDraw> baseline;
        std::string error;
    };

    // The scene, the engine's map and the baseline's, compared: made once.
    Bench& GetBench()
    {
        static Bench* s_Bench = []() {
            Bench* bench = new Bench();
            if (!GetTestContextGLES().valid)
            {
                bench->error = "no OpenGL ES context on this machine";
                return bench;
            }
            bench->scene = std::make_unique<ShadowScene>();
            if (!bench->scene->IsUsable())
            {
                bench->error = "the scene could not be made";
                return bench;
            }
            bench->map = RenderEngineMap(*bench->scene, nullptr);
            if (bench->map.texture == nullptr || bench->map.width != 1024 || bench->map.height != 1024)
            {
                bench->error = "no 1024 x 1024 map was drawn: " + std::to_string(bench->map.width) + " x " + std::to_string(bench->map.height);
                return bench;
            }
            ApiGLES& api = bench->scene->Device().GetApi();
            bench->depthTexture = gles::GetGLTexture(bench->map.texture->GetTextureID());
            const std::vector<int> engine = ReadDepth(api, bench->depthTexture, bench->map.width, bench->map.height);
            for (MeshRenderer* caster : bench->scene->Casters())
                bench->worlds.push_back(caster->GetTransformInfo().worldMatrix);
            bench->baseline = std::make_unique<BaselineDraw>(api, bench->depthTexture);
            if (!bench->baseline->Usable())
            {
                bench->error = "the baseline's program or framebuffer could not be made";
                return bench;
            }
            bench->baseline->Draw(bench->map, bench->scene->Casters(), bench->worlds);
            const std::vector<int> raw = ReadDepth(api, bench->depthTexture, bench->map.width, bench->map.height);
            bench->scene->Device().InvalidateState();
            if (engine.empty() || raw.size() != engine.size())
            {
                bench->error = "the maps could not be read back";
                return bench;
            }
            size_t differing = 0, covered = 0;
            for (size_t i = 0; i < raw.size(); ++i)
            {
                differing += std::abs(raw[i] - engine[i]) > 2 ? 1 : 0;
                covered += engine[i] < 65535 ? 1 : 0;
            }
            if (covered < raw.size() / 10 || differing > raw.size() / 1000)
                bench->error = "the maps differ: " + std::to_string(differing) + " of " + std::to_string(raw.size()) + " texels, " +
                               std::to_string(covered) + " covered";
            return bench;
        }();
        return *s_Bench;
    }
}

// RenderShadowMaps of the prepared light, glFinish.
static void BM_ShadowMapRender(benchmark::State& state)
{
    Bench& bench = GetBench();
    if (!bench.error.empty())
    {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    for (auto _ : state)
    {
        double seconds = 0.0;
        if (RenderEngineMap(*bench.scene, &seconds).texture == nullptr)
        {
            state.SkipWithError("no map was drawn");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ShadowMapRender)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Raw GL: the same cubes, program text, matrices and depth texture, glFinish.
static void BM_ShadowMapRender_Baseline(benchmark::State& state)
{
    Bench& bench = GetBench();
    if (!bench.error.empty())
    {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bench.baseline->Draw(bench.map, bench.scene->Casters(), bench.worlds);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bench.scene->Device().InvalidateState();
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_ShadowMapRender_Baseline)->Unit(benchmark::kMicrosecond)->UseManualTime();
