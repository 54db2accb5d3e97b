#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

namespace ArchiveStorageHeader
{
const char* const kSignature = "ZuvevFS";
const char* const kSignatureWeb = "ZuvevWeb";
const char* const kSignatureRaw = "ZuvevRaw";
const char* const kSignatureArchive = "ZuvevArchive";

namespace
{
    const uint64_t kUnbounded = ~uint64_t(0);
    // Longer than every signature: a longer first text is no archive.
    const size_t kMaxSignatureLength = 16;
    // A block table that decompresses to more than this is not believed
    // (a million entries with long paths stay well below it).
    const uint32_t kMaxBlocksInfoSize = 64u << 20;
    const uint32_t kLegacyWebFormatVersion = 6;

    // Reads fields from the current position. Bytes past the limit (the size
    // of the table being read, when known) are invalid content (-1); bytes the
    // file does not have are a short read (1).
    class FieldReader
    {
    public:
        FieldReader(FileAccessor& file, uint64_t limit) : m_File(file), m_Limit(limit), m_Used(0) {}

        int Bytes(void* destination, uint64_t count)
        {
            if (count > m_Limit - m_Used)
                return -1;
            uint64_t read = 0;
            if (!m_File.Read(count, destination, read) || read != count)
                return 1;
            m_Used += count;
            return 0;
        }
        int U16(uint16_t& value)
        {
            uint8_t b[2];
            const int result = Bytes(b, 2);
            value = (uint16_t)((b[0] << 8) | b[1]);
            return result;
        }
        int U32(uint32_t& value)
        {
            uint8_t b[4];
            const int result = Bytes(b, 4);
            value = ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
            return result;
        }
        int U64(uint64_t& value)
        {
            uint32_t high = 0, low = 0;
            int result = U32(high);
            if (result == 0)
                result = U32(low);
            value = ((uint64_t)high << 32) | low;
            return result;
        }
        int Text(std::string& text, uint64_t maxLength = kUnbounded)
        {
            text.clear();
            for (;;)
            {
                char c;
                const int result = Bytes(&c, 1);
                if (result != 0)
                    return result;
                if (c == '\0')
                    return 0;
                if (text.size() >= maxLength)
                    return -1;
                text.push_back(c);
            }
        }
        uint64_t Remaining() const { return m_Limit - m_Used; }
        // What the file holds of the rest: a stream still arriving holds less than its table claims.
        uint64_t Available()
        {
            const uint64_t size = m_File.Size();
            const uint64_t position = m_File.Position();
            return std::min(Remaining(), position < size ? size - position : 0);
        }
        // A count of records of at least recordSize bytes: more than the table holds is corrupt
        // (-1), more than the file holds yet is a short read (1); either is refused before any
        // record is allocated.
        int CheckCount(uint64_t count, uint64_t recordSize)
        {
            if (count * recordSize > Remaining())
                return -1;
            return count * recordSize > Available() ? 1 : 0;
        }

    private:
        FileAccessor& m_File;
        uint64_t m_Limit;
        uint64_t m_Used;
    };

#define READ_FIELD(expression) do { const int fieldResult = (expression); if (fieldResult != 0) return fieldResult; } while (0)

    class FieldWriter
    {
    public:
        void U16(uint16_t v) { uint8_t b[2] = { (uint8_t)(v >> 8), (uint8_t)v }; Bytes(b, 2); }
        void U32(uint32_t v)
        {
            uint8_t b[4] = { (uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v };
            Bytes(b, 4);
        }
        void U64(uint64_t v) { U32((uint32_t)(v >> 32)); U32((uint32_t)v); }
        void Text(const std::string& text) { Bytes(text.c_str(), text.size() + 1); }
        void Bytes(const void* data, size_t count)
        {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
        }
        bool WriteTo(FileAccessor& file) const
        {
            uint64_t written = 0;
            return file.Write(m_Bytes.size(), m_Bytes.data(), written) && written == m_Bytes.size();
        }

    private:
        std::vector<uint8_t> m_Bytes;
    };

    bool IsLegacyStream(const Header& header)
    {
        return header.signature == kSignatureWeb || header.signature == kSignatureRaw;
    }

