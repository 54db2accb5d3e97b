#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemPosix.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdio_ext.h>
#include <dirent.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

namespace
{
    const uint64_t kLocalFileSystemPosixCopyBufferSize = 64 * 1024;
    const size_t kLinkBufferSize = 1024;

    // What an open local entry keeps in its file field: the stdio stream and
    // the position a positional read left, applied to the stream only when a
    // current-position operation needs it. Positional reads thereby cost one
    // system call (pread) instead of a seek and a read.
    struct LocalOpenFile
    {
        FILE* stream;
        bool seekPending;
        off_t pendingPosition;
    };

    LocalOpenFile* OpenFileOf(FileEntryData& entry) { return static_cast<LocalOpenFile*>(entry.m_File); }

    FILE* RawStream(FileEntryData& entry)
    {
        LocalOpenFile* file = OpenFileOf(entry);
        return file != nullptr ? file->stream : nullptr;
    }

    // The stream, positioned where the last operation left the file.
    FILE* Stream(FileEntryData& entry)
    {
        LocalOpenFile* file = OpenFileOf(entry);
        if (file == nullptr)
            return nullptr;
        if (file->seekPending)
        {
            file->seekPending = false;
            fseeko(file->stream, file->pendingPosition, SEEK_SET);
        }
        return file->stream;
    }

    void SetErrorFromErrno(FileEntryData& entry)
    {
        entry.m_LastError = FileSystemErrorFromErrno(errno);
    }
}

int FileSystemErrorFromErrno(int error)
{
    switch (error)
    {
        case 0: return kFileSystemErrorNone;
        case EPERM:
        case EACCES: return kFileSystemErrorAccessDenied;
        case ENOENT: return kFileSystemErrorNotFound;
        case EXDEV: return kFileSystemErrorDifferentDevice;
        default: return kFileSystemErrorFailure;
    }
}

const std::string& LocalFileSystemPosix::HomeFolder()
{
    std::call_once(m_HomeOnce, [this] {
        const char* home = getenv("HOME");
        if (home == nullptr || home[0] == '\0')
        {
            const passwd* entry = getpwuid(getuid());
            home = entry != nullptr ? entry->pw_dir : nullptr;
        }
        m_HomeFolder = home != nullptr ? home : "";
    });
    return m_HomeFolder;
}

std::string LocalFileSystemPosix::ToAbsolute(const char* path)
{
    if (path == nullptr)
        return std::string();
    if (IsAbsoluteFilePath(path))
        return path;
    if (path[0] == '~')
        return HomeFolder() + (path + 1);
    return AppendPathName(s_CurrentDirectory, path);
}

const char* LocalFileSystemPosix::SystemPath(const char* path, std::string& buffer)
{
    if (IsAbsoluteFilePath(path))
        return path;
    buffer = ToAbsolute(path);
    return buffer.c_str();
}

bool LocalFileSystemPosix::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    static const char* const kModes[] = { "rb", "wb", "r+b", "ab" };
    const int index = permission >= kFilePermissionRead && permission <= kFilePermissionAppend ? permission : 0;
    std::string buffer;
    const char* path = SystemPath(entry.m_Path, buffer);

    errno = 0;
    FILE* stream = fopen(path, kModes[index]);
    if (stream == nullptr && permission == kFilePermissionReadWrite)
    {
        errno = 0;
        stream = fopen(path, "w+b");
    }
    if (stream != nullptr && permission == kFilePermissionAppend)
        fseeko(stream, 0, SEEK_END);
    entry.m_LastError = stream != nullptr ? kFileSystemErrorNone : FileSystemErrorFromErrno(errno);
    entry.m_File = nullptr;
    if (stream != nullptr)
        entry.m_File = ZUVEV_NEW(LocalOpenFile, kMemFile)(LocalOpenFile{stream, false, 0});
    entry.m_Handler = this;
    entry.m_FileHandler = this;
    return entry.m_LastError == kFileSystemErrorNone && stream != nullptr;
}

bool LocalFileSystemPosix::Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    // Bytes still in the stream's write buffer must reach the file first.
    if (__fwriting(file->stream) && fflush(file->stream) != 0)
    {
        SetErrorFromErrno(entry);
        return false;
    }
    const int descriptor = fileno(file->stream);
    char* bytes = static_cast<char*>(buffer);
    while (bytesRead < count)
    {
        const ssize_t result = pread(descriptor, bytes + bytesRead, count - bytesRead, (off_t)(position + bytesRead));
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
        {
            SetErrorFromErrno(entry);
            return false;
        }
        if (result == 0)
            break;
        bytesRead += (uint64_t)result;
    }
    file->seekPending = true;
    file->pendingPosition = (off_t)(position + bytesRead);
    return true;
}

