#include <gtest/gtest.h>

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

using namespace ArchiveStorageHeader;

namespace
{
    // Reads the signature and, for "ZuvevFS", the rest of the header from bytes.
    int ReadHeaderFrom(std::vector<uint8_t> bytes, Header& header)
    {
        FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead, bytes.data(),
                                                                  bytes.size(), false);
        FileAccessor file;
        if (!file.Open(entry, kFilePermissionRead))
            return -100;
        int result = ReadHeaderSignature(file, header);
        if (result == 0 && header.signature == kSignature)
            result = ReadHeader(file, header);
        else if (result == 0 && CanReadHeaderAndBlocksInfo(header))
        {
            BlocksInfo blocks;
            result = ReadHeaderAndBlocksInfo(file, header, blocks);
        }
        return result;
    }

    std::vector<uint8_t> FileSystemHeader(const char* signature, uint32_t version, uint64_t archiveSize,
                                          uint32_t compressed, uint32_t uncompressed, uint32_t flags)
    {
        ByteBuilder w;
        w.Text(signature);
        w.U32(version);
        w.Text("5.x.x");
        w.Text("5.3.2p4");
        w.U64(archiveSize);
        w.U32(compressed);
        w.U32(uncompressed);
        w.U32(flags);
        w.U32(0);  // what follows: padding or table bytes
        return w.Data();
    }
}

TEST(ArchiveStorageHeader, ReadHeader_CasesAndTheirCodes)
{
    struct Case { const char* name; std::vector<uint8_t> bytes; int result; };
    const Case cases[] = {
        { "version 6", FileSystemHeader("ZuvevFS", 6, 1000, 50, 50, 0x40), 0 },
        { "version 5", FileSystemHeader("ZuvevFS", 5, 1000, 50, 60, 0x41), 0 },
        { "unsupported version 7", FileSystemHeader("ZuvevFS", 7, 1000, 50, 50, 0), -1 },
        { "table larger compressed than uncompressed", FileSystemHeader("ZuvevFS", 6, 1000, 100, 90, 0), -1 },
        { "all known flags", FileSystemHeader("ZuvevFS", 6, 1000, 10, 10, 0x1FF), 0 },
        { "unknown flag bit", FileSystemHeader("ZuvevFS", 6, 1000, 10, 10, 0x200), -1 },
        { "table larger than the archive", FileSystemHeader("ZuvevFS", 6, 40, 100, 100, 0), -1 },
        { "unknown archive size", FileSystemHeader("ZuvevFS", 6, 0, 100, 100, 0x80), 0 },
        { "unknown signature", FileSystemHeader("ZuvevFX", 6, 1000, 10, 10, 0), -1 },
    };
    for (const Case& c : cases)
    {
        Header header;
        EXPECT_EQ(c.result, ReadHeaderFrom(c.bytes, header)) << c.name;
    }

    std::vector<uint8_t> truncated = FileSystemHeader("ZuvevFS", 6, 1000, 50, 50, 0);
    truncated.resize(20);
    Header header;
    EXPECT_EQ(1, ReadHeaderFrom(truncated, header));
}

TEST(ArchiveStorageHeader, WebSignatureWithVersion6_ReadsAsFileSystemWithItsPaddingByte)
{
    Header header;
    ASSERT_EQ(0, ReadHeaderFrom(FileSystemHeader("ZuvevWeb", 6, 1000, 10, 10, 0x140), header));
    EXPECT_EQ(std::string(kSignature), header.signature);
    EXPECT_EQ(0x140u, header.flags);
    // "ZuvevWeb" and its zero (9), version (4), two texts, sizes and flags (20), padding (1).
    EXPECT_EQ(9u + 4 + 6 + 8 + 20 + 1, GetHeaderSize(header));
    EXPECT_EQ((int64_t)GetHeaderSize(header), GetBlocksInfoOffset(header));

    Header plain;
    ASSERT_EQ(0, ReadHeaderFrom(FileSystemHeader("ZuvevFS", 6, 1000, 10, 10, 0x40), plain));
    EXPECT_EQ(8u + 4 + 6 + 8 + 20, GetHeaderSize(plain));
}

