#include "Runtime/Shaders/Shader.h"

#include <gtest/gtest.h>

#include <lz4hc.h>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderAssetHooks.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

namespace
{
    // A pass whose vertex program holds the GLSL of both stages in two
    // variants, the fragment program empty code.
    const char* const kSource =
        "Shader \"Test/Color\" {\n"
        " Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
        " SubShader { Pass {\n"
        "  Program \"vp\" {\n"
        "   SubProgram \"gles gles3 \" { \"#ifdef VERTEX\nvoid main() {}\n#endif\n\" }\n"
        "   SubProgram \"gles gles3 \" { Keywords { \"RED_ON\" } \"red\" }\n"
        "  }\n"
        "  Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } SubProgram \"gles gles3 \" { Keywords { \"RED_ON\" } \"\" } }\n"
        " } }\n"
        "}\n";

    class ShaderAssetTest : public ::testing::Test
    {
    protected:
        void SetUp() override { EnsureManagerClassesRegistered(); }
        void TearDown() override
        {
            for (Shader* shader : m_Made)
                DestroySingleObject(shader);
        }
        Shader& Make()
        {
            Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            m_Made.push_back(shader);
            return *shader;
        }
        // The stored fields read into a new shader, not yet awake.
        Shader& Read(ShaderAssetLayout& layout)
        {
            Shader& shader = Make();
            EXPECT_TRUE(ReadStoredLayoutInto(shader, layout));
            return shader;
        }
        std::vector<Shader*> m_Made;
    };

    std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> packed((size_t)LZ4_compressBound((int)bytes.size()));
        packed.resize((size_t)LZ4_compress_HC((const char*)bytes.data(), (char*)packed.data(), (int)bytes.size(), (int)packed.size(), 9));
        return packed;
    }

    std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
    {
        std::vector<uint8_t> bytes;
        for (uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back((uint8_t)(word >> shift));
        return bytes;
    }
}

TEST_F(ShaderAssetTest, BuiltSource_MovesEachCodeStringIntoTheBlob_AndReadsBackEntryByEntry)
{
    BuiltShaderSource built;
    ASSERT_TRUE(BuildShaderSource(kSource, built)) << built.error;
    EXPECT_EQ("Test/Color", built.name);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(std::string::npos, built.text.find("GpuProgramIndex " + std::to_string(i))) << i;
    EXPECT_EQ(std::string::npos, built.text.find("void main")) << "the code left the text";
    EXPECT_NE(std::string::npos, built.text.find("Keywords { \"RED_ON\" }")) << "keywords stay in the text";

    ShaderAssetLayout layout(built, "Test-Color");
    Shader& shader = Read(layout);
    EXPECT_EQ(built.text, shader.GetScript());
    ASSERT_EQ(built.blob, shader.GetSubProgramBlob());
    const char* const kCodes[] = { "#ifdef VERTEX\nvoid main() {}\n#endif\n", "red", "", "" };
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t* data = nullptr;
        size_t length = 0;
        ASSERT_TRUE(shader.GetBlobData(i, data, length)) << i;
        std::unique_ptr<DadedoRoz::ParserSubProgram> record(LoadGpuProgramFromData(data, data + length));
        ASSERT_NE(nullptr, record) << i;
        EXPECT_EQ(kShaderGpuProgramGLES, record->m_Type);
        EXPECT_EQ(kCodes[i], std::string(record->m_Code.begin(), record->m_Code.end())) << i;
        EXPECT_EQ(i % 2 == 1 ? 1 : 0, record->m_Keywords.CountEnabled()) << i;
    }
    const uint8_t* data = nullptr;
    size_t length = 0;
    EXPECT_FALSE(shader.GetBlobData(4, data, length)) << "an index equal to the count";
    EXPECT_FALSE(shader.GetBlobData(-1, data, length));
    EXPECT_TRUE(shader.GetShaderIsBaked());
}

TEST_F(ShaderAssetTest, ShadersOwnWrite_StoresNoBlobAndBaked)
{
    BuiltShaderSource built;
    ASSERT_TRUE(BuildShaderSource(kSource, built)) << built.error;
    ShaderAssetLayout layout(built, "Test-Color");
    Shader& shader = Read(layout);
    ObjectFields<Shader> fields{ shader };
    ShaderAssetLayout back(BuiltShaderSource(), "");
    back.m_ShaderIsBaked = false;
    ReadFromBytes<false>(WriteInByteOrder<false>(fields), back);
    EXPECT_EQ(built.text, back.m_Script);
    EXPECT_EQ(0u, back.decompressedSize);
    EXPECT_TRUE(back.m_SubProgramBlob.empty());
    EXPECT_TRUE(back.m_ShaderIsBaked);
}

