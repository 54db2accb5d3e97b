#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/IFileAdapter.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

using namespace ArchiveStorageHeader;

namespace
{
    // Blocks that are not streamed are chunks (the creator writes 128 KiB ones);
    // larger sizes come only from a corrupt block table.
    const uint32_t kMaxWholeBlockSize = 64u << 20;

    const uint32_t kNoBlock = 0xFFFFFFFFu;
    const uint32_t kStreamWindowSize = 0x20000;
    // The LZMA properties a streamed decoder must see in its first call.
    const size_t kStreamHeaderSize = 5;
    // The stored LZMA stream of a "ZuvevWeb" archive has an 8-byte size after
    // its 5 property bytes, which the decoder must not see.
    const uint64_t kLegacyPropertiesSize = 5;
    const uint64_t kLegacySizeFieldSize = 8;

    int ArchiveStorageReaderBlockType(const StorageBlock& block) { return block.flags & kBlockCompressionMask; }
    bool IsStreamed(const StorageBlock& block) { return (block.flags & kBlockStreamed) != 0; }

    void LogArchiveError(const char* format, const char* path)
    {
        char message[kMaxPathLength + 128];
        snprintf(message, sizeof(message), format, path);
        DebugStringToFile(message, 0, "", 0, kError);
    }
}

struct ArchiveStorageReader::CachedBlock
{
    uint32_t blockIndex = kNoBlock;
    uint32_t windowStart = kNoBlock;
    dynamic_array<uint8_t> data{ kMemDynamicArray };
    std::atomic<uint32_t> users{ 0 };
    std::atomic<uint32_t> busy{ 0 };
    uint32_t stamp = 0;
    void* streamState = nullptr;
    int streamType = -1;  // the type whose decompressor owns streamState
    dynamic_array<uint8_t> input{ kMemDynamicArray };
    uint32_t inputConsumed = 0;
    uint32_t compressedRead = 0;
    bool streamStarted = false;  // the decoder has taken its first input

    bool TryClaim()
    {
        uint32_t expected = 0;
        return busy.compare_exchange_strong(expected, 1, std::memory_order_seq_cst);
    }
};

ArchiveStorageReader::ArchiveStorageReader()
    : m_DirectoryKnown(false)
    , m_UncompressedOffsets(kMemDynamicArray)
    , m_CompressedOffsets(kMemDynamicArray)
    , m_FileOpen(false)
    , m_DataOffset(0)
    , m_LegacySkip(false)
    , m_UseCount(0)
    , m_PendingDirectory(nullptr)
    , m_Cache(kMemFile)
    , m_StampCounter(0)
{
    for (Decompressor*& decompressor : m_Decompressors)
        decompressor = nullptr;
}

ArchiveStorageReader::~ArchiveStorageReader()
{
    ZUVEV_DELETE(m_PendingDirectory, kMemFile);
    DestroyCache();
    for (Decompressor*& decompressor : m_Decompressors)
        ZUVEV_DELETE(decompressor, kMemFile);
    if (m_FileOpen)
        m_File.Close();
}

void ArchiveStorageReader::SetDecompressor(int type, Decompressor* decompressor)
{
    if (type < 0 || type >= kCompressionCount)
    {
        ZUVEV_DELETE(decompressor, kMemFile);
        return;
    }
    Mutex::AutoLock lock(m_DecompressorMutex);
    ZUVEV_DELETE(m_Decompressors[type], kMemFile);
    m_Decompressors[type] = decompressor;
}

Decompressor* ArchiveStorageReader::GetDecompressor(int type)
{
    if (type < 0 || type >= kCompressionCount)
        return nullptr;
    Mutex::AutoLock lock(m_DecompressorMutex);
    if (m_Decompressors[type] == nullptr)
        m_Decompressors[type] = CreateDecompressor(type, kMemFile);
    return m_Decompressors[type];
}

int ArchiveStorageReader::Initialize(const char* archivePath)
{
    FileSystemEntry entry(archivePath);
    return Initialize(entry);
}

