#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <mutex>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/HandlerChain.h"
#include "Runtime/VirtualFileSystem/LocalFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

const char* const kMemoryFileSystemMountPoint = "mem:/";
const char* const kPlayerDataBundleFilename = "data.rodov3i";

namespace
{
    FileSystem* gFileSystem = nullptr;
}

FileSystem* GetFileSystem()
{
    return gFileSystem;
}

void FileSystem::Start()
{
    if (gFileSystem == nullptr)
        gFileSystem = ZUVEV_NEW(FileSystem, kMemFile)();
}

void FileSystem::Shutdown()
{
    if (gFileSystem != nullptr)
        ZUVEV_DELETE(gFileSystem, kMemFile);
}

FileSystem::FileSystem()
    : m_Root(nullptr)
    , m_MountedHandlers(kMemFile)
    , m_LocalHandler(ZUVEV_NEW(LocalFileSystemiPhone, kMemFile)())
    , m_DataArchive(nullptr)
    , m_Chain(nullptr)
    , m_MemoryFileSystem(ZUVEV_NEW(MemoryFileSystem, kMemFile)(kMemoryFileSystemMountPoint))
    , m_MemoryMountCount(0)
{
    m_Root = m_LocalHandler;
}

FileSystem::~FileSystem()
{
    ZUVEV_DELETE(m_MemoryFileSystem, kMemFile);
    if (m_DataArchive != nullptr)
        ZUVEV_DELETE(m_DataArchive, kMemFile);
    if (m_Chain != nullptr)
        ZUVEV_DELETE(m_Chain, kMemFile);
    ZUVEV_DELETE(m_LocalHandler, kMemFile);
}

FileSystemHandler* FileSystem::GetHandlerForPath(const char* path)
{
    std::shared_lock<std::shared_mutex> lock(m_HandlersLock);
    for (size_t i = m_MountedHandlers.size(); i > 0; --i)
        if (m_MountedHandlers[i - 1]->CanHandle(path))
            return m_MountedHandlers[i - 1];
    return m_Root;
}

FileSystemHandler* FileSystem::RootHandler()
{
    std::shared_lock<std::shared_mutex> lock(m_HandlersLock);
    return m_Root;
}

void FileSystem::MountHandler(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    std::unique_lock<std::shared_mutex> lock(m_HandlersLock);
    m_MountedHandlers.push_back(handler);
}

void FileSystem::UnmountHandler(FileSystemHandler* handler)
{
    std::unique_lock<std::shared_mutex> lock(m_HandlersLock);
    size_t kept = 0;
    for (size_t i = 0; i < m_MountedHandlers.size(); ++i)
        if (m_MountedHandlers[i] != handler)
            m_MountedHandlers[kept++] = m_MountedHandlers[i];
    m_MountedHandlers.resize_uninitialized(kept);
}

MemoryFileSystem* FileSystem::MountMemoryFileSystem()
{
    Mutex::AutoLock lock(m_Mutex);
    if (++m_MemoryMountCount == 1)
        MountHandler(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

int FileSystem::MemoryFileSystemMountCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_MemoryMountCount;
}

void FileSystem::MountDataFolderFileSystem(const char* dataFolder, const char* archivePath)
{
    FileSystemEntry archive(archivePath);
    if (archive.m_Handler == nullptr || !archive.Exists())
        return;
    if (m_DataArchive != nullptr)
    {
        printf_console("Player data archive is already mounted!");
        return;
    }

    ArchiveFileSystem* archiveHandler = ZUVEV_NEW(ArchiveFileSystem, kMemFile)(dataFolder);
    if (!archiveHandler->MountArchive(archivePath, ""))
    {
        printf_console("Failed to install Player data archive: %s!", archivePath);
        ZUVEV_DELETE(archiveHandler, kMemFile);
        return;
    }

    HandlerChain* chain = ZUVEV_NEW(HandlerChain, kMemFile)();
    chain->PushHandler(m_LocalHandler);
    chain->PushHandler(archiveHandler);
    std::unique_lock<std::shared_mutex> lock(m_HandlersLock);
    m_DataArchive = archiveHandler;
    m_Chain = chain;
    m_Root = chain;
}

std::string FileSystem::ToAbsolute(const char* path)
{
    if (IsAbsoluteFilePath(path))
        return path;
    return m_LocalHandler->ToAbsolute(path);
}

bool FileSystem::IsAbsoluteFilePath(const char* path)
{
    {
        std::shared_lock<std::shared_mutex> lock(m_HandlersLock);
        for (size_t i = m_MountedHandlers.size(); i > 0; --i)
            if (m_MountedHandlers[i - 1]->IsAbsoluteFilePath(path))
                return true;
    }
    return m_LocalHandler->IsAbsoluteFilePath(path);
}

std::string FileSystem::CurrentDirectory()
{
    return m_LocalHandler->CurrentDirectory();
}

std::string FileSystem::SetCurrentDirectory(const char* path)
{
    return m_LocalHandler->SetCurrentDirectory(path);
}

std::string FileSystem::LastErrorMessage()
{
    return m_LocalHandler->LastErrorMessage();
}

bool FileSystem::Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, uint32_t flags)
{
    FileSystemHandler* handler = GetHandlerForPath(path);
    if (handler == nullptr)
        return false;
    FileEntryData entry;
    entry.SetPathText(path);
    handler->InitializeFileEntry(entry);
    void* context = nullptr;
    return entry.m_Handler->Enumerate(path, results, recursive, &context, flags);
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return entry.Delete(recursive);
}
