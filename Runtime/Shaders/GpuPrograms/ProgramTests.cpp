#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"

using DadedoRoz::Program;
using DadedoRoz::SubProgram;

namespace
{
    enum { A = 40, B = 41, C = 42 };
    const ShaderGpuProgramType kRuns = kShaderGpuProgramGLES3;
    const ShaderGpuProgramType kRefused = kShaderGpuProgramGLES;   // answered by an unsupported program
    const ShaderGpuProgramType kFails = kShaderGpuProgramGLES31;   // answered by no program

    ShaderKeywordSet Set(std::initializer_list<int> indices)
    {
        ShaderKeywordSet set;
        for (int index : indices)
            set.Enable(index);
        return set;
    }

    dynamic_array<ShaderKeywordSet> Sets(std::initializer_list<ShaderKeywordSet> sets)
    {
        dynamic_array<ShaderKeywordSet> array(kMemShader);
        for (const ShaderKeywordSet& set : sets)
            array.push_back(set);
        return array;
    }

    // The recording device made current, on OpenGL ES 3 unless a test says otherwise.
    struct ShaderPrograms : ::testing::Test
    {
        RecordingGfxDevice device;
        void SetUp() override
        {
            device.SetRenderer(kGfxRendererOpenGLES3x);
            device.SetTestPrograms(true);
            device.SetProgramAnswer(kRefused, RecordingGfxDevice::kProgramUnsupported);
            device.SetProgramAnswer(kFails, RecordingGfxDevice::kProgramNone);
            SetGfxDevice(&device);
        }
        void TearDown() override { SetGfxDevice(nullptr); }

        static SubProgram* Variant(const ShaderKeywordSet& set, ShaderGpuProgramType type = kRuns)
        {
            dynamic_array<unsigned char> bytes(kMemShader);
            const unsigned char code[] = { 'v', 'o', 'i', 'd' };
            bytes.assign(code, code + sizeof(code));
            SubProgram* sub = ZUVEV_NEW(SubProgram, kMemShader)(type, bytes, nullptr);
            sub->SetKeywordSet(set);
            return sub;
        }
        static void AddVariants(Program& program, std::initializer_list<ShaderKeywordSet> sets, ShaderGpuProgramType type = kRuns)
        {
            for (const ShaderKeywordSet& set : sets)
                program.AddSubProgram(Variant(set, type));
        }
        int Compiles() const { return device.GetCallCount(RecordingGfxDevice::kCreateGpuProgram); }
    };
}

TEST_F(ShaderPrograms, FindBestMatchingShaderKeywordSet_PrefersAllWantedAndNothingElse)
{
    struct Case
    {
        const char* what;
        std::vector<ShaderKeywordSet> sets, unsupported;
        ShaderKeywordSet wanted;
        int chosen;
    };
    const Case cases[] = {
        { "one missing beats two missing", { Set({ A }), Set({ A, B }) }, {}, Set({ A, B, C }), 1 },
        { "an extra keyword costs more than a missing one", { Set({}), Set({ A }) }, {}, Set({}), 0 },
        { "exact", { Set({}), Set({ A }) }, {}, Set({ A }), 1 },
        { "equal sets: the first", { Set({ A }), Set({ A }) }, {}, Set({ A }), 0 },
        { "only one with an extra keyword", { Set({ A }) }, {}, Set({}), 0 },
        { "one extra outweighs fifteen matches", { Set({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, A }), Set({}) },
          {}, Set({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }), 1 },
        { "the second word counts", { Set({ 70 }), Set({ 70, 71 }) }, {}, Set({ 70, 71 }), 1 },
        { "an unsupported best is skipped", { Set({ A, B }), Set({ A }) }, { Set({ A, B }) }, Set({ A, B }), 1 },
        { "all unsupported", { Set({ A }), Set({ B }) }, { Set({ B }), Set({ A }) }, Set({ A }), -1 },
        { "no sets", {}, {}, Set({ A }), -1 },
    };
    for (const Case& c : cases)
    {
        dynamic_array<ShaderKeywordSet> sets(kMemShader), unsupported(kMemShader);
        for (const ShaderKeywordSet& set : c.sets)
            sets.push_back(set);
        for (const ShaderKeywordSet& set : c.unsupported)
            unsupported.push_back(set);
        EXPECT_EQ(c.chosen, DadedoRoz::FindBestMatchingShaderKeywordSet(c.wanted, sets, &unsupported)) << c.what;
    }
    EXPECT_EQ(0, DadedoRoz::FindBestMatchingShaderKeywordSet(Set({ A }), Sets({ Set({ A }) }), nullptr)) << "without an unsupported list";
}

