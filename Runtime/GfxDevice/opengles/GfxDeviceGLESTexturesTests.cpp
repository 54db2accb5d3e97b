#include <cstdlib>
#include <vector>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTextures.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Records the sizes of the levels sent through glTexSubImage2D.
    struct LevelRecorder
    {
        static inline PFNGLTEXSUBIMAGE2DPROC original = nullptr;
        static inline std::vector<std::pair<int, int>> sizes;
        static void GL_APIENTRY Record(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                                       const void* data)
        {
            sizes.emplace_back(w, h);
            original(target, level, x, y, w, h, format, type, data);
        }
    };

    std::vector<unsigned char> Pattern(size_t bytes, unsigned seed)
    {
        std::vector<unsigned char> data(bytes);
        for (size_t i = 0; i < bytes; ++i)
            data[i] = (unsigned char)((i * 73 + seed * 31 + (i >> 3) * 19) & 0xFF);
        return data;
    }
}

class GfxDeviceGLESTexturesTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
    }
    void TearDown() override
    {
        for (TextureID id : made)
            device->DeleteTexture(id);
        gles::UninitializeBlitFramebuffer(quad);
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
    }

    TextureID NewID()
    {
        made.push_back(device->CreateTextureID());
        return made.back();
    }

    void Bind(TextureID id, int unit)
    {
        GfxTextureParam param;
        param.textureID = id;
        param.unit = (int16_t)unit;
        device->SetTextures(kShaderFragment, 1, &param);
    }

    GLint BoundOnUnit(int unit)
    {
        ApiGLES& api = device->GetApi();
        api.glActiveTexture(GL_TEXTURE0 + unit);
        GLint name = -1;
        api.glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        device->InvalidateState();
        return name;
    }

    // Draws the texture 1:1 with nearest sampling into the default
    // framebuffer's corner and reads it back as RGBA.
    std::vector<unsigned char> Draw(TextureID id, int width, int height)
    {
        device->SetTextureParams(id, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
        if (quad.program == 0)
            EXPECT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferNoConversion));
        device->BeginFrame();
        device->SetViewport(RectT<int>(0, 0, width, height));
        device->DisableScissor();
        device->BeforeDrawCall();
        gles::BlitFramebuffer(quad, device->GetState(), id);
        // Read straight from the default framebuffer: the read binding the
        // cache records need not be the one the framebuffer manager left.
        ApiGLES& api = device->GetApi();
        api.glBindFramebuffer(GL_READ_FRAMEBUFFER, DefaultFBO());
        std::vector<unsigned char> pixels((size_t)width * height * 4, 0);
        api.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        device->InvalidateState();
        return pixels;
    }

    std::vector<TextureID> made;
    gles::BlitFramebufferDrawQuad quad;
};

// ---- records, binding and parameters

TEST_F(GfxDeviceGLESTexturesTest, IdWithoutRecord_EmptiesTheUnit)
{
    const TextureID id = NewID();
    const std::vector<unsigned char> texel = { 1, 2, 3, 4 };
    device->UploadTexture2D(id, kTexDim2D, texel.data(), 4, 1, 1, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    Bind(id, 2);
    EXPECT_EQ((GLint)device->GetNativeTexturePointer(id), BoundOnUnit(2));
    Bind(NewID(), 2);
    EXPECT_EQ(0, BoundOnUnit(2));
}

TEST_F(GfxDeviceGLESTexturesTest, SameTextureTwice_BindsOnce_AndAUnitBeyondThoseInUseAlwaysBinds)
{
    const TextureID id = NewID();
    device->SetTextureParams(id, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
    DeviceStateGLES& state = device->GetState();
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glBindTexture>();
    Bind(id, 1);
    Bind(id, 1);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBindTexture>());

    // Unit 6 caches this very name but lies beyond the units in use.
    state.textures[6].texture = (uint32_t)device->GetNativeTexturePointer(id);
    state.textures[6].dimension = kTexDim2D;
    state.textureUnitsInUse = 2;
    counts.ResetCounts();
    Bind(id, 6);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBindTexture>());
    EXPECT_EQ(7, state.textureUnitsInUse);
}

