#pragma once
// The player's persistent manager: its path table maps path names to file
// indices without regard to case, and remembers each path as first passed
// (the form used to open the file). A file index is never taken back.
//
// Threads: as PersistentManager; the table operations run under its main lock.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(int options, unsigned cacheCount);

    int InsertFileIdentifierInternal(const FileIdentifier& identifier, bool create) override;
    int InsertPathNameInternal(const std::string& path, bool create) override;
    std::string PathIDToPathNameInternal(int fileIndex) override;
    FileIdentifier PathIDToFileIdentifierInternal(int fileIndex) override;

private:
    std::map<std::string, int> m_PathToIndex;  // keyed by the lower-cased path
    std::vector<std::string> m_IndexToPath;
};

// Start-up: the global manager (options 0, two cache blocks per file).
void InitPathNamePersistentManager();
// Shutdown: destroys the global manager, then the asynchronous read manager.
void CleanupPersistentManager();