int ArchiveStorageReader::Initialize(const FileSystemEntry& entry)
{
    m_Entry = entry;
    if (!MakeStorageUsed())
    {
        MakeStorageUnused();
        return -1;
    }
    int result;
    {
        Mutex::AutoLock lock(m_FileMutex);
        result = ReadArchiveHeader();
    }
    if (result == -1)
        LogArchiveError("Unable to read header from archive file: %s", m_Entry.Path());
    if (result != 0)
    {
        MakeStorageUnused();
        return result;
    }

    const size_t count = m_Blocks.blocks.size();
    m_UncompressedOffsets.resize_uninitialized(count + 1);
    m_CompressedOffsets.resize_uninitialized(count + 1);
    m_UncompressedOffsets[0] = 0;
    m_CompressedOffsets[0] = 0;
    for (size_t i = 0; i < count; ++i)
    {
        m_UncompressedOffsets[i + 1] = m_UncompressedOffsets[i] + m_Blocks.blocks[i].uncompressedSize;
        m_CompressedOffsets[i + 1] = m_CompressedOffsets[i] + m_Blocks.blocks[i].compressedSize;
    }
    return 0;
}

int ArchiveStorageReader::ReadArchiveHeader()
{
    // A file over memory may be open at any position.
    if (!m_File.Seek(0, kFileOriginBegin))
        return 1;
    if (ReadHeaderSignature(m_File, m_Header) != 0)
        return -1;
    bool directoryKnown = false;
    int result;
    if (m_Header.signature == kSignatureArchive || m_Header.signature == kSignatureRaw)
    {
        result = ReadAll(m_File, m_Header, m_Blocks, m_Directory);
        directoryKnown = result == 0;
    }
    else if (m_Header.signature == kSignatureWeb)
    {
        result = ReadHeaderAndBlocksInfo(m_File, m_Header, m_Blocks);
    }
    else
    {
        result = ReadFileSystemBlocksInfo();
        directoryKnown = result == 0 && (m_Header.flags & kHeaderDirectoryInBlocksInfo) != 0;
    }
    if (result != 0)
        return result;

    const uint64_t dataOffset = GetDataOffset(m_Header);
    if (dataOffset > (uint64_t)INT64_MAX || !m_File.Seek((int64_t)dataOffset, kFileOriginBegin))
        return 1;
    m_DataOffset = dataOffset;

    if (m_Header.signature == kSignatureWeb && !m_Blocks.blocks.empty() &&
        m_Blocks.blocks[0].compressedSize > kLegacySizeFieldSize)
    {
        m_LegacySkip = true;
        m_Blocks.blocks[0].compressedSize -= (uint32_t)kLegacySizeFieldSize;
    }
    m_DirectoryKnown.store(directoryKnown);
    return 0;
}

