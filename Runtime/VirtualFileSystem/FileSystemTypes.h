#pragma once
// The small value types passed through every file-system interface.

#include <cstdint>

// Paths use '/' and hold at most this many characters; longer input is cut.
enum { kMaxPathLength = 1039 };

enum FilePermission
{
    kFilePermissionRead = 0,
    kFilePermissionWrite = 1,      // create or truncate
    kFilePermissionReadWrite = 2,  // open an existing file, else create one
    kFilePermissionAppend = 3,     // create if missing, position at the end
};

// Handed to a handler's Open; no handler looks at it (File retries on its own).
enum FileAutoBehavior
{
    kFileAutoBehaviorNone = 0,
};

enum FileOrigin
{
    kFileOriginBegin = 1,
    kFileOriginCurrent = 2,
    kFileOriginEnd = 3,
};

// The values of the POSIX flock operations.
enum FileLockMode
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockUnlock = 8,
};

// Bits; 0 keeps every entry. A hidden name begins with '.'.
enum FileEnumerationFlag
{
    kFileEnumerationAll = 0,
    kFileEnumerationSkipHiddenFiles = 2,
    kFileEnumerationSkipHiddenFolders = 4,
    kFileEnumerationSkipVisibleFiles = 8,
    kFileEnumerationSkipVisibleFolders = 0x10,
    kFileEnumerationSkipIgnoredNames = 0x20,  // ".*", "cvs" in any case, "*~"
    kFileEnumerationSkipTempFiles = 0x40,     // files ending in ".tmp" in any case
};

enum FileSystemCopyMoveFlags
{
    kCopyMoveNone = 0,
    kCopyDeleteTargetFirst = 1,  // delete the target, recursively, before copying
    kMoveReplaceTarget = 2,      // replace an existing target, keeping a backup until the move succeeded
    kCopyRollBack = 4,           // the roll-back copy of a failed move
};

// The last error an operation left in its entry.
enum FileSystemError
{
    kFileSystemErrorNone = 0,
    kFileSystemErrorNotFound = 1,
    kFileSystemErrorAccessDenied = 9,
    kFileSystemErrorDifferentDevice = 10,  // an atomic move is impossible
    kFileSystemErrorFailure = 14,
    kFileSystemErrorUnsupported = 15,
};

// Whether an enumerated entry is dropped under the given flags.
bool IsSkippedByEnumerationFlags(const char* name, bool isFolder, uint32_t flags);
