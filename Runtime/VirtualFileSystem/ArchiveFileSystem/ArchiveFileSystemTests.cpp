#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Testing/LogCapture.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

using namespace ArchiveStorageHeader;

namespace
{
    const uint32_t kChunk = 65536;

    class ArchiveTest : public FileSystemTestFixture
    {
    protected:
        void SetUp() override
        {
            FileSystemTestFixture::SetUp();
            m_Text = archivetest::TextBytes(3 * kChunk);
            m_Noise = archivetest::NoiseBytes(kChunk);
            m_Stream = archivetest::TextBytes(100000, 99);
        }

        // Three entries: LZ4 chunks, one chunk LZ4 cannot shrink (stored raw)
        // and a raw streamed block.
        bool CreateThreeEntryArchive(const std::string& path, bool tableAtStart)
        {
            ArchiveStorageCreator creator;
            uint32_t crc = 0;
            return creator.Initialize(path.c_str(), tableAtStart, false) &&
                   creator.BeginBlock(kCompressionLz4, 1, kChunk) &&
                   creator.AppendData(m_Text.data(), m_Text.size()) &&
                   creator.AppendData(m_Noise.data(), m_Noise.size()) &&
                   creator.BeginStreamBlock(kCompressionNone, 1) &&
                   creator.AppendData(m_Stream.data(), 60000) &&
                   creator.AppendData(m_Stream.data() + 60000, m_Stream.size() - 60000) &&
                   creator.AppendRawNode("text.txt", 0, 0, m_Text.size()) &&
                   creator.AppendRawNode("folder/noise.bin", 0, m_Text.size(), m_Noise.size()) &&
                   creator.AppendRawNode("stream.bin", 4, m_Text.size() + m_Noise.size(), m_Stream.size()) &&
                   creator.Finalize(crc);
        }

        static std::vector<uint8_t> ReadThrough(const std::string& path, size_t step = 0)
        {
            FileAccessor file;
            if (!file.Open(path.c_str(), kFilePermissionRead))
                return {};
            std::vector<uint8_t> bytes((size_t)file.Size());
            size_t done = 0;
            while (done < bytes.size())
            {
                uint64_t read = 0;
                const size_t want = step == 0 ? bytes.size() - done : std::min(step, bytes.size() - done);
                if (!file.Read(want, bytes.data() + done, read) || read == 0)
                    return {};
                done += (size_t)read;
            }
            return bytes;
        }

        std::vector<uint8_t> m_Text, m_Noise, m_Stream;
    };
}

TEST_F(ArchiveTest, ThreeEntryArchive_ReadsBackByteForByteThroughTheArchiveFileSystem)
{
    for (bool tableAtStart : { false, true })
    {
        const std::string path = PathIn(tableAtStart ? "start.archive" : "end.archive");
        ASSERT_TRUE(CreateThreeEntryArchive(path, tableAtStart));
        EXPECT_FALSE(ExistsOnDisk(path + ".tmp"));

        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        ASSERT_EQ(0, reader->Initialize(path.c_str()));
        reader->MakeStorageUnused();
        const BlocksInfo& blocks = reader->GetBlocksInfo();
        ASSERT_EQ(5u, blocks.blocks.size());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(kCompressionLz4, blocks.blocks[i].flags);
            EXPECT_LT(blocks.blocks[i].compressedSize, kChunk);
        }
        EXPECT_EQ(kCompressionNone, blocks.blocks[3].flags);
        EXPECT_EQ(kChunk, blocks.blocks[3].compressedSize);
        EXPECT_EQ(kBlockStreamed, blocks.blocks[4].flags);
        const Header& header = reader->GetHeader();
        uint64_t dataSize = 0;
        for (const StorageBlock& block : blocks.blocks)
            dataSize += block.compressedSize;
        EXPECT_EQ(GetHeaderSize(header) + dataSize + header.compressedBlocksInfoSize, archivetest::ReadFile(path).size());
        EXPECT_EQ(header.archiveSize, archivetest::ReadFile(path).size());
        reader->Release(kMemFile);

        ArchiveFileSystem archives("archive:/");
        ASSERT_TRUE(archives.MountArchive(path.c_str(), "bundle/"));
        EXPECT_FALSE(archives.MountArchive(path.c_str(), "again/"));
        GetFileSystem()->MountHandler(&archives);
        EXPECT_EQ(m_Text, ReadThrough("archive:/bundle/text.txt"));
        EXPECT_EQ(m_Noise, ReadThrough("archive:/bundle/folder/noise.bin", 4096));
        EXPECT_EQ(m_Stream, ReadThrough("archive:/bundle/stream.bin", 7000));
        EXPECT_TRUE(ReadThrough("archive:/bundle/Text.txt").empty());  // byte for byte
        FileSystemEntry entry("archive:/bundle/text.txt");
        EXPECT_TRUE(entry.Exists());
        EXPECT_EQ(m_Text.size(), entry.Size());
        FileAccessor writer;
        EXPECT_FALSE(writer.Open("archive:/bundle/text.txt", kFilePermissionWrite));
        GetFileSystem()->UnmountHandler(&archives);
    }
}

