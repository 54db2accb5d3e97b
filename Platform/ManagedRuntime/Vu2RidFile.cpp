// File on POSIX calls.

#include "Platform/ManagedRuntime/Vu2RidFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/ManagedRuntime/Vu2RidCollectionSupport.h"

namespace
{
    [[noreturn]] void RaiseForErrno(int error, const std::string& path)
    {
        std::string message;
        if (error == ENOENT || error == ENOTDIR)
        {
            message = "Could not find a part of the path \"" + path + "\".";
            Vu2Rid::RaiseException("System.IO", "DirectoryNotFoundException", message.c_str());
        }
        if (error == EACCES || error == EPERM || error == EISDIR || error == EROFS)
        {
            message = "Access to the path \"" + path + "\" is denied.";
            Vu2Rid::RaiseException("System", "UnauthorizedAccessException", message.c_str());
        }
        message = std::string(strerror(error)) + " : '" + path + "'";
        Vu2Rid::RaiseException("System.IO", "IOException", message.c_str());
    }

    std::string CheckedPath(System::String* path)
    {
        if (path == nullptr)
            Vu2Rid::RaiseArgumentNull("path");
        std::string text = path->ToUTF8();
        if (text.empty() || text.find('\0') != std::string::npos)
            Vu2Rid::RaiseException("System", "ArgumentException", "Empty path name is not legal.");
        return text;
    }
}

namespace System::IO
{
    void File::WriteAllBytes(String* path, Vu2Rid::ArrayOf<uint8_t> bytes)
    {
        std::string file = CheckedPath(path);
        if (!bytes)
            Vu2Rid::RaiseArgumentNull("bytes");
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            RaiseForErrno(errno, file);
        const uint8_t* data = bytes.array->Data<uint8_t>();
        size_t left = bytes.Length();
        while (left > 0)
        {
            ssize_t written = write(fd, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                int error = written < 0 ? errno : EIO;
                close(fd);
                RaiseForErrno(error, file);
            }
            data += written;
            left -= static_cast<size_t>(written);
        }
        if (close(fd) != 0)
            RaiseForErrno(errno, file);
    }

    bool File::Exists(String* path)
    {
        if (path == nullptr || path->m_Length == 0)
            return false;
        std::string file = path->ToUTF8();
        struct stat info;
        return file.find('\0') == std::string::npos && stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
}

VU2RID_DESCRIBE(System::IO::File)
{
    VU2RID_METHOD(WriteAllBytes);
    VU2RID_METHOD(Exists);
}
