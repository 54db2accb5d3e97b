#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // A recording device made current, with the capability fields the program code reads reset after.
    struct GpuPrograms : ::testing::Test
    {
        RecordingGfxDevice device;
        void SetUp() override { SetGfxDevice(&device); }
        void TearDown() override
        {
            SetGfxDevice(nullptr);
            GraphicsCaps& caps = GetGraphicsCaps();
            caps.gles.featureLevel = 0;
            caps.gles.hasES2Compatibility = caps.gles.hasES3Compatibility = caps.gles.hasES31Compatibility = false;
        }
    };

    int Id(const char* name) { return DadedoRoz::FastPropertyName(name).index; }

    template<class T>
    T ReadAt(const dynamic_array<unsigned char>& buffer, size_t offset)
    {
        T value;
        std::memcpy(&value, buffer.data() + offset, sizeof(T));
        return value;
    }
}

TEST_F(GpuPrograms, CheckGpuProgramUsable_FollowsTheRendererLevelAndCapabilityFlags)
{
    const struct { GfxDeviceRenderer renderer; int level; bool es30Flag; int type; int expected; } cases[] = {
        { kGfxRendererOpenGLES20, 1, false, kShaderGpuProgramGLES, 0 },
        { kGfxRendererOpenGLES20, 1, false, kShaderGpuProgramGLES3, 1 },
        { kGfxRendererOpenGLES20, 1, true, kShaderGpuProgramGLES3, 0 },
        { kGfxRendererOpenGLES20, 1, false, kShaderGpuProgramMetalVS, 1 },
        { kGfxRendererMetal, 0, false, kShaderGpuProgramMetalVS, 0 },
        { kGfxRendererMetal, 0, false, kShaderGpuProgramGLES3, 1 },
        { kGfxRendererOpenGLES3x, 3, false, kShaderGpuProgramGLES31, 0 },
        { kGfxRendererOpenGLES3x, 3, false, kShaderGpuProgramGLES31AEP, 1 },
        { kGfxRendererOpenGLCore, 9, false, kShaderGpuProgramGLCore41, 0 },
        { kGfxRendererOpenGLCore, 9, false, kShaderGpuProgramGLCore43, 1 },
        { kGfxRendererOpenGLES3x, 2, false, 12, 1 },  // another API's program
        { kGfxRendererOpenGLES3x, 2, false, 0, 0 },
        { kGfxRendererOpenGLES3x, 2, false, 25, 0 },
        { kGfxRendererNone, 0, false, kShaderGpuProgramGLES, 0 },
        { kGfxRendererNone, 0, false, kShaderGpuProgramMetalFS, 0 },
        { kGfxRendererNone, 0, false, 12, 0 },
    };
    for (const auto& c : cases)
    {
        device.SetRenderer(c.renderer);
        GetGraphicsCaps().gles.featureLevel = c.level;
        GetGraphicsCaps().gles.hasES3Compatibility = c.es30Flag;
        EXPECT_EQ(c.expected, CheckGpuProgramUsable((ShaderGpuProgramType)c.type)) << c.renderer << " level " << c.level << " type " << c.type;
    }
}

namespace
{
    struct MadeProgram : GpuProgram
    {
        void ApplyGpuProgram(const GpuProgramParameters&, const unsigned char*) override {}
    };
    int s_FactoryCalls = 0;
    GpuProgram* MakeProgram(ShaderGpuProgramType, const dynamic_array<unsigned char>&, CreateGpuProgramOutput&)
    {
        ++s_FactoryCalls;
        return ZUVEV_NEW(MadeProgram, kMemShader)();
    }
}

