// The Metal device's object, frame, state objects and matrices, and its
// capabilities, on the machine's Vulkan driver.

#include <atomic>

#include "Runtime/GfxDevice/metal/GfxDeviceMetalTestFixture.h"

#include "Runtime/Math/Matrix4x4.h"

namespace
{
    Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetIdentity();
        m[12] = x;
        m[13] = y;
        m[14] = z;
        return m;
    }

    void ExpectMatrixEq(const Matrix4x4f& expected, const Matrix4x4f& actual)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(expected[i], actual[i]) << "element " << i;
    }
}

TEST(GfxDeviceMetalCreation, WithoutAShellDevice_GivesNull_AndLeavesTheCapabilitiesUntouched)
{
    SetTestShellMetal(TestShellMetal());
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.driverName = "untouched";
    caps.maxRenderTargets = 1;
    EXPECT_EQ(nullptr, CreateMetalGfxDevice());
    EXPECT_EQ("untouched", caps.driverName);
    EXPECT_EQ(1, caps.maxRenderTargets);
    caps = saved;
}

TEST_F(GfxDeviceMetalTest, Creation_IsRendererSixteen_AndFillsTheMetalCapabilities)
{
    EXPECT_EQ(kGfxRendererMetal, device->GetRenderer());
    EXPECT_TRUE(device->IsThreadable());
    EXPECT_EQ(1, device->GetPresentMode());
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ("Metal", caps.driverName);
    EXPECT_EQ("Metal", caps.versionString);
    EXPECT_EQ("Apple", caps.vendorName);
    EXPECT_FALSE(caps.deviceName.empty());
    EXPECT_EQ(30, caps.shaderLevel);
    EXPECT_EQ(134u, caps.defaultStreamChannelMask);
    // Four although a setup carries eight colour surfaces.
    EXPECT_EQ(4, caps.maxRenderTargets);
    EXPECT_EQ(4096, caps.maxRenderTextureSize);
    EXPECT_EQ(16, caps.maxTexUnits);
    EXPECT_EQ(kNPOTFull, caps.npotRenderTextures);
    EXPECT_FALSE(caps.hasNonFullscreenClear);
    EXPECT_FALSE(caps.hasGPUSkinning);
    EXPECT_FALSE(caps.usesRGBMLightmaps);
    EXPECT_TRUE(caps.usesTiledGPU);
    EXPECT_FALSE(caps.hasMultiSampleAutoResolve);
    EXPECT_FALSE(caps.msaaViaRenderTexture);
}

TEST(GfxDeviceMetalCaps, VideoMemory_IsAQuarterOfThePowerOfTwoAbovePhysicalMemory)
{
    struct Case { int physicalMB; float videoMB; };
    const Case cases[] = { { 1024, 256.0F }, { 2000, 512.0F } };
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    for (const Case& c : cases)
    {
        static int s_Physical;
        s_Physical = c.physicalMB;
        SetGraphicsCapsPhysicalMemoryQuery([] { return s_Physical; });
        caps.InitMetal();
        EXPECT_FLOAT_EQ(c.videoMB, caps.videoMemoryMB) << c.physicalMB << " MB";
    }
    SetGraphicsCapsPhysicalMemoryQuery(nullptr);
    caps = saved;
}

TEST(GfxDeviceMetalCaps, FormatLists_SetTheirEntries_AndKeepTheRest)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps = GraphicsCaps();
    caps.InitMetal();
    for (int format : { 14, 20, 30, 33, 41, 47 })
        EXPECT_TRUE(caps.supportsTextureFormat[format]) << format;
    for (int format : { 9, 10, 11, 12, 34, 36, 48, 59 })
        EXPECT_FALSE(caps.supportsTextureFormat[format]) << format;
    EXPECT_TRUE(caps.supportsTextureFormat[4]);  // the constructor's default
    for (int format : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 19 })
        EXPECT_TRUE(caps.supportsRenderTextureFormat[format]) << format;
    for (int format : { 10, 20, 21 })
        EXPECT_FALSE(caps.supportsRenderTextureFormat[format]) << format;
    caps = saved;
}

TEST_F(GfxDeviceMetalTest, BeginFrame_TwiceInOneFrame_RefreshesTheBackBufferOnce)
{
    const int before = GetShellPlayerState().frameRenderingStarts;
    BeginFrame();
    device->BeginFrame();
    EXPECT_EQ(before + 1, GetShellPlayerState().frameRenderingStarts);
    // The back-buffer records hold the shell's textures.
    EXPECT_EQ(shellColor.texture, metal::g_BackBufferColorSurface.texture);
    EXPECT_EQ(shellDepth.texture2, metal::g_BackBufferDepthSurface.texture2);
    EndFrame();
    BeginFrame();
    EXPECT_EQ(before + 2, GetShellPlayerState().frameRenderingStarts);
}

