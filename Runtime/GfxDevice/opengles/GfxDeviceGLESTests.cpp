#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include <thread>

#include "Platform/Device/ShellContextGLES.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

// ---------------------------------------------------------------- creation

TEST_F(GfxDeviceGLESTest, Create_FollowsTheShellSelection_AndAnnouncesTheVersion)
{
    struct Case
    {
        int selected;
        int level;
        int renderer;
        const char* announced;
    };
    const Case cases[] = {
        { 3, kGfxLevelES3, kGfxRendererOpenGLES3x, "OPENGL LOG: Creating OpenGL ES 3.2 graphics device\n" },
        { 2, kGfxLevelES2, kGfxRendererOpenGLES20, "OPENGL LOG: Creating OpenGL ES 2.0 graphics device\n" },
        { 5, kGfxLevelES31AEP, kGfxRendererOpenGLES3x, "OPENGL LOG: Creating OpenGL ES 3.2 graphics device\n" },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        Create(c.selected, kGfxLevelES31AEP);
        EXPECT_EQ(c.level, device->GetDeviceLevel()) << "selection " << c.selected;
        EXPECT_EQ(c.renderer, (int)device->GetRenderer()) << "selection " << c.selected;
        EXPECT_TRUE(log.Contains(c.announced)) << log.Text();
        EXPECT_TRUE(device->IsThreadable());
        EXPECT_EQ(1, device->GetPresentMode());
        EXPECT_EQ(&device->GetApi(), gGL);
        EXPECT_EQ(&device->GetState(), g_DeviceStateGLES);
    }
}

TEST_F(GfxDeviceGLESTest, Create_ALevelOtherThanTheExtensionPack_IsUsedAsGiven)
{
    Create(5, kGfxLevelES3);
    EXPECT_EQ(kGfxLevelES3, device->GetDeviceLevel());
}

TEST_F(GfxDeviceGLESTest, DisplaysAndHDRFormat)
{
    for (unsigned display : { 0u, 1u, 7u })
        EXPECT_FALSE(device->SetDisplayTarget(display)) << display;
    EXPECT_EQ(2, (int)device->GetDefaultHDRRTFormat());

    SetupArgv(2, kNoExtensionArgs);
    Create(2, kGfxLevelES31AEP);
    ASSERT_FALSE(GetGraphicsCaps().supportsRenderTextureFormat[2]);
    EXPECT_EQ(device->GetDefaultRTFormat(), device->GetDefaultHDRRTFormat());
}

// ---------------------------------------------------------------- frame

TEST_F(GfxDeviceGLESTest, Frame_ClearRedThenPresent_DefaultFramebufferReadsRed_OnePresent)
{
    const int presents = GetShellContextRecord().presentCalls;
    device->BeginFrame();
    EXPECT_TRUE(device->IsInsideFrame());
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    device->EndFrame();
    EXPECT_FALSE(device->IsInsideFrame());
    device->PresentFrame();

    EXPECT_EQ(presents + 1, GetShellContextRecord().presentCalls);
    const std::vector<unsigned char> pixels = ReadDefault(0, 0, 64, 64);
    for (size_t i : { (size_t)0, (size_t)63, (size_t)64 * 64 - 1 })
    {
        EXPECT_EQ(255, pixels[i * 4 + 0]) << i;
        EXPECT_EQ(0, pixels[i * 4 + 1]) << i;
        EXPECT_EQ(0, pixels[i * 4 + 2]) << i;
    }
}

TEST_F(GfxDeviceGLESTest, EndFrame_AdvancesTheBufferPool_InvalidatesOnlyWithTheCapability)
{
    for (bool invalidate : { true, false })
    {
        GetGraphicsCaps().gles.hasInvalidateFramebuffer = invalidate;
        CountingTableGLES counts(device->GetApi());
        counts.Count<&ApiGLES::glInvalidateFramebuffer>();
        const uint32_t frame = GetBufferManagerGLES()->GetFrame();
        device->BeginFrame();
        device->EndFrame();
        EXPECT_EQ(frame + 1, GetBufferManagerGLES()->GetFrame()) << invalidate;
        EXPECT_EQ(invalidate ? 1 : 0, CountingTableGLES::Calls<&ApiGLES::glInvalidateFramebuffer>()) << invalidate;
    }
}

