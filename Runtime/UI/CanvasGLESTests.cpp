// Canvases on the OpenGL ES device over the machine's driver: a 64 x 64
// overlay canvas drawn by the manager's overlay step into an off-screen
// target, through the built-in "UI/Default" shader, with 2 x 2 textures of
// one colour each (point sampling); and a world canvas seen by a camera.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/Testing/CornerRect.h"
#include "Runtime/UI/UIJobs.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

namespace
{
    const int kSize = 64;

    class CanvasGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void SetUp() override
        {
            EnsureObjectLifecycleInitialized();
            m_SavedCaps = GetGraphicsCaps();
            TextureIdMap::Initialize();
            GfxDeviceGLESTest::SetUp();
            ASSERT_TRUE(egl::CreateOffscreenFramebuffer(kSize, kSize, m_Target));
            device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, m_Target.framebuffer);
            device->InvalidateState();
            SetGfxDevice(device);
            SetRealGfxDevice(device);
            SetScreenManager(&m_Screen);
            DadedoRoz::InitDadedoRoz();
            device->BeginFrame();
            device->DisableScissor();
            device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);

            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            BuiltShaderSource built;
            ASSERT_TRUE(BuildShaderSource(ReadSourceFile("Tools/BuiltinResources/Shaders/UI-Default.shader"), built)) << built.error;
            ShaderAssetLayout layout(built, built.name);
            ASSERT_TRUE(ReadStoredLayoutInto(*shader, layout));
            shader->AwakeFromLoad(kDidLoadFromDisk);
            m_Material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            m_Red = MakeTexture(ColorRGBAf(1, 0, 0, 1));
            m_Blue = MakeTexture(ColorRGBAf(0, 0, 1, 1));
        }
        void TearDown() override
        {
            DestroyMade();
            SetScreenManager(nullptr);
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            if (device != nullptr)
                device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
            egl::DestroyOffscreenFramebuffer(m_Target);
            GfxDeviceGLESTest::TearDown();
            TextureIdMap::Uninitialize();
            GetGraphicsCaps() = m_SavedCaps;
        }

        // Every chain waited for, then the tracked objects from the index on destroyed.
        void DestroyMade(size_t first = 0)
        {
            if (UI::gCanvasManager != nullptr)
                for (UI::Canvas* canvas : UI::gCanvasManager->GetCanvases())
                    UI::WaitOnBatchGeneration(canvas->m_Batches);
            for (size_t i = m_Made.size(); i-- > first;)
                if (Object* object = Object::IDToPointer(m_Made[i]))
                    DestroyObjectHighLevel(object);
            m_Made.resize(first);
        }

        template<class T>
        T* Track(T* object)
        {
            m_Made.push_back(object->GetInstanceID());
            return object;
        }
        Texture2D* MakeTexture(const ColorRGBAf& color)
        {
            Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
            texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0);
            for (int i = 0; i < 4; ++i)
                texture->SetPixel(0, i % 2, i / 2, color);
            texture->SetFilterMode(0);
            texture->Apply(false, false);
            return texture;
        }
        Zuvev::GameObject& MakeRect(Transform* parent, float x, float y, float w, float h)
        {
            return *Track(&MakeCornerRect("Rect", parent, x, y, w, h));
        }
        UI::Canvas& AddCanvas(Zuvev::GameObject& gameObject)
        {
            UI::Canvas& canvas = *static_cast<UI::Canvas*>(AddComponent(gameObject, UI::Canvas::GetClassIDStatic(), nullptr, nullptr));
            return canvas;
        }
        UI::Canvas& MakeOverlay()
        {
            UI::Canvas& canvas = AddCanvas(MakeRect(nullptr, 0, 0, kSize, kSize));
            canvas.m_RenderMode = UI::kScreenSpaceOverlay;
            canvas.m_RectTransformDirty = true;
            return canvas;
        }
        UI::CanvasRenderer& MakeImage(Transform* parent, float x, float y, float w, float h, Texture* texture,
                                      const ColorRGBAf& color = ColorRGBAf(1, 1, 1, 1))
        {
            Zuvev::GameObject& gameObject = MakeRect(parent, x, y, w, h);
            UI::CanvasRenderer& renderer =
                *static_cast<UI::CanvasRenderer*>(AddComponent(gameObject, UI::CanvasRenderer::GetClassIDStatic(), nullptr, nullptr));
            Mesh* mesh = Track(CreateObjectFromCode<Mesh>());
            const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, h, 0), Vector3f(w, h, 0), Vector3f(w, 0, 0)};
            const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
            const ColorRGBA32 colors[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                           ColorRGBA32(255, 255, 255, 255)};
            mesh->SetVertices(positions, 4);
            mesh->SetColors(colors, 4);
            mesh->SetUv(0, uvs, 4);
            const uint32_t indices[6] = {0, 1, 2, 2, 3, 0};
            mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
            mesh->RecalculateBounds();
            renderer.SetMesh(mesh);
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            renderer.SetTexture(texture);
            renderer.SetColor(color);
            return renderer;
        }

        // The frame's canvas update and the overlay step of display 0, read back.
        std::vector<unsigned char> Draw()
        {
            gPlayerLoopCallbacks.WillRenderCanvases();
            gPlayerLoopCallbacks.CanvasManagerRenderOverlays(0);
            return ReadBack();
        }
        std::vector<unsigned char> ReadBack()
        {
            device->FinishRendering();
            ApiGLES& api = device->GetApi();
            api.BindFramebuffer(gl::kReadFramebuffer, m_Target.framebuffer);
            std::vector<unsigned char> pixels((size_t)kSize * kSize * 4, 0);
            api.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        }
        static std::vector<int> At(const std::vector<unsigned char>& pixels, int x, int y)
        {
            const unsigned char* p = &pixels[(size_t)(y * kSize + x) * 4];
            return {p[0], p[1], p[2]};
        }

        GraphicsCaps m_SavedCaps;
        egl::OffscreenFramebuffer m_Target;
        TestScreenManager m_Screen{kSize, kSize};
        std::vector<int> m_Made;
        Zuvev::Material* m_Material = nullptr;
        Texture2D* m_Red = nullptr;
        Texture2D* m_Blue = nullptr;
    };
}

