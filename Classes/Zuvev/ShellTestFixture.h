#pragma once
// Tests of the shell over the headless main screen (HeadlessShellForTests.h);
// assertions go to a recording handler.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Zuvev/HeadlessShellForTests.h"
#include "Platform/Application/PlatformApplication.h"
#include "Platform/Device/ShellContextGLES.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "PlatformDependent/iPhonePlayer/EngineEntryPoints.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

// A framebuffer over the texture in the current context, for clears and read-backs.
struct TextureFramebuffer
{
    TextureFramebuffer(ApiGLES& gl, GLuint texture) : api(gl)
    {
        api.glGenFramebuffers(1, &name);
        api.BindFramebuffer(gl::kDrawFramebuffer, name);
        api.BindFramebuffer(gl::kReadFramebuffer, name);
        api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~TextureFramebuffer()
    {
        api.BindFramebuffer(gl::kDrawFramebuffer, 0);
        api.BindFramebuffer(gl::kReadFramebuffer, 0);
        api.DeleteFramebuffer(name, 0);
    }
    ApiGLES& api;
    GLuint name = 0;
};

class ShellTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 192;

    void SetUp() override { StartShell(apiOpenGLES3); }

    void StartShell(int api)
    {
        app::SetAssertionHandler([this](const char* message, const char*, int) { assertions.push_back(message); });
        ASSERT_TRUE(shell.Start(api));
        screen = shell.screen;
        view = shell.view.get();
        device = shell.device;
    }

    void TearDown() override
    {
        shell.Stop();
        app::SetAssertionHandler(nullptr);
    }

    DisplayConnection& Main() { return shell.Main(); }
    ZuvevDisplaySurfaceGLES& Surface() { return *Main().surfaceGLES(); }

    static RenderingSurfaceParams Params(int samples, int width = -1, int height = -1)
    {
        return RenderingSurfaceParams{ samples, width, height, 0, 0, 0 };
    }

    void ClearEngineColor(DisplayConnection& display, ColorRGBAf color) { shell.ClearEngineColor(display, color); }

    static ColorRGBAf Bytes(int r, int g, int b, int a) { return ColorRGBAf(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F); }

    // Pixels of the shown image that are not the colour (0: all of it).
    static int PixelsNotOf(const display::LayerImage& image, int r, int g, int b, int a)
    {
        int wrong = 0;
        for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            wrong += image.pixels[i] != r || image.pixels[i + 1] != g || image.pixels[i + 2] != b || image.pixels[i + 3] != a;
        return wrong;
    }

    HeadlessShellForTests shell;
    display::Screen* screen = nullptr;
    display::View* view = nullptr;
    GfxDeviceGLES* device = nullptr;
    std::vector<std::string> assertions;
};
