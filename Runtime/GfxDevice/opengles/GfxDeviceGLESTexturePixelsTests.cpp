// A 2D texture's ReadPixels on the OpenGL ES device (llvmpipe): the back
// buffer read into an RGB24 texture, as the game's picture is taken.

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Graphics/Texture2D.h"

TEST_F(GfxDeviceGLESTest, Texture2DReadPixels_ReadsTheBackBufferIntoRGB24_FlippedWhenAsked)
{
    EnsureAllClassesRegistered();
    SetGfxDevice(device);
    device->BeginFrame();
    // The bottom four rows (10, 200, 30), the four above (200, 10, 30).
    const ColorRGBAf bottom(10 / 255.0F, 200 / 255.0F, 30 / 255.0F, 1.0F), top(200 / 255.0F, 10 / 255.0F, 30 / 255.0F, 1.0F);
    device->SetScissorRect(RectT<int>(0, 0, 8, 4));
    device->Clear(1, bottom, 1.0F, 0);
    device->SetScissorRect(RectT<int>(0, 4, 8, 4));
    device->Clear(1, top, 1.0F, 0);
    device->DisableScissor();

    for (bool flipped : {false, true})
    {
        Texture2D* texture = CreateObjectFromCode<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGB24, 0, 1, -1, 0));
        texture->ReadPixels(0, 0, 0, 8, 8, 0, 0, flipped, false);
        ColorRGBA32 pixels[8 * 8];
        ASSERT_TRUE(texture->GetPixels32(0, pixels, 8 * 8));
        const ColorRGBA32 first = flipped ? ColorRGBA32(200, 10, 30, 255) : ColorRGBA32(10, 200, 30, 255);
        const ColorRGBA32 last = flipped ? ColorRGBA32(10, 200, 30, 255) : ColorRGBA32(200, 10, 30, 255);
        EXPECT_EQ(first.GetPacked(), pixels[0].GetPacked()) << flipped;
        EXPECT_EQ(first.GetPacked(), pixels[3 * 8 + 7].GetPacked()) << flipped;
        EXPECT_EQ(last.GetPacked(), pixels[4 * 8].GetPacked()) << flipped;
        EXPECT_EQ(last.GetPacked(), pixels[7 * 8 + 7].GetPacked()) << flipped;
        DestroySingleObject(texture);
    }
    device->EndFrame();
    SetGfxDevice(nullptr);
}
