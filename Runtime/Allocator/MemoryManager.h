#pragma once
// (Stand-in until the memory manager lands: the per-thread hooks only.)

#include <cstddef>

class MemoryManager
{
public:
    // Called on every engine thread at its start and end (block size 0: the default).
    void ThreadInitialize(size_t tempBlockSize = 0);
    void ThreadCleanup();
};

MemoryManager& GetMemoryManager();