TEST_F(CanvasGLESTest, ThreeOverlappingImagesOfTwoTextures_DrawInHierarchyOrder)
{
    UI::Canvas& canvas = MakeOverlay();
    Transform* root = &canvas.GetComponentTransform();
    MakeImage(root, 8, 8, 32, 32, m_Red);
    MakeImage(root, 16, 16, 32, 32, m_Blue);
    MakeImage(root, 24, 24, 32, 32, m_Red);
    const std::vector<unsigned char> pixels = Draw();
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(pixels, 12, 12)) << "A alone";
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(pixels, 20, 20)) << "B over A";
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(pixels, 30, 30)) << "C over B, although A and C batch";
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(pixels, 60, 4)) << "the clear colour";
}

TEST_F(CanvasGLESTest, AClipRectCuts_AndAGroupAtHalfBlends)
{
    UI::Canvas& canvas = MakeOverlay();
    Transform* root = &canvas.GetComponentTransform();
    UI::CanvasRenderer& clipped = MakeImage(root, 0, 0, 64, 32, m_Red);
    // Canvas space: the canvas's rect is centred on its pivot.
    clipped.EnableRectClipping(Rectf(-32.0F, -32.0F, 32.0F, 64.0F));
    Zuvev::GameObject& half = MakeRect(root, 0, 32, 64, 32);
    UI::CanvasGroup& group = *static_cast<UI::CanvasGroup*>(AddComponent(half, UI::CanvasGroup::GetClassIDStatic(), nullptr, nullptr));
    group.SetAlpha(0.5F);
    Texture2D* white = MakeTexture(ColorRGBAf(1, 1, 1, 1));
    MakeImage(&half.GetComponentTransform(), 0, 0, 64, 32, white);
    const std::vector<unsigned char> pixels = Draw();
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(pixels, 10, 10));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(pixels, 50, 10)) << "cut by the clip rect";
    const std::vector<int> blended = At(pixels, 20, 50);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(128, blended[(size_t)channel], 2) << channel;
}

TEST_F(CanvasGLESTest, AnOverrideNestedCanvasOfOrder1_DrawsOnTop)
{
    UI::Canvas& canvas = MakeOverlay();
    Transform* root = &canvas.GetComponentTransform();
    Zuvev::GameObject& nestedObject = MakeRect(root, 0, 0, 64, 64);
    UI::Canvas& nested = AddCanvas(nestedObject);
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(1);
    MakeImage(&nestedObject.GetComponentTransform(), 0, 0, 32, 64, m_Blue);
    MakeImage(root, 0, 0, 64, 64, m_Red);
    const std::vector<unsigned char> pixels = Draw();
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(pixels, 10, 30)) << "the nested canvas over the later image";
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(pixels, 50, 30));
}

