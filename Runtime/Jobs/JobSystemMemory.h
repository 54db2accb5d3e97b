#pragma once
// The one place where the lock-free containers, the job queues and the message
// loop allocate. It forwards to the memory manager and counts the calls, so
// tests can show that warm pools make scheduling allocation-free.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryMacros.h"

// 16-byte aligned unless a larger alignment is given. Null when out of memory.
void* JobSystemAllocate(size_t size, MemLabelIdentifier label, int align = kDefaultMemoryAlignment);
void JobSystemFree(void* ptr, MemLabelIdentifier label);

// Allocations made through JobSystemAllocate since process start (any thread).
uint64_t GetJobSystemAllocationCount();