int ArchiveStorageReader::ReadFileSystemBlocksInfo()
{
    const int headerResult = ReadHeader(m_File, m_Header);
    if (headerResult != 0)
        return headerResult;
    const int64_t offset = GetBlocksInfoOffset(m_Header);
    if (offset < 0 || !m_File.Seek(offset, kFileOriginBegin))
        return 1;
    const bool withDirectory = (m_Header.flags & kHeaderDirectoryInBlocksInfo) != 0;
    const int type = m_Header.flags & kHeaderCompressionMask;
    if (type == kCompressionNone)
    {
        int result = ReadBlocksInfo(m_File, m_Header, m_Blocks);
        if (result == 0 && withDirectory)
            result = ReadDirectoryInfo(m_File, m_Header, m_Blocks, m_Directory);
        return result == 0 && withDirectory ? ValidateDirectoryInfo(m_Blocks, m_Directory) : result;
    }

    Decompressor* decompressor = CreateDecompressor(type, kMemTempAlloc);
    if (decompressor == nullptr)
        return -1;
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    dynamic_array<uint8_t> table(kMemTempAlloc);
    int result = 0;
    uint64_t read = 0;
    // Nothing is allocated for a table the file does not hold (yet).
    const uint64_t available = m_File.Size() - std::min(m_File.Size(), m_File.Position());
    if (m_Header.compressedBlocksInfoSize > available)
        result = 1;
    else if (!compressed.resize_uninitialized(m_Header.compressedBlocksInfoSize) ||
        !table.resize_uninitialized(m_Header.uncompressedBlocksInfoSize))
        result = -1;
    else if (!m_File.Read(compressed.size(), compressed.data(), read) || read != compressed.size())
        result = 1;
    else
    {
        size_t sourceSize = compressed.size();
        size_t tableSize = table.size();
        // The whole compressed table is here: one that does not decode is corrupt, not incomplete.
        if (!decompressor->DecompressMemory(compressed.data(), sourceSize, table.data(), tableSize) ||
            tableSize != table.size())
            result = -1;
    }
    ZUVEV_DELETE(decompressor, kMemTempAlloc);
    if (result != 0)
        return result;

    FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemTempAlloc, kFilePermissionRead, table.data(),
                                                              table.size(), false);
    FileAccessor tableFile;
    if (!tableFile.Open(entry, kFilePermissionRead))
        return -1;
    result = ReadBlocksInfo(tableFile, m_Header, m_Blocks);
    if (result == 0 && withDirectory)
        result = ReadDirectoryInfo(tableFile, m_Header, m_Blocks, m_Directory);
    tableFile.Close();
    // Inside a table of known size every short read is content that lies past it.
    if (result == 1)
        result = -1;
    return result == 0 && withDirectory ? ValidateDirectoryInfo(m_Blocks, m_Directory) : result;
}

bool ArchiveStorageReader::MakeStorageUsed()
{
    Mutex::AutoLock lock(m_FileMutex);
    if (++m_UseCount == 1)
    {
        m_FileOpen = m_Entry.m_FileHandler != nullptr && m_File.Open(m_Entry, kFilePermissionRead);
        if (!m_FileOpen)
            LogArchiveError("Unable to open archive file: %s", m_Entry.Path());
    }
    return m_FileOpen;
}

void ArchiveStorageReader::MakeStorageUnused()
{
    Mutex::AutoLock lock(m_FileMutex);
    if (m_UseCount == 0 || --m_UseCount != 0)
        return;
    if (m_FileOpen)
        m_File.Close();
    m_FileOpen = false;
    // Closing an adapter entry destroys the adapter: it cannot open again.
    if (m_Entry.m_Handler == nullptr)
        m_Entry.m_FileHandler = nullptr;
    DestroyCache();
}

bool ArchiveStorageReader::HasStreamBlocks() const
{
    for (const StorageBlock& block : m_Blocks.blocks)
        if (ArchiveStorageReaderBlockType(block) != kCompressionNone && IsStreamed(block))
            return true;
    return false;
}

bool ArchiveStorageReader::ReadFromStorage(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    Mutex::AutoLock lock(m_FileMutex);
    if (!m_FileOpen)
        return false;
    while (count > 0)
    {
        uint64_t length = count;
        uint64_t filePosition = m_DataOffset + position;
        if (m_LegacySkip)
        {
            if (position < kLegacyPropertiesSize)
                length = std::min(count, kLegacyPropertiesSize - position);
            else
                filePosition += kLegacySizeFieldSize;
        }
        uint64_t read = 0;
        if (!m_File.Read(filePosition, length, out, read))
            return false;
        bytesRead += read;
        if (read < length)
            break;
        out += read;
        position += read;
        count -= read;
    }
    return true;
}