TEST_F(CanvasGLESTest, AMasksStencil_HidesItsChildOutsideTheMask)
{
    // The mask writes stencil 1 where it draws; its child draws where the stencil equals 1.
    Zuvev::Material* mask = Track(Zuvev::Material::CreateMaterial(*m_Material, 0));
    mask->SetFloat(DadedoRoz::FastPropertyName("_StencilRef"), 1.0F);
    mask->SetFloat(DadedoRoz::FastPropertyName("_StencilPass"), 2.0F);  // replace
    mask->SetFloat(DadedoRoz::FastPropertyName("_StencilTest"), 8.0F);  // always
    Zuvev::Material* inside = Track(Zuvev::Material::CreateMaterial(*m_Material, 0));
    inside->SetFloat(DadedoRoz::FastPropertyName("_StencilRef"), 1.0F);
    inside->SetFloat(DadedoRoz::FastPropertyName("_StencilTest"), 3.0F);  // equal

    UI::Canvas& canvas = MakeOverlay();
    UI::CanvasRenderer& maskRenderer = MakeImage(&canvas.GetComponentTransform(), 0, 0, 32, 64, m_Red);
    maskRenderer.SetMaterial(mask, 0);
    UI::CanvasRenderer& child = MakeImage(&maskRenderer.GetComponentTransform(), 0, 0, 64, 64, m_Blue);
    child.SetMaterial(inside, 0);
    const std::vector<unsigned char> pixels = Draw();
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(pixels, 10, 30)) << "the child inside the mask";
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(pixels, 50, 30)) << "hidden outside it";
}

namespace
{
    // World canvases seen by a camera through the camera's frame: culling,
    // the render loop and the canvases' one-frame renderers.
    class CanvasCameraGLESTest : public CanvasGLESTest
    {
    protected:
        void SetUp() override
        {
            CanvasGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            EnsureManagerClassesRegistered();
            m_Managers = std::make_unique<CameraFrameManagers>();
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            // The back buffer's surfaces as the player's view reports them at
            // the start of a frame: of the screen's size (cameras take their
            // pixel rect from them).
            for (RenderSurfaceHandle surface : {device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()})
            {
                surface.object->width = kSize;
                surface.object->height = kSize;
                surface.object->backBuffer = 1;
            }
        }
        void TearDown() override
        {
            if (device != nullptr && m_Managers != nullptr)
            {
                DestroyMade();
                Zuvev::GetRendererScene().ClearIntermediateRenderers();
                GetRenderBufferManager().Cleanup();
                CleanupRenderBufferManager();
                SetRenderManagerPtr(nullptr);
                m_Managers.reset();
            }
            CanvasGLESTest::TearDown();
        }

        // A canvas's rect as a 64 x 64 overlay drives it: centred on (32, 32), unscaled.
        UI::Canvas& MakeWorldCanvas()
        {
            Zuvev::GameObject& gameObject = MakeRect(nullptr, 0, 0, kSize, kSize);
            UI::RectTransform& rect = static_cast<UI::RectTransform&>(gameObject.GetComponentTransform());
            rect.SetPivot(Vector2f(0.5F, 0.5F));
            rect.SetAnchoredPosition(Vector2f(kSize / 2.0F, kSize / 2.0F));
            UI::Canvas& canvas = AddCanvas(gameObject);
            EXPECT_EQ(UI::kWorldSpace, canvas.m_RenderMode);
            return canvas;
        }
        // An orthographic camera of one unit a pixel looking along +z at the
        // square (0, 0)-(64, 64), clearing to the overlays' black.
        Camera& MakeCamera()
        {
            return SetUpPixelCamera(*Track(&CreateGameObjectWithHideFlags("Eye", false, 0, "Transform", "Camera", nullptr)), kSize);
        }

