// Canvases on the OpenGL ES device over the machine's driver: a 64 x 64
// overlay canvas drawn by the manager's overlay step into an off-screen
// target, through the built-in "UI/Default" shader, with 2 x 2 textures of
// one colour each (point sampling).
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <string>
#include <vector>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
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
            if (UI::gCanvasManager != nullptr)
                for (UI::Canvas* canvas : UI::gCanvasManager->GetCanvases())
                    UI::WaitOnBatchGeneration(canvas->m_Batches);
            for (size_t i = m_Made.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Made[i]))
                    DestroyObjectHighLevel(object);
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
