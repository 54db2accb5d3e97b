#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageConverter.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/IFileAdapter.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

using namespace ArchiveStorageHeader;

namespace
{
    const uint64_t kRingBlockSize = 0x10000;
    const uint64_t kCopyPiece = 0x8000;
    const uint64_t kSignatureProbeSize = 12;

    int BlockType(const StorageBlock& block) { return block.flags & kBlockCompressionMask; }
}

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener)
    , m_Ring(ZUVEV_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile, kRingBlockSize))
    , m_MemoryFile(nullptr)
    , m_BytesReceived(0)
    , m_BytesReleased(0)
    , m_Reader(nullptr)
    , m_BytesNeeded(0)
    , m_Progress(0)
    , m_ProgressTotal(0)
    , m_HeaderRead(false)
    , m_DirectoryReported(false)
    , m_TargetOpen(false)
    , m_Creator(nullptr)
    , m_CopyBuffer(kMemFile)
    , m_BlockSize(0)
    , m_NoWait(false)
    , m_Threaded(threaded)
    , m_Failed(false)
{
    m_MemoryFile = ZUVEV_NEW(MemoryFile, kMemFile)(kMemFile, m_Ring, kFilePermissionRead);
    m_Ring->Release(kMemFile);  // the memory file holds the only reference
    m_DataArrived.Create();
    m_Thread.SetName("ArchiveConversion");
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    m_NoWait.store(true);
    m_Thread.SignalQuit();
    m_DataArrived.Signal();
    m_Thread.WaitForExit(true);
    if (m_TargetOpen)
        m_Target.Close();
    ZUVEV_DELETE(m_Creator, kMemFile);
    if (m_Reader != nullptr)
    {
        m_Reader->MakeStorageUnused();
        m_Reader->Release(kMemFile);
    }
    ZUVEV_DELETE(m_MemoryFile, kMemFile);
    m_DataArrived.Destroy();
}

int ArchiveStorageConverter::ProcessData(const void* data, uint64_t size)
{
    if (m_Failed.load())
        return -1;
    if (m_Ring->Write(m_BytesReceived, size, data) != size)
        return -1;
    m_BytesReceived += size;
    if (!m_Threaded)
    {
        const int result = DecompressAndStore();
        if (result < 0)
            m_Failed.store(true);
        return result;
    }
    if (!m_Thread.IsRunning())
    {
        // The thread may have failed and ended since the check above: its
        // run is joined before another starts, or its handle would leak.
        m_Thread.WaitForExit(false);
        if (m_Failed.load())
            return -1;
        m_Thread.Run(ConversionThread, this, 0, -1);
    }
    m_DataArrived.Signal();
    return 0;
}

void* ArchiveStorageConverter::ConversionThread(void* userData)
{
    ArchiveStorageConverter* self = static_cast<ArchiveStorageConverter*>(userData);
    while (!self->m_Thread.IsQuitSignaled())
    {
        const int result = self->DecompressAndStore();
        if (result < 0)
        {
            self->m_Failed.store(true);
            // No consumer is left: release the download for good.
            self->m_Ring->ConsumeReadBytes(self->m_Ring->Size());
            self->m_Ring->SetBlocking(false);
            break;
        }
        // The step needs bytes the download cannot send while the ring is
        // full (a source block larger than the ring holds ahead): stop
        // blocking the download rather than wait for each other forever.
        if (result == 1 && self->m_Ring->HeldBytes() > self->m_Ring->BlockingThreshold())
            self->m_Ring->SetBlocking(false);
        // Done, or more bytes needed: wait for the next ProcessData.
        if (!self->m_NoWait.load())
            self->m_DataArrived.WaitForSignal();
    }
    return nullptr;
}

