// BM_ContentBuild: the game's description, read into memory once, built into
// its four serialized files (parsing, checking, making the objects and
// setting their fields, writing them). BM_ContentBuild_Baseline: the data
// writer writing the same objects, already made, into the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Tools/ContentBuild/ContentBuild.h"

namespace
{
    // The process set up once for both benchmarks.
    struct Setup
    {
        ContentBuild::ContentBuildSession session;
        ContentBuild::Sources sources;

        Setup()
        {
            std::string error;
            if (!session.Start(error) || !ContentBuild::ReadSources(CONTENT_BUILD_GAME_CONTENT, sources, error))
            {
                fprintf(stderr, "ContentBuildBenchmarks: %s\n", error.c_str());
                std::abort();
            }
        }
    };

    Setup& GetSetup()
    {
        static Setup setup;
        return setup;
    }

    size_t TotalBytes(const std::vector<ContentBuild::BuiltFile>& files)
    {
        size_t total = 0;
        for (const ContentBuild::BuiltFile& file : files)
            total += file.bytes.size();
        return total;
    }

    void BM_ContentBuild(benchmark::State& state)
    {
        Setup& setup = GetSetup();
        std::vector<ContentBuild::BuiltFile> files;
        std::string error;
        for (auto _ : state)
        {
            if (!ContentBuild::BuildFiles(setup.sources, files, error))
            {
                state.SkipWithError(error.c_str());
                break;
            }
            benchmark::DoNotOptimize(files.data());
        }
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)TotalBytes(files));
    }
    BENCHMARK(BM_ContentBuild)->Unit(benchmark::kMillisecond);

    void BM_ContentBuild_Baseline(benchmark::State& state)
    {
        Setup& setup = GetSetup();
        std::vector<ContentBuild::BuiltFile> built, files;
        std::string error;
        auto made = std::make_unique<ContentBuild::MadeContent>();
        if (!made->Build(setup.sources, built, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        for (auto _ : state)
        {
            if (!made->WriteFiles(files, error))
            {
                state.SkipWithError(error.c_str());
                break;
            }
            benchmark::DoNotOptimize(files.data());
        }
        // The same bytes as the build wrote.
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].bytes != built[i].bytes)
                state.SkipWithError("the writer wrote other bytes than the build");
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)TotalBytes(files));
    }
    BENCHMARK(BM_ContentBuild_Baseline)->Unit(benchmark::kMillisecond);
}
