#include <gtest/gtest.h>

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageConverter.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

using namespace ArchiveStorageHeader;

namespace
{
    // Chooses the target as soon as the header is known, as the bundle stream load does.
    class TargetListener : public IArchiveStorageConverterListener
    {
    public:
        TargetListener(std::string path, int type, uint32_t blockSize) : m_Path(std::move(path)), m_Type(type), m_BlockSize(blockSize) {}
        bool OnArchiveStorageBlocksInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader*) override
        {
            ++blocksInfoCalls;
            return converter->InitializeTargetArchive(m_Path.c_str(), m_Type, m_BlockSize);
        }
        bool OnArchiveStorageDirectoryInfoProcessed(ArchiveStorageConverter*, ArchiveStorageReader*) override
        {
            ++directoryCalls;
            return true;
        }
        int blocksInfoCalls = 0;
        int directoryCalls = 0;

    private:
        std::string m_Path;
        int m_Type;
        uint32_t m_BlockSize;
    };

    class ArchiveConverterTest : public FileSystemTestFixture
    {
    protected:
        // Feeds the source in pieces; true when the target was finalised.
        bool Convert(const std::vector<uint8_t>& source, size_t piece, bool threaded, const std::string& target,
                     int type, TargetListener* listenerOut = nullptr)
        {
            TargetListener listener(target, type, 65536);
            bool ok = true;
            {
                ArchiveStorageConverter converter(&listener, threaded);
                for (size_t at = 0; at < source.size() && ok; at += piece)
                    ok = converter.ProcessData(source.data() + at, std::min(piece, source.size() - at)) >= 0;
                uint32_t crc = 0;
                ok = ok && converter.FinalizeTargetArchive(crc);
                if (ok)
                {
                    EXPECT_NEAR(1.0f, converter.GetProgress(), 1e-6f);
                }
            }
            if (listenerOut != nullptr)
                *listenerOut = listener;
            return ok;
        }

        static std::vector<uint8_t> ReadEntry(const std::string& archive, const std::string& name)
        {
            ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
            std::vector<uint8_t> bytes;
            if (reader->Initialize(archive.c_str()) == 0)
            {
                for (const Node& node : reader->GetDirectoryInfo().nodes)
                {
                    if (node.path != name)
                        continue;
                    bytes.resize((size_t)node.size);
                    uint64_t read = 0;
                    if (!reader->Read(node.offset, node.size, bytes.data(), read) || read != node.size)
                        bytes.clear();
                }
                reader->MakeStorageUnused();
            }
            reader->Release(kMemFile);
            return bytes;
        }
    };
}

TEST_F(ArchiveConverterTest, FeedingInChunksOf1_4096_65536_GivesIdenticalOutput)
{
    const std::vector<archivetest::LegacyEntry> entries = {
        { "mainData", archivetest::TextBytes(150000, 11) },
        { "extra.bin", archivetest::NoiseBytes(20000) },
    };
    const std::vector<uint8_t> source = archivetest::LegacyArchive(true, entries);

    struct Run { size_t piece; bool threaded; };
    const Run runs[] = { { 1, false }, { 4096, true }, { 65536, true }, { 4096, false } };
    std::vector<uint8_t> first;
    for (const Run& run : runs)
    {
        const std::string target = PathIn("out" + std::to_string(run.piece) + (run.threaded ? "t" : "s"));
        TargetListener listener("", 0, 0);
        ASSERT_TRUE(Convert(source, run.piece, run.threaded, target, kCompressionLz4, &listener)) << run.piece;
        EXPECT_EQ(1, listener.blocksInfoCalls);
        EXPECT_EQ(1, listener.directoryCalls) << run.piece << " " << run.threaded;
        const std::vector<uint8_t> output = archivetest::ReadFile(target);
        if (first.empty())
            first = output;
        EXPECT_EQ(first, output) << run.piece;
    }
    // The converted archive holds LZ4 blocks and reads back.
    const std::string converted = PathIn("out4096t");
    EXPECT_EQ(entries[0].bytes, ReadEntry(converted, "mainData"));
    EXPECT_EQ(entries[1].bytes, ReadEntry(converted, "extra.bin"));
}

