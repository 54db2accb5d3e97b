#include "Runtime/File/DirectoryUtility.h"

#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/ZuvevGUID.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

bool CreateDirectoryRecursive(std::string_view path)
{
    const std::string folder(path);
    if (folder.empty() || IsDirectoryCreated(folder))
        return true;

    // The parent of a single relative component is the current folder, which
    // exists. Each step shortens the path, so the recursion ends.
    const std::string parent = DeleteLastPathNameComponent(folder);
    if (!parent.empty() && !IsDirectoryCreated(parent) && !CreateDirectoryRecursive(parent))
        return false;
    if (IsFileCreated(folder))
        return false;
    return CreateDirectory(folder);
}

std::string CreateUniqueTempDirectory(std::string_view basePath, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        ZuvevGUID guid;
        guid.Init();
        std::string candidate(basePath);
        candidate += GUIDToString(guid);

        FileSystemEntry entry(PathToAbsolutePath(candidate).c_str());
        if (entry.Exists())
        {
            DebugStringToFile(Format("Temporary cache directory '%s' exists", candidate.c_str()).c_str(), 0,
                              __FILE__, __LINE__, kScriptingWarning);
            continue;
        }
        if (!entry.CreateAsDir())
        {
            DebugStringToFile(Format("Failed to create temporary cache directory '%s'", candidate.c_str()).c_str(), 0,
                              __FILE__, __LINE__, kScriptingWarning);
            continue;
        }
        return candidate;
    }
    return std::string();
}
