#include <gtest/gtest.h>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientDeviceObjects.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    GfxBlendState AlphaBlend()
    {
        GfxBlendState state = ClientDeviceRenderStates::MakeFastBlendDesc(15);
        state.srcBlend = 5;
        state.dstBlend = 10;
        return state;
    }
}

TEST(ClientDeviceRenderStates, FastStates_AreMadeOnTheRealDeviceRasterThenDepthThenBlend)
{
    RecordingGfxDevice real;
    ClientDeviceRenderStates states;
    states.CreateFastStates(real);

    std::vector<RecordingGfxDevice::Op> order;
    for (const RecordingGfxDevice::Call& call : real.GetCalls())
        if (order.empty() || order.back() != call.op)
            order.push_back(call.op);
    const std::vector<RecordingGfxDevice::Op> expected = { RecordingGfxDevice::kCreateRasterState, RecordingGfxDevice::kCreateDepthState,
                                                           RecordingGfxDevice::kCreateBlendState };
    EXPECT_EQ(expected, order);
    EXPECT_EQ(3, real.GetCallCount(RecordingGfxDevice::kCreateRasterState));
    EXPECT_EQ(18, real.GetCallCount(RecordingGfxDevice::kCreateDepthState));
    EXPECT_EQ(16, real.GetCallCount(RecordingGfxDevice::kCreateBlendState));
    EXPECT_EQ(7u, states.GetFastBlendState(7).sourceState.renderTargetWriteMask);
    EXPECT_EQ(1, states.GetFastBlendState(7).sourceState.srcBlend);
    EXPECT_TRUE(states.GetFastDepthState(13).sourceState.depthWrite);
    EXPECT_EQ(4, states.GetFastDepthState(13).sourceState.depthFunc);
    // Each made from its own entry's description, in table order.
    const std::vector<RecordingGfxDevice::Call> rasters = real.GetCalls(RecordingGfxDevice::kCreateRasterState);
    for (int i = 0; i < ClientDeviceRenderStates::kFastRasterCount; ++i)
        EXPECT_EQ((double)reinterpret_cast<uintptr_t>(&states.GetFastRasterState(i).sourceState), rasters[i].args[0]);
}

TEST(ClientDeviceRenderStates, BlendState_DefaultMaskIsFastAndOtherDescriptionsAreCachedOnce)
{
    ClientDeviceRenderStates states;
    bool isNew = true;
    EXPECT_EQ(&states.GetFastBlendState(7), states.GetBlendState(ClientDeviceRenderStates::MakeFastBlendDesc(7), isNew));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(0u, states.GetCachedCount());

    ClientDeviceBlendState* first = states.GetBlendState(AlphaBlend(), isNew);
    EXPECT_TRUE(isNew);
    // Equal fields, different padding: the same entry.
    GfxBlendState padded;
    memset(&padded, 0xAB, sizeof(padded));
    padded.renderTargetWriteMask = 15;
    padded.srcBlend = 5;
    padded.dstBlend = 10;
    padded.srcBlendAlpha = 1;
    padded.dstBlendAlpha = 0;
    padded.blendOp = 0;
    padded.blendOpAlpha = 0;
    padded.alphaToMask = false;
    ClientDeviceBlendState* second = states.GetBlendState(padded, isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1u, states.GetCachedCount());
    EXPECT_EQ(5, first->sourceState.srcBlend);
}

