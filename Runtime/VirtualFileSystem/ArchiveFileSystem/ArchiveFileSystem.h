#pragma once
// The files inside archive containers, served under a path prefix (the
// folder the archive's contents appear in). Each mounted archive's entries
// are indexed by their mount point followed by their path; paths compare
// byte for byte. The player data archive is one, mounted over the data
// folder; the bundle file system keeps another.
//
// Threads: any. The maps are guarded by one mutex.

#include <map>
#include <string>
#include <unordered_map>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/IFileForwardingHandler.h"

class ArchiveStorageReader;

class ArchiveFileSystem : public IFileForwardingHandler<FileSystemHandler>
{
public:
    struct ArchiveItem
    {
        ArchiveStorageReader* reader;
        const ArchiveStorageHeader::Node* node;
    };

    // One trailing '/' of the prefix is dropped.
    explicit ArchiveFileSystem(const char* prefix);
    // Releases the readers mounted by path.
    ~ArchiveFileSystem() override;

    // Opens the archive at path and indexes its entries under mountPoint
    // (none: empty). False when it cannot be read or the path is mounted already.
    bool MountArchive(const char* path, const char* mountPoint);
    // Indexes a reader its owner keeps alive; no reference is taken.
    bool MountArchive(ArchiveStorageReader* reader);
    // Removes the reader's entries; references are left as they are.
    bool UnmountArchive(ArchiveStorageReader* reader);
    bool HasMountedArchives();

    // The path without the prefix (when it begins with it) and one leading '/'.
    std::string GetLocalPath(const char* path) const;
    // Under the mutex; false when no entry has that path.
    bool FindItemByPath(const char* path, ArchiveItem& item);

    // Read only: any other permission fails.
    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Close(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, uint64_t length) override { return false; }
    uint64_t Size(FileEntryData& entry) override;

    // Paths that begin with the prefix, followed by '/' or nothing.
    bool CanHandle(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsoluteFilePath(const char* path) override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override {}
    const char* Name() override { return "Archive"; }

    bool Parent(FileEntryData& entry, std::string& parent) override;
    // The entry's whole path.
    const char* Filename(FileEntryData& entry) override { return entry.Path(); }
    bool IsDir(FileEntryData& entry) override;
    bool IsHidden(FileEntryData& entry) override { return false; }
    bool IsSymLink(FileEntryData& entry) override { return false; }
    DateTime LastModified(FileEntryData& entry) override { return DateTime(); }
    bool IsLocked(FileEntryData& entry) override { return false; }
    bool HasFastHash(FileEntryData& entry, Hash128& hash) override { return false; }
    bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values) override { return false; }
    bool CreateAsFile(FileEntryData& entry) override { return false; }
    bool CreateAsDir(FileEntryData& entry) override { return false; }
    bool Delete(FileEntryData& entry, bool recursive) override { return false; }
    bool MoveToTrash(FileEntryData& entry) override { return false; }
    bool Target(FileEntryData& entry, FileSystemEntry& target) override { return false; }
    bool Lock(FileEntryData& entry, FileLockMode mode) override { return false; }
    bool Copy(FileEntryData& from, FileEntryData& to) override { return false; }
    ZuvevGUID GetAssetGUID(FileEntryData& entry) override { return ZuvevGUID(); }
    bool MakeLocal(FileEntryData& entry, bool flag) override { return false; }
    bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context,
                   uint32_t flags) override;
    bool Touch(FileEntryData& entry) override { return false; }
    bool Exists(FileEntryData& entry) override;

private:
    typedef std::map<std::string, ArchiveItem> ItemMap;

    void AddStorage(ArchiveStorageReader* reader);
    const ArchiveItem* FindItem(const char* path) const;

    std::string m_Prefix;
    dynamic_array<ArchiveStorageReader*> m_Readers;
    std::unordered_map<std::string, ArchiveStorageReader*> m_ArchivesByPath;
    Mutex m_Mutex;
    ItemMap m_Items;
};
