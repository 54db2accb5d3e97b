#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

using namespace ArchiveStorageHeader;

namespace
{
    const uint32_t kStreamChunk = 0xFFFFFFFFu;
    const uint64_t kMaxBlockSize = 0xFFFFFFFFu;
    const uint64_t kArchiveStorageCreatorCopyPiece = 0x8000;
    const CompressionLevel kBlocksInfoLevel = 5;
}

ArchiveStorageCreator::ArchiveStorageCreator()
    : m_DataWritten(0)
    , m_DataTaken(0)
    , m_Crc(CRCBegin())
    , m_Level(5)
    , m_ChunkSize(0)
    , m_Compressor(nullptr)
    , m_StreamState(nullptr)
    , m_Input(nullptr)
    , m_InputSize(0)
    , m_InputBuffer(kMemDynamicArray)
    , m_OutputBuffer(kMemDynamicArray)
    , m_CurrentBlock{ 0, 0, 0 }
    , m_BlockBegun(false)
{
}

ArchiveStorageCreator::~ArchiveStorageCreator()
{
    DeleteCompressor();
}

void ArchiveStorageCreator::DeleteCompressor()
{
    if (m_Compressor != nullptr && m_StreamState != nullptr)
        m_Compressor->CompressStreamDeinit(m_StreamState);
    m_StreamState = nullptr;
    ZUVEV_DELETE(m_Compressor, kMemFile);
}

void ArchiveStorageCreator::LogError(const char* format) const
{
    char message[kMaxPathLength + 160];
    snprintf(message, sizeof(message), format, m_Path.c_str());
    DebugStringToFile(message, 0, "", 0, kError);
}

bool ArchiveStorageCreator::WriteAll(const void* data, uint64_t size)
{
    uint64_t written = 0;
    return m_File.Write(size, data, written) && written == size;
}

bool ArchiveStorageCreator::Initialize(const char* path, bool blocksInfoAtStart, bool webPluginCompatible)
{
    m_Path = path != nullptr ? path : "";
    m_EntryNames.clear();
    m_Header = Header();
    m_Blocks.blocks.clear();
    m_Directory.nodes.clear();
    m_DataWritten = 0;
    m_DataTaken = 0;
    m_Crc = CRCBegin();
    m_InputSize = 0;
    m_BlockBegun = false;
    m_Header.flags = blocksInfoAtStart ? 0 : kHeaderBlocksInfoAtEnd;
    if (webPluginCompatible)
        m_Header.MakeWebPluginCompatible();

    const std::string target = blocksInfoAtStart ? TemporaryPath() : m_Path;
    if (!m_File.Open(target.c_str(), kFilePermissionWrite))
    {
        LogError("Unable to open archive file for writing: '%s'");
        return false;
    }
    if (!blocksInfoAtStart &&
        (!m_File.SetLength(GetHeaderSize(m_Header)) || !m_File.Seek(0, kFileOriginEnd)))
    {
        LogError("Unable to reserve header in the archive file: '%s'");
        return false;
    }
    return true;
}

bool ArchiveStorageCreator::BeginBlock(int type, CompressionLevel level, uint32_t chunkSize)
{
    return BeginAnyBlock(false, type, level, chunkSize != 0 ? chunkSize : 1);
}

bool ArchiveStorageCreator::BeginStreamBlock(int type, CompressionLevel level)
{
    return BeginAnyBlock(true, type, level, kStreamChunk);
}

