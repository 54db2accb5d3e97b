// The Metal device's pipelines and draws: cache keys, blending, default
// streams, topology and statistics, redundant binds, invalidation and the
// draws that cannot be made.

#include "Runtime/GfxDevice/metal/GfxDeviceMetalTestFixture.h"

#include "Runtime/Testing/LogCapture.h"

namespace
{
    const char* kNormalVertexSource = R"(#version 450
layout(set = 0, binding = 0) uniform VS { mat4 mvp; };
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 normal;
layout(location = 0) out vec4 shade;
void main() { gl_Position = mvp * vec4(position, 1.0); shade = normal; }
)";
    const char* kShadeFragmentSource = R"(#version 450
layout(location = 0) in vec4 shade;
layout(location = 0) out vec4 result;
void main() { result = shade; }
)";
}

class PipelineMetalTest : public GfxDeviceMetalTest
{
protected:
    void SetUp() override
    {
        GfxDeviceMetalTest::SetUp();
        if (device == nullptr)
            return;
        MakeColorPrograms();
        triangle = MakePositions(FullScreenTriangle());
    }
    void Draw(const DrawBuffersRange* ranges, int count, uint32_t stride = 12, GfxBuffer* positions = nullptr)
    {
        VertexStreamSource stream;
        stream.buffer = positions != nullptr ? positions : triangle;
        stream.stride = stride;
        device->DrawBuffers(nullptr, &stream, 1, ranges, count, PositionDeclaration(), PositionChannels());
    }
    static DrawBuffersRange Range(uint32_t vertexCount, uint32_t baseVertex = 0, GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        DrawBuffersRange range;
        range.topology = topology;
        range.vertexCount = vertexCount;
        range.baseVertex = baseVertex;
        return range;
    }

    GfxBuffer* triangle = nullptr;
};

TEST_F(PipelineMetalTest, DepthWriteAlone_SplitsCacheEntries)
{
    GfxDepthState writing = {};
    writing.depthWrite = true;
    writing.depthFunc = 8;
    GfxDepthState reading = writing;
    reading.depthWrite = false;
    BeginFrame();
    SetShaders();
    const size_t before = device->GetPipelineCacheSize();
    device->SetDepthState(device->CreateDepthState(writing));
    DrawTriangles(triangle, 3);
    device->SetDepthState(device->CreateDepthState(reading));
    DrawTriangles(triangle, 3);
    DrawTriangles(triangle, 3);
    EXPECT_EQ(before + 2, device->GetPipelineCacheSize());
    EndFrame();
}

TEST_F(PipelineMetalTest, BlendWriteMask_AloneTurnsBlendingOn_AndKeepsTheMaskedChannels)
{
    struct Case { uint32_t mask; metaltest::Rgba expected; };
    const Case cases[] = { { 15, { 255, 255, 255, 255 } }, { 7, { 51, 255, 255, 255 } }, { 8, { 255, 102, 153, 255 } } };
    for (const Case& c : cases)
    {
        GfxBlendState blend = {};
        blend.renderTargetWriteMask = c.mask;
        blend.srcBlend = 1;
        blend.srcBlendAlpha = 1;
        BeginFrame();
        device->Clear(7, ColorRGBAf(0.2F, 0.4F, 0.6F, 1.0F), 1.0F, 0);
        device->SetBlendState(device->CreateBlendState(blend));
        SetColor(1, 1, 1, 1);
        SetShaders();
        DrawTriangles(triangle, 3);
        EndFrame();

        const metaltest::Rgba pixel = BackBufferPixel(32, 32);
        EXPECT_EQ(c.expected.r, pixel.r) << "mask " << c.mask;
        EXPECT_EQ(c.expected.g, pixel.g) << "mask " << c.mask;
        EXPECT_EQ(c.expected.b, pixel.b) << "mask " << c.mask;
    }
}

