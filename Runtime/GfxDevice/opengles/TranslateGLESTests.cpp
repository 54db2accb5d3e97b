#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
class TranslateGLESTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GetTestContextGLES().valid); }
    void TearDown() override { GetGraphicsCaps() = GraphicsCaps(); }

    // A device brought up at the level over a driver reporting the extensions.
    void Init(GfxDeviceLevelGL level, const std::vector<std::string>& extensions)
    {
        script.extensions = extensions;
        InitScriptedApiGLES(api, level, script, hook);
    }

    DriverScriptGLES script;
    LookupHookGLES hook;
    ApiGLES api;
};

TEST_F(TranslateGLESTest, FormatRows_FollowLevelExtensionsAndColourSpace)
{
    struct Case
    {
        GfxDeviceLevelGL level;
        std::vector<std::string> extensions;
        int format;
        TextureColorSpace colorSpace;
        gl::TexFormat row;
        uint32_t internalFormat, externalFormat;
        bool storage;
    };
    const Case cases[] = {
        { kGfxLevelES2, { "GL_EXT_sRGB" }, kTexFormatRGB24, kTexColorSpaceSRGB, 2, GL_SRGB_EXT, GL_SRGB_EXT, false },
        { kGfxLevelES2, {}, kTexFormatRGB24, kTexColorSpaceSRGB, 2, GL_RGB, GL_RGB, false },
        { kGfxLevelES2, {}, kTexFormatRGB24, kTexColorSpaceLinear, 1, GL_RGB8, GL_RGB, false },
        { kGfxLevelES2, {}, 34, kTexColorSpaceSRGB, 50, GL_ETC1_RGB8_OES, 0, false },
        { kGfxLevelES3, {}, 34, kTexColorSpaceSRGB, 50, GL_COMPRESSED_SRGB8_ETC2, 0, true },
        { kGfxLevelES3, {}, kTexFormatRGBA32, kTexColorSpaceLinear, 3, GL_RGBA8, GL_RGBA, true },
        { kGfxLevelES3, {}, kTexFormatRGBA32, kTexColorSpaceSRGB, 4, GL_SRGB8_ALPHA8, GL_RGBA, true },
        { kGfxLevelES3, {}, 60, kTexColorSpaceLinear, 0, 0, 0, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", format " << c.format << ", colour space " << c.colorSpace);
        Init(c.level, c.extensions);
        const gl::TexFormat row = api.translate.GetFormat((TextureFormat)c.format, c.colorSpace);
        EXPECT_EQ(c.row, row);
        const gl::FormatDesc& desc = api.translate.GetFormatDesc(row);
        EXPECT_EQ(c.internalFormat, desc.internalFormat);
        EXPECT_EQ(c.externalFormat, desc.externalFormat);
        EXPECT_EQ(c.storage, (desc.flags & gl::kTexFormatFlagStorage) != 0);
    }
}

TEST_F(TranslateGLESTest, InvalidEntries_AnswerTheMarkerOrRowZero)
{
    Init(kGfxLevelES3, {});
    const TranslateGLES& t = api.translate;
    EXPECT_EQ(gl::kInvalidEnum, t.FilterMin(kTexFilterTrilinear, false));
    EXPECT_EQ((uint32_t)GL_LINEAR_MIPMAP_LINEAR, t.FilterMin(kTexFilterTrilinear, true));
    EXPECT_EQ(4u, t.GetShaderStage((uint32_t)GL_FRAGMENT_SHADER));
    EXPECT_EQ(gl::kInvalidEnum, t.GetShaderStage(0x1234u));
    EXPECT_EQ(gl::kInvalidEnum, t.Topology(kPrimitiveQuads));
    EXPECT_EQ(gl::kInvalidEnum, t.BlendEquation(7)) << "logical operations";
    EXPECT_EQ((uint32_t)GL_MULTIPLY_KHR, t.BlendEquation(21));
    EXPECT_EQ(gl::kInvalidEnum, t.Func(9));
    // The render-texture format without a row reads as row 0: all zero.
    EXPECT_EQ(0, t.GetFormat((RenderTextureFormat)21, kTexColorSpaceLinear));
    EXPECT_EQ(0u, t.GetFormatDesc((RenderTextureFormat)21, kTexColorSpaceSRGB).internalFormat);
    EXPECT_EQ(0u, t.GetFormatDesc(gl::TexFormat(500)).internalFormat);
}

TEST_F(TranslateGLESTest, ShellFormats_MapToRows)
{
    Init(kGfxLevelES3, {});
    const struct { uint32_t internalFormat; gl::TexFormat row; } cases[] = {
        { GL_RGB, 3 }, { GL_RGBA8, 3 }, { GL_COMPRESSED_SRGB8_ETC2, 3 }, { GL_ALPHA, 13 }, { GL_SRGB8, 2 },
        { GL_SRGB8_ALPHA8, 4 }, { GL_BGRA8_EXT, 7 }, { GL_DEPTH24_STENCIL8, 30 }, { GL_COMPRESSED_RGB8_ETC2, 51 },
        { GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT, 46 }, { 0x93DD, 72 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.row, api.translate.GetFormatGLES(c.internalFormat)) << std::hex << c.internalFormat;
}

TEST_F(TranslateGLESTest, EveryInit_RecomputesTheLevelTables)
{
    Init(kGfxLevelES2, {});
    EXPECT_EQ((uint32_t)GL_ETC1_RGB8_OES, api.translate.GetFormatDesc(50).internalFormat);
    EXPECT_EQ((uint32_t)GL_FRAMEBUFFER, api.translate.FramebufferTarget(gl::kReadFramebuffer));
    ApiGLES later;
    GfxDeviceLevelGL level = kGfxLevelES3;
    InitScriptedApiGLES(later, level, script, hook);
    EXPECT_EQ((uint32_t)GL_COMPRESSED_SRGB8_ETC2, later.translate.GetFormatDesc(50).internalFormat);
    EXPECT_EQ((uint32_t)GL_READ_FRAMEBUFFER, later.translate.FramebufferTarget(gl::kReadFramebuffer));
}
}

// Every component format has its GL type and its own code in the cached
// attribute record, so a format change alone is applied.
TEST_F(TranslateGLESTest, VertexFormats_HaveTheirTypesAndDistinctCacheCodes)
{
    Init(kGfxLevelES3, {});
    const TranslateGLES& t = api.translate;
    const struct { VertexChannelFormat format; uint32_t type; } cases[] = {
        { kChannelFormatFloat, GL_FLOAT },
        { kChannelFormatFloat16, GL_HALF_FLOAT },
        { kChannelFormatColor, GL_UNSIGNED_BYTE },
        { kChannelFormatByte, GL_BYTE },
        { kChannelFormatInt32, GL_INT },
    };
    std::vector<uint8_t> codes;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.type, t.VertexType(c.format)) << (int)c.format;
        const uint8_t code = TranslateGLES::VertexArrayTypeBitfield(c.format);
        EXPECT_EQ(0, code & 0x0F) << "clear of the kind and size bits";
        for (uint8_t other : codes)
            EXPECT_NE(other, code) << (int)c.format;
        codes.push_back(code);
    }
}
