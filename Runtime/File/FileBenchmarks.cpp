#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

namespace
{
    const size_t kCopySize = 256u << 20;
    const size_t kCopyBuffer = 64u << 10;
    const int kReadFiles = 5;
    const size_t kReadFileSize = 8u << 20;
    const size_t kReadSize = 4096;
    const int kReadCount = 10000;

    void WriteFile(const std::string& path, size_t size)
    {
        std::vector<char> block(1 << 20);
        uint32_t seed = 7;
        for (char& c : block)
        {
            seed = seed * 1664525u + 1013904223u;
            c = (char)(seed >> 24);
        }
        FILE* file = fopen(path.c_str(), "wb");
        for (size_t written = 0; written < size; written += block.size())
            fwrite(block.data(), 1, block.size(), file);
        fclose(file);
    }

    // The benchmark files, made once in a temporary folder removed at exit.
    struct Files
    {
        std::string folder;
        std::string copySource;
        std::vector<std::string> readFiles;

        Files()
        {
            char pattern[] = "/tmp/filebenchXXXXXX";
            folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
            copySource = folder + "/copy-source";
            WriteFile(copySource, kCopySize);
            for (int i = 0; i < kReadFiles; ++i)
            {
                readFiles.push_back(folder + "/read" + std::to_string(i));
                WriteFile(readFiles.back(), kReadFileSize);
            }
            FileSystem::Start();
        }
        ~Files()
        {
            unlink(copySource.c_str());
            unlink((folder + "/copy-target").c_str());
            for (const std::string& path : readFiles)
                unlink(path.c_str());
            rmdir(folder.c_str());
        }
    };

    Files& GetFiles()
    {
        static Files files;
        return files;
    }

    // The same pseudo-random (file, offset) sequence for both read benchmarks.
    struct ReadPlan
    {
        int file;
        uint64_t offset;
    };

    const std::vector<ReadPlan>& Plan()
    {
        static std::vector<ReadPlan> plan = [] {
            std::vector<ReadPlan> reads(kReadCount);
            uint32_t seed = 12345;
            for (ReadPlan& read : reads)
            {
                seed = seed * 1664525u + 1013904223u;
                read.file = (int)((seed >> 8) % kReadFiles);
                read.offset = (uint64_t)((seed >> 12) % (kReadFileSize / kReadSize)) * kReadSize;
            }
            return reads;
        }();
        return plan;
    }
}

static void BM_CopyFile(benchmark::State& state)
{
    Files& files = GetFiles();
    const std::string target = files.folder + "/copy-target";
    for (auto _ : state)
    {
        FileSystemEntry source(files.copySource.c_str());
        FileSystemEntry destination(target.c_str());
        if (!source.CopyTo(destination, kCopyMoveNone))
            state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kCopySize);
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->UseRealTime();

static void BM_CopyFile_Baseline(benchmark::State& state)
{
    Files& files = GetFiles();
    const std::string target = files.folder + "/copy-target";
    std::vector<char> buffer(kCopyBuffer);
    for (auto _ : state)
    {
        const int in = open(files.copySource.c_str(), O_RDONLY);
        const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t count;
        while ((count = read(in, buffer.data(), buffer.size())) > 0)
            if (write(out, buffer.data(), (size_t)count) != count)
                state.SkipWithError("write failed");
        close(in);
        close(out);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kCopySize);
}
BENCHMARK(BM_CopyFile_Baseline)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->UseRealTime();

static void BM_AsyncRead(benchmark::State& state)
{
    Files& files = GetFiles();
    const std::vector<ReadPlan>& plan = Plan();
    InitializeAsyncReadManager();
    std::vector<AsyncReadCommand> commands(kReadCount);
    std::vector<char> buffers((size_t)kReadCount * kReadSize);
    for (int i = 0; i < kReadCount; ++i)
    {
        commands[i].fileName = files.readFiles[plan[i].file];
        commands[i].buffer = &buffers[(size_t)i * kReadSize];
        commands[i].size = kReadSize;
        commands[i].offset = plan[i].offset;
    }
    for (auto _ : state)
    {
        for (AsyncReadCommand& command : commands)
            AsyncReadRequest(&command);
        for (AsyncReadCommand& command : commands)
        {
            AsyncReadWaitDone(&command);
            if (command.status != AsyncReadCommand::kCompleted)
                state.SkipWithError("read failed");
        }
    }
    CleanupAsyncReadManager();
    state.SetBytesProcessed((int64_t)state.iterations() * kReadCount * (int64_t)kReadSize);
}
BENCHMARK(BM_AsyncRead)->Unit(benchmark::kMillisecond)->Repetitions(7)->UseRealTime();

static void BM_AsyncRead_Baseline(benchmark::State& state)
{
    Files& files = GetFiles();
    const std::vector<ReadPlan>& plan = Plan();
    std::vector<char> buffers((size_t)kReadCount * kReadSize);
    int descriptors[kReadFiles];
    for (int i = 0; i < kReadFiles; ++i)
        descriptors[i] = open(files.readFiles[i].c_str(), O_RDONLY);
    for (auto _ : state)
    {
        for (int i = 0; i < kReadCount; ++i)
            if (pread(descriptors[plan[i].file], &buffers[(size_t)i * kReadSize], kReadSize, (off_t)plan[i].offset) != (ssize_t)kReadSize)
                state.SkipWithError("read failed");
    }
    for (int descriptor : descriptors)
        close(descriptor);
    state.SetBytesProcessed((int64_t)state.iterations() * kReadCount * (int64_t)kReadSize);
}
BENCHMARK(BM_AsyncRead_Baseline)->Unit(benchmark::kMillisecond)->Repetitions(7)->UseRealTime();