TEST_F(GpuPrograms, CreateGpuProgram_MakesTheGLSLProgramThroughTheInstalledMaker_OrNull_ReportingOnlyUnknownFormats)
{
    dynamic_array<unsigned char> source(kMemTempAlloc);
    LogCapture log;
    {
        CreateGpuProgramOutput output;
        EXPECT_EQ(nullptr, device.CreateGpuProgram((ShaderGpuProgramType)30, source, output));
        EXPECT_EQ(1u, log.Count("shader program type is unrecognised"));
        EXPECT_EQ(nullptr, device.CreateGpuProgram((ShaderGpuProgramType)9, source, output));
        EXPECT_EQ(nullptr, device.CreateGpuProgram(kShaderGpuProgramMetalVS, source, output));
        EXPECT_EQ(1u, log.Entries().size()) << "other APIs' programs are null silently";
    }
    device.SetRenderer(kGfxRendererOpenGLES3x);
    GetGraphicsCaps().gles.featureLevel = 2;
    CreateGpuProgramOutput output;
    SetGlslGpuProgramFactory(nullptr);
    EXPECT_EQ(nullptr, device.CreateGpuProgram(kShaderGpuProgramGLES3, source, output)) << "no maker installed";
    SetGlslGpuProgramFactory(&MakeProgram);
    s_FactoryCalls = 0;
    GpuProgram* program = device.CreateGpuProgram(kShaderGpuProgramGLES3, source, output);
    ASSERT_NE(nullptr, dynamic_cast<MadeProgram*>(program));
    device.DestroyGpuProgram(program);
    EXPECT_EQ(nullptr, device.CreateGpuProgram(kShaderGpuProgramGLES31, source, output)) << "level 2 runs no ES 3.1 program";
    EXPECT_EQ(1, s_FactoryCalls);
    SetGlslGpuProgramFactory(nullptr);
}

TEST_F(GpuPrograms, AddingParameters_BuiltinMatricesGoToTheirRecords_BuffersFollowTheirBindingOnGLES)
{
    PropertyNamesSet names;
    GpuProgramParameters table;
    table.AddMatrixParam(3, kShaderParamFloat, "glstate_matrix_mvp", 4, 4, -1, &names);
    EXPECT_EQ(3, table.GetBuiltinParams().mat[kShaderInstanceMatMVP].index);
    EXPECT_TRUE(table.GetValueParams().empty());
    EXPECT_EQ(GpuProgramParameters::kEmpty, table.GetState()) << "a built-in matrix changes no value list";
    table.AddVectorParam(0, kShaderParamFloat, 4, "zuvev_LODFade", -1, &names);
    EXPECT_FALSE(names.contains(Id("zuvev_LODFade"))) << "built-in IDs stay out of the name set";
    table.AddVectorParam(1, kShaderParamFloat, 4, "_Tint", -1, &names);
    EXPECT_TRUE(names.contains(Id("_Tint")));

    device.SetRenderer(kGfxRendererOpenGLES3x);
    GpuProgramParameters gles;
    gles.AddBufferParam(2, "_Second", nullptr, -1, -1);
    gles.AddBufferParam(0, "_First", nullptr, -1, -1);
    ASSERT_EQ(3u, gles.GetBufferParams().size());
    EXPECT_EQ(Id("_First"), gles.GetBufferParams()[0].nameID);
    EXPECT_EQ(-1, gles.GetBufferParams()[1].nameID);
    EXPECT_EQ(Id("_Second"), gles.GetBufferParams()[2].nameID);
    LogCapture log;
    gles.AddBufferParam(24, "_Far", nullptr, -1, -1);
    gles.AddBufferParam(-1, "_Negative", nullptr, -1, -1);
    EXPECT_EQ(2u, log.Count("buffer binding index out of range"));
    EXPECT_EQ(3u, gles.GetBufferParams().size());

    device.SetRenderer(kGfxRendererNone);
    GpuProgramParameters other;
    other.AddBufferParam(2, "_Second", nullptr, -1, -1);
    other.AddBufferParam(0, "_First", nullptr, -1, -1);
    ASSERT_EQ(2u, other.GetBufferParams().size());
    EXPECT_EQ(Id("_Second"), other.GetBufferParams()[0].nameID) << "appended elsewhere";
}

