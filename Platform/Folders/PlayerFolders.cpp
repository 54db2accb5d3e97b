#include "Platform/Folders/PlayerFolders.h"

#include "Platform/Folders/PlatformFolders.h"

namespace
{
    const uint32_t kNoBackupBits = (1u << 0) | (1u << 3);
}

std::string systeminfo::GetPersistentDataPath()
{
    return ZuvevDocumentsDir();
}

bool iphone::SetFileFlags(const char* path, uint32_t mask, uint32_t values)
{
    if ((mask & kNoBackupBits) == 0)
        return true;
    return ZuvevUpdateNoBackupFlag(path, (values & kNoBackupBits) != 0 ? 1 : 0) > 0;
}
