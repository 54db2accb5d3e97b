#include "Runtime/VirtualFileSystem/FileSystemEntry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

namespace
{
    const uint64_t kCopyBufferSize = 64 * 1024;

    void LogError(const std::string& message)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError);
    }

    bool IsAtomicMoveFallbackError(int error)
    {
        return error == kFileSystemErrorDifferentDevice || error == kFileSystemErrorUnsupported;
    }

    // Copies a file between two handlers through one buffer of at most 64 KiB.
    // A read that brings no bytes ends the copy, so a file that shrinks while
    // it is copied cannot keep the loop spinning.
    bool CopyFileContents(FileSystemEntry& source, FileSystemEntry& target)
    {
        FileAccessor reader;
        FileAccessor writer;
        if (!reader.Open(source, kFilePermissionRead) || !writer.Open(target, kFilePermissionWrite))
            return false;
        const uint64_t size = reader.Size();
        if (size == 0)
            return writer.Close();

        const uint64_t bufferSize = std::min(size, kCopyBufferSize);
        void* buffer = ZUVEV_MALLOC(kMemTempAlloc, bufferSize);
        bool ok = true;
        uint64_t written = 0;
        while (ok && written < size)
        {
            uint64_t bytesRead = 0;
            uint64_t bytesWritten = 0;
            ok = reader.Read(std::min(bufferSize, size - written), buffer, bytesRead) &&
                 bytesRead > 0 && writer.Write(bytesRead, buffer, bytesWritten) && bytesWritten == bytesRead;
            written += bytesWritten;
        }
        ZUVEV_FREE(kMemTempAlloc, buffer);
        const bool closed = writer.Close();
        return ok && closed;
    }
}

void FileSystemEntry::Set(const char* path)
{
    if (m_Handler != nullptr)
        m_Handler->DestroyFileEntry(*this);
    m_Handler = nullptr;
    m_FileHandler = nullptr;
    m_File = nullptr;
    m_LastError = kFileSystemErrorNone;
    SetPathText(path);

    FileSystem* fileSystem = GetFileSystem();
    FileSystemHandler* handler = fileSystem != nullptr ? fileSystem->GetHandlerForPath(m_Path) : nullptr;
    ConvertSeparatorsToZuvev(m_Path);
    m_Handler = handler;
    m_FileHandler = handler;
    if (handler != nullptr)
        handler->InitializeFileEntry(*this);
}

