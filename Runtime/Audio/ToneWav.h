#pragma once
// For the audio tests and benchmarks: a tone as WAV bytes.

#include <cmath>
#include <cstdint>
#include <vector>

// A mono PCM16 WAV of a 440 Hz tone, written field by field.
inline std::vector<uint8_t> ToneWav(int frames, int rate)
{
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF"); u32(36 + 2 * frames); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(2 * frames);
    for (int i = 0; i < frames; ++i)
        u16((uint16_t)(int16_t)std::lround(12000.0 * std::sin(6.283185307179586 * 440.0 * i / rate)));
    return b;
}
