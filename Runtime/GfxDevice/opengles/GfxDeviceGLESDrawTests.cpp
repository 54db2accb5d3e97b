#include <memory>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Interfaces/NativePlugins.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Testing/LogCapture.h"

// The fragment stage of the colour programs: the "_Color" uniform.
#define COLOR_FRAGMENT                         \
    "#ifdef FRAGMENT\n"                        \
    "precision mediump float;\n"               \
    "uniform vec4 _Color;\n"                   \
    "void main() { gl_FragColor = _Color; }\n" \
    "#endif\n"

namespace
{
    const char kColorShader[] =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n"
        COLOR_FRAGMENT;

    // Positions go through the world matrix alone.
    const char kWorldShader[] =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform mat4 _Object2World;\n"
        "void main() { gl_Position = _Object2World * _glesVertex; }\n"
        "#endif\n"
        COLOR_FRAGMENT;

    // Uses three per-draw matrices (the others count for nothing).
    const char kMatricesShader[] =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "uniform mat4 glstate_matrix_modelview0;\n"
        "uniform mat4 _Object2World;\n"
        "uniform float _Zero;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex + _Zero * (glstate_matrix_modelview0 * _glesVertex + _Object2World * _glesVertex); }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "void main() { gl_FragColor = vec4(1.0); }\n"
        "#endif\n";

    // Points in, points out: drawing triangles with it mismatches.
    const char kPointsGeometryShader[] =
        "#version 310 es\n"
        "#ifdef VERTEX\n"
        "in vec4 _glesVertex;\n"
        "void main() { gl_Position = _glesVertex; }\n"
        "#endif\n"
        "#ifdef GEOMETRY\n"
        "#extension GL_EXT_geometry_shader : require\n"
        "layout(points) in;\n"
        "layout(points, max_vertices = 1) out;\n"
        "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "out vec4 color;\n"
        "void main() { color = vec4(1.0); }\n"
        "#endif\n";

    // The colour comes from a uniform block.
    const char kBlockColorShader[] =
        "#version 300 es\n"
        "#ifdef VERTEX\n"
        "in vec4 _glesVertex;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "layout(std140) uniform Tints { vec4 _Padding; vec4 _Color; };\n"
        "out vec4 color;\n"
        "void main() { color = _Color + _Padding * 0.0; }\n"
        "#endif\n";

    const char kTexturedShader[] =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "varying vec2 uv;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "uniform sampler2D _MainTex;\n"
        "varying vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(_MainTex, uv); }\n"
        "#endif\n";

    struct TestProgram
    {
        CreateGpuProgramOutput output;
        GpuProgram* program = nullptr;
        dynamic_array<unsigned char> values{ kMemTempAlloc };
    };

    // Position (3 floats) and texture coordinate (2 floats).
    struct Vertex
    {
        float x, y, z, u, v;
    };
    const int kStride = sizeof(Vertex);

    void AddQuad(std::vector<Vertex>& vertices, std::vector<uint16_t>& indices, float x0, float y0, float x1, float y1)
    {
        const uint16_t base = (uint16_t)vertices.size();
        vertices.push_back({ x0, y0, 0, 0, 0 });
        vertices.push_back({ x1, y0, 0, 1, 0 });
        vertices.push_back({ x1, y1, 0, 1, 1 });
        vertices.push_back({ x0, y1, 0, 0, 1 });
        for (uint16_t i : { 0, 1, 2, 0, 2, 3 })
            indices.push_back((uint16_t)(base + i));
    }

    std::pair<std::vector<Vertex>, std::vector<uint16_t>> QuadGeometry(float x0, float y0, float x1, float y1)
    {
        std::pair<std::vector<Vertex>, std::vector<uint16_t>> quad;
        AddQuad(quad.first, quad.second, x0, y0, x1, y1);
        return quad;
    }

    // A grid of n x n small quads over most of the target.
    void AddGrid(std::vector<Vertex>& vertices, std::vector<uint16_t>& indices, int n)
    {
        const float cell = 1.8F / n;
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column)
            {
                const float x = -0.9F + column * cell, y = -0.9F + row * cell;
                AddQuad(vertices, indices, x, y, x + cell * 0.6F, y + cell * 0.6F);
            }
    }
}

class GfxDeviceGLESDrawTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
        Prepare();
    }
    // After (re)creating the device: programs reach it as the current one.
    void Prepare()
    {
        SetGfxDevice(device);
        SetRealGfxDevice(device);
        VertexChannelsInfo layout;
        layout.channels[kShaderChannelVertex].dimension = 3;
        layout.channels[kShaderChannelTexCoord0].offset = 12;
        layout.channels[kShaderChannelTexCoord0].dimension = 2;
        declaration = device->GetVertexDeclaration(layout);
        device->BeginFrame();
        device->SetViewport(RectT<int>(0, 0, 64, 64));
        device->DisableScissor();
        PassStates();
        device->SetProjectionMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
        device->SetViewMatrix(Matrix4x4f(Matrix4x4f::kIdentity));
    }
    void TearDown() override
    {
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        for (std::unique_ptr<TestProgram>& p : programs)
            device->DestroyGpuProgram(p->program);
        for (TextureID id : textures)
            device->DeleteTexture(id);
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
    }

    TestProgram& Program(const char* text)
    {
        programs.emplace_back(new TestProgram());
        TestProgram& p = *programs.back();
        dynamic_array<unsigned char> source(kMemTempAlloc);
        source.assign(reinterpret_cast<const unsigned char*>(text), reinterpret_cast<const unsigned char*>(text) + std::strlen(text));
        p.program = ZUVEV_NEW(GlslGpuProgramGLES, kMemShader)(kShaderGpuProgramGLES3, source, p.output);
        EXPECT_TRUE(p.program != nullptr && p.program->IsSupported());
        return p;
    }

    void Use(TestProgram& p, const ShaderPropertySheet& sheet)
    {
        p.values.clear();
        ShaderPropertySheet global;
        p.output.params->PrepareValues(&sheet, &global, p.values);
        GpuProgram* stages[kShaderTypeCount] = { p.program };
        const GpuProgramParameters* params[kShaderTypeCount] = { p.output.params };
        const unsigned char* values[kShaderTypeCount] = { p.values.data() };
        device->SetShadersThreadable(stages, params, values);
    }
    void UseColor(TestProgram& p, float r, float g, float b)
    {
        ShaderPropertySheet sheet;
        sheet.SetVector(DadedoRoz::FastPropertyName("_Color"), Vector4f(r, g, b, 1));
        Use(p, sheet);
    }

    GfxBuffer* Buffer(bool index, const void* data, size_t size)
    {
        GfxBuffer* buffer = index ? device->CreateIndexBuffer() : device->CreateVertexBuffer();
        device->UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, size, data, 0);
        buffers.push_back(buffer);
        return buffer;
    }

    // Draws the geometry as one indexed range (or each quad as its own draw).
    void Draw(const TestProgram& p, const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices, bool quadByQuad = false)
    {
        VertexStreamSource stream;
        stream.buffer = Buffer(false, vertices.data(), vertices.size() * sizeof(Vertex));
        stream.stride = kStride;
        GfxBuffer* indexBuffer = Buffer(true, indices.data(), indices.size() * 2);
        const size_t per = quadByQuad ? 6 : indices.size();
        for (size_t first = 0; first < indices.size(); first += per)
        {
            DrawBuffersRange range;
            range.firstIndexByte = (uint32_t)first * 2;
            range.indexCount = (uint32_t)per;
            range.vertexCount = (uint32_t)vertices.size();
            device->DrawBuffers(indexBuffer, &stream, 1, &range, 1, declaration, *p.output.channelAssigns);
        }
    }

    // What a pass sets before its draws: no culling, opaque writes.
    void PassStates()
    {
        device->SetRasterState(device->CreateRasterState(Raster(kCullOff, 0, 0)));
        device->SetBlendState(device->CreateBlendState(Blend(15, kOne, kZero, kAdd)));
    }

    void ClearBlack() { device->Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0); }
    std::vector<unsigned char> Pixels()
    {
        device->FinishRendering();
        return ReadDefault(0, 0, 64, 64);
    }
    static const unsigned char* At(const std::vector<unsigned char>& pixels, int x, int y) { return &pixels[(y * 64 + x) * 4]; }

    VertexDeclaration* declaration = nullptr;
    std::vector<GfxBuffer*> buffers;
    std::vector<std::unique_ptr<TestProgram>> programs;
    std::vector<TextureID> textures;
};

