#pragma once
// The handler of "archive:/" paths: the files inside loaded asset bundles.
// It is in the global handler chain only while at least one bundle archive is
// mounted, and hands every entry to the archive file system that serves the
// mounted archives (an entry never stays with this handler).
//
// Threads: adding and removing archives on the main thread; entries are made
// and read on any thread (the archive file system locks itself).

#include <string>

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class ArchiveFileSystem;
class ArchiveStorageReader;

class AssetBundleFileSystem : public FileSystemHandler
{
public:
    AssetBundleFileSystem();
    ~AssetBundleFileSystem() override;

    // Mounts the handler when needed and the reader's entries under the
    // reader's mount point (the caller keeps the reader alive until it is
    // removed). A later archive with the same entry paths replaces them.
    bool AddArchive(ArchiveStorageReader* reader);
    // Unmounts the reader; the handler leaves the chain with the last archive.
    void RemoveArchive(ArchiveStorageReader* reader);
    bool IsMounted() const { return m_Mounted; }

    bool Open(FileEntryData&, FilePermission, FileAutoBehavior) override { return false; }
    bool Read(FileEntryData&, uint64_t, uint64_t, void*, uint64_t&) override { return false; }
    bool Read(FileEntryData&, uint64_t, void*, uint64_t&) override { return false; }
    bool Write(FileEntryData&, uint64_t, uint64_t, const void*, uint64_t&) override { return false; }
    bool Write(FileEntryData&, uint64_t, const void*, uint64_t&) override { return false; }
    bool Close(FileEntryData&) override { return false; }
    bool Seek(FileEntryData&, int64_t, FileOrigin) override { return false; }
    uint64_t Position(FileEntryData&) override { return 0; }
    bool SetLength(FileEntryData&, uint64_t) override { return false; }
    uint64_t Size(FileEntryData&) override { return 0; }

    bool CanHandle(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsoluteFilePath(const char* path) override { return CanHandle(path); }
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData&) override {}
    const char* Name() override { return "ArchiveRedirect"; }
    bool IsDir(FileEntryData&) override { return false; }
    bool CreateAsDir(FileEntryData&) override { return false; }
    bool Delete(FileEntryData&, bool) override { return false; }
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Enumerate(const char*, FileEntryInfoArray&, bool, void**, uint32_t) override { return false; }
    bool Exists(FileEntryData&) override { return false; }

private:
    void MountToGlobalFileSystem();
    void TryUnmountFromGlobalFileSystem();

    std::string m_RootPath;
    ArchiveFileSystem* m_ArchiveFileSystem;  // owned; made by the first AddArchive
    bool m_Mounted;
};

// The one handler, made on first use.
AssetBundleFileSystem& GetAssetBundleFileSystem();