TEST_F(ArchiveTest, ReadFile_SeekAndReadBoundaries)
{
    const std::string path = PathIn("a.archive");
    ASSERT_TRUE(CreateThreeEntryArchive(path, false));
    ArchiveFileSystem archives("archive:");
    ASSERT_TRUE(archives.MountArchive(path.c_str(), ""));
    GetFileSystem()->MountHandler(&archives);
    FileAccessor file;
    ASSERT_TRUE(file.Open("archive:/stream.bin", kFilePermissionRead));
    const int64_t size = (int64_t)m_Stream.size();
    EXPECT_FALSE(file.Seek(size, kFileOriginBegin));
    EXPECT_TRUE(file.Seek(size - 1, kFileOriginBegin));
    EXPECT_TRUE(file.Seek(10, kFileOriginEnd));
    EXPECT_EQ((uint64_t)size - 10, file.Position());
    uint8_t bytes[16];
    uint64_t read = 0;
    ASSERT_TRUE(file.Read(16, bytes, read));
    EXPECT_EQ(10u, read);
    EXPECT_EQ(0, memcmp(bytes, m_Stream.data() + size - 10, 10));
    EXPECT_TRUE(file.Read((uint64_t)size, 4, bytes, read));  // at the end: nothing
    EXPECT_EQ(0u, read);
    EXPECT_FALSE(file.Read((uint64_t)size + 1, 4, bytes, read));
    file.Close();
    GetFileSystem()->UnmountHandler(&archives);

    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    ASSERT_EQ(0, reader->Initialize(path.c_str()));
    const uint64_t total = reader->GetUncompressedSize();
    EXPECT_FALSE(reader->Read(total, 1, bytes, read));
    EXPECT_TRUE(reader->Read(total - 1, 0, bytes, read));
    EXPECT_EQ(0u, read);
    reader->MakeStorageUnused();
    reader->Release(kMemFile);
}

