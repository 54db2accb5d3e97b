#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Utilities/Word.h"

PathNamePersistentManager::PathNamePersistentManager(int options, unsigned cacheCount)
    : PersistentManager(options, cacheCount)
{
}

int PathNamePersistentManager::InsertFileIdentifierInternal(const FileIdentifier& identifier, bool create)
{
    return InsertPathNameInternal(identifier.pathName, create);
}

int PathNamePersistentManager::InsertPathNameInternal(const std::string& path, bool create)
{
    const std::string key = ToLower(path);
    std::map<std::string, int>::const_iterator found = m_PathToIndex.find(key);
    if (found != m_PathToIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int fileIndex = (int)m_IndexToPath.size();
    m_PathToIndex.insert(std::make_pair(key, fileIndex));
    m_IndexToPath.push_back(path);
    AddStream();
    return fileIndex;
}

std::string PathNamePersistentManager::PathIDToPathNameInternal(int fileIndex)
{
    if (fileIndex < 0 || (size_t)fileIndex >= m_IndexToPath.size())
        return std::string();
    return m_IndexToPath[(size_t)fileIndex];
}

FileIdentifier PathNamePersistentManager::PathIDToFileIdentifierInternal(int fileIndex)
{
    FileIdentifier identifier;
    identifier.pathName = PathIDToPathNameInternal(fileIndex);
    return identifier;
}

void InitPathNamePersistentManager()
{
    ZUVEV_NEW(PathNamePersistentManager, kMemManager)(0, 2);
}

void CleanupPersistentManager()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    ZUVEV_DELETE(manager, kMemManager);
    CleanupAsyncReadManager();
}
