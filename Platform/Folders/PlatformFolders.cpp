#include "Platform/Folders/PlatformFolders.h"

#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

const char* const kNoBackupAttributeName = "user.zuvev.nobackup";

namespace
{
    struct Folders
    {
        std::string application;
        std::string documents;
        std::string library;
        std::string caches;
    };

    std::string DefaultRoot()
    {
        char buffer[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        if (length <= 0)
            return ".";
        std::string executable(buffer, (size_t)length);
        const size_t slash = executable.find_last_of('/');
        return slash == std::string::npos || slash == 0 ? std::string("/") : executable.substr(0, slash);
    }

    Folders s_Folders;
    std::once_flag s_DefaultOnce;
    bool s_RootSet = false;

    void BuildFolders(const std::string& root)
    {
        const std::string base = root.empty() || root.back() != '/' ? root + "/" : root;
        s_Folders.application = base + "Application";
        s_Folders.documents = base + "Documents";
        s_Folders.library = base + "Library";
        s_Folders.caches = base + "Library/Caches";
        s_RootSet = true;
    }

    const Folders& GetFolders()
    {
        std::call_once(s_DefaultOnce, [] {
            if (!s_RootSet)
                BuildFolders(DefaultRoot());
        });
        return s_Folders;
    }
}

void SetPlatformFoldersRoot(const char* root)
{
    BuildFolders(root != nullptr ? std::string(root) : DefaultRoot());
}

const char* ZuvevApplicationDir() { return GetFolders().application.c_str(); }
const char* ZuvevDocumentsDir() { return GetFolders().documents.c_str(); }
const char* ZuvevLibraryDir() { return GetFolders().library.c_str(); }
const char* ZuvevCachesDir() { return GetFolders().caches.c_str(); }

int ZuvevUpdateNoBackupFlag(const char* path, int set)
{
    if (path == nullptr || path[0] == '\0')
        return 0;
    if (set)
    {
        const char value = '1';
        return setxattr(path, kNoBackupAttributeName, &value, 1, 0) == 0 ? 1 : 0;
    }
    if (removexattr(path, kNoBackupAttributeName) == 0 || errno == ENODATA)
        return 1;
    return 0;
}