TEST_F(ShaderPrograms, GetMatchingSubProgram_AnswersTheBestVariantCompiledOnce_FromTheCacheAfter)
{
    Program program(4, kShaderVertex);
    AddVariants(program, { Set({ A }), Set({ A, B }) });
    ShaderKeywordSet matched;
    ShaderSnippetResult result;

    SubProgram* chosen = program.GetMatchingSubProgram(nullptr, nullptr, Set({ A, B, C }), matched, result);
    EXPECT_EQ(program.GetSubProgram(1), chosen);
    EXPECT_EQ(Set({ A, B }), matched);
    EXPECT_EQ(kShaderSnippetFound, result);
    EXPECT_NE(nullptr, chosen->GetGpuProgram());

    EXPECT_EQ(chosen, program.GetMatchingSubProgram(nullptr, nullptr, Set({ A, B, C }), matched, result));
    EXPECT_EQ(Set({ A, B }), matched) << "a cache hit reports the variant's set";
    EXPECT_EQ(1, Compiles());
    EXPECT_EQ(1u, program.GetCachedVariantCount());

    EXPECT_EQ(program.GetSubProgram(0), program.GetMatchingSubProgram(nullptr, nullptr, Set({}), matched, result));
    EXPECT_EQ(Set({ A }), matched) << "a variant with an extra keyword when nothing better exists";
}

TEST_F(ShaderPrograms, GetMatchingSubProgram_WithoutVariants_AnswersNull_CachedOnlyWithAProgramID)
{
    ShaderKeywordSet matched;
    ShaderSnippetResult result;
    Program none(1, kShaderFragment);
    EXPECT_EQ(nullptr, none.GetMatchingSubProgram(nullptr, nullptr, Set({ A }), matched, result));
    EXPECT_EQ(Set({ A }), matched);
    EXPECT_EQ(0u, none.GetCachedVariantCount());

    Program withID(1, kShaderFragment);
    withID.SetGpuProgramID(5);
    for (int lookup = 0; lookup < 2; ++lookup)
    {
        EXPECT_EQ(nullptr, withID.GetMatchingSubProgram(nullptr, nullptr, Set({ A }), matched, result));
        EXPECT_EQ(kShaderSnippetFound, result);
        EXPECT_EQ(1u, withID.GetCachedVariantCount()) << "a null answer is cached";
    }
}

TEST_F(ShaderPrograms, GetMatchingSubProgram_RefusedVariant_MarksBothSetsUncached_NextLookupPicksAnother)
{
    for (ShaderGpuProgramType refusal : { kRefused, kFails })
    {
        Program program(2, kShaderVertex);
        AddVariants(program, { Set({ A }) });
        AddVariants(program, { Set({ A, B }) }, refusal);
        ShaderKeywordSet matched;
        ShaderSnippetResult result;

        EXPECT_EQ(program.GetSubProgram(1), program.GetMatchingSubProgram(nullptr, nullptr, Set({ A, B, C }), matched, result));
        EXPECT_EQ(kShaderSnippetUnsupported, result);
        EXPECT_EQ(Set({ A, B }), matched);
        ASSERT_EQ(2u, program.GetUnsupportedKeywordSets().size());
        EXPECT_EQ(Set({ A, B, C }), program.GetUnsupportedKeywordSets()[0]);
        EXPECT_EQ(Set({ A, B }), program.GetUnsupportedKeywordSets()[1]);
        EXPECT_EQ(0u, program.GetCachedVariantCount());
        EXPECT_TRUE(program.IsSupported(nullptr));

        EXPECT_EQ(program.GetSubProgram(0), program.GetMatchingSubProgram(nullptr, nullptr, Set({ A, B, C }), matched, result));
        EXPECT_EQ(kShaderSnippetFound, result);
        EXPECT_EQ(Set({ A }), matched);
        EXPECT_EQ(1u, program.GetCachedVariantCount());
    }
}

TEST_F(ShaderPrograms, NullDevice_NeverMarksAVariantUnsupported)
{
    device.SetRenderer(kGfxRendererNone);
    Program program(2, kShaderVertex);
    AddVariants(program, { Set({ A }) }, kRefused);
    SubProgram* compiled = Variant(Set({ B }), kRefused);
    compiled->EnsureCompiled();
    program.AddSubProgram(compiled);
    ASSERT_EQ(2, program.GetSubProgramCount()) << "an unsupported program is kept";

    ShaderKeywordSet matched;
    ShaderSnippetResult result;
    EXPECT_EQ(program.GetSubProgram(0), program.GetMatchingSubProgram(nullptr, nullptr, Set({ A }), matched, result));
    EXPECT_EQ(kShaderSnippetFound, result);
    EXPECT_TRUE(program.GetUnsupportedKeywordSets().empty());
    EXPECT_EQ(1u, program.GetCachedVariantCount());
}

TEST_F(ShaderPrograms, AddSubProgram_OfAnAlreadyUnsupportedProgram_KeepsOnlyItsKeywordSet)
{
    Program program(2, kShaderVertex);
    SubProgram* compiled = Variant(Set({ B }), kRefused);
    compiled->EnsureCompiled();
    program.AddSubProgram(compiled);
    EXPECT_EQ(0, program.GetSubProgramCount());
    EXPECT_FALSE(program.IsSupported(nullptr));
    ASSERT_EQ(1u, program.GetUnsupportedKeywordSets().size());
    EXPECT_EQ(Set({ B }), program.GetUnsupportedKeywordSets()[0]);
    EXPECT_EQ(1, device.GetCallCount(RecordingGfxDevice::kDestroyGpuProgram));

    AddVariants(program, { Set({ A }) });
    EXPECT_TRUE(program.IsSupported(nullptr));
}