TEST(ArchiveStorageHeader, LegacyHeader_CountAboveLevelsIsAReadError)
{
    ByteBuilder w;
    w.Text("ZuvevRaw");
    w.U32(1);
    w.Text("5.x.x");
    w.Text("5.3.2p4");
    w.U32(0);
    w.U32(200);
    w.U32(2);  // A
    w.U32(1);  // N
    w.U32(10);
    w.U32(10);
    Header header;
    EXPECT_EQ(1, ReadHeaderFrom(w.Data(), header));

    // A level count that the header cannot hold is invalid content.
    ByteBuilder big;
    big.Text("ZuvevRaw");
    big.U32(1);
    big.Text("5.x.x");
    big.Text("5.3.2p4");
    big.U32(0);
    big.U32(60);
    big.U32(1);
    big.U32(0x10000000);
    Header bigHeader;
    EXPECT_EQ(-1, ReadHeaderFrom(big.Data(), bigHeader));
}

TEST(ArchiveStorageHeader, OffsetsAndSizes)
{
    Header header;
    header.flags = kHeaderBlocksInfoAtEnd;
    header.archiveSize = 0;
    header.compressedBlocksInfoSize = 30;
    EXPECT_EQ(-1, GetBlocksInfoOffset(header));
    EXPECT_EQ(0u, GetSizeRequiredToParseHeaderAndBlocksInfo(header));
    header.archiveSize = 1000;
    EXPECT_EQ(970, GetBlocksInfoOffset(header));
    EXPECT_EQ(1000u, GetSizeRequiredToParseHeaderAndBlocksInfo(header));
    EXPECT_EQ(GetHeaderSize(header), GetDataOffset(header));

    DirectoryInfo directory;
    directory.nodes.resize(1);
    EXPECT_EQ(4u + 21, GetDirectoryInfoSize(directory));
    BlocksInfo blocks;
    blocks.blocks.resize_initialized(3, StorageBlock{ 0, 0, 0 });
    EXPECT_EQ(50u, GetBlocksInfoSize(blocks));

    EXPECT_TRUE(IsSerializedFileAssetFilePath("CAB-123"));
    EXPECT_TRUE(IsSerializedFileAssetFilePath("level0.sharedAssets"));
    EXPECT_FALSE(IsSerializedFileAssetFilePath("level0.SharedAssets"));
    EXPECT_FALSE(IsSerializedFileAssetFilePath("data.resS"));
}

TEST(ArchiveStorageHeader, IsArchiveFile_NeedsTheWholeSignatureText)
{
    struct Case { const char* text; bool archive; };
    const Case cases[] = { { "ZuvevFS", true }, { "ZuvevArchive", true }, { "ZuvevFSX", false }, { "Zuvev", false } };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes(c.text, c.text + strlen(c.text) + 1);
        bytes.push_back(6);
        FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead, bytes.data(),
                                                                  bytes.size(), false);
        FileAccessor file;
        ASSERT_TRUE(file.Open(entry, kFilePermissionRead));
        EXPECT_EQ(c.archive, IsArchiveFile(file)) << c.text;
    }
}

