// A Text on an overlay canvas on the OpenGL ES device over the machine's
// driver: the canvas manager's overlay step draws it with a material of the
// built-in "UI/Default" shader into a 64 x 64 off-screen target, read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Text/Font.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/Graphics/GLESTestDevice.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/Testing/GlyphTexels.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"
#include "UIFramework/Graphics/GraphicsTestSupport.h"
#include "UIFramework/Text/Text.h"

namespace TextGLESTests
{
    using ZuvevEngine::UI::Text;
    const int kSize = 64;

    class TextGLESTest : public GraphicsTests::GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            if (m_Device.Get() == nullptr)
                GTEST_SKIP() << "no OpenGL ES driver";
            GfxDeviceGLES& device = *m_Device.Get();
            ASSERT_TRUE(egl::CreateOffscreenFramebuffer(kSize, kSize, m_Target));
            device.GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, m_Target.framebuffer);
            device.InvalidateState();
            DadedoRoz::InitDadedoRoz();
            ViewInfo_OnViewResized(kSize, kSize, 1);
            Shader* shader = static_cast<Shader*>(::Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            m_Shader = shader->GetInstanceID();
            std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/Tools/BuiltinResources/Shaders/UI-Default.shader", std::ios::binary);
            std::stringstream source;
            source << file.rdbuf();
            BuiltShaderSource built;
            ASSERT_TRUE(BuildShaderSource(source.str(), built)) << built.error;
            ShaderAssetLayout layout(built, built.name);
            ASSERT_TRUE(ReadStoredLayoutInto(*shader, layout));
            shader->AwakeFromLoad(kDidLoadFromDisk);
            // The text's own material of the shader: the canvases' default
            // material is made once a process, and an earlier test may have
            // made it without the shader.
            Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);
            m_Material = material->GetInstanceID();
            device.BeginFrame();
            device.DisableScissor();
            device.Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        }
        void TearDown() override
        {
            GraphicsTest::TearDown();
            if (m_Font != nullptr)
                FontTest::DestroyFont(*m_Font);
            for (int id : {m_Material, m_Shader})
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroySingleObject(object);
            if (m_Device.Get() != nullptr)
            {
                m_Device.Get()->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
                egl::DestroyOffscreenFramebuffer(m_Target);
            }
        }
        std::vector<unsigned char> ReadBack()
        {
            GfxDeviceGLES& device = *m_Device.Get();
            device.FinishRendering();
            ApiGLES& api = device.GetApi();
            api.BindFramebuffer(gl::kReadFramebuffer, m_Target.framebuffer);
            std::vector<unsigned char> pixels((size_t)kSize * kSize * 4, 0);
            api.glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        }

        GLESTestDevice m_Device;
        egl::OffscreenFramebuffer m_Target;
        TextRenderingPrivate::Font* m_Font = nullptr;
        int m_Shader = 0;
        int m_Material = 0;
    };

    TEST_F(TextGLESTest, RedHiAt32Pixels_CoversWhatTheAtlasHoldsOfHAndI_WhereTheTextOffsetPutsIt)
    {
        m_Font = &FontTest::MakeDynamicFont(32);
        auto* font = reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(m_Font));
        const double expected = FontTest::AtlasCoverage(*m_Font, u"Hi");
        ASSERT_GT(expected, 50.0) << "two glyphs at 32 pixels";
        ZuvevEngine::Canvas* canvas = MakeCanvas();
        // The text's rect is the whole canvas.
        ZuvevEngine::GameObject* go = Make("Label", canvas->get_gameObject());
        Place(go->AddComponent<ZuvevEngine::RectTransform>(), 0.0F, 0.0F, (float)kSize, (float)kSize);
        Text* text = go->AddComponent<Text>();
        text->set_font(font);
        text->set_material(reinterpret_cast<ZuvevEngine::Material*>(Scripting::ScriptingWrapperFor(::Object::IDToPointer(m_Material))));
        text->set_fontSize(32);
        text->set_color(ZuvevEngine::Color(1.0F, 0.0F, 0.0F, 1.0F));
        text->set_text(Vu2Rid::NewString("Hi"));

        // Hung from the top left, then standing on the bottom left: the ink
        // moves down by the difference of the two offsets.
        int firstLeft = 0, firstTop = 0;
        float firstOffset = 0.0F;
        for (ZuvevEngine::TextAnchor anchor : {ZuvevEngine::TextAnchor::UpperLeft, ZuvevEngine::TextAnchor::LowerLeft})
        {
            SCOPED_TRACE((int)anchor);
            text->set_alignment(anchor);
            UIFrame();
            m_Device.Get()->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
            gPlayerLoopCallbacks.CanvasManagerRenderOverlays(0);
            const std::vector<unsigned char> pixels = ReadBack();
            double red = 0.0;
            int minX = kSize, maxY = -1;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    const unsigned char* p = &pixels[(size_t)(y * kSize + x) * 4];
                    EXPECT_EQ(0, p[1] + p[2]) << "only red, at " << x << ", " << y;
                    if (p[0] == 0)
                        continue;
                    red += p[0] / 255.0;
                    minX = std::min(minX, x);
                    maxY = std::max(maxY, y);
                }
            EXPECT_NEAR(expected, red, expected * 0.05) << "the red coverage";
            const float height = text->get_preferredHeight();
            const float offset = TextRenderingPrivate::ScriptingTextGenerator::GetTextOffset(Vector2f((float)kSize, (float)kSize), (float)kSize - height,
                                                                                               (int)anchor, Vector2f(0.0F, 0.0F), true).y;
            if (anchor == ZuvevEngine::TextAnchor::UpperLeft)
            {
                firstLeft = minX;
                firstTop = maxY;
                firstOffset = offset;
                EXPECT_GT(firstLeft, 0) << "the bearing of H";
                EXPECT_LT(firstTop, kSize - 1) << "the space above H";
                continue;
            }
            EXPECT_GT(offset, firstOffset) << "lower";
            EXPECT_EQ(firstLeft, minX);
            EXPECT_EQ(firstTop - (int)(offset - firstOffset), maxY) << "the ink moved by the offsets' difference";
        }
    }
}
