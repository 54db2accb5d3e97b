#include "Classes/Zuvev/ShellTestFixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <png.h>

#include "PlatformDependent/iPhonePlayer/Screenshot/CaptureScreenshot.h"
#include "PlatformDependent/iPhonePlayer/Screenshot/DisplayAndCaptureEntryPoints.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include "Platform/TextureCache/PlatformTextureCache.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

namespace
{
    const RenderSurfaceGLES* Gles(ZuvevRenderSurface* surface) { return reinterpret_cast<const RenderSurfaceGLES*>(surface); }

    GLint Attachment(GfxDeviceGLES& device, GLuint framebuffer, GLenum attachment, GLenum what)
    {
        ApiGLES& api = device.GetApi();
        api.BindFramebuffer(gl::kDrawFramebuffer, framebuffer);
        GLint value = 0;
        api.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, what, &value);
        return value;
    }
}

// One row per request: the GL objects made, what the engine renders into, and
// what present does; in every row a cleared frame covers the whole layer.
TEST_F(ShellTest, Surfaces_EachRequestMakesItsObjects_AndThePresentedLayerShowsTheClearColour)
{
    struct Row
    {
        const char* what;
        RenderingSurfaceParams params;
        bool target, msaa, depth, systemBuffers, resolved;
    };
    const Row rows[] = {
        { "samples 0, screen size", Params(0), false, false, true, false, false },
        { "samples 4, screen size", Params(4), false, true, true, true, false },
        { "samples 4, 1.5 x screen", Params(4, 192, 288), true, true, true, true, true },
        { "samples 0, 1.5 x screen", Params(0, 192, 288), true, false, true, true, false },
        { "depth and stencil disabled", { 0, -1, -1, 0, 1, 0 }, false, false, false, false, false },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ShellRecreateMainDisplaySurface(row.params);
        const ZuvevDisplaySurfaceGLES& s = Surface();
        EXPECT_NE(0u, s.systemFB);
        EXPECT_NE(0u, s.systemColorRB);
        EXPECT_EQ(row.target, s.targetFB != 0);
        EXPECT_EQ(row.target, s.targetColorTexture != 0);
        EXPECT_EQ(row.msaa, s.msaaFB != 0);
        EXPECT_EQ(row.depth, s.depthRB != 0);
        EXPECT_EQ(row.systemBuffers, s.systemColorBuffer != nullptr);
        EXPECT_EQ(row.systemBuffers, s.systemDepthBuffer != nullptr);
        EXPECT_EQ(row.resolved, s.resolvedColorBuffer != nullptr);
        EXPECT_EQ(0x8058u, s.colorFormat);
        if (row.depth)
        {
            EXPECT_EQ(0x88F0u, s.depthFormat);
        }

        const RenderSurfaceGLES* color = Gles(s.engineColorBuffer);
        ASSERT_NE(nullptr, color);
        if (row.msaa)
            EXPECT_EQ(s.msaaColorRB, color->buffer);
        else if (row.target)
            EXPECT_EQ(s.targetColorTexture, gles::GetGLTexture(color->textureID));
        else
            EXPECT_EQ(s.systemColorRB, color->buffer);
        EXPECT_EQ(!row.depth, gles::IsDummySurface(Gles(s.engineDepthBuffer)));
        EXPECT_EQ((int)s.targetWidth, color->width);

        ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
        DisplayManager::Instance().present();
        const display::LayerImage& shown = view->Layer()->ShownImage();
        ASSERT_EQ(kWidth, shown.width);
        ASSERT_EQ(kHeight, shown.height);
        EXPECT_EQ(0, PixelsNotOf(shown, 32, 64, 128, 255));
    }
}

TEST_F(ShellTest, Surfaces_OnOpenGLES2WithoutPackedDepthStencil_DepthOnly_NoMultisampling)
{
    TearDown();
    StartShell(apiOpenGLES2);
    OverrideRenderingCapsGLES({ true, false });
    ShellRecreateMainDisplaySurface(Params(4));
    const ZuvevDisplaySurfaceGLES& s = Surface();
    EXPECT_EQ(0, s.sampleCount);
    EXPECT_EQ(0u, s.msaaFB);
    EXPECT_EQ(0x81A6u, s.depthFormat);
    EXPECT_EQ(GL_RENDERBUFFER, Attachment(*device, s.systemFB, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE));
    EXPECT_EQ(GL_NONE, Attachment(*device, s.systemFB, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE));
    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255));
}

TEST_F(ShellTest, Surfaces_MoreSamplesThanTheDriverHas_PrintTheGLErrorAndTheIncompleteFramebuffer)
{
    GLint maxSamples = 0;
    device->GetApi().glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    ASSERT_LT(maxSamples, 8) << "the driver must refuse 8 samples";
    ::testing::internal::CaptureStdout();
    ShellRecreateMainDisplaySurface(Params(8));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("OpenGLES error 0x0502 in ")) << out;
    EXPECT_NE(std::string::npos, out.find("DisplaySurfaceGLES.cpp:")) << out;
    const std::string incomplete = "OpenGLES framebuffer " + std::to_string(Surface().msaaFB) + " incomplete: status 0x";
    EXPECT_NE(std::string::npos, out.find(incomplete)) << out;
    EXPECT_NE(0u, Surface().systemFB) << "creation goes on";
}