TEST_F(ArchiveTest, Enumerate_ListsByKeyPrefixWithAndWithoutRecursion)
{
    const std::string path = PathIn("e.archive");
    ArchiveStorageCreator creator;
    uint32_t crc = 0;
    ASSERT_TRUE(creator.Initialize(path.c_str(), false, false));
    ASSERT_TRUE(creator.BeginBlock(kCompressionNone, 1, 1024));
    ASSERT_TRUE(creator.AppendData(m_Text.data(), 100));
    ASSERT_TRUE(creator.AppendRawNode("a", kNodeDirectory, 0, 0));
    ASSERT_TRUE(creator.AppendRawNode("a/x", 0, 0, 10));
    ASSERT_TRUE(creator.AppendRawNode("a/sub/y", 0, 10, 10));
    ASSERT_TRUE(creator.AppendRawNode("ab", 0, 20, 10));
    ASSERT_TRUE(creator.Finalize(crc));

    ArchiveFileSystem archives("/root/");
    ASSERT_TRUE(archives.MountArchive(path.c_str(), ""));
    FileEntryInfoArray flat;
    ASSERT_TRUE(archives.Enumerate("/root/a", flat, false, nullptr, 0));
    ASSERT_EQ(2u, flat.size());
    EXPECT_STREQ("/root/a/x", flat[0].path);
    EXPECT_STREQ("/root/ab", flat[1].path);  // the key merely starts with "a"
    FileEntryInfoArray deep;
    ASSERT_TRUE(archives.Enumerate("a", deep, true, nullptr, 0));
    ASSERT_EQ(3u, deep.size());
    EXPECT_STREQ("a/sub/y", deep[0].path);
    FileEntryInfoArray none;
    EXPECT_FALSE(archives.Enumerate("/root/missing", none, true, nullptr, 0));

    EXPECT_TRUE(archives.CanHandle("/root/a"));
    EXPECT_FALSE(archives.CanHandle("/rooted/a"));
    EXPECT_FALSE(archives.CanHandle("/other/root/a"));
}

TEST_F(ArchiveTest, TwoThreadsReadingOneLz4Block_DecodeItOnce)
{
    const std::string path = PathIn("big.archive");
    const std::vector<uint8_t> data = archivetest::TextBytes(1 << 20);
    ArchiveStorageCreator creator;
    uint32_t crc = 0;
    ASSERT_TRUE(creator.Initialize(path.c_str(), false, false));
    ASSERT_TRUE(creator.BeginBlock(kCompressionLz4, 1, 1 << 20));
    ASSERT_TRUE(creator.AppendData(data.data(), data.size()));
    ASSERT_TRUE(creator.AppendRawNode("big", 0, 0, data.size()));
    ASSERT_TRUE(creator.Finalize(crc));

    for (int round = 0; round < 4; ++round)
    {
        std::atomic<int> decodes(0);
        std::atomic<uint64_t> streamed(0);
        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        reader->SetDecompressor(kCompressionLz4, ZUVEV_NEW(archivetest::CountingDecompressor, kMemFile)(
                                                     kCompressionLz4, &decodes, &streamed));
        ASSERT_EQ(0, reader->Initialize(path.c_str()));
        std::vector<uint8_t> first(data.size()), second(data.size());
        uint64_t readFirst = 0, readSecond = 0;
        std::thread a([&] { reader->Read(0, first.size(), first.data(), readFirst); });
        std::thread b([&] { reader->Read(0, second.size(), second.data(), readSecond); });
        a.join();
        b.join();
        EXPECT_EQ(1, decodes.load());
        EXPECT_EQ(data, first);
        EXPECT_EQ(data, second);
        reader->MakeStorageUnused();
        reader->Release(kMemFile);
    }
}