bool ArchiveStorageReader::Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    const size_t blockCount = m_Blocks.blocks.size();
    // Offsets exist only once Initialize has succeeded.
    if (blockCount == 0 || m_UncompressedOffsets.size() != blockCount + 1 ||
        position >= m_UncompressedOffsets[blockCount])
        return false;
    size_t block = (size_t)(std::upper_bound(m_UncompressedOffsets.begin(), m_UncompressedOffsets.end(), position) -
                            m_UncompressedOffsets.begin()) - 1;
    uint32_t total = 0;
    const uint32_t wanted = (uint32_t)std::min<uint64_t>(count, 0xFFFFFFFFu);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t positionInBlock = (uint32_t)(position - m_UncompressedOffsets[block]);
    for (; block < blockCount && total < wanted; ++block)
    {
        const uint32_t rest = m_Blocks.blocks[block].uncompressedSize - positionInBlock;
        const uint32_t length = std::min(wanted - total, rest);
        uint32_t copied = 0;
        if (!ReadBlock((uint32_t)block, positionInBlock, length, out + total, copied))
            return false;
        total += copied;
        if (copied == 0 && length != 0)
            break;
        positionInBlock = 0;
    }
    if (total != 0 && !m_DirectoryKnown.load())
        TryToReadDirectoryFromBlockData(position, buffer, total);
    bytesRead = total;
    return true;
}

bool ArchiveStorageReader::ReadBlock(uint32_t block, uint32_t positionInBlock, uint32_t count, uint8_t* destination,
                                     uint32_t& copied)
{
    copied = 0;
    const StorageBlock& info = m_Blocks.blocks[block];
    if (ArchiveStorageReaderBlockType(info) == kCompressionNone)
    {
        uint64_t read = 0;
        const bool ok = ReadFromStorage(m_CompressedOffsets[block] + positionInBlock, count, destination, read);
        copied = (uint32_t)read;
        return ok;
    }

    int fillResult = 0;
    CachedBlock* cached = nullptr;
    for (;;)
    {
        cached = AcquireCachedBlock(block, positionInBlock);
        if (cached != nullptr)
            break;
        bool retry = false;
        cached = AcquireAndPrefillUnusedBlock(block, fillResult, retry);
        if (!retry)
            break;
    }
    if (cached == nullptr)
        return fillResult >= 0;

    while (copied < count)
    {
        const uint32_t at = positionInBlock + copied;
        const uint32_t windowEnd = cached->windowStart + (uint32_t)cached->data.size();
        if (at >= cached->windowStart && at < windowEnd)
        {
            const uint32_t length = std::min(count - copied, windowEnd - at);
            memcpy(destination + copied, cached->data.data() + (at - cached->windowStart), length);
            copied += length;
            continue;
        }
        if (!IsStreamed(info))
            break;
        fillResult = FillStreamCachedBlock(cached);
        if (fillResult != 0 || cached->data.empty())
            break;
    }
    ReleaseCachedBlock(cached, IsStreamed(info));
    return fillResult >= 0;
}

ArchiveStorageReader::CachedBlock* ArchiveStorageReader::AcquireCachedBlock(uint32_t block, uint32_t positionInBlock)
{
    const bool streamed = IsStreamed(m_Blocks.blocks[block]);
    Mutex::AutoLock lock(m_CacheMutex);
    for (CachedBlock* cached : m_Cache)
    {
        if (cached->blockIndex != block)
            continue;
        if (!streamed)
        {
            m_CacheMutex.Unlock();
            cached->users.fetch_add(1);
            while (cached->busy.load() != 0)
                Thread::Sleep(0.01);
            m_CacheMutex.Lock();
            // Invalidated, or reused for another block, while we waited.
            if (cached->blockIndex != block)
            {
                cached->users.fetch_sub(1);
                return nullptr;
            }
            cached->stamp = ++m_StampCounter;
            return cached;
        }
        if (!cached->TryClaim())
            continue;
        if (cached->blockIndex == block && cached->windowStart <= positionInBlock &&
            positionInBlock <= cached->windowStart + cached->data.size())
        {
            cached->users.fetch_add(1);
            cached->stamp = ++m_StampCounter;
            return cached;
        }
        cached->busy.store(0);
    }
    return nullptr;
}

