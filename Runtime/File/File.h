#pragma once
// The small open-file object most engine code uses: one path, opened through
// the file system (so mounted handlers serve it), optionally retrying a failed
// open. Closes on destruction. One thread at a time.

#include <cstdint>

#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class FileAccessor;
class FileEntryData;
class FileSystemEntry;

class File
{
public:
    // The values of FilePermission.
    enum Permission
    {
        kReadPermission = kFilePermissionRead,
        kWritePermission = kFilePermissionWrite,
        kReadWritePermission = kFilePermissionReadWrite,
        kAppendPermission = kFilePermissionAppend,
    };
    // Bits; only kRetryOnOpenFail has an effect.
    enum AutoBehavior
    {
        kNormalBehavior = 0,
        kRetryOnOpenFail = 2,  // 5 attempts, 0.2 seconds apart
    };
    enum LockMode
    {
        kSharedLock = kFileLockShared,
        kExclusiveLock = kFileLockExclusive,
        kUnlock = kFileLockUnlock,
    };

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes what a previous open left, then opens; on failure the File is closed.
    bool Open(const char* path, Permission permission, uint32_t autoBehavior = kNormalBehavior);
    bool OpenFileSystemEntry(const FileSystemEntry& entry, Permission permission, uint32_t autoBehavior = kNormalBehavior);

    // Reads at position; returns the bytes read (0 on failure).
    uint64_t Read(uint64_t position, void* buffer, uint64_t size);
    // Reads at the stream's current position.
    uint64_t Read(void* buffer, uint64_t size);
    // True when every byte was written.
    bool Write(const void* buffer, uint64_t size);
    // True when nothing was open; a failing close logs "Closing file <path>".
    bool Close();
    // The bool is unused.
    bool Lock(LockMode mode, bool block);
    uint64_t GetFileLength();
    bool IsValid() const { return m_Entry != nullptr && m_Accessor != nullptr; }
    // The position after the last read or write through this File.
    uint64_t GetPosition() const { return m_Position; }

    // The file system's current folder, against which relative paths resolve. Main thread.
    static void SetCurrentDirectory(const char* path);
    // Clears the current folder (engine clean-up).
    static void CleanupClass();

private:
    void Release();

    FileEntryData* m_Entry;
    FileAccessor* m_Accessor;
    uint64_t m_Position;
};