int ArchiveStorageConverter::ReadHeaderFromMemoryFile()
{
    while (m_BytesNeeded == 0)
    {
        if (m_BytesReceived <= kSignatureProbeSize || !m_MemoryFile->Seek(0, kFileOriginBegin))
            return 1;
        FileSystemEntry entry = IFileAdapter::CreateFileSystemEntry(kMemTempAlloc, m_MemoryFile, false);
        FileAccessor file;
        if (!file.Open(entry, kFilePermissionRead))
            return -1;
        Header header;
        int result = ReadHeaderSignature(file, header);
        if (result == 0)
        {
            if (CanReadHeaderAndBlocksInfo(header))
            {
                BlocksInfo blocks;
                result = ReadHeaderAndBlocksInfo(file, header, blocks);
            }
            else
            {
                result = ReadHeader(file, header);
            }
        }
        file.Close();
        if (result != 0)
            return result;
        m_BytesNeeded = GetSizeRequiredToParseHeaderAndBlocksInfo(header);
        if (m_BytesNeeded == 0)
            return 1;  // a table at the end of a file whose size is not known yet
    }
    if (m_BytesReceived < m_BytesNeeded)
        return 1;

    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    FileSystemEntry entry = IFileAdapter::CreateFileSystemEntry(kMemFile, m_MemoryFile, false);
    const int result = reader->Initialize(entry);
    if (result != 0)
    {
        reader->Release(kMemFile);
        return result;
    }
    m_Reader = reader;
    m_BytesReleased = m_MemoryFile->Position();
    m_Progress.store(0);
    m_ProgressTotal = reader->GetUncompressedSize();
    m_HeaderRead.store(true);
    // Only a separate conversion thread can free a blocked download.
    if (m_Threaded)
        m_Ring->SetBlocking(true);
    return 0;
}

uint64_t ArchiveStorageConverter::SafeReleasePosition() const
{
    // What the reader consumed of the source, except that a whole compressed
    // block that was read only in part is read again from its start.
    uint64_t position = m_MemoryFile->Position();
    const BlocksInfo& blocks = m_Reader->GetBlocksInfo();
    const uint64_t progress = m_Progress.load();
    uint64_t uncompressed = 0, compressed = GetDataOffset(m_Reader->GetHeader());
    for (const StorageBlock& block : blocks.blocks)
    {
        if (progress < uncompressed + block.uncompressedSize)
        {
            if (BlockType(block) != kCompressionNone && (block.flags & kBlockStreamed) == 0)
                position = std::min(position, compressed);
            break;
        }
        uncompressed += block.uncompressedSize;
        compressed += block.compressedSize;
    }
    return position;
}

bool ArchiveStorageConverter::ReportDirectoryWhenKnown()
{
    if (m_DirectoryReported || !m_Reader->IsDirectoryKnown())
        return true;
    m_DirectoryReported = true;
    return m_Listener == nullptr || m_Listener->OnArchiveStorageDirectoryInfoProcessed(this, m_Reader);
}

int ArchiveStorageConverter::DecompressAndStore()
{
    if (!m_HeaderRead.load())
    {
        const int result = ReadHeaderFromMemoryFile();
        if (result != 0)
            return result;
        if (m_Listener != nullptr && !m_Listener->OnArchiveStorageBlocksInfoProcessed(this, m_Reader))
            return -1;
    }
    if (!ReportDirectoryWhenKnown())
        return -1;

    if (m_TargetOpen)
    {
        if (!m_CopyBuffer.resize_uninitialized((size_t)kCopyPiece))
            return -1;
        while (m_Progress.load() < m_ProgressTotal)
        {
            const uint64_t progress = m_Progress.load();
            const uint64_t want = std::min(m_ProgressTotal - progress, kCopyPiece);
            uint64_t read = 0;
            if (!m_MemoryFile->Read(progress, want, m_CopyBuffer.data(), read))
                return -1;
            if (read == 0)
                return 1;
            uint64_t written = 0;
            if (!m_Target.Write(read, m_CopyBuffer.data(), written) || written != read)
                return -1;
            m_Progress.store(progress + read);
            m_Ring->ConsumeReadBytes(progress + read);
        }
        return 0;
    }

    if (m_Creator != nullptr)
    {
        if (!m_CopyBuffer.resize_uninitialized(m_BlockSize))
            return -1;
        while (m_Progress.load() < m_ProgressTotal)
        {
            const uint64_t progress = m_Progress.load();
            const uint64_t want = std::min<uint64_t>(m_ProgressTotal - progress, m_BlockSize);
            uint64_t read = 0;
            if (!m_Reader->Read(progress, want, m_CopyBuffer.data(), read))
                return -1;
            if (read == 0)
                return 1;
            if (!m_Creator->AppendData(m_CopyBuffer.data(), read))
                return -1;
            m_Progress.store(progress + read);
            m_Ring->ConsumeReadBytes(SafeReleasePosition());
            // A legacy stream's directory is found in the data just read.
            if (!ReportDirectoryWhenKnown())
                return -1;
        }
        return 0;
    }
    return -1;
}

