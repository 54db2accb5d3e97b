#pragma once
// Opens one archive container and serves its uncompressed data by position.
// Compressed blocks are decoded on demand into a small cache shared by every
// reader of the archive: a whole block is decoded once and shared; a streamed
// block is decoded front to back in 128 KiB windows and keeps its decoder
// state, so sequential reads continue where the last window ended. Raw
// blocks bypass the cache.
//
// Threads: any. All file reads go through one accessor under the file mutex
// (which also guards the use count); the cache list is guarded by the cache
// mutex, and each cached block's users and busy words are atomic. Reference
// counted: the last Release (label "File") deletes it.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Compression/Compression.h"
#include "Runtime/Utilities/ThreadSharedObject.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

class MemoryFile;

class ArchiveStorageReader : public ThreadSharedObject
{
public:
    ArchiveStorageReader();
    ~ArchiveStorageReader() override;

    // Reads header, block table and (when stored there) the directory.
    // 0 success, with the archive left in use once (the caller releases that
    // use with MakeStorageUnused); 1 the archive is too short (a stream that
    // has not arrived yet); -1 not a valid or supported archive (logged).
    int Initialize(const char* archivePath);
    int Initialize(const FileSystemEntry& entry);

    // The archive file is open while the use count is above 0. False when it
    // could not be opened (logged); the use still counts and must be released.
    bool MakeStorageUsed();
    // The last use closes the file and empties the cache.
    void MakeStorageUnused();

    // Uncompressed data. False when the position lies at or past the end of
    // the data or a block cannot be decoded; a short archive gives fewer
    // bytes. One call reads less than 4 GiB.
    bool Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead);
    // Any block that is compressed and streamed.
    bool HasStreamBlocks() const;

    const ArchiveStorageHeader::Header& GetHeader() const { return m_Header; }
    const ArchiveStorageHeader::BlocksInfo& GetBlocksInfo() const { return m_Blocks; }
    // Known from Initialize, or for legacy streams once the start of the data was read.
    bool IsDirectoryKnown() const { return m_DirectoryKnown.load(); }
    const ArchiveStorageHeader::DirectoryInfo& GetDirectoryInfo() const { return m_Directory; }
    uint64_t GetUncompressedSize() const { return m_UncompressedOffsets.empty() ? 0 : m_UncompressedOffsets.back(); }

    // Prefixed to every entry path when an archive file system indexes the archive.
    void SetMountPoint(const std::string& mountPoint) { m_MountPoint = mountPoint; }
    const std::string& GetMountPoint() const { return m_MountPoint; }

    // Replaces the decompressor of a type (owned from then on, label "File").
    // Before the first read only; tests count decodes with it.
    void SetDecompressor(int type, Decompressor* decompressor);

private:
    struct CachedBlock;

    int ReadArchiveHeader();
    int ReadFileSystemBlocksInfo();
    bool ReadFromStorage(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead);
    bool ReadBlock(uint32_t block, uint32_t positionInBlock, uint32_t count, uint8_t* destination, uint32_t& copied);
    Decompressor* GetDecompressor(int type);

    CachedBlock* AcquireCachedBlock(uint32_t block, uint32_t positionInBlock);
    CachedBlock* AcquireAndPrefillUnusedBlock(uint32_t block, int& fillResult, bool& retry);
    void ReleaseCachedBlock(CachedBlock* cached, bool streamed);
    void ReinitCachedBlock(CachedBlock* cached, uint32_t block);
    void DestroyCachedBlock(CachedBlock* cached);
    void DestroyCache();
    int FillChunkCachedBlock(CachedBlock* cached);
    int FillStreamCachedBlock(CachedBlock* cached);
    void TryToReadDirectoryFromBlockData(uint64_t position, const void* bytes, uint64_t count);
    bool ParseLegacyDirectory(MemoryFile& file);

    ArchiveStorageHeader::Header m_Header;
    ArchiveStorageHeader::BlocksInfo m_Blocks;
    ArchiveStorageHeader::DirectoryInfo m_Directory;
    std::atomic<bool> m_DirectoryKnown;
    dynamic_array<uint64_t> m_UncompressedOffsets;
    dynamic_array<uint64_t> m_CompressedOffsets;
    FileSystemEntry m_Entry;
    FileAccessor m_File;
    bool m_FileOpen;
    uint64_t m_DataOffset;
    bool m_LegacySkip;
    int m_UseCount;
    Mutex m_FileMutex;
    MemoryFile* m_PendingDirectory;
    Mutex m_DirectoryMutex;  // guards the pending directory and the directory while it is unknown
    std::string m_MountPoint;
    dynamic_array<CachedBlock*> m_Cache;
    Mutex m_CacheMutex;
    uint32_t m_StampCounter;
    Decompressor* m_Decompressors[kCompressionCount];
    Mutex m_DecompressorMutex;
};