TEST_F(ShellTest, CheckGLESError_AnInjectedErrorIsPrintedWithFileAndLine_CreationGoesOn)
{
    device->GetApi().glEnable(0xFFFF);  // GL_INVALID_ENUM, left for the shell's first check
    ::testing::internal::CaptureStdout();
    ShellRecreateMainDisplaySurface(Params(0));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, out.find("OpenGLES error 0x0500 in ")) << out;
    EXPECT_NE(std::string::npos, out.find("DisplaySurfaceGLES.cpp:")) << out;
    EXPECT_NE(0u, Surface().systemFB);
    EXPECT_NE(nullptr, Surface().engineColorBuffer);
}

TEST_F(ShellTest, Surfaces_ACacheTextureThatCannotBeMade_GivesAPlainTargetTexture)
{
    texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheSuccess, texcache::kTextureCacheAllocationFailed);
    ::testing::internal::CaptureStdout();
    ShellRecreateMainDisplaySurface({ 0, -1, -1, 0, 0, 1 });
    const std::string out = ::testing::internal::GetCapturedStdout();
    texcache::SetTextureCacheCreationFailures(texcache::kTextureCacheSuccess, texcache::kTextureCacheSuccess);
    EXPECT_NE(std::string::npos, out.find("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6662")) << out;
    const ZuvevDisplaySurfaceGLES& s = Surface();
    EXPECT_EQ(nullptr, s.readableTexture);
    ASSERT_NE(0u, s.targetColorTexture);
    EXPECT_NE(0u, s.targetFB);
    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255));
}

namespace
{
    struct DecodedPNG
    {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;  // RGBA, rows from the top
    };

    DecodedPNG ReadPNG(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        png_image png;
        std::memset(&png, 0, sizeof(png));
        png.version = PNG_IMAGE_VERSION;
        DecodedPNG image;
        if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
            return image;
        png.format = PNG_FORMAT_RGBA;
        image.pixels.resize(PNG_IMAGE_SIZE(png));
        if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
            image.width = (int)png.width, image.height = (int)png.height;
        return image;
    }

    // Pixels of the file whose colour is not the one given (0: all of it).
    int PNGPixelsNotOf(const DecodedPNG& png, int r, int g, int b)
    {
        int wrong = 0;
        for (size_t i = 0; i + 3 < png.pixels.size(); i += 4)
            wrong += png.pixels[i] != r || png.pixels[i + 1] != g || png.pixels[i + 2] != b;
        return wrong;
    }
}

TEST_F(ShellTest, Screenshot_TakenOnlyByTheDisplayAllowedTo_FromTheTarget_AtTargetSize)
{
    SetGfxDevice(device);
    FileSystem::Start();
    ShellRecreateMainDisplaySurface(Params(0, 192, 288));
    ZuvevReportBackbufferChange(Surface().engineColorBuffer, Surface().engineDepthBuffer);
    const std::string path = ::testing::TempDir() + "/shell-screenshot.png";
    std::remove(path.c_str());
    QueueScreenshot(path.c_str(), 1);
    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(1, ZuvevIsCaptureScreenshotRequested()) << "a display not allowed to never captures";

    Surface().screenshotAllowed = 1;
    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ(0, ZuvevIsCaptureScreenshotRequested());
    FinishAllCaptureScreenshot();
    const DecodedPNG png = ReadPNG(path);
    ASSERT_EQ(192, png.width);
    ASSERT_EQ(288, png.height);
    EXPECT_EQ(0, PNGPixelsNotOf(png, 32, 64, 128));
    std::remove(path.c_str());
}

// The back buffer reported as the engine's, on a display that resolves and
// scales, with an external display rendering: the engine's first frame goes
// into the multisample framebuffer, not the one bound before the report.
TEST_F(ShellTest, ReportedBackBuffer_MultisampledAtOneAndAHalfTheScreen_TheFirstFrameIsCapturedAndShown)
{
    SetGfxDevice(device);
    FileSystem::Start();
    ShellRecreateMainDisplaySurface(Params(4, 192, 288));
    ZuvevReportBackbufferChange(Surface().engineColorBuffer, Surface().engineDepthBuffer);
    display::ScreenDesc external;
    external.widthPoints = 160;
    external.heightPoints = 120;
    display::Screen* second = display::ConnectScreen(external);
    int width = 0, height = 0;
    ZuvevDisplayManager_DisplayRenderingResolution(1, &width, &height);
    ASSERT_EQ(160, width);

    const std::string path = ::testing::TempDir() + "/shell-screenshot-msaa.png";
    std::remove(path.c_str());
    Surface().screenshotAllowed = 1;
    QueueScreenshot(path.c_str(), 1);
    ::testing::internal::CaptureStdout();
    ClearEngineColor(Main(), Bytes(32, 64, 128, 255));
    DisplayManager::Instance().present();
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout()) << "no GL error";
    EXPECT_EQ(0, PixelsNotOf(view->Layer()->ShownImage(), 32, 64, 128, 255));
    FinishAllCaptureScreenshot();
    const DecodedPNG png = ReadPNG(path);
    ASSERT_EQ(192, png.width);
    ASSERT_EQ(288, png.height);
    EXPECT_EQ(0, PNGPixelsNotOf(png, 32, 64, 128));
    display::DisconnectScreen(second);
    std::remove(path.c_str());
}
