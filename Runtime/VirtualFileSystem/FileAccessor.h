#pragma once
// An open file: a copy of the entry it was opened for, served by the entry's
// file handler. Closes on destruction. One thread at a time.

#include <cstdint>

#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

class FileSystemEntry;

class FileAccessor
{
public:
    FileAccessor() : m_IsOpen(false) {}
    ~FileAccessor() { Close(); }
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Copies the entry, marks the accessor open and returns the file handler's Open.
    bool Open(const FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior = kFileAutoBehaviorNone);
    bool Open(const char* path, FilePermission permission, FileAutoBehavior behavior = kFileAutoBehaviorNone);

    // Without a file handler these give false or 0.
    bool Read(uint64_t count, void* buffer, uint64_t& bytesRead);
    bool Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead);
    bool Write(uint64_t count, const void* buffer, uint64_t& bytesWritten);
    bool Write(uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten);
    bool Seek(int64_t offset, FileOrigin origin);
    uint64_t Position();
    uint64_t Size();
    bool SetLength(uint64_t length);
    // True when not open; else the file handler's Close.
    bool Close();

    FileEntryData& Entry() { return m_Entry; }
    bool IsOpen() const { return m_IsOpen; }

private:
    friend class FileSystemEntry;
    // Takes over an entry that is already open (a locked file).
    void Adopt(const FileEntryData& entry);

    FileEntryData m_Entry;
    bool m_IsOpen;
};
