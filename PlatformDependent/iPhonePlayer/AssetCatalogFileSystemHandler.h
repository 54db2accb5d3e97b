#pragma once
// The read-only file system of the application's data assets: a handler for
// every path that begins with its mount point ("res:"), where "res:" and a
// name open the data asset of that name. An open file holds the whole asset
// in memory; reads and seeks are served from there. Writing, deleting,
// creating folders and listing are refused.
//
// Names with a ".." segment, a leading "/" (after the mount point's slashes
// are skipped, so "res:/a" is "a") or a NUL name no asset.
//
// Threads: no lock of its own; each entry is used by one caller at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class PlatformDataAsset;

extern const char* const kAssetCatalogMountPoint;  // "res:"

// The data-asset name of a path: past the longest common prefix of path and
// mount point, then past every "/".
std::string StripMountPoint(const char* path, const char* mountPoint);

// The asset of that name, or null. Without the catalog it prints
// "Asset catalog file system is since iOS9 (path: "<name>")" on each call.
std::unique_ptr<PlatformDataAsset> OpenDataAssetFromAssetCatalog(const std::string& name);

// One open data asset.
struct AssetCatalogFile
{
    std::unique_ptr<PlatformDataAsset> asset;
    const uint8_t* bytes = nullptr;
    uint64_t length = 0;
    uint64_t position = 0;
};

class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    explicit AssetCatalogFileSystemHandler(const char* mountPoint = kAssetCatalogMountPoint);
    ~AssetCatalogFileSystemHandler() override;

    // Read permission only.
    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    // Both reads succeed at and past the end with 0 bytes copied, moving the
    // position to the offset asked.
    bool Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Close(FileEntryData& entry) override;
    // Origin 1 from the start, 2 from the position, 3 backward from the end;
    // any other origin goes to 0. A target outside the asset fails.
    bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) override;
    uint64_t Position(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    // Of an unopened path, the asset is opened just to tell its length.
    uint64_t Size(FileEntryData& entry) override;

    bool CanHandle(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsoluteFilePath(const char* path) override;
    void InitializeFileEntry(FileEntryData& entry) override;
    // Frees a file the entry still holds open.
    void DestroyFileEntry(FileEntryData& entry) override;
    const char* Name() override { return "AssetCatalog"; }

    bool IsDir(FileEntryData& entry) override { return false; }
    bool CreateAsDir(FileEntryData& entry) override { return false; }
    bool Delete(FileEntryData& entry, bool recursive) override { return false; }
    bool Lock(FileEntryData& entry, FileLockMode mode) override { return true; }
    bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context,
                   uint32_t flags) override { return false; }
    bool Exists(FileEntryData& entry) override;

private:
    static AssetCatalogFile* FileOf(FileEntryData& entry) { return static_cast<AssetCatalogFile*>(entry.m_File); }
    // Copies from the open file at offset and moves its position past the copy.
    static bool ReadAt(AssetCatalogFile* file, uint64_t offset, uint64_t count, void* buffer, uint64_t& bytesRead);

    std::string m_MountPoint;
};
