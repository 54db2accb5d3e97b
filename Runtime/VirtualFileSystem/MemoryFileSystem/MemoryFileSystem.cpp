#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

namespace
{
    MemoryFile* FileOf(FileEntryData& entry)
    {
        return static_cast<MemoryFile*>(entry.m_File);
    }

    bool StartsWith(const std::string& text, const std::string& prefix)
    {
        return text.compare(0, prefix.size(), prefix) == 0;
    }
}

MemoryFileSystem::MemoryFileSystem(const char* mountPoint)
    : m_Prefix(mountPoint != nullptr ? mountPoint : "")
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    m_Nodes[std::string()] = Node();  // the root folder
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (NodeMap::value_type& node : m_Nodes)
        ReleaseNodeData(node.second);
}

std::string MemoryFileSystem::Key(const char* path) const
{
    // The prefix counts only at the start: a path that merely contains it
    // elsewhere is not a memory path.
    std::string key = SkipPathPrefix(path, m_Prefix.c_str(), m_Prefix.size(), true);
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return key;
}

MemoryFileSystem::Node* MemoryFileSystem::FindNode(const char* path)
{
    NodeMap::iterator found = m_Nodes.find(Key(path));
    return found != m_Nodes.end() ? &found->second : nullptr;
}

void MemoryFileSystem::ReleaseNodeData(Node& node)
{
    if (node.data != nullptr)
        node.data->Release(kMemFile);
    node.data = nullptr;
}

bool MemoryFileSystem::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior)
{
    if ((unsigned)permission > kFilePermissionAppend)
        return false;
    MemoryFile* file = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (permission == kFilePermissionRead)
        {
            Node* node = FindNode(entry.Path());
            if (node == nullptr || (node->data != nullptr && node->state == kNodeOpenForWriting))
                return false;
            node->state = kNodeOpenForReading;
            file = ZUVEV_NEW(MemoryFile, kMemFile)(kMemFile, node->data, permission);
        }
        else
        {
            const std::string key = Key(entry.Path());
            NodeMap::iterator found = m_Nodes.find(key);
            if (found == m_Nodes.end())
            {
                found = m_Nodes.emplace(key, Node()).first;
                found->second.data = ZUVEV_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
            }
            Node& node = found->second;
            if (node.data == nullptr || node.state == kNodeOpenForWriting)
                return false;
            node.state = kNodeOpenForWriting;
            file = ZUVEV_NEW(MemoryFile, kMemFile)(kMemFile, node.data, permission);
            if (permission == kFilePermissionWrite)
                file->SetLength(0);
            else if (permission == kFilePermissionAppend && !file->Seek(0, kFileOriginEnd))
                file->Close();
        }
    }
    return AdoptOpenedFile(entry, file);
}

bool MemoryFileSystem::Close(FileEntryData& entry)
{
    if (!FreeOpenedFile(entry))
        return false;
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.Path());
    // The node holds one reference; more means another memory file is open.
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->state = kNodeIdle;
    return true;
}

bool MemoryFileSystem::SetLength(FileEntryData& entry, uint64_t length)
{
    return FileOf(entry) != nullptr && FileOf(entry)->SetLength(length);
}

uint64_t MemoryFileSystem::Size(FileEntryData& entry)
{
    if (FileOf(entry) != nullptr)
        return FileOf(entry)->Size();
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.Path());
    return node != nullptr && node->data != nullptr ? node->data->Size() : 0;
}

bool MemoryFileSystem::CanHandle(const char* path)
{
    return path != nullptr && !m_Prefix.empty() && strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

std::string MemoryFileSystem::ToAbsolute(const char* path)
{
    return AppendPathName(m_Prefix, path != nullptr ? path : "");
}

bool MemoryFileSystem::IsAbsoluteFilePath(const char* path)
{
    return CanHandle(path);
}

void MemoryFileSystem::InitializeFileEntry(FileEntryData& entry)
{
    entry.m_Handler = this;
    entry.m_FileHandler = this;
}

bool MemoryFileSystem::Parent(FileEntryData& entry, std::string& parent)
{
    parent = DeleteLastPathNameComponent(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(parent.c_str()) != nullptr;
}

const char* MemoryFileSystem::Filename(FileEntryData& entry)
{
    const char* path = entry.Path();
    const char* slash = strrchr(path, '/');
    if (slash == nullptr)
        slash = strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

bool MemoryFileSystem::IsDir(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.Path());
    return node != nullptr && node->data == nullptr;
}

DateTime MemoryFileSystem::LastModified(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.Path());
    return node != nullptr ? node->lastModified : DateTime();
}

bool MemoryFileSystem::IsLocked(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.Path());
    return node != nullptr && node->data != nullptr && node->state == kNodeOpenForWriting;
}

