#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemiPhone.h"

#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Folders/PlayerFolders.h"

std::string LocalFileSystemiPhone::GetApplicationPath() { return ZuvevApplicationDir(); }
std::string LocalFileSystemiPhone::GetApplicationFolder() { return ZuvevApplicationDir(); }
std::string LocalFileSystemiPhone::GetUserAppCacheFolder() { return ZuvevCachesDir(); }

bool LocalFileSystemiPhone::SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values)
{
    std::string buffer;
    return iphone::SetFileFlags(SystemPath(entry.m_Path, buffer), mask, values);
}
