// A camera rendering into a cube render texture on the OpenGL ES device over
// the machine's driver, through the culling, the forward loop and the blit
// copy as the player runs them.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDepthTextures.h"
#include "Runtime/Camera/CameraCullingAndRendering.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

namespace
{
    const int kCubeSize = 16;

    const char* const kVertexColorShader =
        "Shader \"Test/CubeFaceColor\" { SubShader { Pass { ZTest Always ZWrite Off Cull Off"
        " Program \"vp\" { SubProgram \"gles gles3 \" { \"#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\nuniform mat4 glstate_matrix_mvp;\nvarying lowp vec4 xlv_COLOR;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragData[0] = xlv_COLOR; }\n#endif\n\" } }"
        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } } } }";

    std::string SourceFile(const std::string& relative)
    {
        std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Draws its mesh's only sub-mesh where the renderer is placed.
    class QuadRenderer : public CountingRenderer
    {
    public:
        explicit QuadRenderer(Mesh& mesh) : m_Mesh(mesh) {}
        void Render(int, const ChannelAssigns& channels) override { DrawUtil::DrawMeshRaw(channels, m_Mesh, 0, 0, nullptr); }

    private:
        Mesh& m_Mesh;
    };
    void IgnoreHandleChange(BaseRenderer&, int) {}
    void IgnoreWillRenderObject(BaseRenderer&) {}

    class CubemapRenderingGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::EnsureSceneInitialized();
            EnsureManagerClassesRegistered();
            m_SavedCaps = GetGraphicsCaps();
            GfxDeviceGLESTest::SetUp();
            TextureIdMap::Initialize();
            RenderTextureMap::Initialize();
            SetGfxDevice(device);
            SetRealGfxDevice(device);
            DadedoRoz::InitDadedoRoz();
            m_Quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
            m_Quality->Reset();
            m_Lightmaps = MakeManager<LightmapSettings>(ManagerContext::kLightmapSettings);
            m_Registry = MakeManager<ScriptMapper>(ManagerContext::kScriptMapper);
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            m_Screen.SetSize(64, 64);
            SetScreenManager(&m_Screen);
            Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
            m_InstalledHooks = scene.GetHooks();
            Zuvev::RendererSceneHooks hooks;
            hooks.notifySceneHandleChange = &IgnoreHandleChange;
            hooks.sendWillRenderObject = &IgnoreWillRenderObject;
            scene.SetHooks(hooks);
        }
        void TearDown() override
        {
            Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
            // A removal moves the last renderer into the freed handle: last first.
            for (size_t i = m_Handles.size(); i-- > 0;)
                scene.RemoveRenderer(m_Handles[i]);
            scene.NotifyInvisible();
            scene.NotifyInvisible();
            scene.SetHooks(m_InstalledHooks);
            m_Renderers.clear();
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            for (size_t i = m_Made.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Made[i]))
                    DestroyObjectHighLevel(object);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            SetScreenManager(nullptr);
            SetRenderManagerPtr(nullptr);
            for (int slot : { ManagerContext::kScriptMapper, ManagerContext::kLightmapSettings, ManagerContext::kQualitySettings })
            {
                Object* manager = GetManagerPtrFromContext(slot);
                SetManagerPtrInContext(slot, nullptr);
                DestroySingleObject(manager);
            }
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            TextureIdMap::Uninitialize();
            GfxDeviceGLESTest::TearDown();
            GetGraphicsCaps() = m_SavedCaps;
        }

        template<class T>
        T* MakeManager(int slot)
        {
            T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(slot, manager);
            return manager;
        }
        template<class T>
        T* Track(T* object)
        {
            m_Made.push_back(object->GetInstanceID());
            return object;
        }
        Shader* LoadShader(const std::string& text)
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            BuiltShaderSource built;
            EXPECT_TRUE(BuildShaderSource(text, built)) << built.error;
            ShaderAssetLayout layout(built, built.name);
            EXPECT_TRUE(ReadStoredLayoutInto(*shader, layout));
            shader->AwakeFromLoad(kDidLoadFromDisk);
            EXPECT_TRUE(shader->IsSupported()) << built.name;
            m_Registry->AddShader(shader, built.name);
            return shader;
        }
        // A 4 x 4 quad of one colour facing the origin from 5 units along
        // the direction, in the renderer scene. Four unused texture
        // coordinate sets keep its vertex layout apart from the recording
        // device's tests in this program.
        void AddQuad(const Vector3f& direction, const ColorRGBA32& color, Zuvev::Material& material, bool normals = false)
        {
            Vector3f u = std::fabs(direction.y) > 0.5F ? Vector3f(1.0F, 0.0F, 0.0F) : Vector3f(0.0F, 1.0F, 0.0F);
            Vector3f v = Cross(direction, u);
            u *= 2.0F;
            v *= 2.0F;
            const Vector3f c = direction * 5.0F;
            const Vector3f positions[4] = { c - u - v, c + u - v, c + u + v, c - u + v };
            Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
            mesh->SetVertices(positions, 4);
            const std::vector<ColorRGBA32> colors(4, color);
            mesh->SetColors(colors.data(), colors.size());
            if (normals)
            {
                const std::vector<Vector3f> facing(4, -direction);
                mesh->SetNormals(facing.data(), facing.size());
            }
            const std::vector<Vector2f> uvs(4, Vector2f(0.0F, 0.0F));
            for (int set = 0; set < 4; ++set)
                mesh->SetUv(set, uvs.data(), uvs.size());
            mesh->SetSubMeshCount(1);
            // Clockwise as the camera at the origin sees it: the front face.
            const uint32_t indices[6] = { 0, 2, 1, 0, 3, 2 };
            EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles));
            mesh->UploadMeshData(false);

            m_Renderers.emplace_back(new QuadRenderer(*mesh));
            QuadRenderer& renderer = *m_Renderers.back();
            renderer.m_Materials.push_back(PPtr<Zuvev::Material>(&material));
            renderer.m_Local = AABB(c, Vector3f(2.0F, 2.0F, 2.0F));
            m_Handles.push_back(Zuvev::GetRendererScene().AddRenderer(&renderer));
        }
        // The centre pixel of a face (-1: a 2D texture) of a square texture.
        ColorRGBA32 Centre(RenderTexture* texture, int face, int size)
        {
            EXPECT_TRUE(RenderTexture::SetActive(texture, 0, face, 0));
            Image image(size, size, kTexFormatRGBA32);
            EXPECT_TRUE(device->ReadbackImage(image, 0, 0, size, size, 0, 0));
            const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
            return pixels[(size / 2) * size + size / 2];
        }
        Camera& MakeCamera()
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags("Eye", true, 0, "Transform", "Camera", nullptr);
            m_Made.push_back(gameObject.GetInstanceID());
            Camera& camera = *gameObject.QueryComponent<Camera>();
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetRenderingPath(1);
            return camera;
        }

        GraphicsCaps m_SavedCaps;
        QualitySettings* m_Quality = nullptr;
        LightmapSettings* m_Lightmaps = nullptr;
        ScriptMapper* m_Registry = nullptr;
        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        Zuvev::RendererSceneHooks m_InstalledHooks;
        std::vector<std::unique_ptr<QuadRenderer> > m_Renderers;
        std::vector<int> m_Handles;
        std::vector<int> m_Made;
    };
}

