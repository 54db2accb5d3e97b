#pragma once
// The memory manager: maps each memory label to its allocator and routes every
// allocation, reallocation and release of the engine through it. It works
// before its own start-up and after its shutdown (every label then goes to a
// fallback pool heap), so static constructors and late destructors can allocate.
// The manager and its start-up allocators live in one static block, never on the heap.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"

class BaseAllocator;
class StackAllocator;
template<class UnderlyingAllocator> class TLSAllocator;

class MemoryManager
{
public:
    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // align is raised to at least 16 and to a multiple of 16. Options bit 0
    // (kAllocateOptionReturnNullIfOutOfMemory) returns null instead of the
    // out-of-memory report; file and line serve only that report.
    void* Allocate(uint64_t size, int align, MemLabelIdentifier label, int options = 0,
                   const char* file = "", int line = 0);
    // A null pointer allocates; size 0 releases the block and returns null. A
    // block that must move between allocators keeps min(old, new) bytes; on
    // failure the old block is left as it was.
    void* Reallocate(void* p, uint64_t size, int align, MemLabelIdentifier label, int options = 0,
                     const char* file = "", int line = 0);
    void Deallocate(void* p, MemLabelIdentifier label);
    // Finds the owner by address. A pointer that no allocator owns is logged
    // (while the manager is active) and never handed to the system heap.
    void Deallocate(void* p);

    // The label's allocator; for labels above 120 the run-time slot's, or null.
    BaseAllocator* GetAllocator(MemLabelIdentifier label) const;
    BaseAllocator* GetAllocatorContainingPtr(const void* p);
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    bool IsActive() const { return m_IsActive.load(std::memory_order_relaxed); }
    // The registered allocators in registration order (the thread-temporary one is not among them).
    uint32_t GetNumberOfAllocators() const { return m_NumAllocators; }
    BaseAllocator* GetRegisteredAllocator(uint32_t index) const { return index < m_NumAllocators ? m_Allocators[index] : nullptr; }

    // Run-time allocators: the label of the slot given to allocator, or -1 when
    // all 512 slots are taken. The allocator must outlive its slot.
    MemLabelIdentifier AddCustomAllocator(BaseAllocator* allocator);
    void RemoveCustomAllocator(MemLabelIdentifier label);

    // Start-up and shutdown on the main thread, called by the runtime start-up
    // right after the main thread is recorded and at the very end of the cleanup.
    static void StaticInitialize();
    static void StaticDestroy();

    // Every engine thread at its start and end; 0 picks the default temporary
    // block size (1 MiB on the main thread's first call, else 64 KiB).
    void ThreadInitialize(size_t tempBlockSize = 0);
    void ThreadCleanup();
    void InitializeMainThreadAllocators();

    // Resizes the calling thread's temporary block (nothing may be live in it).
    void SetTempAllocatorSize(size_t size);
    // Once per frame with false; once with true at runtime cleanup (main thread).
    void FrameMaintenance(bool cleanup);
    // For worker threads without a frame: the calling thread's temporary allocator.
    void ThreadTempAllocFrameMaintenance();

    // The system heap, for allocators only; sizes are ignored, null is ignored by free.
    static void* LowLevelAllocate(size_t size);
    // Zero-filled; count * size overflowing logs "Size overflow in allocator." and returns null.
    static void* LowLevelCAllocate(size_t count, size_t size);
    static void* LowLevelReallocate(void* p, size_t size, size_t oldSize);
    static void LowLevelFree(void* p, size_t oldSize);

    // Bracket code that must not allocate; they have no effect.
    static void DisallowAllocationsOnThisThread() {}
    static void ReallowAllocationsOnThisThread() {}

private:
    enum { kMaxAllocators = 16, kMaxCustomAllocators = 512 };

    BaseAllocator* GetAllocatorByIndex(MemLabelIdentifier label) const;
    // The paths past the hot ones (inactive manager, labels 0, 2 and 3, run-time
    // labels, a thread without a scratch stack); size and alignment already normalised.
    __attribute__((noinline)) void* AllocateNormalized(uint64_t size, int align, MemLabelIdentifier label, int options,
                                                       const char* file, int line);
    __attribute__((noinline)) void DeallocateSlow(void* p, MemLabelIdentifier label);
    void ReleaseUnowned(void* p);
    void* HandleAllocationFailure(uint64_t size, int align, MemLabelIdentifier label, int options, const char* file, int line);
    void RegisterAllocator(BaseAllocator* allocator);

    uint32_t m_NumAllocators = 0;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    bool m_IsInitialized = false;           // the main-thread allocators exist
    std::atomic<bool> m_IsActive{false};    // the label table is in use
    TLSAllocator<StackAllocator>* m_ThreadTempAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    Mutex m_CustomAllocatorMutex;
    // Free slots hold the index of the next free slot (values up to 512); taken
    // slots hold the allocator's address.
    uintptr_t m_CustomAllocators[kMaxCustomAllocators];
    uint32_t m_NextFreeCustomAllocatorIndex = 0;
    BaseAllocator* m_AllocatorMap[kMemLabelCount];
};

// The single manager, made on first call (from the static block).
MemoryManager* CreateMemoryManager();
extern std::atomic<MemoryManager*> g_MemoryManager;
inline MemoryManager& GetMemoryManager()
{
    MemoryManager* manager = g_MemoryManager.load(std::memory_order_acquire);
    if (__builtin_expect(manager == nullptr, 0))
        manager = CreateMemoryManager();
    return *manager;
}

// The out-of-memory report: printed and logged; the caller then returns null.
void OutOfMemoryError(size_t size, int align, MemLabelIdentifier label, int line, const char* file);
// Appends "Memory overview" and one line per registered allocator to the
// NUL-terminated text (capacity bytes in all).
void PrintShortMemoryStats(char* text, size_t capacity, MemLabelIdentifier label);