// ---------------------------------------------------------------- statistics

TEST_F(GfxDeviceGLESDrawTest, StatisticsCountRangesPrimitivesAndOneCallPerDraw)
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    AddQuad(vertices, indices, 0, 0, 1, 1);
    AddQuad(vertices, indices, -1, -1, 0, 0);
    GfxBuffer* indexBuffer = Buffer(true, indices.data(), indices.size() * 2);
    VertexStreamSource stream;
    stream.buffer = Buffer(false, vertices.data(), vertices.size() * sizeof(Vertex));
    stream.stride = kStride;
    const ChannelAssigns channels;
    const GfxDeviceStats::DrawStats& stats = device->GetFrameStats().m_Draw;

    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    device->DrawBuffers(indexBuffer, &stream, 1, &range, 1, nullptr, channels);
    EXPECT_EQ(0, stats.calls) << "no declaration draws and counts nothing";
    EXPECT_EQ(0, stats.ranges);

    const DrawBuffersRange two[2] = { range, range };
    device->DrawBuffers(indexBuffer, &stream, 1, two, 2, declaration, channels);
    EXPECT_EQ(1, stats.calls);
    EXPECT_EQ(2, stats.ranges);
    EXPECT_EQ(4, stats.primitives);
    EXPECT_EQ(4, stats.primitivesAgain);
    EXPECT_EQ(8, stats.vertices);

    struct Case
    {
        int topology;
        bool indexed;
        uint32_t count;
        int primitives;
    };
    const Case cases[] = {
        { kPrimitiveTriangleStrip, true, 5, 3 },
        { kPrimitiveQuads, false, 6, 2 },
        { kPrimitiveLines, false, 6, 3 },
        { 6, false, 6, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.topology);
        LogCapture log;  // topologies GL lacks are refused with an error
        const GfxDeviceStats::DrawStats before = stats;
        DrawBuffersRange one;
        one.topology = (GfxPrimitiveType)c.topology;
        one.indexCount = c.indexed ? c.count : 0;
        one.vertexCount = c.count;
        device->DrawBuffers(c.indexed ? indexBuffer : nullptr, &stream, 1, &one, 1, declaration, channels);
        EXPECT_EQ(before.calls + 1, stats.calls);
        EXPECT_EQ(before.ranges + 1, stats.ranges);
        EXPECT_EQ(before.primitives + c.primitives, stats.primitives);
    }
    // Drawn buffers are recorded, so that a rewrite soon after moves them.
    EXPECT_EQ(GetBufferManagerGLES()->GetFrame(), static_cast<DrawBufferGLES*>(indexBuffer)->GetDataBuffer()->GetLastRenderFrame());
}

// The shell's record of the frame gets the device's statistics at present.
TEST_F(GfxDeviceGLESDrawTest, OneQuadInAFrame_ReachesTheShellAsOneDrawCallAtPresent)
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    AddQuad(vertices, indices, 0, 0, 1, 1);
    device->ResetFrameStats();
    device->BeginFrame();
    TestProgram& p = Program(kColorShader);
    UseColor(p, 1, 0, 0);
    Draw(p, vertices, indices);
    device->EndFrame();
    device->PresentFrame();
    const ZuvevFrameStats& presented = GetShellContextRecord().lastPresented;
    EXPECT_EQ(1, presented.drawCalls);
    EXPECT_EQ(2, presented.triangles);
    EXPECT_EQ(4u, presented.vertices);
    EXPECT_EQ(0, presented.batches);
}

// ---------------------------------------------------------------- programs and matrices

