#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "Platform/Device/Testing/TestShell.h"
#include "Platform/EGL/PlatformEGL.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    // A back buffer handed over as a shell hands its own: an offscreen
    // framebuffer of the driver (RGBA8, 24/8 depth-stencil), both
    // renderbuffers wrapped as engine surfaces, registered as that
    // framebuffer and reported as the back buffer.
    struct BackBuffer
    {
        egl::OffscreenFramebuffer framebuffer;
        ZuvevRenderSurface* color = nullptr;
        ZuvevRenderSurface* depth = nullptr;
    };
}

class EngineSurfaceEntryPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GetTestContextGLES().valid);
        SetTestShellRenderingAPI(3);
        device = CreateGLESGfxDevice(kGfxLevelES31AEP);
        ASSERT_NE(nullptr, device);
        SetRealGfxDevice(device);
    }

    void TearDown() override
    {
        ZuvevDestroyExternalSurface(surfaces.color);
        ZuvevDestroyExternalSurface(surfaces.depth);
        egl::DestroyOffscreenFramebuffer(surfaces.framebuffer);
        SetRealGfxDevice(nullptr);
        if (device != nullptr)
            ZUVEV_DELETE(device, kMemGfxDevice);
    }

    void MakeBackBuffer(int width, int height)
    {
        ASSERT_TRUE(egl::CreateOffscreenFramebuffer(width, height, surfaces.framebuffer));
        RenderSurfaceDesc desc;
        desc.width = width;
        desc.height = height;
        desc.backBuffer = true;
        surfaces.color = ZuvevCreateExternalSurfaceGLES(nullptr, 1, 0, surfaces.framebuffer.color, GL_RGBA8, &desc);
        surfaces.depth = ZuvevCreateExternalSurfaceGLES(nullptr, 0, 0, surfaces.framebuffer.depthStencil, GL_DEPTH24_STENCIL8, &desc);
        ASSERT_NE(nullptr, surfaces.color);
        ASSERT_NE(nullptr, surfaces.depth);
        ZuvevRegisterFBO(surfaces.color, surfaces.depth, surfaces.framebuffer.framebuffer);
        ZuvevReportBackbufferChange(surfaces.color, surfaces.depth);
    }

    GfxDeviceGLES* device = nullptr;
    BackBuffer surfaces;
};

TEST_F(EngineSurfaceEntryPoints, AreTheDefaultFramebuffer_TheBackBufferSizeIsTheirs_AFrameClearsThem)
{
    MakeBackBuffer(48, 40);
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

TEST_F(EngineSurfaceEntryPoints, BlitToBackbuffer_ScalesA32SurfaceInto64WithLinearFiltering)
{
    InitScreenManager();
    MakeBackBuffer(64, 64);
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
    const LowerResBlitTexture& blit = *GetScreenManager().GetBlitTexture();
    EXPECT_EQ(32, blit.GetDataWidth()) << "the source surface's size";
    EXPECT_EQ(32, blit.GetDataHeight());
    EXPECT_FLOAT_EQ(1.0F / 32.0F, blit.GetTexelSizeX());
    const TextureID blitID = blit.GetTextureID();
    EXPECT_NE(0, TextureIdMap::QueryNativeTexture(blitID));
    ReleaseScreenManager();
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(blitID)) << "the blit texture's ID leaves the map with it";
}

TEST_F(EngineSurfaceEntryPoints, AFrameOfFourTiles_CapturedAsPNG_DecodesToTheTiles)
{
    InitScreenManager();
    SetGfxDevice(device);
    MakeBackBuffer(32, 32);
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

    // The writer stores its file through the file system.
    FileSystem::Start();
    const std::string path = ::testing::TempDir() + "/back-buffer-tiles.png";
    QueueScreenshot(path.c_str(), 1);
    UpdateCaptureScreenshot();
    FinishAllCaptureScreenshot();
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // libpng reads the file as 8-bit RGBA, rows from the top.
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()));
    png.format = PNG_FORMAT_RGBA;
    struct
    {
        int width, height;
        std::vector<uint8_t> pixels;
    } image{(int)png.width, (int)png.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(png))};
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr));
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

