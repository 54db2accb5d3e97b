#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLESTestSupport.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

using namespace gles_program_testing;

namespace
{
    // The device current for program creation; capability fields a test
    // lowers come back afterwards.
    class GlslProgramGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void SetUp() override
        {
            GfxDeviceGLESTest::SetUp();
            MakeCurrent();
        }
        void TearDown() override
        {
            GetGraphicsCaps() = m_SavedCaps;
            SetGfxDevice(nullptr);
            GfxDeviceGLESTest::TearDown();
        }
        // Another device (selected API 2 to 5: ES 2.0 to the extension pack).
        void Recreate(int selectedAPI)
        {
            SetGfxDevice(nullptr);
            Create(selectedAPI, kGfxLevelES31AEP);
            MakeCurrent();
        }
        void MakeCurrent()
        {
            SetGfxDevice(device);
            m_SavedCaps = GetGraphicsCaps();
        }
        ApiGLES& Api() { return device->GetApi(); }
        GLint AttribLocation(GLuint program, const char* name) { return Api().glGetAttribLocation(program, name); }

        GraphicsCaps m_SavedCaps;
    };

    const char kSimpleVertex[] =
        "attribute vec4 _glesVertex;\n"
        "void main() { gl_Position = _glesVertex; }\n";
    const char kSimpleFragment[] = "void main() { gl_FragColor = vec4(1.0); }\n";

    std::string Program(const std::string& vertex, const std::string& fragment)
    {
        return "#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n";
    }

    // Appends one value record of the prepared layout.
    void AppendValue(std::vector<unsigned char>& buffer, int index, const float* value, size_t floats)
    {
        const size_t at = buffer.size();
        buffer.resize(at + 4 + floats * 4);
        std::memcpy(buffer.data() + at, &index, 4);
        std::memcpy(buffer.data() + at + 4, value, floats * 4);
    }
    void AppendInt(std::vector<unsigned char>& buffer, int value)
    {
        const size_t at = buffer.size();
        buffer.resize(at + 4);
        std::memcpy(buffer.data() + at, &value, 4);
    }
    // The value section's end, no textures, no buffers.
    void EndValues(std::vector<unsigned char>& buffer)
    {
        AppendInt(buffer, -1);
        AppendInt(buffer, 0);
        AppendInt(buffer, -1);
    }
    int IndexOf(const TestProgramGLES& test, const char* name)
    {
        const GpuProgramParameters::ValueParameter* param = test.FindValue(name);
        return param != nullptr ? (int)(param - test.output.params->GetValueParams().data()) : -1;
    }
}

TEST(GlslGpuProgramGLESText, SplitStages_CommonTextGoesToVertexAndFragment_AndToOtherStagesOnlyWithTextOfTheirOwn)
{
    const struct { const char* text; const char* vertex; const char* fragment; const char* geometry; const char* hull; const char* domain; } cases[] = {
        { "  void main() {}\n\t", "void main() {}", "void main() {}", "", "", "" },
        { "C\n#ifdef VERTEX\nV\n#endif\n#ifdef FRAGMENT\nF\n#endif\n", "C\n\nV", "C\n\nF", "", "", "" },
        // A block's own text starts with the white space after its name.
        { "C\n#ifdef HULL h#endif\n#ifdef DOMAIN\nd\n#endif\n", "C", "C", "", "h", "C\n\nd" },
        { "C\n#ifdef GEOMETRY\n\n#endif\n", "C", "C", "", "", "" },
        { "C\n#ifdef GEOMETRY\nG\n#endif\n", "C", "C", "C\n\nG", "", "" },
    };
    for (const auto& c : cases)
    {
        const GlslGpuProgramGLES::StageTexts texts = GlslGpuProgramGLES::SplitStages(c.text);
        EXPECT_EQ(c.vertex, texts.vertex) << c.text;
        EXPECT_EQ(c.fragment, texts.fragment) << c.text;
        EXPECT_EQ(c.geometry, texts.geometry) << c.text;
        EXPECT_EQ(c.hull, texts.hull) << c.text;
        EXPECT_EQ(c.domain, texts.domain) << c.text;
    }
}

