#include "Platform/EGL/PlatformEGL.h"

#include <thread>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "Platform/Display/PlatformDisplay.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
TEST(PlatformEGLTest, Contexts_ShareObjects_AndAreCurrentPerThread)
{
    ASSERT_TRUE(egl::InitializeDisplay());
    egl::Context first = egl::CreateContext(3, nullptr);
    egl::Context second = egl::CreateContext(2, first);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(3, egl::GetContextMajorVersion(first));
    EXPECT_EQ(2, egl::GetContextMajorVersion(second)) << "the version asked, not the driver's";

    ASSERT_TRUE(egl::MakeCurrent(first));
    EXPECT_EQ(first, egl::GetCurrentContext());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glFinish();

    egl::Context seenOnOtherThread = first;
    bool sharedThere = false;
    std::thread other([&] {
        seenOnOtherThread = egl::GetCurrentContext();
        if (egl::MakeCurrent(second))
        {
            sharedThere = glIsTexture(texture) == GL_TRUE;
            egl::MakeCurrent(nullptr);
        }
    });
    other.join();
    EXPECT_EQ(nullptr, seenOnOtherThread) << "a new thread has no context";
    EXPECT_TRUE(sharedThere);
    EXPECT_EQ(first, egl::GetCurrentContext()) << "the other thread's switch leaves this one";

    // Releasing the thread lets its context go; the display stays open.
    egl::ReleaseThread();
    EXPECT_EQ(nullptr, egl::GetCurrentContext());
    ASSERT_TRUE(egl::MakeCurrent(first));
    EXPECT_TRUE(glIsTexture(texture) == GL_TRUE);

    glDeleteTextures(1, &texture);
    egl::DestroyContext(first);
    EXPECT_EQ(nullptr, egl::GetCurrentContext()) << "destroying the current context releases it";
    egl::DestroyContext(second);
}