TEST_F(EngineSurfaceEntryPoints, ExtensionsAnswerFromTheDriversList)
{
    const char* names[] = { "GL_EXT_discard_framebuffer", "GL_KHR_debug", "GL_NOT_AN_EXTENSION", "" };
    for (const char* name : names)
        EXPECT_EQ(device->GetApi().QueryExtension(name) ? 1 : 0, ZuvevHasRenderingAPIExtension(name)) << name;
    EXPECT_EQ(0, ZuvevHasRenderingAPIExtension("GL_NOT_AN_EXTENSION"));
    EXPECT_EQ(0, ZuvevHasRenderingAPIExtension(nullptr));
}

namespace
{
    // A shell's texture: made and deleted by the test, never by the engine.
    struct ShellTexture
    {
        explicit ShellTexture(ApiGLES& gl, int size) : api(gl), name(gl.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, size, size, 1)) {}
        ~ShellTexture() { api.DeleteTexture(name); }
        bool Exists() const { return reinterpret_cast<PFNGLISTEXTUREPROC>(gles::GetProcAddress("glIsTexture"))(name) == GL_TRUE; }
        ApiGLES& api;
        GLuint name;
    };
}

TEST_F(EngineSurfaceEntryPoints, ExternalSurfaceOverATexture_RendersIntoTheShellsTexture_UpdatedAndDestroyedWithoutDeletingIt)
{
    ApiGLES& api = device->GetApi();
    ShellTexture shell(api, 16);
    RenderSurfaceDesc desc;
    desc.width = desc.height = 16;
    desc.samples = 64;
    ZuvevRenderSurface* external = ZuvevCreateExternalSurfaceGLES(nullptr, 1, shell.name, 0, GL_RGBA8, &desc);
    ASSERT_NE(nullptr, external);
    RenderSurfaceGLES* surface = reinterpret_cast<RenderSurfaceGLES*>(external);
    ASSERT_NE(TextureID(0), surface->textureID);
    EXPECT_EQ(shell.name, gles::GetGLTexture(surface->textureID)) << "the shell's texture, not one the engine made";
    EXPECT_EQ(gl::kTexFormatRGBA8, (int)surface->format);
    EXPECT_EQ(1, surface->colorSurface);
    EXPECT_EQ(std::max(1, GetGraphicsCaps().gles.maxSamples), surface->samples) << "clamped to the driver's";

    surface->samples = 1;
    ZuvevSetRenderTarget(external, nullptr);
    device->SetViewport(RectT<int>(0, 0, 16, 16));
    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    std::vector<unsigned char> pixels(16 * 16 * 4, 0);
    ImageReference image(16, 16, 16 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 16, 16, 0, 0));
    EXPECT_EQ(255, pixels[(15 * 16 + 15) * 4 + 1]);

    // A second texture in place, then a renderbuffer: the records follow,
    // the shell's textures stay.
    ShellTexture second(api, 16);
    const TextureID id = surface->textureID;
    ASSERT_EQ(external, ZuvevCreateExternalSurfaceGLES(external, 1, second.name, 0, GL_RGBA8, &desc));
    EXPECT_EQ(id, surface->textureID);
    EXPECT_EQ(second.name, gles::GetGLTexture(id));
    GLuint renderbuffer = api.CreateRenderbuffer(1, gl::kTexFormatRGBA8, 16, 16);
    ASSERT_EQ(external, ZuvevCreateExternalSurfaceGLES(external, 1, 0, renderbuffer, GL_RGBA8, &desc));
    EXPECT_EQ(TextureID(0), surface->textureID);
    EXPECT_EQ(renderbuffer, surface->buffer);
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(id)) << "the texture's record is forgotten";
    EXPECT_TRUE(shell.Exists());
    EXPECT_TRUE(second.Exists());

    ZuvevRenderSurface* depth = ZuvevCreateExternalSurfaceGLES(nullptr, 0, 0, renderbuffer, GL_DEPTH24_STENCIL8, &desc);
    EXPECT_EQ(0, reinterpret_cast<RenderSurfaceGLES*>(depth)->colorSurface);
    EXPECT_EQ(1, reinterpret_cast<RenderSurfaceGLES*>(depth)->hasStencil);
    ZuvevDestroyExternalSurface(depth);

    ASSERT_EQ(external, ZuvevCreateExternalSurfaceGLES(external, 1, shell.name, 0, GL_RGBA8, &desc));
    const TextureID again = surface->textureID;
    ZuvevDestroyExternalSurface(external);
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(again));
    EXPECT_TRUE(shell.Exists());
    api.DeleteRenderbuffer(renderbuffer);
}