TEST_F(GlslProgramGLESTest, EmptyText_CreatesNothing_AndStaysSupported)
{
    CountingTableGLES counts(Api());
    counts.Count<&ApiGLES::glCreateProgram>();
    counts.Count<&ApiGLES::glCreateShader>();
    counts.Count<&ApiGLES::glUseProgram>();
    TestProgramGLES test("");
    ASSERT_NE(nullptr, test.program);
    EXPECT_TRUE(test.program->IsSupported());
    EXPECT_EQ(0u, test.GLProgram());
    std::vector<unsigned char> buffer;
    EndValues(buffer);
    test.program->ApplyGpuProgramGLES(GpuProgramParameters(), buffer.data());
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glCreateProgram>());
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glCreateShader>());
    EXPECT_EQ(0, CountingTableGLES::Calls<&ApiGLES::glUseProgram>());
}

TEST_F(GlslProgramGLESTest, Create_LinksBothStages_BindsTheFixedAttributesAndTheirChannels)
{
    const char* vertex =
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesColor;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "attribute vec4 _glesMultiTexCoord5;\n"
        "varying lowp vec4 c;\n"
        "void main() { gl_Position = _glesVertex + _glesMultiTexCoord0 + _glesMultiTexCoord5; c = _glesColor; }\n";
    TestProgramGLES test(Program(vertex, "varying lowp vec4 c;\nvoid main() { gl_FragColor = c; }\n"));
    ASSERT_TRUE(test.IsSupported());
    EXPECT_TRUE(test.program->HasStage(kShaderVertex));
    EXPECT_TRUE(test.program->HasStage(kShaderFragment));
    EXPECT_FALSE(test.program->HasStage(kShaderGeometry));
    EXPECT_EQ(0, AttribLocation(test.GLProgram(), "_glesVertex"));
    EXPECT_EQ(1, AttribLocation(test.GLProgram(), "_glesColor"));
    EXPECT_EQ(3, AttribLocation(test.GLProgram(), "_glesMultiTexCoord0"));
    EXPECT_EQ(8, AttribLocation(test.GLProgram(), "_glesMultiTexCoord5"));
    const ChannelAssigns& channels = *test.output.channelAssigns;
    EXPECT_EQ((1u << 0) | (1u << 1) | (1u << 4), channels.targetMask) << "set 5 binds a location but no channel";
    EXPECT_EQ(kShaderChannelVertex, channels.GetSourceForTarget(0));
    EXPECT_EQ(kShaderChannelColor, channels.GetSourceForTarget(1));
    EXPECT_EQ(kShaderChannelTexCoord0, channels.GetSourceForTarget(4));
}

TEST_F(GlslProgramGLESTest, Tangent_MentionedTwiceBindsTheFirstFreeComponentFromSix_OnceBindsNothing)
{
    const char* once = "attribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; } // TANGENT\n";
    const char* twice =
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesMultiTexCoord2;\n"
        "#define TANGENT _glesTANGENT\n"
        "attribute vec4 TANGENT;\n"
        "void main() { gl_Position = _glesVertex + _glesMultiTexCoord2 + TANGENT; }\n";
    {
        TestProgramGLES test(Program(once, kSimpleFragment));
        ASSERT_TRUE(test.IsSupported());
        EXPECT_EQ(0u, test.output.channelAssigns->sourceMask & (1u << kShaderChannelTangent));
    }
    TestProgramGLES test(Program(twice, kSimpleFragment));
    ASSERT_TRUE(test.IsSupported());
    const ChannelAssigns& channels = *test.output.channelAssigns;
    EXPECT_EQ(kShaderChannelTexCoord2, channels.GetSourceForTarget(6));
    EXPECT_EQ(kShaderChannelTangent, channels.GetSourceForTarget(7)) << "component 6 is taken by set 2";
    EXPECT_EQ(6, AttribLocation(test.GLProgram(), "_glesTANGENT"));
}

