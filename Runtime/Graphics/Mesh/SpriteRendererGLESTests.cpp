// Sprite renderers on the OpenGL ES device over the machine's driver, into a
// 64 x 64 target under an orthographic projection of one unit a pixel: three
// sprites of a 2 x 2 texture of four colours (point sampling), one mirrored
// and one tinted, drawn through one batch and one by one give the same image,
// with each texel's colour at its place.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
    const int kSpriteRendererGLESSize = 64;

    std::string SourceFile(const std::string& relative)
    {
        std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    class SpriteRendererGLESTest : public RenderersGLESTest
    {
    protected:
        SpriteRendererGLESTest() : RenderersGLESTest(kSpriteRendererGLESSize, true) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            Matrix4x4f projection;
            projection.SetOrtho(-kSpriteRendererGLESSize / 2.0F, kSpriteRendererGLESSize / 2.0F, -kSpriteRendererGLESSize / 2.0F, kSpriteRendererGLESSize / 2.0F, -10.0F, 10.0F);
            device->SetProjectionMatrix(projection);

            // Texel rows from the bottom: red, green; blue, white.
            m_Texture = Track(CreateObjectFromCode<Texture2D>());
            ASSERT_TRUE(m_Texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1, 0));
            const ColorRGBAf texels[4] = { ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1), ColorRGBAf(1, 1, 1, 1) };
            for (int i = 0; i < 4; ++i)
                m_Texture->SetPixel(0, i % 2, i / 2, texels[i]);
            m_Texture->SetFilterMode(0);
            m_Texture->Apply(false, false);

            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, SourceFile("Tools/BuiltinResources/Shaders/Sprites-Default.shader"));
            m_Material = Track(Zuvev::Material::CreateMaterial(shader, 0));
            m_Material->SetTexture(DadedoRoz::FastPropertyName("_MainTex"), m_Texture);

            // 16 x 16 pixels: 8 a texel.
            m_Sprite = Track(CreateObjectFromCode<Sprite>());
            m_Sprite->Initialize(m_Texture, Rectf(0, 0, 2, 2), Vector2f(0.5F, 0.5F), 0.125F, 0, kSpriteMeshTypeFullRect, Vector4f(), false, nullptr);
            m_Sprite->AwakeFromLoad(kDefaultAwakeFromLoad);

            const struct
            {
                Vector3f position;
                bool flipX;
                ColorRGBAf color;
            } placed[3] = {
                { Vector3f(-16, 16, 0), false, ColorRGBAf(1, 1, 1, 1) },
                { Vector3f(16, 16, 0), true, ColorRGBAf(1, 1, 1, 1) },
                { Vector3f(0, -16, 0), false, ColorRGBAf(1, 0, 1, 1) },
            };
            for (const auto& p : placed)
            {
                SpriteRenderer* renderer =
                    Track(static_cast<SpriteRenderer*>(Object::Produce(SpriteRenderer::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
                Object::AllocateAndAssignInstanceID(renderer);
                renderer->SetSprite(m_Sprite);
                renderer->SetFlipX(p.flipX);
                renderer->SetColor(p.color);
                m_Renderers.push_back(renderer);
                Matrix4x4f world;
                world.SetTranslate(p.position);
                m_World.push_back(world);
            }
        }

        // Each sprite's texels at their places.
        void ExpectTexelsAtTheirPlaces(const std::vector<unsigned char>& pixels, const char* how)
        {
            // Pixel centres of each sprite's texels (the sprite's 16 x 16 square
            // around its centre; the target's centre is pixel 32).
            const struct
            {
                int x, y;
                std::vector<int> rgba;
                const char* what;
            } expected[] = {
                { 12, 44, { 255, 0, 0, 255 }, "plain: bottom left red" },
                { 20, 44, { 0, 255, 0, 255 }, "plain: bottom right green" },
                { 12, 52, { 0, 0, 255, 255 }, "plain: top left blue" },
                { 20, 52, { 255, 255, 255, 255 }, "plain: top right white" },
                { 44, 44, { 0, 255, 0, 255 }, "mirrored: bottom left green" },
                { 52, 44, { 255, 0, 0, 255 }, "mirrored: bottom right red" },
                { 44, 52, { 255, 255, 255, 255 }, "mirrored: top left white" },
                { 28, 12, { 255, 0, 0, 255 }, "tinted magenta: red stays" },
                { 36, 12, { 0, 0, 0, 255 }, "tinted magenta: green goes" },
                { 36, 20, { 255, 0, 255, 255 }, "tinted magenta: white becomes magenta" },
                { 32, 32, { 0, 0, 0, 255 }, "between the sprites: the clear colour" },
            };
            for (const auto& e : expected)
                EXPECT_EQ(e.rgba, At(pixels, e.x, e.y)) << how << ": " << e.what;
        }

        // The three sprites through one RenderMultiple, on a cleared target.
        std::vector<unsigned char> DrawBatched()
        {
            ClearTarget();
            std::vector<BatchInstanceData> entries(m_Renderers.size());
            for (size_t i = 0; i < m_Renderers.size(); ++i)
            {
                entries[i].xform = m_World[i];
                entries[i].renderer = m_Renderers[i];
                entries[i].nodeIndex = BatchInstanceData::kNoNode;
                entries[i].subsetIndex = 0;
                entries[i].xformType = 0;
            }
            const ChannelAssigns& channels = SetPass();
            RenderMultipleMeshData data = { entries.data(), (uint32_t)entries.size(), true };
            m_Renderers[0]->RenderMultiple(data, channels);
            return Pixels();
        }

        const ChannelAssigns& SetPass()
        {
            const ChannelAssigns* channels = m_Material->SetPassSlow(0, GetSharedPassContext(), m_Material->GetShader()->GetActiveSubShaderIndex());
            EXPECT_NE(nullptr, channels);
            static ChannelAssigns none;
            return channels != nullptr ? *channels : none;
        }
        void ClearTarget()
        {
            device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        }

        Texture2D* m_Texture = nullptr;
        Zuvev::Material* m_Material = nullptr;
        Sprite* m_Sprite = nullptr;
        std::vector<SpriteRenderer*> m_Renderers;
        std::vector<Matrix4x4f> m_World;
    };

    TEST_F(SpriteRendererGLESTest, ABatchOfThreeSprites_GivesTheTexelsAtTheirPlaces_AndTheSamePixelsAsDrawingThemOneByOne)
    {
        const std::vector<unsigned char> batched = DrawBatched();

        ExpectTexelsAtTheirPlaces(batched, "batched");

        ClearTarget();
        for (size_t i = 0; i < m_Renderers.size(); ++i)
        {
            const ChannelAssigns& alone = SetPass();
            device->SetWorldMatrix(m_World[i]);
            m_Renderers[i]->Render(0, alone);
        }
        const std::vector<unsigned char> single = Pixels();
        ExpectTexelsAtTheirPlaces(single, "one by one");
        EXPECT_TRUE(batched == single) << "the batch and the single draws give the same pixels";
    }
}

