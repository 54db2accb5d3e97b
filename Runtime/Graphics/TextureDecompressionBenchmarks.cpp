// The ASTC decoder against the library's own decode on a context made once.

#include "Runtime/Graphics/TextureDecompression.h"

#include <astcenc.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
const int kSize = 256;
const int kFootprint = 6;
const astcenc_swizzle kIdentity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};

// A 256 x 256 level of 6 x 6 blocks, encoded once from a gradient with noise.
const std::vector<uint8_t>& EncodedLevel()
{
    static const std::vector<uint8_t> encoded = [] {
        std::vector<uint8_t> pixels;
        uint32_t noise = 12345;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), uint8_t((x ^ y) + (noise >> 28)), uint8_t(255 - x / 2)});
            }
        astcenc_config config;
        astcenc_config_init(ASTCENC_PRF_LDR, kFootprint, kFootprint, 1, ASTCENC_PRE_FAST, 0, &config);
        astcenc_context* context = nullptr;
        astcenc_context_alloc(&config, 1, &context);
        void* slices[1] = {pixels.data()};
        astcenc_image image = {kSize, kSize, 1, ASTCENC_TYPE_U8, slices};
        const int blocks = (kSize + kFootprint - 1) / kFootprint;
        std::vector<uint8_t> data(size_t(blocks) * blocks * 16);
        astcenc_compress_image(context, &image, &kIdentity, data.data(), data.size(), 0);
        astcenc_context_free(context);
        return data;
    }();
    return encoded;
}

void BM_DecompressASTC(benchmark::State& state)
{
    const std::vector<uint8_t>& encoded = EncodedLevel();
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    for (auto _ : state)
    {
        DecompressNativeTextureFormat(kTexFormatASTC_RGBA_6x6, kSize, kSize, encoded.data(), kSize, kSize, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_DecompressASTC);

void BM_DecompressASTC_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& encoded = EncodedLevel();
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, kFootprint, kFootprint, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    void* slices[1] = {pixels.data()};
    astcenc_image image = {kSize, kSize, 1, ASTCENC_TYPE_U8, slices};
    for (auto _ : state)
    {
        astcenc_decompress_image(context, encoded.data(), encoded.size(), &image, &kIdentity, 0);
        astcenc_decompress_reset(context);
        benchmark::DoNotOptimize(pixels.data());
    }
    astcenc_context_free(context);
}
BENCHMARK(BM_DecompressASTC_Baseline);
} // namespace
