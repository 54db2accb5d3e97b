#include "Runtime/Utilities/FileSystemStandIn.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Logging/LogAssert.h"

std::string PathToAbsolutePath(std::string_view path)
{
    if (!path.empty() && path[0] == '/')
        return std::string(path);
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)) == nullptr)
        return std::string(path);
    std::string absolute(buffer);
    if (path.empty())
        return absolute;
    if (absolute.empty() || absolute.back() != '/')
        absolute.push_back('/');
    absolute.append(path);
    return absolute;
}

bool IsFileCreated(std::string_view path)
{
    struct stat info;
    return stat(PathToAbsolutePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsDirectoryCreated(std::string_view path)
{
    struct stat info;
    return stat(PathToAbsolutePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(std::string_view path)
{
    const std::string absolute = PathToAbsolutePath(path);
    struct stat info;
    if (stat(absolute.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    if (mkdir(absolute.c_str(), 0755) == 0)
        return true;
    printf_console("CreateDirectory '%s' failed: %s\n", absolute.c_str(), std::strerror(errno));
    return false;
}

bool FileSystemEntry::Exists() const
{
    struct stat info;
    return lstat(m_Path.c_str(), &info) == 0;
}

bool FileSystemEntry::CreateAsDir() const
{
    return mkdir(m_Path.c_str(), 0755) == 0;
}
