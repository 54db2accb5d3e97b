#pragma once
// The archive container layouts, byte for byte: the "ZuvevFS" header, block
// table and directory, and the legacy "ZuvevWeb", "ZuvevRaw" and
// "ZuvevArchive" forms. Every integer is big-endian; a text is its bytes and
// one zero byte.
//
// Read results: 0 success, 1 a short or failed read (for a stream: not enough
// bytes yet), -1 content that is not valid or not supported. Counts are
// bounded by the bytes their table can hold, so bad data never makes a large
// allocation. A failed read leaves partly filled records: discard them.
// Writers give false on the first short write. Any thread; one file each.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"

class FileAccessor;

namespace ArchiveStorageHeader
{
    extern const char* const kSignature;            // "ZuvevFS"
    extern const char* const kSignatureWeb;         // "ZuvevWeb"
    extern const char* const kSignatureRaw;         // "ZuvevRaw"
    extern const char* const kSignatureArchive;     // "ZuvevArchive"

    enum HeaderFlags
    {
        kHeaderCompressionMask = 0x3F,     // CompressionType of the block table
        kHeaderDirectoryInBlocksInfo = 0x40,
        kHeaderBlocksInfoAtEnd = 0x80,
        kHeaderWebPluginCompatible = 0x100,
        kHeaderKnownFlags = 0x1FF,
    };
    enum BlockFlags
    {
        kBlockCompressionMask = 0x3F,
        kBlockStreamed = 0x40,
    };
    enum NodeFlags
    {
        kNodeDirectory = 1,
        kNodeSerializedFile = 4,
    };

    struct Header
    {
        std::string signature = "ZuvevFS";
        uint32_t formatVersion = 6;
        std::string playerVersion = "5.x.x";
        std::string engineVersion = "5.3.2p4";
        uint64_t archiveSize = 0;                 // 0: not known
        uint32_t compressedBlocksInfoSize = 0;
        uint32_t uncompressedBlocksInfoSize = 0;
        uint32_t flags = 0;

        // The file's signature becomes "ZuvevWeb" while its layout stays "ZuvevFS".
        void MakeWebPluginCompatible();
    };

    struct StorageBlock
    {
        uint32_t uncompressedSize;
        uint32_t compressedSize;
        uint16_t flags;
    };

    struct BlocksInfo
    {
        uint8_t hash[16] = {};  // written as zeros, never checked
        dynamic_array<StorageBlock> blocks;
    };

    struct Node
    {
        uint64_t offset = 0;  // within the uncompressed data
        uint64_t size = 0;
        uint32_t flags = 0;
        std::string path;
    };

    struct DirectoryInfo
    {
        std::vector<Node> nodes;
    };

    // Reads the first text of the file: true for one of the four signatures.
    bool IsArchiveFile(FileAccessor& file);

    int ReadHeaderSignature(FileAccessor& file, Header& header);
    // The rest of a "ZuvevFS" header, after the signature.
    int ReadHeader(FileAccessor& file, Header& header);
    bool CanReadAll(const Header& header);
    // "ZuvevArchive" and "ZuvevRaw": header, block table and directory at once.
    int ReadAll(FileAccessor& file, Header& header, BlocksInfo& blocks, DirectoryInfo& directory);
    bool CanReadHeaderAndBlocksInfo(const Header& header);
    // "ZuvevWeb" and "ZuvevRaw": the legacy header, as one streamed block.
    int ReadHeaderAndBlocksInfo(FileAccessor& file, Header& header, BlocksInfo& blocks);
    int ReadBlocksInfo(FileAccessor& file, const Header& header, BlocksInfo& blocks);
    // The directory that follows the block table (or, for legacy streams, that
    // begins the uncompressed data).
    int ReadDirectoryInfo(FileAccessor& file, const Header& header, const BlocksInfo& blocks,
                          DirectoryInfo& directory);
    // -1 when an entry's range overflows or lies past the uncompressed data.
    int ValidateDirectoryInfo(const BlocksInfo& blocks, const DirectoryInfo& directory);

    bool WriteHeader(FileAccessor& file, const Header& header);
    bool WriteBlocksInfo(FileAccessor& file, const BlocksInfo& blocks);
    bool WriteDirectoryInfo(FileAccessor& file, const DirectoryInfo& directory);

    uint64_t GetHeaderSize(const Header& header);
    uint64_t GetBlocksInfoSize(const BlocksInfo& blocks);
    uint64_t GetDirectoryInfoSize(const DirectoryInfo& directory);
    uint64_t GetUncompressedDataSize(const BlocksInfo& blocks);
    // -1 when the table lies at the end of a file of unknown size.
    int64_t GetBlocksInfoOffset(const Header& header);
    uint64_t GetDataOffset(const Header& header);
    // The leading bytes a stream needs before header and block table parse;
    // 0 while that is not known.
    uint64_t GetSizeRequiredToParseHeaderAndBlocksInfo(const Header& header);

    // No extension, or exactly "assets" or "sharedAssets".
    bool IsSerializedFileAssetFilePath(const std::string& path);
}
