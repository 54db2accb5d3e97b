#pragma once
// An open file over shared MemoryFileData; holds one reference on the data.
// One thread at a time per file; the data itself may be shared across threads.

#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

class MemoryFile : public IFile
{
public:
    // Takes a reference on data; without data, fresh multi-block data
    // (blocks of 8192 bytes) with the label.
    MemoryFile(MemLabelIdentifier label, MemoryFileData* data, FilePermission permission);
    ~MemoryFile() override;

    // Wraps the caller's buffer (owned, and freed with the label, when own is
    // true) in a memory file and returns an adapter entry over it that owns
    // the file; open it with a FileAccessor.
    static FileSystemEntry CreateFileSystemEntry(MemLabelIdentifier label, FilePermission permission, void* buffer,
                                                 uint64_t size, bool own);

    bool IsOpen() override { return m_Data != nullptr; }
    bool Close() override;
    // Needs permission read or read-write; at or past the end: true, 0 bytes.
    bool Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t count, void* buffer, uint64_t& bytesRead) override;
    // Refused with permission read.
    bool Write(uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Write(uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    // Origin end counts backward from the end; a target past the end fails,
    // the end itself is allowed.
    bool Seek(int64_t offset, FileOrigin origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t Size() override { return m_Data != nullptr ? m_Data->Size() : 0; }
    bool Flush() override { return true; }

    MemoryFileData* GetData() { return m_Data; }

private:
    MemoryFileData* m_Data;
    FilePermission m_Permission;
    MemLabelIdentifier m_Label;
    uint64_t m_Position;
};