TEST_F(GlslProgramGLESTest, Failures_LogTheirMessageAndLeaveTheProgramUnsupported)
{
    {
        LogCapture log;
        TestProgramGLES test(Program(kSimpleVertex, "void main() { gl_FragColor = undeclared; }\n"), "Tests/Broken");
        EXPECT_FALSE(test.IsSupported());
        EXPECT_TRUE(log.Contains("-------- Shader compilation failed")) << log.Text();
        EXPECT_EQ(1u, log.Count("Note: Creation of internal variant of shader 'Tests/Broken' failed.\n"));
        EXPECT_EQ(0u, test.GLProgram()) << "no program is made";
    }
    {
        LogCapture log;
        TestProgramGLES test(Program(kSimpleVertex, "void main() { gl_FragColor = undeclared; }\n"));
        EXPECT_EQ(1u, log.Count("Note: Creation of internal variant of shader '<unknown>' failed.\n"));
    }
    {
        // Vertex textures cleared: the vertex stage is dropped, so the program cannot link.
        GetGraphicsCaps().gles.hasVertexTextures = 0;
        LogCapture log;
        TestProgramGLES test(Program("attribute vec4 _glesVertex;\nuniform sampler2D t;\n"
                                     "void main() { gl_Position = _glesVertex + texture2DLod(t, vec2(0.0), 0.0); } // tex2D\n",
                                     kSimpleFragment));
        EXPECT_FALSE(test.IsSupported());
        EXPECT_EQ(1u, log.Count("GLES20: vprog textures are used, but not supported.\n"));
        EXPECT_EQ(0u, test.program->GetGLShader(kShaderVertex));
        GetGraphicsCaps().gles.hasVertexTextures = m_SavedCaps.gles.hasVertexTextures;
    }
    {
        // An input beyond the device's attributes: the program must not run with it unbound.
        GetGraphicsCaps().gles.maxVertexAttributes = 3;
        LogCapture log;
        TestProgramGLES test(Program("attribute vec4 _glesVertex;\nattribute vec4 _glesMultiTexCoord0;\n"
                                     "void main() { gl_Position = _glesVertex + _glesMultiTexCoord0; }\n",
                                     kSimpleFragment));
        EXPECT_FALSE(test.IsSupported());
        EXPECT_EQ(1u, log.Count("Shader uses too many vertex attributes for this platform"));
        EXPECT_EQ(1u, log.Count("Note: Creation of internal variant of shader '<unknown>' failed.\n"));
        GetGraphicsCaps().gles.maxVertexAttributes = m_SavedCaps.gles.maxVertexAttributes;
    }
    {
        // More samplers than units: linked, but not supported.
        GetGraphicsCaps().maxTexUnits = 1;
        LogCapture log;
        TestProgramGLES test(Program(kSimpleVertex, "uniform sampler2D a;\nuniform sampler2D b;\n"
                                                    "void main() { gl_FragColor = texture2D(a, vec2(0.0)) + texture2D(b, vec2(0.0)); }\n"),
                             "Tests/Samplers");
        EXPECT_FALSE(test.IsSupported());
        EXPECT_NE(0u, test.GLProgram());
        EXPECT_EQ(1u, log.Count("Warning: Shader 'Tests/Samplers' exceeds the number of texture image units, marking as unsupported.\n"));
        GetGraphicsCaps().maxTexUnits = 2;
        TestProgramGLES fits(Program(kSimpleVertex, "uniform sampler2D a;\nuniform sampler2D b;\n"
                                                    "void main() { gl_FragColor = texture2D(a, vec2(0.0)) + texture2D(b, vec2(0.0)); }\n"));
        EXPECT_TRUE(fits.IsSupported());
    }
}

