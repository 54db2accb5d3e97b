#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/GfxImage/Blitter.h"

namespace
{
    const int kSource = 1024;
    const int kScaled = 600;

    void Fill(Image& image)
    {
        uint32_t seed = 12345;
        for (int i = 0; i < image.GetRowBytes() * image.GetHeight(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            image.GetImageData()[i] = (uint8_t)(seed >> 24);
        }
    }

    // The reference remap: each ARGB pixel's bytes rotated to RGBA, row by row.
    void RotateRows(const Image& source, Image& destination)
    {
        for (int y = 0; y < source.GetHeight(); ++y)
        {
            const uint8_t* s = source.GetRowPtr(y);
            uint8_t* d = destination.GetRowPtr(y);
            for (int x = 0; x < source.GetWidth(); ++x)
            {
                d[x * 4 + 0] = s[x * 4 + 1];
                d[x * 4 + 1] = s[x * 4 + 2];
                d[x * 4 + 2] = s[x * 4 + 3];
                d[x * 4 + 3] = s[x * 4 + 0];
            }
        }
    }

    // The reference bilinear stretch: 16.16 positions with the same start
    // and step, 8-bit weights, per channel.
    void BilinearLoop(const Image& source, Image& destination)
    {
        uint32_t xstart, xstep, ystart, ystep;
        prcore::GetScaleStartAndStep(source.GetWidth(), destination.GetWidth(), 2, xstart, xstep);
        prcore::GetScaleStartAndStep(source.GetHeight(), destination.GetHeight(), 2, ystart, ystep);
        for (int r = 0; r < destination.GetHeight(); ++r)
        {
            const uint32_t y = ystart + (uint32_t)r * ystep;
            const int upper = (int)(y >> 16);
            const int lower = upper + 1 < source.GetHeight() ? upper + 1 : upper;
            const uint32_t fy = (y & 0xFFFF) >> 8;
            const uint8_t* top = source.GetRowPtr(upper);
            const uint8_t* bottom = source.GetRowPtr(lower);
            uint8_t* out = destination.GetRowPtr(r);
            uint32_t x = xstart;
            for (int i = 0; i < destination.GetWidth(); ++i, x += xstep)
            {
                const uint32_t fx = (x >> 8) & 0xFF;
                const int p = (int)(x >> 16) * 4;
                const int q = fx != 0 ? p + 4 : p;
                for (int c = 0; c < 4; ++c)
                {
                    const uint32_t t = (top[p + c] * (256 - fx) + top[q + c] * fx) >> 8;
                    const uint32_t b = (bottom[p + c] * (256 - fx) + bottom[q + c] * fx) >> 8;
                    out[i * 4 + c] = (uint8_t)((t * (256 - fy) + b * fy) >> 8);
                }
            }
        }
    }

    bool SameBytes(const Image& a, const Image& b)
    {
        return std::memcmp(a.GetImageData(), b.GetImageData(), (size_t)a.GetRowBytes() * a.GetHeight()) == 0;
    }

    void BM_BlitImageRemap(benchmark::State& state)
    {
        Image source(kSource, kSource, kTexFormatARGB32);
        Fill(source);
        Image destination(kSource, kSource, kTexFormatRGBA32);
        for (auto _ : state)
        {
            prcore::BlitImage(source, destination, ImageReference::kBlitCopy);
            benchmark::DoNotOptimize(destination.GetImageData());
            benchmark::ClobberMemory();
        }
        Image reference(kSource, kSource, kTexFormatRGBA32);
        RotateRows(source, reference);
        if (!SameBytes(reference, destination))
            state.SkipWithError("the remap and the reference disagree");
        state.SetBytesProcessed(state.iterations() * (int64_t)kSource * kSource * 4);
    }
    BENCHMARK(BM_BlitImageRemap)->Unit(benchmark::kMicrosecond);

    void BM_BlitImageRemap_Baseline(benchmark::State& state)
    {
        Image source(kSource, kSource, kTexFormatARGB32);
        Fill(source);
        Image destination(kSource, kSource, kTexFormatRGBA32);
        for (auto _ : state)
        {
            RotateRows(source, destination);
            benchmark::DoNotOptimize(destination.GetImageData());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(state.iterations() * (int64_t)kSource * kSource * 4);
    }
    BENCHMARK(BM_BlitImageRemap_Baseline)->Unit(benchmark::kMicrosecond);

    void BM_BlitImageBilinear(benchmark::State& state)
    {
        Image source(kSource, kSource, kTexFormatRGBA32);
        Fill(source);
        Image destination(kScaled, kScaled, kTexFormatRGBA32);
        for (auto _ : state)
        {
            prcore::BlitImage(source, destination, ImageReference::kBlitBilinearScale);
            benchmark::DoNotOptimize(destination.GetImageData());
            benchmark::ClobberMemory();
        }
        Image reference(kScaled, kScaled, kTexFormatRGBA32);
        BilinearLoop(source, reference);
        if (!SameBytes(reference, destination))
            state.SkipWithError("the stretch and the reference disagree");
    }
    BENCHMARK(BM_BlitImageBilinear)->Unit(benchmark::kMicrosecond);

    void BM_BlitImageBilinear_Baseline(benchmark::State& state)
    {
        Image source(kSource, kSource, kTexFormatRGBA32);
        Fill(source);
        Image destination(kScaled, kScaled, kTexFormatRGBA32);
        for (auto _ : state)
        {
            BilinearLoop(source, destination);
            benchmark::DoNotOptimize(destination.GetImageData());
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_BlitImageBilinear_Baseline)->Unit(benchmark::kMicrosecond);
}
