#pragma once
// Files held in memory, served under a mount point ("mem:/"). For now a
// handler that claims its mount point and holds no files.

#include "Runtime/VirtualFileSystem/UnsupportedFileSystemHandler.h"

class MemoryFileSystem : public UnsupportedFileSystemHandler
{
public:
    explicit MemoryFileSystem(const char* mountPoint) : UnsupportedFileSystemHandler(mountPoint) {}
    const char* Name() override { return "Memory"; }
};
