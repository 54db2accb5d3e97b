#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestData.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
const int kObjectCount = 100000;
const int kBlockSize = 7168;   // the block size serialized files are read with

// The test class with one field that the stored data does not have.
struct SerializeTestDataPlusOne : SerializeTestData
{
    int32_t m_Added = 0;
    static const char* GetTypeString() { return "SerializeTestData"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        SerializeTestData::Transfer(transfer);
        transfer.Transfer(m_Added, "m_Added");
    }
};

// 100,000 streamed objects of the test class laid end to end, in blocks.
struct StreamedObjects
{
    StreamedObjects()
    {
        SerializeTestData data = MakeSerializeTestData();
        BlockMemoryCacheWriter back(kMemDefault);
        StreamedBinaryWrite<false> writer;
        writer.Init(0, BuildTargetSelection()).InitWrite(back);
        for (int i = 0; i < kObjectCount; ++i)
        {
            data.m_Int = i;
            writer.Transfer(data, "Base");
        }
        writer.GetCachedWriter().CompleteWriting();
        bytes.resize(back.GetFileLength());
        MemoryCacherReadBlocks blocks(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
        ReadFileCache(blocks, bytes.data(), 0, bytes.size());
        objectSize = bytes.size() / kObjectCount;
        for (size_t i = 0; i < bytes.size(); i += kBlockSize)
            blockPointers.push_back(bytes.data() + i);
        ProxyTransfer proxy(tree, 0, &data, (int)sizeof(data));
        proxy.Transfer(data, "Base");
    }
    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blockPointers;
    size_t objectSize;
    TypeTree tree;
};

StreamedObjects& Objects()
{
    static StreamedObjects objects;
    return objects;
}

template<class T>
std::vector<T>& Destinations()
{
    // Read into the same objects every time, as a loader refilling its
    // objects would: containers keep their storage when the sizes match.
    static std::vector<T> destinations = [] {
        T filled;
        static_cast<SerializeTestData&>(filled) = MakeSerializeTestData();
        return std::vector<T>(kObjectCount, filled);
    }();
    return destinations;
}
}

static void BM_StreamedRead(benchmark::State& state)
{
    StreamedObjects& objects = Objects();
    std::vector<SerializeTestData>& destinations = Destinations<SerializeTestData>();
    MemoryCacherReadBlocks back(objects.blockPointers.data(), objects.bytes.size(), kBlockSize);
    for (auto _ : state)
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            StreamedBinaryRead<false> reader;
            reader.Init(0).InitRead(back, (size_t)i * objects.objectSize, objects.objectSize);
            reader.Transfer(destinations[i], "Base");
            benchmark::DoNotOptimize(reader.GetCachedReader().End());
        }
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)objects.bytes.size());
}
BENCHMARK(BM_StreamedRead)->Unit(benchmark::kMillisecond);

static void BM_StreamedRead_Baseline(benchmark::State& state)
{
    StreamedObjects& objects = Objects();
    std::vector<uint8_t> copy(objects.bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), objects.bytes.data(), objects.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)objects.bytes.size());
}
BENCHMARK(BM_StreamedRead_Baseline)->Unit(benchmark::kMillisecond);

static void BM_SafeReadAddedField(benchmark::State& state)
{
    StreamedObjects& objects = Objects();
    std::vector<SerializeTestDataPlusOne>& destinations = Destinations<SerializeTestDataPlusOne>();
    MemoryCacherReadBlocks back(objects.blockPointers.data(), objects.bytes.size(), kBlockSize);
    SafeBinaryRead reader;
    for (auto _ : state)
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            const size_t start = (size_t)i * objects.objectSize;
            reader.Init(objects.tree.Root(), (int64_t)start, (int64_t)objects.objectSize, 0, kMemDefault)
                .InitRead(back, start, objects.objectSize);
            reader.Transfer(destinations[i], "Base");
            benchmark::DoNotOptimize(reader.GetCachedReader().End());
        }
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)objects.bytes.size());
}
BENCHMARK(BM_SafeReadAddedField)->Unit(benchmark::kMillisecond);

static void BM_SafeReadAddedField_Baseline(benchmark::State& state)
{
    BM_StreamedRead(state);
}
BENCHMARK(BM_SafeReadAddedField_Baseline)->Unit(benchmark::kMillisecond);

namespace
{
const size_t kFileSize = 64u << 20;

const std::string& LargeFile()
{
    static std::string path = [] {
        char name[] = "/tmp/SerializeBenchmarksXXXXXX";
        const int fd = mkstemp(name);
        std::vector<uint8_t> chunk(1u << 20);
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = (uint8_t)(i * 31);
        for (size_t written = 0; written < kFileSize; written += chunk.size())
            if (write(fd, chunk.data(), chunk.size()) != (ssize_t)chunk.size())
                break;
        close(fd);
        FileSystem::Start();
        return std::string(name);
    }();
    return path;
}

struct RemoveLargeFile
{
    ~RemoveLargeFile() { unlink(LargeFile().c_str()); }
} gRemoveLargeFile;

// Reads the whole file through the cached reader in pieces, as a parser would.
void ReadThroughCache(benchmark::State& state, int blockSize)
{
    InitializeAsyncReadManager();
    const std::string& path = LargeFile();
    std::vector<uint8_t> destination(kFileSize);
    const size_t kPiece = 1024;
    for (auto _ : state)
    {
        FileCacherRead cacher(path, blockSize, 2);
        CachedReader reader;
        reader.InitRead(cacher, 0, kFileSize);
        for (size_t offset = 0; offset < kFileSize; offset += kPiece)
            reader.Read(destination.data() + offset, kPiece);
        benchmark::DoNotOptimize(reader.End());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileSize);
}

void ReadInOneCall(benchmark::State& state)
{
    const std::string& path = LargeFile();
    std::vector<uint8_t> destination(kFileSize);
    for (auto _ : state)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < kFileSize)
        {
            const ssize_t got = read(fd, destination.data() + done, kFileSize - done);
            if (got <= 0)
                break;
            done += (size_t)got;
        }
        close(fd);
        benchmark::DoNotOptimize(done);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileSize);
}
}

// Blocks of 1 MiB: the read-ahead of the next block overlaps the parsing of the current one.
static void BM_FileCacherRead(benchmark::State& state)
{
    ReadThroughCache(state, 1 << 20);
}
BENCHMARK(BM_FileCacherRead)->Unit(benchmark::kMillisecond);

static void BM_FileCacherRead_Baseline(benchmark::State& state)
{
    ReadInOneCall(state);
}
BENCHMARK(BM_FileCacherRead_Baseline)->Unit(benchmark::kMillisecond);

// The block size serialized files use: one hand-over to the read thread per 7 KiB.
static void BM_FileCacherReadSerializedFileBlocks(benchmark::State& state)
{
    ReadThroughCache(state, kBlockSize);
}
BENCHMARK(BM_FileCacherReadSerializedFileBlocks)->Unit(benchmark::kMillisecond);

static void BM_FileCacherReadSerializedFileBlocks_Baseline(benchmark::State& state)
{
    ReadInOneCall(state);
}
BENCHMARK(BM_FileCacherReadSerializedFileBlocks_Baseline)->Unit(benchmark::kMillisecond);