TEST_F(ArchiveTest, LegacyWebAndRawFixtures_ReadThroughTheirLegacyDirectory)
{
    const std::vector<archivetest::LegacyEntry> entries = {
        { "mainData", archivetest::TextBytes(300000, 3) },
        { "level0.sharedAssets", archivetest::TextBytes(5000, 4) },
        { "data.resS", archivetest::NoiseBytes(70000) },
    };
    for (bool web : { true, false })
    {
        const std::string path = PathIn(web ? "web.archive" : "raw.archive");
        archivetest::WriteFile(path, archivetest::LegacyArchive(web, entries));
        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        ASSERT_EQ(0, reader->Initialize(path.c_str()));
        EXPECT_EQ(web, reader->HasStreamBlocks());
        EXPECT_EQ(!web, reader->IsDirectoryKnown());
        // Reading the data from its start finds the directory of a web archive.
        std::vector<uint8_t> start(4096);
        uint64_t read = 0;
        ASSERT_TRUE(reader->Read(0, start.size(), start.data(), read));
        ASSERT_TRUE(reader->IsDirectoryKnown());
        const DirectoryInfo& directory = reader->GetDirectoryInfo();
        ASSERT_EQ(3u, directory.nodes.size());
        EXPECT_EQ(4u, directory.nodes[0].flags);
        EXPECT_EQ(4u, directory.nodes[1].flags);
        EXPECT_EQ(0u, directory.nodes[2].flags);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ(entries[i].path, directory.nodes[i].path);
            std::vector<uint8_t> bytes((size_t)directory.nodes[i].size);
            ASSERT_TRUE(reader->Read(directory.nodes[i].offset, bytes.size(), bytes.data(), read));
            EXPECT_EQ(entries[i].bytes, bytes) << entries[i].path << (web ? " web" : " raw");
        }
        reader->MakeStorageUnused();
        reader->Release(kMemFile);
    }

    // The raw form knows its directory at once, so its entries mount by path.
    ArchiveFileSystem archives("legacy:");
    ASSERT_TRUE(archives.MountArchive(PathIn("raw.archive").c_str(), ""));
    GetFileSystem()->MountHandler(&archives);
    EXPECT_EQ(entries[1].bytes, ReadThrough("legacy:/level0.sharedAssets"));
    GetFileSystem()->UnmountHandler(&archives);
}

TEST_F(ArchiveTest, StreamedLzmaBlockReadIn4KiBSteps_DecodesEachWindowOnce)
{
    const std::vector<archivetest::LegacyEntry> entries = { { "payload", archivetest::TextBytes(600000, 5) } };
    const std::string path = PathIn("stream.archive");
    archivetest::WriteFile(path, archivetest::LegacyArchive(true, entries));
    std::atomic<int> decodes(0);
    std::atomic<uint64_t> streamed(0);
    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    reader->SetDecompressor(kCompressionLzma, ZUVEV_NEW(archivetest::CountingDecompressor, kMemFile)(
                                                  kCompressionLzma, &decodes, &streamed));
    ASSERT_EQ(0, reader->Initialize(path.c_str()));
    const uint64_t total = reader->GetUncompressedSize();
    std::vector<uint8_t> all((size_t)total);
    for (uint64_t at = 0; at < total; at += 4096)
    {
        uint64_t read = 0;
        ASSERT_TRUE(reader->Read(at, std::min<uint64_t>(4096, total - at), all.data() + at, read)) << at;
        ASSERT_EQ(std::min<uint64_t>(4096, total - at), read);
    }
    EXPECT_EQ(total, streamed.load());
    EXPECT_EQ(archivetest::LegacyData(entries), all);

    // Reading backwards inside the block restarts from its start.
    uint64_t read = 0;
    uint8_t byte = 0;
    ASSERT_TRUE(reader->Read(10, 1, &byte, read));
    EXPECT_EQ(all[10], byte);
    reader->MakeStorageUnused();
    reader->Release(kMemFile);
}

TEST_F(ArchiveTest, CorruptArchives_FailWithTheirCodeAndMessage)
{
    const std::string path = PathIn("bad.archive");
    ASSERT_TRUE(CreateThreeEntryArchive(path, false));
    std::vector<uint8_t> bytes = archivetest::ReadFile(path);

    struct Case { const char* name; size_t keep; int result; };
    const Case cases[] = {
        { "truncated before the table", bytes.size() - 20, 1 },
        { "only the signature", 8, 1 },
    };
    for (const Case& c : cases)
    {
        archivetest::WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.keep));
        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(c.result, reader->Initialize(path.c_str())) << c.name;
        reader->Release(kMemFile);
    }

    std::vector<uint8_t> wrong = bytes;
    wrong[0] = 'X';
    archivetest::WriteFile(path, wrong);
    {
        LogCapture log;
        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(-1, reader->Initialize(path.c_str()));
        reader->Release(kMemFile);
        EXPECT_TRUE(log.Contains(("Unable to read header from archive file: " + path).c_str()));
    }
    {
        LogCapture log;
        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(-1, reader->Initialize(PathIn("missing.archive").c_str()));
        reader->Release(kMemFile);
        EXPECT_TRUE(log.Contains("Unable to open archive file: "));
    }
}

