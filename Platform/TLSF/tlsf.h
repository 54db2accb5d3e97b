#pragma once
// A two-level segregated-fit block manager over one caller-owned memory block:
// constant-time allocation and release inside that block. Not thread-safe: the
// caller locks. The pool heap allocator runs one of these inside each pool.

#include <cstddef>

typedef void* tlsf_t;

// Manages the whole block [mem, mem + bytes); null when the block is too small.
tlsf_t tlsf_create(void* mem, size_t bytes);
// Forgets the heap; the memory stays the caller's.
void tlsf_destroy(tlsf_t tlsf);

// A block of at least size bytes aligned to align (a power of two), or null.
void* tlsf_memalign(tlsf_t tlsf, size_t align, size_t size);
// Resizes inside the same heap; null leaves the old block untouched.
void* tlsf_realloc_align(tlsf_t tlsf, void* ptr, size_t align, size_t size);
// A null pointer is ignored.
void tlsf_free(tlsf_t tlsf, void* ptr);
// The usable size of a block from this kit (0 for null).
size_t tlsf_block_size(void* ptr);

typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);
// Visits every block, used and free, in address order.
void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user);
// 0 when the heap's structures are consistent, else the number of faults found.
int tlsf_check_heap(tlsf_t tlsf);