bool LocalFileSystemPosix::Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    bytesRead = fread(buffer, 1, count, stream);
    if (ferror(stream))
    {
        SetErrorFromErrno(entry);
        return false;
    }
    entry.m_LastError = kFileSystemErrorNone;
    return bytesRead > 0;
}

bool LocalFileSystemPosix::Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    if (LocalOpenFile* file = OpenFileOf(entry))
        file->seekPending = false;
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    if (fseeko(stream, (off_t)position, SEEK_SET) != 0)
    {
        SetErrorFromErrno(entry);
        return false;
    }
    return Write(entry, count, buffer, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    bytesWritten = fwrite(buffer, 1, count, stream);
    if (ferror(stream))
    {
        SetErrorFromErrno(entry);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Close(FileEntryData& entry)
{
    LocalOpenFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return true;
    FILE* stream = file->stream;
    ZUVEV_DELETE(file, kMemFile);
    entry.m_File = nullptr;
    entry.m_LastError = kFileSystemErrorNone;
    if (fclose(stream) != 0)
    {
        SetErrorFromErrno(entry);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::Seek(FileEntryData& entry, int64_t offset, FileOrigin origin)
{
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return false;
    // From the end, the offset counts backward, as in every other handler.
    if (origin == kFileOriginEnd)
        return fseeko(stream, -(off_t)offset, SEEK_END) == 0;
    const int whence = origin == kFileOriginCurrent ? SEEK_CUR : SEEK_SET;
    return fseeko(stream, (off_t)offset, whence) == 0;
}

uint64_t LocalFileSystemPosix::Position(FileEntryData& entry)
{
    LocalOpenFile* file = OpenFileOf(entry);
    if (file != nullptr && file->seekPending)
        return (uint64_t)file->pendingPosition;
    FILE* stream = Stream(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    return position < 0 ? 0 : (uint64_t)position;
}

bool LocalFileSystemPosix::SetLength(FileEntryData& entry, uint64_t length)
{
    std::string buffer;
    return truncate(SystemPath(entry.m_Path, buffer), (off_t)length) == 0;
}

uint64_t LocalFileSystemPosix::Size(FileEntryData& entry)
{
    std::string buffer;
    struct stat info;
    if (stat(SystemPath(entry.m_Path, buffer), &info) != 0)
        return 0;
    return (uint64_t)info.st_size;
}

bool LocalFileSystemPosix::Parent(FileEntryData& entry, std::string& parent)
{
    std::string path = entry.m_Path;
    ConvertSeparatorsToZuvev(path);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    parent = path.substr(0, slash);
    return true;
}

const char* LocalFileSystemPosix::Filename(FileEntryData& entry)
{
    const char* slash = strrchr(entry.m_Path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = strrchr(entry.m_Path, '\\');
    return backslash != nullptr ? backslash + 1 : entry.m_Path;
}

bool LocalFileSystemPosix::IsDir(FileEntryData& entry)
{
    std::string buffer;
    struct stat info;
    return stat(SystemPath(entry.m_Path, buffer), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(FileEntryData& entry)
{
    std::string buffer;
    struct stat info;
    return lstat(SystemPath(entry.m_Path, buffer), &info) == 0 && S_ISLNK(info.st_mode);
}

DateTime LocalFileSystemPosix::LastModified(FileEntryData& entry)
{
    DateTime date;
    std::string buffer;
    struct stat info;
    if (stat(SystemPath(entry.m_Path, buffer), &info) == 0)
        UnixTimeToZuvevTime((int64_t)info.st_mtime, date);
    return date;
}

bool LocalFileSystemPosix::Exists(FileEntryData& entry)
{
    std::string buffer;
    return access(SystemPath(entry.m_Path, buffer), F_OK) == 0;
}

bool LocalFileSystemPosix::CreateAsFile(FileEntryData& entry)
{
    std::string buffer;
    FILE* stream = fopen(SystemPath(entry.m_Path, buffer), "w");
    if (stream == nullptr)
        return false;
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateAsDir(FileEntryData& entry)
{
    std::string buffer;
    return mkdir(SystemPath(entry.m_Path, buffer), 0755) == 0;
}

bool LocalFileSystemPosix::Delete(FileEntryData& entry, bool recursive)
{
    std::string buffer;
    const char* path = SystemPath(entry.m_Path, buffer);
    if (IsDir(entry))
    {
        const bool isLink = IsSymLink(entry);
        if (recursive && !isLink)
        {
            FileEntryInfoArray children(kMemDynamicArray);
            void* context = nullptr;
            Enumerate(entry.m_Path, children, false, &context, kFileEnumerationAll);
            for (size_t i = 0; i < children.size(); ++i)
            {
                FileSystemEntry child(children[i].path);
                child.Delete(true);
            }
        }
        if (!isLink)
            return rmdir(path) == 0;
    }
    return unlink(path) == 0;
}

bool LocalFileSystemPosix::Target(FileEntryData& entry, FileSystemEntry& target)
{
    if (IsSymLink(entry))
    {
        std::string buffer;
        char link[kLinkBufferSize];
        const ssize_t length = readlink(SystemPath(entry.m_Path, buffer), link, sizeof(link));
        if (length < 0 || (size_t)length >= sizeof(link))
            return false;
        link[length] = '\0';
        target.Set(link);
        return true;
    }
    target.Set(entry.m_Path);
    return true;
}

bool LocalFileSystemPosix::Lock(FileEntryData& entry, FileLockMode mode)
{
    if (mode == kFileLockUnlock)
    {
        FILE* stream = RawStream(entry);
        if (stream != nullptr && flock(fileno(stream), LOCK_UN) == 0)
            return Close(entry);
        return false;
    }
    if (RawStream(entry) == nullptr && !Open(entry, kFilePermissionReadWrite, kFileAutoBehaviorNone))
        return false;
    if (flock(fileno(RawStream(entry)), (int)mode | LOCK_NB) == 0)
        return true;
    Close(entry);
    return false;
}

bool LocalFileSystemPosix::IsLocked(FileEntryData& entry)
{
    if (!Exists(entry))
        return false;
    if (IsDir(entry))
    {
        FileEntryInfoArray children(kMemDynamicArray);
        void* context = nullptr;
        Enumerate(entry.m_Path, children, false, &context, kFileEnumerationAll);
        for (size_t i = 0; i < children.size(); ++i)
        {
            FileSystemEntry child(children[i].path);
            if (child.IsLocked())
                return true;
        }
        return false;
    }
    FileEntryData probe(entry);
    if (!Open(probe, kFilePermissionRead, kFileAutoBehaviorNone))
        return true;
    const int descriptor = fileno(RawStream(probe));
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(descriptor, LOCK_UN);
    Close(probe);
    return locked;
}

namespace
{
    // Both streams were just opened, so nothing is buffered in them and the
    // pieces can move through their descriptors: one system call per piece
    // each way, where the stdio buffer would split every write in two.
    bool ReadPiece(int descriptor, void* buffer, uint64_t count, uint64_t& bytesRead)
    {
        ssize_t result;
        do
            result = read(descriptor, buffer, count);
        while (result < 0 && errno == EINTR);
        bytesRead = result > 0 ? (uint64_t)result : 0;
        return result > 0;
    }

    bool WritePiece(int descriptor, const void* buffer, uint64_t count)
    {
        const char* bytes = static_cast<const char*>(buffer);
        while (count > 0)
        {
            const ssize_t result = write(descriptor, bytes, count);
            if (result < 0 && errno == EINTR)
                continue;
            if (result <= 0)
                return false;
            bytes += result;
            count -= (uint64_t)result;
        }
        return true;
    }
}

bool LocalFileSystemPosix::Copy(FileEntryData& from, FileEntryData& to)
{
    FileEntryData source(from);
    FileEntryData target(to);
    if (!Open(source, kFilePermissionRead, kFileAutoBehaviorNone))
        return false;
    if (!Open(target, kFilePermissionWrite, kFileAutoBehaviorNone))
    {
        Close(source);
        return false;
    }
    const uint64_t size = Size(source);
    if (size == 0)
    {
        Close(source);
        return Close(target);
    }

    // The source is closed on every path and the target on the failing ones
    // too, so a failed copy leaves no stream open.
    const uint64_t bufferSize = std::min(size, kLocalFileSystemPosixCopyBufferSize);
    void* buffer = ZUVEV_MALLOC(kMemTempAlloc, bufferSize);
    const int in = fileno(RawStream(source));
    const int out = fileno(RawStream(target));
    bool ok = true;
    uint64_t written = 0;
    while (written < size)
    {
        uint64_t bytesRead = 0;
        if (!ReadPiece(in, buffer, std::min(bufferSize, size - written), bytesRead))
        {
            from.m_LastError = FileSystemErrorFromErrno(errno);
            ok = false;
            break;
        }
        if (!WritePiece(out, buffer, bytesRead))
        {
            to.m_LastError = FileSystemErrorFromErrno(errno);
            ok = false;
            break;
        }
        written += bytesRead;
    }
    ZUVEV_FREE(kMemTempAlloc, buffer);
    Close(source);
    const bool closed = Close(target);
    return ok && closed;
}

bool LocalFileSystemPosix::AtomicMove(FileEntryData& from, FileEntryData& to)
{
    const std::string source = ToAbsolute(from.m_Path);
    const std::string target = ToAbsolute(to.m_Path);
    errno = 0;
    const bool moved = rename(source.c_str(), target.c_str()) == 0;
    from.m_LastError = moved ? kFileSystemErrorNone : FileSystemErrorFromErrno(errno);
    return moved;
}

bool LocalFileSystemPosix::Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context, uint32_t flags)
{
    std::string buffer;
    DIR* folder = opendir(SystemPath(path, buffer));
    if (folder == nullptr)
        return false;
    std::string prefix = path;
    if (prefix.empty() || prefix.back() != '/')
        prefix.push_back('/');

    bool ok = true;
    errno = 0;
    while (const dirent* item = readdir(folder))
    {
        const char* name = item->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        FileEntryInfo info;
        const std::string childPath = prefix + name;
        const size_t length = std::min(childPath.size(), (size_t)kMaxPathLength);
        memcpy(info.path, childPath.data(), length);
        info.path[length] = '\0';
        info.isFolder = false;
        info.isSymbolicLink = false;
        info.isHidden = name[0] == '.';
        info.lastModified = DateTime();

        std::string childBuffer;
        const char* systemPath = SystemPath(info.path, childBuffer);
        struct stat status;
        if (stat(systemPath, &status) == 0)
        {
            info.isFolder = S_ISDIR(status.st_mode);
            UnixTimeToZuvevTime((int64_t)status.st_mtime, info.lastModified);
        }
        struct stat linkStatus;
        info.isSymbolicLink = lstat(systemPath, &linkStatus) == 0 && S_ISLNK(linkStatus.st_mode);

        if (IsSkippedByEnumerationFlags(name, info.isFolder, flags))
        {
            errno = 0;
            continue;
        }
        results.push_back(info);
        if (recursive && info.isFolder && !Enumerate(info.path, results, true, context, flags))
        {
            ok = false;
            break;
        }
        errno = 0;
    }
    const bool readToEnd = ok && errno == 0;
    closedir(folder);
    return readToEnd;
}

std::string LocalFileSystemPosix::GetApplicationPath() { return s_ApplicationPath; }
std::string LocalFileSystemPosix::GetApplicationFolder() { return DeleteLastPathNameComponent(GetApplicationPath()); }
std::string LocalFileSystemPosix::GetApplicationContentsPath() { return AppendPathName(GetApplicationFolder(), "Data"); }
std::string LocalFileSystemPosix::GetApplicationManagedPath() { return AppendPathName(GetApplicationContentsPath(), "Managed"); }
std::string LocalFileSystemPosix::GetUserAppDataFolder() { return GetUserConfigFolder(); }

std::string LocalFileSystemPosix::GetUserConfigFolder()
{
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return std::string();
    const std::string folder = AppendPathName(home, ".config/rodov3i");
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
    {
        printf_console("Creating user config folder: %s\n", folder.c_str());
        mkdir(folder.c_str(), 0700);
    }
    return folder;
}

std::string LocalFileSystemPosix::GetUserAppCacheFolder()
{
    const std::string dataFolder = GetUserAppDataFolder();
    if (dataFolder.empty())
        return dataFolder;
    const std::string folder = AppendPathName(dataFolder, "Caches");
    FileSystemEntry entry(folder.c_str());
    if (!entry.Exists())
        entry.CreateAsDir();
    return folder;
}