TEST_F(GfxDeviceGLESDrawTest, PerDrawMatricesAreUploadedOnlyWhenUsedAndChanged)
{
    auto [vertices, indices] = QuadGeometry(-0.5F, -0.5F, 0.5F, 0.5F);
    ApiGLES& api = device->GetApi();
    CountingTableGLES counts(api);
    counts.Count<&ApiGLES::glUniformMatrix4fv>();
    auto uploads = [] { return CountingTableGLES::Calls<&ApiGLES::glUniformMatrix4fv>(); };

    TestProgram& withoutMatrices = Program(
        "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n");
    Use(withoutMatrices, ShaderPropertySheet());
    const int start = uploads();
    Draw(withoutMatrices, vertices, indices);
    EXPECT_EQ(start, uploads()) << "no model-view-projection without its uniform";

    TestProgram& matrices = Program(kMatricesShader);
    Use(matrices, ShaderPropertySheet());
    int before = uploads();
    Draw(matrices, vertices, indices);
    EXPECT_EQ(before + 3, uploads()) << "the first draw sends all three";
    before = uploads();
    Draw(matrices, vertices, indices);
    EXPECT_EQ(before + 1, uploads()) << "unchanged: the model-view-projection alone";
    device->SetWorldMatrix(Translation(0.1F, 0, 0));
    before = uploads();
    Draw(matrices, vertices, indices);
    EXPECT_EQ(before + 3, uploads()) << "a world change sends model-view and world again";

    // Another program draws meanwhile: back on this one, all three again.
    Use(withoutMatrices, ShaderPropertySheet());
    Draw(withoutMatrices, vertices, indices);
    Use(matrices, ShaderPropertySheet());
    before = uploads();
    Draw(matrices, vertices, indices);
    EXPECT_EQ(before + 3, uploads());
}

TEST_F(GfxDeviceGLESDrawTest, TheActiveProgramStaysUntilItIsDestroyedOrReplacedByANonGlslOne)
{
    TestProgram& active = Program(kColorShader);
    TestProgram& other = Program(kWorldShader);
    UseColor(active, 1, 0, 0);
    EXPECT_TRUE(device->IsShaderActive(kShaderVertex));
    EXPECT_TRUE(device->IsShaderActive(kShaderFragment));
    EXPECT_FALSE(device->IsShaderActive(kShaderGeometry));
    device->DestroyGpuProgram(other.program);
    other.program = nullptr;
    EXPECT_TRUE(device->IsShaderActive(kShaderVertex)) << "destroying an inactive program leaves the active one";

    struct OtherKind : GpuProgram
    {
        void ApplyGpuProgram(const GpuProgramParameters&, const unsigned char*) override {}
    } foreign;
    GpuProgram* stages[kShaderTypeCount] = { &foreign };
    const GpuProgramParameters* params[kShaderTypeCount] = { active.output.params };
    const unsigned char* values[kShaderTypeCount] = { active.values.data() };
    device->SetShadersThreadable(stages, params, values);
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        EXPECT_FALSE(device->IsShaderActive((ShaderType)stage)) << stage;

    UseColor(active, 1, 0, 0);
    if (GetGraphicsCaps().gles.hasDebugLabel)
    {
        device->SetGpuProgramName(active.program, "sprites");
        char label[16] = {};
        GLsizei length = 0;
        device->GetApi().GetDebugLabel(gl::kProgram, static_cast<GlslGpuProgramGLES*>(active.program)->GetGLProgram(), sizeof(label), &length, label);
        EXPECT_STREQ("sprites", label);
    }
    device->DestroyGpuProgram(active.program);
    active.program = nullptr;
    EXPECT_FALSE(device->IsShaderActive(kShaderVertex));
}

TEST_F(GfxDeviceGLESDrawTest, ATopologyTheGeometryStageDoesNotExpectIsReportedOnceAndDrawn)
{
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    Create(5, kGfxLevelES31AEP);
    Prepare();
    ASSERT_TRUE(GetGraphicsCaps().gles.hasGeometryShader);
    TestProgram& p = Program(kPointsGeometryShader);
    Use(p, ShaderPropertySheet());
    ASSERT_TRUE(device->IsShaderActive(kShaderGeometry));
    auto [vertices, indices] = QuadGeometry(-0.5F, -0.5F, 0.5F, 0.5F);
    LogCapture log;
    Draw(p, vertices, indices);
    Draw(p, vertices, indices);
    EXPECT_EQ(1u, log.Count("The given primitive topology does not match with the topology expected by the geometry shader"));
    EXPECT_EQ(2, device->GetFrameStats().m_Draw.calls) << "drawn anyway";
}

// ---------------------------------------------------------------- pixels

