// libFuzzer target: arbitrary bytes taken as the three parts of a clip (key
// stream, dense samples, constants, each in an allocation of its own) and
// sample times. The clip's check runs first; a clip that passes is sampled
// at every time, forwards and backwards, whole and curve by curve. Any read
// outside the clip's arrays, crash, hang or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/zevuvaz/animation/ClipSamplingFuzzInput.h"

using namespace zevuvaz;
using namespace zevuvaz::animation;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestClip clip;
    std::vector<float> times;
    if (!ClipSamplingFuzzInput::Parse(data, size, clip, times) || !IsValidClip(clip.clip()))
        return 0;
    const Clip& c = clip.clip();
    // Curve counts say how much the sampling records take; a count no array
    // bounds (the streamed one) is kept small so that a run allocates little.
    if (c.m_StreamedClip.curveCount > 4096 || GetClipCurveCount(c) > (1u << 20))
        return 0;
    memory::ZevuvazAllocator alloc(kMemAnimation);
    ClipMemory* memory = CreateClipMemory(&c, (int32_t)GetClipCurveCount(c), alloc);
    ClipOutput* output = CreateClipOutput(&c, alloc);
    if (memory != nullptr && output != nullptr)
    {
        for (float time : times)
            EvaluateClip(c, ClipInput{time}, *memory, *output);
        const uint32_t curves = GetClipCurveCount(c);
        for (size_t i = 0; i < times.size() && curves != 0; ++i)
            EvaluateClipAtIndex(c, ClipInput{times[times.size() - 1 - i]}, *memory, (uint32_t)(i % curves));
    }
    DestroyClipOutput(output, alloc);
    DestroyClipMemory(memory, alloc);
    return 0;
}
