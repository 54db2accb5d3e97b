#pragma once
// Receives an archive as it downloads, parses its header and block table as
// soon as enough bytes have arrived, and stores it as a local file: copied
// unchanged when its blocks read quickly from disk, else re-written block by
// block with the creator (a compressed streamed block, or a compression the
// caller does not want).
//
// Threads: ProcessData runs on the download thread. Threaded, the conversion
// runs on its own thread, which waits for the next ProcessData while it needs
// more bytes; once the header is read the download blocks when it runs more
// than 7 ring blocks ahead of the conversion. FinalizeTargetArchive and the
// destructor stop the thread before they touch the target.

#include <atomic>
#include <cstdint>

#include "Platform/Semaphore/PlatformSemaphore.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadPriority.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

class ArchiveStorageConverter;
class ArchiveStorageCreator;
class ArchiveStorageReader;
class MemoryFile;
class RingBufferMemoryFileData;

// Told when the source's tables are known; false aborts the conversion.
// Called on the thread that runs the conversion step.
class IArchiveStorageConverterListener
{
public:
    virtual ~IArchiveStorageConverterListener() {}
    virtual bool OnArchiveStorageBlocksInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader* reader) = 0;
    virtual bool OnArchiveStorageDirectoryInfoProcessed(ArchiveStorageConverter* converter, ArchiveStorageReader* reader) = 0;
};

class ArchiveStorageConverter
{
public:
    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // The next downloaded bytes. 0 done or nothing more to do yet, 1 more
    // bytes are needed, -1 the source is invalid or the conversion failed
    // (from then on every call gives -1). Threaded, the result is 0 unless
    // the converter has failed.
    int ProcessData(const void* data, uint64_t size);
    // Chooses the target once the header is read (typically from the
    // listener): a plain copy, or a conversion to blocks of the given type
    // (0: one raw streamed block) and size.
    bool InitializeTargetArchive(const char* path, int compressionType, uint32_t blockSize);
    // Completes the target after the last ProcessData. crc: CRC-32 of the
    // uncompressed data of a converted archive, 0 for a copy.
    bool FinalizeTargetArchive(uint32_t& crc);

    // Null until the source's directory is known.
    const ArchiveStorageHeader::DirectoryInfo* GetDirectoryInfo() const;
    uint64_t GetOriginalArchiveSize() const;
    uint64_t GetUncompressedArchiveSize() const;
    float GetProgress() const;
    void SetPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }

private:
    int DecompressAndStore();
    int ReadHeaderFromMemoryFile();
    // Tells the listener once; false when it aborts.
    bool ReportDirectoryWhenKnown();
    bool ArchiveRequiresConversion(int compressionType) const;
    uint64_t SafeReleasePosition() const;
    static void* ConversionThread(void* userData);

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_Ring;  // owned through m_MemoryFile
    MemoryFile* m_MemoryFile;
    std::atomic<uint64_t> m_BytesReceived;  // written by ProcessData, read by the conversion
    uint64_t m_BytesReleased;
    ArchiveStorageReader* m_Reader;
    uint64_t m_BytesNeeded;
    std::atomic<uint64_t> m_Progress;
    std::atomic<uint64_t> m_ProgressTotal;  // set again when the target is a plain copy; GetProgress reads it from any thread
    std::atomic<bool> m_HeaderRead;
    bool m_DirectoryReported;
    FileAccessor m_Target;
    bool m_TargetOpen;
    ArchiveStorageCreator* m_Creator;
    dynamic_array<uint8_t> m_CopyBuffer;
    uint32_t m_BlockSize;
    Thread m_Thread;
    std::atomic<bool> m_NoWait;
    PlatformSemaphore m_DataArrived;
    bool m_Threaded;
    std::atomic<bool> m_Failed;
};
