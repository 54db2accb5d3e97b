// The framebuffer manager on the machine's driver: the framebuffer cache,
// lazy switching, load actions, clears, releases and the deferred cleanup of
// other contexts.
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/GLESLayerTestFixture.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxContextGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
using Counts = CountingTableGLES;

GfxRenderTargetSetup ColorSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth = nullptr)
{
    GfxRenderTargetSetup setup;
    gles::FillRenderTargetSetup(&setup, color, depth);
    return setup;
}

class FramebufferGLESTest : public GLESLayerTest
{
protected:
    void SetUp() override
    {
        GLESLayerTest::SetUp();
        framebuffer.reset(new GfxFramebufferGLES(api, GetTestContextGLES().context));
        framebuffer->SetupDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
        for (RenderSurfaceGLES* surface : { &framebuffer->GetDefaultColorSurface(), &framebuffer->GetDefaultDepthSurface() })
        {
            surface->width = 64;
            surface->height = 64;
        }
        gles::InvalidatePipelineStates(contexts, state, false);
    }
    void TearDown() override
    {
        framebuffer.reset();
        GLESLayerTest::TearDown();
    }

    GfxContextGLES contexts;
    std::unique_ptr<GfxFramebufferGLES> framebuffer;
};

TEST(GLESRenderTargetSetup, KeysHoldOnlyTheAttachments)
{
    RenderSurfaceGLES a = {}, b = {}, dummy = {}, depth = {};
    a.textureID = 7;
    a.width = a.height = 16;
    b = a;
    b.samples = 4;             // differs only in sample count
    b.format = 25;             // and format
    dummy.flags = kSurfaceDummy;
    dummy.textureID = 9;
    depth.buffer = 3;
    EXPECT_TRUE(GLESRenderTargetSetup(ColorSetup(&a)) == GLESRenderTargetSetup(ColorSetup(&b)));
    EXPECT_TRUE(GLESRenderTargetSetup(ColorSetup(&dummy, &depth)) == GLESRenderTargetSetup(ColorSetup(nullptr, &depth)));
    EXPECT_EQ(0u, GLESRenderTargetSetup(ColorSetup(&dummy, &depth)).colorCount);

    GfxRenderTargetSetup mip1 = ColorSetup(&a);
    mip1.mipLevel = 1;
    GfxRenderTargetSetup face2 = ColorSetup(&a);
    face2.cubemapFace = 2;
    const GLESRenderTargetSetup keys[] = { GLESRenderTargetSetup(ColorSetup(&a)), GLESRenderTargetSetup(ColorSetup(&a, &depth)),
                                           GLESRenderTargetSetup(mip1), GLESRenderTargetSetup(face2),
                                           GLESRenderTargetSetup(ColorSetup(nullptr, &depth)) };
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = 0; j < 5; ++j)
            EXPECT_EQ(i == j, keys[i] == keys[j]) << i << " against " << j;
}

TEST_F(FramebufferGLESTest, SetupsWithTheSameAttachments_ShareOneFramebufferMadeOnce)
{
    RenderSurfaceGLES& color = MakeColorTexture(32, 32);
    RenderSurfaceGLES other = color;
    other.samples = 2;
    Counts counts(api);
    counts.Count<&ApiGLES::glGenFramebuffers>();
    const GLuint name = framebuffer->Activate(ColorSetup(&color));
    EXPECT_EQ(name, framebuffer->Activate(ColorSetup(&color)));
    EXPECT_EQ(name, framebuffer->Activate(ColorSetup(&other)));
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glGenFramebuffers>());
    EXPECT_NE(DefaultFBO(), name);
    framebuffer->Prepare();
    EXPECT_TRUE(api.CheckFramebuffer(name, true));
}

TEST_F(FramebufferGLESTest, NewFramebuffer_TakesTheLabelItsAttachmentsShare)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasDebugLabel);
    RenderSurfaceGLES& color = MakeColorTexture(8, 8);
    api.DebugLabel(gl::kTexture, gles::GetGLTexture(color.textureID), 0, "Shadow map");
    const GLuint name = framebuffer->GetFramebufferNameFromColorAttachment(&color);
    char label[64] = {};
    GLsizei length = 0;
    api.GetDebugLabel(gl::kFramebuffer, name, sizeof(label), &length, label);
    EXPECT_STREQ("Shadow map", label);
}

