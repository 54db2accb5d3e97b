// A text mesh on the OpenGL ES device over the machine's driver: drawn by an
// orthographic camera of one unit a pixel into a 64 x 64 off-screen target
// through the built-in font's shader, and read back.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/Testing/GlyphTexels.h"

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMesh;
using TextRenderingPrivate::TextMeshGenerator;

namespace
{
    const int kSize = 64;

    class TextMeshGLESTest : public RenderersGLESTest
    {
    protected:
        TextMeshGLESTest() : RenderersGLESTest(kSize, true) {}

        void SetUp() override
        {
            RenderersGLESTest::SetUp();
            if (device == nullptr || HasFatalFailure())
                return;
            EnsureManagerClassesRegistered();
            m_Managers = std::make_unique<CameraFrameManagers>();
            SetRenderManagerPtr(&m_RenderManager);
            InitRenderBufferManager();
            SetScreenManager(&m_Screen);
            // The back buffer's surfaces as the player's view reports them at the start of a frame.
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
                for (size_t i = m_Made.size(); i-- > 0;)
                    if (Object* object = Object::IDToPointer(m_Made[i]))
                        Destroy(*object);
                m_Made.clear();
                TextMeshGenerator::Flush();
                if (m_Font != nullptr)
                    FontTest::DestroyFont(*m_Font);
                GetRenderBufferManager().Cleanup();
                CleanupRenderBufferManager();
                SetScreenManager(nullptr);
                SetRenderManagerPtr(nullptr);
                m_Managers.reset();
            }
            RenderersGLESTest::TearDown();
        }
        void Destroy(Object& object) override
        {
            if (Zuvev::GameObject* gameObject = dynamic_cast<Zuvev::GameObject*>(&object))
                DestroyObjectHighLevel(gameObject);
            else
                DestroySingleObject(&object);
        }

        // A dynamic font of that size whose material is the built-in "Text/Font" shader's.
        Font& MakeFont(int size)
        {
            m_Font = &FontTest::MakeDynamicFont(size);
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, ReadSourceFile("Tools/BuiltinResources/Shaders/Font.shader"));
            static_cast<Zuvev::Material*>(m_Font->m_DefaultMaterial)->SetShader(shader);
            return *m_Font;
        }
        // An orthographic camera of one unit a pixel looking along +z at (0, 0)-(64, 64), clearing to black.
        void MakeCamera()
        {
            SetUpPixelCamera(*Track(&CreateGameObjectWithHideFlags("Eye", false, 0, "Transform", "Camera", nullptr)), kSize);
        }

        RenderManager m_RenderManager;
        std::unique_ptr<CameraFrameManagers> m_Managers;
        TestScreenManager m_Screen{kSize, kSize};
        Font* m_Font = nullptr;
    };
}

TEST_F(TextMeshGLESTest, RedHiAt32Pixels_CoversWhatTheAtlasHoldsOfHAndI_WhereTheTextOffsetPutsIt)
{
    Font& font = MakeFont(32);
    MakeCamera();
    const double expected = FontTest::AtlasCoverage(font, u"Hi");
    ASSERT_GT(expected, 50.0) << "two glyphs at 32 pixels";
    // Where the ink starts within the block, from the first case.
    int inkLeft = 0, inkTop = 0;
    struct Case
    {
        int anchor;
        float x, y;  // the object
    };
    // Hung from the top left, centred, and standing on the bottom right; the
    // block on whole pixels (point sampling keeps the coverage only there).
    const Case cases[] = {{0, 8.0F, 56.0F}, {4, 32.5F, 31.375F}, {8, 56.0F, 7.75F}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        Zuvev::GameObject& sign = *Track(&CreateGameObjectWithHideFlags("Sign", false, 0, "Transform", "MeshRenderer", nullptr));
        sign.GetComponentTransform().SetPosition(Vector3f(c.x, c.y, 0.0F));
        TextMesh& text = *static_cast<TextMesh*>(AddComponent(sign, TextMesh::GetClassIDStatic(), nullptr, nullptr));
        text.m_Font = &font;
        text.m_Anchor = (int16_t)c.anchor;
        text.m_Color = ColorRGBA32(255, 0, 0, 255);
        // One unit a font pixel: the glyphs drawn at their 32 pixels.
        text.m_CharacterSize = 1.0F / font.m_PixelScale;
        sign.Activate();
        text.SetText("Hi");
        MeshRenderer& renderer = *sign.QueryComponent<MeshRenderer>();
        ASSERT_EQ(1, renderer.GetMaterialCount());
        EXPECT_EQ(font.m_DefaultMaterial.GetInstanceID(), renderer.GetMaterial(0).GetInstanceID()) << "the font's material";

        m_RenderManager.RenderCameras(0);
        const std::vector<unsigned char> pixels = Pixels();
        DestroyObjectHighLevel(&sign);

        // Where the block goes: the generator's offset of its top left (the mesh's y turned up).
        TextMeshGenerator* generator = TextMeshGenerator::Get(UTF16String("Hi"), &font, c.anchor, 3, 0.0F, 4.0F, 1.0F, true, false,
                                                              ColorRGBA32(255, 0, 0, 255), 1.0F, 0, 0);
        ASSERT_NE(nullptr, generator);
        const Rectf& bounds = generator->GetBounds();
        const Vector2f offset = generator->GetTextOffset(Rectf(0.0F, 0.0F, -bounds.width, 2.0F * bounds.height));
        const float left = c.x + offset.x, top = c.y + offset.y;
        double inside = 0.0, outside = 0.0;
        int minX = kSize, maxY = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const std::vector<int> p = At(pixels, x, y);
                EXPECT_EQ(0, p[1] + p[2]) << "only red, at " << x << ", " << y;
                if (p[0] == 0)
                    continue;
                const bool inBlock = x + 1 > left && x < left + bounds.width && y < top && y + 1 > top - bounds.height;
                (inBlock ? inside : outside) += p[0] / 255.0;
                minX = std::min(minX, x);
                maxY = std::max(maxY, y);
            }
        EXPECT_NEAR(expected, inside, expected * 0.05) << "the red coverage inside the block";
        EXPECT_EQ(0.0, outside) << "red outside the block at " << left << ", " << top << " of " << bounds.width << " x " << bounds.height;
        if (c.anchor == 0)
        {
            inkLeft = minX - (int)left;
            inkTop = (int)top - (maxY + 1);
            EXPECT_GT(inkLeft, 0) << "the bearing of H";
            EXPECT_GT(inkTop, 0) << "the space above H";
        }
        EXPECT_EQ((int)left + inkLeft, minX) << "the ink moves with the offset";
        EXPECT_EQ((int)top - inkTop, maxY + 1) << "the ink moves with the offset";
    }
}
