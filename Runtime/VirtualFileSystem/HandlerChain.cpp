#include "Runtime/VirtualFileSystem/HandlerChain.h"

#include <cstring>

// Asks the members, last pushed first, until one answers true.
#define CHAIN_ANY(call)                                            \
    for (size_t i = m_Handlers.size(); i > 0; --i)                 \
        if (m_Handlers[i - 1]->call)                               \
            return true;                                           \
    return false

bool HandlerChain::Open(FileEntryData& entry, FilePermission permission, FileAutoBehavior behavior)
{
    CHAIN_ANY(Open(entry, permission, behavior));
}

bool HandlerChain::Read(FileEntryData&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool HandlerChain::Read(FileEntryData&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool HandlerChain::Write(FileEntryData&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool HandlerChain::Write(FileEntryData&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool HandlerChain::Close(FileEntryData&) { return true; }
bool HandlerChain::Seek(FileEntryData&, int64_t, FileOrigin) { return false; }
uint64_t HandlerChain::Position(FileEntryData&) { return 0; }
bool HandlerChain::SetLength(FileEntryData&, uint64_t) { return false; }

uint64_t HandlerChain::Size(FileEntryData& entry)
{
    FileSystemHandler* holder = FirstHolding(entry);
    return holder != nullptr ? holder->Size(entry) : 0;
}

bool HandlerChain::CanHandle(const char* path) { CHAIN_ANY(CanHandle(path)); }

std::string HandlerChain::ToAbsolute(const char* path)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        std::string absolute = m_Handlers[i - 1]->ToAbsolute(path);
        if (absolute != path)
            return absolute;
    }
    return path;
}

bool HandlerChain::IsAbsoluteFilePath(const char* path) { CHAIN_ANY(IsAbsoluteFilePath(path)); }

void HandlerChain::InitializeFileEntry(FileEntryData& entry)
{
    entry.m_Handler = this;
    entry.m_FileHandler = this;
}

void HandlerChain::DestroyFileEntry(FileEntryData&) {}

bool HandlerChain::Parent(FileEntryData& entry, std::string& parent) { CHAIN_ANY(Parent(entry, parent)); }

const char* HandlerChain::Filename(FileEntryData& entry)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
        if (const char* name = m_Handlers[i - 1]->Filename(entry))
            return name;
    return nullptr;
}

FileSystemHandler* HandlerChain::FirstHolding(FileEntryData& entry)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
        if (m_Handlers[i - 1]->Exists(entry))
            return m_Handlers[i - 1];
    return nullptr;
}

bool HandlerChain::IsDir(FileEntryData& entry)
{
    FileSystemHandler* holder = FirstHolding(entry);
    return holder != nullptr && holder->IsDir(entry);
}

bool HandlerChain::IsHidden(FileEntryData& entry)
{
    FileSystemHandler* holder = FirstHolding(entry);
    return holder != nullptr && holder->IsHidden(entry);
}

bool HandlerChain::IsSymLink(FileEntryData& entry)
{
    FileSystemHandler* holder = FirstHolding(entry);
    return holder != nullptr && holder->IsSymLink(entry);
}

DateTime HandlerChain::LastModified(FileEntryData& entry)
{
    FileSystemHandler* holder = FirstHolding(entry);
    return holder != nullptr ? holder->LastModified(entry) : DateTime();
}

bool HandlerChain::IsLocked(FileEntryData& entry) { CHAIN_ANY(IsLocked(entry)); }
bool HandlerChain::HasFastHash(FileEntryData& entry, Hash128& hash) { CHAIN_ANY(HasFastHash(entry, hash)); }
bool HandlerChain::SetFlags(FileEntryData& entry, uint32_t mask, uint32_t values) { CHAIN_ANY(SetFlags(entry, mask, values)); }
bool HandlerChain::CreateAsFile(FileEntryData& entry) { CHAIN_ANY(CreateAsFile(entry)); }
bool HandlerChain::CreateAsDir(FileEntryData& entry) { CHAIN_ANY(CreateAsDir(entry)); }
bool HandlerChain::Delete(FileEntryData& entry, bool recursive) { CHAIN_ANY(Delete(entry, recursive)); }
bool HandlerChain::MoveToTrash(FileEntryData& entry) { return Delete(entry, true); }
bool HandlerChain::Target(FileEntryData& entry, FileSystemEntry& target) { CHAIN_ANY(Target(entry, target)); }
bool HandlerChain::Lock(FileEntryData& entry, FileLockMode mode) { CHAIN_ANY(Lock(entry, mode)); }
bool HandlerChain::Copy(FileEntryData& from, FileEntryData& to) { CHAIN_ANY(Copy(from, to)); }
bool HandlerChain::AtomicMove(FileEntryData& from, FileEntryData& to) { CHAIN_ANY(AtomicMove(from, to)); }

ZuvevGUID HandlerChain::GetAssetGUID(FileEntryData& entry)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        const ZuvevGUID guid = m_Handlers[i - 1]->GetAssetGUID(entry);
        if (guid != ZuvevGUID())
            return guid;
    }
    return ZuvevGUID();
}

bool HandlerChain::MakeLocal(FileEntryData& entry, bool flag) { CHAIN_ANY(MakeLocal(entry, flag)); }

bool HandlerChain::Enumerate(const char* path, FileEntryInfoArray& results, bool recursive, void** context, uint32_t flags)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
        m_Handlers[i - 1]->Enumerate(path, results, recursive, context, flags);
    return false;
}

bool HandlerChain::Touch(FileEntryData&) { return false; }
bool HandlerChain::Exists(FileEntryData& entry) { CHAIN_ANY(Exists(entry)); }