TEST_F(FramebufferGLESTest, PendingSurfaceWithoutSize_TakesTheDefaultSurfaceAndItsViewport)
{
    RenderSurfaceGLES& color = MakeColorTexture(32, 32);
    RenderSurfaceGLES empty = color;
    empty.width = 0;
    framebuffer->Activate(ColorSetup(&empty));
    EXPECT_EQ(&framebuffer->GetDefaultColorSurface(), framebuffer->GetSetup(GfxFramebufferGLES::kPending).color[0]);
    const RectT<int> viewport = framebuffer->GetRequestedViewport();
    EXPECT_EQ(64, viewport.width);
    EXPECT_EQ(64, viewport.height);
    Counts counts(api);
    counts.Count<&ApiGLES::glViewport>();
    framebuffer->Prepare();
    framebuffer->Prepare();
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glViewport>());
    GLint driverViewport[4] = {};
    api.glGetIntegerv(GL_VIEWPORT, driverViewport);
    EXPECT_EQ(64, driverViewport[2]);
}

TEST_F(FramebufferGLESTest, ClearedRenderTexture_ReadsTheClearColour)
{
    RenderSurfaceGLES& color = MakeColorTexture(64, 64);
    framebuffer->Activate(ColorSetup(&color));
    framebuffer->Clear(1, ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F), 1.0F, 0);
    const std::vector<unsigned char> pixels = ReadPixels(0, 0, 64, 64);
    for (size_t index : { (size_t)0, (size_t)2080, (size_t)4095 })
        ExpectPixel(pixels, index, 51, 102, 153, 255);
}

TEST_F(FramebufferGLESTest, DontCareLoadAction_ClearsOnPrepareAndAFullClearReplacesIt)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.clearLoadActionsOnPrepare);
    RenderSurfaceGLES& color = MakeColorTexture(64, 64);
    framebuffer->Activate(ColorSetup(&color));
    framebuffer->Clear(1, ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F), 1.0F, 0);

    // The old contents are not needed: the first Prepare clears to opaque black.
    framebuffer->Activate(GfxFramebufferGLES::kDefault, false);
    color.loadAction = 2;
    framebuffer->Activate(ColorSetup(&color));
    framebuffer->Prepare();
    ExpectPixel(ReadPixels(10, 10, 1, 1), 0, 0, 0, 0, 255);

    // A full-viewport clear right after the switch is the only clear.
    framebuffer->Activate(GfxFramebufferGLES::kDefault, false);
    color.loadAction = 2;
    framebuffer->Activate(ColorSetup(&color));
    Counts counts(api);
    counts.Count<&ApiGLES::glClear>();
    framebuffer->Clear(1, ColorRGBAf(0.0F, 1.0F, 0.0F, 1.0F), 1.0F, 0);
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glClear>());
    ExpectPixel(ReadPixels(10, 10, 1, 1), 0, 0, 255, 0, 255);
}

TEST_F(FramebufferGLESTest, DiscardedContents_AreInvalidatedOnLeaveAndNotLoaded)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasInvalidateFramebuffer);
    RenderSurfaceGLES& color = MakeColorTexture(16, 16);
    RenderSurfaceGLES& other = MakeColorTexture(16, 16);
    framebuffer->Activate(ColorSetup(&color));
    framebuffer->Prepare();
    RenderSurfaceHandle handle(&color);
    framebuffer->DiscardContents(handle);
    EXPECT_EQ(1, color.storeAction);
    EXPECT_EQ(2, color.loadAction);
    RenderSurfaceHandle idle(&other);  // not pending: nothing to invalidate on leave
    framebuffer->DiscardContents(idle);
    EXPECT_EQ(0, other.storeAction);

    Counts counts(api);
    counts.Count<&ApiGLES::glInvalidateFramebuffer>();
    framebuffer->Activate(ColorSetup(&other));
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glInvalidateFramebuffer>());
    EXPECT_EQ(0, color.storeAction);
    framebuffer->Activate(ColorSetup(&color));
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glInvalidateFramebuffer>());
}