namespace
{
    // The same sprites on game objects in the scene, seen by an orthographic
    // camera of one unit a pixel through the camera's frame and the render loop.
    class SpriteRendererCameraGLESTest : public SpriteRendererGLESTest
    {
    protected:
        void SetUp() override
        {
            SpriteRendererGLESTest::SetUp();
            EnsureManagerClassesRegistered();
            m_Managers = std::make_unique<CameraFrameManagers>();
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            m_Screen.SetSize(kSpriteRendererGLESSize, kSpriteRendererGLESSize);
            SetScreenManager(&m_Screen);
        }
        void TearDown() override
        {
            for (int id : m_GameObjects)
                if (Object* object = Object::IDToPointer(id))
                    DestroyObjectHighLevel(object);
            Zuvev::GetRendererScene().ClearIntermediateRenderers();
            Renderer::UpdateAllRenderersInternal(true);
            SetScreenManager(nullptr);
            GetRenderBufferManager().Cleanup();
            CleanupRenderBufferManager();
            SetRenderManagerPtr(nullptr);
            m_Managers.reset();
            SpriteRendererGLESTest::TearDown();
        }
        Zuvev::GameObject& MakeGameObject(const char* name, const char* component)
        {
            Zuvev::GameObject& gameObject = CreateGameObjectWithHideFlags(name, true, 0, "Transform", component, nullptr);
            m_GameObjects.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        RenderManager m_RenderManager;
        TestScreenManager m_Screen;
        std::unique_ptr<CameraFrameManagers> m_Managers;
        std::vector<int> m_GameObjects;
    };

    TEST_F(SpriteRendererCameraGLESTest, ACameraRenderingTheSpritesThroughTheRenderLoop_GivesTheSameImage)
    {
        const std::vector<unsigned char> batched = DrawBatched();
        ClearTarget();
        for (size_t i = 0; i < m_Renderers.size(); ++i)
        {
            Zuvev::GameObject& gameObject = MakeGameObject("Sprite", "SpriteRenderer");
            gameObject.GetComponentTransform().SetPosition(Vector3f(m_World[i].Get(0, 3), m_World[i].Get(1, 3), 0.0F));
            SpriteRenderer& renderer = *gameObject.QueryComponent<SpriteRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            renderer.SetSprite(m_Sprite);
            renderer.SetFlipX(m_Renderers[i]->GetFlipX());
            renderer.SetColor(m_Renderers[i]->GetColor());
        }
        Zuvev::GameObject& eye = MakeGameObject("Eye", "Camera");
        eye.GetComponentTransform().SetPosition(Vector3f(0.0F, 0.0F, -5.0F));
        Camera& camera = *eye.QueryComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kSpriteRendererGLESSize / 2.0F);
        camera.SetNear(0.1F);
        camera.SetFar(10.0F);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        Renderer::UpdateAllRenderersInternal(true);
        camera.StandaloneRender(0, nullptr, "");
        const std::vector<unsigned char> seen = Pixels();
        ExpectTexelsAtTheirPlaces(seen, "through the camera");
        EXPECT_TRUE(batched == seen) << "the camera's frame gives the batch's image";
    }
}
