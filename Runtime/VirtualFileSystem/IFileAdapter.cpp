#include "Runtime/VirtualFileSystem/IFileAdapter.h"

#include "Runtime/Allocator/MemoryMacros.h"

FileSystemEntry IFileAdapter::CreateFileSystemEntry(MemLabelIdentifier label, IFile* file, bool ownsFile)
{
    FileSystemEntry entry;
    entry.m_FileHandler = new (label, AlignOfForAllocation<IFileAdapter>(), __FILE__, __LINE__)
        IFileAdapter(file, label, ownsFile);
    return entry;
}

bool IFileAdapter::Open(FileEntryData& entry, FilePermission, FileAutoBehavior)
{
    entry.m_File = m_File;
    return m_File != nullptr;
}

bool IFileAdapter::Close(FileEntryData& entry)
{
    bool result = true;
    if (m_OwnsFile && m_File != nullptr)
    {
        result = m_File->Close();
        ZUVEV_DELETE(m_File, m_Label);
    }
    entry.m_FileHandler = nullptr;
    entry.m_File = nullptr;
    IFileAdapter* self = this;
    ZUVEV_DELETE(self, m_Label);
    return result;
}

bool IFileAdapter::SetLength(FileEntryData& entry, uint64_t length)
{
    return FileOf(entry) != nullptr && FileOf(entry)->SetLength(length);
}

uint64_t IFileAdapter::Size(FileEntryData& entry)
{
    return FileOf(entry) != nullptr ? FileOf(entry)->Size() : 0;
}
