#include <benchmark/benchmark.h>

#include <lz4.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

// A bundle stream through the load operation against the converter alone;
// the name index against a linear scan of the container; the CRC check over
// a converted bundle in "mem:/" against decoding the same blocks from memory
// into the CRC.

namespace
{
    const uint32_t kBlockSize = 128u << 10;
    const size_t kChunk = 64u << 10;

    void StartFileSystem()
    {
        if (GetFileSystem() == nullptr)
            FileSystem::Start();
        GetFileSystem()->MountMemoryFileSystem();
    }

    // An LZ4 archive of 128 KiB blocks: one serialized-file node and the data.
    std::vector<uint8_t> MakeArchive(const std::string& path, const std::vector<uint8_t>& data)
    {
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        if (!creator.Initialize(path.c_str(), true, false) || !creator.BeginBlock(kCompressionLz4, 1, kBlockSize) ||
            !creator.AppendData(data.data(), data.size()) || !creator.AppendRawNode("CAB-bench", 4, 0, 4096) ||
            !creator.AppendRawNode("CAB-bench.resS", 0, 4096, data.size() - 4096) || !creator.Finalize(crc))
            return {};
        std::vector<uint8_t> bytes((size_t)GetFileLength(path));
        ReadFromFile(path, bytes.data(), 0, bytes.size());
        return bytes;
    }

    const std::vector<uint8_t>& StreamBytes()
    {
        static const std::vector<uint8_t> bytes = [] {
            StartFileSystem();
            std::vector<uint8_t> archive = MakeArchive("mem:/bench-stream.rodov3i", archivetest::TextBytes(32u << 20, 5));
            DeleteFileOrDirectory("mem:/bench-stream.rodov3i");
            return archive;
        }();
        return bytes;
    }

    class TargetListener : public IArchiveStorageConverterListener
    {
    public:
        bool OnArchiveStorageBlocksInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader*) override
        {
            return converter->InitializeTargetArchive("mem:/bench-baseline/__data", kCompressionLz4, 0x20000);
        }
        bool OnArchiveStorageDirectoryInfoProcessed(ArchiveStorageConverter*, ArchiveStorageReader*) override { return true; }
    };
}

