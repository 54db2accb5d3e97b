#pragma once
// The reads, writes and seeks of a handler whose open entries hold an IFile
// (in FileEntryData::m_File): each forwards to that file. Without an open file
// they answer false (with 0 bytes moved) or position 0.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

template<typename Base>
class IFileForwardingHandler : public Base
{
public:
    using Base::Base;

    bool Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = 0;
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Read(position, count, buffer, bytesRead);
    }

    bool Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = 0;
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Read(count, buffer, bytesRead);
    }

    bool Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer,
               uint64_t& bytesWritten) override
    {
        bytesWritten = 0;
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Write(position, count, buffer, bytesWritten);
    }

    bool Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten) override
    {
        bytesWritten = 0;
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Write(count, buffer, bytesWritten);
    }

    bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr && file->Seek(offset, origin);
    }

    uint64_t Position(FileEntryData& entry) override
    {
        IFile* file = OpenIFileOf(entry);
        return file != nullptr ? file->Position() : 0;
    }

protected:
    static IFile* OpenIFileOf(FileEntryData& entry) { return static_cast<IFile*>(entry.m_File); }

    // Gives the entry a file made with ZUVEV_NEW under kMemFile, with this
    // handler serving it. A file that did not open is freed and the entry
    // marked failed.
    bool AdoptOpenedFile(FileEntryData& entry, IFile* file)
    {
        if (!file->IsOpen())
        {
            ZUVEV_DELETE(file, kMemFile);
            entry.m_LastError = kFileSystemErrorFailure;
            return false;
        }
        entry.m_Handler = this;
        entry.m_FileHandler = this;
        entry.m_File = file;
        return true;
    }

    // Frees the entry's file; false when it had none.
    static bool FreeOpenedFile(FileEntryData& entry)
    {
        IFile* file = OpenIFileOf(entry);
        if (file == nullptr)
            return false;
        ZUVEV_DELETE(file, kMemFile);
        entry.m_File = nullptr;
        entry.m_LastError = kFileSystemErrorNone;
        return true;
    }
};
