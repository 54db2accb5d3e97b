// Golden archives: the header, block table and directory of every signature
// the reader accepts, and one LZ4 and one LZMA block, assembled here field by
// field from the container layouts rather than by the archive creator. The
// reader must read each to the values put in; where the engine writes the
// form ("ZuvevFS", plain and web-plugin compatible, raw and LZ4 blocks), the
// creator must write the same archive to exactly those bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Runtime/Testing/ByteBuilder.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestUtilities.h"
#include "Runtime/VirtualFileSystem/Testing/FileSystemTestFixture.h"

using namespace ArchiveStorageHeader;

namespace
{
    std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

    // 32 bytes of 'a' as an LZ4 block: one literal, then a match at offset 1
    // running to the last 5 bytes, which LZ4 keeps as literals.
    const std::vector<uint8_t> kLz4Plain(32, 'a');
    const std::vector<uint8_t> kLz4Block = {
        0x1F,        // token: 1 literal; match length 4 + 15 + what follows
        'a',         // the literal
        0x01, 0x00,  // match offset 1, little-endian
        0x07,        // match length: 4 + 15 + 7 = 26
        0x50,        // token: 5 literals, no match (the end of the block)
        'a', 'a', 'a', 'a', 'a',
    };

    // An LZMA block: the 5 property bytes, then the range-coded stream of
    // kLzmaPlain as an independent encoder (xz-utils' raw LZMA1, normal mode,
    // lc 3, lp 0, pb 2, 64 KiB dictionary) writes it, with its end mark.
    const std::vector<uint8_t> kLzmaPlain = Bytes("golden lzma block, golden lzma block.");
    const std::vector<uint8_t> kLzmaBlock = {
        0x5D,                    // properties: (pb 2 * 5 + lp 0) * 9 + lc 3
        0x00, 0x00, 0x01, 0x00,  // dictionary size 65536, little-endian
        0x00, 0x33, 0x9B, 0xC9, 0xCD, 0x8A, 0xA9, 0x2F, 0xBC, 0x24, 0x10, 0x31, 0x48, 0xA3, 0x2B, 0xC9, 0xBD,
        0x97, 0xAA, 0x79, 0x88, 0x80, 0x11, 0x21, 0x1D, 0xC0, 0xB3, 0xFF, 0xFF, 0xEB, 0x24, 0x80, 0x00,
    };

    struct Entry
    {
        std::string path;
        uint32_t flags;
        std::vector<uint8_t> bytes;
    };
    struct Block
    {
        uint16_t flags;
        std::vector<uint8_t> plain;
        std::vector<uint8_t> stored;
    };

    // The block table and the directory of "ZuvevFS", uncompressed.
    std::vector<uint8_t> FileSystemTable(const std::vector<Block>& blocks, const std::vector<Entry>& entries)
    {
        ByteBuilder t;
        t.Zeros(16);                                 // data hash
        t.U32((uint32_t)blocks.size());              // block count
        for (const Block& block : blocks)
        {
            t.U32((uint32_t)block.plain.size());     // uncompressed size
            t.U32((uint32_t)block.stored.size());    // compressed size
            t.U16(block.flags);                      // flags: compression type, streamed
        }
        t.U32((uint32_t)entries.size());             // node count
        uint64_t offset = 0;
        for (const Entry& entry : entries)
        {
            t.U64(offset);                           // offset in the uncompressed data
            t.U64(entry.bytes.size());               // size
            t.U32(entry.flags);                      // flags
            t.Text(entry.path);                      // path
            offset += entry.bytes.size();
        }
        return t.Data();
    }

    // A block table as one LZ4 block: its 16-byte zero hash as one zero and a
    // match of 15 at offset 1, then the rest as literals (a count of 15 and
    // more: 15 in the token, the rest in bytes of up to 255).
    std::vector<uint8_t> Lz4Table(const std::vector<uint8_t>& table)
    {
        ByteBuilder b;
        b.U8(0x1B);                                           // token: 1 literal; match length 4 + 11
        b.U8(0);                                              // the literal
        b.U8(1).U8(0);                                        // match offset 1, little-endian
        size_t count = table.size() - 16;
        b.U8((uint8_t)(std::min<size_t>(count, 15) << 4));    // token: the remaining literals, no match
        if (count >= 15)
        {
            for (count -= 15; count >= 255; count -= 255)
                b.U8(255);
            b.U8((uint8_t)count);                             // the rest of the count
        }
        b.Bytes(table.data() + 16, table.size() - 16);        // the literals
        return b.Data();
    }