    int ReadFileSystemNodes(FieldReader& reader, DirectoryInfo& directory)
    {
        uint32_t count = 0;
        READ_FIELD(reader.U32(count));
        // offset, size, flags and at least the path's zero byte.
        READ_FIELD(reader.CheckCount(count, 21));
        directory.nodes.clear();
        directory.nodes.reserve(count < 4096 ? count : 4096);
        for (uint32_t i = 0; i < count; ++i)
        {
            Node node;
            READ_FIELD(reader.U64(node.offset));
            READ_FIELD(reader.U64(node.size));
            READ_FIELD(reader.U32(node.flags));
            READ_FIELD(reader.Text(node.path));
            directory.nodes.push_back(std::move(node));
        }
        return 0;
    }

    // The legacy directory at the start of the uncompressed data.
    int ReadLegacyDirectory(FieldReader& reader, DirectoryInfo& directory)
    {
        uint32_t count = 0;
        READ_FIELD(reader.U32(count));
        READ_FIELD(reader.CheckCount(count, 9));
        directory.nodes.clear();
        directory.nodes.reserve(count < 4096 ? count : 4096);
        for (uint32_t i = 0; i < count; ++i)
        {
            Node node;
            uint32_t offset = 0, size = 0;
            READ_FIELD(reader.Text(node.path));
            READ_FIELD(reader.U32(offset));
            READ_FIELD(reader.U32(size));
            node.offset = offset;
            node.size = size;
            node.flags = IsSerializedFileAssetFilePath(node.path) ? kNodeSerializedFile : 0;
            directory.nodes.push_back(std::move(node));
        }
        return 0;
    }

