#pragma once
// The one virtual file system: which handler serves a path. Mounted handlers
// are asked last-mounted first; every path no one claims goes to the root
// handler (the local handler, or a chain of the player data archive over the
// local handler once that archive is mounted).
//
// Threads: mounting, unmounting and the root change on the main thread while
// any thread resolves paths; a reader-writer lock keeps a lookup from seeing
// them half changed. A handler must stay alive while entries it serves exist.

#include <shared_mutex>
#include <string>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class ArchiveFileSystem;
class HandlerChain;
class LocalFileSystemHandler;
class MemoryFileSystem;

extern const char* const kMemoryFileSystemMountPoint;  // "mem:/"
extern const char* const kPlayerDataBundleFilename;    // "data.rodov3i"

class FileSystem
{
public:
    // Use Start and Shutdown; one instance lives in the global.
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Creates the global file system (root: the local handler). Main thread.
    static void Start();
    // Destroys the memory file system, the data archive handler, the chain and
    // the local handler, in that order, and clears the global.
    static void Shutdown();

    FileSystemHandler* GetHandlerForPath(const char* path);
    // A null handler is ignored. The file system does not own mounted handlers.
    void MountHandler(FileSystemHandler* handler);
    // Removes every occurrence.
    void UnmountHandler(FileSystemHandler* handler);
    // Counts the calls; only the first mounts the memory file system.
    MemoryFileSystem* MountMemoryFileSystem();
    int MemoryFileSystemMountCount();
    // Mounts the archive at archivePath over dataFolder: afterwards the archive
    // answers first and the local handler serves what it does not hold. A
    // missing archive changes nothing; a second mount only prints.
    void MountDataFolderFileSystem(const char* dataFolder, const char* archivePath);

    std::string ToAbsolute(const char* path);
    bool IsAbsoluteFilePath(const char* path);
    std::string CurrentDirectory();
    // Returns the previous current folder.
    std::string SetCurrentDirectory(const char* path);
    std::string LastErrorMessage();
    LocalFileSystemHandler* LocalFileSystem() { return m_LocalHandler; }
    FileSystemHandler* RootHandler();

    bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, uint32_t flags);
    bool Delete(const char* path, bool recursive);

private:
    std::shared_mutex m_HandlersLock;  // guards m_Root and m_MountedHandlers
    FileSystemHandler* m_Root;
    dynamic_array<FileSystemHandler*> m_MountedHandlers;
    LocalFileSystemHandler* m_LocalHandler;
    ArchiveFileSystem* m_DataArchive;
    HandlerChain* m_Chain;
    MemoryFileSystem* m_MemoryFileSystem;
    Mutex m_Mutex;  // guards m_MemoryMountCount
    int m_MemoryMountCount;
};

// The global file system, or null outside Start/Shutdown.
FileSystem* GetFileSystem();
