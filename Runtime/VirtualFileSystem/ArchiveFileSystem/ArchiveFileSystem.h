#pragma once
// The files inside archive containers, served under a path prefix. For now a
// handler that opens no archive.

#include "Runtime/VirtualFileSystem/UnsupportedFileSystemHandler.h"

class ArchiveFileSystem : public UnsupportedFileSystemHandler
{
public:
    // prefix: the folder the archive's files appear in.
    explicit ArchiveFileSystem(const char* prefix) : UnsupportedFileSystemHandler(nullptr), m_Prefix(prefix != nullptr ? prefix : "") {}
    const char* Name() override { return "Archive"; }
    // Mounts the archive file at path under mountPoint; false when it cannot be read.
    bool MountArchive(const char* path, const char* mountPoint) { return false; }

private:
    std::string m_Prefix;
};