    // A "ZuvevFS" archive with its block table and directory (flag 0x40),
    // after the header or (flag 0x80) at the end, raw or as LZ4 (type 2);
    // web: the web-plugin compatible form, signature "ZuvevWeb" and one byte
    // of padding.
    std::vector<uint8_t> FileSystemArchive(const std::vector<Block>& blocks, const std::vector<Entry>& entries, bool tableAtEnd, bool web,
                                           bool lz4Table = false)
    {
        const std::vector<uint8_t> plainTable = FileSystemTable(blocks, entries);
        const std::vector<uint8_t> table = lz4Table ? Lz4Table(plainTable) : plainTable;
        const uint32_t flags = 0x40 | (tableAtEnd ? 0x80 : 0) | (web ? 0x100 : 0) | (lz4Table ? 2 : 0);
        ByteBuilder data;
        for (const Block& block : blocks)
            data.Bytes(block.stored);
        ByteBuilder f;
        f.Text(web ? "ZuvevWeb" : "ZuvevFS");  // signature
        f.U32(6);                              // format version
        f.Text("5.x.x");                       // player version
        f.Text("5.3.2p4");                     // engine version
        const size_t archiveSizeAt = f.Size();
        f.U64(0);                              // archive size, set below
        f.U32((uint32_t)table.size());         // compressed block-table size
        f.U32((uint32_t)plainTable.size());    // uncompressed block-table size
        f.U32(flags);                          // flags
        if (web)
            f.U8(0);                           // padding
        if (!tableAtEnd)
            f.Bytes(table);
        f.Bytes(data.Data());
        if (tableAtEnd)
            f.Bytes(table);
        f.PutU32At(archiveSizeAt + 4, (uint32_t)f.Size());
        return f.Data();
    }

    // The uncompressed data of a legacy stream: directory, then the entries.
    std::vector<uint8_t> LegacyData(const std::vector<Entry>& entries)
    {
        ByteBuilder d;
        d.U32((uint32_t)entries.size());           // node count
        uint32_t offset = 4;
        for (const Entry& entry : entries)
            offset += (uint32_t)entry.path.size() + 1 + 8;
        for (const Entry& entry : entries)
        {
            d.Text(entry.path);                    // path
            d.U32(offset);                         // offset in the uncompressed data
            d.U32((uint32_t)entry.bytes.size());   // size
            offset += (uint32_t)entry.bytes.size();
        }
        for (const Entry& entry : entries)
            d.Bytes(entry.bytes);
        return d.Data();
    }

    // "ZuvevRaw" (the data as stored) or "ZuvevWeb" (stored: LZMA properties,
    // the 8-byte uncompressed size, the stream) of format version 4.
    std::vector<uint8_t> LegacyArchive(const char* signature, const std::vector<uint8_t>& plain, const std::vector<uint8_t>& stored)
    {
        ByteBuilder f;
        f.Text(signature);                     // signature, 9 bytes with its zero
        f.U32(4);                              // format version
        f.Text("5.x.x");                       // player version
        f.Text("5.3.2p4");                     // engine version
        f.Zeros(16);                           // hash (version 4 and later)
        f.U32(0xC0FFEE);                       // CRC (version 4 and later)
        f.U32(0);                              // not used
        const size_t headerSizeAt = f.Size();
        f.U32(0);                              // header size: where the data begins, set below
        f.U32(1);                              // count A
        f.U32(1);                              // level count N
        f.U32((uint32_t)stored.size());        // level 1: compressed size
        f.U32((uint32_t)plain.size());         // level 1: uncompressed size
        const size_t fileSizeAt = f.Size();
        f.U32(0);                              // complete file size (version 2 and later), set below
        f.U32(0);                              // not used (version 3 and later)
        f.PutU32At(headerSizeAt, (uint32_t)f.Size());
        f.Bytes(stored);
        f.PutU32At(fileSizeAt, (uint32_t)f.Size());
        return f.Data();
    }