TEST_F(ShaderPrograms, RemoveVariants_DestroysEveryMatch_IncludingTheOneMovedIntoAFreedPlace)
{
    Program program(4, kShaderVertex);
    AddVariants(program, { Set({ A }), Set({ B }), Set({ A }), Set({ C }) });
    ShaderKeywordSet matched;
    ShaderSnippetResult result;
    program.GetMatchingSubProgram(nullptr, nullptr, Set({ B }), matched, result);
    SubProgram* b = program.GetSubProgram(1);
    SubProgram* c = program.GetSubProgram(3);

    program.RemoveVariants(Sets({ Set({ C }), Set({ A }) }));
    // Removing C leaves A B A; the last A moves into the first's place and goes too.
    ASSERT_EQ(1, program.GetSubProgramCount());
    EXPECT_EQ(b, program.GetSubProgram(0));
    EXPECT_EQ(Set({ B }), program.GetKeywordSets()[0]);
    EXPECT_EQ(3, device.GetCallCount(RecordingGfxDevice::kDestroySubProgram));
    EXPECT_EQ((double)(uintptr_t)c, device.GetCalls(RecordingGfxDevice::kDestroySubProgram)[0].args[0]);
    EXPECT_EQ(0u, program.GetCachedVariantCount());
}

TEST_F(ShaderPrograms, EnsureCompiled_NamesTheProgramAndDropsBytesAndName_AFailureKeepsThemForAnotherTry)
{
    DadedoRoz::g_LastParsedShaderName = "Custom/Egg";
    SubProgram* sub = Variant(Set({ A }), kFails);
    DadedoRoz::g_LastParsedShaderName.clear();
    EXPECT_EQ("Custom/Egg", sub->GetShaderName());

    sub->EnsureCompiled();
    EXPECT_EQ(nullptr, sub->GetGpuProgram());
    EXPECT_EQ(4u, sub->GetProgramData().size());
    EXPECT_EQ("Custom/Egg", sub->GetShaderName());
    EXPECT_EQ(0, device.GetCallCount(RecordingGfxDevice::kSetGpuProgramName));

    device.SetProgramAnswer(kFails, RecordingGfxDevice::kProgramSupported);
    sub->EnsureCompiled();
    sub->EnsureCompiled();
    ASSERT_NE(nullptr, sub->GetGpuProgram());
    EXPECT_EQ(2, Compiles());
    EXPECT_EQ(std::vector<std::string>{ "Custom/Egg" }, device.GetProgramNames());
    EXPECT_TRUE(sub->GetProgramData().empty());
    EXPECT_TRUE(sub->GetShaderName().empty());
    ASSERT_EQ(1u, sub->GetParams().GetValueParams().size()) << "the device's parameter table";
    EXPECT_EQ(kShaderChannelVertex, sub->GetChannelAssigns().GetSourceForTarget(0));

    const GpuProgram* program = sub->GetGpuProgram();
    ZUVEV_DELETE(sub, kMemShader);
    ASSERT_EQ(1, device.GetCallCount(RecordingGfxDevice::kDestroyGpuProgram));
    EXPECT_EQ((double)(uintptr_t)program, device.GetCalls(RecordingGfxDevice::kDestroyGpuProgram)[0].args[0]);
}

TEST_F(ShaderPrograms, ComputeSupportsShadows_ByAVariantWithAShadowKeyword)
{
    const struct { int keyword; bool shadows; } cases[] = { { 5, false }, { 6, true }, { 7, true }, { 8, true }, { 9, false } };
    for (const auto& c : cases)
    {
        Program program(2, kShaderFragment);
        AddVariants(program, { Set({ A }), Set({ c.keyword, B }) });
        program.ComputeSupportsShadows();
        EXPECT_EQ(c.shadows, program.GetSupportsShadows()) << c.keyword;
    }
}

// The set of keywords 0 to 63 is the cache's reserved key.
TEST_F(ShaderPrograms, GetMatchingSubProgram_ForTheReservedKey_ScansEachTimeAndCachesNothing)
{
    ShaderKeywordSet reserved = Program::GetEmptyCacheKey();
    ShaderKeywordSet lower = reserved;
    lower.Disable(63);
    Program program(2, kShaderVertex);
    AddVariants(program, { Set({ A }), lower });
    ShaderKeywordSet matched;
    ShaderSnippetResult result;
    for (int lookup = 0; lookup < 2; ++lookup)
    {
        EXPECT_EQ(program.GetSubProgram(1), program.GetMatchingSubProgram(nullptr, nullptr, reserved, matched, result));
        EXPECT_EQ(lower, matched);
    }
    EXPECT_EQ(0u, program.GetCachedVariantCount());
    EXPECT_EQ(program.GetSubProgram(0), program.GetMatchingSubProgram(nullptr, nullptr, Set({ A }), matched, result));
    EXPECT_EQ(1u, program.GetCachedVariantCount());
}