TEST_F(ArchiveTest, Creator_RefusesDuplicateAndOverlappingNodesAndDataBeforeABlock)
{
    const std::string path = PathIn("c.archive");
    ArchiveStorageCreator creator;
    ASSERT_TRUE(creator.Initialize(path.c_str(), false, false));
    {
        LogCapture log;
        EXPECT_FALSE(creator.AppendData("x", 1));
        EXPECT_TRUE(log.Contains(("BeginBlock must be called before adding any data to the archive '" + path + "'!").c_str()));
    }
    LogCapture log;
    EXPECT_TRUE(creator.AppendRawNode("a", 0, 0, 10));
    EXPECT_FALSE(creator.AppendRawNode("a", 0, 20, 10));
    EXPECT_TRUE(log.Contains("Node 'a' already exists in the archive"));
    EXPECT_FALSE(creator.AppendRawNode("b", 0, 5, 10));
    EXPECT_TRUE(log.Contains("Node 'b' overlaps with existing node 'a' in the archive"));
    EXPECT_TRUE(creator.AppendRawNode("c", 0, 10, 10));
    EXPECT_FALSE(creator.BeginStreamBlock(kCompressionLz4, 1));  // LZ4 cannot stream
}

TEST_F(ArchiveTest, DataArchiveMountedOverTheDataFolder_ShadowsLooseFilesAndOthersFallThrough)
{
    const std::string data = PathIn("Data");
    ASSERT_EQ(0, mkdir(data.c_str(), 0755));
    WriteText(data + "/level0", "loose level");
    WriteText(data + "/loose.txt", "only loose");
    const std::string archivePath = data + "/" + kPlayerDataBundleFilename;
    {
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        const std::string level = "archived level";
        ASSERT_TRUE(creator.Initialize(archivePath.c_str(), true, false));
        ASSERT_TRUE(creator.BeginBlock(kCompressionLz4, 1, kChunk));
        ASSERT_TRUE(creator.AppendData(level.data(), level.size()));
        ASSERT_TRUE(creator.AppendRawNode("level0", kNodeSerializedFile, 0, level.size()));
        ASSERT_TRUE(creator.Finalize(crc));
    }
    GetFileSystem()->MountDataFolderFileSystem(data.c_str(), archivePath.c_str());
    const std::vector<uint8_t> level = ReadThrough(data + "/level0");
    EXPECT_EQ("archived level", std::string(level.begin(), level.end()));
    const std::vector<uint8_t> loose = ReadThrough(data + "/loose.txt");
    EXPECT_EQ("only loose", std::string(loose.begin(), loose.end()));
    FileSystemEntry missing((data + "/missing").c_str());
    EXPECT_FALSE(missing.Exists());
}