    // "ZuvevArchive" of format version 5 with two raw blocks.
    std::vector<uint8_t> ArchiveFormArchive(const std::vector<Block>& blocks, const std::vector<Entry>& entries)
    {
        ByteBuilder f;
        f.Text("ZuvevArchive");                // signature
        f.U64(21);                             // header offset: right after this field
        f.U32(5);                              // format version
        f.Text("5.x.x");                       // player version
        f.Text("5.3.2p4");                     // engine version
        f.Zeros(16);                           // not used
        f.U32(0);                              // not used
        f.U32(0);                              // not used
        f.U32((uint32_t)(f.Size() + 4 - 21));  // X: the table at header offset + X, right after
        const size_t dataOffsetAt = f.Size();
        f.U32(0);                              // data offset, set below
        f.U32((uint32_t)entries.size());       // node count
        uint64_t offset = 0;
        for (const Entry& entry : entries)
        {
            f.U64(offset);                     // offset
            f.U64(entry.bytes.size());         // size
            f.U32(entry.flags);                // flags
            f.Text(entry.path);                // path
            offset += entry.bytes.size();
        }
        f.U32((uint32_t)blocks.size());        // block count B
        uint64_t uncompressed = 0;
        f.U64(0);                              // running uncompressed offsets, B + 1
        for (const Block& block : blocks)
            f.U64(uncompressed += block.plain.size());
        uint64_t compressed = 0;
        for (size_t i = 0; i <= blocks.size(); ++i)
        {
            f.U64(compressed);                 // running compressed offset
            f.U32(i < blocks.size() ? blocks[i].flags & 0x3F : 0);  // compression type
            f.U32(i < blocks.size() && (blocks[i].flags & 0x40) ? 1 : 0);  // streamed
            if (i < blocks.size())
                compressed += blocks[i].stored.size();
        }
        f.PutU32At(dataOffsetAt, (uint32_t)f.Size());
        for (const Block& block : blocks)
            f.Bytes(block.stored);
        return f.Data();
    }

    std::vector<uint8_t> Concatenated(const std::vector<Entry>& entries)
    {
        std::vector<uint8_t> all;
        for (const Entry& entry : entries)
            all.insert(all.end(), entry.bytes.begin(), entry.bytes.end());
        return all;
    }

    class ArchiveFormatTest : public FileSystemTestFixture
    {
    };
}

