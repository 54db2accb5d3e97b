#pragma once
// Makes a file-system entry over an open-file object that no path reaches
// (typically a memory file), so the path-based API (FileAccessor, the
// archive readers) can work on it. The entry has no handler; its file handler
// is the adapter, which forwards every file operation to the wrapped IFile.
//
// An adapter entry can be opened and closed once: Close destroys the adapter
// (and the file when the adapter owns it). One thread at a time.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/IFileForwardingHandler.h"

class IFileAdapter : public IFileForwardingHandler<FileAccessorHandler>
{
public:
    // The adapter is allocated with label; an owned file is freed with it too.
    static FileSystemEntry CreateFileSystemEntry(MemLabelIdentifier label, IFile* file, bool ownsFile);

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    // Closes (and frees) an owned file, whose Close gives the result; true
    // otherwise. Then frees the adapter and clears the entry's file handler and file.
    bool Close(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    uint64_t Size(FileEntryData& entry) override;

private:
    IFileAdapter(IFile* file, MemLabelIdentifier label, bool ownsFile)
        : m_File(file), m_Label(label), m_OwnsFile(ownsFile) {}
    template<typename T> friend void delete_internal(T* ptr, MemLabelIdentifier label);
    ~IFileAdapter() override {}
    static IFile* FileOf(FileEntryData& entry) { return static_cast<IFile*>(entry.m_File); }

    IFile* m_File;
    MemLabelIdentifier m_Label;
    bool m_OwnsFile;
};
