#include "Runtime/zevuvaz/animation/Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/zevuvaz/animation/TestClip.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

namespace
{
// Sampling records for one clip, freed through the allocator that made them.
class ClipSampling : public testing::Test
{
protected:
    ~ClipSampling() override
    {
        for (ClipMemory* m : m_Memories)
            DestroyClipMemory(m, alloc);
        for (ClipOutput* o : m_Outputs)
            DestroyClipOutput(o, alloc);
        EXPECT_EQ(0u, alloc.Live());
    }
    ClipMemory* Memory(const Clip& clip, int32_t curves = -1)
    {
        m_Memories.push_back(CreateClipMemory(&clip, curves < 0 ? (int32_t)GetClipCurveCount(clip) : curves, alloc));
        return m_Memories.back();
    }
    ClipOutput* Output(const Clip& clip)
    {
        m_Outputs.push_back(CreateClipOutput(&clip, alloc));
        return m_Outputs.back();
    }
    std::vector<float> Evaluate(const Clip& clip, ClipMemory& memory, float time)
    {
        ClipOutput* output = Output(clip);
        EvaluateClip(clip, ClipInput{time}, memory, *output);
        return std::vector<float>(output->m_Values.Get(), output->m_Values.Get() + output->m_Count);
    }

    memory::CountingAllocator alloc;

private:
    std::vector<ClipMemory*> m_Memories;
    std::vector<ClipOutput*> m_Outputs;
};

// Two streamed curves: curve 0 keyed at 0 and 0.75, curve 1 at 0 and 0.5.
void TwoStreamedCurves(TestClip& clip)
{
    clip.SetCounts(2);
    clip.AddFrame(0.0F, {{0, 1.0F, -2.0F, 0.5F, 3.0F}, {1, 0.0F, 0.0F, 1.0F, 0.0F}});
    clip.AddFrame(0.5F, {{1, 0.0F, 2.0F, 0.0F, 7.0F}});
    clip.AddFrame(0.75F, {{0, 0.0F, 0.0F, -1.0F, 4.0F}});
    clip.Bind();
}
}

TEST_F(ClipSampling, Streamed_SeeksForwardRestartsBackwardAndAppliesAKeyAtTheSampleTime)
{
    TestClip clip;
    TwoStreamedCurves(clip);
    ASSERT_TRUE(IsValidClip(clip.clip()));
    ClipMemory* memory = Memory(clip.clip());

    std::vector<float> at = Evaluate(clip.clip(), *memory, 0.25F);
    EXPECT_NEAR(1.0 * 0.015625 - 2.0 * 0.0625 + 0.5 * 0.25 + 3.0, at[0], 1e-6);
    const uint32_t offset = memory->m_StreamedClipCache.readByteOffset;
    EXPECT_EQ(8u + 2 * 20, offset);
    Evaluate(clip.clip(), *memory, 0.25F);
    EXPECT_EQ(offset, memory->m_StreamedClipCache.readByteOffset);

    // A key exactly at the sample time: dt = 0 gives its d.
    at = Evaluate(clip.clip(), *memory, 0.5F);
    EXPECT_EQ(7.0F, at[1]);

    const std::vector<float> late = Evaluate(clip.clip(), *memory, 1.0F);
    EXPECT_NEAR(4.0F - 0.25F, late[0], 1e-6F);
    const std::vector<float> back = Evaluate(clip.clip(), *memory, 0.5F);
    EXPECT_EQ(Evaluate(clip.clip(), *Memory(clip.clip()), 0.5F), back);
}

TEST_F(ClipSampling, Dense_InterpolatesExtrapolatesAndClampsAtItsEnds)
{
    TestClip clip;
    clip.SetCounts(0, 3, 2, 30.0F, 0.0F);
    clip.samples = {0.0F, 10.0F, 3.0F, 20.0F, 9.0F, 40.0F};
    clip.Bind();
    ASSERT_TRUE(IsValidClip(clip.clip()));
    ClipMemory* memory = Memory(clip.clip());
    struct Case
    {
        float time;
        float curve0, curve1;
    };
    const Case cases[] = {
        {0.05F, 6.0F, 30.0F},          // frames 1 and 2 at f = 0.5
        {1.0F, 9.0F, 40.0F},           // past the end: frame 2
        {-1.0F / 60.0F, -1.5F, 5.0F},  // f = -0.5 between frames 0 and 1
        {-1.0F, 0.0F, 10.0F},          // far before: frame 0
        {std::numeric_limits<float>::quiet_NaN(), 0.0F, 10.0F},
        {std::numeric_limits<float>::infinity(), 9.0F, 40.0F},
    };
    for (const Case& c : cases)
    {
        const std::vector<float> v = Evaluate(clip.clip(), *memory, c.time);
        EXPECT_NEAR(c.curve0, v[0], 1e-4F) << c.time;
        EXPECT_NEAR(c.curve1, v[1], 1e-4F) << c.time;
    }
}