TEST_F(ArchiveFormatTest, GoldenArchives_ReadToTheirFields_AndTheCreatorWritesTheSameBytes)
{
    const std::vector<Entry> two = {{"level0", kNodeSerializedFile, Bytes("serialized")}, {"folder/data.resS", 0, Bytes("stream")}};
    const std::vector<Entry> lz4 = {{"a.txt", 0, kLz4Plain}};
    const std::vector<Entry> lzma = {{"CAB-lzma", kNodeSerializedFile, kLzmaPlain}};
    const std::vector<uint8_t> twoPlain = Concatenated(two);
    const Block rawBlock = {0, twoPlain, twoPlain};
    const Block lz4Block = {kCompressionLz4, kLz4Plain, kLz4Block};
    const Block lzmaBlock = {kCompressionLzma, kLzmaPlain, kLzmaBlock};
    const Block lzmaStreamBlock = {kCompressionLzma | kBlockStreamed, kLzmaPlain, kLzmaBlock};
    // The legacy "ZuvevWeb" stream: LZMA properties, the 8-byte uncompressed size, the stream.
    const std::vector<uint8_t> legacyPlain = LegacyData(two);
    std::vector<uint8_t> legacyLzma = lzmatest::Encode(legacyPlain.data(), legacyPlain.size());
    ByteBuilder webStored(ByteBuilder::kLittleEndian);
    webStored.Bytes(legacyLzma.data(), 5).U64(legacyPlain.size()).Bytes(legacyLzma.data() + 5, legacyLzma.size() - 5);

    // What the creator is given to write the same archive; null for forms it does not write.
    typedef std::function<bool(ArchiveStorageCreator&, const std::string&)> Create;
    auto creating = [](bool tableAtStart, bool web, int type, const std::vector<Entry>& entries) {
        return Create([=](ArchiveStorageCreator& creator, const std::string& path) {
            const std::vector<uint8_t> plain = Concatenated(entries);
            uint32_t crc = 0;
            bool ok = creator.Initialize(path.c_str(), tableAtStart, web) && creator.BeginBlock(type, 1, 65536) &&
                      creator.AppendData(plain.data(), plain.size());
            uint64_t offset = 0;
            for (const Entry& entry : entries)
            {
                ok = ok && creator.AppendRawNode(entry.path.c_str(), entry.flags, offset, entry.bytes.size());
                offset += entry.bytes.size();
            }
            return ok && creator.Finalize(crc);
        });
    };

    struct Case
    {
        const char* name;
        std::vector<uint8_t> golden;
        const char* signature;      // as the reader reports it
        uint32_t headerFlags;
        std::vector<StorageBlock> blocks;
        std::vector<Entry> entries;  // offsets follow one another from 0, except in the legacy streams
        Create create;
    };
    const Case cases[] = {
        {"ZuvevFS, table after the header, raw block", FileSystemArchive({rawBlock}, two, false, false), "ZuvevFS", 0x40,
         {{16, 16, 0}}, two, creating(true, false, kCompressionNone, two)},
        {"ZuvevFS, table at the end, LZ4 block", FileSystemArchive({lz4Block}, lz4, true, false), "ZuvevFS", 0xC0,
         {{32, 11, kCompressionLz4}}, lz4, creating(false, false, kCompressionLz4, lz4)},
        {"ZuvevWeb of version 6: web-plugin compatible ZuvevFS", FileSystemArchive({rawBlock}, two, false, true), "ZuvevFS", 0x140,
         {{16, 16, 0}}, two, creating(true, true, kCompressionNone, two)},
        {"ZuvevFS, LZ4 block table at the end", FileSystemArchive({rawBlock}, two, true, false, true), "ZuvevFS", 0xC2,
         {{16, 16, 0}}, two, nullptr},
        {"ZuvevFS, LZMA block", FileSystemArchive({lzmaBlock}, lzma, false, false), "ZuvevFS", 0x40,
         {{37, 38, kCompressionLzma}}, lzma, nullptr},
        {"ZuvevFS, streamed LZMA block", FileSystemArchive({lzmaStreamBlock}, lzma, true, false), "ZuvevFS", 0xC0,
         {{37, 38, kCompressionLzma | kBlockStreamed}}, lzma, nullptr},
        {"ZuvevRaw", LegacyArchive("ZuvevRaw", legacyPlain, legacyPlain), "ZuvevRaw", 0x40,
         {{(uint32_t)legacyPlain.size(), (uint32_t)legacyPlain.size(), kBlockStreamed}}, {}, nullptr},
        {"ZuvevWeb of version 4: one LZMA stream", LegacyArchive("ZuvevWeb", legacyPlain, webStored.Data()), "ZuvevWeb", 0,
         // The reader skips the 8-byte size field: the block it decodes is that much shorter than the level's size.
         {{(uint32_t)legacyPlain.size(), (uint32_t)webStored.Size() - 8, kCompressionLzma | kBlockStreamed}}, {}, nullptr},
        {"ZuvevArchive", ArchiveFormArchive({lz4Block, rawBlock}, {lz4[0], two[0], two[1]}), "ZuvevArchive", 0x40,
         {{32, 11, kCompressionLz4}, {16, 16, 0}}, {lz4[0], two[0], two[1]}, nullptr},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathIn("golden.archive");
        archivetest::WriteFile(path, c.golden);
        ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
        ASSERT_EQ(0, reader->Initialize(path.c_str()));

        const Header& header = reader->GetHeader();
        EXPECT_EQ(c.signature, header.signature);
        EXPECT_EQ("5.x.x", header.playerVersion);
        EXPECT_EQ("5.3.2p4", header.engineVersion);
        EXPECT_EQ(c.headerFlags, header.flags);
        if (header.signature == kSignature)
        {
            EXPECT_EQ(6u, header.formatVersion);
            EXPECT_EQ(c.golden.size(), header.archiveSize);
        }
        const BlocksInfo& blocks = reader->GetBlocksInfo();
        ASSERT_EQ(c.blocks.size(), blocks.blocks.size());
        for (size_t i = 0; i < c.blocks.size(); ++i)
        {
            EXPECT_EQ(c.blocks[i].uncompressedSize, blocks.blocks[i].uncompressedSize) << "block " << i;
            EXPECT_EQ(c.blocks[i].compressedSize, blocks.blocks[i].compressedSize) << "block " << i;
            EXPECT_EQ(c.blocks[i].flags, blocks.blocks[i].flags) << "block " << i;
        }

        // The legacy streams list their directory at the start of the data.
        const std::vector<Entry>& entries = c.entries.empty() ? two : c.entries;
        std::vector<uint8_t> start((size_t)reader->GetUncompressedSize());
        uint64_t read = 0;
        ASSERT_TRUE(reader->Read(0, start.size(), start.data(), read));
        ASSERT_TRUE(reader->IsDirectoryKnown());
        const DirectoryInfo& directory = reader->GetDirectoryInfo();
        ASSERT_EQ(entries.size(), directory.nodes.size());
        uint64_t offset = c.entries.empty() ? legacyPlain.size() - twoPlain.size() : 0;
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const Node& node = directory.nodes[i];
            EXPECT_EQ(entries[i].path, node.path);
            EXPECT_EQ(offset, node.offset);
            EXPECT_EQ(entries[i].bytes.size(), node.size);
            EXPECT_EQ(entries[i].flags, node.flags);
            std::vector<uint8_t> bytes((size_t)node.size);
            ASSERT_TRUE(reader->Read(node.offset, bytes.size(), bytes.data(), read));
            EXPECT_EQ(entries[i].bytes, bytes) << node.path;
            offset += node.size;
        }
        reader->MakeStorageUnused();
        reader->Release(kMemFile);

        if (c.create)
        {
            const std::string written = PathIn("written.archive");
            ArchiveStorageCreator creator;
            ASSERT_TRUE(c.create(creator, written));
            const std::vector<uint8_t> bytes = archivetest::ReadFile(written);
            EXPECT_EQ(-1, FirstDifference(c.golden, bytes))
                << "the creator leaves the golden layout at this byte (sizes " << c.golden.size() << " and " << bytes.size() << ")";
        }
    }
}