    // This form carries no archive size: its counts are bounded only by the
    // bytes the file has, so records grow as they are read, never up front.
    int ReadArchiveForm(FileAccessor& file, Header& header, BlocksInfo& blocks, DirectoryInfo& directory)
    {
        FieldReader start(file, kUnbounded);
        uint64_t headerOffset = 0;
        READ_FIELD(start.U64(headerOffset));
        if (headerOffset > (uint64_t)INT64_MAX || !file.Seek((int64_t)headerOffset, kFileOriginBegin))
            return 1;
        FieldReader reader(file, kUnbounded);
        READ_FIELD(reader.U32(header.formatVersion));
        if (header.formatVersion != 5)
            return -1;
        READ_FIELD(reader.Text(header.playerVersion));
        READ_FIELD(reader.Text(header.engineVersion));
        uint8_t unused[16];
        READ_FIELD(reader.Bytes(unused, 16));
        uint32_t values[3];
        for (uint32_t& value : values)
            READ_FIELD(reader.U32(value));
        if (headerOffset + values[2] > (uint64_t)INT64_MAX || !file.Seek((int64_t)(headerOffset + values[2]), kFileOriginBegin))
            return 1;

        FieldReader table(file, kUnbounded);
        uint32_t dataOffset = 0;
        READ_FIELD(table.U32(dataOffset));
        header.compressedBlocksInfoSize = dataOffset;
        header.uncompressedBlocksInfoSize = dataOffset;
        READ_FIELD(ReadFileSystemNodes(table, directory));
        uint32_t blockCount = 0;
        READ_FIELD(table.U32(blockCount));
        blocks.blocks.clear();
        header.flags = kHeaderDirectoryInBlocksInfo;
        if (blockCount == 0)
            return 0;
        std::vector<uint64_t> uncompressedOffsets;
        for (uint64_t i = 0; i <= blockCount; ++i)
        {
            uint64_t offset = 0;
            READ_FIELD(table.U64(offset));
            uncompressedOffsets.push_back(offset);
        }
        uint64_t previousCompressed = 0;
        for (uint32_t i = 0; i <= blockCount; ++i)
        {
            uint64_t compressedOffset = 0;
            uint32_t type = 0, streamed = 0;
            READ_FIELD(table.U64(compressedOffset));
            READ_FIELD(table.U32(type));
            READ_FIELD(table.U32(streamed));
            if (i > 0)
            {
                const uint64_t uncompressedSize = uncompressedOffsets[i] - uncompressedOffsets[i - 1];
                const uint64_t compressedSize = compressedOffset - previousCompressed;
                if (uncompressedOffsets[i] < uncompressedOffsets[i - 1] || compressedOffset < previousCompressed ||
                    uncompressedSize > 0xFFFFFFFFu || compressedSize > 0xFFFFFFFFu)
                    return -1;
                blocks.blocks.back().uncompressedSize = (uint32_t)uncompressedSize;
                blocks.blocks.back().compressedSize = (uint32_t)compressedSize;
            }
            if (i < blockCount)
            {
                StorageBlock block = { 0, 0, (uint16_t)((type & kBlockCompressionMask) | ((streamed & 1) ? kBlockStreamed : 0)) };
                if (!blocks.blocks.push_back(block))
                    return -1;
            }
            previousCompressed = compressedOffset;
        }
        return ValidateDirectoryInfo(blocks, directory);
    }
}

void Header::MakeWebPluginCompatible()
{
    signature = kSignatureWeb;
    flags |= kHeaderWebPluginCompatible;
}

bool IsArchiveFile(FileAccessor& file)
{
    std::string text;
    for (size_t i = 0; i <= kMaxSignatureLength; ++i)
    {
        char c;
        uint64_t read = 0;
        if (!file.Read(1, &c, read) || read != 1 || c == '\0')
            break;
        text.push_back(c);
    }
    return text == kSignature || text == kSignatureWeb || text == kSignatureRaw || text == kSignatureArchive;
}

int ReadHeaderSignature(FileAccessor& file, Header& header)
{
    FieldReader reader(file, kUnbounded);
    std::string signature;
    const int result = reader.Text(signature, kMaxSignatureLength);
    if (result != 0)
        return result > 0 ? 1 : -1;
    header.signature = signature;
    if (signature == kSignature)
        return 0;
    if (signature == kSignatureArchive || signature == kSignatureRaw)
    {
        header.flags = (header.flags & ~0x7Fu) | kHeaderDirectoryInBlocksInfo;
        return 0;
    }
    if (signature == kSignatureWeb)
    {
        const uint64_t position = file.Position();
        uint32_t version = 0;
        if (reader.U32(version) == 0 && version == kLegacyWebFormatVersion)
        {
            header.signature = kSignature;
            header.flags |= kHeaderWebPluginCompatible;
        }
        if (!file.Seek((int64_t)position, kFileOriginBegin))
            return 1;
        header.flags &= ~0x7Fu;
        return 0;
    }
    return -1;
}

int ReadHeader(FileAccessor& file, Header& header)
{
    if (header.signature != kSignature)
        return -1;
    FieldReader reader(file, kUnbounded);
    READ_FIELD(reader.U32(header.formatVersion));
    if (header.formatVersion > 6)
        return -1;
    READ_FIELD(reader.Text(header.playerVersion));
    READ_FIELD(reader.Text(header.engineVersion));
    READ_FIELD(reader.U64(header.archiveSize));
    READ_FIELD(reader.U32(header.compressedBlocksInfoSize));
    READ_FIELD(reader.U32(header.uncompressedBlocksInfoSize));
    READ_FIELD(reader.U32(header.flags));
    if (header.compressedBlocksInfoSize > header.uncompressedBlocksInfoSize)
        return -1;
    if (header.flags > kHeaderKnownFlags)
        return -1;
    // A table larger than the archive, or one that no archive could hold, is not believed.
    if (header.uncompressedBlocksInfoSize > kMaxBlocksInfoSize)
        return -1;
    if (header.archiveSize != 0 && header.compressedBlocksInfoSize > header.archiveSize)
        return -1;
    if (header.flags & kHeaderWebPluginCompatible)
    {
        uint8_t padding;
        READ_FIELD(reader.Bytes(&padding, 1));
    }
    return 0;
}

bool CanReadAll(const Header& header)
{
    return header.signature == kSignatureArchive || header.signature == kSignatureRaw;
}

int ReadAll(FileAccessor& file, Header& header, BlocksInfo& blocks, DirectoryInfo& directory)
{
    if (header.signature == kSignatureArchive)
        return ReadArchiveForm(file, header, blocks, directory);
    if (header.signature != kSignatureRaw)
        return -1;
    READ_FIELD(ReadHeaderAndBlocksInfo(file, header, blocks));
    header.flags = kHeaderDirectoryInBlocksInfo;
    if (!file.Seek((int64_t)GetDataOffset(header), kFileOriginBegin))
        return 1;
    READ_FIELD(ReadDirectoryInfo(file, header, blocks, directory));
    return ValidateDirectoryInfo(blocks, directory);
}

bool CanReadHeaderAndBlocksInfo(const Header& header)
{
    return IsLegacyStream(header);
}

int ReadHeaderAndBlocksInfo(FileAccessor& file, Header& header, BlocksInfo& blocks)
{
    if (!IsLegacyStream(header))
        return -1;
    FieldReader reader(file, kUnbounded);
    READ_FIELD(reader.U32(header.formatVersion));
    READ_FIELD(reader.Text(header.playerVersion));
    READ_FIELD(reader.Text(header.engineVersion));
    if (header.formatVersion >= 4)
    {
        uint8_t hash[16];
        uint32_t crc;
        READ_FIELD(reader.Bytes(hash, 16));
        READ_FIELD(reader.U32(crc));
    }
    uint32_t unused = 0, headerSize = 0, count = 0, levels = 0;
    READ_FIELD(reader.U32(unused));
    READ_FIELD(reader.U32(headerSize));
    header.compressedBlocksInfoSize = headerSize;
    header.uncompressedBlocksInfoSize = headerSize;
    READ_FIELD(reader.U32(count));
    READ_FIELD(reader.U32(levels));
    if (count > levels)
        return 1;
    // The level pairs lie inside the header, which ends where the data begins.
    const uint64_t position = file.Position();
    if (position > headerSize || (uint64_t)levels * 8 > headerSize - position)
        return -1;
    uint32_t compressedSize = 0, uncompressedSize = 0;
    for (uint32_t i = 0; i < levels; ++i)
    {
        READ_FIELD(reader.U32(compressedSize));
        READ_FIELD(reader.U32(uncompressedSize));
    }
    header.archiveSize = 0;
    if (header.formatVersion >= 2)
    {
        uint32_t fileSize = 0;
        READ_FIELD(reader.U32(fileSize));
        header.archiveSize = fileSize;
    }
    if (header.formatVersion >= 3)
        READ_FIELD(reader.U32(unused));

    blocks.blocks.clear();
    if (levels != 0)
    {
        StorageBlock block;
        block.uncompressedSize = uncompressedSize;
        block.compressedSize = compressedSize;
        block.flags = (uint16_t)((header.signature == kSignatureWeb ? 1 : 0) | kBlockStreamed);
        blocks.blocks.push_back(block);
    }
    header.flags = 0;
    return 0;
}

int ReadBlocksInfo(FileAccessor& file, const Header& header, BlocksInfo& blocks)
{
    FieldReader reader(file, header.uncompressedBlocksInfoSize);
    READ_FIELD(reader.Bytes(blocks.hash, 16));
    uint32_t count = 0;
    READ_FIELD(reader.U32(count));
    READ_FIELD(reader.CheckCount(count, 10));
    if (!blocks.blocks.resize_uninitialized(count))
        return -1;
    for (StorageBlock& block : blocks.blocks)
    {
        READ_FIELD(reader.U32(block.uncompressedSize));
        READ_FIELD(reader.U32(block.compressedSize));
        READ_FIELD(reader.U16(block.flags));
    }
    return 0;
}

int ReadDirectoryInfo(FileAccessor& file, const Header& header, const BlocksInfo& blocks, DirectoryInfo& directory)
{
    if (IsLegacyStream(header))
    {
        FieldReader reader(file, GetUncompressedDataSize(blocks));
        return ReadLegacyDirectory(reader, directory);
    }
    if (header.signature == kSignatureArchive)
        return -1;
    const uint64_t blocksSize = GetBlocksInfoSize(blocks);
    FieldReader reader(file, header.uncompressedBlocksInfoSize > blocksSize ? header.uncompressedBlocksInfoSize - blocksSize : 0);
    return ReadFileSystemNodes(reader, directory);
}

int ValidateDirectoryInfo(const BlocksInfo& blocks, const DirectoryInfo& directory)
{
    const uint64_t dataSize = GetUncompressedDataSize(blocks);
    for (const Node& node : directory.nodes)
        if (node.offset > dataSize || node.size > dataSize - node.offset)
            return -1;
    return 0;
}

bool WriteHeader(FileAccessor& file, const Header& header)
{
    FieldWriter writer;
    writer.Text(header.signature);
    writer.U32(header.formatVersion);
    writer.Text(header.playerVersion);
    writer.Text(header.engineVersion);
    writer.U64(header.archiveSize);
    writer.U32(header.compressedBlocksInfoSize);
    writer.U32(header.uncompressedBlocksInfoSize);
    writer.U32(header.flags);
    if (header.flags & kHeaderWebPluginCompatible)
        writer.Bytes("", 1);
    return writer.WriteTo(file);
}

bool WriteBlocksInfo(FileAccessor& file, const BlocksInfo& blocks)
{
    FieldWriter writer;
    writer.Bytes(blocks.hash, 16);
    writer.U32((uint32_t)blocks.blocks.size());
    for (const StorageBlock& block : blocks.blocks)
    {
        writer.U32(block.uncompressedSize);
        writer.U32(block.compressedSize);
        writer.U16(block.flags);
    }
    return writer.WriteTo(file);
}

bool WriteDirectoryInfo(FileAccessor& file, const DirectoryInfo& directory)
{
    FieldWriter writer;
    writer.U32((uint32_t)directory.nodes.size());
    for (const Node& node : directory.nodes)
    {
        writer.U64(node.offset);
        writer.U64(node.size);
        writer.U32(node.flags);
        writer.Text(node.path);
    }
    return writer.WriteTo(file);
}

uint64_t GetHeaderSize(const Header& header)
{
    if (header.flags & kHeaderWebPluginCompatible)
        return header.playerVersion.size() + header.engineVersion.size() + 36;
    return header.signature.size() + header.playerVersion.size() + header.engineVersion.size() + 27;
}

uint64_t GetBlocksInfoSize(const BlocksInfo& blocks)
{
    return 20 + 10 * (uint64_t)blocks.blocks.size();
}

uint64_t GetDirectoryInfoSize(const DirectoryInfo& directory)
{
    uint64_t size = 4;
    for (const Node& node : directory.nodes)
        size += 21 + node.path.size();
    return size;
}

uint64_t GetUncompressedDataSize(const BlocksInfo& blocks)
{
    uint64_t size = 0;
    for (const StorageBlock& block : blocks.blocks)
        size += block.uncompressedSize;
    return size;
}

int64_t GetBlocksInfoOffset(const Header& header)
{
    if (header.flags & kHeaderBlocksInfoAtEnd)
    {
        if (header.archiveSize == 0 || header.archiveSize < header.compressedBlocksInfoSize)
            return -1;
        return (int64_t)(header.archiveSize - header.compressedBlocksInfoSize);
    }
    if (IsLegacyStream(header))
        return 9;
    return (int64_t)GetHeaderSize(header);
}

uint64_t GetDataOffset(const Header& header)
{
    if (header.signature == kSignatureArchive)
        return header.compressedBlocksInfoSize;
    uint64_t offset = header.signature == kSignature ? GetHeaderSize(header) : 0;
    if ((header.flags & kHeaderBlocksInfoAtEnd) == 0)
        offset += header.compressedBlocksInfoSize;
    return offset;
}

uint64_t GetSizeRequiredToParseHeaderAndBlocksInfo(const Header& header)
{
    if ((header.flags & kHeaderBlocksInfoAtEnd) && header.archiveSize == 0)
        return 0;
    if (IsLegacyStream(header))
        return header.compressedBlocksInfoSize;
    const int64_t offset = GetBlocksInfoOffset(header);
    return offset < 0 ? 0 : (uint64_t)offset + header.compressedBlocksInfoSize;
}

bool IsSerializedFileAssetFilePath(const std::string& path)
{
    const std::string extension = GetPathNameExtension(path);
    return extension.empty() || extension == "assets" || extension == "sharedAssets";
}
}