TEST_F(GpuPrograms, PrepareValues_LaysOutBlocksInPropertyOrder_AndPatchesWhatIsNotLocal)
{
    device.GetBuiltinParamValues().matrices[kShaderMatView][0] = 2.0F;
    GpuProgramParameters table;
    table.AddVectorParam(10, kShaderParamFloat, 4, "_Color", -1, nullptr);
    table.AddVectorParam(20, kShaderParamFloat, 1, "_Cutoff", -1, nullptr);
    table.AddMatrixParam(30, kShaderParamFloat, "zuvev_MatrixV", 4, 4, -1, nullptr);
    ShaderPropertySheet local, global;
    local.SetVector(DadedoRoz::FastPropertyName("_Color"), Vector4f(1, 2, 3, 4));
    global.SetFloat(DadedoRoz::FastPropertyName("zz_padding"), 0.0F);
    global.SetFloat(DadedoRoz::FastPropertyName("_Cutoff"), 0.5F);

    dynamic_array<unsigned char> buffer(kMemTempAlloc);
    buffer.resize_initialized(5, 0xAA);  // what the caller had before
    GfxPatchInfo patches;
    bool missingTexture = false;
    table.PrepareValues(&local, &global, buffer, 100, &patches, &missingTexture);

    // Sorted by ID: the matrix's is negative, then the two plain names in the order they were first seen.
    const bool colorFirst = Id("_Color") < Id("_Cutoff");
    const GpuProgramParameters::ValueParameterArray& params = table.GetValueParams();
    ASSERT_EQ(3u, params.size());
    EXPECT_EQ(Id("zuvev_MatrixV"), params[0].nameID);
    size_t at = 5;
    EXPECT_EQ(0, ReadAt<int32_t>(buffer, at));
    EXPECT_EQ(2.0F, ReadAt<float>(buffer, at + 4));
    at += 4 + 64;
    const size_t colorAt = colorFirst ? at : at + 20;
    const size_t cutoffAt = colorFirst ? at + 20 : at;
    EXPECT_EQ(colorFirst ? 1 : 2, ReadAt<int32_t>(buffer, colorAt));
    EXPECT_EQ(Vector4f(1, 2, 3, 4), ReadAt<Vector4f>(buffer, colorAt + 4));
    EXPECT_EQ(Vector4f(0.5F, 0, 0, 0), ReadAt<Vector4f>(buffer, cutoffAt + 4)) << "a float fills 16 bytes";
    at += 40;
    EXPECT_EQ(-1, ReadAt<int32_t>(buffer, at));
    EXPECT_EQ(0, ReadAt<int32_t>(buffer, at + 4)) << "texture count";
    EXPECT_EQ(-1, ReadAt<int32_t>(buffer, at + 8));
    EXPECT_EQ(at + 12, buffer.size());

    EXPECT_TRUE(patches.patches[GfxPatchInfo::kVector].empty()) << "local values are never patched";
    ASSERT_EQ(1u, patches.patches[GfxPatchInfo::kFloat].size());
    const GfxPatch& cutoff = patches.patches[GfxPatchInfo::kFloat][0];
    EXPECT_EQ(global.FindFloatOffset(DadedoRoz::FastPropertyName("_Cutoff")), cutoff.source);
    EXPECT_EQ(100 + (cutoffAt + 4 - 5), cutoff.bufferOffset);
    ASSERT_EQ(1u, patches.patches[GfxPatchInfo::kMatrix].size());
    EXPECT_EQ(kShaderMatView, patches.patches[GfxPatchInfo::kMatrix][0].source);
    EXPECT_EQ(100u + 4, patches.patches[GfxPatchInfo::kMatrix][0].bufferOffset);
    EXPECT_FALSE(missingTexture);
}