TEST(ArchiveFormat, GoldenBlocks_DecompressToTheirBytes_AndLz4CompressesToItsBlock)
{
    struct Case { int type; const std::vector<uint8_t>& block; const std::vector<uint8_t>& plain; };
    const Case cases[] = {{kCompressionLz4, kLz4Block, kLz4Plain}, {kCompressionLz4HC, kLz4Block, kLz4Plain}, {kCompressionLzma, kLzmaBlock, kLzmaPlain}};
    for (const Case& c : cases)
    {
        Decompressor* decompressor = CreateDecompressor(c.type, kMemFile);
        ASSERT_NE(nullptr, decompressor);
        std::vector<uint8_t> out(c.plain.size() + 16);
        size_t sourceSize = c.block.size();
        size_t outSize = c.plain.size();
        EXPECT_TRUE(decompressor->DecompressMemory(c.block.data(), sourceSize, out.data(), outSize)) << "type " << c.type;
        out.resize(outSize);
        EXPECT_EQ(c.plain, out) << "type " << c.type;
        ZUVEV_DELETE(decompressor, kMemFile);
    }

    Compressor* compressor = CreateCompressor(kCompressionLz4, kMemFile);
    ASSERT_NE(nullptr, compressor);
    std::vector<uint8_t> packed(compressor->CalculateCompressedBufferSize(kLz4Plain.size()));
    size_t packedSize = packed.size();
    ASSERT_TRUE(compressor->CompressMemory(kLz4Plain.data(), kLz4Plain.size(), packed.data(), packedSize, 1));
    packed.resize(packedSize);
    EXPECT_EQ(kLz4Block, packed);
    ZUVEV_DELETE(compressor, kMemFile);
}