TEST_F(GlslProgramGLESTest, FragmentPrecision_IsInsertedAfterTheLeadingDirectivesOnlyAtES2)
{
    Recreate(2);
    ASSERT_EQ(kGfxLevelES2, GetGraphicsCaps().gles.featureLevel);
    const bool highp = GetGraphicsCaps().gles.hasHighpFloatInFragment;
    const std::string precision = highp ? "precision highp float;\n" : "precision mediump float;\n";
    const struct { const char* text; std::string expected; } cases[] = {
        { "#version 100\n#define X 1\nvoid main() {}", "#version 100\n#define X 1\n" + precision + "void main() {}" },
        { "\n  #define X 1\r\nvoid main() {}", "\n  #define X 1\r\n" + precision + "void main() {}" },
        { "void main() {}", precision + "void main() {}" },
        { "precision mediump float;\nvoid main() {}", "precision mediump float;\nvoid main() {}" },
        { "#define P precision highp float\nvoid main() {}", "#define P precision highp float\nvoid main() {}" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GlslGpuProgramGLES::PrepareFragmentText(c.text)) << c.text;

    // Without the inserted line ES 2.0 refuses a fragment text using floats.
    TestProgramGLES test(Program(kSimpleVertex, "#define ONE 1.0\nuniform vec4 _Color;\nvoid main() { gl_FragColor = _Color * ONE; }\n"));
    EXPECT_TRUE(test.IsSupported());

    Recreate(3);
    EXPECT_EQ("void main() {}", GlslGpuProgramGLES::PrepareFragmentText("void main() {}"));
}

TEST_F(GlslProgramGLESTest, GeometryStage_ItsInputTypeIsRead_AnUnsupportedOneFailsTheProgram)
{
    Recreate(5);
    if (!GetGraphicsCaps().gles.hasGeometryShader)
        GTEST_SKIP() << "the driver has no geometry stage";
    auto text = [](const char* input) {
        return std::string("#version 320 es\n"
                           "#ifdef VERTEX\nin vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
                           "#ifdef GEOMETRY\nlayout(") + input + ") in;\nlayout(points, max_vertices = 1) out;\n"
               "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex(); }\n#endif\n"
               "#ifdef FRAGMENT\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n#endif\n";
    };
    {
        TestProgramGLES test(text("lines"), nullptr, kShaderGpuProgramGLES31AEP);
        ASSERT_TRUE(test.IsSupported());
        EXPECT_TRUE(test.program->HasStage(kShaderGeometry));
        EXPECT_EQ(kPrimitiveLines, test.program->GetGeometryInputType());
    }
    LogCapture log;
    TestProgramGLES test(text("lines_adjacency"), nullptr, kShaderGpuProgramGLES31AEP);
    EXPECT_FALSE(test.IsSupported());
    const std::vector<LogCapture::Entry> entries = log.Entries();
    size_t found = 0;
    for (const LogCapture::Entry& entry : entries)
        if (entry.text.find("GLSL shader program has a geometry shader with unsupported primitive input type") != std::string::npos)
        {
            ++found;
            EXPECT_EQ(0x40001, entry.mode);
        }
    EXPECT_EQ(1u, found) << log.Text();
    EXPECT_EQ(~0u, test.GLProgram()) << "the program is deleted";

    // Without the stage the block is dropped and the program has no geometry stage.
    GetGraphicsCaps().gles.hasGeometryShader = false;
    TestProgramGLES without(text("lines_adjacency"), nullptr, kShaderGpuProgramGLES31AEP);
    EXPECT_TRUE(without.IsSupported());
    EXPECT_FALSE(without.program->HasStage(kShaderGeometry));
    EXPECT_EQ(0u, without.program->GetGLShader(kShaderGeometry));
}

TEST_F(GlslProgramGLESTest, TessellationStages_HullAndDomainCompileForTheirStages_PatchSizeIsRead)
{
    Recreate(5);
    if (!GetGraphicsCaps().gles.hasTessellationShader)
        GTEST_SKIP() << "the driver has no tessellation stages";
    const char* text =
        "#version 320 es\n"
        "#ifdef VERTEX\nin vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        "#ifdef HULL\nlayout(vertices = 3) out;\n"
        "void main() { gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;\n"
        "  gl_TessLevelOuter[0] = gl_TessLevelOuter[1] = gl_TessLevelOuter[2] = gl_TessLevelInner[0] = 1.0; }\n#endif\n"
        "#ifdef DOMAIN\nlayout(triangles) in;\n"
        "void main() { gl_Position = gl_TessCoord.x * gl_in[0].gl_Position + gl_TessCoord.y * gl_in[1].gl_Position\n"
        "  + gl_TessCoord.z * gl_in[2].gl_Position; }\n#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n#endif\n";
    LogCapture log;
    TestProgramGLES test(text, nullptr, kShaderGpuProgramGLES31AEP);
    ASSERT_TRUE(test.IsSupported()) << log.Text();
    EXPECT_TRUE(test.program->HasStage(kShaderHull));
    EXPECT_TRUE(test.program->HasStage(kShaderDomain));
    EXPECT_FALSE(test.program->HasStage(kShaderGeometry));
    EXPECT_EQ(3, test.program->GetPatchVertexCount());
}

TEST_F(GlslProgramGLESTest, UniformCache_SkipsUnchangedValues_AndSendsMatricesEveryTime)
{
    TestProgramGLES test(Program("attribute vec4 _glesVertex;\nuniform mat4 _Transform;\nuniform vec4 _Offset;\n"
                                 "void main() { gl_Position = _Transform * _glesVertex + _Offset; }\n",
                                 "uniform mediump vec4 _Color;\nuniform mediump ivec2 _Counts;\n"
                                 "void main() { gl_FragColor = _Color * float(_Counts.x + _Counts.y); }\n"));
    ASSERT_TRUE(test.IsSupported());
    const GpuProgramParameters& params = *test.output.params;
    const int color = IndexOf(test, "_Color");
    const int offset = IndexOf(test, "_Offset");
    const int counts = IndexOf(test, "_Counts");
    const int transform = IndexOf(test, "_Transform");
    ASSERT_TRUE(color >= 0 && offset >= 0 && counts >= 0 && transform >= 0);

    CountingTableGLES calls(Api());
    calls.Count<&ApiGLES::glUniform4fv>();
    calls.Count<&ApiGLES::glUniform2iv>();
    calls.Count<&ApiGLES::glUniformMatrix4fv>();
    uint32_t allOnes[4];
    std::memset(allOnes, 0xFF, sizeof(allOnes));
    const float red[4] = { 1, 0, 0, 1 };
    const float countValues[4] = { 2.7F, -2.7F, 0, 0 };
    float matrix[16] = {};
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1;
    std::vector<unsigned char> buffer;
    AppendValue(buffer, color, red, 4);
    AppendValue(buffer, offset, reinterpret_cast<const float*>(allOnes), 4);
    AppendValue(buffer, counts, countValues, 4);
    AppendValue(buffer, transform, matrix, 16);
    EndValues(buffer);

    test.program->ApplyGpuProgramGLES(params, buffer.data());
    test.program->ApplyGpuProgramGLES(params, buffer.data());
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glUniform4fv>()) << "the colour once; the all-ones offset never";
    EXPECT_EQ(1, CountingTableGLES::Calls<&ApiGLES::glUniform2iv>());
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glUniformMatrix4fv>());

    GLint sent[2] = {};
    Api().glGetUniformiv(test.GLProgram(), params.GetValueParams()[(size_t)counts].index, sent);
    EXPECT_EQ(2, sent[0]);
    EXPECT_EQ(-2, sent[1]) << "truncated toward zero";

    const float green[4] = { 0, 1, 0, 1 };
    buffer.clear();
    AppendValue(buffer, color, green, 4);
    EndValues(buffer);
    test.program->ApplyGpuProgramGLES(params, buffer.data());
    EXPECT_EQ(2, CountingTableGLES::Calls<&ApiGLES::glUniform4fv>());
    EXPECT_EQ(test.GLProgram(), Api().GetCurrentProgram());
}

