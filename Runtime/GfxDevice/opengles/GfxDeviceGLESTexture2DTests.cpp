// 2D textures uploaded through the OpenGL ES device on the machine's driver
// and read back through a framebuffer: the pixels stay intact in the
// top-left, with the padding (edge pixels repeated) or the scaling to the
// device's edge sizes around them.
#include <vector>

#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESCurrentDeviceTestFixture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/GraphicsCaps.h"

class GfxDeviceGLESTexture2DTest : public GfxDeviceGLESCurrentDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESCurrentDeviceTest::SetUp();
        m_SavedNPOT = GetGraphicsCaps().npotTextures;
    }
    void TearDown() override
    {
        GetGraphicsCaps().npotTextures = m_SavedNPOT;
        gles::UninitializeBlitFramebuffer(m_Quad);
        GfxDeviceGLESCurrentDeviceTest::TearDown();
    }

    // A 100 x 60 RGBA32 texture of distinct pixels, uploaded.
    Texture2D& MakeUploaded(std::vector<unsigned char>& pixels)
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        Track(*texture);
        EXPECT_TRUE(texture->InitTexture(kWidth, kHeight, kTexFormatRGBA32, 0, 1, -1, 0));
        pixels.resize((size_t)kWidth * kHeight * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (unsigned char)((i * 37 + (i >> 7) * 11) & 0xFF) | ((i & 3) == 3 ? 0x80 : 0);
        ImageReference level;
        EXPECT_TRUE(texture->GetWriteImageReference(&level, 0, 0));
        std::memcpy(level.GetImageData(), pixels.data(), pixels.size());
        texture->UpdateImageDataDontTouchMipmap();
        return *texture;
    }

    // Draws the texture over a width x height viewport with nearest sampling
    // and reads it back; the test framebuffer is 64 x 64, so wider images are
    // drawn in 64-column strips with the viewport moved left.
    std::vector<unsigned char> Draw(TextureID id, int width, int height)
    {
        device->SetTextureParams(id, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
        if (m_Quad.program == 0)
            EXPECT_TRUE(gles::InitializeBlitFramebuffer(m_Quad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferNoConversion));
        std::vector<unsigned char> image((size_t)width * height * 4, 0);
        for (int strip = 0; strip < width; strip += kFramebufferEdge)
        {
            device->BeginFrame();
            device->SetViewport(RectT<int>(-strip, 0, width, height));
            device->DisableScissor();
            device->BeforeDrawCall();
            gles::BlitFramebuffer(m_Quad, device->GetState(), id);
            const int columns = std::min(kFramebufferEdge, width - strip);
            const std::vector<unsigned char> read = ReadDefault(0, 0, columns, std::min(height, kFramebufferEdge));
            for (int y = 0; y < std::min(height, kFramebufferEdge); ++y)
                std::memcpy(&image[((size_t)y * width + strip) * 4], &read[(size_t)y * columns * 4], (size_t)columns * 4);
            device->InvalidateState();
        }
        return image;
    }

    static const unsigned char* At(const std::vector<unsigned char>& image, int width, int x, int y)
    {
        return &image[((size_t)y * (size_t)width + (size_t)x) * 4];
    }

    static constexpr int kFramebufferEdge = 64;
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 60;

private:
    gles::BlitFramebufferDrawQuad m_Quad;
    int m_SavedNPOT = 0;
};

TEST_F(GfxDeviceGLESTexture2DTest, WithFullNonPowerOfTwoSupport_TheTextureReadsBackAsItsPixels)
{
    GetGraphicsCaps().npotTextures = kNPOTFull;
    std::vector<unsigned char> pixels;
    Texture2D& texture = MakeUploaded(pixels);
    EXPECT_EQ(kWidth, texture.GetGLWidth());
    EXPECT_EQ(pixels, Draw(texture.GetTextureID(), kWidth, kHeight));
}

TEST_F(GfxDeviceGLESTexture2DTest, WithoutNonPowerOfTwoSupport_TheUnscaledTextureIsPadded_AndTheMainOneScaled)
{
    GetGraphicsCaps().npotTextures = kNPOTNone;
    std::vector<unsigned char> pixels;
    Texture2D& texture = MakeUploaded(pixels);
    ASSERT_EQ(128, texture.GetGLWidth());
    ASSERT_EQ(64, texture.GetGLHeight());
    ASSERT_NE(texture.GetTextureID(), texture.GetUnscaledTextureID());

    const std::vector<unsigned char> padded = Draw(texture.GetUnscaledTextureID(), 128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
        {
            // Inside: the pixel; outside: the nearest edge pixel.
            const unsigned char* expected = At(pixels, kWidth, std::min(x, kWidth - 1), std::min(y, kHeight - 1));
            ASSERT_EQ(0, std::memcmp(expected, At(padded, 128, x, y), 4)) << x << ", " << y;
        }

    // The scaled texture covers the whole device size: its corners are the source's corners.
    const std::vector<unsigned char> scaled = Draw(texture.GetTextureID(), 128, 64);
    for (int corner = 0; corner < 4; ++corner)
    {
        const int sx = (corner & 1) != 0 ? kWidth - 1 : 0, sy = (corner & 2) != 0 ? kHeight - 1 : 0;
        const int dx = (corner & 1) != 0 ? 127 : 0, dy = (corner & 2) != 0 ? 63 : 0;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(At(pixels, kWidth, sx, sy)[channel], At(scaled, 128, dx, dy)[channel], 40) << "corner " << corner << " channel " << channel;
    }
}
