#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/IFileAdapter.h"

MemoryFile::MemoryFile(MemLabelIdentifier label, MemoryFileData* data, FilePermission permission)
    : m_Data(data), m_Permission(permission), m_Label(label), m_Position(0)
{
    if (m_Data != nullptr)
        m_Data->AddRef();
    else
        m_Data = ZUVEV_NEW(MultiBlocksMemoryFileData, label)(label, 8192);
}

MemoryFile::~MemoryFile()
{
    Close();
}

FileSystemEntry MemoryFile::CreateFileSystemEntry(MemLabelIdentifier label, FilePermission permission, void* buffer,
                                                  uint64_t size, bool own)
{
    SingleBlockMemoryFileData* data = ZUVEV_NEW(SingleBlockMemoryFileData, label)(label, buffer, size, own);
    if (data == nullptr)
        return FileSystemEntry();
    MemoryFile* file = ZUVEV_NEW(MemoryFile, label)(label, data, permission);
    data->Release(label);  // the file holds the only reference now
    return IFileAdapter::CreateFileSystemEntry(label, file, true);
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
    {
        m_Data->Release(m_Label);
        m_Data = nullptr;
    }
    return true;
}

bool MemoryFile::Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Data == nullptr || (m_Permission != kFilePermissionRead && m_Permission != kFilePermissionReadWrite))
        return false;
    if (position >= m_Data->Size())
        return true;
    bytesRead = m_Data->Read(position, count, buffer);
    m_Position = position + bytesRead;
    return true;
}

bool MemoryFile::Read(uint64_t count, void* buffer, uint64_t& bytesRead)
{
    return Read(m_Position, count, buffer, bytesRead);
}

bool MemoryFile::Write(uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    if (m_Data == nullptr || m_Permission == kFilePermissionRead)
        return false;
    bytesWritten = m_Data->Write(position, count, buffer);
    m_Position = position + bytesWritten;
    return true;
}

bool MemoryFile::Write(uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    return Write(m_Position, count, buffer, bytesWritten);
}

bool MemoryFile::Seek(int64_t offset, FileOrigin origin)
{
    if (m_Data == nullptr)
        return false;
    const uint64_t size = m_Data->Size();
    uint64_t target;
    switch (origin)
    {
        case kFileOriginBegin: target = (uint64_t)offset; break;
        case kFileOriginCurrent: target = m_Position + (uint64_t)offset; break;
        case kFileOriginEnd: target = size - (uint64_t)offset; break;
        default: return false;
    }
    // Unsigned: a target before the start wraps past the size and fails too.
    if (target > size)
        return false;
    m_Position = target;
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Permission == kFilePermissionRead)
        return false;
    m_Data->SetLength(length);
    return true;
}
