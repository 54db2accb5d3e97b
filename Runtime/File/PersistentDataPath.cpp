#include "Runtime/File/PersistentDataPath.h"

#include "Platform/Folders/PlayerFolders.h"
#include "Runtime/File/DirectoryUtility.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

std::string GetDefaultApplicationIdentifierForCache()
{
    return "Shared";
}

std::string GetPersistentDataPathApplicationSpecific()
{
    const std::string base = systeminfo::GetPersistentDataPath();
    if (base.empty())
        return std::string();
    const std::string folder = AppendPathName(base, "");
    if (IsDirectoryCreated(folder))
        return folder;
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}
