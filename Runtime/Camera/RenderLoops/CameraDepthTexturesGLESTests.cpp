// A camera rendering into a cube render texture on the OpenGL ES device over
// the machine's driver, through the culling, the forward loop and the blit
// copy as the player runs them.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/RenderLoops/CameraCullingAndRendering.h"
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/DrawUtil.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
    const int kCubeSize = 16;

    // Draws its mesh's only sub-mesh where the renderer is placed.
    class QuadRenderer : public CountingRenderer
    {
    public:
        explicit QuadRenderer(Mesh& mesh) : m_Mesh(mesh) {}
        void Render(int, const ChannelAssigns& channels) override { DrawUtil::DrawMeshRaw(channels, m_Mesh, 0, 0, nullptr); }

    private:
        Mesh& m_Mesh;
    };
    void IgnoreDepthTextureHandleChange(BaseRenderer&, int) {}
    void IgnoreWillRenderObject(BaseRenderer&) {}

    class CubemapRenderingGLESTest : public RenderersGLESTest
    {
    protected:
        CubemapRenderingGLESTest() : RenderersGLESTest(64, true) {}
        void SetUp() override
        {
            EnsureManagerClassesRegistered();
            RenderersGLESTest::SetUp();
            RenderTextureMap::Initialize();
            m_Quality = MakeManager<QualitySettings>(ManagerContext::kQualitySettings);
            m_Quality->Reset();
            MakeManager<LightmapSettings>(ManagerContext::kLightmapSettings);
            m_Registry = MakeManager<ScriptMapper>(ManagerContext::kScriptMapper);
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            m_Screen.SetSize(64, 64);
            SetScreenManager(&m_Screen);
            Zuvev::RendererScene& scene = Zuvev::GetRendererScene();
            m_InstalledHooks = scene.GetHooks();
            Zuvev::RendererSceneHooks hooks;
            hooks.notifySceneHandleChange = &IgnoreDepthTextureHandleChange;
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
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            SetScreenManager(nullptr);
            SetRenderManagerPtr(nullptr);
            RenderersGLESTest::TearDown();
            for (int slot : { ManagerContext::kScriptMapper, ManagerContext::kLightmapSettings, ManagerContext::kQualitySettings })
            {
                Object* manager = GetManagerPtrFromContext(slot);
                SetManagerPtrInContext(slot, nullptr);
                DestroySingleObject(manager);
            }
        }
        void Destroy(Object& object) override { DestroyObjectHighLevel(&object); }

        template<class T>
        T* MakeManager(int slot)
        {
            T* manager = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(slot, manager);
            return manager;
        }
        // Built as the player reads it and registered by its name.
        Shader* AddShader(const std::string& text)
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, text);
            EXPECT_TRUE(shader->IsSupported());
            m_Registry->AddShader(shader, shader->GetName());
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
            Track(&gameObject);
            Camera& camera = *gameObject.QueryComponent<Camera>();
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetRenderingPath(1);
            return camera;
        }

        QualitySettings* m_Quality = nullptr;
        ScriptMapper* m_Registry = nullptr;
        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        Zuvev::RendererSceneHooks m_InstalledHooks;
        std::vector<std::unique_ptr<QuadRenderer> > m_Renderers;
        std::vector<int> m_Handles;
    };
}

TEST_F(CubemapRenderingGLESTest, SixQuadsAroundTheCamera_GiveEachFaceItsOwnColour)
{
    AddShader(ReadSourceFile("Tools/BuiltinResources/Shaders/Internal-BlitCopy.shader"));
    Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(AddShader(VertexColorShaderText("Test/CubeFaceColor")), 0));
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
    AddShader(ReadSourceFile("Tools/BuiltinResources/Shaders/Camera-DepthNormalTexture.shader"));
    Shader* opaque = AddShader(VertexColorShaderText("Test/OpaqueFaceColor", "\"RenderType\" = \"Opaque\""));
    Zuvev::Material* material = Track(Zuvev::Material::CreateMaterial(opaque, 0));
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(nullptr, GetCameraDepthNormalsTextureShader());
    AddQuad(Vector3f(0, 0, 1), ColorRGBA32(255, 255, 255, 255), *material, true);
    Camera& camera = MakeCamera();
    camera.SetFar(100.0F);
    m_RenderManager.SetCurrentCamera(&camera, camera.GetCameraRect(), camera.GetCameraRect(), false);

    CullResults results;
    camera.Cull(results);
    ASSERT_TRUE(RenderCameraDepthNormalsTexture(camera, results, GetSharedPassContext()));
    SyncFenceCullResults(results);

    const ColorRGBA32 centre = Centre(GetCameraDepthNormalsTexture(camera), -1, 64);
    EXPECT_NEAR(128, centre.r, 2) << "a normal straight at the eye encodes to the middle";
    EXPECT_NEAR(128, centre.g, 2);
    const float depth = centre.b / 255.0F + centre.a / (255.0F * 255.0F);
    EXPECT_NEAR(5.0F / 100.0F, depth, 0.004F) << (int)centre.b << " " << (int)centre.a;
    ReleaseCameraDepthTextures(camera);
}
