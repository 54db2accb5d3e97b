#pragma once
// Test support: a Clip whose three arrays live in allocations of their own,
// exactly as long as their counts say, so that AddressSanitizer sees any read
// past one of them. Fill the vectors, then Bind (and Bind again after any change).

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/zevuvaz/animation/Clip.h"

namespace zevuvaz
{
namespace animation
{
struct TestKey
{
    int32_t curve;
    float a, b, c, d;
};

class TestClip
{
public:
    TestClip() : m_Clip(new Clip()) { std::memset(static_cast<void*>(m_Clip.get()), 0, sizeof(Clip)); }

    void AddFrame(float time, std::initializer_list<TestKey> keys)
    {
        PushFloat(time);
        stream.push_back((uint32_t)keys.size());
        for (const TestKey& key : keys)
        {
            stream.push_back((uint32_t)key.curve);
            for (float f : {key.a, key.b, key.c, key.d})
                PushFloat(f);
        }
    }

    // Streamed curves, and dense frames × curves at a rate from a begin time.
    void SetCounts(uint32_t streamedCurves, int32_t denseFrames = 0, uint32_t denseCurves = 0, float sampleRate = 30.0F, float beginTime = 0.0F)
    {
        m_Clip->m_StreamedClip.curveCount = streamedCurves;
        m_Clip->m_DenseClip.m_FrameCount = denseFrames;
        m_Clip->m_DenseClip.m_CurveCount = denseCurves;
        m_Clip->m_DenseClip.m_SampleRate = sampleRate;
        m_Clip->m_DenseClip.m_BeginTime = beginTime;
    }

    const Clip& Bind()
    {
        Clip& c = *m_Clip;
        c.m_StreamedClip.dataSize = (uint32_t)stream.size();
        c.m_StreamedClip.data.Set(stream.empty() ? nullptr : stream.data());
        c.m_DenseClip.m_SampleArraySize = (uint32_t)samples.size();
        c.m_DenseClip.m_SampleArray.Set(samples.empty() ? nullptr : samples.data());
        c.m_ConstantClip.curveCount = (uint32_t)constants.size();
        c.m_ConstantClip.data.Set(constants.empty() ? nullptr : constants.data());
        return c;
    }
    Clip& clip() { return *m_Clip; }

    std::vector<uint32_t> stream;
    std::vector<float> samples;
    std::vector<float> constants;

private:
    void PushFloat(float f)
    {
        uint32_t word;
        std::memcpy(&word, &f, 4);
        stream.push_back(word);
    }

    std::unique_ptr<Clip> m_Clip;
};
}
}
