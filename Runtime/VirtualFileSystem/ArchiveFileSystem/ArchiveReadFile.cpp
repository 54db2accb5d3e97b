#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReadFile.h"

#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"

ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveStorageHeader::Node* node)
    : m_Reader(reader), m_Node(node), m_Position(0)
{
    m_Reader->AddRef();
    if (!m_Reader->MakeStorageUsed())
        Close();
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        m_Reader->MakeStorageUnused();
        m_Reader->Release(kMemFile);
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::Read(uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Reader == nullptr || position > m_Node->size)
        return false;
    const uint64_t length = count < m_Node->size - position ? count : m_Node->size - position;
    if (length == 0)
    {
        m_Position = position;
        return true;
    }
    if (!m_Reader->Read(m_Node->offset + position, length, buffer, bytesRead))
    {
        bytesRead = 0;
        m_Position = position;
        return false;
    }
    m_Position = position + bytesRead;
    return true;
}

bool ArchiveReadFile::Read(uint64_t count, void* buffer, uint64_t& bytesRead)
{
    return Read(m_Position, count, buffer, bytesRead);
}

bool ArchiveReadFile::Seek(int64_t offset, FileOrigin origin)
{
    uint64_t target;
    switch (origin)
    {
        case kFileOriginBegin: target = (uint64_t)offset; break;
        case kFileOriginCurrent: target = m_Position + (uint64_t)offset; break;
        case kFileOriginEnd: target = m_Node->size - (uint64_t)offset; break;
        default: return false;
    }
    if (target >= m_Node->size)
        return false;
    m_Position = target;
    return true;
}
