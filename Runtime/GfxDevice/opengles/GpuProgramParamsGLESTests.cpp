#include "Runtime/GfxDevice/opengles/GpuProgramParamsGLES.h"

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLESTestSupport.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

using namespace gles_program_testing;

namespace
{
    // Programs reflected on a device of the level the selected API gives.
    class GpuProgramParamsGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void TearDown() override
        {
            SetGfxDevice(nullptr);
            GfxDeviceGLESTest::TearDown();
        }
        void Use(int selectedAPI)
        {
            Create(selectedAPI, kGfxLevelES31AEP);
            SetGfxDevice(device);
        }
        ApiGLES& Api() { return device->GetApi(); }
    };

    int Id(const char* name) { return DadedoRoz::FastPropertyName(name).index; }

    const GpuProgramParameters::ValueParameter* Find(const GpuProgramParameters::ValueParameterArray& params, const char* name)
    {
        for (const GpuProgramParameters::ValueParameter& param : params)
            if (param.nameID == Id(name))
                return &param;
        return nullptr;
    }

    const char kPlainVertex[] = "#ifdef VERTEX\nin vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n";
}

TEST(GpuProgramParamsGLESNames, Remap_TranslatorNamesBecomeEngineNames_ComparisonPrefixIsStripped)
{
    const struct { const char* name; const char* expected; } cases[] = {
        { "gl_ModelViewProjectionMatrix", "glstate_matrix_mvp" },
        { "gl_ProjectionMatrix", "glstate_matrix_projection" },
        { "gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0" },
        { "_glesLightSource[0].diffuse", "zuvev_LightColor0" },
        { "_glesLightSource[2].position", "zuvev_LightPosition2" },
        { "_glesLightSource[3].spotDirection", "zuvev_SpotDirection3" },
        { "_glesLightSource[1].atten", "zuvev_LightAtten1" },
        { "_glesLightModel.ambient", "glstate_lightmodel_ambient" },
        { "hlslcc_zcmp_ShadowMap", "_ShadowMap" },
        { "_glesLightSource[4].position", nullptr },
        { "gl_ModelViewMatrixX", nullptr },
        { "_MainTex", nullptr },
    };
    for (const auto& c : cases)
    {
        const char* remapped = GetGLSLPropertyNameRemapGLES(c.name);
        if (c.expected == nullptr)
            EXPECT_EQ(nullptr, remapped) << c.name;
        else
            EXPECT_STREQ(c.expected, remapped) << c.name;
    }
}

