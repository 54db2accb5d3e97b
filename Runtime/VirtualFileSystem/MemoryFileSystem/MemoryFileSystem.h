#pragma once
// Named memory files and folders served under a mount point ("mem:/"). A
// path's key is the path after the mount point with its letters A-Z in lower
// case, so two paths that differ only in that case name the same file.
//
// Threads: any. The node map and node states are guarded by one mutex; reads
// and writes of an open memory file go to its data without it.

#include <map>
#include <string>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/IFileForwardingHandler.h"

class MemoryFileData;

class MemoryFileSystem : public IFileForwardingHandler<FileSystemHandler>
{
public:
    // One trailing '/' of the mount point is dropped ("mem:/" is kept as "mem:").
    explicit MemoryFileSystem(const char* mountPoint);
    ~MemoryFileSystem() override;

    // A file opens for reading unless it is open for writing; for writing
    // while readers are open. Permission write truncates, append moves to the end.
    bool Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior) override;
    bool Close(FileEntryData& entry) override;
    bool SetLength(FileEntryData& entry, uint64_t length) override;
    uint64_t Size(FileEntryData& entry) override;

    // Paths that begin with the mount point.
    bool CanHandle(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsoluteFilePath(const char* path) override;
    void InitializeFileEntry(FileEntryData& entry) override;
    void DestroyFileEntry(FileEntryData& entry) override {}
    const char* Name() override { return "Memory"; }

    bool Parent(FileEntryData& entry, std::string& parent) override;
    const char* Filename(FileEntryData& entry) override;
    bool IsDir(FileEntryData& entry) override;
    bool IsHidden(FileEntryData& entry) override { return false; }
    bool IsSymLink(FileEntryData& entry) override { return false; }
    DateTime LastModified(FileEntryData& entry) override;
    bool IsLocked(FileEntryData& entry) override;
    bool HasFastHash(FileEntryData& entry, Hash128& hash) override { return false; }
    bool SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values) override { return false; }
    bool CreateAsFile(FileEntryData& entry) override;
    bool CreateAsDir(FileEntryData& entry) override;
    // A folder with children is deleted only when recursive.
    bool Delete(FileEntryData& entry, bool recursive) override;
    bool MoveToTrash(FileEntryData& entry) override { return false; }
    bool Target(FileEntryData& entry, FileSystemEntry& target) override { return false; }
    bool Lock(FileEntryData& entry, FileLockMode mode) override;
    bool Copy(FileEntryData& from, FileEntryData& to) override { return false; }
    // Files only: the target takes over the source's data.
    bool AtomicMove(FileEntryData& from, FileEntryData& to) override;
    ZuvevGUID GetAssetGUID(FileEntryData& entry) override { return ZuvevGUID(); }
    bool MakeLocal(FileEntryData& entry, bool flag) override { return false; }
    bool Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context,
                   uint32_t flags) override;
    bool Touch(FileEntryData& entry) override;
    bool Exists(FileEntryData& entry) override;

private:
    enum NodeState
    {
        kNodeOpenForReading = 1,
        kNodeOpenForWriting = 2,
        kNodeIdle = 8,
    };
    struct Node
    {
        MemoryFileData* data = nullptr;  // null for a folder
        DateTime lastModified;
        uint32_t state = kNodeIdle;
    };
    typedef std::map<std::string, Node> NodeMap;

    std::string Key(const char* path) const;
    Node* FindNode(const char* path);
    void ReleaseNodeData(Node& node);

    std::string m_Prefix;
    NodeMap m_Nodes;
    Mutex m_Mutex;
};
