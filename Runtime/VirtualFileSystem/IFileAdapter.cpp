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

bool IFileAdapter::Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    return FileOf(entry) != nullptr && FileOf(entry)->Read(position, count, buffer, bytesRead);
}

bool IFileAdapter::Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    return FileOf(entry) != nullptr && FileOf(entry)->Read(count, buffer, bytesRead);
}

bool IFileAdapter::Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer,
                         uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return FileOf(entry) != nullptr && FileOf(entry)->Write(position, count, buffer, bytesWritten);
}

bool IFileAdapter::Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return FileOf(entry) != nullptr && FileOf(entry)->Write(count, buffer, bytesWritten);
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

bool IFileAdapter::Seek(FileEntryData& entry, int64_t offset, FileOrigin origin)
{
    return FileOf(entry) != nullptr && FileOf(entry)->Seek(offset, origin);
}

uint64_t IFileAdapter::Position(FileEntryData& entry)
{
    return FileOf(entry) != nullptr ? FileOf(entry)->Position() : 0;
}

bool IFileAdapter::SetLength(FileEntryData& entry, uint64_t length)
{
    return FileOf(entry) != nullptr && FileOf(entry)->SetLength(length);
}

uint64_t IFileAdapter::Size(FileEntryData& entry)
{
    return FileOf(entry) != nullptr ? FileOf(entry)->Size() : 0;
}
