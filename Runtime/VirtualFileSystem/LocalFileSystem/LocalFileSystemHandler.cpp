#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemHandler.h"

#include <cstring>

char LocalFileSystemHandler::s_CurrentDirectory[kMaxPathLength + 1] = "";
char LocalFileSystemHandler::s_ApplicationPath[kMaxPathLength + 1] = "";

void LocalFileSystemHandler::InitializeFileEntry(FileEntryData& entry)
{
    entry.m_Handler = this;
    entry.m_FileHandler = this;
}

bool LocalFileSystemHandler::MakeLocal(FileEntryData& entry, bool flag)
{
    return flag ? false : Exists(entry);
}

std::string LocalFileSystemHandler::CurrentDirectory()
{
    return s_CurrentDirectory;
}

std::string LocalFileSystemHandler::SetCurrentDirectory(const char* path)
{
    std::string previous = s_CurrentDirectory;
    if (path == nullptr)
        path = "";
    const size_t length = strnlen(path, kMaxPathLength);
    memcpy(s_CurrentDirectory, path, length);
    s_CurrentDirectory[length] = '\0';
    return previous;
}