bool ArchiveStorageCreator::BeginAnyBlock(bool streamed, int type, CompressionLevel level, uint32_t chunkSize)
{
    if (m_BlockBegun && !StoreCurrentBlock(true))
        return false;
    if (m_Compressor != nullptr && m_Compressor->GetType() != type)
        DeleteCompressor();
    else if (m_Compressor != nullptr && m_StreamState != nullptr)
    {
        m_Compressor->CompressStreamDeinit(m_StreamState);
        m_StreamState = nullptr;
    }
    m_ChunkSize = chunkSize;
    m_Level = level;
    if (type != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(type, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && !m_Compressor->CompressStreamInit(m_StreamState, level))
    {
        m_StreamState = nullptr;
        return false;
    }
    if (!streamed && !m_InputBuffer.reserve(chunkSize))
        return false;
    m_CurrentBlock.uncompressedSize = 0;
    m_CurrentBlock.compressedSize = 0;
    m_CurrentBlock.flags = (uint16_t)((streamed ? kBlockStreamed : 0) | (type & kBlockCompressionMask));
    m_BlockBegun = true;
    return true;
}

bool ArchiveStorageCreator::AppendData(const void* data, uint64_t size)
{
    if (!m_BlockBegun)
    {
        LogError("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (m_CurrentBlock.flags & kBlockStreamed)
    {
        if (m_InputSize != 0)
        {
            LogError("Compression buffer must not be used for the streamed block!");
            return false;
        }
        m_Input = bytes;
        m_InputSize = size;
        const bool result = StoreStream(false);
        m_Input = nullptr;
        m_InputSize = 0;
        return result;
    }

    while (size > 0)
    {
        if (m_InputSize == 0 && size >= m_ChunkSize)
        {
            // A whole chunk compresses straight from the caller's memory.
            m_Input = bytes;
            m_InputSize = m_ChunkSize;
            if (!StoreChunk())
                return false;
            bytes += m_ChunkSize;
            size -= m_ChunkSize;
            continue;
        }
        const uint64_t take = std::min<uint64_t>(size, m_ChunkSize - m_InputSize);
        if (!m_InputBuffer.resize_uninitialized((size_t)(m_InputSize + take)))
            return false;
        memcpy(m_InputBuffer.data() + m_InputSize, bytes, (size_t)take);
        m_Input = m_InputBuffer.data();
        m_InputSize += take;
        bytes += take;
        size -= take;
        if (m_InputSize == m_ChunkSize && !StoreChunk())
            return false;
    }
    return true;
}

bool ArchiveStorageCreator::StoreChunk()
{
    if (m_InputSize == 0)
        return true;
    const uint64_t length = m_InputSize;
    m_Crc = CRCFeed(m_Crc, m_Input, (size_t)length);
    const uint8_t* out = m_Input;
    uint64_t outSize = length;
    uint16_t type = m_CurrentBlock.flags & kBlockCompressionMask;
    bool compressed = false;
    // Room for the worst case keeps the compressor on its fast path; only a
    // result smaller than the chunk is kept.
    if (m_Compressor != nullptr &&
        m_OutputBuffer.resize_uninitialized(m_Compressor->CalculateCompressedBufferSize((size_t)length)))
    {
        size_t capacity = m_OutputBuffer.size();
        if (m_Compressor->CompressMemory(m_Input, (size_t)length, m_OutputBuffer.data(), capacity, m_Level) &&
            capacity < length)
        {
            out = m_OutputBuffer.data();
            outSize = capacity;
            compressed = true;
        }
    }
    if (!compressed)
        type = kCompressionNone;
    if (!WriteAll(out, outSize))
    {
        LogError("Failed to write compressed chunk to the archive '%s'!");
        return false;
    }
    m_DataWritten += outSize;
    m_DataTaken += length;
    StorageBlock block = { (uint32_t)length, (uint32_t)outSize, (uint16_t)((m_CurrentBlock.flags & ~kBlockCompressionMask) | type) };
    m_Blocks.blocks.push_back(block);
    m_CurrentBlock.uncompressedSize = 0;
    m_CurrentBlock.compressedSize = 0;
    m_InputSize = 0;
    m_InputBuffer.clear();
    return true;
}

bool ArchiveStorageCreator::StoreStream(bool finish)
{
    if (m_InputSize == 0 && !finish)
        return true;
    const uint8_t* in = m_Input;
    uint64_t left = m_InputSize;
    while (left > 0)
    {
        // A block holds at most 2^32 - 1 bytes: close it there and go on in a new one.
        const uint64_t room = kMaxBlockSize - m_CurrentBlock.uncompressedSize;
        if (room == 0)
        {
            m_Blocks.blocks.push_back(m_CurrentBlock);
            m_CurrentBlock.uncompressedSize = 0;
            m_CurrentBlock.compressedSize = 0;
            continue;
        }
        const uint64_t piece = std::min(left, room);
        m_Crc = CRCFeed(m_Crc, in, (size_t)piece);
        if (m_Compressor != nullptr)
        {
            // No compressor of this engine streams (BeginStreamBlock refused it).
            LogError("Failed to compress stream when creating archive '%s'!");
            return false;
        }
        if (!WriteAll(in, piece))
        {
            LogError("Failed to write compressed stream to the archive '%s'!");
            return false;
        }
        m_DataWritten += piece;
        m_DataTaken += piece;
        m_CurrentBlock.uncompressedSize += (uint32_t)piece;
        m_CurrentBlock.compressedSize += (uint32_t)piece;
        in += piece;
        left -= piece;
    }
    if (finish && m_CurrentBlock.uncompressedSize != 0)
    {
        m_Blocks.blocks.push_back(m_CurrentBlock);
        m_CurrentBlock.uncompressedSize = 0;
        m_CurrentBlock.compressedSize = 0;
    }
    m_InputSize = 0;
    return true;
}

bool ArchiveStorageCreator::StoreCurrentBlock(bool finish)
{
    if (!m_BlockBegun)
    {
        LogError("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    if (m_CurrentBlock.flags & kBlockStreamed)
        return StoreStream(finish);
    return StoreChunk();
}

bool ArchiveStorageCreator::AppendRawNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    const std::string name = path != nullptr ? path : "";
    char message[kMaxPathLength * 2 + 96];
    if (!m_EntryNames.emplace(name, m_Directory.nodes.size()).second)
    {
        snprintf(message, sizeof(message), "Node '%s' already exists in the archive", name.c_str());
        DebugStringToFile(message, 0, "", 0, kError);
        return false;
    }
    for (const Node& other : m_Directory.nodes)
    {
        const bool apart = offset >= other.offset + other.size || other.offset >= offset + size;
        if (!apart)
        {
            snprintf(message, sizeof(message), "Node '%s' overlaps with existing node '%s' in the archive",
                     name.c_str(), other.path.c_str());
            DebugStringToFile(message, 0, "", 0, kError);
            return false;
        }
    }
    Node node;
    node.offset = offset;
    node.size = size;
    node.flags = flags;
    node.path = name;
    m_Directory.nodes.push_back(std::move(node));
    return true;
}

bool ArchiveStorageCreator::StoreDirectory()
{
    const uint64_t tableSize = GetBlocksInfoSize(m_Blocks) + GetDirectoryInfoSize(m_Directory);
    dynamic_array<uint8_t> table(kMemTempAlloc);
    if (!table.resize_uninitialized((size_t)tableSize))
        return false;
    {
        FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemTempAlloc, kFilePermissionReadWrite,
                                                                  table.data(), tableSize, false);
        FileAccessor tableFile;
        if (!tableFile.Open(entry, kFilePermissionReadWrite) || !WriteBlocksInfo(tableFile, m_Blocks) ||
            !WriteDirectoryInfo(tableFile, m_Directory))
            return false;
        tableFile.Close();
    }

    const uint8_t* out = table.data();
    uint64_t outSize = tableSize;
    bool compressed = false;
    dynamic_array<uint8_t> packed(kMemTempAlloc);
    if (Compressor* compressor = CreateCompressor(kCompressionLz4HC, kMemTempAlloc))
    {
        size_t capacity = (size_t)tableSize;
        if (packed.resize_uninitialized(capacity) &&
            compressor->CompressMemory(table.data(), (size_t)tableSize, packed.data(), capacity, kBlocksInfoLevel) &&
            capacity < tableSize)
        {
            out = packed.data();
            outSize = capacity;
            compressed = true;
        }
        ZUVEV_DELETE(compressor, kMemTempAlloc);
    }
    const bool written = WriteAll(out, outSize);
    m_Header.flags = (m_Header.flags & ~0x7Fu) | kHeaderDirectoryInBlocksInfo | (compressed ? kCompressionLz4HC : 0);
    m_Header.compressedBlocksInfoSize = (uint32_t)outSize;
    m_Header.uncompressedBlocksInfoSize = (uint32_t)tableSize;
    m_Header.archiveSize = outSize + GetHeaderSize(m_Header) + m_DataWritten;
    return written;
}

bool ArchiveStorageCreator::Finalize(uint32_t& crc)
{
    if (!StoreCurrentBlock(true))
    {
        LogError("Unable to process final block of to archive file: '%s'");
        return false;
    }
    m_BlockBegun = false;
    const bool tableAtStart = (m_Header.flags & kHeaderBlocksInfoAtEnd) == 0;
    if (tableAtStart)
    {
        if (!m_File.Close())
        {
            LogError("Failed to close temporary archive file: '%s'");
            return false;
        }
        if (!m_File.Open(m_Path.c_str(), kFilePermissionWrite))
        {
            LogError("Unable to open final archive file for writing: %s");
            return false;
        }
        if (!m_File.SetLength(GetHeaderSize(m_Header)) || !m_File.Seek(0, kFileOriginEnd))
        {
            LogError("Unable to reserve header in the archive file: '%s'");
            return false;
        }
    }
    m_Crc = CRCDone(m_Crc);
    if (!StoreDirectory())
    {
        LogError("Unable to write directory to archive file: '%s'");
        return false;
    }
    if (tableAtStart)
    {
        const std::string temporary = TemporaryPath();
        FileAccessor source;
        if (!source.Open(temporary.c_str(), kFilePermissionRead))
        {
            char message[kMaxPathLength + 96];
            snprintf(message, sizeof(message), "Unable to open temporary archive file for reading: '%s'",
                     temporary.c_str());
            DebugStringToFile(message, 0, "", 0, kError);
            return false;
        }
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        buffer.resize_uninitialized((size_t)kArchiveStorageCreatorCopyPiece);
        uint64_t copied = 0;
        for (;;)
        {
            uint64_t read = 0;
            if (!source.Read(kArchiveStorageCreatorCopyPiece, buffer.data(), read) || read == 0)
                break;
            if (!WriteAll(buffer.data(), read))
                break;
            copied += read;
        }
        if (copied != m_DataWritten)
        {
            LogError("Copying data failed when creating archive file: '%s'");
            return false;
        }
        source.Close();
        if (GetFileSystem() != nullptr)
            GetFileSystem()->Delete(temporary.c_str(), true);
        else
            FileSystemEntry(temporary.c_str()).Delete(true);
    }
    if (!m_File.Seek(0, kFileOriginBegin))
    {
        LogError("Unable to seek archive file: '%s'");
        return false;
    }
    if (!WriteHeader(m_File, m_Header))
    {
        LogError("Unable to write header to archive file: '%s'");
        return false;
    }
    const uint64_t expected = GetHeaderSize(m_Header) + m_DataWritten + m_Header.compressedBlocksInfoSize;
    const uint64_t actual = m_File.Size();
    if (actual != expected)
    {
        char message[kMaxPathLength + 128];
        snprintf(message, sizeof(message), "Mismatching archive size: '%s'. Expected %llu, got %llu", m_Path.c_str(),
                 (unsigned long long)expected, (unsigned long long)actual);
        DebugStringToFile(message, 0, "", 0, kError);
        return false;
    }
    if (!m_File.Close())
    {
        LogError("Failed to close archive file: '%s'");
        return false;
    }
    crc = m_Crc;
    return true;
}