TEST(ClientDeviceRenderStates, RasterAndDepthStates_UseTheFastTablesWithinTheirRange)
{
    ClientDeviceRenderStates states;
    bool isNew = true;
    GfxRasterState raster = ClientDeviceRenderStates::MakeFastRasterDesc(1);
    EXPECT_EQ(&states.GetFastRasterState(1), states.GetRasterState(raster, isNew));
    EXPECT_FALSE(isNew);

    raster.depthBias = 1;
    ClientDeviceRasterState* biased = states.GetRasterState(raster, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(biased, states.GetRasterState(raster, isNew));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(1, biased->sourceState.depthBias);

    for (int index = 0; index < ClientDeviceRenderStates::kFastDepthCount; ++index)
    {
        EXPECT_EQ(&states.GetFastDepthState(index), states.GetDepthState(ClientDeviceRenderStates::MakeFastDepthDesc(index), isNew));
        EXPECT_FALSE(isNew);
    }
    // A compare function past the table goes to the cache, not past the table.
    GfxDepthState outOfRange = { true, 9 };
    states.GetDepthState(outOfRange, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(2u, states.GetCachedCount());
}

TEST(ClientDeviceRenderStates, StencilStates_AlwaysGoThroughTheCache)
{
    ClientDeviceRenderStates states;
    GfxStencilState stencil = {};
    stencil.stencilEnable = true;
    stencil.readMask = 0xFF;
    bool isNew = false;
    ClientDeviceStencilState* entry = states.GetStencilState(stencil, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(entry, states.GetStencilState(stencil, isNew));
    EXPECT_FALSE(isNew);
}

TEST(ThreadedBuffer, Staging_WholeBufferForZeroOffsetAndSizeAndFreedAfterwards)
{
    ThreadedBuffer buffer(kGfxBufferTargetVertex);
    buffer.m_BufferSize = 96;
    uint8_t* whole = static_cast<uint8_t*>(buffer.BeginStaging(0, 0));
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(whole) % 32);
    EXPECT_EQ(96u, buffer.m_StagingSize);
    memset(whole, 1, 96);
    buffer.FreeStaging();
    EXPECT_EQ(nullptr, buffer.m_Staging);
    EXPECT_EQ(0u, buffer.m_StagingSize);

    ASSERT_NE(nullptr, buffer.BeginStaging(16, 8));
    EXPECT_EQ(16u, buffer.m_StagingOffset);
    EXPECT_EQ(8u, buffer.m_StagingSize);
    // The destructor frees what is still staged (LeakSanitizer checks).
}

TEST(ThreadedVertexDeclarationCache, SameChannels_GiveTheSameDeclarationWithoutARealOne)
{
    ThreadedVertexDeclarationCache cache;
    VertexChannelsInfo positions;
    positions.channels[kShaderChannelVertex].dimension = 3;
    VertexChannelsInfo withColor = positions;
    withColor.channels[kShaderChannelColor].dimension = 4;
    withColor.channels[kShaderChannelColor].offset = 12;

    ThreadedVertexDeclaration* first = static_cast<ThreadedVertexDeclaration*>(cache.GetVertexDecl(positions));
    EXPECT_EQ(first, cache.GetVertexDecl(positions));
    EXPECT_NE(first, cache.GetVertexDecl(withColor));
    EXPECT_EQ(nullptr, first->m_RealDecl);
    EXPECT_FALSE(first->m_Created);
}

TEST(ClientDeviceRenderSurface, CopyDesc_KeepsTheDestinationsRealSurfaceAndTakesTheRest)
{
    ClientDeviceRenderSurface* source = AllocClientRenderSurface(true);
    ClientDeviceRenderSurface* destination = AllocClientRenderSurface(false);
    EXPECT_EQ(1, source->samples);
    EXPECT_EQ(2, source->dim);
    EXPECT_EQ(1, source->colorSurface);
    EXPECT_EQ(0, destination->colorSurface);
    EXPECT_EQ(nullptr, destination->internalHandle);

    RenderSurfaceBase realSource = {};
    RenderSurfaceBase realDestination = {};
    source->internalHandle = &realSource;
    destination->internalHandle = &realDestination;
    source->width = 128;
    source->height = 64;
    source->textureID = 9;
    source->state = kClientSurfaceDrawn;
    CopyClientRenderSurfaceDesc(*destination, *source);

    EXPECT_EQ(&realDestination, destination->internalHandle);
    EXPECT_EQ(128, destination->width);
    EXPECT_EQ(64, destination->height);
    EXPECT_EQ(9, destination->textureID);
    EXPECT_EQ(1, destination->colorSurface);
    EXPECT_EQ((int)kClientSurfaceDrawn, destination->state);
    FreeClientRenderSurface(source);
    FreeClientRenderSurface(destination);
}

namespace
{
    struct Surfaces
    {
        ClientDeviceRenderSurface* color = AllocClientRenderSurface(true);
        ClientDeviceRenderSurface* other = AllocClientRenderSurface(true);
        ClientDeviceRenderSurface* depth = AllocClientRenderSurface(false);
        ~Surfaces()
        {
            FreeClientRenderSurface(color);
            FreeClientRenderSurface(other);
            FreeClientRenderSurface(depth);
        }
    };

    GfxRenderTargetSetup TargetSetup(ClientDeviceRenderSurface* color, ClientDeviceRenderSurface* depth)
    {
        GfxRenderTargetSetup setup = {};
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = 1;
        setup.cubemapFace = -1;
        return setup;
    }
}

TEST(ClientDeviceRenderTargets, SurfaceStates_ClearedDrawnLeftAndReset_OnlyWhileCollecting)
{
    Surfaces s;
    ClientDeviceRenderTargets targets;
    targets.Set(TargetSetup(s.color, s.depth), true);

    targets.OnClear(2, false);
    EXPECT_EQ((int)kClientSurfaceUnused, s.depth->state) << "not collecting";
    targets.OnClear(1, true);
    EXPECT_EQ((int)kClientSurfaceCleared, s.color->state);
    EXPECT_EQ((int)kClientSurfaceUnused, s.depth->state) << "bit 0 clears colour only";
    targets.OnClear(4, true);
    EXPECT_EQ((int)kClientSurfaceCleared, s.depth->state);
    targets.OnBeforeDraw(true);
    EXPECT_EQ((int)kClientSurfaceDrawn, s.color->state);
    EXPECT_EQ((int)kClientSurfaceDrawn, s.depth->state);

    // A new colour target, the same depth: only the colour target is left.
    targets.Set(TargetSetup(s.other, s.depth), true);
    EXPECT_EQ((int)kClientSurfaceLeft, s.color->state);
    EXPECT_EQ((int)kClientSurfaceDrawn, s.depth->state);
    EXPECT_EQ((int)kClientSurfaceUnused, s.other->state) << "an unused target stays unused";
    EXPECT_EQ(s.other, targets.GetColor(0));

    targets.ResetActiveStates();
    EXPECT_EQ((int)kClientSurfaceUnused, s.depth->state);
    EXPECT_EQ((int)kClientSurfaceLeft, s.color->state) << "no longer active";
}

TEST(ClientDeviceRenderTargets, ColourAndDepthOfDifferentSizes_AreLoggedAndSetAllTheSame)
{
    Surfaces s;
    s.color->width = 64;
    s.color->height = 64;
    s.depth->width = 64;
    s.depth->height = 32;
    ClientDeviceRenderTargets targets;
    {
        LogCapture log;
        targets.Set(TargetSetup(s.color, s.depth), false);
        EXPECT_EQ(1u, log.Count("Dimensions of color surface does not match dimensions of depth surface"));
    }
    EXPECT_EQ(s.depth, targets.GetDepth());

    // The back buffer's surfaces are exempt, and equal sizes pass.
    s.color->backBuffer = 1;
    {
        LogCapture log;
        targets.Set(TargetSetup(s.color, s.depth), false);
        s.color->backBuffer = 0;
        s.depth->height = 64;
        targets.Set(TargetSetup(s.color, s.depth), false);
        EXPECT_FALSE(log.Contains("Dimensions of color surface"));
    }
}

TEST(ClientDeviceRenderTargets, ActiveSurfaceSize_IsTheStoredOneOrTheRealSurfacesWhenZero)
{
    Surfaces s;
    RenderSurfaceBase real = {};
    real.width = 320;
    real.height = 240;
    s.color->internalHandle = &real;
    s.color->height = 100;
    ClientDeviceRenderTargets targets;
    targets.Set(TargetSetup(s.color, nullptr), false);
    EXPECT_EQ(320, targets.GetWidth());
    EXPECT_EQ(100, targets.GetHeight());
}