TEST_F(GfxDeviceGLESDrawTest, AUniformColourQuadFillsItsRectangleOnly)
{
    TestProgram& p = Program(kColorShader);
    auto [vertices, indices] = QuadGeometry(-0.5F, -0.5F, 0.5F, 0.5F);
    ClearBlack();
    UseColor(p, 0, 1, 0);
    Draw(p, vertices, indices);
    const std::vector<unsigned char> pixels = Pixels();
    EXPECT_EQ(255, At(pixels, 32, 32)[1]);
    EXPECT_EQ(255, At(pixels, 17, 17)[1]);
    EXPECT_EQ(255, At(pixels, 46, 46)[1]);
    EXPECT_EQ(0, At(pixels, 14, 32)[1]) << "outside keeps the clear colour";
    EXPECT_EQ(0, At(pixels, 32, 49)[1]);

    // The sheet's colour re-applies to the active program.
    ShaderPropertySheet blue;
    blue.SetVector(DadedoRoz::FastPropertyName("_Color"), Vector4f(0, 0, 1, 1));
    device->SetShaderPropertiesCopied(blue);
    Draw(p, vertices, indices);
    const std::vector<unsigned char> after = Pixels();
    EXPECT_EQ(0, At(after, 32, 32)[1]);
    EXPECT_EQ(255, At(after, 32, 32)[2]);
}

TEST_F(GfxDeviceGLESDrawTest, AUniformBlockValueReachesTheDraw)
{
    TestProgram& p = Program(kBlockColorShader);
    ASSERT_EQ(1u, p.output.params->GetConstantBuffers().size());
    auto [vertices, indices] = QuadGeometry(-0.5F, -0.5F, 0.5F, 0.5F);
    ClearBlack();
    UseColor(p, 1, 0, 1);
    Draw(p, vertices, indices);
    const std::vector<unsigned char> pixels = Pixels();
    EXPECT_EQ(255, At(pixels, 32, 32)[0]);
    EXPECT_EQ(0, At(pixels, 32, 32)[1]);
    EXPECT_EQ(255, At(pixels, 32, 32)[2]);
    EXPECT_EQ(0, At(pixels, 8, 8)[0]);
}

TEST_F(GfxDeviceGLESDrawTest, AWorldTranslationMovesTheQuad)
{
    TestProgram& p = Program(kWorldShader);
    auto [vertices, indices] = QuadGeometry(-0.25F, -0.25F, 0.25F, 0.25F);
    ClearBlack();
    UseColor(p, 1, 0, 0);
    device->SetWorldMatrix(Translation(0.5F, 0, 0));
    Draw(p, vertices, indices);
    const std::vector<unsigned char> pixels = Pixels();
    EXPECT_EQ(255, At(pixels, 48, 32)[0]) << "moved right by a quarter of the target";
    EXPECT_EQ(0, At(pixels, 32, 32)[0]);
}

TEST_F(GfxDeviceGLESDrawTest, ATexturedQuadSamplesItsTexture)
{
    TestProgram& p = Program(kTexturedShader);
    const TextureID texture = device->CreateTextureID();
    textures.push_back(texture);
    unsigned char texels[4 * 4 * 4];
    for (int i = 0; i < 16; ++i)
    {
        texels[i * 4 + 0] = (unsigned char)((i % 4) * 80);
        texels[i * 4 + 1] = (unsigned char)((i / 4) * 80);
        texels[i * 4 + 2] = 0;
        texels[i * 4 + 3] = 255;
    }
    device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 4, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, 0.0F, false, kTexColorSpaceLinear, kShadowSamplingNone);
    auto [vertices, indices] = QuadGeometry(-1, -1, 1, 1);
    ShaderPropertySheet sheet;
    sheet.SetTextureWithNoAuxiliaryProperties(DadedoRoz::FastPropertyName("_MainTex"), texture, kTexDim2D);
    ClearBlack();
    Use(p, sheet);
    Draw(p, vertices, indices);
    const std::vector<unsigned char> pixels = Pixels();
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx)
        {
            const unsigned char* pixel = At(pixels, tx * 16 + 8, ty * 16 + 8);
            EXPECT_EQ(tx * 80, pixel[0]) << tx << "," << ty;
            EXPECT_EQ(ty * 80, pixel[1]) << tx << "," << ty;
        }
}