TEST_F(GfxDeviceGLESTest, InvalidateState_KeepsTheMatrices_MarksThemDirty)
{
    device->SetProjectionMatrix(Translation(0, 0, 3));
    device->SetViewMatrix(Translation(0, 2, 0));
    device->SetWorldMatrix(Translation(1, 0, 0));
    device->GetWorldViewMatrix();
    device->InvalidateState();
    EXPECT_TRUE(SameMatrix(Translation(1, 0, 0), device->GetWorldMatrix()));
    EXPECT_TRUE(SameMatrix(Translation(0, 2, 0), device->GetViewMatrix()));
    EXPECT_TRUE(SameMatrix(Translation(0, 0, 3), device->GetProjectionMatrix()));
    EXPECT_EQ(7u, device->GetMatrixDirtyFlags());
}

TEST_F(GfxDeviceGLESTest, AfterPluginRender_GLBackAtTheDefaults_NextStatesReachGL)
{
    ApiGLES& api = device->GetApi();
    const DeviceBlendState* additive = device->CreateBlendState(Blend(15, kOne, kOne, kAdd));
    device->SetBlendState(additive);
    // What a plug-in may leave behind, behind the cache's back.
    api.glEnable(GL_BLEND);
    api.glEnable(GL_SCISSOR_TEST);
    api.glEnable(GL_DEPTH_TEST);
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    api.glBindTexture(GL_TEXTURE_2D, texture);
    api.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

    device->AfterPluginRender();
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_FALSE(IsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
    GLint bound = -1;
    api.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(0, bound);
    GLboolean mask[4] = {};
    GetBooleans(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);

    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glEnable>();
    counts.Count<&ApiGLES::glBlendFuncSeparate>();
    device->SetBlendState(additive);
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glEnable>());
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glBlendFuncSeparate>());
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    api.glDeleteTextures(1, &texture);
}

TEST_F(GfxDeviceGLESTest, SetActiveContext_SameContext_DropsCachedStateAndRebuildsTheDefaultRecords)
{
    device->SetBlendState(device->CreateBlendState(Blend(15, kOne, kOne, kAdd)));
    const DeviceBlendStateGLES* opaque = gles::CreateBlendState(device->GetState(), gles::MakeOpaqueBlendDesc());
    ASSERT_NE(opaque, device->GetState().blendState);
    RenderSurfaceGLES& defaultColor = device->GetFramebuffer().GetDefaultColorSurface();
    defaultColor.loadAction = 2;

    device->SetActiveContext(device->GetContext().GetCurrentContext());
    EXPECT_EQ(opaque, device->GetState().blendState);
    EXPECT_FALSE(IsEnabled(GL_BLEND));
    EXPECT_EQ(0, defaultColor.loadAction) << "the default surfaces were reset";
    EXPECT_EQ(&defaultColor, device->GetBackBufferColorSurface().object);
    EXPECT_EQ(&device->GetFramebuffer().GetDefaultDepthSurface(), device->GetBackBufferDepthSurface().object);
}

TEST_F(GfxDeviceGLESTest, HandleInvalidState_UnusableContext_ChangesNothing)
{
    const DeviceBlendState* additive = device->CreateBlendState(Blend(15, kOne, kOne, kAdd));
    device->SetBlendState(additive);
    device->SetWorldMatrix(Translation(1, 0, 0));
    device->GetWorldViewMatrix();
    ContextGLES::SetInvalidStateForTests(true, true);
    LogCapture log;
    EXPECT_FALSE(device->IsValidState());
    EXPECT_FALSE(device->HandleInvalidState());
    EXPECT_EQ(reinterpret_cast<const DeviceBlendStateGLES*>(additive), device->GetState().blendState);
    EXPECT_EQ(0u, device->GetMatrixDirtyFlags() & 3);
    EXPECT_FALSE(log.Contains("Cannot reload shaders")) << "no reload";
}