        // Overlapping images of both textures, a clipped one, a group at
        // half, a nested canvas and one that sorts on top, in canvas space.
        void MakeContent(UI::Canvas& canvas)
        {
            Transform* root = &canvas.GetComponentTransform();
            MakeImage(root, 4, 4, 24, 24, m_Red);
            MakeImage(root, 12, 12, 24, 24, m_Blue);
            MakeImage(root, 20, 20, 24, 24, m_Red);
            UI::CanvasRenderer& clipped = MakeImage(root, 40, 0, 24, 24, m_Blue);
            clipped.EnableRectClipping(Rectf(16.0F, -32.0F, 16.0F, 64.0F));
            Zuvev::GameObject& half = MakeRect(root, 0, 40, 32, 24);
            UI::CanvasGroup& group = *static_cast<UI::CanvasGroup*>(AddComponent(half, UI::CanvasGroup::GetClassIDStatic(), nullptr, nullptr));
            group.SetAlpha(0.5F);
            MakeImage(&half.GetComponentTransform(), 0, 0, 32, 24, m_Red, ColorRGBAf(1, 1, 1, 1));
            Zuvev::GameObject& nestedObject = MakeRect(root, 36, 36, 28, 28);
            AddCanvas(nestedObject);
            MakeImage(&nestedObject.GetComponentTransform(), 0, 0, 20, 20, m_Blue);
            Zuvev::GameObject& onTopObject = MakeRect(root, 30, 30, 16, 16);
            UI::Canvas& onTop = AddCanvas(onTopObject);
            onTop.SetOverrideSorting(true);
            onTop.SetSortingOrder(1);
            MakeImage(&onTopObject.GetComponentTransform(), 0, 0, 16, 16, m_Red);
            // Drawn before the canvas on top, although later in the hierarchy.
            MakeImage(root, 24, 24, 16, 16, m_Blue);
        }

        // The pixels whose channels differ from the reference's by more than 2.
        static int CountDifferent(const std::vector<unsigned char>& reference, const std::vector<unsigned char>& seen, std::string& first)
        {
            int different = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const std::vector<int> a = At(reference, x, y), b = At(seen, x, y);
                    bool near = true;
                    for (int c = 0; c < 3; ++c)
                        near = near && std::abs(a[(size_t)c] - b[(size_t)c]) <= 2;
                    if (near)
                        continue;
                    if (different++ == 0)
                        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a[0]) + " " + std::to_string(a[1]) + " " +
                                std::to_string(a[2]) + " on the overlay, " + std::to_string(b[0]) + " " + std::to_string(b[1]) + " " +
                                std::to_string(b[2]) + " through the camera";
                }
            return different;
        }

        RenderManager m_RenderManager;
        std::unique_ptr<CameraFrameManagers> m_Managers;
    };
}

TEST_F(CanvasCameraGLESTest, AWorldCanvasThroughACamera_MatchesTheSameContentOnAnOverlay_WithinTwoPerChannel)
{
    const size_t shared = m_Made.size();  // the fixture's material and textures
    UI::Canvas& overlay = MakeOverlay();
    MakeContent(overlay);
    const std::vector<unsigned char> reference = Draw();
    // The content is worth comparing: each of its parts shows.
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(reference, 8, 8)) << "the first image";
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(reference, 14, 14)) << "the second over the first";
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(reference, 22, 22)) << "the third over the second";
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(reference, 44, 10)) << "clipped away";
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(reference, 52, 10)) << "inside the clip rect";
    EXPECT_NEAR(128, At(reference, 10, 50)[0], 2) << "the group at half";
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(reference, 50, 50)) << "the nested canvas";
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(reference, 34, 34)) << "the canvas on top";
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(reference, 26, 26)) << "the last image, under the canvas on top";
    DestroyMade(shared);

    UI::Canvas& world = MakeWorldCanvas();
    MakeContent(world);
    Camera& camera = MakeCamera();
    device->Clear(7, ColorRGBAf(1, 1, 1, 1), 1.0F, 0);
    // The player's frame: the canvas update, the world canvases' renderers, the cameras.
    gPlayerLoopCallbacks.WillRenderCanvases();
    gPlayerLoopCallbacks.CanvasManagerEmitWorldGeometry();
    m_RenderManager.RenderCameras(0);
    std::string first;
    EXPECT_EQ(0, CountDifferent(reference, ReadBack(), first)) << "the player's frame; first " << first;

    // A camera rendered on request gets the world canvas too.
    Zuvev::GetRendererScene().ClearIntermediateRenderers();
    device->Clear(7, ColorRGBAf(1, 1, 1, 1), 1.0F, 0);
    camera.StandaloneRender(0, nullptr, "");
    EXPECT_EQ(0, CountDifferent(reference, ReadBack(), first)) << "a render on request; first " << first;
}
