#pragma once
// The local handler on POSIX: files through C stdio streams, paths through
// POSIX calls. An open entry's file field holds a small record (label "File")
// with the stream; positional reads go through pread and leave the stream's
// position to be applied when a current-position operation comes. Relative
// paths are resolved against the handler's current folder before any system call.
//
// Any thread; each entry belongs to one thread at a time.

#include <mutex>
#include <string>

#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemHandler.h"

// errno to the entry's last error: 0 -> 0, EPERM/EACCES -> 9, ENOENT -> 1,
// EXDEV -> 10, anything else -> 14.
int FileSystemErrorFromErrno(int error);

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    // Permission 0..3 opens "rb", "wb", "r+b" (else "w+b"), "ab" positioned at the end.
    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Close(FileEntryData& entry) override;
    // Closes a stream the entry still holds (a lock taken without an
    // accessor), so destroying such an entry releases its file and lock.
    void DestroyFileEntry(FileEntryData& entry) override { Close(entry); }
    bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) override;
    uint64_t Position(FileEntryData& entry) override;
    // Truncates the file by path, not through the open stream.
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    uint64_t Size(FileEntryData& entry) override;

    std::string ToAbsolute(const char* path) override;
    bool Parent(FileEntryData& entry, std::string& parent) override;
    const char* Filename(FileEntryData& entry) override;
    bool IsDir(FileEntryData& entry) override;
    bool IsHidden(FileEntryData&) override { return false; }
    bool IsSymLink(FileEntryData& entry) override;
    DateTime LastModified(FileEntryData& entry) override;
    bool IsLocked(FileEntryData& entry) override;
    bool SetFlags(FileEntryData&, uint32_t, uint32_t) override { return true; }
    bool CreateAsFile(FileEntryData& entry) override;
    bool CreateAsDir(FileEntryData& entry) override;
    bool Delete(FileEntryData& entry, bool recursive) override;
    bool Target(FileEntryData& entry, FileSystemEntry& target) override;
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(FileEntryData& from, FileEntryData& to) override;
    bool AtomicMove(FileEntryData& from, FileEntryData& to) override;
    bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context,
                   uint32_t flags) override;
    bool Exists(FileEntryData& entry) override;

    std::string GetApplicationPath() override;
    std::string GetApplicationFolder() override;
    std::string GetApplicationManagedPath() override;
    std::string GetApplicationContentsPath() override;
    std::string GetUserAppCacheFolder() override;
    std::string GetUserAppDataFolder() override;
    std::string GetUserConfigFolder() override;

protected:
    // The HOME variable, else the password entry's home, else empty; looked up once.
    const std::string& HomeFolder();
    // The path handed to the system: the entry's path when absolute, else
    // written into buffer resolved against the current folder.
    const char* SystemPath(const char* path, std::string& buffer);

private:
    std::once_flag m_HomeOnce;
    std::string m_HomeFolder;
};
