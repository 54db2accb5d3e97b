#include "Platform/EGL/PlatformEGL.h"

#include <thread>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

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
}

TEST(PlatformEGLTest, EntryPoints_CoreNamesFromTheProgram)
{
    EXPECT_NE(nullptr, egl::GetCoreProcAddress("glBindTexture"));
    EXPECT_NE(nullptr, egl::GetCoreProcAddress("eglGetProcAddress"));
    EXPECT_EQ(nullptr, egl::GetCoreProcAddress("glPolygonMode")) << "desktop-only";
    EXPECT_EQ(nullptr, egl::GetCoreProcAddress("glNoSuchEntryPoint"));
    EXPECT_EQ(nullptr, egl::GetCoreProcAddress(nullptr));
}
}