TEST_F(PipelineMetalTest, SourceAlphaBlending_MixesWithinOne)
{
    GfxBlendState blend = {};
    blend.renderTargetWriteMask = 15;
    blend.srcBlend = 5;        // source alpha
    blend.dstBlend = 10;       // one minus source alpha
    blend.srcBlendAlpha = 1;
    blend.dstBlendAlpha = 0;
    BeginFrame();
    device->Clear(7, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    device->SetBlendState(device->CreateBlendState(blend));
    SetColor(1, 0, 0, 0.25F);
    SetShaders();
    DrawTriangles(triangle, 3);
    EndFrame();
    const metaltest::Rgba pixel = BackBufferPixel(10, 50);
    EXPECT_NEAR(64, pixel.r, 1);
    EXPECT_NEAR(191, pixel.b, 1);
}

TEST_F(PipelineMetalTest, MissingChannel_ReadsTheDefaultStreamAtBufferFive_ForEveryRange)
{
    vertex = &MakeStage("vert", kNormalVertexSource, 64);
    vertex->params.AddMatrixParam(0, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, 0, nullptr);
    vertex->params.MakeReady();
    for (int value : { -1, -1, 0, -1 })
        metaltest::AppendInt(vertex->values, value);
    fragment = &MakeStage("frag", kShadeFragmentSource, 0);
    for (int value : { -1, 0, -1 })
        metaltest::AppendInt(fragment->values, value);
    ChannelAssigns channels = PositionChannels();
    channels.Bind(kShaderChannelNormal, 13);

    BeginFrame();
    device->Clear(7, ColorRGBAf(0, 0, 0, 0), 1.0F, 0);
    SetShaders();
    mtl::testing::MetalJournal journal;
    VertexStreamSource stream;
    stream.buffer = triangle;
    stream.stride = 12;
    const DrawBuffersRange ranges[] = { Range(3), Range(3) };
    device->DrawBuffers(nullptr, &stream, 1, ranges, 2, PositionDeclaration(), channels);
    EXPECT_EQ(2u, journal.Lines("setVertexBuffer 5 0").size());
    EndFrame();
    const metaltest::Rgba pixel = BackBufferPixel(20, 20);
    EXPECT_EQ(255, pixel.r);
    EXPECT_EQ(255, pixel.a);
}

TEST(PipelineMetalFormats, VertexFormat_ByChannelFormatAndDimension)
{
    struct Case { int format; int dimension; mtl::VertexFormat expected; };
    const Case cases[] = {
        { kChannelFormatFloat, 3, mtl::VertexFormatFloat3 },    { kChannelFormatFloat16, 1, mtl::VertexFormatInvalid },
        { kChannelFormatFloat16, 4, mtl::VertexFormatHalf4 },   { kChannelFormatColor, 1, mtl::VertexFormatUChar4Normalized },
        { kChannelFormatByte, 1, mtl::VertexFormatInvalid },    { kChannelFormatByte, 2, mtl::VertexFormatUChar2 },
        { kChannelFormatInt32, 4, mtl::VertexFormatInvalid },   { kChannelFormatFloat, 5, mtl::VertexFormatInvalid },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, metal::VertexFormatOf(c.format, c.dimension)) << c.format << " x " << c.dimension;
}

TEST_F(PipelineMetalTest, Quads_DrawAsTriangles_CountingTwoPrimitivesPerFour)
{
    BeginFrame();
    SetShaders();
    const GfxDeviceStats::DrawStats before = device->GetFrameStats().m_Draw;
    mtl::testing::MetalJournal journal;
    const DrawBuffersRange quads = Range(8, 0, kPrimitiveQuads);
    Draw(&quads, 1);
    EXPECT_EQ((std::vector<std::string>{ "drawPrimitives 3 0 8 1" }), journal.Lines("drawPrimitives"));
    const GfxDeviceStats::DrawStats& after = device->GetFrameStats().m_Draw;
    EXPECT_EQ(before.primitives + 4, after.primitives);
    EXPECT_EQ(before.vertices + 8, after.vertices);
    EXPECT_EQ(before.calls + 1, after.calls);
    EndFrame();
}

TEST_F(PipelineMetalTest, Ranges_OfOneBaseVertexBindOnce_AnotherRebinds)
{
    BeginFrame();
    SetShaders();
    mtl::testing::MetalJournal journal;
    const DrawBuffersRange ranges[] = { Range(3, 0), Range(3, 0), Range(3, 2) };
    Draw(ranges, 3);
    EXPECT_EQ((std::vector<std::string>{ "setVertexBuffer 1 0", "setVertexBuffer 1 24" }), journal.Lines("setVertexBuffer 1"));
    EndFrame();
}

TEST_F(PipelineMetalTest, InvalidateState_SendsEveryStateAgain)
{
    GfxRasterState raster = {};
    raster.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(raster));
    const char* const kStates[] = { "setRenderPipelineState", "setDepthStencilState", "setStencilReferenceValue", "setCullMode",
                                    "setTriangleFillMode", "setVertexBuffer 1" };
    BeginFrame();
    SetShaders();
    DrawTriangles(triangle, 3);
    {
        mtl::testing::MetalJournal journal;
        DrawTriangles(triangle, 3);
        for (const char* state : kStates)
            EXPECT_TRUE(journal.Lines(state).empty()) << state << " sent again unchanged";
    }
    device->InvalidateState();
    mtl::testing::MetalJournal journal;
    DrawTriangles(triangle, 3);
    for (const char* state : kStates)
        EXPECT_EQ(1u, journal.Lines(state).size()) << state;
    EXPECT_EQ(1u, journal.Lines("setStencilReferenceValue 4294967295").size()) << "no reference until the next stencil state";
    EndFrame();
}