TEST(PlatformEGLTest, OffscreenFramebuffer_IsCompleteAndRendersRGBA8)
{
    egl::Context context = egl::CreateContext(3, nullptr);
    ASSERT_TRUE(egl::MakeCurrent(context));
    egl::OffscreenFramebuffer framebuffer;
    ASSERT_TRUE(egl::CreateOffscreenFramebuffer(8, 4, framebuffer));
    EXPECT_NE(0u, framebuffer.framebuffer);
    EXPECT_EQ(8, framebuffer.width);
    glClearColor(1.0F, 0.0F, 0.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(7, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(255, pixel[3]);
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(8, stencilBits);
    egl::DestroyOffscreenFramebuffer(framebuffer);
    EXPECT_EQ(0u, framebuffer.framebuffer);
    egl::DestroyContext(context);
}

TEST(PlatformEGLTest, BadRequests_FailWithAnError)
{
    LogCapture log(false);
    EXPECT_EQ(nullptr, egl::CreateContext(7, nullptr));
    EXPECT_TRUE(log.Contains("versions 2 and 3 only"));
    egl::MakeCurrent(nullptr);
    egl::OffscreenFramebuffer framebuffer;
    EXPECT_FALSE(egl::CreateOffscreenFramebuffer(64, 64, framebuffer)) << "no current context";
    egl::Context context = egl::CreateContext(3, nullptr);
    ASSERT_TRUE(egl::MakeCurrent(context));
    EXPECT_FALSE(egl::CreateOffscreenFramebuffer(0, 64, framebuffer));
    EXPECT_EQ(0u, framebuffer.framebuffer);
    egl::DestroyContext(context);

    // Windows need the X11 display, which only a connection given before the
    // display opened gives: contexts cannot move to another display.
    int connection = 0;
    EXPECT_FALSE(egl::UseX11Display(&connection, 1));
    EXPECT_TRUE(log.Contains("cannot move to an X11 connection"));
    EXPECT_FALSE(egl::IsX11Display());
    EXPECT_EQ(nullptr, egl::CreateWindowSurface(1));
    EXPECT_TRUE(log.Contains("a window surface needs the X11 display"));
}

TEST(PlatformEGLTest, EntryPoints_CoreNamesFromTheProgram)
{
    EXPECT_NE(nullptr, egl::GetCoreProcAddress("glBindTexture"));
    EXPECT_NE(nullptr, egl::GetCoreProcAddress("eglGetProcAddress"));
    EXPECT_EQ(nullptr, egl::GetCoreProcAddress("glPolygonMode")) << "desktop-only";
    EXPECT_EQ(nullptr, egl::GetCoreProcAddress("glNoSuchEntryPoint"));
    EXPECT_EQ(nullptr, egl::GetCoreProcAddress(nullptr));
}

// A rendering view of 64 x 96 points at scale 2: its layer is 128 x 192 pixels.
TEST(PlatformEGLTest, LayerStorage_PresentShowsTheRenderbuffer_ContextInShareGroupFindsIt)
{
    display::View view({ 0, 0, 64, 96 }, display::View::kRendering);
    view.SetContentScaleFactor(2.0);
    display::GLLayer& layer = *view.Layer();
    egl::Context context = egl::CreateContext(3, nullptr);
    egl::Context other = egl::CreateContext(3, context);
    ASSERT_TRUE(egl::MakeCurrent(context));

    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    {
        LogCapture log;
        EXPECT_FALSE(egl::RenderbufferStorageFromLayer(context, &layer)) << "no renderbuffer bound";
        EXPECT_FALSE(egl::PresentRenderbuffer(context));
        EXPECT_TRUE(log.Contains("a bound renderbuffer"));
        EXPECT_TRUE(log.Contains("without layer storage"));
    }
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    ASSERT_TRUE(egl::RenderbufferStorageFromLayer(context, &layer));
    GLint width = 0, height = 0, format = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(128, width);
    EXPECT_EQ(192, height);
    EXPECT_EQ(GL_RGBA8, format);
    EXPECT_EQ(&layer, egl::GetRenderbufferLayer(other, renderbuffer)) << "names are the share group's";

    // Bottom half red, top half (GL's upper rows) blue: shown rows run top first.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 128, 96);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 96, 128, 96);
    glClearColor(32 / 255.0F, 64 / 255.0F, 128 / 255.0F, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    ASSERT_TRUE(egl::PresentRenderbuffer(context));
    const display::LayerImage& shown = layer.ShownImage();
    ASSERT_EQ(128, shown.width);
    ASSERT_EQ(192, shown.height);
    EXPECT_EQ(1u, shown.presentCount);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &shown.pixels[(size_t(y) * 128 + size_t(x)) * 4];
        return std::vector<int>{ p[0], p[1], p[2], p[3] };
    };
    EXPECT_EQ((std::vector<int>{ 32, 64, 128, 255 }), pixel(0, 0));
    EXPECT_EQ((std::vector<int>{ 32, 64, 128, 255 }), pixel(127, 95));
    EXPECT_EQ((std::vector<int>{ 255, 0, 0, 255 }), pixel(127, 191));
    GLint bound = 0, alignment = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(GLint(framebuffer), bound) << "the caller's state stays";
    EXPECT_EQ(1, alignment);

    ASSERT_TRUE(egl::RenderbufferStorageFromLayer(context, nullptr));
    EXPECT_EQ(nullptr, egl::GetRenderbufferLayer(context, renderbuffer));
    {
        display::View gone({ 0, 0, 4, 4 }, display::View::kRendering);
        ASSERT_TRUE(egl::RenderbufferStorageFromLayer(context, gone.Layer()));
    }
    LogCapture log;
    EXPECT_FALSE(egl::PresentRenderbuffer(context)) << "the layer went: nothing to show into";
    EXPECT_EQ(nullptr, egl::GetRenderbufferLayer(context, renderbuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    egl::DestroyContext(other);
    egl::DestroyContext(context);
}
}