TEST_F(GlslProgramGLESTest, VertexState_PointsBoundComponentsAtTheirLocations_AndDisablesTheRest)
{
    const float vertices[64] = {};
    TestBufferGLES stream(vertices, sizeof(vertices));
    VertexStreamSource streams[1];
    streams[0].buffer = &stream;
    streams[0].stride = 32;
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex] = ChannelInfo{ 0, 0, kChannelFormatFloat, 3 };
    layout.channels[kShaderChannelColor] = ChannelInfo{ 0, 12, kChannelFormatColor, 1 };
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{ 0, 16, kChannelFormatFloat, 2 };
    layout.channels[kShaderChannelTexCoord1] = ChannelInfo{ 0, 24, kChannelFormatFloat, 2 };
    layout.channels[kShaderChannelNormal] = ChannelInfo{ 1, 0, kChannelFormatFloat, 3 };  // the default buffer's stream
    const VertexDeclarationGLES declaration(layout);

    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelColor, 1);
    channels.Bind(kShaderChannelTexCoord1, 3);  // never an input component
    channels.Bind(kShaderChannelTexCoord0, 4);
    channels.Bind(kShaderChannelNormal, 2);

    ApiGLES& api = Api();
    for (GLuint location = 0; location < 11; ++location)
        api.EnableVertexArrayAttrib(location, stream.GetGLName(), gl::kVertexArrayAttribFloat, 4, kChannelFormatFloat, 16, nullptr);
    auto enabled = [&](GLuint location) {
        GLint value = 0;
        api.glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        return value != 0;
    };
    auto attrib = [&](GLuint location, GLenum what) {
        GLint value = 0;
        api.glGetVertexAttribiv(location, what, &value);
        return value;
    };

    LogCapture log;
    SetVertexStateGLES(channels, declaration, streams, 2, 1, 0);
    EXPECT_EQ(1u, log.Count("Warning: unspecified texcoord bound\n"));
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(1));
    EXPECT_TRUE(enabled(3));
    EXPECT_FALSE(enabled(2)) << "the default buffer is skipped with no default vertices";
    for (GLuint location = 4; location < 11; ++location)
        EXPECT_FALSE(enabled(location)) << location;
    EXPECT_EQ(4, attrib(1, GL_VERTEX_ATTRIB_ARRAY_SIZE)) << "a colour has four components";
    EXPECT_EQ(1, attrib(1, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED));
    EXPECT_EQ(2, attrib(3, GL_VERTEX_ATTRIB_ARRAY_SIZE));
    EXPECT_EQ(32, attrib(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE));
    void* pointer = nullptr;
    reinterpret_cast<PFNGLGETVERTEXATTRIBPOINTERVPROC>(gles::GetProcAddress("glGetVertexAttribPointerv"))(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(16 + 2 * 32, (intptr_t)pointer) << "offset plus the first vertex's";

    // Nothing bound: every location above 0 goes off, location 0 never.
    SetVertexStateGLES(ChannelAssigns(), declaration, streams, 0, 1, 0);
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(1));

    // Locations beyond the device's attributes are refused.
    GetGraphicsCaps().gles.maxVertexAttributes = 3;
    log.Clear();
    SetVertexStateGLES(channels, declaration, streams, 0, 1, 0);
    EXPECT_EQ(1u, log.Count("Warning: Exceeds maximum vertex attributes.\n"));
    EXPECT_FALSE(enabled(3));
    GetGraphicsCaps().gles.maxVertexAttributes = m_SavedCaps.gles.maxVertexAttributes;
}

