#include <benchmark/benchmark.h>

#include <vector>
#include <zlib.h>

#include "Runtime/Utilities/CRC32.h"

namespace
{
    const size_t kBufferSize = 64u << 20;

    const std::vector<unsigned char>& Buffer()
    {
        static std::vector<unsigned char> buffer = [] {
            std::vector<unsigned char> data(kBufferSize);
            uint32_t state = 1;
            for (unsigned char& b : data)
            {
                state = state * 1664525u + 1013904223u;
                b = (unsigned char)(state >> 24);
            }
            return data;
        }();
        return buffer;
    }
}

static void BM_CRC32(benchmark::State& state)
{
    const std::vector<unsigned char>& data = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(CRCDone(CRCFeed(CRCBegin(), data.data(), data.size())));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_CRC32)->Unit(benchmark::kMillisecond);

static void BM_CRC32_Baseline(benchmark::State& state)
{
    const std::vector<unsigned char>& data = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), data.data(), (uInt)data.size()));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_CRC32_Baseline)->Unit(benchmark::kMillisecond);
