// The glyph cache on the OpenGL ES device over the machine's driver: what
// the sub-rectangle uploads leave in the texture, drawn 1:1 and read back.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESCurrentDeviceTestFixture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextFormatting.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/TextRendering/Testing/GlyphTexels.h"

namespace
{
    class FontGlyphCacheGLESTest : public GfxDeviceGLESCurrentDeviceTest
    {
    };
}

TEST_F(FontGlyphCacheGLESTest, CachedGlyphs_AreInTheTextureAsFreeTypeRendersThem_AndNothingElse)
{
    ASSERT_FALSE(GetGraphicsCaps().dynamicTextureEditsUseImage) << "the OpenGL ES device edits through sub-rectangle uploads";
    TextRenderingPrivate::Font& font = FontTest::MakeDynamicFont(32);
    Track(*static_cast<Texture*>(font.m_Texture));
    Track(*static_cast<Zuvev::Material*>(font.m_DefaultMaterial));
    Track(font);
    const std::u16string text = u"AB-";
    ASSERT_TRUE(font.CacheFontForText(reinterpret_cast<const uint16_t*>(text.data()), (int)text.size(), 0, 1.0F, 0,
                                      std::vector<TextRenderingPrivate::TextFormatChange>()));
    Texture2D& texture = *dynamic_pptr_cast<Texture2D*>(font.m_Texture);
    ASSERT_EQ(256, texture.GetDataWidth());
    ASSERT_EQ(256, texture.GetDataHeight());

    // A 256 x 256 target as the default framebuffer, the texture drawn 1:1 with point sampling.
    const int size = 256;
    ApiGLES& api = device->GetApi();
    GLuint target = 0, framebuffer = 0;
    api.glGenTextures(1, &target);
    api.glBindTexture(GL_TEXTURE_2D, target);
    api.glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
    api.glGenFramebuffers(1, &framebuffer);
    api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, framebuffer);
    device->InvalidateState();
    device->SetTextureParams(texture.GetTextureID(), kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear,
                             kShadowSamplingNone);
    gles::BlitFramebufferDrawQuad quad;
    ASSERT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferNoConversion));
    device->BeginFrame();
    device->SetViewport(RectT<int>(0, 0, size, size));
    device->DisableScissor();
    device->BeforeDrawCall();
    gles::BlitFramebuffer(quad, device->GetState(), texture.GetTextureID());
    api.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels((size_t)size * size * 4, 0);
    api.glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    device->InvalidateState();
    device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
    gles::UninitializeBlitFramebuffer(quad);
    api.glDeleteFramebuffers(1, &framebuffer);
    api.glDeleteTextures(1, &target);
    device->InvalidateState();

    // The alpha of each read texel is the cache's byte; the dash is stored turned.
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRenderInfo('-', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    FontTest::ExpectTexelsHoldExactlyTheGlyphs(font, text, 0, pixels.data() + 3, size, size, 4);
}