bool ArchiveStorageConverter::ArchiveRequiresConversion(int compressionType) const
{
    for (const StorageBlock& block : m_Reader->GetBlocksInfo().blocks)
    {
        const int type = BlockType(block);
        if ((block.flags & kBlockStreamed) && type != kCompressionNone)
            return true;
        if (compressionType != kCompressionLz4 && type != compressionType)
            return true;
        if (compressionType == kCompressionLz4 && (type == kCompressionLzma || type > kCompressionLz4HC))
            return true;
    }
    return false;
}

bool ArchiveStorageConverter::InitializeTargetArchive(const char* path, int compressionType, uint32_t blockSize)
{
    if (m_TargetOpen || m_Creator != nullptr || !m_HeaderRead.load())
        return false;
    if (ArchiveRequiresConversion(compressionType))
    {
        m_BlockSize = blockSize != 0 ? blockSize : 0x20000;
        ArchiveStorageCreator* creator = ZUVEV_NEW(ArchiveStorageCreator, kMemFile)();
        const bool begun = creator->Initialize(path, false, false) &&
                           (compressionType == kCompressionNone ? creator->BeginStreamBlock(kCompressionNone, 1)
                                                                : creator->BeginBlock(compressionType, 1, m_BlockSize));
        if (!begun)
        {
            ZUVEV_DELETE(creator, kMemFile);
            return false;
        }
        m_Creator = creator;
        return true;
    }
    if (!m_Target.Open(path, kFilePermissionWrite))
    {
        char message[kMaxPathLength + 64];
        snprintf(message, sizeof(message), "Unable to open archive file for writing: '%s'", path);
        DebugStringToFile(message, 0, "", 0, kError);
        return false;
    }
    m_TargetOpen = true;
    m_Progress.store(0);
    m_ProgressTotal = m_Reader->GetHeader().archiveSize;
    return true;
}

bool ArchiveStorageConverter::FinalizeTargetArchive(uint32_t& crc)
{
    m_NoWait.store(true);
    m_Thread.SignalQuit();
    m_DataArrived.Signal();
    m_Thread.WaitForExit(true);
    if (m_Failed.load())
        return false;
    const int result = DecompressAndStore();
    if (result < 0)
        m_Failed.store(true);
    if (result != 0)
        return false;
    if (m_TargetOpen)
    {
        m_TargetOpen = false;
        if (!m_Target.Close())
        {
            DebugStringToFile("Failed to close archive file after conversion", 0, "", 0, kError);
            return false;
        }
        crc = 0;
        return true;
    }
    if (m_Creator == nullptr)
        return true;
    if (!m_Reader->IsDirectoryKnown())
        return false;
    for (const Node& node : m_Reader->GetDirectoryInfo().nodes)
        if (!m_Creator->AppendRawNode(node.path.c_str(), node.flags, node.offset, node.size))
            return false;
    return m_Creator->Finalize(crc);
}

const DirectoryInfo* ArchiveStorageConverter::GetDirectoryInfo() const
{
    return m_HeaderRead.load() && m_Reader->IsDirectoryKnown() ? &m_Reader->GetDirectoryInfo() : nullptr;
}

uint64_t ArchiveStorageConverter::GetOriginalArchiveSize() const
{
    return m_HeaderRead.load() ? m_Reader->GetHeader().archiveSize : 0;
}

uint64_t ArchiveStorageConverter::GetUncompressedArchiveSize() const
{
    if (!m_HeaderRead.load())
        return 0;
    return m_ProgressTotal + GetHeaderSize(m_Reader->GetHeader()) + GetBlocksInfoSize(m_Reader->GetBlocksInfo()) +
           GetDirectoryInfoSize(m_Reader->GetDirectoryInfo());
}

float ArchiveStorageConverter::GetProgress() const
{
    if (!m_HeaderRead.load())
        return 0.0f;
    const uint64_t total = m_ProgressTotal.load();
    return total == 0 ? 0.0f : (float)m_Progress.load() / (float)total;
}