const char* FileSystemEntry::Filename() const
{
    const char* slash = strrchr(m_Path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = strrchr(m_Path, '\\');
    return backslash != nullptr ? backslash + 1 : m_Path;
}

bool FileSystemEntry::Exists() { return m_Handler != nullptr && m_Handler->Exists(*this); }
bool FileSystemEntry::IsDir() { return m_Handler != nullptr && m_Handler->IsDir(*this); }
bool FileSystemEntry::CreateAsDir() { return m_Handler != nullptr && m_Handler->CreateAsDir(*this); }
bool FileSystemEntry::Delete(bool recursive) { return m_Handler != nullptr && m_Handler->Delete(*this, recursive); }
bool FileSystemEntry::IsLocked() { return m_Handler != nullptr && m_Handler->IsLocked(*this); }
uint64_t FileSystemEntry::Size() { return m_FileHandler != nullptr ? m_FileHandler->Size(*this) : 0; }

bool FileSystemEntry::SetFlags(uint32_t mask, uint32_t values)
{
    return m_Handler != nullptr && m_Handler->SetFlags(*this, mask, values);
}

bool FileSystemEntry::Lock(FileLockMode mode, FileAccessor* accessor)
{
    if (m_Handler == nullptr || !m_Handler->Lock(*this, mode))
        return false;
    if (accessor != nullptr)
    {
        accessor->Adopt(*this);
        // The accessor owns the open file now; the entry must not close it twice.
        m_File = nullptr;
    }
    return true;
}

bool FileSystemEntry::SharesHandlersWith(const FileSystemEntry& other) const
{
    return m_Handler == other.m_Handler && m_FileHandler == other.m_FileHandler;
}

bool FileSystemEntry::CopyTo(FileSystemEntry& target, uint32_t flags)
{
    if (m_Handler == nullptr || target.m_Handler == nullptr)
        return false;
    if (flags & kCopyDeleteTargetFirst)
        target.Delete(true);

    if (IsDir())
    {
        target.CreateAsDir();
        FileEntryInfoArray children(kMemDynamicArray);
        void* context = nullptr;
        m_Handler->Enumerate(m_Path, children, false, &context, kFileEnumerationAll);
        for (size_t i = 0; i < children.size(); ++i)
        {
            FileSystemEntry child(children[i].path);
            const std::string childTarget = std::string(target.m_Path) + "/" + child.Filename();
            FileSystemEntry childEntry(childTarget.c_str());
            if (!child.CopyTo(childEntry, kCopyDeleteTargetFirst))
                return false;
        }
        return true;
    }

    if ((flags & kCopyRollBack) && Exists())
        return true;
    if (SharesHandlersWith(target))
        return m_Handler->Copy(*this, target);
    return CopyFileContents(*this, target);
}

bool FileSystemEntry::Move(FileSystemEntry& target, uint32_t flags)
{
    if (m_Handler == nullptr || target.m_Handler == nullptr)
        return false;
    if (SharesHandlersWith(target))
    {
        if (m_Handler->AtomicMove(*this, target))
            return true;
        if (!IsAtomicMoveFallbackError(m_LastError))
            return false;
    }
    else
    {
        m_LastError = kFileSystemErrorDifferentDevice;
    }

    FileSystemEntry backup;
    bool hasBackup = false;
    if ((flags & 3) == kMoveReplaceTarget && target.Exists())
    {
        backup.Set(AppendPathNameExtension(target.m_Path, "bak").c_str());
        if (!backup.SharesHandlersWith(target))
        {
            target.m_LastError = kFileSystemErrorDifferentDevice;
            return false;
        }
        if (!target.m_Handler->AtomicMove(target, backup))
            return false;
        hasBackup = true;
        backup.SetFlags(11, 3);
    }

    if (MoveByCopying(target, flags))
    {
        if (hasBackup && !backup.Delete(true))
            LogError(Format("Unable to delete backup after file move operation from '%s' to '%s'.", m_Path, target.m_Path));
        return true;
    }

    if (hasBackup)
    {
        bool restored = false;
        if (backup.SharesHandlersWith(target))
            restored = backup.m_Handler->AtomicMove(backup, target);
        else
            backup.m_LastError = kFileSystemErrorDifferentDevice;
        if (!restored)
            LogError(Format("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'",
                            m_Path, target.m_Path, backup.m_Path));
    }
    return false;
}

bool FileSystemEntry::MoveByCopying(FileSystemEntry& target, uint32_t flags)
{
    const std::string cleanupMessage =
        Format("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", m_Path, target.m_Path);
    if (!CopyTo(target, flags))
    {
        if (!target.Delete(true))
            LogError(cleanupMessage);
        return false;
    }

    if (!IsDir())
    {
        if (Delete(false))
            return true;
        if (!target.Delete(false))
            LogError(cleanupMessage);
        return false;
    }

    FileSystemEntry moved(AppendPathNameExtension(m_Path, "tmp").c_str());
    FileSystemEntry* toDelete = this;
    if (!moved.SharesHandlersWith(*this))
    {
        m_LastError = kFileSystemErrorDifferentDevice;
    }
    else if (m_Handler->AtomicMove(*this, moved))
    {
        toDelete = &moved;
    }
    else if (!IsAtomicMoveFallbackError(m_LastError))
    {
        if (!target.Delete(true))
            LogError(cleanupMessage);
        return false;
    }

    if (toDelete->Delete(true))
        return true;
    if (!target.CopyTo(*this, kCopyRollBack))
        LogError(Format("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'",
                        m_Path, target.m_Path, target.m_Path));
    return false;
}
