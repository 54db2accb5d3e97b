#pragma once
// For tests: a handler that serves nothing. It claims the paths under its
// mount point and answers every operation with a failure (last error 15);
// a test overrides the few operations it plays.

#include <cstring>
#include <string>

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class UnsupportedFileSystemHandler : public FileSystemHandler
{
public:
    explicit UnsupportedFileSystemHandler(const char* mountPoint) : m_MountPoint(mountPoint != nullptr ? mountPoint : "") {}

    bool Open(FileEntryData& entry, FilePermission, FileAutoBehavior) override { return Fail(entry); }
    bool Read(FileEntryData& entry, uint64_t, uint64_t, void*, uint64_t& bytesRead) override { bytesRead = 0; return Fail(entry); }
    bool Read(FileEntryData& entry, uint64_t, void*, uint64_t& bytesRead) override { bytesRead = 0; return Fail(entry); }
    bool Write(FileEntryData& entry, uint64_t, uint64_t, const void*, uint64_t& written) override { written = 0; return Fail(entry); }
    bool Write(FileEntryData& entry, uint64_t, const void*, uint64_t& written) override { written = 0; return Fail(entry); }
    bool Close(FileEntryData&) override { return true; }
    bool Seek(FileEntryData& entry, int64_t, FileOrigin) override { return Fail(entry); }
    uint64_t Position(FileEntryData&) override { return 0; }
    bool SetLength(FileEntryData& entry, uint64_t) override { return Fail(entry); }
    uint64_t Size(FileEntryData&) override { return 0; }

    // Paths that begin with the mount point; an empty mount point claims nothing.
    bool CanHandle(const char* path) override
    {
        return !m_MountPoint.empty() && path != nullptr && strncmp(path, m_MountPoint.c_str(), m_MountPoint.size()) == 0;
    }
    std::string ToAbsolute(const char* path) override { return path != nullptr ? path : ""; }
    bool IsAbsoluteFilePath(const char* path) override { return CanHandle(path); }
    void InitializeFileEntry(FileEntryData& entry) override { entry.m_Handler = this; entry.m_FileHandler = this; }
    void DestroyFileEntry(FileEntryData&) override {}
    bool IsDir(FileEntryData&) override { return false; }
    bool CreateAsDir(FileEntryData& entry) override { return Fail(entry); }
    bool Delete(FileEntryData& entry, bool) override { return Fail(entry); }
    bool Lock(FileEntryData& entry, FileLockMode) override { return Fail(entry); }
    bool Enumerate(const char*, FileEntryInfoArray&, bool, void**, uint32_t) override { return false; }
    bool Exists(FileEntryData&) override { return false; }

protected:
    static bool Fail(FileEntryData& entry)
    {
        entry.m_LastError = kFileSystemErrorUnsupported;
        return false;
    }

    std::string m_MountPoint;
};