TEST_F(GfxDeviceGLESTest, HandleInvalidState_ReloadNeeded_ForgetsBuffersRemakesVBOReloadsAndInvalidates)
{
    device->SetBlendState(device->CreateBlendState(Blend(15, kOne, kOne, kAdd)));
    device->GetDynamicVBO();
    BufferManagerGLES& buffers = *GetBufferManagerGLES();
    buffers.ReleaseBuffer(buffers.AcquireBuffer(256, 0, false));
    ASSERT_EQ(1u, buffers.GetPendingCount() + buffers.GetPooledCount());

    ContextGLES::SetInvalidStateForTests(false, true);
    LogCapture log;
    EXPECT_TRUE(device->HandleInvalidState());
    EXPECT_EQ(0u, buffers.GetPendingCount() + buffers.GetPooledCount());
    EXPECT_TRUE(log.Contains("Cannot reload shaders on this platform")) << "the common reload ran with all kinds";
    EXPECT_EQ(gles::CreateBlendState(device->GetState(), gles::MakeOpaqueBlendDesc()), device->GetState().blendState);
    EXPECT_EQ(7u, device->GetMatrixDirtyFlags());

    // The next frame still draws into the default framebuffer.
    device->BeginFrame();
    device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    device->EndFrame();
    EXPECT_EQ(255, ReadDefault(5, 5, 1, 1)[2]);
}

TEST_F(GfxDeviceGLESTest, HandleInvalidState_ReloadNeeded_GivesUniformBlocksNewBuffersThatTheNextDrawFills)
{
    ApiGLES& api = device->GetApi();
    ConstantBuffersGLES& blocks = device->GetState().constantBuffers;
    const int kName = 7, kSize = 64;
    device->SetConstantBufferInfo(kName, kSize);
    const int block = blocks.FindAndBindCB(kName, 2, kSize);
    ASSERT_EQ(0, block);
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = (float)i;
    blocks.SetCBConstant(block, 0, values, sizeof(values));
    device->BeforeDrawCall();
    const GLuint lost = blocks.GetBufferName(block);

    ContextGLES::SetInvalidStateForTests(false, true);
    LogCapture log;
    ASSERT_TRUE(device->HandleInvalidState());
    const GLuint fresh = blocks.GetBufferName(block);
    EXPECT_NE(lost, fresh) << "the lost context's name is not bound again";
    auto isBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(gles::GetProcAddress("glIsBuffer"));
    EXPECT_TRUE(isBuffer(lost)) << "nor deleted: in a new context it may name another object";
    EXPECT_TRUE(blocks.IsDirty(block));

    device->BeforeDrawCall();
    GLint bound = 0;
    api.glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 2, &bound);
    EXPECT_EQ((GLint)fresh, bound);
    const void* mapped = api.MapBuffer(fresh, gl::kCopyReadBuffer, 0, kSize, GL_MAP_READ_BIT);
    ASSERT_NE(nullptr, mapped);
    EXPECT_EQ(0, std::memcmp(mapped, values, sizeof(values))) << "the CPU copy uploaded into the new buffer";
    api.UnmapBuffer(fresh, gl::kCopyReadBuffer);
    GLuint stale = lost;
    api.glDeleteBuffers(1, &stale);  // the test context was never really lost
}

TEST_F(GfxDeviceGLESTest, HandleInvalidState_UsableContext_InvalidatesWithoutReload)
{
    device->SetBlendState(device->CreateBlendState(Blend(15, kOne, kOne, kAdd)));
    LogCapture log;
    EXPECT_TRUE(device->HandleInvalidState());
    EXPECT_FALSE(log.Contains("Cannot reload shaders"));
    EXPECT_FALSE(IsEnabled(GL_BLEND));
}

// ---------------------------------------------------------------- thread ownership

TEST_F(GfxDeviceGLESTest, ThreadOwnership_MovesTheContextToAnotherThreadThatDrawsWithIt_AndBack)
{
    const ZuvevEAGLContext context = gl::GetCurrentContext();
    ASSERT_NE(nullptr, context);
    device->ReleaseThreadOwnership();
    EXPECT_EQ(nullptr, gl::GetCurrentContext()) << "released from the main thread";

    ZuvevEAGLContext onWorker = nullptr;
    std::vector<unsigned char> pixels;
    std::thread worker([&]() {
        device->AcquireThreadOwnership();
        onWorker = gl::GetCurrentContext();
        device->BeginFrame();
        device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
        device->EndFrame();
        pixels = ReadDefault(0, 0, 4, 4);
        device->ReleaseThreadOwnership();
    });
    worker.join();
    device->AcquireThreadOwnership();

    EXPECT_EQ(context, onWorker);
    EXPECT_EQ(context, gl::GetCurrentContext()) << "back on the main thread";
    ASSERT_EQ(64u, pixels.size());
    EXPECT_EQ(0, pixels[0]);
    EXPECT_EQ(255, pixels[1]) << "the worker cleared through the device";
    EXPECT_EQ(255, ReadDefault(0, 0, 1, 1)[1]) << "its commands were submitted when it let go";
}