bool MemoryFileSystem::CreateAsFile(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    const std::string key = Key(entry.Path());
    if (m_Nodes.count(key) != 0)
        return false;
    Node& node = m_Nodes[key];
    node.data = ZUVEV_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
    return true;
}

bool MemoryFileSystem::CreateAsDir(FileEntryData& entry)
{
    const std::string path = StandardizePathName(entry.Path());
    Mutex::AutoLock lock(m_Mutex);
    const std::string key = Key(path.c_str());
    if (m_Nodes.count(key) != 0)
        return false;
    m_Nodes[key] = Node();
    return true;
}

bool MemoryFileSystem::Delete(FileEntryData& entry, bool recursive)
{
    const std::string key = Key(entry.Path());
    if (key.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator found = m_Nodes.find(key);
    if (found == m_Nodes.end())
        return false;
    if (found->second.data != nullptr)
    {
        ReleaseNodeData(found->second);
        m_Nodes.erase(found);
        return true;
    }
    // Children follow the folder in key order; a sibling whose key merely
    // begins with the folder's key is not below it.
    const std::string below = key + "/";
    const NodeMap::iterator child = m_Nodes.lower_bound(below);
    NodeMap::iterator end = child;
    while (end != m_Nodes.end() && StartsWith(end->first, below))
        ++end;
    if (child != end && !recursive)
        return false;
    for (NodeMap::iterator it = child; it != end; ++it)
        ReleaseNodeData(it->second);
    m_Nodes.erase(child, end);
    m_Nodes.erase(found);
    return true;
}

bool MemoryFileSystem::AtomicMove(FileEntryData& from, FileEntryData& to)
{
    const std::string fromKey = Key(from.Path());
    if (fromKey.empty())
        return false;
    const std::string toKey = Key(to.Path());
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator source = m_Nodes.find(fromKey);
    if (source == m_Nodes.end() || source->second.data == nullptr || fromKey == toKey)
        return false;
    NodeMap::iterator target = m_Nodes.find(toKey);
    if (target != m_Nodes.end())
    {
        if (target->second.data == nullptr || target->second.state == kNodeOpenForWriting)
            return false;
        ReleaseNodeData(target->second);
    }
    else
    {
        target = m_Nodes.emplace(toKey, Node()).first;
    }
    target->second.data = source->second.data;
    source->second.data = nullptr;
    m_Nodes.erase(source);
    return true;
}

bool MemoryFileSystem::Lock(FileEntryData&, FileLockMode)
{
    Mutex::AutoLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::Touch(FileEntryData&)
{
    Mutex::AutoLock lock(m_Mutex);
    return false;
}

bool MemoryFileSystem::Exists(FileEntryData& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(entry.Path()) != nullptr;
}

bool MemoryFileSystem::Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void**,
                                 uint32_t flags)
{
    const std::string folder = Key(path);
    const bool absolute = IsAbsoluteFilePath(path);
    Mutex::AutoLock lock(m_Mutex);
    NodeMap::iterator it = m_Nodes.find(folder);
    if (it == m_Nodes.end())
        return false;
    for (++it; it != m_Nodes.end() && StartsWith(it->first, folder); ++it)
    {
        const std::string& key = it->first;
        if (!recursive)
        {
            const size_t from = folder.empty() ? 0 : folder.size() + 1;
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
        info->lastModified = it->second.lastModified;
        info->isFolder = it->second.data == nullptr;
        info->isSymbolicLink = false;
        info->isHidden = false;
        const char* slash = strrchr(info->path, '/');
        if (IsSkippedByEnumerationFlags(slash != nullptr ? slash + 1 : info->path, info->isFolder, flags))
            results.pop_back();
    }
    return true;
}
