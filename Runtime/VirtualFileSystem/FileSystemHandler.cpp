#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <cctype>
#include <cstring>

namespace
{
    bool Unsupported(FileEntryData& entry)
    {
        entry.m_LastError = kFileSystemErrorUnsupported;
        return false;
    }

    bool EndsWithNoCase(const char* text, size_t length, const char* suffix)
    {
        const size_t suffixLength = strlen(suffix);
        return length >= suffixLength && strncasecmp(text + length - suffixLength, suffix, suffixLength) == 0;
    }
}

bool IsSkippedByEnumerationFlags(const char* name, bool isFolder, uint32_t flags)
{
    if (flags == 0)
        return false;
    const bool hidden = name[0] == '.';
    if (isFolder)
    {
        if ((flags & kFileEnumerationSkipHiddenFolders) && hidden)
            return true;
        if ((flags & kFileEnumerationSkipVisibleFolders) && !hidden)
            return true;
    }
    else
    {
        if ((flags & kFileEnumerationSkipHiddenFiles) && hidden)
            return true;
        if ((flags & kFileEnumerationSkipVisibleFiles) && !hidden)
            return true;
    }
    const size_t length = strlen(name);
    if ((flags & kFileEnumerationSkipIgnoredNames) &&
        (hidden || strcasecmp(name, "cvs") == 0 || (length > 0 && name[length - 1] == '~')))
        return true;
    if ((flags & kFileEnumerationSkipTempFiles) && !isFolder && EndsWithNoCase(name, length, ".tmp"))
        return true;
    return false;
}

bool FileSystemHandler::Parent(FileEntryData&, std::string&) { return false; }
const char* FileSystemHandler::Filename(FileEntryData&) { return nullptr; }
bool FileSystemHandler::IsHidden(FileEntryData& entry) { return Unsupported(entry); }
bool FileSystemHandler::IsSymLink(FileEntryData& entry) { return Unsupported(entry); }

DateTime FileSystemHandler::LastModified(FileEntryData& entry)
{
    Unsupported(entry);
    return DateTime();
}

bool FileSystemHandler::IsLocked(FileEntryData& entry) { return Unsupported(entry); }
bool FileSystemHandler::HasFastHash(FileEntryData&, Hash128&) { return false; }
bool FileSystemHandler::SetFlags(FileEntryData&, uint32_t, uint32_t) { return false; }
bool FileSystemHandler::CreateAsFile(FileEntryData&) { return false; }

bool FileSystemHandler::MoveToTrash(FileEntryData& entry)
{
    Delete(entry, true);
    return true;
}

bool FileSystemHandler::Target(FileEntryData& entry, FileSystemEntry&) { return Unsupported(entry); }
bool FileSystemHandler::Copy(FileEntryData& from, FileEntryData&) { return Unsupported(from); }
bool FileSystemHandler::AtomicMove(FileEntryData& from, FileEntryData&) { return Unsupported(from); }
ZuvevGUID FileSystemHandler::GetAssetGUID(FileEntryData&) { return ZuvevGUID(); }
bool FileSystemHandler::MakeLocal(FileEntryData& entry, bool) { return Unsupported(entry); }
bool FileSystemHandler::Touch(FileEntryData& entry) { return Unsupported(entry); }
