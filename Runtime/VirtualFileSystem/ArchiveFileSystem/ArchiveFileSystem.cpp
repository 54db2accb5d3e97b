#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReadFile.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"

namespace
{
    ArchiveReadFile* FileOf(FileEntryData& entry)
    {
        return static_cast<ArchiveReadFile*>(entry.m_File);
    }
}

ArchiveFileSystem::ArchiveFileSystem(const char* prefix)
    : m_Prefix(prefix != nullptr ? prefix : "")
    , m_Readers(kMemDynamicArray)
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    for (auto& archive : m_ArchivesByPath)
        archive.second->Release(kMemFile);
}

bool ArchiveFileSystem::MountArchive(const char* path, const char* mountPoint)
{
    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    if (reader->Initialize(path) != 0)
    {
        reader->Release(kMemFile);
        return false;
    }
    reader->SetMountPoint(mountPoint != nullptr ? mountPoint : "");
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_ArchivesByPath.emplace(path, reader).second)
        {
            reader->MakeStorageUnused();
            reader->Release(kMemFile);
            return false;
        }
        AddStorage(reader);
    }
    reader->MakeStorageUnused();
    return true;
}

bool ArchiveFileSystem::MountArchive(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    AddStorage(reader);
    return true;
}

void ArchiveFileSystem::AddStorage(ArchiveStorageReader* reader)
{
    m_Readers.push_back(reader);
    if (!reader->IsDirectoryKnown())
        return;
    for (const ArchiveStorageHeader::Node& node : reader->GetDirectoryInfo().nodes)
        m_Items[reader->GetMountPoint() + node.path] = ArchiveItem{ reader, &node };
}

bool ArchiveFileSystem::UnmountArchive(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    if (reader->IsDirectoryKnown())
    {
        for (const ArchiveStorageHeader::Node& node : reader->GetDirectoryInfo().nodes)
        {
            ItemMap::iterator found = m_Items.find(reader->GetMountPoint() + node.path);
            if (found != m_Items.end() && found->second.reader == reader)
                m_Items.erase(found);
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_Readers.size(); ++i)
        if (m_Readers[i] != reader)
            m_Readers[kept++] = m_Readers[i];
    m_Readers.resize_uninitialized(kept);
    return true;
}

bool ArchiveFileSystem::HasMountedArchives()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Readers.empty();
}

std::string ArchiveFileSystem::GetLocalPath(const char* path) const
{
    const char* local = path;
    if (strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0)
        local += m_Prefix.size();
    if (*local == '/')
        ++local;
    return local;
}

const ArchiveFileSystem::ArchiveItem* ArchiveFileSystem::FindItem(const char* path) const
{
    ItemMap::const_iterator found = m_Items.find(GetLocalPath(path));
    return found != m_Items.end() ? &found->second : nullptr;
}

bool ArchiveFileSystem::FindItemByPath(const char* path, ArchiveItem& item)
{
    Mutex::AutoLock lock(m_Mutex);
    const ArchiveItem* found = FindItem(path);
    if (found == nullptr)
        return false;
    item = *found;
    return true;
}

bool ArchiveFileSystem::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    if (permission != kFilePermissionRead)
        return false;
    ArchiveReadFile* file = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        const ArchiveItem* item = FindItem(entry.Path());
        if (item == nullptr)
            return false;
        file = ZUVEV_NEW(ArchiveReadFile, kMemFile)(item->reader, item->node);
    }
    return AdoptOpenedFile(entry, file);
}

bool ArchiveFileSystem::Close(FileEntryData& entry)
{
    return FreeOpenedFile(entry);
}

uint64_t ArchiveFileSystem::Size(FileEntryData& entry)
{
    if (FileOf(entry) != nullptr)
        return FileOf(entry)->Size();
    Mutex::AutoLock lock(m_Mutex);
    const ArchiveItem* item = FindItem(entry.Path());
    return item != nullptr ? item->node->size : 0;
}

bool ArchiveFileSystem::CanHandle(const char* path)
{
    // Only at the start, and only a whole folder name: "/data" is no prefix
    // of "/database".
    if (path == nullptr || strncmp(path, m_Prefix.c_str(), m_Prefix.size()) != 0)
        return false;
    const char next = path[m_Prefix.size()];
    return next == '\0' || next == '/' || m_Prefix.empty() || m_Prefix.back() == ':';
}

std::string ArchiveFileSystem::ToAbsolute(const char* path)
{
    return AppendPathName(m_Prefix, path != nullptr ? path : "");
}

bool ArchiveFileSystem::IsAbsoluteFilePath(const char* path)
{
    return path != nullptr && strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void ArchiveFileSystem::InitializeFileEntry(FileEntryData& entry)
{
    entry.m_Handler = this;
    entry.m_FileHandler = this;
}

bool ArchiveFileSystem::Parent(FileEntryData& entry, std::string& parent)
{
    parent = DeleteLastPathNameComponent(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    return FindItem(parent.c_str()) != nullptr;
}

bool ArchiveFileSystem::IsDir(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const ArchiveItem* item = FindItem(entry.Path());
    return item != nullptr && (item->node->flags & ArchiveStorageHeader::kNodeDirectory) != 0;
}

bool ArchiveFileSystem::Exists(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindItem(entry.Path()) != nullptr;
}

bool ArchiveFileSystem::Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void**,
                                  uint32_t flags)
{
    std::string local = GetLocalPath(path);
    if (!local.empty() && local.back() == '/')
        local.pop_back();
    const bool absolute = IsAbsoluteFilePath(path);
    Mutex::AutoLock lock(m_Mutex);
    ItemMap::const_iterator it = m_Items.begin();
    if (!local.empty())
    {
        it = m_Items.find(local);
        if (it == m_Items.end())
            return false;
        ++it;
    }
    for (; it != m_Items.end() && it->first.compare(0, local.size(), local) == 0; ++it)
    {
        const std::string& key = it->first;
        if (!recursive)
        {
            const size_t from = local.empty() ? 0 : local.size() + 1;
            if (from <= key.size() && key.find('/', from) != std::string::npos)
                continue;
        }
        FileEntryInfo* info = results.push_back();
        if (info == nullptr)
            return false;
        const std::string full = absolute ? m_Prefix + "/" + key : key;
        const size_t length = full.size() < (size_t)kMaxPathLength ? full.size() : (size_t)kMaxPathLength;
        memcpy(info->path, full.data(), length);
        info->path[length] = '\0';
        info->lastModified = DateTime();
        info->isFolder = (it->second.node->flags & ArchiveStorageHeader::kNodeDirectory) != 0;
        info->isSymbolicLink = false;
        info->isHidden = false;
        const char* slash = strrchr(info->path, '/');
        if (IsSkippedByEnumerationFlags(slash != nullptr ? slash + 1 : info->path, info->isFolder, flags))
            results.pop_back();
    }
    return true;
}