TEST_F(ShaderAssetTest, DamagedBlob_LogsAnErrorAndLeavesTheBlobEmpty)
{
    const std::vector<uint8_t> good = Words({ 1, 12, 4, 0xAABBCCDD });
    const struct { const char* what; std::vector<uint8_t> blob; int sizeChange; bool garbage; } kCases[] = {
        { "size one more than the data", good, 1, false },
        { "size one less than the data", good, -1, false },
        { "a count whose table runs past the end", Words({ 2, 12, 4 }), 0, false },
        { "an entry past the end", Words({ 1, 12, 5, 0 }), 0, false },
        { "an offset past the end", Words({ 1, 0xFFFFFFF0, 16, 0 }), 0, false },
        { "no count", { 1, 2 }, 0, false },
        { "bytes that are not LZ4", good, 0, true },
        { "a size the data cannot hold", good, 1 << 30, false },
    };
    for (const auto& c : kCases)
    {
        ShaderAssetLayout layout(BuiltShaderSource(), "Damaged");
        layout.m_Script = "Shader \"Damaged\" { SubShader { Pass { } } }";
        layout.m_SubProgramBlob = c.garbage ? std::vector<uint8_t>{ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } : Compress(c.blob);
        layout.decompressedSize = (uint32_t)((int)c.blob.size() + c.sizeChange);
        LogCapture log;
        Shader& shader = Read(layout);
        EXPECT_EQ(1u, log.Count("The compiled programs of shader 'Damaged' are corrupt")) << c.what << "\n" << log.Text();
        EXPECT_TRUE(shader.GetSubProgramBlob().empty()) << c.what;
        const uint8_t* data = nullptr;
        size_t length = 0;
        EXPECT_FALSE(shader.GetBlobData(0, data, length)) << c.what;
        EXPECT_EQ(layout.m_Script, shader.GetScript()) << c.what << ": the text is kept for parsing";
        shader.AwakeFromLoadThreaded();
        shader.AwakeFromLoad(kDidLoadFromDisk);
        EXPECT_EQ("Damaged", shader.GetScriptClassName()) << c.what << ": the text parsed";
    }
    // The same table intact reads.
    ShaderAssetLayout layout(BuiltShaderSource(), "Intact");
    layout.m_SubProgramBlob = Compress(good);
    layout.decompressedSize = (uint32_t)good.size();
    LogCapture log;
    Shader& shader = Read(layout);
    EXPECT_EQ("", log.Text());
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_TRUE(shader.GetBlobData(0, data, length));
    EXPECT_EQ(4u, length);
    EXPECT_EQ(0xDD, data[0]);
}

TEST_F(ShaderAssetTest, BuildShaderSource_RefusesWhatThePlayerCouldNotRead)
{
    const struct { const char* source; const char* error; } kCases[] = {
        { "Shader \"A\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"x\" } } } }", "does not parse" },
        { "Shader \"A\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"x\" ", "does not close" },
        { "Shader \"A\" { /* open comment ", "does not close" },
    };
    for (const auto& c : kCases)
    {
        BuiltShaderSource built;
        EXPECT_FALSE(BuildShaderSource(c.source, built)) << c.source;
        EXPECT_NE(std::string::npos, built.error.find(c.error)) << c.source << ": " << built.error;
    }
}

namespace
{
    // Shaders parsed for OpenGL ES 3 on the recording device, whose programs
    // of type 5 are answered as the test sets.
    class ParsedShaderTest : public ShaderAssetTest
    {
    protected:
        void SetUp() override
        {
            ShaderAssetTest::SetUp();
            m_SavedCaps = GetGraphicsCaps().gles;
            GetGraphicsCaps().gles.shaderPlatformNames[0] = "gles3 ";
            GetGraphicsCaps().gles.shaderPlatformNameCount = 1;
            GetGraphicsCaps().gles.featureLevel = 2;
            m_Device.SetRenderer(kGfxRendererOpenGLES3x);
            m_Device.SetTestPrograms(true);
            SetGfxDevice(&m_Device);
        }
        void TearDown() override
        {
            Shader::HandleShadersWithErrors();
            ShaderAssetTest::TearDown();
            SetGfxDevice(nullptr);
            GetGraphicsCaps().gles = m_SavedCaps;
        }
        // kSource built, loaded and awake.
        Shader& Loaded()
        {
            BuiltShaderSource built;
            EXPECT_TRUE(BuildShaderSource(kSource, built)) << built.error;
            m_Layouts.emplace_back(new ShaderAssetLayout(built, "Test-Color"));
            Shader& shader = Read(*m_Layouts.back());
            shader.AwakeFromLoadThreaded();
            shader.AwakeFromLoad(kDidLoadFromDisk);
            return shader;
        }
        std::vector<std::unique_ptr<ShaderAssetLayout> > m_Layouts;
        RecordingGfxDevice m_Device;
        GraphicsCapsGLES m_SavedCaps;
    };
}

