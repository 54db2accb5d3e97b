// The Metal device's render passes: the setup, the pass actions, slices and
// mips, viewport, scissor and the back buffer's flip, seen in the call
// journal and in the pixels.

#include "Runtime/GfxDevice/metal/GfxDeviceMetalTestFixture.h"

#include <algorithm>

namespace
{
    GfxRenderTargetSetup SetupOf(RenderSurfaceHandle color, RenderSurfaceHandle depth)
    {
        GfxRenderTargetSetup setup = {};
        setup.color[0] = color.object;
        setup.depth = depth.object;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        return setup;
    }

}

class RenderPassMetalTest : public GfxDeviceMetalTest
{
protected:
    RenderSurfaceHandle Color(int size, int samples = 1, TextureDimension dim = kTexDim2D, unsigned flags = 0)
    {
        RenderSurfaceHandle handle = device->CreateRenderColorSurface(device->CreateTextureID(), size, size, samples, 1, dim, kRTFormatARGB32, flags);
        m_Surfaces.push_back(handle);
        return handle;
    }
    RenderSurfaceHandle Depth(int size, int samples = 1, DepthBufferFormat format = kDepthFormat24)
    {
        RenderSurfaceHandle handle = device->CreateRenderDepthSurface(0, size, size, samples, kTexDim2D, format, 0);
        m_Surfaces.push_back(handle);
        return handle;
    }
    void TearDown() override
    {
        if (device != nullptr)
        {
            if (metal::g_CurrentCommandBuffer != nullptr)
                EndFrame();
            for (RenderSurfaceHandle& surface : m_Surfaces)
                device->DestroyRenderSurface(surface);
        }
        GfxDeviceMetalTest::TearDown();
    }

    std::vector<RenderSurfaceHandle> m_Surfaces;
};

TEST_F(RenderPassMetalTest, SetRenderTargets_DifferingOnlyInActions_IsIgnored)
{
    RenderSurfaceHandle color = Color(32), depth = Depth(32);
    BeginFrame();
    const int changes = device->GetFrameStats().m_StateChanges[0];
    GfxRenderTargetSetup first = SetupOf(color, depth);
    first.colorLoadAction[0] = 2;
    device->SetRenderTargets(first);
    GfxRenderTargetSetup second = first;
    second.colorLoadAction[0] = 0;
    device->SetRenderTargets(second);
    EXPECT_EQ(changes + 1, device->GetFrameStats().m_StateChanges[0]);
    mtl::testing::MetalJournal journal;
    device->Clear(2, ColorRGBAf(), 1.0F, 0);
    EXPECT_EQ(1u, journal.Lines("colorAttachment 0 load 0 store 1").size()) << "the first setup's don't-care load";
    EndFrame();
}

TEST_F(RenderPassMetalTest, DepthOnlyClear_OfAMultisampledSetup_LoadsAndResolvesColour_ClearsDepthWithoutStoring)
{
    RenderSurfaceHandle color = Color(32, 4), depth = Depth(32, 4);
    ASSERT_NE(nullptr, metal::SecondTexture(color.object)) << "a resolve texture";
    EXPECT_EQ(4u, metal::MainTexture(color.object)->sampleCount());
    BeginFrame();
    device->SetRenderTargets(SetupOf(color, depth));
    mtl::testing::MetalJournal journal;
    device->Clear(2, ColorRGBAf(), 1.0F, 0);
    EXPECT_EQ(1u, journal.Lines("colorAttachment 0 load 1 store 2").size());
    EXPECT_EQ(1u, journal.Lines("depthAttachment load 2 store 0").size());
    EndFrame();
}

TEST_F(RenderPassMetalTest, CubeFace_GivesTheSliceClampedToTheFaces)
{
    RenderSurfaceHandle cube = Color(16, 1, kTexDimCube);
    ASSERT_EQ(mtl::TextureTypeCube, metal::MainTexture(cube.object)->textureType());
    struct Case { int face; const char* line; };
    const Case cases[] = { { 7, "colorAttachment 0 load 2 store 1 level 0 slice 5" }, { -1, "colorAttachment 0 load 2 store 1 level 0 slice 0" },
                           { 3, "colorAttachment 0 load 2 store 1 level 0 slice 3" } };
    BeginFrame();
    for (const Case& c : cases)
    {
        GfxRenderTargetSetup setup = SetupOf(cube, RenderSurfaceHandle());
        setup.cubemapFace = c.face;
        device->SetRenderTargets(setup);
        mtl::testing::MetalJournal journal;
        device->Clear(1, ColorRGBAf(), 1.0F, 0);
        EXPECT_EQ(1u, journal.Lines(c.line).size()) << "face " << c.face;
    }
    EndFrame();
}

