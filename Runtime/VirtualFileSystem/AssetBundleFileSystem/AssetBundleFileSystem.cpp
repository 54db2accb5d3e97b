#include "Runtime/VirtualFileSystem/AssetBundleFileSystem/AssetBundleFileSystem.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemHandler.h"

namespace
{
    const char* const kAssetBundleRootPath = "archive:/";
    const int kUnsupportedError = 15;

    AssetBundleFileSystem* s_AssetBundleFileSystem = nullptr;

    void DestroyAssetBundleFileSystem(void*)
    {
        delete_internal(s_AssetBundleFileSystem, kMemFile);
        s_AssetBundleFileSystem = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_Cleanup(nullptr, &DestroyAssetBundleFileSystem);
}

AssetBundleFileSystem::AssetBundleFileSystem()
    : m_RootPath(kAssetBundleRootPath)
    , m_ArchiveFileSystem(nullptr)
    , m_Mounted(false)
{
}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    if (m_Mounted && GetFileSystem() != nullptr)
        GetFileSystem()->UnmountHandler(this);
    delete_internal(m_ArchiveFileSystem, kMemFile);
}

bool AssetBundleFileSystem::AddArchive(ArchiveStorageReader* reader)
{
    MountToGlobalFileSystem();
    if (m_ArchiveFileSystem == nullptr)
        m_ArchiveFileSystem = new (kMemFile, 16, __FILE__, __LINE__) ArchiveFileSystem(m_RootPath.c_str());
    const bool mounted = m_ArchiveFileSystem->MountArchive(reader);
    if (!mounted)
        TryUnmountFromGlobalFileSystem();
    return mounted;
}

void AssetBundleFileSystem::RemoveArchive(ArchiveStorageReader* reader)
{
    if (m_ArchiveFileSystem == nullptr)
        return;
    m_ArchiveFileSystem->UnmountArchive(reader);
    TryUnmountFromGlobalFileSystem();
}

void AssetBundleFileSystem::MountToGlobalFileSystem()
{
    if (m_Mounted || GetFileSystem() == nullptr)
        return;
    GetFileSystem()->MountHandler(this);
    m_Mounted = true;
}

void AssetBundleFileSystem::TryUnmountFromGlobalFileSystem()
{
    if (!m_Mounted || m_ArchiveFileSystem == nullptr || m_ArchiveFileSystem->HasMountedArchives())
        return;
    if (GetFileSystem() != nullptr)
        GetFileSystem()->UnmountHandler(this);
    m_Mounted = false;
}

bool AssetBundleFileSystem::CanHandle(const char* path)
{
    return std::strncmp(path, m_RootPath.c_str(), m_RootPath.size()) == 0;
}

std::string AssetBundleFileSystem::ToAbsolute(const char* path)
{
    if (IsAbsoluteFilePath(path))
        return path;
    return AppendPathName(m_RootPath, path);
}

void AssetBundleFileSystem::InitializeFileEntry(FileEntryData& entry)
{
    if (m_ArchiveFileSystem != nullptr)
        m_ArchiveFileSystem->InitializeFileEntry(entry);
    else if (GetFileSystem() != nullptr)
        GetFileSystem()->LocalFileSystem()->InitializeFileEntry(entry);
}

bool AssetBundleFileSystem::Lock(FileEntryData& entry, FileLockMode)
{
    entry.m_LastError = kUnsupportedError;
    return false;
}

AssetBundleFileSystem& GetAssetBundleFileSystem()
{
    if (s_AssetBundleFileSystem == nullptr)
        s_AssetBundleFileSystem = new (kMemFile, 16, __FILE__, __LINE__) AssetBundleFileSystem();
    return *s_AssetBundleFileSystem;
}