TEST(ArchiveStorageHeader, WrittenTablesReadBackAndNodeCountsAreBoundedByTheTable)
{
    BlocksInfo blocks;
    blocks.blocks.push_back(StorageBlock{ 100, 60, 2 });
    blocks.blocks.push_back(StorageBlock{ 50, 50, 0x40 });
    DirectoryInfo directory;
    directory.nodes.push_back(Node{ 0, 100, 4, "a" });
    directory.nodes.push_back(Node{ 100, 50, 0, "" });
    const uint64_t size = GetBlocksInfoSize(blocks) + GetDirectoryInfoSize(directory);
    std::vector<uint8_t> table(size);
    {
        FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionReadWrite, table.data(), size, false);
        FileAccessor file;
        ASSERT_TRUE(file.Open(entry, kFilePermissionReadWrite));
        ASSERT_TRUE(WriteBlocksInfo(file, blocks));
        ASSERT_TRUE(WriteDirectoryInfo(file, directory));
        EXPECT_EQ(size, file.Position());
    }
    Header header;
    header.uncompressedBlocksInfoSize = (uint32_t)size;
    {
        FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead, table.data(), size, false);
        FileAccessor file;
        ASSERT_TRUE(file.Open(entry, kFilePermissionRead));
        BlocksInfo readBlocks;
        DirectoryInfo readDirectory;
        ASSERT_EQ(0, ReadBlocksInfo(file, header, readBlocks));
        ASSERT_EQ(0, ReadDirectoryInfo(file, header, readBlocks, readDirectory));
        ASSERT_EQ(2u, readBlocks.blocks.size());
        EXPECT_EQ(60u, readBlocks.blocks[0].compressedSize);
        EXPECT_EQ(0x40, readBlocks.blocks[1].flags);
        ASSERT_EQ(2u, readDirectory.nodes.size());
        EXPECT_EQ("a", readDirectory.nodes[0].path);
        EXPECT_EQ(4u, readDirectory.nodes[0].flags);
        EXPECT_EQ(0, ValidateDirectoryInfo(readBlocks, readDirectory));
        readDirectory.nodes[1].size = 51;
        EXPECT_EQ(-1, ValidateDirectoryInfo(readBlocks, readDirectory));
        readDirectory.nodes[1].offset = ~uint64_t(0) - 10;
        readDirectory.nodes[1].size = 20;
        EXPECT_EQ(-1, ValidateDirectoryInfo(readBlocks, readDirectory));
    }
    // A node count the rest of the table cannot hold is refused before reading.
    table[GetBlocksInfoSize(blocks) + 0] = 0x10;
    FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead, table.data(), size, false);
    FileAccessor file;
    ASSERT_TRUE(file.Open(entry, kFilePermissionRead));
    BlocksInfo readBlocks;
    DirectoryInfo readDirectory;
    ASSERT_EQ(0, ReadBlocksInfo(file, header, readBlocks));
    EXPECT_EQ(-1, ReadDirectoryInfo(file, header, readBlocks, readDirectory));

    // So is a block count, and a table shorter than its stated size is a short read.
    table[16] = 0x7F;
    ASSERT_TRUE(file.Seek(0, kFileOriginBegin));
    EXPECT_EQ(-1, ReadBlocksInfo(file, header, readBlocks));
    table[16] = 0;
    header.uncompressedBlocksInfoSize = (uint32_t)size + 100;
    ASSERT_TRUE(file.Seek(0, kFileOriginBegin));
    ASSERT_EQ(0, ReadBlocksInfo(file, header, readBlocks));
    table[GetBlocksInfoSize(blocks) + 0] = 0;
    table[GetBlocksInfoSize(blocks) + 3] = 3;  // one node more than the bytes hold
    EXPECT_EQ(1, ReadDirectoryInfo(file, header, readBlocks, readDirectory));

    // A block count the stated table could hold but the bytes so far cannot (a stream still
    // arriving, or a fuzzed size) is a short read that allocates nothing: the streamed
    // converter asks again on every chunk it is fed.
    header.uncompressedBlocksInfoSize = 0xFFFFFFFFu;
    table[16] = 0x01;  // 16 Mi blocks
    BlocksInfo claimed;
    ASSERT_TRUE(file.Seek(0, kFileOriginBegin));
    EXPECT_EQ(1, ReadBlocksInfo(file, header, claimed));
    EXPECT_EQ(0u, claimed.blocks.capacity());
}