namespace
{
    // A device whose default vertex buffers are plain GL buffers.
    class DefaultBufferDeviceGLES : public GfxDeviceGLES
    {
    public:
        ~DefaultBufferDeviceGLES() override { CleanupSharedBuffers(); }
        GfxBuffer* CreateVertexBuffer() override { return ZUVEV_NEW(TestBufferGLES, kMemGfxDevice)(nullptr, 0); }
        void UpdateBuffer(GfxBuffer* buffer, GfxBufferMode, GfxBufferLabel, size_t size, const void* data, unsigned) override
        {
            static_cast<TestBufferGLES*>(buffer)->Upload(data, size);
        }
        void DeleteBuffer(GfxBuffer* buffer) override { ZUVEV_DELETE(buffer, kMemGfxDevice); }
    };
}

TEST_F(GlslProgramGLESTest, VertexState_StreamPastTheLastReadsTheDefaultBufferOfTheChannelsKind)
{
    SetGfxDevice(nullptr);
    Destroy();
    device = ZUVEV_NEW_ALIGNED(DefaultBufferDeviceGLES, kMemGfxDevice, 16)();
    ASSERT_TRUE(device->Init(kGfxLevelES3));
    MakeCurrent();

    VertexChannelsInfo layout;
    layout.channels[kShaderChannelColor] = ChannelInfo{ 0, 0, kChannelFormatColor, 1 };
    layout.channels[kShaderChannelNormal] = ChannelInfo{ 0, 4, kChannelFormatFloat, 3 };
    layout.channels[kShaderChannelTangent] = ChannelInfo{ 2, 0, kChannelFormatFloat, 4 };  // beyond the streams
    const VertexDeclarationGLES declaration(layout);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelColor, 1);
    channels.Bind(kShaderChannelNormal, 2);
    channels.Bind(kShaderChannelTangent, 7);

    ApiGLES& api = Api();
    auto boundBuffer = [&](GLuint location) {
        GLint value = 0;
        api.glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
        return (GLuint)value;
    };
    SetVertexStateGLES(channels, declaration, nullptr, 0, 0, 4);
    const GLuint colors = static_cast<GfxBufferGLES*>(device->GetDefaultVertexBuffer(kDefaultVertexBufferColorPositionTexCoord, 4).buffer)->GetGLName();
    const GLuint normals = static_cast<GfxBufferGLES*>(device->GetDefaultVertexBuffer(kDefaultVertexBufferNormalTangent, 4).buffer)->GetGLName();
    EXPECT_NE(colors, normals);
    EXPECT_EQ(colors, boundBuffer(1));
    EXPECT_EQ(normals, boundBuffer(2));
    GLint enabled = 1;
    api.glGetVertexAttribiv(6, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(0, enabled) << "a stream beyond the count is skipped";
}

