#include "PlatformDependent/iPhonePlayer/AssetCatalogFileSystemHandler.h"

#include <cstring>

#include "Platform/DataAssets/PlatformDataAssets.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"

const char* const kAssetCatalogMountPoint = "res:";

std::string StripMountPoint(const char* path, const char* mountPoint)
{
    while (*path != '\0' && *mountPoint != '\0' && *path == *mountPoint)
        ++path, ++mountPoint;
    while (*path == '/')
        ++path;
    return path;
}

std::unique_ptr<PlatformDataAsset> OpenDataAssetFromAssetCatalog(const std::string& name)
{
    if (!PlatformDataAssetsAvailable())
    {
        printf_console("Asset catalog file system is since iOS9 (path: \"%s\")\n", name.c_str());
        return nullptr;
    }
    return PlatformOpenDataAsset(name);
}

namespace
{
    // A data asset is valid when it exists and has data.
    bool DataAssetIsValid(const std::unique_ptr<PlatformDataAsset>& asset)
    {
        return asset != nullptr && asset->Length() > 0;
    }
}

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* mountPoint)
    : m_MountPoint(mountPoint != nullptr ? mountPoint : kAssetCatalogMountPoint)
{
}

AssetCatalogFileSystemHandler::~AssetCatalogFileSystemHandler() {}

bool AssetCatalogFileSystemHandler::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior)
{
    if (permission != kFilePermissionRead)
        return false;
    std::unique_ptr<PlatformDataAsset> asset = OpenDataAssetFromAssetCatalog(StripMountPoint(entry.Path(), m_MountPoint.c_str()));
    if (!DataAssetIsValid(asset))
        return false;
    if (entry.m_FileHandler == this)
        delete FileOf(entry);  // a file left open by an earlier Open
    AssetCatalogFile* file = new AssetCatalogFile();
    file->bytes = asset->Data();
    file->length = asset->Length();
    file->asset = std::move(asset);
    entry.m_File = file;
    entry.m_Handler = this;
    entry.m_FileHandler = this;
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(AssetCatalogFile* file, uint64_t offset, uint64_t count, void* buffer,
                                           uint64_t& bytesRead)
{
    if (file == nullptr || file->length == 0)
        return false;
    uint64_t copied = 0;
    if (offset <= file->length)
    {
        copied = count < file->length - offset ? count : file->length - offset;
        if (copied > 0)
            memcpy(buffer, file->bytes + offset, copied);
    }
    bytesRead = copied;
    file->position = offset + copied;
    return true;
}

bool AssetCatalogFileSystemHandler::Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer,
                                         uint64_t& bytesRead)
{
    return ReadAt(FileOf(entry), position, count, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead)
{
    AssetCatalogFile* file = FileOf(entry);
    return ReadAt(file, file != nullptr ? file->position : 0, count, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::Write(FileEntryData&, uint64_t, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Write(FileEntryData&, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Close(FileEntryData& entry)
{
    AssetCatalogFile* file = FileOf(entry);
    if (file == nullptr)
        return false;
    delete file;
    entry.m_File = nullptr;
    entry.m_LastError = kFileSystemErrorNone;
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileEntryData& entry, int64_t offset, FileOrigin origin)
{
    AssetCatalogFile* file = FileOf(entry);
    if (file == nullptr || file->length == 0)
        return false;
    // Signed arithmetic in 128 bits: no offset wraps around into the asset.
    __int128 target;
    switch (origin)
    {
        case kFileOriginBegin: target = offset; break;
        case kFileOriginCurrent: target = static_cast<__int128>(file->position) + offset; break;
        case kFileOriginEnd: target = static_cast<__int128>(file->length) - offset; break;
        default:
            file->position = 0;
            return true;
    }
    if (target < 0 || target > static_cast<__int128>(file->length))
        return false;
    file->position = static_cast<uint64_t>(target);
    return true;
}

uint64_t AssetCatalogFileSystemHandler::Position(FileEntryData& entry)
{
    AssetCatalogFile* file = FileOf(entry);
    return file != nullptr ? file->position : 0;
}

bool AssetCatalogFileSystemHandler::SetLength(FileEntryData&, uint64_t)
{
    return false;
}

uint64_t AssetCatalogFileSystemHandler::Size(FileEntryData& entry)
{
    if (AssetCatalogFile* file = FileOf(entry))
        return file->length;
    std::unique_ptr<PlatformDataAsset> asset = OpenDataAssetFromAssetCatalog(StripMountPoint(entry.Path(), m_MountPoint.c_str()));
    return DataAssetIsValid(asset) ? asset->Length() : 0;
}

bool AssetCatalogFileSystemHandler::CanHandle(const char* path)
{
    return strncmp(path, m_MountPoint.c_str(), m_MountPoint.size()) == 0;
}

std::string AssetCatalogFileSystemHandler::ToAbsolute(const char* path)
{
    return AppendPathName(m_MountPoint, path);
}

bool AssetCatalogFileSystemHandler::IsAbsoluteFilePath(const char* path)
{
    return CanHandle(path);
}

void AssetCatalogFileSystemHandler::InitializeFileEntry(FileEntryData& entry)
{
    entry.m_Handler = this;
    entry.m_FileHandler = this;
}

void AssetCatalogFileSystemHandler::DestroyFileEntry(FileEntryData& entry)
{
    if (entry.m_FileHandler != this)
        return;
    delete FileOf(entry);
    entry.m_File = nullptr;
}

bool AssetCatalogFileSystemHandler::Exists(FileEntryData& entry)
{
    return DataAssetIsValid(OpenDataAssetFromAssetCatalog(StripMountPoint(entry.Path(), m_MountPoint.c_str())));
}
