// The EGL display on the window's X11 connection and a window surface that a
// layer's presents show in, read back through X.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Display/PlatformDisplay.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Platform/Window/Window.h"

namespace
{
    // The X11 display is the process's: the first window's connection (SDL
    // keeps one connection for every window).
    bool UseTheWindowsConnection(const window::Window& window)
    {
        static const bool s_Used = egl::UseX11Display(window.XDisplay(), window.XWindow());
        return s_Used && egl::IsX11Display();
    }

    const uint8_t* PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    // Clears the framebuffer bound to blue with a red lower-left quarter (GL's
    // rows run bottom up).
    void DrawQuarters(int width, int height)
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0F, 0.0F, 1.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width / 2, height / 2);
        glClearColor(1.0F, 0.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// A view of 40 x 30 points in a window of 40 x 30 points: at scale 1 the
// window shows the layer's pixels as they are, at scale 2 scaled down.
TEST(WindowSurface, APresentShowsTheLayerInTheWindow_TheContextKeepsItsStateAndPbuffer)
{
    for (double scale : { 1.0, 2.0 })
    {
        SCOPED_TRACE(scale);
        std::string error;
        std::unique_ptr<window::Window> window = window::Window::Open("surface", 40, 30, error);
        ASSERT_NE(window, nullptr) << error;
        ASSERT_TRUE(UseTheWindowsConnection(*window));
        egl::WindowSurface surface = egl::CreateWindowSurface(window->XWindow());
        ASSERT_NE(surface, nullptr);

        display::View view({ 0, 0, 40, 30 }, display::View::kRendering);
        view.SetContentScaleFactor(scale);
        display::GLLayer& layer = *view.Layer();
        egl::Context context = egl::CreateContext(3, nullptr);
        ASSERT_TRUE(egl::MakeCurrent(context));
        GLuint renderbuffer = 0, framebuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        ASSERT_TRUE(egl::RenderbufferStorageFromLayer(context, &layer));
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        DrawQuarters(layer.PixelWidth(), layer.PixelHeight());

        egl::ShowLayerInWindow(&layer, surface);
        ASSERT_TRUE(egl::PresentRenderbuffer(context));
        EXPECT_EQ(egl::GetCurrentContext(), context);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(GLuint(bound), framebuffer);
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        std::vector<uint8_t> shown;
        ASSERT_TRUE(window->ReadPixels(shown));
        ASSERT_EQ(shown.size(), size_t(40 * 30 * 4));
        // Quarter centres, rows top first: red lower left, blue elsewhere.
        const struct { int x, y; uint8_t r, b; } quarters[] = { { 10, 22, 255, 0 }, { 30, 22, 0, 255 }, { 10, 7, 0, 255 }, { 30, 7, 0, 255 } };
        for (const auto& q : quarters)
        {
            const uint8_t* pixel = PixelAt(shown, 40, q.x, q.y);
            EXPECT_EQ(pixel[0], q.r) << q.x << "," << q.y;
            EXPECT_EQ(pixel[2], q.b) << q.x << "," << q.y;
        }
        if (scale == 1.0)
        {
            const display::LayerImage& image = layer.ShownImage();
            ASSERT_EQ(image.pixels.size(), shown.size());
            for (size_t i = 0; i < shown.size(); i += 4)
                ASSERT_EQ(std::vector<uint8_t>(&shown[i], &shown[i] + 3), std::vector<uint8_t>(&image.pixels[i], &image.pixels[i] + 3)) << "pixel " << i / 4;
        }

        // Unshown: a later present leaves the window as it was.
        egl::ShowLayerInWindow(&layer, nullptr);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0F, 1.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(egl::PresentRenderbuffer(context));
        std::vector<uint8_t> after;
        ASSERT_TRUE(window->ReadPixels(after));
        EXPECT_EQ(after, shown);

        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
        egl::DestroyContext(context);
        egl::DestroyWindowSurface(surface);
    }
}