TEST_F(PipelineMetalTest, WideStrides_KeepTheirOwnEntries_AndDrawRight)
{
    // 268-byte vertices: the position, then padding.
    std::vector<float> wide(3 * 67, 0.0F);
    const std::vector<float> positions = FullScreenTriangle();
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 3; ++i)
            wide[(size_t)v * 67 + (size_t)i] = positions[(size_t)v * 3 + (size_t)i];
    GfxBuffer* wideBuffer = MakePositions(wide);
    BeginFrame();
    device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    SetColor(0, 1, 0, 1);
    SetShaders();
    const size_t before = device->GetPipelineCacheSize();
    const DrawBuffersRange range = Range(3);
    Draw(&range, 1, 12);
    Draw(&range, 1, 268, wideBuffer);
    EXPECT_EQ(before + 2, device->GetPipelineCacheSize()) << "268 is not 12 in eight bits";
    EndFrame();
    EXPECT_EQ(255, BackBufferPixel(40, 40).g);
}

TEST_F(PipelineMetalTest, DrawsThatCannotBeMade_AreSkipped)
{
    BeginFrame();
    SetShaders();
    LogCapture log;
    mtl::testing::MetalJournal journal;
    // Without a fragment program.
    metaltest::Stage* savedFragment = fragment;
    fragment = nullptr;
    SetShaders();
    DrawTriangles(triangle, 3);
    EXPECT_TRUE(journal.Lines("drawPrimitives").empty());
    // A vertex entry point as the fragment program: the pipeline fails, once logged.
    fragment = vertex;
    SetShaders();
    DrawTriangles(triangle, 3);
    DrawTriangles(triangle, 3);
    EXPECT_TRUE(journal.Lines("drawPrimitives").empty());
    EXPECT_EQ(1u, log.Count("Metal: Error creating pipeline state"));
    EXPECT_EQ(1u, log.Count("a draw was skipped"));
    fragment = savedFragment;
    EndFrame();
}

TEST_F(PipelineMetalTest, DepthOnlySetup_DrawsWithTheDepthSurfacesSampleCount)
{
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 32, 32, 1, kTexDim2D, kDepthFormat16, 0);
    GfxRenderTargetSetup setup = {};
    setup.depth = depth.object;
    setup.colorCount = 0;
    setup.cubemapFace = -1;
    GfxDepthState writing = {};
    writing.depthWrite = true;
    writing.depthFunc = 8;
    BeginFrame();
    device->SetRenderTargets(setup);
    device->SetDepthState(device->CreateDepthState(writing));
    SetShaders();
    mtl::testing::MetalJournal journal;
    DrawTriangles(triangle, 3);
    EXPECT_EQ(1u, journal.Lines("drawPrimitives").size());
    EndFrame();
    float value = 1.0F;
    metal::MainTexture(depth.object)->getBytes(&value, 4, mtl::Region{ { 16, 16, 0 }, { 1, 1, 1 } }, 0);
    EXPECT_FLOAT_EQ(0.5F, value) << "clip z 0 is depth 0.5";
    device->DestroyRenderSurface(depth);
}

class StencilFacesMetalTest : public PipelineMetalTest
{
protected:
    // Front faces never pass, back faces have no test: whether the
    // triangle, back-facing as given and mirrored by an inverted projection,
    // is drawn.
    bool DrawsTriangle(bool ios81OrNewer, bool invertProjection)
    {
        SetShellSystemCheck(ios81OrNewer);
        GfxStencilState stencil = {};
        stencil.stencilEnable = true;
        stencil.readMask = stencil.writeMask = 255;
        stencil.stencilFuncFront = 1;  // never
        GfxRasterState raster = {};
        raster.cullMode = kCullOff;
        BeginFrame();
        device->Clear(7, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        device->SetRasterState(device->CreateRasterState(raster));
        device->SetStencilState(device->CreateStencilState(stencil), 0);
        device->SetInvertProjectionMatrix(invertProjection);
        SetColor(0, 1, 0, 1);
        SetShaders();
        DrawTriangles(triangle, 3);
        EndFrame();
        device->SetInvertProjectionMatrix(false);
        return BackBufferPixel(20, 20).g == 255;
    }
};

TEST_F(StencilFacesMetalTest, BeforeIOS81_AnInvertedProjectionExchangesTheFaces)
{
    EXPECT_TRUE(DrawsTriangle(false, false));
    EXPECT_TRUE(DrawsTriangle(false, true)) << "mirrored, it keeps the back faces' settings";
}

TEST_F(StencilFacesMetalTest, FromIOS81_TheFacesStay)
{
    EXPECT_TRUE(DrawsTriangle(true, false));
    EXPECT_FALSE(DrawsTriangle(true, true)) << "mirrored, it is a front face";
}