ArchiveStorageReader::CachedBlock* ArchiveStorageReader::AcquireAndPrefillUnusedBlock(uint32_t block, int& fillResult,
                                                                                     bool& retry)
{
    const bool streamed = IsStreamed(m_Blocks.blocks[block]);
    CachedBlock* chosen = nullptr;
    {
        Mutex::AutoLock lock(m_CacheMutex);
        // Another thread may have begun this whole block since our search:
        // share it instead of decoding it a second time.
        if (!streamed)
        {
            for (CachedBlock* cached : m_Cache)
            {
                if (cached->blockIndex == block)
                {
                    retry = true;
                    return nullptr;
                }
            }
        }
        for (CachedBlock* cached : m_Cache)
        {
            if (!cached->TryClaim())
                continue;
            if (cached->users.load() != 0)
            {
                cached->busy.store(0);
                continue;
            }
            if (chosen == nullptr || (int32_t)cached->stamp < (int32_t)chosen->stamp)
            {
                if (chosen != nullptr)
                    chosen->busy.store(0);
                chosen = cached;
            }
            else
            {
                cached->busy.store(0);
            }
        }
        if (chosen == nullptr)
        {
            chosen = ZUVEV_NEW(CachedBlock, kMemFile)();
            chosen->busy.store(1);
            chosen->stamp = ++m_StampCounter;
            if (!m_Cache.push_back(chosen))
            {
                ZUVEV_DELETE(chosen, kMemFile);
                fillResult = -1;
                return nullptr;
            }
        }
        ReinitCachedBlock(chosen, block);
        chosen->users.fetch_add(1);
    }

    fillResult = streamed ? FillStreamCachedBlock(chosen) : FillChunkCachedBlock(chosen);
    if (fillResult < 0 || (fillResult == 1 && !streamed))
    {
        Mutex::AutoLock lock(m_CacheMutex);
        chosen->blockIndex = kNoBlock;
        chosen->users.fetch_sub(1);
        chosen->busy.store(0);
        return nullptr;
    }
    if (!streamed)
        chosen->busy.store(0);
    return chosen;
}

void ArchiveStorageReader::ReleaseCachedBlock(CachedBlock* cached, bool streamed)
{
    {
        Mutex::AutoLock lock(m_CacheMutex);
        cached->stamp = (uint32_t)GetTimeSinceStartup();
    }
    cached->users.fetch_sub(1);
    if (streamed)
        cached->busy.store(0);
}

void ArchiveStorageReader::ReinitCachedBlock(CachedBlock* cached, uint32_t block)
{
    const StorageBlock& info = m_Blocks.blocks[block];
    const int type = ArchiveStorageReaderBlockType(info);
    const bool streamed = IsStreamed(info) && type != kCompressionNone;
    if (cached->streamState != nullptr && (!streamed || cached->streamType != type))
    {
        Decompressor* old = GetDecompressor(cached->streamType);
        if (old != nullptr)
            old->DecompressStreamDeinit(cached->streamState);
        cached->streamState = nullptr;
        cached->streamType = -1;
    }
    cached->blockIndex = block;
    cached->windowStart = 0;
    cached->data.clear();
    if (streamed)
    {
        Decompressor* decompressor = GetDecompressor(type);
        if (decompressor != nullptr && decompressor->DecompressStreamInit(cached->streamState))
            cached->streamType = type;
    }
    cached->input.clear();
    cached->inputConsumed = 0;
    cached->compressedRead = 0;
    cached->streamStarted = false;
    cached->stamp = ++m_StampCounter;
}

void ArchiveStorageReader::DestroyCachedBlock(CachedBlock* cached)
{
    if (cached->streamState != nullptr)
    {
        Decompressor* decompressor = GetDecompressor(cached->streamType);
        if (decompressor != nullptr)
            decompressor->DecompressStreamDeinit(cached->streamState);
    }
    ZUVEV_DELETE(cached, kMemFile);
}

