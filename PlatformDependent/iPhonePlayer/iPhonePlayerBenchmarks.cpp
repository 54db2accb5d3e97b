#include <benchmark/benchmark.h>

#include <nettle/md5.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Preferences/UserDefaults.h"
#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"
#include "Runtime/Utilities/PlayerPrefs.h"

namespace
{
    const size_t kDigestBufferSize = 64u << 20;
    const int kPreferenceCount = 1000;
    const int kLookupCount = 10000;

    const std::vector<uint8_t>& DigestBuffer()
    {
        static const std::vector<uint8_t> buffer = [] {
            std::vector<uint8_t> data(kDigestBufferSize);
            uint32_t state = 1;
            for (uint8_t& b : data)
            {
                state = state * 1664525u + 1013904223u;
                b = static_cast<uint8_t>(state >> 24);
            }
            return data;
        }();
        return buffer;
    }

    std::string PreferenceKey(int index)
    {
        return "Level" + std::to_string(index) + ".BestScore";
    }

    // The lookups both sides make: stored keys in a scattered order, one in
    // ten absent.
    const std::vector<std::string>& LookupKeys()
    {
        static const std::vector<std::string> keys = [] {
            std::vector<std::string> result;
            result.reserve(kLookupCount);
            uint32_t state = 7;
            for (int i = 0; i < kLookupCount; ++i)
            {
                state = state * 1664525u + 1013904223u;
                const int index = static_cast<int>((state >> 8) % (kPreferenceCount + kPreferenceCount / 9));
                result.push_back(PreferenceKey(index));
            }
            return result;
        }();
        return keys;
    }
}

static void BM_ComputeMD5Hash(benchmark::State& state)
{
    const std::vector<uint8_t>& data = DigestBuffer();
    uint8_t digest[16];
    for (auto _ : state)
    {
        ComputeMD5Hash(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ComputeMD5Hash)->Unit(benchmark::kMillisecond);

static void BM_ComputeMD5Hash_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& data = DigestBuffer();
    uint8_t digest[MD5_DIGEST_SIZE];
    for (auto _ : state)
    {
        md5_ctx context;
        md5_init(&context);
        md5_update(&context, data.size(), data.data());
        md5_digest(&context, MD5_DIGEST_SIZE, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ComputeMD5Hash_Baseline)->Unit(benchmark::kMillisecond);

static void BM_PlayerPrefsGetInt(benchmark::State& state)
{
    UserDefaults store;
    SetStandardUserDefaults(&store);
    for (int i = 0; i < kPreferenceCount; ++i)
        PlayerPrefs::SetInt(PreferenceKey(i), i);
    const std::vector<std::string>& keys = LookupKeys();
    for (auto _ : state)
    {
        int sum = 0;
        for (const std::string& key : keys)
            sum += PlayerPrefs::GetInt(key, -1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookupCount);
    SetStandardUserDefaults(nullptr);
}
BENCHMARK(BM_PlayerPrefsGetInt)->Unit(benchmark::kMicrosecond);

static void BM_PlayerPrefsGetInt_Baseline(benchmark::State& state)
{
    std::unordered_map<std::string, int> store;
    for (int i = 0; i < kPreferenceCount; ++i)
        store[PreferenceKey(i)] = i;
    const std::vector<std::string>& keys = LookupKeys();
    for (auto _ : state)
    {
        int sum = 0;
        for (const std::string& key : keys)
        {
            const auto found = store.find(key);
            sum += found != store.end() ? found->second : -1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLookupCount);
}
BENCHMARK(BM_PlayerPrefsGetInt_Baseline)->Unit(benchmark::kMicrosecond);