TEST_F(ClipSampling, Constants_OnlyConstantsAndOnlyAsManyAsTheMemoryAsksFor)
{
    TestClip clip;
    clip.SetCounts(0);
    clip.constants = {1.5F, 2.5F, 3.5F};
    clip.Bind();
    EXPECT_EQ((std::vector<float>{1.5F, 2.5F, 3.5F}), Evaluate(clip.clip(), *Memory(clip.clip()), 4.0F));

    TestClip mixed;
    TwoStreamedCurves(mixed);
    mixed.constants = {5.0F, 6.0F, 7.0F};
    mixed.Bind();
    // Two streamed curves and one of the three constants.
    ClipMemory* fewer = Memory(mixed.clip(), 3);
    EXPECT_EQ(1, fewer->m_ConstantClipValueCount);
    const std::vector<float> v = Evaluate(mixed.clip(), *fewer, 0.0F);
    EXPECT_EQ(5.0F, v[2]);
    EXPECT_EQ(0.0F, v[3]);
    EXPECT_EQ(3, Memory(mixed.clip(), 99)->m_ConstantClipValueCount);
}

TEST_F(ClipSampling, EvaluateClipAtIndex_EqualsEvaluateClipAtEveryIndex)
{
    TestClip clip;
    TwoStreamedCurves(clip);
    clip.SetCounts(2, 2, 1, 10.0F, 0.0F);
    clip.samples = {1.0F, 2.0F};
    clip.constants = {8.0F};
    clip.Bind();
    ClipMemory* whole = Memory(clip.clip());
    ClipMemory* single = Memory(clip.clip());
    for (float time : {0.0F, 0.3F, 0.6F, 0.2F, 1.5F})
    {
        const std::vector<float> all = Evaluate(clip.clip(), *whole, time);
        for (uint32_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i], EvaluateClipAtIndex(clip.clip(), ClipInput{time}, *single, i)) << time << " " << i;
    }
    EXPECT_EQ(0.0F, EvaluateClipAtIndex(clip.clip(), ClipInput{0.0F}, *single, 4));
}

TEST_F(ClipSampling, CubicSegments_MatchTheDoublePrecisionPolynomial)
{
    TestClip clip;
    clip.SetCounts(3);
    const TestKey keys[3] = {{0, 0.3F, -1.1F, 2.0F, 0.5F}, {1, -4.0F, 3.0F, 0.25F, -2.0F}, {2, 0.01F, 0.02F, -0.7F, 9.0F}};
    clip.AddFrame(0.2F, {keys[0], keys[1], keys[2]});
    clip.Bind();
    ClipMemory* memory = Memory(clip.clip());
    for (float time = 0.2F; time < 1.2F; time += 0.0625F)
    {
        const std::vector<float> v = Evaluate(clip.clip(), *memory, time);
        for (int i = 0; i < 3; ++i)
        {
            const double dt = (double)time - 0.2;
            const double expected = keys[i].a * dt * dt * dt + keys[i].b * dt * dt + keys[i].c * dt + keys[i].d;
            EXPECT_NEAR(expected, v[i], 1e-5) << time << " " << i;
        }
    }
}

TEST(ClipCheck, RefusesClipsWhoseKeysFramesOrConstantsDoNotFit)
{
    struct Case
    {
        const char* what;
        void (*corrupt)(TestClip&);
    };
    const Case cases[] = {
        {"a key naming a curve past the count", [](TestClip& c) { c.stream[2] = 2; }},
        {"a negative curve index", [](TestClip& c) { c.stream[2] = (uint32_t)-1; }},
        {"a key count past the data", [](TestClip& c) { c.stream[1] = 40; }},
        {"a frame cut short", [](TestClip& c) { c.stream.pop_back(); }},
        {"a lone header word at the end", [](TestClip& c) { c.stream.push_back(0); }},
        {"dense curves without frames", [](TestClip& c) { c.clip().m_DenseClip.m_FrameCount = 0; }},
        {"too few samples", [](TestClip& c) { c.samples.pop_back(); }},
        {"a frame count that overflows", [](TestClip& c) { c.clip().m_DenseClip.m_FrameCount = 0x7FFFFFFF; }},
    };
    for (const Case& k : cases)
    {
        TestClip clip;
        TwoStreamedCurves(clip);
        clip.SetCounts(2, 2, 1);
        clip.samples = {1.0F, 2.0F};
        clip.constants = {3.0F};
        clip.Bind();
        ASSERT_TRUE(IsValidClip(clip.clip()));
        k.corrupt(clip);
        clip.Bind();
        EXPECT_FALSE(IsValidClip(clip.clip())) << k.what;
    }
    TestClip constantsWithoutData;
    constantsWithoutData.Bind();
    constantsWithoutData.clip().m_ConstantClip.curveCount = 4;
    EXPECT_FALSE(IsValidClip(constantsWithoutData.clip()));
}

TEST_F(ClipSampling, SeekOfAnUncheckedStream_StopsAtTheEndOfItsData)
{
    TestClip clip;
    TwoStreamedCurves(clip);
    clip.stream[1] = 1000;  // a key count far past the data
    clip.Bind();
    ClipMemory* memory = Memory(clip.clip());
    Evaluate(clip.clip(), *memory, 100.0F);
    EXPECT_EQ(0u, memory->m_StreamedClipCache.readByteOffset);
}