TEST_F(GpuProgramParamsGLESTest, Uniforms_ArraysBecomeElements_MatricesAndSamplersByType_OthersIgnored)
{
    Use(3);
    const std::string text = std::string("#version 300 es\n") +
        "#ifdef VERTEX\n"
        "in vec4 _glesVertex;\n"
        "uniform vec4 colors[4];\n"
        "uniform mat4 bones[2];\n"
        "uniform mat3 normalMatrix;\n"
        "uniform mat2 twoByTwo;\n"
        "uniform mat3x4 nonSquare;\n"
        "struct LightSource { vec4 position; vec4 diffuse; };\n"
        "uniform LightSource _glesLightSource[4];\n"
        "void main() {\n"
        "  gl_Position = colors[0] + colors[1] + colors[2] + colors[3] + bones[0] * bones[1] * _glesVertex\n"
        "    + vec4(normalMatrix[0], 0.0) + vec4(twoByTwo[0], 0.0, 0.0) + nonSquare * vec3(1.0) + _glesLightSource[2].position;\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "uniform sampler2D _MainTex;\n"
        "uniform vec4 _Tint;\n"
        "uniform mediump sampler2DShadow hlslcc_zcmp_ShadowMap;\n"
        "uniform ivec3 _Counts;\n"
        "uniform uvec2 _Flags;\n"
        "uniform bool _On;\n"
        "uniform samplerCube _Cube;\n"
        "uniform vec4 big[150];\n"
        "out vec4 color;\n"
        "void main() {\n"
        "  vec4 sum = vec4(0.0);\n"
        "  for (int i = 0; i < 150; ++i) sum += big[i];\n"
        "  color = texture(_MainTex, vec2(0.0)) + _Tint + texture(hlslcc_zcmp_ShadowMap, vec3(0.0)) + texture(_Cube, vec3(1.0)) + sum\n"
        "    + float(_Counts.x) + float(_Flags.y) + (_On ? 1.0 : 0.0) + gl_DepthRange.near;\n"
        "}\n"
        "#endif\n";
    LogCapture log;
    TestProgramGLES test(text, nullptr, kShaderGpuProgramGLES3);
    ASSERT_TRUE(test.IsSupported()) << log.Text();
    EXPECT_EQ(1u, log.Count("GLSL: array sizes larger than 99 not supported"));
    const GLuint program = test.GLProgram();
    ApiGLES& api = Api();
    const GpuProgramParameters& table = *test.output.params;
    const GpuProgramParameters::ValueParameterArray& values = table.GetValueParams();

    const GpuProgramParameters::ValueParameter* whole = Find(values, "colors");
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(0, whole->cols) << "the whole array carries no value";
    EXPECT_EQ(api.glGetUniformLocation(program, "colors"), whole->index);
    for (int i = 0; i < 4; ++i)
    {
        const std::string element = "colors" + std::to_string(i);
        const GpuProgramParameters::ValueParameter* param = Find(values, element.c_str());
        ASSERT_NE(nullptr, param) << element;
        EXPECT_EQ(4, param->cols);
        EXPECT_EQ(0, param->isMatrix);
        EXPECT_EQ(api.glGetUniformLocation(program, ("colors[" + std::to_string(i) + "]").c_str()), param->index) << element;
        EXPECT_TRUE(test.names.contains(Id(element.c_str())));
    }
    EXPECT_EQ(nullptr, Find(values, "colors4"));
    EXPECT_NE(nullptr, Find(values, "big98"));
    EXPECT_EQ(nullptr, Find(values, "big99")) << "clamped to 99 elements";

    EXPECT_EQ(nullptr, Find(values, "bones")) << "matrix arrays have no whole-array entry";
    for (int i = 0; i < 2; ++i)
    {
        const GpuProgramParameters::ValueParameter* bone = Find(values, ("bones" + std::to_string(i)).c_str());
        ASSERT_NE(nullptr, bone);
        EXPECT_EQ(1, bone->isMatrix);
        EXPECT_EQ(4, bone->rows);
        EXPECT_EQ(api.glGetUniformLocation(program, ("bones[" + std::to_string(i) + "]").c_str()), bone->index);
    }
    const GpuProgramParameters::ValueParameter* normal = Find(values, "normalMatrix");
    ASSERT_NE(nullptr, normal);
    EXPECT_EQ(3, normal->rows);
    EXPECT_EQ(3, normal->cols);
    EXPECT_EQ(nullptr, Find(values, "twoByTwo"));
    EXPECT_EQ(nullptr, Find(values, "nonSquare"));
    EXPECT_NE(nullptr, Find(values, "zuvev_LightPosition2"));
    EXPECT_EQ(nullptr, Find(values, "gl_DepthRange.near"));

    const struct { const char* name; int type; int cols; } typed[] = {
        { "_Tint", kShaderParamFloat, 4 }, { "_Counts", kShaderParamInt, 3 }, { "_Flags", kShaderParamUInt, 2 }, { "_On", kShaderParamBool, 1 },
    };
    for (const auto& t : typed)
    {
        const GpuProgramParameters::ValueParameter* param = Find(values, t.name);
        ASSERT_NE(nullptr, param) << t.name;
        EXPECT_EQ(t.type, param->type) << t.name;
        EXPECT_EQ(t.cols, param->cols) << t.name;
        EXPECT_EQ(api.glGetUniformLocation(program, t.name), param->index) << t.name;
    }

    // Samplers take units in the order the driver lists them.
    const std::vector<GpuProgramParameters::TextureParameter>& textures = table.GetTextureParams();
    ASSERT_EQ(3u, textures.size());
    GLint uniforms = 0;
    api.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    int unit = 0;
    for (GLint i = 0; i < uniforms; ++i)
    {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        api.glGetActiveUniform(program, (GLuint)i, sizeof(name), &length, &size, &type, name);
        if (type != GL_SAMPLER_2D && type != GL_SAMPLER_2D_SHADOW && type != GL_SAMPLER_CUBE)
            continue;
        const char* expectedName = std::string(name) == "hlslcc_zcmp_ShadowMap" ? "_ShadowMap" : name;
        EXPECT_EQ(Id(expectedName), textures[(size_t)unit].nameID) << name;
        EXPECT_EQ(unit, textures[(size_t)unit].unit);
        EXPECT_EQ(-1, textures[(size_t)unit].sampler);
        EXPECT_EQ(type == GL_SAMPLER_CUBE ? kTexDimCube : kTexDim2D, textures[(size_t)unit].dimension) << name;
        GLint set = -1;
        api.glGetUniformiv(program, api.glGetUniformLocation(program, name), &set);
        EXPECT_EQ(unit, set) << name;
        ++unit;
    }
    EXPECT_EQ(3, unit);
}