TEST_F(GfxDeviceGLESTexturesTest, SetTextureParams_LowersTrilinearWithoutMips_AndCreatesTheTextureTheUploadFills)
{
    const TextureID id = NewID();
    device->SetTextureParams(id, kTexDim2D, kTexFilterTrilinear, kTexWrapRepeat, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
    const intptr_t name = device->GetNativeTexturePointer(id);
    ASSERT_NE(0, name);
    GLint minFilter = 0;
    device->GetApi().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(GL_LINEAR, minFilter);

    const std::vector<unsigned char> texels = Pattern(4 * 4 * 4, 1);
    device->UploadTexture2D(id, kTexDim2D, texels.data(), (int)texels.size(), 4, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    EXPECT_EQ(name, device->GetNativeTexturePointer(id));
    EXPECT_EQ(texels, Draw(id, 4, 4));
}

TEST_F(GfxDeviceGLESTexturesTest, DeletingATextureBoundOnUnit3_MakesTheNextBindThereReachGL)
{
    const TextureID first = NewID();
    device->SetTextureParams(first, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
    Bind(first, 3);
    device->DeleteTexture(first);
    EXPECT_EQ(0, device->GetNativeTexturePointer(first));
    device->DeleteTexture(first);  // harmless

    const TextureID second = NewID();
    device->SetTextureParams(second, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glBindTexture>();
    Bind(second, 3);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBindTexture>());
}

TEST_F(GfxDeviceGLESTexturesTest, UnregisterNativeTexture_LeavesTheGLTexture)
{
    ApiGLES& api = device->GetApi();
    GLuint native = 0;
    api.glGenTextures(1, &native);
    api.glBindTexture(GL_TEXTURE_2D, native);
    device->InvalidateState();
    const TextureID id = device->CreateTextureID();
    device->RegisterNativeTexture(id, native, kTexDim2D);
    EXPECT_EQ((intptr_t)native, device->GetNativeTexturePointer(id));
    device->UnregisterNativeTexture(id);
    EXPECT_EQ(0, device->GetNativeTexturePointer(id));
    EXPECT_TRUE(reinterpret_cast<PFNGLISTEXTUREPROC>(gles::GetProcAddress("glIsTexture"))(native));
    api.DeleteTexture(native);
}

// ---- uploads

TEST_F(GfxDeviceGLESTexturesTest, UncompressedFormats_RoundTrip)
{
    // Expected RGBA of one source texel; -1 leaves a channel unchecked.
    struct Row
    {
        TextureFormat format;
        int bytes;
        void (*expect)(const unsigned char* in, int out[4]);
    };
    const Row rows[] = {
        { kTexFormatRGBA32, 4, [](const unsigned char* p, int o[4]) { o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; o[3] = p[3]; } },
        { kTexFormatRGB24, 3, [](const unsigned char* p, int o[4]) { o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; o[3] = 255; } },
        { kTexFormatAlpha8, 1, [](const unsigned char* p, int o[4]) { o[0] = o[1] = o[2] = -1; o[3] = p[0]; } },
        { kTexFormatBGRA32, 4, [](const unsigned char* p, int o[4]) { o[0] = p[2]; o[1] = p[1]; o[2] = p[0]; o[3] = p[3]; } },
        { kTexFormatRGB565, 2,
          [](const unsigned char* p, int o[4]) {
              const int v = p[0] | (p[1] << 8);
              o[0] = ((v >> 11) & 31) * 255 / 31;
              o[1] = ((v >> 5) & 63) * 255 / 63;
              o[2] = (v & 31) * 255 / 31;
              o[3] = 255;
          } },
    };
    const int size = 16;
    for (const Row& row : rows)
    {
        const TextureID id = NewID();
        const std::vector<unsigned char> texels = Pattern((size_t)size * size * row.bytes, row.format);
        device->UploadTexture2D(id, kTexDim2D, texels.data(), (int)texels.size(), size, size, row.format, 1, 0, kTexUsageNone,
                                kTexColorSpaceLinear);
        const std::vector<unsigned char> pixels = Draw(id, size, size);
        int mismatches = 0;
        for (int i = 0; i < size * size; ++i)
        {
            int want[4];
            row.expect(&texels[(size_t)i * row.bytes], want);
            for (int c = 0; c < 4; ++c)
                mismatches += want[c] >= 0 && std::abs(want[c] - pixels[(size_t)i * 4 + c]) > 1;
        }
        EXPECT_EQ(0, mismatches) << "format " << row.format;
    }
}

TEST_F(GfxDeviceGLESTexturesTest, SubRectangle_ChangesOnlyItsRectangle)
{
    const TextureID id = NewID();
    const std::vector<unsigned char> black(16 * 16 * 4, 0);
    device->UploadTexture2D(id, kTexDim2D, black.data(), (int)black.size(), 16, 16, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    const std::vector<unsigned char> red = { 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255 };
    device->UploadTextureSubData2D(id, red.data(), (int)red.size(), 0, 5, 7, 3, 2, kTexFormatRGBA32, kTexColorSpaceLinear);
    const std::vector<unsigned char> pixels = Draw(id, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool inside = x >= 5 && x < 8 && y >= 7 && y < 9;
            EXPECT_EQ(inside ? 255 : 0, pixels[(y * 16 + x) * 4]) << x << "," << y;
        }

    // A rectangle with less data than it needs is refused.
    device->UploadTextureSubData2D(id, red.data(), (int)red.size(), 0, 0, 0, 4, 4, kTexFormatRGBA32, kTexColorSpaceLinear);
    EXPECT_EQ(0, Draw(id, 16, 16)[0]);
}

TEST_F(GfxDeviceGLESTexturesTest, ThreeByFiveWithThreeLevels_UploadsEachLevelsSize)
{
    ApiGLES& api = device->GetApi();
    LevelRecorder::original = api.glTexSubImage2D;
    LevelRecorder::sizes.clear();
    api.glTexSubImage2D = &LevelRecorder::Record;
    const std::vector<unsigned char> texels = Pattern(4 * (15 + 2 + 1), 3);
    const TextureID id = NewID();
    device->UploadTexture2D(id, kTexDim2D, texels.data(), (int)texels.size(), 3, 5, kTexFormatRGBA32, 3, 0, kTexUsageNone, kTexColorSpaceLinear);
    api.glTexSubImage2D = LevelRecorder::original;
    const std::vector<std::pair<int, int>> expected = { { 3, 5 }, { 1, 2 }, { 1, 1 } };
    EXPECT_EQ(expected, LevelRecorder::sizes);
}

TEST_F(GfxDeviceGLESTexturesTest, Cube_TakesSixFacesAtMultiplesOfTheBytesPerFace)
{
    const int faceBytes = 2 * 2 * 4 + 12;  // padded faces
    std::vector<unsigned char> data((size_t)faceBytes * 6, 0);
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 4; ++i)
        {
            data[(size_t)face * faceBytes + i * 4] = (unsigned char)(40 * (face + 1));
            data[(size_t)face * faceBytes + i * 4 + 3] = 255;
        }
    const TextureID id = NewID();
    device->UploadTextureCube(id, data.data(), (int)data.size(), faceBytes, 2, kTexFormatRGBA32, 1, 0, kTexColorSpaceLinear);
    const GLuint texture = (GLuint)device->GetNativeTexturePointer(id);
    ASSERT_NE(0u, texture);

    ApiGLES& api = device->GetApi();
    GLuint framebuffer = 0;
    api.glGenFramebuffers(1, &framebuffer);
    api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int face = 0; face < 6; ++face)
    {
        api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture, 0);
        unsigned char pixel[4] = {};
        api.glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(40 * (face + 1), pixel[0]) << "face " << face;
    }
    api.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    api.glDeleteFramebuffers(1, &framebuffer);
    device->InvalidateState();
}

TEST_F(GfxDeviceGLESTexturesTest, Etc2AskedFiveLevels_StoresThree)
{
    ASSERT_FALSE(NeedToDecompressTextureFormat(kTexFormatETC2_RGB));
    const std::vector<unsigned char> blocks = Pattern(128 + 32 + 8 + 8 + 8, 5);
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glCompressedTexSubImage2D>();
    const TextureID id = NewID();
    device->UploadTexture2D(id, kTexDim2D, blocks.data(), (int)blocks.size(), 16, 16, kTexFormatETC2_RGB, 5, 0, kTexUsageNone,
                            kTexColorSpaceLinear);
    EXPECT_EQ(3, CountingTableGLES::Calls<&ApiGLES::glCompressedTexSubImage2D>());
}

TEST_F(GfxDeviceGLESTexturesTest, Etc2AtES2_UploadsDecodedAndDrawsAsTheNativeUpload)
{
    const std::vector<unsigned char> blocks = Pattern(16 * 16 / 2, 7);
    const TextureID native = NewID();
    device->UploadTexture2D(native, kTexDim2D, blocks.data(), (int)blocks.size(), 16, 16, kTexFormatETC2_RGB, 1, 0, kTexUsageNone,
                            kTexColorSpaceLinear);
    const std::vector<unsigned char> expected = Draw(native, 16, 16);
    ASSERT_NE(std::vector<unsigned char>(expected.size(), 0), expected);
    device->DeleteTexture(native);
    gles::UninitializeBlitFramebuffer(quad);
    made.clear();

    Create(2, kGfxLevelES31AEP);
    ASSERT_TRUE(IsGfxLevelES2(GetGraphicsCaps().gles.featureLevel));
    ASSERT_TRUE(NeedToDecompressTextureFormat(kTexFormatETC2_RGB));
    EXPECT_EQ(kTexFormatRGBA32, gles::UploadFormat(kTexFormatETC2_RGB));
    const TextureID decoded = NewID();
    device->SetTextureParams(decoded, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
    const size_t sent = gles::UploadTexture(device->GetState(), (GLuint)device->GetNativeTexturePointer(decoded), kTexDim2D, kTexFormatETC2_RGB,
                                            blocks.data(), 0, 16, 16, 1, 1, 0, kTexColorSpaceLinear, kTexUsageNone);
    EXPECT_EQ(16u * 16u * 4u, sent);
    EXPECT_EQ(expected, Draw(decoded, 16, 16));
}

TEST_F(GfxDeviceGLESTexturesTest, Pvrtc_WhichTheDriverLacks_UploadsDecoded)
{
    ASSERT_TRUE(NeedToDecompressTextureFormat(kTexFormatPVRTC_RGBA4));
    const std::vector<unsigned char> blocks = Pattern(8 * 8 / 2, 9);
    std::vector<unsigned char> expected(8 * 8 * 4, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, 8, 8, blocks.data(), 8, 8, expected.data()));
    ASSERT_NE(std::vector<unsigned char>(expected.size(), 0), expected);
    const TextureID id = NewID();
    device->UploadTexture2D(id, kTexDim2D, blocks.data(), (int)blocks.size(), 8, 8, kTexFormatPVRTC_RGBA4, 1, 0, kTexUsageNone,
                            kTexColorSpaceLinear);
    EXPECT_EQ(expected, Draw(id, 8, 8));
}

TEST_F(GfxDeviceGLESTexturesTest, BadUploads_AreRefusedWithAnError)
{
    const TextureID id = NewID();
    const std::vector<unsigned char> texels(16, 0);
    // Less data than two levels of 4x4 need, no data, a zero size.
    device->UploadTexture2D(id, kTexDim2D, texels.data(), (int)texels.size(), 4, 4, kTexFormatRGBA32, 2, 0, kTexUsageNone, kTexColorSpaceLinear);
    device->UploadTexture2D(id, kTexDim2D, nullptr, 0, 4, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    device->UploadTexture2D(id, kTexDim2D, texels.data(), 16, 0, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    device->UploadTextureCube(id, texels.data(), 16, 2, 2, kTexFormatRGBA32, 1, 0, kTexColorSpaceLinear);
    EXPECT_EQ(0, device->GetNativeTexturePointer(id));
}

TEST_F(GfxDeviceGLESTexturesTest, Sparse_FailedCreationRecordsNothing_AndTilesWithoutARecordDoNothing)
{
    const TextureID id = NewID();
    const std::pair<int, int> tile = device->CreateSparseTexture(id, 256, 256, kTexFormatRGBA32, 1, kTexColorSpaceLinear);
    ASSERT_EQ(std::make_pair(1, 1), tile) << "the driver makes sparse textures";
    CountingTableGLES counts(device->GetApi());
    counts.Count<&ApiGLES::glTexSubImage2D>();
    const std::vector<unsigned char> texels(64, 0);
    device->UploadSparseTextureTile(id, 0, 0, 0, texels.data(), 64, 16);
    device->UploadSparseTextureTile(NewID(), 0, 0, 0, texels.data(), 64, 16);
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glTexSubImage2D>());
    device->DeleteTexture(id);
    device->DeleteTexture(id);
    DeleteSparseTextureGLES(id);
}

TEST_F(GfxDeviceGLESTexturesTest, UndecodableFormatTheDriverLacks_UploadsBlackNotUninitialisedMemory)
{
    ASSERT_TRUE(NeedToDecompressTextureFormat(kTexFormatATC_RGB4));
    const std::vector<unsigned char> blocks = Pattern(8 * 8 / 2, 11);
    const TextureID id = NewID();
    device->UploadTexture2D(id, kTexDim2D, blocks.data(), (int)blocks.size(), 8, 8, kTexFormatATC_RGB4, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    const std::vector<unsigned char> pixels = Draw(id, 8, 8);
    for (size_t i = 0; i < pixels.size(); i += 4)
        EXPECT_EQ(0, pixels[i] | pixels[i + 1] | pixels[i + 2]) << i / 4;
}