TEST_F(FramebufferGLESTest, GenerateMipmapsIfNeeded_OnlyForSurfacesAskingForAutomaticMips)
{
    RenderSurfaceGLES& plain = MakeColorTexture(16, 16);
    RenderSurfaceGLES& mipmapped = MakeColorTexture(16, 16);
    mipmapped.flags = kSurfaceHasMipmaps | kSurfaceAutoGenerateMips;
    plain.flags = kSurfaceHasMipmaps;
    Counts counts(api);
    counts.Count<&ApiGLES::glGenerateMipmap>();
    for (RenderSurfaceGLES* surface : { &plain, &mipmapped })
    {
        surface->loadAction = 2;
        framebuffer->Activate(ColorSetup(surface));
        framebuffer->Prepare();
        framebuffer->GenerateMipmapsIfNeeded();
        EXPECT_EQ(0, surface->loadAction);
    }
    EXPECT_EQ(1, Counts::Calls<&ApiGLES::glGenerateMipmap>());
}

TEST_F(FramebufferGLESTest, ReleasingASurfaceOfTheBoundFramebuffer_DeletesItAndSwitchesToTheDefault)
{
    RecordingGfxDevice device;
    SetRealGfxDevice(&device);
    RenderSurfaceGLES& color = MakeColorTexture(32, 32);
    const GLuint name = framebuffer->Activate(ColorSetup(&color));
    framebuffer->Prepare();
    ASSERT_EQ(name, api.GetFramebufferBinding(gl::kDrawFramebuffer));
    const size_t cached = framebuffer->GetCachedFramebufferCount();
    framebuffer->CleanupFBOMapForTextureID(0);  // texture 0 is nobody's attachment
    EXPECT_EQ(cached, framebuffer->GetCachedFramebufferCount());

    LogCapture log;
    framebuffer->ReleaseFramebuffer(&color, nullptr);
    SetRealGfxDevice(nullptr);
    EXPECT_EQ(cached - 1, framebuffer->GetCachedFramebufferCount());
    EXPECT_EQ(1u, log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(DefaultFBO(), api.GetFramebufferBinding(gl::kDrawFramebuffer));
    EXPECT_EQ(DefaultFBO(), framebuffer->GetCurrentFramebufferName());
    ASSERT_EQ(1u, device.GetCalls().size());
    EXPECT_EQ(RecordingGfxDevice::kDeleteTexture, device.GetCalls()[0].op);
    EXPECT_EQ((double)color.textureID, device.GetCalls()[0].args[0]);

    // A surface no setup holds goes quietly.
    RenderSurfaceGLES& idle = MakeColorTexture(8, 8);
    framebuffer->GetFramebufferNameFromColorAttachment(&idle);
    log.Clear();
    framebuffer->ReleaseFramebuffer(&idle, nullptr);
    EXPECT_EQ(0u, log.Entries().size());
    EXPECT_EQ(cached - 1, framebuffer->GetCachedFramebufferCount());
}

TEST_F(FramebufferGLESTest, SurfaceDestroyedInAnotherContext_LeavesTheCacheWhenThatContextIsCurrentAgain)
{
    RenderSurfaceGLES& color = MakeColorTexture(16, 16);
    egl::Context other = egl::CreateContext(3, static_cast<egl::Context>(GetTestContextGLES().context));
    ASSERT_NE(nullptr, other);
    void* const first = GetTestContextGLES().context;

    GfxContextGLES::Instance& a = contexts.MakeCurrent(api, first);
    a.GetFramebuffer().SetupDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
    a.GetFramebuffer().Activate(ColorSetup(&color));
    const size_t cachedInA = a.GetFramebuffer().GetCachedFramebufferCount();

    ASSERT_TRUE(egl::MakeCurrent(other));
    GfxContextGLES::Instance& b = contexts.MakeCurrent(api, other);
    b.GetFramebuffer().SetupDefaultFramebuffer(nullptr, nullptr, 0xFFFFFFFFu);
    b.GetFramebuffer().ReleaseFramebuffer(&color, &contexts);
    EXPECT_EQ(cachedInA, a.GetFramebuffer().GetCachedFramebufferCount());

    ASSERT_TRUE(egl::MakeCurrent(static_cast<egl::Context>(first)));
    contexts.MakeCurrent(api, first);
    EXPECT_EQ(cachedInA - 1, a.GetFramebuffer().GetCachedFramebufferCount());

    ASSERT_TRUE(egl::MakeCurrent(other));
    contexts.MakeCurrent(api, other);
    b.GetFramebuffer().Invalidate();
    ASSERT_TRUE(egl::MakeCurrent(static_cast<egl::Context>(first)));
    contexts.MakeCurrent(api, first);
    egl::DestroyContext(other);
}
}