TEST_F(ArchiveTest, ArchiveForm_ReadsItsOffsetTablesAndRefusesOtherVersions)
{
    const std::vector<uint8_t> payload = archivetest::TextBytes(3000, 8);
    for (uint32_t version : { 5u, 4u })
    {
        ByteBuilder file;
        file.Text("ZuvevArchive");
        const uint64_t headerOffset = file.Size() + 8;
        file.U64(headerOffset);
        file.U32(version);
        file.Text("5.x.x");
        file.Text("5.3.2p4");
        file.Bytes(std::vector<uint8_t>(16).data(), 16);
        file.U32(0);
        file.U32(0);
        const size_t tableAt = file.Size() + 4;
        file.U32((uint32_t)(tableAt - headerOffset));
        const size_t dataOffsetAt = file.Size();
        file.U32(0);
        file.U32(2);
        file.U64(0); file.U64(1000); file.U32(4); file.Text("first");
        file.U64(1000); file.U64(2000); file.U32(0); file.Text("second.resS");
        file.U32(2);
        file.U64(0); file.U64(1000); file.U64(3000);
        file.U64(0); file.U32(0); file.U32(0);
        file.U64(1000); file.U32(0); file.U32(0);
        file.U64(3000); file.U32(0); file.U32(0);
        file.PutU32At(dataOffsetAt, (uint32_t)file.Size());
        file.Bytes(payload.data(), payload.size());
        const std::string path = PathIn("form.archive");
        archivetest::WriteFile(path, file.Data());

        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        const int result = reader->Initialize(path.c_str());
        if (version != 5)
        {
            EXPECT_EQ(-1, result);
            reader->Release(kMemFile);
            continue;
        }
        ASSERT_EQ(0, result);
        ASSERT_TRUE(reader->IsDirectoryKnown());
        ASSERT_EQ(2u, reader->GetBlocksInfo().blocks.size());
        EXPECT_EQ(2000u, reader->GetBlocksInfo().blocks[1].uncompressedSize);
        const Node& second = reader->GetDirectoryInfo().nodes[1];
        std::vector<uint8_t> bytes((size_t)second.size);
        uint64_t read = 0;
        ASSERT_TRUE(reader->Read(second.offset, bytes.size(), bytes.data(), read));
        EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 1000, payload.end()), bytes);
        reader->MakeStorageUnused();
        reader->Release(kMemFile);
    }
}

// A block table (found by the fuzz target) claiming a 4 GiB block that is not
// streamed: reading it must fail with a message, not allocate the claimed size.
TEST(ArchiveStorageReaderCorrupt, HugeWholeBlock_IsRefusedWithoutAllocatingIt)
{
    static const unsigned char kArchive[] = {
  0x5a, 0x75, 0x76, 0x65, 0x76, 0x46, 0x53, 0x00, 0x00, 0x00, 0x00, 0x06,
  0x35, 0x2e, 0x78, 0x2e, 0x78, 0x00, 0x35, 0x2e, 0x33, 0x2e, 0x32, 0x70,
  0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8, 0x00, 0x00,
  0x00, 0x5a, 0x00, 0x00, 0x00, 0x5a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x70, 0xff, 0xff,
  0xff, 0x02, 0x2c, 0x02, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  0x00, 0x62, 0x00, 0x00, 0x00, 0x00, 0x66, 0x6f, 0x6c, 0x64, 0x65, 0x72,
  0x2f, 0x62, 0x2e, 0x72, 0x65, 0x73, 0x53, 0x00, 0x68, 0x65, 0x6c, 0x76,
  0x65, 0x6c, 0x6f, 0x20, 0x61, 0x72, 0x63, 0x68, 0x69, 0x76, 0x65, 0x5a,
  0x75, 0x76, 0x65, 0x76, 0x52, 0x61, 0x77, 0x00, 0x00, 0x00, 0x00, 0x03,
  0x35, 0x2e, 0x78, 0x2e, 0x78, 0x00, 0x35, 0x60, 0x33, 0x2e, 0xff, 0xff,
  0xff, 0xff, 0xff, 0x32, 0x70, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20,
  0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x20, 0x61, 0x72, 0x63, 0x68, 0x69, 0x76,
  0x65, 0x00, 0x00, 0x00, 0x3b, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
  0x01, 0x00, 0x20, 0x68, 0x65, 0x47, 0x4c, 0x6c, 0x6f, 0x20, 0x61, 0x72,
  0x69, 0x00, 0x00, 0x00, 0xda, 0xf3, 0x00, 0x00, 0x47, 0x00, 0x00
    };
    LogCapture capture;
    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead,
                                                              const_cast<unsigned char*>(kArchive), sizeof(kArchive), false);
    ASSERT_EQ(0, reader->Initialize(entry));
    uint8_t start[4096];
    uint64_t read = 0;
    EXPECT_FALSE(reader->Read(0, sizeof(start), start, read));
    EXPECT_TRUE(capture.Contains("too large to decode at once"));
    reader->Release(kMemFile);
}
