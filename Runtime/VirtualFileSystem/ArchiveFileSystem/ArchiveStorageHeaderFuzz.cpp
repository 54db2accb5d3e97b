// libFuzzer target: the archive header, block table and directory readers on
// arbitrary bytes, through the archive reader as a downloaded archive meets
// them (an entry over memory). Any crash, hang or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageHeader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFile.h"

// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);

    // The readers one by one, as a converter parses a header.
    {
        FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemTempAlloc, kFilePermissionRead, bytes.data(),
                                                                  bytes.size(), false);
        FileAccessor file;
        if (file.Open(entry, kFilePermissionRead))
        {
            ArchiveStorageHeader::Header header;
            ArchiveStorageHeader::BlocksInfo blocks;
            ArchiveStorageHeader::DirectoryInfo directory;
            if (ArchiveStorageHeader::ReadHeaderSignature(file, header) == 0)
            {
                if (ArchiveStorageHeader::CanReadAll(header))
                    ArchiveStorageHeader::ReadAll(file, header, blocks, directory);
                else if (ArchiveStorageHeader::CanReadHeaderAndBlocksInfo(header))
                    ArchiveStorageHeader::ReadHeaderAndBlocksInfo(file, header, blocks);
                else if (ArchiveStorageHeader::ReadHeader(file, header) == 0 &&
                         ArchiveStorageHeader::GetBlocksInfoOffset(header) >= 0 &&
                         file.Seek(ArchiveStorageHeader::GetBlocksInfoOffset(header), kFileOriginBegin) &&
                         ArchiveStorageHeader::ReadBlocksInfo(file, header, blocks) == 0)
                    ArchiveStorageHeader::ReadDirectoryInfo(file, header, blocks, directory);
            }
        }
    }

    // The whole reader: decompressed tables, directory checks and, for legacy
    // streams, the directory found at the start of the data.
    ArchiveStorageReader* reader = ZUVEV_NEW(ArchiveStorageReader, kMemFile)();
    FileSystemEntry entry = MemoryFile::CreateFileSystemEntry(kMemFile, kFilePermissionRead, bytes.data(),
                                                              bytes.size(), false);
    if (reader->Initialize(entry) == 0)
    {
        // Only a legacy stream's directory lies in its data; its one streamed
        // block decodes in bounded windows.
        if (!reader->IsDirectoryKnown())
        {
            uint8_t start[4096];
            uint64_t read = 0;
            reader->Read(0, sizeof(start), start, read);
        }
        reader->MakeStorageUnused();
    }
    reader->Release(kMemFile);
    return 0;
}
