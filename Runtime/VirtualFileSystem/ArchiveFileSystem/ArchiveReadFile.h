#pragma once
// An open file inside an archive: the window of the archive's uncompressed
// data that one directory entry covers. Holds a reference and a use on the
// reader while open. One thread at a time.

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class ArchiveStorageReader;

class ArchiveReadFile : public IFile
{
public:
    // Not open when the archive file cannot be opened.
    ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveStorageHeader::Node* node);
    ~ArchiveReadFile() override;

    bool IsOpen() override { return m_Reader != nullptr; }
    bool Close() override;
    // Past the entry's size: false. At its end: true with 0 bytes.
    bool Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Write(uint64_t, uint64_t, const void*, uint64_t& bytesWritten) override { bytesWritten = 0; return false; }
    bool Write(uint64_t, const void*, uint64_t& bytesWritten) override { bytesWritten = 0; return false; }
    // Origin end counts backward from the end; a target at or past the
    // entry's size fails.
    bool Seek(int64_t offset, FileOrigin origin) override;
    uint64_t Position() override { return m_Position; }
    bool SetLength(uint64_t) override { return false; }
    uint64_t Size() override { return m_Node->size; }
    bool Flush() override { return true; }

private:
    ArchiveStorageReader* m_Reader;
    const ArchiveStorageHeader::Node* m_Node;
    uint64_t m_Position;
};
