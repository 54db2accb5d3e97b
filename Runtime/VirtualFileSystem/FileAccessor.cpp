#include "Runtime/VirtualFileSystem/FileAccessor.h"

#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

bool FileAccessor::Open(const FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior)
{
    Close();
    m_Entry = entry;
    m_Entry.m_File = nullptr;
    m_IsOpen = true;
    if (m_Entry.m_FileHandler == nullptr)
        return false;
    return m_Entry.m_FileHandler->Open(m_Entry, permission, behavior);
}

bool FileAccessor::Open(const char* path, FilePermission permission, FileAutoBehavior behavior)
{
    FileSystemEntry entry(path);
    return Open(entry, permission, behavior);
}

void FileAccessor::Adopt(const FileEntryData& entry)
{
    Close();
    m_Entry = entry;
    m_Entry.m_FileHandler = entry.m_FileHandler;
    m_Entry.m_File = entry.m_File;
    m_IsOpen = true;
}

bool FileAccessor::Read(uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    return m_Entry.m_FileHandler != nullptr && m_Entry.m_FileHandler->Read(m_Entry, count, buffer, bytesRead);
}

bool FileAccessor::Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    return m_Entry.m_FileHandler != nullptr && m_Entry.m_FileHandler->Read(m_Entry, position, count, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return m_Entry.m_FileHandler != nullptr && m_Entry.m_FileHandler->Write(m_Entry, count, buffer, bytesWritten);
}

bool FileAccessor::Write(uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return m_Entry.m_FileHandler != nullptr &&
           m_Entry.m_FileHandler->Write(m_Entry, position, count, buffer, bytesWritten);
}

bool FileAccessor::Seek(int64_t offset, FileOrigin origin)
{
    return m_Entry.m_FileHandler != nullptr && m_Entry.m_FileHandler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::Position()
{
    return m_Entry.m_FileHandler != nullptr ? m_Entry.m_FileHandler->Position(m_Entry) : 0;
}

uint64_t FileAccessor::Size()
{
    return m_Entry.m_FileHandler != nullptr ? m_Entry.m_FileHandler->Size(m_Entry) : 0;
}

bool FileAccessor::SetLength(uint64_t length)
{
    return m_Entry.m_FileHandler != nullptr && m_Entry.m_FileHandler->SetLength(m_Entry, length);
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
        return true;
    m_IsOpen = false;
    if (m_Entry.m_FileHandler == nullptr)
        return true;
    return m_Entry.m_FileHandler->Close(m_Entry);
}