TEST_F(ParsedShaderTest, BuiltShader_ParsesAtAwake_IsSupported_AndDropsItsBlob)
{
    BuiltShaderSource built;
    ASSERT_TRUE(BuildShaderSource(kSource, built)) << built.error;
    ShaderAssetLayout layout(built, "Test-Color");
    Shader& shader = Read(layout);
    shader.AwakeFromLoadThreaded();
    EXPECT_TRUE(shader.GetNeedsParsing());
    LogCapture log;
    shader.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ("", log.Text());
    EXPECT_TRUE(shader.IsSupported());
    EXPECT_STREQ("Test/Color", shader.GetName());
    EXPECT_EQ("Test/Color", shader.GetScriptClassName());
    EXPECT_TRUE(shader.GetSubProgramBlob().empty()) << "kept only until parsing consumed it";
    ASSERT_NE(nullptr, shader.GetShader());
    EXPECT_EQ(1, shader.GetShader()->GetSubShaderCount());
}

TEST_F(ParsedShaderTest, TextThatFailsToParse_HoldsTheDefaultShader)
{
    Shader& shader = Make();
    LogCapture log;
    EXPECT_FALSE(shader.SetScript(std::string("Shader \"Broken\" { SubShader { Pass { ")));
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(DadedoRoz::shaderasset::GetDefaultRuntimeShader(), shader.GetShader());
    EXPECT_TRUE(log.Contains("WARNING: Shader Unsupported: 'Broken' - Setting to default shader.")) << log.Text();
    EXPECT_TRUE(shader.SetScript(std::string(kSource))) << "a new text parses again";
}

TEST_F(ParsedShaderTest, HandleShadersWithErrors_DemotesATwiceListedShaderOnce_AndSkipsADestroyedOne)
{
    Shader& listed = Loaded();
    Shader& destroyed = Loaded();
    Shader& untouched = Loaded();
    ASSERT_TRUE(listed.IsSupported());
    Shader::MarkShaderHasErrors(&listed);
    Shader::MarkShaderHasErrors(&destroyed);
    Shader::MarkShaderHasErrors(nullptr);
    Shader::MarkShaderHasErrors(&listed);
    Shader::MarkShaderStateNotSupported(&destroyed);
    DestroySingleObject(&destroyed);
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &destroyed));
    Shader::HandleShadersWithErrors();
    EXPECT_FALSE(listed.IsSupported());
    EXPECT_EQ(DadedoRoz::shaderasset::GetDefaultRuntimeShader(), listed.GetShader());
    EXPECT_TRUE(untouched.IsSupported());
}

TEST_F(ParsedShaderTest, ShaderWhoseVariantsAllFailOnTheDevice_DrawsTheErrorShader_ThenIsDemotedAtTheSafePoint)
{
    m_Device.SetProgramAnswer(kShaderGpuProgramGLES, RecordingGfxDevice::kProgramNone);
    Shader& shader = Loaded();
    ASSERT_TRUE(shader.IsSupported()) << "a failed compile is tried again at first use";
    DadedoRoz::IntShader& runtime = *shader.GetShader();
    DadedoRoz::Pass& pass = *runtime.GetSubShader(0).GetPass(0);
    // No error shader is loaded here, so nothing draws in its place.
    EXPECT_EQ(nullptr, pass.ApplyPass(0, runtime.GetDefaultProperties(), GetSharedPassContext(), &shader, 0));
    EXPECT_TRUE(shader.IsSupported()) << "demoted only at the safe point";
    Shader::HandleShadersWithErrors();
    EXPECT_FALSE(shader.IsSupported());
}

TEST_F(ParsedShaderTest, WarmupShaders_DrawsEachVariantOfAPassTypeOnce_TheFirstTimeOnly)
{
    Shader& shader = Loaded();
    ShaderKeywordSet red;
    red.Enable(keywords::Create("RED_ON"));
    ShaderVariantCollection collection;
    collection.Add(shader, 0, ShaderKeywordSet());  // the pass has no light mode: ALWAYS
    collection.Add(shader, 0, red);
    collection.Add(shader, 8, ShaderKeywordSet());  // no SHADOWCASTER pass: nothing drawn
    collection.Add(shader, 12, ShaderKeywordSet());  // no such pass type
    collection.WarmupShaders();
    EXPECT_TRUE(collection.IsWarmedUp());
    EXPECT_EQ(2, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
    collection.WarmupShaders();
    EXPECT_EQ(2, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}
