#pragma once
// The handler interfaces every path goes through. FileAccessorHandler serves
// the open file of an entry; FileSystemHandler adds the path operations. Every
// file-system handler derives from FileSystemHandler.
//
// Handlers are called from any thread that opens files; each guards its own
// state. An entry belongs to one thread at a time. No operation throws: a
// failure is a false or 0 result, with the reason in the entry's last error
// where the handler sets one.

#include <cstdint>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/ZuvevGUID.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class FileSystemEntry;

// One result of an enumeration.
struct FileEntryInfo
{
    char path[kMaxPathLength + 1];
    DateTime lastModified;
    bool isFolder;
    bool isSymbolicLink;
    bool isHidden;
};

typedef dynamic_array<FileEntryInfo> FileEntryInfoArray;

class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() {}

    // Opens the entry's file and stores the handler's open-file object in it.
    virtual bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) = 0;
    // Positional read: true with 0 bytes at the end of the file.
    virtual bool Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) = 0;
    // Read at the current position: false with 0 bytes at the end of the file.
    virtual bool Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten) = 0;
    virtual bool Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten) = 0;
    virtual bool Close(FileEntryData& entry) = 0;
    virtual bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) = 0;
    virtual uint64_t Position(FileEntryData& entry) = 0;
    virtual bool SetLength(FileEntryData& entry, uint64_t length) = 0;
    virtual uint64_t Size(FileEntryData& entry) = 0;
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool CanHandle(const char* path) = 0;
    virtual std::string ToAbsolute(const char* path) = 0;
    virtual bool IsAbsoluteFilePath(const char* path) = 0;
    // Points both handler fields of the entry at this handler.
    virtual void InitializeFileEntry(FileEntryData& entry) = 0;
    virtual void DestroyFileEntry(FileEntryData& entry) = 0;
    virtual const char* Name() = 0;

    // The defaults below fail; "unsupported" ones set last error 15.
    virtual bool Parent(FileEntryData& entry, std::string& parent);
    virtual const char* Filename(FileEntryData& entry);
    virtual bool IsDir(FileEntryData& entry) = 0;
    virtual bool IsHidden(FileEntryData& entry);
    virtual bool IsSymLink(FileEntryData& entry);
    virtual DateTime LastModified(FileEntryData& entry);
    virtual bool IsLocked(FileEntryData& entry);
    virtual bool HasFastHash(FileEntryData& entry, Hash128& hash);
    virtual bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values);
    virtual bool CreateAsFile(FileEntryData& entry);
    virtual bool CreateAsDir(FileEntryData& entry) = 0;
    virtual bool Delete(FileEntryData& entry, bool recursive) = 0;
    // A recursive Delete whose result is ignored; true.
    virtual bool MoveToTrash(FileEntryData& entry);
    virtual bool Target(FileEntryData& entry, FileSystemEntry& target);
    virtual bool Lock(FileEntryData& entry, FileLockMode mode) = 0;
    virtual bool Copy(FileEntryData& from, FileEntryData& to);
    virtual bool AtomicMove(FileEntryData& from, FileEntryData& to);
    virtual ZuvevGUID GetAssetGUID(FileEntryData& entry);
    virtual bool MakeLocal(FileEntryData& entry, bool flag);
    // Appends the entries under path to results; context starts null and is
    // the handler's to use across recursive calls.
    virtual bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context,
                           uint32_t flags) = 0;
    virtual bool Touch(FileEntryData& entry);
    virtual bool Exists(FileEntryData& entry) = 0;
};

// The open-file object a handler keeps in an entry when the file is not a
// stdio stream (a memory file, a file inside an archive).
class IFile
{
public:
    virtual ~IFile() {}
    virtual bool IsOpen() = 0;
    virtual bool Close() = 0;
    virtual bool Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(uint64_t count, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Write(uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten) = 0;
    virtual bool Write(uint64_t count, const void* buffer, uint64_t& bytesWritten) = 0;
    virtual bool Seek(int64_t offset, FileOrigin origin) = 0;
    virtual uint64_t Position() = 0;
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
    virtual bool Flush() = 0;
};