TEST_F(EngineSurfaceEntryPoints, DummySurface_HasNoStorage_AnExistingOneIsRedescribedAndForgetsItsTexture)
{
    ShellTexture shell(device->GetApi(), 8);
    RenderSurfaceDesc desc;
    desc.width = 24;
    desc.height = 12;
    desc.samples = 4;
    desc.backBuffer = true;
    ZuvevRenderSurface* made = ZuvevCreateDummySurface(nullptr, 0, &desc);
    ZuvevRenderSurface* external = ZuvevCreateExternalSurfaceGLES(nullptr, 1, shell.name, 0, GL_RGBA8, &desc);
    const TextureID id = reinterpret_cast<RenderSurfaceGLES*>(external)->textureID;
    ASSERT_EQ(external, ZuvevCreateDummySurface(external, 1, &desc));
    for (ZuvevRenderSurface* dummy : { made, external })
    {
        const RenderSurfaceGLES* s = reinterpret_cast<RenderSurfaceGLES*>(dummy);
        EXPECT_TRUE(gles::IsDummySurface(s));
        EXPECT_EQ(24, s->width);
        EXPECT_EQ(12, s->height);
        EXPECT_EQ(1, s->samples);
        EXPECT_EQ(TextureID(0), s->textureID);
        EXPECT_EQ(0u, s->buffer);
        EXPECT_EQ(1, s->backBuffer);
        EXPECT_FALSE(gles::HasStorage(s));
    }
    EXPECT_EQ(0, reinterpret_cast<RenderSurfaceGLES*>(made)->colorSurface);
    EXPECT_EQ(1, reinterpret_cast<RenderSurfaceGLES*>(external)->colorSurface);
    EXPECT_EQ(0, TextureIdMap::QueryNativeTexture(id));
    EXPECT_TRUE(shell.Exists());
    ZuvevDestroyExternalSurface(made);
    ZuvevDestroyExternalSurface(external);
}

TEST_F(EngineSurfaceEntryPoints, DisableRenderBuffers_ClearsTheTargetTextureOfCamerasRenderingIntoTheSurfaces)
{
    MakeBackBuffer(16, 16);
    // The manager resolves its cameras through their class: the classes are registered.
    EnsureAllClassesRegistered();
    RenderManager::InitializeClass();
    RenderSurfaceBase* color = reinterpret_cast<RenderSurfaceBase*>(surfaces.color);
    RenderSurfaceBase* depth = reinterpret_cast<RenderSurfaceBase*>(surfaces.depth);
    RenderSurfaceGLES other;
    struct Case
    {
        const char* what;
        RenderSurfaceBase* color;
        RenderSurfaceBase* depth;
        bool detached;
    };
    const Case cases[] = {
        { "into the colour surface", color, &other, true },
        { "into the depth surface", &other, depth, true },
        { "elsewhere", &other, &other, false },
    };
    std::vector<Camera*> cameras;
    std::vector<RenderTexture*> textures;
    for (const Case& c : cases)
    {
        Camera* camera = CreateObjectFromCode<Camera>();
        RenderTexture* texture = CreateObjectFromCode<RenderTexture>();
        camera->SetTargetTexture(texture);
        camera->SetCurrentTargetSurfaces(c.color, c.depth);
        GetRenderManager().AddCamera(camera);
        cameras.push_back(camera);
        textures.push_back(texture);
    }
    ZuvevDisableRenderBuffers(surfaces.color, surfaces.depth);
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        EXPECT_EQ(cases[i].detached, cameras[i]->GetTargetTexture().GetInstanceID() == 0) << cases[i].what;
        EXPECT_EQ(cases[i].detached, cameras[i]->GetCurrentTargetColorSurface() == nullptr) << cases[i].what;
    }
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        GetRenderManager().RemoveCamera(cameras[i]);
        DestroySingleObject(cameras[i]);
        DestroySingleObject(textures[i]);
    }
    RenderManager::CleanupClass();
}
