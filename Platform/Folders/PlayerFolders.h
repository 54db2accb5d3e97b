#pragma once
// The player layer's view of the shell folders: the persistent data folder and
// the file flags the engine may set on a path. Any thread.

#include <cstdint>
#include <string>

namespace systeminfo
{
    // The application's documents folder (empty when the shell reports none).
    std::string GetPersistentDataPath();
}

namespace iphone
{
    // With bit 0 or bit 3 in the mask, marks the path as excluded from backups
    // when the values hold either bit and clears the mark otherwise; returns
    // whether the shell succeeded. Any other mask succeeds without doing anything.
    bool SetFileFlags(const char* path, uint32_t mask, uint32_t values);
}
