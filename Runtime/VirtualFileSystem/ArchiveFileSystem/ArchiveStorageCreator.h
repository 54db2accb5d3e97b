#pragma once
// Writes a "ZuvevFS" archive: data arrives as a stream of bytes cut into
// blocks, each compressed on its own (or stored raw when compression does not
// shrink it), and the directory of named entries is added at the end. With
// the block table at the start, the data goes to "<path>.tmp" first and is
// copied behind the table when the archive is finalised.
//
// One thread at a time. Failures are logged as errors with the archive path
// and give false; the caller abandons the archive (a temporary file stays).

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

class ArchiveStorageCreator
{
public:
    ArchiveStorageCreator();
    // Ends a compressor stream and deletes the compressor; files stay as they are.
    ~ArchiveStorageCreator();
    ArchiveStorageCreator(const ArchiveStorageCreator&) = delete;
    ArchiveStorageCreator& operator=(const ArchiveStorageCreator&) = delete;

    bool Initialize(const char* path, bool blocksInfoAtStart, bool webPluginCompatible);
    // A block of independent chunks: each chunk of chunkSize bytes becomes one
    // block. Only LZ4 (type 2) has a compressor; other types are stored raw.
    bool BeginBlock(int type, CompressionLevel level, uint32_t chunkSize);
    // One streamed block. No compressor streams, so only type 0 succeeds.
    bool BeginStreamBlock(int type, CompressionLevel level);
    bool AppendData(const void* data, uint64_t size);
    // An entry over [offset, offset + size) of the uncompressed data; fails
    // for a path already used or a range that overlaps another entry's.
    bool AppendRawNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    // Ends the current block, writes block table, directory and header.
    // crc: CRC-32 of all uncompressed data.
    bool Finalize(uint32_t& crc);

    const ArchiveStorageHeader::Header& GetHeader() const { return m_Header; }
    const ArchiveStorageHeader::BlocksInfo& GetBlocksInfo() const { return m_Blocks; }
    uint64_t GetDataWritten() const { return m_DataWritten; }

private:
    bool BeginAnyBlock(bool streamed, int type, CompressionLevel level, uint32_t chunkSize);
    bool StoreChunk();
    bool StoreStream(bool finish);
    bool StoreCurrentBlock(bool finish);
    bool StoreDirectory();
    bool WriteAll(const void* data, uint64_t size);
    void DeleteCompressor();
    void LogError(const char* format) const;
    std::string TemporaryPath() const { return m_Path + ".tmp"; }

    std::string m_Path;
    FileAccessor m_File;
    std::map<std::string, size_t> m_EntryNames;
    ArchiveStorageHeader::Header m_Header;
    ArchiveStorageHeader::BlocksInfo m_Blocks;
    ArchiveStorageHeader::DirectoryInfo m_Directory;
    uint64_t m_DataWritten;
    uint64_t m_DataTaken;
    uint32_t m_Crc;
    CompressionLevel m_Level;
    uint32_t m_ChunkSize;
    Compressor* m_Compressor;
    void* m_StreamState;
    // The bytes of the chunk or stream piece being stored: the input buffer,
    // or the caller's memory for the length of one AppendData call.
    const uint8_t* m_Input;
    uint64_t m_InputSize;
    dynamic_array<uint8_t> m_InputBuffer;
    dynamic_array<uint8_t> m_OutputBuffer;
    ArchiveStorageHeader::StorageBlock m_CurrentBlock;
    bool m_BlockBegun;
};
