#pragma once
// Shared inside the runtime only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"

// A thread's own free lists of small objects, refilled a block at a time so
// that allocating takes no lock. The record is uncollectable, so the
// collector scans it: every cached object stays reachable and is never handed
// out twice. Scanned objects are chained through their first word (the
// class word, overwritten when the object is handed out); pointer-free
// objects are not scanned, so a chain through them would be invisible and
// they are held in an array instead. Cached objects are zero but for the
// link word.
struct Vu2RidAllocCache
{
    static constexpr size_t kGranuleBytes = 16;   // the collector's allocation granule
    static constexpr size_t kClassCount = 17;     // size classes 1..16 granules; 0 unused
    static constexpr size_t kMaxBytes = (kClassCount - 1) * kGranuleBytes;
    static constexpr uint32_t kAtomicCapacity = 256;
    // The collector keeps interior pointers, so it reserves the last byte of
    // each of its objects (a pointer one past the end must not hold the next
    // object) and does not scan the word holding it: a scanned object of n
    // bytes needs an object of n + 1, or its last word, a reference, is
    // invisible to the collector.
    static constexpr size_t kScannedExtraBytes = 1;
    void* scanned[kClassCount];
    uint32_t atomicCount[kClassCount];
    void* atomic[kClassCount][kAtomicCapacity];
};

// The calling thread's cache; null until its first allocation after the
// collector started. A plain thread-local so reading it costs one load.
extern __thread Vu2RidAllocCache* t_Vu2RidAllocCache;
// Managed allocations of the calling thread (vu2rid_gc_allocation_count).
extern __thread uint64_t t_Vu2RidAllocationCount;

// Flag of Vu2RidClass::cachedAllocation beside the size class.
constexpr uint32_t kVu2RidCachedPointerFree = 0x100;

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
    // True for the call that started it: the collector registered the calling thread.
    bool StartCollector();
    void StartFinalizerThread();
    void StopFinalizerThread();
    // vu2rid_shutdown's last step: every pending finalizer, then every
    // registered one, on the calling thread.
    void RunAllFinalizers();
    bool IsThreadSanitizerMode();
    // Raises AppDomain.CurrentDomain.UnhandledException on the calling thread
    // for an exception nothing caught; a throwing handler is logged.
    void ReportUnhandledException(Vu2RidException* exception);
    // Zeroed memory; scanned unless pointerFree. The common case, a small
    // object from the thread's cache, is inline and takes no lock.
    void* AllocateSlow(size_t size, bool pointerFree);
    // Pointer-free memory the caller fills completely before anyone sees it:
    // as Allocate(size, true), but a block too large for the thread's cache
    // is not cleared first. Null when out of memory.
    void* AllocatePointerFreeForFill(size_t size);

    // Size class of the thread caches for an object of size bytes, 0 for none.
    inline size_t CacheSizeClass(size_t size, bool pointerFree)
    {
        if (!pointerFree && size != 0)
            size += Vu2RidAllocCache::kScannedExtraBytes;
        return size - 1 < Vu2RidAllocCache::kMaxBytes
                   ? (size + Vu2RidAllocCache::kGranuleBytes - 1) / Vu2RidAllocCache::kGranuleBytes
                   : 0;
    }

    // An object of the size class from the thread's cache with firstWord at
    // byte 0 and zero elsewhere, or null when the cache is empty. Cached
    // objects are zero already, but for the link word of scanned ones.
    inline void* TakeCached(Vu2RidAllocCache* cache, size_t sizeClass, bool pointerFree, const void* firstWord)
    {
        void* memory;
        if (!pointerFree)
        {
            memory = cache->scanned[sizeClass];
            if (__builtin_expect(memory == nullptr, 0))
                return nullptr;
            cache->scanned[sizeClass] = *static_cast<void**>(memory);
        }
        else
        {
            uint32_t count = cache->atomicCount[sizeClass];
            if (__builtin_expect(count == 0, 0))
                return nullptr;
            void** slot = &cache->atomic[sizeClass][count - 1];
            memory = *slot;
            *slot = nullptr;
            cache->atomicCount[sizeClass] = count - 1;
        }
        memcpy(memory, &firstWord, sizeof(void*));
        ++t_Vu2RidAllocationCount;
        return memory;
    }

    inline void* Allocate(size_t size, bool pointerFree)
    {
        Vu2RidAllocCache* cache = t_Vu2RidAllocCache;
        size_t sizeClass = CacheSizeClass(size, pointerFree);
        if (__builtin_expect(cache != nullptr && sizeClass != 0, 1))
            if (void* memory = TakeCached(cache, sizeClass, pointerFree, nullptr))
                return memory;
        return AllocateSlow(size, pointerFree);
    }

    // An instance of a class whose cachedAllocation is set, straight from the
    // thread's cache with its class word written; null when that cannot be
    // done here (the caller then takes NewObjectOfClass).
    inline Vu2RidObject* NewCachedObject(Vu2RidClass* klass)
    {
        uint32_t cached = klass->cachedAllocation.load(std::memory_order_relaxed);
        Vu2RidAllocCache* cache = t_Vu2RidAllocCache;
        if (__builtin_expect(cached == 0 || cache == nullptr, 0))
            return nullptr;
        size_t sizeClass = cached & ~kVu2RidCachedPointerFree;
        bool pointerFree = (cached & kVu2RidCachedPointerFree) != 0;
        return static_cast<Vu2RidObject*>(TakeCached(cache, sizeClass, pointerFree, klass->classWord));
    }

    void* AllocateUncollectable(size_t size);
    void RegisterForFinalization(Vu2RidObject* object);

    void RegisterCorlib();
    // The class library beyond the core records (texts, collections, clocks, ...).
    void RegisterClassLibrary(Vu2RidImage* corlib);
    // Every attribute instance built, in building order (held by GC handles;
    // the liveness walk visits them with the statics).
    std::vector<Vu2RidObject*>& BuiltAttributes();
    // "NS.Outer+Inner", as vu2rid_type_get_name writes it.
    std::string FullTypeName(Vu2RidClass* klass);
    System::String* NewString(const std::string& utf8);
    namespace Detail
    {
        // Logs reference fields whose class was still not registered when
        // the image that declared them finished registering.
        void CheckPendingReferences();
        // Builds the instances of attributes given since the last call.
        void BuildAttributes();
    }
    // Whether vu2rid_object_new may make instances of the class.
    bool IsInstantiable(const Vu2RidClass* klass);
    Vu2RidObject* NewObjectOfClass(Vu2RidClass* klass);
    // An argument table's slot for a boxed value argument: the value in the
    // box, or, for a shared bool box (Detail::SharedBoolBox), a copy of it in
    // spare, so that a reference parameter cannot write through to it.
    void* UnboxArgument(Vu2RidObject* box, uint64_t* spare);
    [[noreturn]] void RaiseByName(const char* nameSpace, const char* name, const char* message);
}
