#pragma once
// A path together with the handler that serves it, and the questions and
// operations on that path. Build one per use; it is valid while its handlers
// stay mounted. One thread at a time.

#include <cstdint>

#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class FileAccessor;

class FileSystemEntry : public FileEntryData
{
public:
    FileSystemEntry() = default;
    explicit FileSystemEntry(const char* path) { Set(path); }

    // Resets the entry to the path (cut to kMaxPathLength, '\\' turned into
    // '/') and the handler that GetHandlerForPath picks for it.
    void Set(const char* path);

    // The text after the last '/', else after the last '\\', else the whole path.
    const char* Filename() const;
    int LastError() const { return m_LastError; }

    // Each of these is the handler's answer; false or 0 without a handler.
    bool Exists();
    bool IsDir();
    bool FolderExists() { return IsDir() && Exists(); }
    bool CreateAsDir();
    bool Delete(bool recursive);
    bool SetFlags(uint32_t mask, uint32_t values);
    bool IsLocked();
    uint64_t Size();

    // On success and with an accessor, the accessor takes a copy of the entry
    // with its open file, so it reads and writes the locked file.
    bool Lock(FileLockMode mode, FileAccessor* accessor = nullptr);

    // Copies a file or a folder tree onto target (flags: FileSystemCopyMoveFlags).
    bool CopyTo(FileSystemEntry& target, uint32_t flags);
    // Moves atomically when both entries share handlers, else by copying. With
    // kMoveReplaceTarget an existing target is kept as "<target>.bak" until the
    // move succeeded and put back when it failed.
    bool Move(FileSystemEntry& target, uint32_t flags);
    // Copies onto target, then deletes the source; undoes the copy on failure.
    bool MoveByCopying(FileSystemEntry& target, uint32_t flags);

private:
    bool SharesHandlersWith(const FileSystemEntry& other) const;
};