TEST_F(CubemapRenderingGLESTest, SixQuadsAroundTheCamera_GiveEachFaceItsOwnColour)
{
    LoadShader(SourceFile("Tools/BuiltinResources/Shaders/Internal-BlitCopy.shader"));
    Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(LoadShader(kVertexColorShader), 0));
    ASSERT_FALSE(HasFailure());
    const Vector3f directions[6] = { Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                     Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1) };
    const ColorRGBA32 colors[6] = { ColorRGBA32(255, 0, 0, 255),   ColorRGBA32(0, 255, 0, 255),   ColorRGBA32(0, 0, 255, 255),
                                    ColorRGBA32(255, 255, 0, 255), ColorRGBA32(0, 255, 255, 255), ColorRGBA32(255, 0, 255, 255) };
    for (int face = 0; face < 6; ++face)
        AddQuad(directions[face], colors[face], *material);

    Camera& camera = MakeCamera();
    RenderTexture* cube = Track(CreateObjectFromCode<RenderTexture>());
    cube->SetWidth(kCubeSize);
    cube->SetHeight(kCubeSize);
    cube->SetDimension(kTexDimCube);
    cube->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(cube->Create());

    ASSERT_TRUE(CameraRendering::StandaloneRenderToCubemap(camera, cube, 0x3F, nullptr, nullptr));

    for (int face = 0; face < 6; ++face)
    {
        const ColorRGBA32 centre = Centre(cube, face, kCubeSize);
        EXPECT_EQ(colors[face].r, centre.r) << "face " << face;
        EXPECT_EQ(colors[face].g, centre.g) << "face " << face;
        EXPECT_EQ(colors[face].b, centre.b) << "face " << face;
    }
}

TEST_F(CubemapRenderingGLESTest, DepthNormalsOfAQuadFacingTheCamera_EncodeItsNormalAndDistance)
{
    LoadShader(SourceFile("Tools/BuiltinResources/Shaders/Camera-DepthNormalTexture.shader"));
    const std::string opaque = std::string(kVertexColorShader).replace(std::string(kVertexColorShader).find("SubShader {") + 11, 0,
                                                                         " Tags { \"RenderType\" = \"Opaque\" }");
    Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(LoadShader(opaque), 0));
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(nullptr, GetCameraDepthNormalsTextureShader());
    AddQuad(Vector3f(0, 0, 1), ColorRGBA32(255, 255, 255, 255), *material, true);
    Camera& camera = MakeCamera();
    camera.SetFar(100.0F);
    m_RenderManager.SetCurrentCamera(&camera, camera.GetCameraRect(), camera.GetCameraRect(), false);

    CullResults results;
    CameraRendering::Cull(camera, results);
    ASSERT_TRUE(RenderCameraDepthNormalsTexture(camera, results, GetSharedPassContext()));
    SyncFenceCullResults(results);

    const ColorRGBA32 centre = Centre(GetCameraDepthNormalsTexture(camera), -1, 64);
    EXPECT_NEAR(128, centre.r, 2) << "a normal straight at the eye encodes to the middle";
    EXPECT_NEAR(128, centre.g, 2);
    const float depth = centre.b / 255.0F + centre.a / (255.0F * 255.0F);
    EXPECT_NEAR(5.0F / 100.0F, depth, 0.004F) << (int)centre.b << " " << (int)centre.a;
    ReleaseCameraDepthTextures(camera);
}
