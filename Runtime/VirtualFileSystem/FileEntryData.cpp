#include "Runtime/VirtualFileSystem/FileEntryData.h"

#include <cstring>

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

FileEntryData::FileEntryData()
    : m_Handler(nullptr), m_FileHandler(nullptr), m_File(nullptr), m_LastError(kFileSystemErrorNone)
{
    m_Path[0] = '\0';
}

FileEntryData::FileEntryData(const FileEntryData& other)
    : FileEntryData()
{
    CopyFrom(other);
}

FileEntryData& FileEntryData::operator=(const FileEntryData& other)
{
    if (this != &other)
    {
        if (m_Handler != nullptr)
            m_Handler->DestroyFileEntry(*this);
        CopyFrom(other);
    }
    return *this;
}

FileEntryData::~FileEntryData()
{
    if (m_Handler != nullptr)
        m_Handler->DestroyFileEntry(*this);
}

void FileEntryData::SetPathText(const char* path)
{
    if (path == nullptr)
        path = "";
    const size_t length = strnlen(path, kMaxPathLength);
    memcpy(m_Path, path, length);
    m_Path[length] = '\0';
}

void FileEntryData::CopyFrom(const FileEntryData& other)
{
    memcpy(m_Path, other.m_Path, sizeof(m_Path));
    m_Handler = other.m_Handler;
    m_FileHandler = other.m_FileHandler;
    m_File = nullptr;
    m_LastError = kFileSystemErrorNone;
    if (m_Handler != nullptr)
        m_Handler->InitializeFileEntry(*this);
}
