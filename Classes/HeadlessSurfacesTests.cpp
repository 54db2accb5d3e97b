#include "Classes/HeadlessSurfaces.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Device/ShellPlayer.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "Runtime/Graphics/Image/ImagePNG.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"

class HeadlessSurfacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GetTestContextGLES().valid);
        SetShellSelectedRenderingAPI(3);
        device = CreateGLESGfxDevice(kGfxLevelES31AEP);
        ASSERT_NE(nullptr, device);
        SetRealGfxDevice(device);
    }

    void TearDown() override
    {
        DestroyHeadlessSurfaces(surfaces);
        SetRealGfxDevice(nullptr);
        if (device != nullptr)
            ZUVEV_DELETE(device, kMemGfxDevice);
    }

    GfxDeviceGLES* device = nullptr;
    HeadlessSurfaces surfaces;
};

TEST_F(HeadlessSurfacesTest, AreTheDefaultFramebuffer_TheBackBufferSizeIsTheirs_AFrameClearsThem)
{
    ASSERT_TRUE(CreateHeadlessSurfaces(48, 40, surfaces));
    EXPECT_EQ(surfaces.framebuffer.framebuffer, device->GetFramebuffer().GetDefaultFBO());
    EXPECT_EQ(48, g_ViewInfo.screenWidth);
    EXPECT_EQ(40, g_ViewInfo.screenHeight);

    device->BeginFrame();
    device->Clear(1 | 2 | 4, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    device->EndFrame();
    ApiGLES& api = device->GetApi();
    api.BindFramebuffer(gl::kReadFramebuffer, surfaces.framebuffer.framebuffer);
    std::vector<unsigned char> pixels(48 * 40 * 4, 0);
    api.glReadPixels(0, 0, 48, 40, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i : { (size_t)0, (size_t)48 * 40 - 1 })
    {
        EXPECT_EQ(0, pixels[i * 4 + 0]) << i;
        EXPECT_EQ(255, pixels[i * 4 + 2]) << i;
    }
}

TEST_F(HeadlessSurfacesTest, BlitToBackbuffer_ScalesA32SurfaceInto64WithLinearFiltering)
{
    InitScreenManager();
    ASSERT_TRUE(CreateHeadlessSurfaces(64, 64, surfaces));
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle source = device->CreateRenderColorSurface(id, 32, 32, 1, 1, kTexDim2D, (RenderTextureFormat)0, 0);
    ASSERT_EQ(0u, source.object->flags & kSurfaceCreateFailed);
    GfxRenderTargetSetup setup;
    gles::FillRenderTargetSetup(&setup, source.object, nullptr);
    setup.colorCount = 1;
    device->SetRenderTargets(setup);
    device->SetViewport(RectT<int>(0, 0, 32, 32));
    device->SetScissorRect(RectT<int>(0, 0, 16, 32));
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    device->SetScissorRect(RectT<int>(16, 0, 16, 32));
    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    device->DisableScissor();

    ZuvevBlitToBackbuffer(reinterpret_cast<ZuvevRenderSurface*>(source.object), surfaces.color, surfaces.depth);
    ApiGLES& api = device->GetApi();
    api.BindFramebuffer(gl::kReadFramebuffer, surfaces.framebuffer.framebuffer);
    std::vector<unsigned char> row(64 * 4, 0);
    api.glReadPixels(0, 32, 64, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    EXPECT_EQ(255, row[0 * 4 + 0]);
    EXPECT_EQ(0, row[0 * 4 + 1]);
    EXPECT_EQ(0, row[63 * 4 + 0]);
    EXPECT_EQ(255, row[63 * 4 + 1]);
    // Pixel 31 samples between texels 15 (red) and 16 (green).
    EXPECT_GT(row[31 * 4 + 0], 100);
    EXPECT_GT(row[31 * 4 + 1], 30) << "filtered, not nearest";

    ASSERT_NE(0, TextureIdMap::QueryNativeTexture(id));
    device->DestroyRenderSurface(source);
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(id)) << "the surface's texture goes with it";
    TextureIdMap::RemoveTexture(TextureID(GetScreenManager().GetBlitTexture()->GetTextureID()));
    ReleaseScreenManager();
}

TEST_F(HeadlessSurfacesTest, AFrameOfFourTiles_CapturedAsPNG_DecodesToTheTiles)
{
    InitScreenManager();
    SetGfxDevice(device);
    ASSERT_TRUE(CreateHeadlessSurfaces(32, 32, surfaces));
    struct Tile
    {
        int x, y;  // bottom-left origin, as GL
        ColorRGBAf color;
        int fileX, fileY;  // top-left origin, as the file
    };
    const Tile tiles[] = {
        { 0, 0, ColorRGBAf(1, 0, 0, 1), 4, 28 },
        { 16, 0, ColorRGBAf(0, 1, 0, 1), 28, 28 },
        { 0, 16, ColorRGBAf(0, 0, 1, 1), 4, 4 },
        { 16, 16, ColorRGBAf(1, 1, 1, 1), 28, 4 },
    };
    device->BeginFrame();
    for (const Tile& tile : tiles)
    {
        device->SetScissorRect(RectT<int>(tile.x, tile.y, 16, 16));
        device->Clear(1, tile.color, 1.0F, 0);
    }
    device->DisableScissor();
    device->EndFrame();

    const std::string path = ::testing::TempDir() + "/headless-tiles.png";
    QueueScreenshot(path.c_str(), 1);
    UpdateCaptureScreenshot();
    FinishAllCaptureScreenshot();
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    RGBAImage image;
    ASSERT_TRUE(DecodePNG(bytes.data(), bytes.size(), image));
    ASSERT_EQ(32, image.width);
    ASSERT_EQ(32, image.height);
    for (const Tile& tile : tiles)
    {
        const uint8_t* p = &image.pixels[((size_t)tile.fileY * 32 + tile.fileX) * 4];
        EXPECT_EQ((int)(tile.color.r * 255), p[0]) << tile.x << "," << tile.y;
        EXPECT_EQ((int)(tile.color.g * 255), p[1]) << tile.x << "," << tile.y;
        EXPECT_EQ((int)(tile.color.b * 255), p[2]) << tile.x << "," << tile.y;
    }
    std::remove(path.c_str());
    SetGfxDevice(nullptr);
    ReleaseScreenManager();
}

TEST_F(HeadlessSurfacesTest, ExtensionsAnswerFromTheDriversList)
{
    const char* names[] = { "GL_EXT_discard_framebuffer", "GL_KHR_debug", "GL_NOT_AN_EXTENSION", "" };
    for (const char* name : names)
        EXPECT_EQ(device->GetApi().QueryExtension(name) ? 1 : 0, ZuvevHasRenderingAPIExtension(name)) << name;
    EXPECT_EQ(0, ZuvevHasRenderingAPIExtension("GL_NOT_AN_EXTENSION"));
    EXPECT_EQ(0, ZuvevHasRenderingAPIExtension(nullptr));
}

TEST_F(HeadlessSurfacesTest, WithoutTheOpenGLESDevice_NothingIsMade)
{
    SetRealGfxDevice(nullptr);
    EXPECT_FALSE(CreateHeadlessSurfaces(32, 32, surfaces));
    EXPECT_EQ(nullptr, surfaces.color);
    EXPECT_FALSE(CreateHeadlessSurfaces(0, 32, surfaces));
}