void ArchiveStorageReader::DestroyCache()
{
    Mutex::AutoLock lock(m_CacheMutex);
    for (CachedBlock* cached : m_Cache)
        DestroyCachedBlock(cached);
    m_Cache.clear();
}

int ArchiveStorageReader::FillChunkCachedBlock(CachedBlock* cached)
{
    const StorageBlock& info = m_Blocks.blocks[cached->blockIndex];
    const int type = ArchiveStorageReaderBlockType(info);
    Decompressor* decompressor = GetDecompressor(type);
    if (decompressor == nullptr && type != kCompressionNone)
        return -1;
    // A block that is not streamed is decoded whole into memory; a size read
    // from a corrupt table must not make that allocation gigabytes.
    if (info.uncompressedSize > kMaxWholeBlockSize || info.compressedSize > kMaxWholeBlockSize)
    {
        DebugStringToFile(Format("Archive block %u is too large to decode at once (%u bytes)", cached->blockIndex,
                                 info.uncompressedSize).c_str(), 0, "", __LINE__, kError);
        return -1;
    }
    if (!cached->data.resize_uninitialized(info.uncompressedSize))
        return -1;
    const uint64_t offset = m_CompressedOffsets[cached->blockIndex];
    uint64_t read = 0;
    if (type == kCompressionNone || info.compressedSize == info.uncompressedSize)
    {
        if (!ReadFromStorage(offset, info.uncompressedSize, cached->data.data(), read))
            return -2;
        if (read != info.uncompressedSize)
            return 1;
    }
    else
    {
        if (!cached->input.resize_uninitialized(info.compressedSize))
            return -1;
        if (!ReadFromStorage(offset, info.compressedSize, cached->input.data(), read))
            return -2;
        if (read != info.compressedSize)
            return 1;
        size_t sourceSize = info.compressedSize;
        size_t produced = info.uncompressedSize;
        if (!decompressor->DecompressMemory(cached->input.data(), sourceSize, cached->data.data(), produced) ||
            produced != info.uncompressedSize)
            return -1;
        cached->input.clear();
    }
    cached->windowStart = 0;
    return 0;
}

int ArchiveStorageReader::FillStreamCachedBlock(CachedBlock* cached)
{
    const StorageBlock& info = m_Blocks.blocks[cached->blockIndex];
    const int type = ArchiveStorageReaderBlockType(info);
    Decompressor* decompressor = GetDecompressor(type);
    if (type != kCompressionNone && (decompressor == nullptr || cached->streamState == nullptr))
        return -1;

    cached->windowStart += (uint32_t)cached->data.size();
    const uint32_t length = std::min(info.uncompressedSize - cached->windowStart, kStreamWindowSize);
    if (!cached->data.resize_uninitialized(length))
        return -1;
    if (length == 0)
        return 0;
    const bool windowReachesEnd = cached->windowStart + length == info.uncompressedSize;
    uint32_t filled = 0;
    int result = 0;
    while (filled < length)
    {
        // The decoder's first call needs the whole stream header: collect it
        // across reads when the source arrives in smaller pieces.
        const bool needsHeader = type != kCompressionNone && !cached->streamStarted &&
                                 cached->input.size() - cached->inputConsumed < kStreamHeaderSize;
        if ((cached->inputConsumed == cached->input.size() || needsHeader) &&
            cached->compressedRead < info.compressedSize)
        {
            const uint32_t kept = (uint32_t)(cached->input.size() - cached->inputConsumed);
            if (kept != 0)
                memmove(cached->input.data(), cached->input.data() + cached->inputConsumed, kept);
            const uint32_t piece = std::min(info.compressedSize - cached->compressedRead, kStreamWindowSize);
            if (!cached->input.resize_uninitialized(kept + piece))
            {
                result = -1;
                break;
            }
            uint64_t read = 0;
            if (!ReadFromStorage(m_CompressedOffsets[cached->blockIndex] + cached->compressedRead, piece,
                                 cached->input.data() + kept, read))
            {
                result = -2;
                break;
            }
            cached->input.resize_uninitialized(kept + (size_t)read);
            cached->inputConsumed = 0;
            cached->compressedRead += (uint32_t)read;
            if (read == 0)
            {
                result = 1;  // the archive ends here, or the rest has not arrived
                break;
            }
            if (needsHeader && cached->input.size() < kStreamHeaderSize && cached->compressedRead < info.compressedSize)
            {
                result = 1;
                break;
            }
        }
        const bool finish = cached->compressedRead == info.compressedSize && windowReachesEnd;
        const size_t available = cached->input.size() - cached->inputConsumed;
        if (available == 0 && cached->compressedRead == info.compressedSize && (type == kCompressionNone || !finish))
        {
            result = 1;
            break;
        }
        if (type == kCompressionNone)
        {
            const uint32_t n = (uint32_t)std::min<size_t>(available, length - filled);
            memcpy(cached->data.data() + filled, cached->input.data() + cached->inputConsumed, n);
            cached->inputConsumed += n;
            filled += n;
            continue;
        }
        size_t consumed = available;
        size_t produced = length - filled;
        if (!decompressor->DecompressStream(cached->streamState, cached->input.data() + cached->inputConsumed,
                                            consumed, cached->data.data() + filled, produced, finish))
        {
            result = -1;
            break;
        }
        if (consumed == 0 && produced == 0)
        {
            result = 1;
            break;
        }
        cached->streamStarted = true;
        cached->inputConsumed += (uint32_t)consumed;
        filled += (uint32_t)produced;
    }
    cached->data.resize_uninitialized(filled);
    return result;
}