TEST_F(ArchiveConverterTest, Lz4SourceWithRequestedLz4_IsCopiedUnchanged)
{
    const std::string sourcePath = PathIn("source.archive");
    const std::vector<uint8_t> data = archivetest::TextBytes(700000, 21);
    {
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        ASSERT_TRUE(creator.Initialize(sourcePath.c_str(), true, false));
        ASSERT_TRUE(creator.BeginBlock(kCompressionLz4, 1, 65536));
        ASSERT_TRUE(creator.AppendData(data.data(), data.size()));
        ASSERT_TRUE(creator.AppendRawNode("data", 0, 0, data.size()));
        ASSERT_TRUE(creator.Finalize(crc));
    }
    const std::vector<uint8_t> source = archivetest::ReadFile(sourcePath);
    const std::string copy = PathIn("copy.archive");
    ASSERT_TRUE(Convert(source, 10000, true, copy, kCompressionLz4));
    EXPECT_EQ(source, archivetest::ReadFile(copy));

    // Requested raw, the same source is converted into one raw streamed block.
    const std::string raw = PathIn("raw.archive");
    ASSERT_TRUE(Convert(source, 10000, true, raw, kCompressionNone));
    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    ASSERT_EQ(0, reader->Initialize(raw.c_str()));
    ASSERT_EQ(1u, reader->GetBlocksInfo().blocks.size());
    EXPECT_EQ(kBlockStreamed, reader->GetBlocksInfo().blocks[0].flags);
    reader->MakeStorageUnused();
    reader->Release(kMemFile);
    EXPECT_EQ(data, ReadEntry(raw, "data"));
}

TEST_F(ArchiveConverterTest, InvalidSourceFailsAndEveryLaterCallFails)
{
    std::vector<uint8_t> junk = archivetest::NoiseBytes(100);
    junk[0] = 'Q';
    for (bool threaded : { false, true })
    {
        TargetListener listener(PathIn("never"), kCompressionLz4, 65536);
        ArchiveStorageConverter converter(&listener, threaded);
        if (!threaded)
            EXPECT_EQ(-1, converter.ProcessData(junk.data(), junk.size()));
        else
            converter.ProcessData(junk.data(), junk.size());
        uint32_t crc = 0;
        EXPECT_FALSE(converter.FinalizeTargetArchive(crc));
        EXPECT_EQ(-1, converter.ProcessData(junk.data(), 10));
        EXPECT_EQ(0, listener.blocksInfoCalls);
    }
}

TEST_F(ArchiveConverterTest, TableAtTheEndIsNotParsedBeforeTheWholeFileArrived)
{
    const std::string sourcePath = PathIn("end.archive");
    const std::vector<uint8_t> data = archivetest::TextBytes(50000, 2);
    {
        ArchiveStorageCreator creator;
        uint32_t crc = 0;
        ASSERT_TRUE(creator.Initialize(sourcePath.c_str(), false, false));
        ASSERT_TRUE(creator.BeginBlock(kCompressionLz4, 1, 16384));
        ASSERT_TRUE(creator.AppendData(data.data(), data.size()));
        ASSERT_TRUE(creator.AppendRawNode("d", 0, 0, data.size()));
        ASSERT_TRUE(creator.Finalize(crc));
    }
    const std::vector<uint8_t> source = archivetest::ReadFile(sourcePath);
    TargetListener listener(PathIn("copy"), kCompressionLz4, 65536);
    ArchiveStorageConverter converter(&listener, false);
    EXPECT_EQ(1, converter.ProcessData(source.data(), source.size() - 1));
    EXPECT_EQ(0, listener.blocksInfoCalls);
    EXPECT_EQ(0, converter.ProcessData(source.data() + source.size() - 1, 1));
    EXPECT_EQ(1, listener.blocksInfoCalls);
    EXPECT_EQ(source.size(), converter.GetOriginalArchiveSize());
    uint32_t crc = 0;
    EXPECT_TRUE(converter.FinalizeTargetArchive(crc));
    EXPECT_EQ(source, archivetest::ReadFile(PathIn("copy")));
}

TEST_F(ArchiveConverterTest, ACompleteCompressedTableThatDoesNotDecode_FailsAtOnce)
{
    // Waiting for more data would allocate and decode the table again on every later feed.
    for (int type : { kCompressionLzma, kCompressionLz4 })
    {
        SCOPED_TRACE(type);
        const std::vector<uint8_t> table(32, 0xFF);
        ByteBuilder file;
        file.Text("ZuvevFS");
        file.U32(6);
        file.Text("5.x.x");
        file.Text("5.3.2p4");
        file.U64(4096);
        file.U32((uint32_t)table.size());
        file.U32(1 << 20);
        file.U32(0x40 | (uint32_t)type);
        file.Bytes(table.data(), table.size());
        const std::vector<uint8_t> noise = archivetest::NoiseBytes(64);
        file.Bytes(noise.data(), noise.size());
        TargetListener listener(PathIn("never"), kCompressionLz4, 65536);
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(-1, converter.ProcessData(file.Data().data(), file.Size()));
        EXPECT_EQ(0, listener.blocksInfoCalls);
    }
}
