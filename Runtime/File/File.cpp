#include "Runtime/File/File.h"

#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

namespace
{
    const int kRetryAttempts = 5;
    const double kRetryDelaySeconds = 0.2;
}

File::File()
    : m_Entry(nullptr), m_Accessor(nullptr), m_Position(0)
{
}

File::~File()
{
    Close();
}

bool File::Open(const char* path, Permission permission, uint32_t autoBehavior)
{
    FileSystemEntry entry(path);
    return OpenFileSystemEntry(entry, permission, autoBehavior);
}

bool File::OpenFileSystemEntry(const FileSystemEntry& entry, Permission permission, uint32_t autoBehavior)
{
    Close();
    m_Position = 0;
    m_Entry = ZUVEV_NEW(FileEntryData, kMemResource)(entry);
    m_Accessor = ZUVEV_NEW(FileAccessor, kMemResource)();

    const int attempts = (autoBehavior & kRetryOnOpenFail) ? kRetryAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
            Thread::Sleep(kRetryDelaySeconds);
        if (m_Accessor->Open(*m_Entry, (FilePermission)permission, kFileAutoBehaviorNone))
            return true;
    }
    Close();
    return false;
}

uint64_t File::Read(uint64_t position, void* buffer, uint64_t size)
{
    if (!IsValid())
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->Read(position, size, buffer, bytesRead);
    m_Position = position + bytesRead;
    return bytesRead;
}

uint64_t File::Read(void* buffer, uint64_t size)
{
    if (!IsValid())
        return 0;
    uint64_t bytesRead = 0;
    m_Accessor->Read(size, buffer, bytesRead);
    m_Position += bytesRead;
    return bytesRead;
}

bool File::Write(const void* buffer, uint64_t size)
{
    if (!IsValid())
        return false;
    uint64_t bytesWritten = 0;
    const bool ok = m_Accessor->Write(size, buffer, bytesWritten);
    m_Position += bytesWritten;
    return ok && bytesWritten == size;
}

void File::Release()
{
    if (m_Entry != nullptr && m_Entry->m_File != nullptr && m_Entry->m_FileHandler != nullptr)
        m_Entry->m_FileHandler->Close(*m_Entry);  // a lock still held
    if (m_Accessor != nullptr)
        ZUVEV_DELETE(m_Accessor, kMemResource);
    if (m_Entry != nullptr)
        ZUVEV_DELETE(m_Entry, kMemResource);
}

bool File::Close()
{
    bool closed = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        closed = false;
        const std::string message = std::string("Closing file ") + (m_Entry != nullptr ? m_Entry->Path() : "");
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError);
    }
    Release();
    return closed;
}

// The lock is taken on the File's own entry, which keeps the locking stream
// until an unlock or Close, so an unlock finds the lock it releases.
bool File::Lock(LockMode mode, bool)
{
    if (m_Entry == nullptr || m_Entry->m_Handler == nullptr)
        return false;
    return m_Entry->m_Handler->Lock(*m_Entry, (FileLockMode)mode);
}

uint64_t File::GetFileLength()
{
    if (m_Entry == nullptr || m_Entry->m_FileHandler == nullptr)
        return 0;
    return m_Entry->m_FileHandler->Size(*m_Entry);
}

void File::SetCurrentDirectory(const char* path)
{
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->SetCurrentDirectory(path);
}

void File::CleanupClass()
{
    SetCurrentDirectory("");
}
