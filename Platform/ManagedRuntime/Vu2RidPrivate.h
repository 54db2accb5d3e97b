#pragma once
// Shared inside the runtime only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

// A thread's own free lists of small objects, refilled a block at a time so
// that allocating takes no lock. The record is uncollectable, so the
// collector scans it: every cached object stays reachable and is never handed
// out twice. Scanned objects are chained through their first word (the
// class word, overwritten when the object is handed out); pointer-free
// objects are not scanned, so a chain through them would be invisible and
// they are held in an array instead.
struct Vu2RidAllocCache
{
    static constexpr size_t kGranuleBytes = 16;   // the collector's allocation granule
    static constexpr size_t kClassCount = 17;     // size classes 1..16 granules; 0 unused
    static constexpr size_t kMaxBytes = (kClassCount - 1) * kGranuleBytes;
    static constexpr uint32_t kAtomicCapacity = 256;
    void* scanned[kClassCount];
    uint32_t atomicCount[kClassCount];
    void* atomic[kClassCount][kAtomicCapacity];
};

// The calling thread's cache; null until its first allocation after the
// collector started. A plain thread-local so reading it costs one load.
extern __thread Vu2RidAllocCache* t_Vu2RidAllocCache;

namespace Vu2Rid
{
    // Class word (the word at byte 0 of an object) to class record.
    void InsertClassWord(const void* word, Vu2RidClass* klass);
    Vu2RidClass* LookupClassWord(const void* word);

    // Every registered class, in registration order (the caller holds no lock;
    // registration happens at start-up).
    const std::vector<Vu2RidClass*>& AllClasses();
    bool IsRuntimeInitialised();

    bool IsReferenceType(const Vu2RidType* type);
    int32_t FieldSize(const Vu2RidType* type);
    // Whether instances hold no managed reference, so the collector need not scan them.
    bool IsPointerFree(Vu2RidClass* klass);

    // Collector.
    void StartCollector();
    void StartFinalizerThread();
    void StopFinalizerThread();
    // Zeroed memory; scanned unless pointerFree. The common case, a small
    // object from the thread's cache, is inline and takes no lock.
    void* AllocateSlow(size_t size, bool pointerFree);
    inline void* Allocate(size_t size, bool pointerFree)
    {
        Vu2RidAllocCache* cache = t_Vu2RidAllocCache;
        if (__builtin_expect(cache != nullptr && size - 1 < Vu2RidAllocCache::kMaxBytes, 1))
        {
            size_t sizeClass = (size + Vu2RidAllocCache::kGranuleBytes - 1) / Vu2RidAllocCache::kGranuleBytes;
            if (!pointerFree)
            {
                void* memory = cache->scanned[sizeClass];
                if (__builtin_expect(memory != nullptr, 1))
                {
                    // The rest of the object is already zero; only the link word is not.
                    void* next = *static_cast<void**>(memory);
                    cache->scanned[sizeClass] = next;
                    *static_cast<void**>(memory) = nullptr;
                    // The next allocation writes there soon.
                    __builtin_prefetch(next, 1);
                    return memory;
                }
            }
            else
            {
                uint32_t count = cache->atomicCount[sizeClass];
                if (__builtin_expect(count != 0, 1))
                {
                    void** slot = &cache->atomic[sizeClass][count - 1];
                    void* memory = *slot;
                    *slot = nullptr;
                    cache->atomicCount[sizeClass] = count - 1;
                    memset(memory, 0, size);
                    return memory;
                }
            }
        }
        return AllocateSlow(size, pointerFree);
    }
    void* AllocateUncollectable(size_t size);
    void RegisterForFinalization(Vu2RidObject* object);

    void RegisterCorlib();
    Vu2RidObject* NewObjectOfClass(Vu2RidClass* klass);
    [[noreturn]] void RaiseByName(const char* nameSpace, const char* name, const char* message);
}
