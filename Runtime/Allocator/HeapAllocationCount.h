#pragma once
// Allocations and reallocations the calling thread asked of the memory
// manager's lasting allocators since it started (the temporary labels'
// scratch not counted), for tests and benchmarks that pin that some work
// allocates nothing. A plain thread-local count: one increment per request.

#include <cstdint>

extern __thread uint64_t t_HeapAllocationCount __attribute__((tls_model("initial-exec")));
inline uint64_t GetHeapAllocationCountOnThisThread() { return t_HeapAllocationCount; }
