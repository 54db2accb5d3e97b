#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <lz4.h>
#include <lzma/LzmaDec.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

// Reading a 64 MiB entry through the archive file system against reading the
// same stored blocks with pread and decoding each straight into the caller's
// buffer; creating an archive against compressing the same chunks in memory.

using namespace ArchiveStorageHeader;

namespace
{
    const size_t kEntrySize = 64u << 20;
    const uint32_t kLz4Chunk = 128u << 10;
    const uint32_t kLzmaChunk = 1u << 20;

    const std::vector<uint8_t>& EntryData()
    {
        static const std::vector<uint8_t> data = archivetest::TextBytes(kEntrySize, 17);
        return data;
    }

    std::string FixturePath(const char* name)
    {
        return std::string("/tmp/zuvev-archive-benchmark-") + std::to_string(getpid()) + "-" + name;
    }

    void StartFileSystem()
    {
        if (GetFileSystem() == nullptr)
            FileSystem::Start();
    }

    struct Fixture
    {
        std::string path;
        uint64_t dataOffset = 0;
        std::vector<StorageBlock> blocks;
        ArchiveFileSystem* archives = nullptr;

        ~Fixture()
        {
            if (archives != nullptr)
            {
                GetFileSystem()->UnmountHandler(archives);
                ZUVEV_DELETE(archives, kMemFile);
            }
            remove(path.c_str());
        }

        void Mount(const char* prefix)
        {
            ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
            if (reader->Initialize(path.c_str()) == 0)
            {
                dataOffset = GetDataOffset(reader->GetHeader());
                for (const StorageBlock& block : reader->GetBlocksInfo().blocks)
                    blocks.push_back(block);
                reader->MakeStorageUnused();
            }
            reader->Release(kMemFile);
            archives = ZUVEV_NEW(ArchiveFileSystem, kMemFile)(prefix);
            archives->MountArchive(path.c_str(), "");
            GetFileSystem()->MountHandler(archives);
        }
    };

    Fixture& Lz4Fixture()
    {
        static Fixture fixture = [] {
            StartFileSystem();
            Fixture f;
            f.path = FixturePath("lz4");
            ArchiveStorageCreator creator;
            uint32_t crc = 0;
            creator.Initialize(f.path.c_str(), true, false);
            creator.BeginBlock(kCompressionLz4, 1, kLz4Chunk);
            creator.AppendData(EntryData().data(), EntryData().size());
            creator.AppendRawNode("entry", 0, 0, EntryData().size());
            creator.Finalize(crc);
            f.Mount("lz4bench:");
            return f;
        }();
        return fixture;
    }

    Fixture& LzmaFixture()
    {
        static Fixture fixture = [] {
            StartFileSystem();
            Fixture f;
            f.path = FixturePath("lzma");
            std::vector<archivetest::StoredBlock> blocks;
            for (size_t at = 0; at < kEntrySize; at += kLzmaChunk)
                blocks.push_back({ kCompressionLzma, kLzmaChunk,
                                   lzmatest::Encode(EntryData().data() + at, kLzmaChunk, 1) });
            archivetest::WriteFile(f.path, archivetest::FileSystemArchive(blocks, { { "entry", 0, kEntrySize } }));
            f.Mount("lzmabench:");
            return f;
        }();
        return fixture;
    }

    void ReadThroughArchiveFileSystem(benchmark::State& state, const char* path)
    {
        std::vector<uint8_t> out(kEntrySize);
        for (auto _ : state)
        {
            FileAccessor file;
            uint64_t read = 0;
            if (!file.Open(path, kFilePermissionRead) || !file.Read(out.size(), out.data(), read) || read != kEntrySize)
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(out.data());
        }
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kEntrySize);
    }

    template<typename Decode>
    void ReadWithPread(benchmark::State& state, Fixture& fixture, Decode decode)
    {
        std::vector<uint8_t> out(kEntrySize);
        std::vector<uint8_t> input;
        for (auto _ : state)
        {
            const int fd = open(fixture.path.c_str(), O_RDONLY);
            uint64_t stored = fixture.dataOffset;
            uint8_t* to = out.data();
            for (const StorageBlock& block : fixture.blocks)
            {
                input.resize(block.compressedSize);
                if (pread(fd, input.data(), block.compressedSize, (off_t)stored) != (ssize_t)block.compressedSize ||
                    !decode(input, to, block))
                    state.SkipWithError("read failed");
                stored += block.compressedSize;
                to += block.uncompressedSize;
            }
            close(fd);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kEntrySize);
    }
}

