#include "Runtime/File/FileUtilities.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

std::string PathToAbsolutePath(const std::string& path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr ? fileSystem->ToAbsolute(path.c_str()) : path;
}

bool IsAbsoluteFilePath(const std::string& path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->IsAbsoluteFilePath(path.c_str());
}

bool IsDirectoryCreated(const std::string& path)
{
    FileSystemEntry entry(PathToAbsolutePath(path).c_str());
    return entry.FolderExists();
}

bool IsFileCreated(const std::string& path)
{
    FileSystemEntry entry(PathToAbsolutePath(path).c_str());
    return !entry.IsDir() && entry.Exists();
}

bool GetFolderContentsAtPath(const std::string& path, uint32_t flags, std::set<std::string>& paths)
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return true;
    FileEntryInfoArray results(kMemDynamicArray);
    fileSystem->Enumerate(path.c_str(), results, false, flags);
    for (size_t i = 0; i < results.size(); ++i)
        paths.insert(results[i].path);
    return true;
}

bool ReadStringFromFile(std::string* output, const std::string& path)
{
    FileSystemEntry entry(path.c_str());
    const uint64_t size = entry.Size();
    FileAccessor accessor;
    bool ok = accessor.Open(entry, kFilePermissionRead);
    if (ok)
    {
        output->resize(size);
        uint64_t bytesRead = 0;
        if (size > 0)
            ok = accessor.Read(size, &(*output)[0], bytesRead) && bytesRead == size;
    }
    accessor.Close();
    if (!ok)
        output->clear();
    return ok;
}

bool WriteBytesToFile(const void* data, uint64_t length, const std::string& path)
{
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kFilePermissionWrite))
        return false;
    uint64_t bytesWritten = 0;
    const bool ok = accessor.Write(length, data, bytesWritten);
    accessor.Close();
    return ok;
}

bool ReadFromFile(const std::string& path, void* buffer, uint64_t position, uint64_t length)
{
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kFilePermissionRead))
        return false;
    uint64_t bytesRead = 0;
    const bool ok = accessor.Read(position, length, buffer, bytesRead);
    accessor.Close();
    return ok;
}

bool DeleteFileOrDirectory(const std::string& path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->Delete(path.c_str(), true);
}

bool CreateDirectory(const std::string& path)
{
    const std::string absolute = PathToAbsolutePath(path);
    FileSystemEntry entry(absolute.c_str());
    if (entry.Exists())
        return entry.IsDir();
    if (entry.CreateAsDir())
        return true;
    FileSystem* fileSystem = GetFileSystem();
    printf_console("CreateDirectory '%s' failed: %s\n", absolute.c_str(),
                   fileSystem != nullptr ? fileSystem->LastErrorMessage().c_str() : "");
    return false;
}

uint64_t GetFileLength(const std::string& path)
{
    FileSystemEntry entry(path.c_str());
    return entry.Size();
}

bool SetFileFlags(const std::string& path, uint32_t mask, uint32_t values)
{
    FileSystemEntry entry(path.c_str());
    return entry.SetFlags(mask, values);
}

bool IsFileOrDirectoryInUse(const std::string& path)
{
    FileSystemEntry entry(path.c_str());
    return entry.IsLocked();
}