void ArchiveStorageReader::TryToReadDirectoryFromBlockData(uint64_t position, const void* bytes, uint64_t count)
{
    Mutex::AutoLock lock(m_DirectoryMutex);
    if (m_DirectoryKnown.load())
        return;
    if (position == 0 && m_PendingDirectory == nullptr)
    {
        SingleBlockMemoryFileData* data = ZUVEV_NEW(SingleBlockMemoryFileData, kMemTempAlloc)(
            kMemTempAlloc, const_cast<void*>(bytes), count, false);
        MemoryFile file(kMemTempAlloc, data, kFilePermissionRead);
        data->Release(kMemTempAlloc);
        if (ParseLegacyDirectory(file))
            return;
    }
    if (m_PendingDirectory == nullptr)
        m_PendingDirectory = ZUVEV_NEW(MemoryFile, kMemFile)(kMemFile, nullptr, kFilePermissionReadWrite);
    // Only bytes that continue the collected start help; a later piece waits
    // until the bytes before it have been read.
    const uint64_t size = m_PendingDirectory->Size();
    if (position > size || position + count <= size)
        return;
    uint64_t written = 0;
    const uint64_t skip = size - position;
    m_PendingDirectory->Write(size, count - skip, static_cast<const uint8_t*>(bytes) + skip, written);
    if (ParseLegacyDirectory(*m_PendingDirectory))
        ZUVEV_DELETE(m_PendingDirectory, kMemFile);
}

bool ArchiveStorageReader::ParseLegacyDirectory(MemoryFile& file)
{
    if (!file.Seek(0, kFileOriginBegin))
        return false;
    FileSystemEntry entry = IFileAdapter::CreateFileSystemEntry(kMemTempAlloc, &file, false);
    FileAccessor accessor;
    if (!accessor.Open(entry, kFilePermissionRead))
        return false;
    DirectoryInfo directory;
    const bool parsed = ReadDirectoryInfo(accessor, m_Header, m_Blocks, directory) == 0 &&
                        ValidateDirectoryInfo(m_Blocks, directory) == 0;
    accessor.Close();
    if (!parsed)
        return false;
    m_Directory = std::move(directory);
    m_DirectoryKnown.store(true);
    return true;
}