TEST_F(GpuProgramParamsGLESTest, UniformBlocks_BecomeConstantBuffersBoundAtTheirIndex_MembersAtTheirOffsets)
{
    Use(3);
    const std::string text = std::string("#version 300 es\n") +
        "#ifdef VERTEX\n"
        "in vec4 _glesVertex;\n"
        "layout(std140) uniform First { vec4 a; vec4 b; vec4 weights[3]; mat4 blockMatrix; };\n"
        "layout(std140) uniform Second { vec4 c; };\n"
        "void main() { gl_Position = blockMatrix * _glesVertex + a + b + weights[0] + weights[1] + weights[2] + c; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\nprecision mediump float;\nout vec4 color;\nvoid main() { color = vec4(1.0); }\n#endif\n";
    TestProgramGLES test(text, nullptr, kShaderGpuProgramGLES3);
    ASSERT_TRUE(test.IsSupported());
    const GLuint program = test.GLProgram();
    const std::vector<GpuProgramParameters::ConstantBuffer>& buffers = test.output.params->GetConstantBuffers();
    ASSERT_EQ(2u, buffers.size());
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        EXPECT_EQ((int)i, buffers[i].extra) << "bound at its own index";
        GLint binding = -1;
        Api().glGetActiveUniformBlockiv(program, (GLuint)i, GL_UNIFORM_BLOCK_BINDING, &binding);
        EXPECT_EQ((int)i, binding);
    }
    const GpuProgramParameters::ConstantBuffer* first = buffers[0].nameID == Id("First") ? &buffers[0] : &buffers[1];
    ASSERT_EQ(Id("First"), first->nameID);
    EXPECT_EQ(144, first->size);
    const struct { const char* name; int offset; int cols; } members[] = {
        { "a", 0, 4 }, { "b", 16, 4 }, { "weights", 32, 0 }, { "weights0", 32, 4 }, { "weights1", 48, 4 }, { "weights2", 64, 4 },
    };
    for (const auto& m : members)
    {
        const GpuProgramParameters::ValueParameter* param = Find(first->params, m.name);
        ASSERT_NE(nullptr, param) << m.name;
        EXPECT_EQ(m.offset, param->index) << m.name;
        EXPECT_EQ(m.cols, param->cols) << m.name;
    }
    const GpuProgramParameters::ValueParameter* blockMatrix = Find(first->params, "blockMatrix");
    ASSERT_NE(nullptr, blockMatrix);
    EXPECT_EQ(80, blockMatrix->index);
    EXPECT_EQ(nullptr, Find(test.output.params->GetValueParams(), "a")) << "block members stay out of the global list";

    // Applying writes the block sections into the CPU copies of the blocks.
    ConstantBuffersGLES blocks;
    blocks.SetCBInfo(first->nameID, first->size);
    const float weight[4] = { 1, 2, 3, 4 };
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = (float)i;
    std::vector<unsigned char> values;
    auto append = [&values](const void* bytes, size_t size) {
        const size_t at = values.size();
        values.resize(at + size);
        std::memcpy(values.data() + at, bytes, size);
    };
    auto appendInt = [&](int32_t value) { append(&value, 4); };
    appendInt(-1);
    for (const GpuProgramParameters::ConstantBuffer& cb : buffers)
    {
        if (&cb == first)
        {
            appendInt((int32_t)(Find(first->params, "weights1") - first->params.data()));
            append(weight, sizeof(weight));
            appendInt((int32_t)(blockMatrix - first->params.data()));
            append(matrix, sizeof(matrix));
        }
        appendInt(-1);
    }
    appendInt(0);
    appendInt(-1);
    test.program->ApplyGpuProgramGLES(*test.output.params, values.data(), &blocks);
    ASSERT_TRUE(blocks.IsDirty(0));
    blocks.UpdateBuffers();
    const GLuint name = blocks.GetBufferName(0);
    const float* stored = static_cast<const float*>(Api().MapBuffer(name, gl::kCopyWriteBuffer, 0, first->size, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(0, std::memcmp(stored + 12, weight, sizeof(weight))) << "weights1 at byte 48";
    EXPECT_EQ(0, std::memcmp(stored + 20, matrix, sizeof(matrix))) << "the matrix at byte 80";
    Api().UnmapBuffer(name, gl::kCopyWriteBuffer);
    test.program->ApplyGpuProgramGLES(*test.output.params, values.data(), &blocks);
    EXPECT_FALSE(blocks.IsDirty(0)) << "the same values change nothing";
}

TEST_F(GpuProgramParamsGLESTest, StorageBlocks_TakeTheCounterNamedAfterThem)
{
    Use(4);
    if (!GetGraphicsCaps().hasComputeShaders)
        GTEST_SKIP() << "no storage blocks at this level";
    const std::string text = std::string("#version 310 es\n") + kPlainVertex +
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "layout(binding = 2, offset = 4) uniform atomic_uint buf_counter;\n"
        "layout(std430, binding = 1) buffer buf { uint data[]; };\n"
        "layout(std430, binding = 3) buffer other { uint more[]; };\n"
        "out vec4 color;\n"
        "void main() { data[0] = atomicCounterIncrement(buf_counter); more[0] = 1u; color = vec4(1.0); }\n"
        "#endif\n";
    LogCapture log;
    TestProgramGLES test(text, nullptr, kShaderGpuProgramGLES31);
    ASSERT_TRUE(test.IsSupported()) << log.Text();
    const GpuProgramParameters& table = *test.output.params;
    ASSERT_EQ(1u, table.GetAtomicCounterBuffers().size());
    EXPECT_EQ(2, table.GetAtomicCounterBuffers()[0].index);
    const dynamic_array<GpuProgramParameters::BufferParameter>& buffers = table.GetBufferParams();
    ASSERT_EQ(4u, buffers.size()) << "listed by binding";
    EXPECT_EQ(Id("buf"), buffers[1].nameID);
    EXPECT_EQ(2, buffers[1].extra0);
    EXPECT_EQ(4, buffers[1].extra1);
    EXPECT_EQ(Id("other"), buffers[3].nameID);
    EXPECT_EQ(-1, buffers[3].extra0);
    EXPECT_EQ(0, buffers[3].extra1);
    EXPECT_EQ(nullptr, Find(table.GetValueParams(), "buf_counter")) << "a counter is no value";
}
