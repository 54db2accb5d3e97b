#pragma once
// The byte form of the clip sampling fuzz target's input, shared by the
// target and its seed writer: eight little-endian 32-bit words (streamed
// curve count, dense frame count, dense curve count, sample rate, begin
// time, then the word counts of the key stream, the samples and the
// constants), those three arrays, and what is left as sample times.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/zevuvaz/animation/TestClip.h"

namespace zevuvaz
{
namespace animation
{
struct ClipSamplingFuzzInput
{
    enum { kHeaderWords = 8 };

    // False when the bytes are too short for their own header and counts.
    static bool Parse(const uint8_t* data, size_t size, TestClip& clip, std::vector<float>& times)
    {
        if (size < kHeaderWords * 4)
            return false;
        uint32_t header[kHeaderWords];
        std::memcpy(header, data, sizeof(header));
        data += sizeof(header);
        size -= sizeof(header);
        float rate, begin;
        std::memcpy(&rate, &header[3], 4);
        std::memcpy(&begin, &header[4], 4);
        clip.SetCounts(header[0], (int32_t)header[1], header[2], rate, begin);
        const uint64_t words = (uint64_t)header[5] + header[6] + header[7];
        if (words * 4 > size)
            return false;
        clip.stream.resize(header[5]);
        clip.samples.resize(header[6]);
        clip.constants.resize(header[7]);
        auto take = [&](void* into, size_t count) {
            if (count == 0)
                return;
            std::memcpy(into, data, count * 4);
            data += count * 4;
            size -= count * 4;
        };
        take(clip.stream.data(), clip.stream.size());
        take(clip.samples.data(), clip.samples.size());
        take(clip.constants.data(), clip.constants.size());
        times.resize(size / 4);
        take(times.data(), times.size());
        clip.Bind();
        return true;
    }

    static std::vector<uint8_t> Write(TestClip& clip, const std::vector<float>& times)
    {
        const Clip& c = clip.Bind();
        uint32_t header[kHeaderWords] = {c.m_StreamedClip.curveCount, (uint32_t)c.m_DenseClip.m_FrameCount, c.m_DenseClip.m_CurveCount, 0, 0,
                                         (uint32_t)clip.stream.size(), (uint32_t)clip.samples.size(), (uint32_t)clip.constants.size()};
        std::memcpy(&header[3], &c.m_DenseClip.m_SampleRate, 4);
        std::memcpy(&header[4], &c.m_DenseClip.m_BeginTime, 4);
        const size_t words = kHeaderWords + clip.stream.size() + clip.samples.size() + clip.constants.size() + times.size();
        std::vector<uint8_t> bytes(words * 4);
        size_t at = 0;
        auto put = [&](const void* from, size_t count) {
            if (count == 0)
                return;
            std::memcpy(bytes.data() + at, from, count * 4);
            at += count * 4;
        };
        put(header, kHeaderWords);
        put(clip.stream.data(), clip.stream.size());
        put(clip.samples.data(), clip.samples.size());
        put(clip.constants.data(), clip.constants.size());
        put(times.data(), times.size());
        return bytes;
    }
};
}
}
