#pragma once
// The local handler the file system creates: POSIX files, with the
// application and caches folders the shell reports and the backup-exclusion
// flag of the player layer.

#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemPosix.h"

class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    std::string GetApplicationPath() override;
    std::string GetApplicationFolder() override;
    std::string GetUserAppCacheFolder() override;
    // Bits 0 and 3 of the mask set or clear the excluded-from-backup mark.
    bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values) override;
};