TEST_F(GfxDeviceGLESDrawTest, TwoRangesWithTheirOwnBaseVerticesDrawBothQuads)
{
    TestProgram& p = Program(kColorShader);
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    AddQuad(vertices, indices, -0.75F, -0.75F, -0.25F, -0.25F);
    AddQuad(vertices, indices, 0.25F, 0.25F, 0.75F, 0.75F);
    indices.resize(6);  // both ranges use the first quad's indices
    VertexStreamSource stream;
    stream.buffer = Buffer(false, vertices.data(), vertices.size() * sizeof(Vertex));
    stream.stride = kStride;
    GfxBuffer* indexBuffer = Buffer(true, indices.data(), indices.size() * 2);
    DrawBuffersRange ranges[2];
    for (int i = 0; i < 2; ++i)
    {
        ranges[i].indexCount = 6;
        ranges[i].vertexCount = 4;
        ranges[i].baseVertex = 4 * i;
    }
    for (bool baseVertexDraws : { true, false })
    {
        SCOPED_TRACE(baseVertexDraws);
        GetGraphicsCaps().gles.hasDrawBaseVertex = baseVertexDraws;
        LogCapture log;
        ClearBlack();
        UseColor(p, 1, 1, 1);
        device->DrawBuffers(indexBuffer, &stream, 1, ranges, 2, declaration, *p.output.channelAssigns);
        const std::vector<unsigned char> pixels = Pixels();
        EXPECT_EQ(255, At(pixels, 16, 16)[0]) << "first quad";
        EXPECT_EQ(255, At(pixels, 48, 48)[0]) << "second quad";
        EXPECT_EQ(0, At(pixels, 32, 32)[0]);
        EXPECT_EQ(0u, log.Count("base vertex")) << "no base vertex reaches a driver without base-vertex draws";
    }
#if !defined(NDEBUG)
    // The layer itself refuses to drop one silently.
    LogCapture log;
    device->GetApi().DrawElements(kPrimitiveTriangles, nullptr, 6, 4, 0);
    EXPECT_EQ(1u, log.Count("DrawElements: a base vertex without base-vertex draws"));
#endif
}

TEST_F(GfxDeviceGLESDrawTest, DynamicGeometryDrawsTheSamePixelsAsDrawsOneByOne)
{
    TestProgram& p = Program(kColorShader);
    const ChannelAssigns& channels = *p.output.channelAssigns;
    const unsigned channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    auto reference = [&](const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices) {
        ClearBlack();
        UseColor(p, 1, 1, 0);
        Draw(p, vertices, indices, true);
        return Pixels();
    };
    auto covered = [](const std::vector<unsigned char>& pixels) {
        size_t n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += pixels[i] != 0;
        return n;
    };

    {
        SCOPED_TRACE("100 quads in one dynamic-VBO chunk");
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        AddGrid(vertices, indices, 10);
        const std::vector<unsigned char> expected = reference(vertices, indices);
        ClearBlack();
        DynamicVBO& vbo = device->GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(kStride, (unsigned)vertices.size(), (unsigned)indices.size(), kPrimitiveTriangles, &chunk));
        std::memcpy(chunk.vbPtr, vertices.data(), vertices.size() * sizeof(Vertex));
        std::memcpy(chunk.ibPtr, indices.data(), indices.size() * 2);
        vbo.ReleaseChunk(chunk, (unsigned)vertices.size(), (unsigned)indices.size());
        vbo.DrawChunk(chunk, channels, channelMask, declaration);
        const std::vector<unsigned char> actual = Pixels();
        EXPECT_GT(covered(expected), 500u);
        EXPECT_TRUE(actual == expected);
    }
    {
        SCOPED_TRACE("an 800-vertex immediate-mode strip");
        std::vector<Vertex> strip;
        for (int i = 0; i < 800; ++i)
            strip.push_back({ -0.9F + 1.8F * (float)(i / 2) / 399.0F, (i % 2) != 0 ? 0.3F : -0.3F - 0.3F * (float)((i / 2) % 3), 0, 0, 0 });
        ClearBlack();
        UseColor(p, 1, 1, 0);
        VertexStreamSource stream;
        stream.buffer = Buffer(false, strip.data(), strip.size() * sizeof(Vertex));
        stream.stride = kStride;
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangleStrip;
        range.vertexCount = 800;
        device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, channels);
        const std::vector<unsigned char> expected = Pixels();
        ClearBlack();
        device->ImmediateBegin(kPrimitiveTriangleStrip, &channels);
        for (const Vertex& v : strip)
            device->ImmediateVertex(v.x, v.y, v.z);
        device->ImmediateEnd();
        EXPECT_GT(covered(expected), 500u);
        EXPECT_TRUE(Pixels() == expected);
    }
    {
        SCOPED_TRACE("immediate quads");
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        AddGrid(vertices, indices, 4);
        const std::vector<unsigned char> expected = reference(vertices, indices);
        ClearBlack();
        device->ImmediateBegin(kPrimitiveQuads, &channels);
        for (const Vertex& v : vertices)
            device->ImmediateVertex(v.x, v.y, v.z);
        device->ImmediateEnd();
        EXPECT_TRUE(Pixels() == expected);
    }
    {
        SCOPED_TRACE("a dynamic batch of 16 meshes");
        std::vector<Vertex> mesh;
        std::vector<uint16_t> meshIndices;
        AddQuad(mesh, meshIndices, 0, 0, 0.2F, 0.2F);
        VertexBufferData data;
        data.channels = AsVertexDeclarationGLES(declaration)->GetChannels();
        data.streams[0].stride = kStride;
        data.buffer = reinterpret_cast<uint8_t*>(mesh.data());
        data.vertexCount = 4;
        // One by one: each mesh through its own world matrix.
        ClearBlack();
        UseColor(p, 1, 1, 0);
        for (int i = 0; i < 16; ++i)
        {
            device->SetWorldMatrix(Translation(-0.9F + 0.45F * (i % 4), -0.9F + 0.45F * (i / 4), 0));
            Draw(p, mesh, meshIndices);
        }
        const std::vector<unsigned char> expected = Pixels();
        ClearBlack();
        device->BeginDynamicBatching(channels, channelMask, kStride, declaration, 64, 96, kPrimitiveTriangles);
        for (int i = 0; i < 16; ++i)
            device->DynamicBatchMesh(Translation(-0.9F + 0.45F * (i % 4), -0.9F + 0.45F * (i / 4), 0), data, 0, 4, meshIndices.data(), 6,
                                     kGfxTransformVerticesNone);
        device->EndDynamicBatching(kNoScaleTransform);
        EXPECT_GT(covered(expected), 500u);
        EXPECT_TRUE(Pixels() == expected);
    }
}