TEST_F(GlslProgramGLESTest, AppliedProgram_DrawsItsUniformColourWhereItsVerticesLie)
{
    TestProgramGLES test(Program(kSimpleVertex, "uniform mediump vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n"));
    ASSERT_TRUE(test.IsSupported());
    // The left half of the target, as a strip wound clockwise (the device's front faces).
    const float positions[] = { -1, -1, 0, -1, 1, 0, 0, -1, 0, 0, 1, 0 };
    TestBufferGLES vertices(positions, sizeof(positions));
    VertexStreamSource stream;
    stream.buffer = &vertices;
    stream.stride = 12;
    VertexChannelsInfo layout;
    layout.channels[kShaderChannelVertex] = ChannelInfo{ 0, 0, kChannelFormatFloat, 3 };
    const VertexDeclarationGLES declaration(layout);

    device->BeginFrame();
    device->SetViewport(RectT<int>(0, 0, 64, 64));
    device->DisableScissor();
    device->Clear(3, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    device->BeforeDrawCall();
    const float green[4] = { 0, 1, 0, 1 };
    std::vector<unsigned char> values;
    AppendValue(values, IndexOf(test, "_Color"), green, 4);
    EndValues(values);
    test.program->ApplyGpuProgramGLES(*test.output.params, values.data());
    SetVertexStateGLES(*test.output.channelAssigns, declaration, &stream, 0, 1, 0);
    Api().DrawArrays(kPrimitiveTriangleStrip, 0, 4, 0);

    const std::vector<unsigned char> pixels = ReadDefault(0, 0, 64, 64);
    auto at = [&](int x, int y) { return std::vector<unsigned char>(pixels.begin() + (y * 64 + x) * 4, pixels.begin() + (y * 64 + x) * 4 + 4); };
    EXPECT_EQ((std::vector<unsigned char>{ 0, 255, 0, 255 }), at(10, 32));
    EXPECT_EQ((std::vector<unsigned char>{ 0, 0, 0, 255 }), at(50, 32));
    device->InvalidateState();
}
