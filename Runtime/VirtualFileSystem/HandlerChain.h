#pragma once
// A handler made of handlers: each operation asks the members from the last
// pushed to the first. The player data archive is pushed after the local
// handler, so the archive answers first and the loose data folder serves the
// rest. A member that opens a file puts itself into the entry, so reads,
// writes and the close of that entry go straight to it.
//
// Members are not owned. Push them before the chain is published as root.

#include <vector>

#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

class HandlerChain : public FileSystemHandler
{
public:
    void PushHandler(FileSystemHandler* handler) { m_Handlers.push_back(handler); }

    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    // The chain serves no open file of its own: reads, writes, seeks and
    // lengths give 0 or false, a close gives true.
    bool Read(FileEntryData& entry, uint64_t position, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntryData& entry, uint64_t count, void* buffer, uint64_t& bytesRead) override;
    bool Write(FileEntryData& entry, uint64_t position, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Write(FileEntryData& entry, uint64_t count, const void* buffer, uint64_t& bytesWritten) override;
    bool Close(FileEntryData& entry) override;
    bool Seek(FileEntryData& entry, int64_t offset, FileOrigin origin) override;
    uint64_t Position(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    uint64_t Size(FileEntryData& entry) override;

    bool CanHandle(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsoluteFilePath(const char* path) override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override;
    const char* Name() override { return "Chain"; }
    bool Parent(FileEntryData& entry, std::string& parent) override;
    const char* Filename(FileEntryData& entry) override;
    bool IsDir(FileEntryData& entry) override;
    bool IsHidden(FileEntryData& entry) override;
    bool IsSymLink(FileEntryData& entry) override;
    DateTime LastModified(FileEntryData& entry) override;
    bool IsLocked(FileEntryData& entry) override;
    bool HasFastHash(FileEntryData& entry, Hash128& hash) override;
    bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values) override;
    bool CreateAsFile(FileEntryData& entry) override;
    bool CreateAsDir(FileEntryData& entry) override;
    bool Delete(FileEntryData& entry, bool recursive) override;
    bool MoveToTrash(FileEntryData& entry) override;
    bool Target(FileEntryData& entry, FileSystemEntry& target) override;
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(FileEntryData& from, FileEntryData& to) override;
    bool AtomicMove(FileEntryData& from, FileEntryData& to) override;
    ZuvevGUID GetAssetGUID(FileEntryData& entry) override;
    bool MakeLocal(FileEntryData& entry, bool flag) override;
    // Every member enumerates into the same array; the result is false.
    bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context,
                   uint32_t flags) override;
    bool Touch(FileEntryData& entry) override;
    bool Exists(FileEntryData& entry) override;

private:
    // The first member (last pushed first) whose Exists is true, or null.
    FileSystemHandler* FirstHolding(FileEntryData& entry);

    std::vector<FileSystemHandler*> m_Handlers;
};