TEST_F(GfxDeviceGLESDrawTest, APluginsRenderEventDoesNotChangeTheNextDraw)
{
    TestProgram& p = Program(kColorShader);
    TestProgram& pluginProgram = Program(kWorldShader);
    const TextureID texture = device->CreateTextureID();
    textures.push_back(texture);
    const unsigned char white[16] = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    device->UploadTexture2D(texture, kTexDim2D, white, sizeof(white), 2, 2, kTexFormatRGBA32, 1, 0, kTexUsageNone, kTexColorSpaceLinear);
    auto [vertices, indices] = QuadGeometry(-0.5F, -0.5F, 0.5F, 0.5F);
    ClearBlack();
    UseColor(p, 0, 1, 0);
    Draw(p, vertices, indices);
    const std::vector<unsigned char> expected = Pixels();

    // The plug-in binds its own program and texture and changes blending and culling.
    static ApiGLES* s_Api;
    static GLuint s_Program, s_Texture;
    s_Api = &device->GetApi();
    s_Program = static_cast<GlslGpuProgramGLES*>(pluginProgram.program)->GetGLProgram();
    s_Texture = gles::GetGLTexture(texture);
    ZuvevPluginRecord plugin;
    plugin.renderEvent = [](int) {
        ApiGLES& api = *s_Api;
        api.glUseProgram(s_Program);
        api.glActiveTexture(GL_TEXTURE0);
        api.glBindTexture(GL_TEXTURE_2D, s_Texture);
        api.glEnable(GL_BLEND);
        api.glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE);
        api.glEnable(GL_CULL_FACE);
        api.glCullFace(GL_FRONT_AND_BACK);
    };
    GetPluginRegistry()->push_back(plugin);
    device->InsertCustomMarker(1);
    GetPluginRegistry()->clear();

    ClearBlack();
    PassStates();
    UseColor(p, 0, 1, 0);
    Draw(p, vertices, indices);
    EXPECT_TRUE(Pixels() == expected);
}