static void BM_BundleStreamLoad(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = StreamBytes();
    for (auto _ : state)
    {
        AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation("bench");
        operation->SetThreadedConversion(true);
        for (size_t done = 0; done < bytes.size(); done += kChunk)
            operation->FeedStream(bytes.data() + done, std::min(kChunk, bytes.size() - done));
        if (!operation->FinalizeStream())
            state.SkipWithError(operation->GetResultStr().c_str());
        operation->Release();
        operation->Release();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_BundleStreamLoad)->Unit(benchmark::kMillisecond);

static void BM_BundleStreamLoad_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = StreamBytes();
    for (auto _ : state)
    {
        CreateDirectory("mem:/bench-baseline");
        TargetListener listener;
        {
            ArchiveStorageConverter converter(&listener, true);
            for (size_t done = 0; done < bytes.size(); done += kChunk)
                converter.ProcessData(bytes.data() + done, std::min(kChunk, bytes.size() - done));
            uint32_t crc = 0;
            if (!converter.FinalizeTargetArchive(crc))
                state.SkipWithError("conversion failed");
        }
        DeleteFileOrDirectory("mem:/bench-baseline");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_BundleStreamLoad_Baseline)->Unit(benchmark::kMillisecond);

namespace
{
    const int kEntries = 10000;

    AssetBundle& LookupBundle()
    {
        static AssetBundle* bundle = [] {
            EnsureAllClassesRegistered();
            AssetBundle* made = static_cast<AssetBundle*>(
                Object::Produce(AssetBundle::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            for (int i = 0; i < kEntries; ++i)
            {
                AssetBundle::AssetInfo info;
                info.asset = PPtr<Object>(2 * i + 2);
                made->m_Container.insert(AssetBundle::AssetMap::value_type(
                    ZuvevStr(Format("assets/folder%d/asset%d.prefab", i % 50, i).c_str()), info));
            }
            made->BuildNameContainerFromPathContainer();
            return made;
        }();
        return *bundle;
    }

    std::vector<std::string> LookupNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 64; ++i)
            names.push_back(Format("asset%d", (i * 7919) % kEntries));
        return names;
    }
}

static void BM_BundleNameLookup(benchmark::State& state)
{
    const AssetBundle& bundle = LookupBundle();
    const std::vector<std::string> names = LookupNames();
    size_t next = 0;
    for (auto _ : state)
    {
        AssetBundle::range found = bundle.GetPathRange(names[next++ & 63]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BundleNameLookup);

static void BM_BundleNameLookup_Baseline(benchmark::State& state)
{
    const AssetBundle& bundle = LookupBundle();
    const std::vector<std::string> names = LookupNames();
    size_t next = 0;
    for (auto _ : state)
    {
        const std::string& name = names[next++ & 63];
        const AssetBundle::AssetInfo* found = nullptr;
        for (const auto& entry : bundle.m_Container)
        {
            if (DeletePathNameExtension(GetLastPathNameComponent(std::string_view(entry.first.data(), entry.first.size()))) == name)
            {
                found = &entry.second;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BundleNameLookup_Baseline);

namespace
{
    const size_t kCrcSize = 64u << 20;

    struct CrcFixture
    {
        std::vector<uint8_t> data = archivetest::TextBytes(kCrcSize, 23);
        std::vector<std::vector<char> > blocks;
        uint32_t crc = 0;

        CrcFixture()
        {
            StartFileSystem();
            MakeArchive("mem:/bench-crc.rodov3i", data);
            crc = CRCDone(CRCFeed(CRCBegin(), data.data(), data.size()));
            for (size_t offset = 0; offset < data.size(); offset += kBlockSize)
            {
                const int size = (int)std::min<size_t>(kBlockSize, data.size() - offset);
                std::vector<char> block((size_t)LZ4_compressBound(size));
                block.resize((size_t)LZ4_compress_default(reinterpret_cast<const char*>(data.data() + offset), block.data(), size, (int)block.size()));
                blocks.push_back(std::move(block));
            }
        }
    };

    CrcFixture& GetCrcFixture()
    {
        static CrcFixture fixture;
        return fixture;
    }
}

static void BM_BundleCrc(benchmark::State& state)
{
    CrcFixture& fixture = GetCrcFixture();
    AssetBundleLoadFromStreamAsyncOperation* operation = new AssetBundleLoadFromStreamAsyncOperation("bench");
    operation->SetExpectedCRC(fixture.crc);
    // Opening the archive runs the check (the reader's header costs little beside 64 MiB).
    for (auto _ : state)
        if (operation->InitializeAssetBundleStorage("mem:/bench-crc.rodov3i") != 0)
            state.SkipWithError("CRC mismatch");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kCrcSize);
    operation->Release();
    operation->Release();
}
BENCHMARK(BM_BundleCrc)->Unit(benchmark::kMillisecond);

static void BM_BundleCrc_Baseline(benchmark::State& state)
{
    CrcFixture& fixture = GetCrcFixture();
    std::vector<char> out(kBlockSize);
    for (auto _ : state)
    {
        uint32_t crc = CRCBegin();
        size_t left = kCrcSize;
        for (const std::vector<char>& block : fixture.blocks)
        {
            const int size = (int)std::min<size_t>(kBlockSize, left);
            const int decoded = LZ4_decompress_safe(block.data(), out.data(), (int)block.size(), size);
            crc = CRCFeed(crc, out.data(), (size_t)decoded);
            left -= (size_t)size;
        }
        if (CRCDone(crc) != fixture.crc)
            state.SkipWithError("CRC mismatch");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kCrcSize);
}
BENCHMARK(BM_BundleCrc_Baseline)->Unit(benchmark::kMillisecond);