TEST_F(RenderPassMetalTest, EndOfPass_GeneratesMipsOfColourSurfaceZeroOnly)
{
    const unsigned autoMips = kSurfaceMetalHasMipmaps | kSurfaceMetalAutoGenerateMips;
    RenderSurfaceHandle first = Color(16, 1, kTexDim2D, autoMips), second = Color(16, 1, kTexDim2D, autoMips);
    EXPECT_EQ(5u, metal::MainTexture(first.object)->mipmapLevelCount());
    BeginFrame();
    GfxRenderTargetSetup setup = SetupOf(first, RenderSurfaceHandle());
    setup.color[1] = second.object;
    setup.colorCount = 2;
    device->SetRenderTargets(setup);
    mtl::testing::MetalJournal journal;
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    device->SetRenderTargets(SetupOf(RenderSurfaceHandle(&metal::g_BackBufferColorSurface), RenderSurfaceHandle(&metal::g_BackBufferDepthSurface)));
    EXPECT_EQ(1u, journal.Lines("generateMipmapsForTexture").size());
    EndFrame();
    // BGRA: the smallest level is the cleared red.
    uint8_t smallest[4] = {};
    metal::MainTexture(first.object)->getBytes(smallest, 4, mtl::Region{ {}, { 1, 1, 1 } }, 4);
    EXPECT_EQ(0, smallest[0]);
    EXPECT_EQ(255, smallest[2]);
}

TEST_F(RenderPassMetalTest, Viewport_AppliesAtTheNextPass_FlippedOnlyOnTheBackBuffer)
{
    RenderSurfaceHandle color = Color(32);
    BeginFrame();
    {
        mtl::testing::MetalJournal journal;
        device->SetViewport(RectT<int>(0, 0, 32, 16));
        EXPECT_TRUE(journal.Lines("setViewport").empty()) << "no pass is open";
        device->Clear(1, ColorRGBAf(), 1.0F, 0);
        EXPECT_EQ("setViewport 0 48 32 16 0 1", journal.Lines("setViewport").back());
    }
    {
        device->SetRenderTargets(SetupOf(color, RenderSurfaceHandle()));
        mtl::testing::MetalJournal journal;
        device->Clear(1, ColorRGBAf(), 1.0F, 0);
        EXPECT_EQ("setViewport 0 0 32 32 0 1", journal.Lines("setViewport").back()) << "a new target starts whole";
        device->SetViewport(RectT<int>(0, 0, 32, 16));
        EXPECT_EQ("setViewport 0 0 32 16 0 1", journal.Lines("setViewport").back()) << "an open pass takes it at once";
    }
    EXPECT_EQ(RectT<int>(0, 0, 32, 16), device->GetViewport());
    EndFrame();
}

TEST_F(RenderPassMetalTest, Scissor_IsClampedToTheAttachment)
{
    BeginFrame();
    device->Clear(1, ColorRGBAf(), 1.0F, 0);
    mtl::testing::MetalJournal journal;
    device->SetScissorRect(RectT<int>(-10, -20, 1000, 1000));
    device->SetScissorRect(RectT<int>(60, 0, 10, 10));
    EXPECT_EQ((std::vector<std::string>{ "setScissorRect 0 0 64 64", "setScissorRect 60 54 4 10" }), journal.Lines("setScissorRect"));
    EXPECT_FALSE(device->IsScissorEnabled());
    EndFrame();
}

TEST_F(RenderPassMetalTest, DrawAfterPresent_OpensOnTheBackBuffer)
{
    RenderSurfaceHandle color = Color(32);
    MakeColorPrograms();
    GfxBuffer* triangle = MakePositions(FullScreenTriangle());
    BeginFrame();
    device->Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    device->SetRenderTargets(SetupOf(color, RenderSurfaceHandle()));
    device->Clear(1, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    device->PresentFrame();
    EXPECT_EQ(metal::kFBOFinished, metal::g_ZuvevFBOState);
    mtl::testing::MetalJournal journal;
    SetColor(0, 1, 0, 1);
    SetShaders();
    DrawTriangles(triangle, 3);
    EXPECT_EQ((std::vector<std::string>{ "renderCommandEncoderWithDescriptor 64 64" }), journal.Lines("renderCommandEncoderWithDescriptor"));
    EndFrame();
    const metaltest::Rgba pixel = BackBufferPixel(5, 5);
    EXPECT_EQ(0, pixel.r);
    EXPECT_EQ(255, pixel.g);
}

TEST_F(RenderPassMetalTest, Clear_CoversTheWholeTargetWhateverTheViewport)
{
    BeginFrame();
    device->SetViewport(RectT<int>(0, 0, 8, 8));
    device->Clear(1, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    EndFrame();
    EXPECT_EQ(255, BackBufferPixel(63, 63).r);
    EXPECT_EQ(255, BackBufferPixel(0, 0).r);
}