static void BM_ArchiveReadLz4(benchmark::State& state)
{
    Lz4Fixture();
    ReadThroughArchiveFileSystem(state, "lz4bench:/entry");
}
BENCHMARK(BM_ArchiveReadLz4)->Unit(benchmark::kMillisecond);

static void BM_ArchiveReadLz4_Baseline(benchmark::State& state)
{
    ReadWithPread(state, Lz4Fixture(), [](const std::vector<uint8_t>& input, uint8_t* to, const StorageBlock& block) {
        if ((block.flags & kBlockCompressionMask) == kCompressionNone)
        {
            memcpy(to, input.data(), input.size());
            return true;
        }
        return LZ4_decompress_safe((const char*)input.data(), (char*)to, (int)input.size(),
                                   (int)block.uncompressedSize) == (int)block.uncompressedSize;
    });
}
BENCHMARK(BM_ArchiveReadLz4_Baseline)->Unit(benchmark::kMillisecond);

static void BM_ArchiveReadLzma(benchmark::State& state)
{
    LzmaFixture();
    ReadThroughArchiveFileSystem(state, "lzmabench:/entry");
}
BENCHMARK(BM_ArchiveReadLzma)->Unit(benchmark::kMillisecond);

static void BM_ArchiveReadLzma_Baseline(benchmark::State& state)
{
    ReadWithPread(state, LzmaFixture(), [](const std::vector<uint8_t>& input, uint8_t* to, const StorageBlock& block) {
        ISzAlloc allocator = { lzmatest::Alloc, lzmatest::Free };
        SizeT outSize = block.uncompressedSize;
        SizeT inSize = input.size() - LZMA_PROPS_SIZE;
        ELzmaStatus status;
        return LzmaDecode(to, &outSize, input.data() + LZMA_PROPS_SIZE, &inSize, input.data(), LZMA_PROPS_SIZE,
                          LZMA_FINISH_ANY, &status, &allocator) == SZ_OK && outSize == block.uncompressedSize;
    });
}
BENCHMARK(BM_ArchiveReadLzma_Baseline)->Unit(benchmark::kMillisecond);

// The archive is written to the memory file system, so the creator is
// measured rather than the disk.
static void BM_ArchiveCreateLz4(benchmark::State& state)
{
    StartFileSystem();
    GetFileSystem()->MountMemoryFileSystem();
    const std::vector<uint8_t>& data = EntryData();
    const std::string path = "mem:/created.archive";
    for (auto _ : state)
    {
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        if (!creator.Initialize(path.c_str(), false, false) || !creator.BeginBlock(kCompressionLz4, 1, kLz4Chunk) ||
            !creator.AppendData(data.data(), data.size()) || !creator.AppendRawNode("entry", 0, 0, data.size()) ||
            !creator.Finalize(crc))
            state.SkipWithError("create failed");
    }
    GetFileSystem()->Delete(path.c_str(), false);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_ArchiveCreateLz4)->Unit(benchmark::kMillisecond);

static void BM_ArchiveCreateLz4_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& data = EntryData();
    std::vector<char> out(LZ4_compressBound((int)kLz4Chunk));
    for (auto _ : state)
    {
        for (size_t at = 0; at < data.size(); at += kLz4Chunk)
            benchmark::DoNotOptimize(LZ4_compress_default((const char*)data.data() + at, out.data(), (int)kLz4Chunk,
                                                          (int)out.size()));
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_ArchiveCreateLz4_Baseline)->Unit(benchmark::kMillisecond);