TEST_F(GfxDeviceMetalTest, Frame_ClearsTheBackBuffer_AndPublishesTheCompletedFrame)
{
    const int presents = GetShellContextRecord().presentCalls;
    BeginFrame();
    device->Clear(7, ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F), 1.0F, 0);
    const int frame = metal::g_FrameCounter.load();
    EndFrame();
    EXPECT_EQ(presents + 1, GetShellContextRecord().presentCalls);
    const metaltest::Rgba pixel = BackBufferPixel(10, 20);
    EXPECT_EQ(51, pixel.r);
    EXPECT_EQ(102, pixel.g);
    EXPECT_EQ(153, pixel.b);
    EXPECT_EQ(255, pixel.a);
    // The handler ran on the completion thread before the wait returned.
    EXPECT_EQ(frame, metal::g_SafeFrame.load(std::memory_order_acquire));
}

TEST_F(GfxDeviceMetalTest, PrepareEndFrame_WithoutACommandBuffer_GivesNull)
{
    BeginFrame();
    EndFrame();
    const int safe = metal::g_SafeFrame.load();
    EXPECT_EQ(nullptr, metal::g_CurrentCommandBuffer);
    EXPECT_EQ(nullptr, metal::PrepareEndFrame());
    EXPECT_EQ(nullptr, ZuvevCurrentMTLCommandBuffer());
    EXPECT_EQ(safe, metal::g_SafeFrame.load());
}

// A frame the shell committed and nobody waited for is done, handlers and
// all, once the device is gone: its handlers may reach what the device owned.
TEST_F(GfxDeviceMetalTest, Destruction_WaitsForTheFramesInFlight)
{
    BeginFrame();
    device->EndFrame();
    device->PresentFrame();
    mtl::CommandBuffer* buffer = metal::PrepareEndFrame();
    ASSERT_NE(nullptr, buffer);
    std::atomic<bool> handled{ false };
    buffer->addCompletedHandler([&handled](mtl::CommandBuffer*) { handled = true; });
    buffer->commit();
    DestroyDevice();
    EXPECT_TRUE(handled.load());
}

TEST_F(GfxDeviceMetalTest, StateObjects_AreInternedByValue)
{
    GfxBlendState blend = {};
    blend.renderTargetWriteMask = 15;
    blend.srcBlend = 1;
    GfxBlendState other = blend;
    other.renderTargetWriteMask = 7;
    EXPECT_EQ(device->CreateBlendState(blend), device->CreateBlendState(blend));
    EXPECT_NE(device->CreateBlendState(blend), device->CreateBlendState(other));
    GfxRasterState raster = {};
    raster.cullMode = kCullBack;
    EXPECT_EQ(device->CreateRasterState(raster), device->CreateRasterState(raster));
}

TEST_F(GfxDeviceMetalTest, SetStencilState_MarksDirtyOnlyForAnotherStateOrReference)
{
    GfxStencilState stencil = {};
    stencil.stencilEnable = true;
    const DeviceStencilState* state = device->CreateStencilState(stencil);
    MakeColorPrograms();
    BeginFrame();
    GfxBuffer* triangle = MakePositions(FullScreenTriangle());
    device->SetStencilState(state, 3);
    SetShaders();
    DrawTriangles(triangle, 3);
    EXPECT_FALSE(device->IsDepthStencilStateDirty());
    device->SetStencilState(state, 3);
    EXPECT_FALSE(device->IsDepthStencilStateDirty());
    device->SetStencilState(state, 4);
    EXPECT_TRUE(device->IsDepthStencilStateDirty());
    EndFrame();
}

TEST_F(GfxDeviceMetalTest, Matrices_ViewResetsWorld_ProjectionWaitsForTheNextView)
{
    const Matrix4x4f view = Translation(1, 2, 3);
    device->SetWorldMatrix(Translation(5, 0, 0));
    device->SetViewMatrix(view);
    ExpectMatrixEq(Matrix4x4f::identity, device->GetWorldMatrix());
    ExpectMatrixEq(view, device->GetWorldViewMatrix());

    const Matrix4x4f viewProjection = device->GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj);
    Matrix4x4f projection = Translation(0, 0, 0);
    projection[0] = 2.0F;
    device->SetProjectionMatrix(projection);
    ExpectMatrixEq(projection, device->GetProjectionMatrix());
    ExpectMatrixEq(viewProjection, device->GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj));
    device->SetViewMatrix(view);
    ExpectMatrixEq(device->GetDeviceProjectionMatrix() * view, device->GetBuiltinParamValues().GetMatrixParam(kShaderMatViewProj));
    // Clip depth from [-w, w] to [0, w].
    EXPECT_FLOAT_EQ(0.5F, device->GetDeviceProjectionMatrix()[10]);
    EXPECT_FLOAT_EQ(0.5F, device->GetDeviceProjectionMatrix()[14]);
}
