#pragma once
// What every local-disk handler shares: it claims every path, resolves
// relative paths against one process-wide current folder and names the
// application's folders.
//
// Threads: the current folder is set on the main thread during start-up and
// read by any thread afterwards.

#include <string>

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class LocalFileSystemHandler : public FileSystemHandler
{
public:
    bool CanHandle(const char*) override { return true; }
    // Not null and beginning with '/'.
    bool IsAbsoluteFilePath(const char* path) override { return path != nullptr && path[0] == '/'; }
    const char* Name() override { return "Local"; }
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData&) override {}
    // With the flag, false; else whether the entry exists.
    bool MakeLocal(FileEntryData& entry, bool flag) override;

    virtual std::string GetApplicationPath() = 0;
    virtual std::string GetApplicationFolder() = 0;
    virtual std::string GetApplicationManagedPath() = 0;
    virtual std::string GetApplicationContentsPath() = 0;
    virtual std::string GetUserAppCacheFolder() = 0;
    virtual std::string GetUserAppDataFolder() = 0;
    virtual std::string GetUserConfigFolder() = 0;
    // Always empty: failures are reported through the entry's last error.
    virtual std::string LastErrorMessage() { return std::string(); }
    virtual int LastError() { return 0; }

    std::string CurrentDirectory();
    // Returns the previous value; the new one is cut to kMaxPathLength.
    std::string SetCurrentDirectory(const char* path);

protected:
    static char s_CurrentDirectory[kMaxPathLength + 1];
    static char s_ApplicationPath[kMaxPathLength + 1];
};
