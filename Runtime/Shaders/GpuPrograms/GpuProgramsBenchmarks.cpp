// Variant choice: a cached lookup against finding the same keys in a
// std::unordered_map hashed over both words; the scoring scan over packed
// keyword sets against the same scores and unsupported tests in a plain loop
// over a std::vector of word pairs.
#include <benchmark/benchmark.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Shaders/GpuPrograms/Program.h"

using DadedoRoz::Program;
using DadedoRoz::SubProgram;

namespace
{
    struct WordPair
    {
        uint64_t w0, w1;
        bool operator==(const WordPair& o) const { return w0 == o.w0 && w1 == o.w1; }
    };
    struct WordPairHash
    {
        size_t operator()(const WordPair& p) const { return std::hash<uint64_t>()(p.w0) ^ (std::hash<uint64_t>()(p.w1) * 0x9E3779B97F4A7C15ull); }
    };

    // Sets of a few keywords each, of the first keywordRange keywords.
    ShaderKeywordSet RandomSet(std::mt19937& random, int keywordRange)
    {
        ShaderKeywordSet set;
        const int count = 1 + (int)(random() % 6);
        for (int i = 0; i < count; ++i)
            set.Enable((int)(random() % keywordRange));
        return set;
    }

    WordPair Pair(const ShaderKeywordSet& set) { return WordPair{ set.GetWord(0), set.GetWord(1) }; }

    // Sets of the built-in keywords, which are what passes mostly draw with.
    // The cache's hash reads the first word only and its buckets come from
    // keywords 0 to 27: sets told apart by higher keywords share buckets.
    const int kLookupKeywords = 31;

    struct LookupScene
    {
        RecordingGfxDevice device;
        Program* program;
        std::vector<ShaderKeywordSet> wanted;

        LookupScene()
        {
            device.SetRenderer(kGfxRendererOpenGLES3x);
            device.SetTestPrograms(true);
            device.SetCountingOnly(true);
            SetGfxDevice(&device);
            program = ZUVEV_NEW(Program, kMemShader)(64, kShaderVertex);
            std::mt19937 random(7);
            dynamic_array<unsigned char> code(kMemShader);
            code.resize_initialized(64, 'x');
            for (int i = 0; i < 64; ++i)
            {
                SubProgram* sub = ZUVEV_NEW(SubProgram, kMemShader)(kShaderGpuProgramGLES3, code, nullptr);
                sub->SetKeywordSet(RandomSet(random, kLookupKeywords));
                sub->EnsureCompiled();
                program->AddSubProgram(sub);
            }
            ShaderKeywordSet matched;
            ShaderSnippetResult result;
            for (int i = 0; i < 256; ++i)
            {
                wanted.push_back(RandomSet(random, kLookupKeywords));
                program->GetMatchingSubProgram(nullptr, nullptr, wanted.back(), matched, result);
            }
        }
        ~LookupScene()
        {
            program->Release(kMemShader);
            SetGfxDevice(nullptr);
        }
    };

    void BM_VariantLookupHit(benchmark::State& state)
    {
        LookupScene scene;
        ShaderKeywordSet matched;
        ShaderSnippetResult result;
        for (auto _ : state)
        {
            for (const ShaderKeywordSet& set : scene.wanted)
            {
                SubProgram* sub = scene.program->GetMatchingSubProgram(nullptr, nullptr, set, matched, result);
                benchmark::DoNotOptimize(sub);
            }
            benchmark::DoNotOptimize(matched);
        }
        state.SetItemsProcessed(state.iterations() * 256);
    }
    BENCHMARK(BM_VariantLookupHit);

    void BM_VariantLookupHit_Baseline(benchmark::State& state)
    {
        LookupScene scene;
        std::unordered_map<WordPair, SubProgram*, WordPairHash> map;
        ShaderKeywordSet matched;
        ShaderSnippetResult result;
        std::vector<WordPair> keys;
        for (const ShaderKeywordSet& set : scene.wanted)
        {
            map[Pair(set)] = scene.program->GetMatchingSubProgram(nullptr, nullptr, set, matched, result);
            keys.push_back(Pair(set));
        }
        for (auto _ : state)
        {
            for (const WordPair& key : keys)
            {
                SubProgram* sub = map.find(key)->second;
                benchmark::DoNotOptimize(sub);
            }
        }
        state.SetItemsProcessed(state.iterations() * 256);
    }
    BENCHMARK(BM_VariantLookupHit_Baseline);

    struct ChooseScene
    {
        dynamic_array<ShaderKeywordSet> sets{ kMemShader };
        dynamic_array<ShaderKeywordSet> unsupported{ kMemShader };
        std::vector<ShaderKeywordSet> wanted;

        ChooseScene()
        {
            std::mt19937 random(11);
            for (int i = 0; i < 256; ++i)
                sets.push_back(RandomSet(random, 128));
            for (int i = 0; i < 8; ++i)
                unsupported.push_back(sets[(size_t)(i * 31)]);
            for (int i = 0; i < 16; ++i)
                wanted.push_back(RandomSet(random, 128));
        }
    };

    void BM_VariantChooseMiss(benchmark::State& state)
    {
        ChooseScene scene;
        for (auto _ : state)
        {
            for (const ShaderKeywordSet& set : scene.wanted)
                benchmark::DoNotOptimize(DadedoRoz::FindBestMatchingShaderKeywordSet(set, scene.sets, &scene.unsupported));
        }
        state.SetItemsProcessed(state.iterations() * 16 * 256);
    }
    BENCHMARK(BM_VariantChooseMiss);

    void BM_VariantChooseMiss_Baseline(benchmark::State& state)
    {
        ChooseScene scene;
        std::vector<WordPair> sets, unsupported;
        for (const ShaderKeywordSet& set : scene.sets)
            sets.push_back(Pair(set));
        for (const ShaderKeywordSet& set : scene.unsupported)
            unsupported.push_back(Pair(set));
        for (auto _ : state)
        {
            for (const ShaderKeywordSet& set : scene.wanted)
            {
                const WordPair w = Pair(set);
                int best = -1, bestScore = INT_MIN;
                for (size_t i = 0; i < sets.size(); ++i)
                {
                    const int score = std::popcount(sets[i].w0 & w.w0) + std::popcount(sets[i].w1 & w.w1)
                        - 16 * (std::popcount(sets[i].w0 & ~w.w0) + std::popcount(sets[i].w1 & ~w.w1));
                    if (score <= bestScore)
                        continue;
                    bool refused = false;
                    for (const WordPair& u : unsupported)
                        refused = refused || u == sets[i];
                    if (!refused)
                    {
                        bestScore = score;
                        best = (int)i;
                    }
                }
                benchmark::DoNotOptimize(best);
            }
        }
        state.SetItemsProcessed(state.iterations() * 16 * 256);
    }
    BENCHMARK(BM_VariantChooseMiss_Baseline);
}