TEST_F(GpuPrograms, Textures_FromNowhereAreFlaggedUnpatched_AndOverridingWritesOnlyWhatTheSheetHolds)
{
    GpuProgramParameters table;
    table.AddVectorParam(0, kShaderParamFloat, 4, "_OverColor", -1, nullptr);
    table.AddVectorParam(1, kShaderParamFloat, 4, "_OverOther", -1, nullptr);
    table.AddTextureParam(0, 0, "_MainTex", kTexDim2D, nullptr);
    table.AddTextureParam(1, 1, "_CubeTex", kTexDimCube, nullptr);
    table.AddTextureParam(2, 2, "_AnyTex", kTexDimAny, nullptr);
    table.AddBufferParam(0, "_Data", nullptr, -1, -1);

    dynamic_array<unsigned char> full(kMemTempAlloc);
    GfxPatchInfo patches;
    bool missing = false;
    table.PrepareValues(nullptr, nullptr, full, 0, &patches, &missing);
    EXPECT_TRUE(missing);
    EXPECT_TRUE(patches.patches[GfxPatchInfo::kTexture].empty());
    EXPECT_EQ(2u, patches.patches[GfxPatchInfo::kVector].size()) << "values from nowhere are patched with source -1";
    EXPECT_EQ(-1, patches.patches[GfxPatchInfo::kVector][0].source);

    ShaderPropertySheet sheet;
    sheet.SetVector(DadedoRoz::FastPropertyName("_OverOther"), Vector4f(5, 6, 7, 8));
    for (const char* name : { "_MainTex", "_CubeTex" /* the wrong dimension */, "_AnyTex" })
        sheet.SetTextureWithNoAuxiliaryProperties(DadedoRoz::FastPropertyName(name), 77, kTexDim2D);
    dynamic_array<unsigned char> over(kMemTempAlloc);
    table.PrepareOverridingValues(sheet, over);

    const bool otherFirst = Id("_OverOther") < Id("_OverColor");
    size_t at = 0;
    EXPECT_EQ(otherFirst ? 0 : 1, ReadAt<int32_t>(over, at));
    EXPECT_EQ(Vector4f(5, 6, 7, 8), ReadAt<Vector4f>(over, at + 4));
    at += 20;
    EXPECT_EQ(-1, ReadAt<int32_t>(over, at)) << "the other vector is skipped";
    EXPECT_EQ(2, ReadAt<int32_t>(over, at + 4)) << "the cube parameter skips a 2D texture";
    const GfxTextureParam first = ReadAt<GfxTextureParam>(over, at + 8);
    const GfxTextureParam second = ReadAt<GfxTextureParam>(over, at + 20);
    EXPECT_EQ(77, first.textureID);
    EXPECT_EQ(0, first.unit);
    EXPECT_EQ(2, second.unit) << "dimension 5 takes any";
    EXPECT_EQ(-1, ReadAt<int32_t>(over, at + 32)) << "no buffer block";
    EXPECT_EQ(at + 36, over.size());

    const unsigned char* end = SetTextureParametersOnGfxDevice(over.data() + at + 4, device, kShaderFragment, table);
    EXPECT_EQ(over.data() + at + 32, end);
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kSetTextures));
}

TEST(GpuProgramText, IsShaderParameterArray_TellsTheSuffixFromTheSize)
{
    bool suffix = false;
    EXPECT_TRUE(IsShaderParameterArray("a[0]", 4, 1, &suffix));
    EXPECT_TRUE(suffix);
    EXPECT_TRUE(IsShaderParameterArray("abc", 3, 2, &suffix));
    EXPECT_FALSE(suffix);
    EXPECT_FALSE(IsShaderParameterArray("abc", 3, 1, &suffix));
    EXPECT_FALSE(IsShaderParameterArray("[0]", 3, 1, nullptr)) << "a name of three characters has no suffix";
}

TEST(GpuProgramText, ExtractDefineBlock_KeepsNestedDirectives_AndLeavesTheRestInTheRemainder)
{
    const std::string source =
        "#version 100\n"
        "#ifdef VERTEXX\nwrong\n#endif\n"
        "#ifdef VERTEX\nvoid vs() {\n#ifdef FOG\nfog();\n#if 1\nx();\n#endif\n#endif\n}\n#endif\n"
        "#ifdef FRAGMENT\nvoid fs() {}\n#endif\n";
    std::string remainder;
    const std::string vertex = glsl::ExtractDefineBlock("VERTEX", source, &remainder);
    EXPECT_EQ("\nvoid vs() {\n#ifdef FOG\nfog();\n#if 1\nx();\n#endif\n#endif\n}\n", vertex);
    EXPECT_EQ("#version 100\n#ifdef VERTEXX\nwrong\n#endif\n#ifdef FRAGMENT\nvoid fs() {}\n#endif\n", remainder);

    std::string fragmentRest;
    EXPECT_EQ("\nvoid fs() {}\n", glsl::ExtractDefineBlock("FRAGMENT", remainder, &fragmentRest));
    EXPECT_EQ("#version 100\n#ifdef VERTEXX\nwrong\n#endif\n", fragmentRest);

    std::string unterminated;
    EXPECT_EQ("", glsl::ExtractDefineBlock("VERTEX", "a\n#ifdef VERTEX\nb\n#if X\n#endif\n", &unterminated));
    EXPECT_EQ("a\n#ifdef VERTEX\nb\n#if X\n#endif\n", unterminated) << "nothing collected: the whole source remains";
}
