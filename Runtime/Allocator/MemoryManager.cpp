#include "Runtime/Allocator/MemoryManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/HeapAllocationCount.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelDefaultAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Runtime/Allocator/ZuvevDefaultAllocator.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadStartHooks.h"

__thread uint64_t t_HeapAllocationCount __attribute__((tls_model("initial-exec"))) = 0;

namespace
{
    typedef ZuvevDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;
    typedef TLSAllocator<StackAllocator> ThreadTempAllocator;

    const size_t kMainThreadTempBlockSize = 1024 * 1024;
    const size_t kThreadTempBlockSize = 64 * 1024;
    const uint32_t kFallbackPoolSize = 1024 * 1024;
    const int kTempJobBlockSize = 256 * 1024;
    const int kTempJobMaxBlocks = 64;
    // Room a request must leave below 2^64, so no allocator's own rounding can wrap.
    const uint64_t kOverflowMargin = 65536;
    const size_t kOutOfMemoryReportSize = 30720;

    // The manager and its eight start-up allocators, in creation order.
    constexpr size_t kCarveAlignment = 64;
    constexpr size_t Carved(size_t size) { return (size + kCarveAlignment - 1) & ~(kCarveAlignment - 1); }
    constexpr size_t kPreallocatedBytes =
        Carved(sizeof(MemoryManager)) + Carved(sizeof(FallbackAllocator)) + Carved(sizeof(ThreadTempAllocator))
        + Carved(sizeof(ThreadsafeLinearAllocator)) + Carved(sizeof(IphoneNewLabelAllocator)) + 4 * Carved(sizeof(DefaultAllocator));

    alignas(kCarveAlignment) unsigned char g_MemoryBlockForMemoryManager[kPreallocatedBytes];
    unsigned char* g_MemoryBlockPtr = g_MemoryBlockForMemoryManager;

    void* GetPreallocatedMemory(size_t size)
    {
        size = Carved(size);
        if (g_MemoryBlockPtr + size > g_MemoryBlockForMemoryManager + sizeof(g_MemoryBlockForMemoryManager))
        {
            // A programming error: the block is sized for exactly the start-up objects.
            std::fputs("MemoryManager: the preallocated block is exhausted\n", stderr);
            std::abort();
        }
        void* p = g_MemoryBlockPtr;
        g_MemoryBlockPtr += size;
        return p;
    }

    template<class T, class... Args>
    T* CreatePreallocated(Args... args)
    {
        return new (GetPreallocatedMemory(sizeof(T))) T(args...);
    }

    inline int NormalizeAlignment(int align) { return ((align - 1) | 15) + 1; }

    inline bool Overflows(uint64_t size, int align)
    {
        return size > UINT64_MAX - kOverflowMargin - (uint64_t)align;
    }

}

std::atomic<MemoryManager*> g_MemoryManager{nullptr};

MemoryManager* CreateMemoryManager()
{
    // Thread-safe first construction; later calls take the fast path in GetMemoryManager.
    static MemoryManager* manager = CreatePreallocated<MemoryManager>();
    g_MemoryManager.store(manager, std::memory_order_release);
    return manager;
}

// ---- Low-level system heap ----

void* LowLevelAllocator::Malloc(size_t size) { return MemoryManager::LowLevelAllocate(size); }
void* LowLevelAllocator::Realloc(void* p, size_t size, size_t oldSize) { return MemoryManager::LowLevelReallocate(p, size, oldSize); }
void LowLevelAllocator::Free(void* p, size_t oldSize) { MemoryManager::LowLevelFree(p, oldSize); }

void* MemoryManager::LowLevelAllocate(size_t size) { return std::malloc(size); }

void* MemoryManager::LowLevelCAllocate(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
    {
        DebugStringToFile("Size overflow in allocator.", 0, "", __LINE__, kError | kFatal);
        return nullptr;
    }
    return std::calloc(count, size);
}

void* MemoryManager::LowLevelReallocate(void* p, size_t size, size_t /*oldSize*/) { return std::realloc(p, size); }

void MemoryManager::LowLevelFree(void* p, size_t /*oldSize*/) { std::free(p); }

// ---- Life cycle ----

MemoryManager::MemoryManager()
{
    m_FallbackAllocator = CreatePreallocated<FallbackAllocator>(kFallbackPoolSize, (size_t)0, true, (void*)nullptr, "ALLOC_FALLBACK");
    for (uint32_t i = 0; i < kMaxCustomAllocators; ++i)
        m_CustomAllocators[i] = i + 1;
    for (BaseAllocator*& slot : m_AllocatorMap)
        slot = m_FallbackAllocator;
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::InitializeMainThreadAllocators()
{
    BaseAllocator* defaultAllocator = CreatePreallocated<DefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    for (BaseAllocator*& slot : m_AllocatorMap)
        slot = defaultAllocator;

    m_ThreadTempAllocator = CreatePreallocated<ThreadTempAllocator>("ALLOC_TEMP_THREAD");
    m_AllocatorMap[kMemTempAlloc] = m_ThreadTempAllocator;

    BaseAllocator* tempJob = CreatePreallocated<ThreadsafeLinearAllocator>(kTempJobBlockSize, kTempJobMaxBlocks, "ALLOC_TEMP_JOB");
    RegisterAllocator(tempJob);
    m_AllocatorMap[kMemTempJobAlloc] = tempJob;

    BaseAllocator* newDelete = CreatePreallocated<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDelete);
    m_AllocatorMap[kMemNewDelete] = newDelete;

    BaseAllocator* gameObject = CreatePreallocated<DefaultAllocator>("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObject);
    BaseAllocator* gfx = CreatePreallocated<DefaultAllocator>("ALLOC_GFX");
    RegisterAllocator(gfx);
    BaseAllocator* profiler = CreatePreallocated<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(profiler);

    for (MemLabelIdentifier label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                                     kMemBatchedGeometry, kMemTexture})
        m_AllocatorMap[label] = gfx;
    m_AllocatorMap[kMemBaseObject] = gameObject;
    for (MemLabelIdentifier label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_AllocatorMap[label] = profiler;

    m_IsInitialized = true;
    m_IsActive.store(true);
}

void MemoryManager::StaticInitialize()
{
    GetMemoryManager().ThreadInitialize(0);
}

void MemoryManager::StaticDestroy()
{
    GetMemoryManager().ThreadCleanup();
}

namespace
{
    // Every engine thread gets its allocator state at start and gives it back
    // at exit (Thread::Run).
    const bool s_ThreadStartHooksInstalled =
        (SetThreadStartHooks(&MemoryManager::StaticInitialize, &MemoryManager::StaticDestroy), true);
}

void MemoryManager::ThreadInitialize(size_t tempBlockSize)
{
    size_t defaultSize = kThreadTempBlockSize;
    if (Thread::CurrentThreadIsMainThread() && !m_IsInitialized)
    {
        InitializeMainThreadAllocators();
        defaultSize = kMainThreadTempBlockSize;
    }
    // Without the router (before start-up, after shutdown) or when this thread
    // already has its allocator there is nothing to bind.
    if (m_ThreadTempAllocator == nullptr || m_ThreadTempAllocator->GetCurrentAllocator() != nullptr)
        return;
    size_t blockSize = tempBlockSize != 0 ? tempBlockSize : defaultSize;
    StackAllocator* stack = ZUVEV_NEW(StackAllocator, kMemManager)(blockSize, "ALLOC_TEMP_THREAD");
    if (stack)
        m_ThreadTempAllocator->ThreadInitialize(stack);
}

void MemoryManager::ThreadCleanup()
{
    for (uint32_t i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();

    if (!Thread::CurrentThreadIsMainThread())
    {
        if (m_ThreadTempAllocator)
            m_ThreadTempAllocator->ThreadCleanup();
        return;
    }

    if (m_ThreadTempAllocator)
        m_ThreadTempAllocator->ThreadCleanup();
    m_ThreadTempAllocator = nullptr;
    m_IsActive.store(false);
    // Destroyed in place (their objects stay in the static block); blocks still
    // live in them are abandoned.
    for (uint32_t i = m_NumAllocators; i-- > 0;)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    for (BaseAllocator*& slot : m_AllocatorMap)
        slot = m_FallbackAllocator;
}

void MemoryManager::SetTempAllocatorSize(size_t size)
{
    if (m_ThreadTempAllocator)
        if (StackAllocator* stack = m_ThreadTempAllocator->GetCurrentAllocator())
            stack->SetBlockSize(size);
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    if (m_ThreadTempAllocator)
        m_ThreadTempAllocator->FrameMaintenance(cleanup);
    for (uint32_t i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadTempAllocFrameMaintenance()
{
    if (m_ThreadTempAllocator)
        m_ThreadTempAllocator->FrameMaintenance(false);
}

// ---- Run-time allocator slots ----

MemLabelIdentifier MemoryManager::AddCustomAllocator(BaseAllocator* allocator)
{
    Mutex::AutoLock lock(m_CustomAllocatorMutex);
    uint32_t slot = m_NextFreeCustomAllocatorIndex;
    if (slot >= kMaxCustomAllocators || allocator == nullptr)
        return (MemLabelIdentifier)-1;
    m_NextFreeCustomAllocatorIndex = (uint32_t)m_CustomAllocators[slot];
    m_CustomAllocators[slot] = (uintptr_t)allocator;
    return (MemLabelIdentifier)(kMemLabelCount + slot);
}

void MemoryManager::RemoveCustomAllocator(MemLabelIdentifier label)
{
    Mutex::AutoLock lock(m_CustomAllocatorMutex);
    int64_t slot = (int64_t)label - kMemLabelCount;
    if (slot < 0 || slot >= kMaxCustomAllocators || m_CustomAllocators[slot] <= kMaxCustomAllocators)
        return;
    m_CustomAllocators[slot] = m_NextFreeCustomAllocatorIndex;
    m_NextFreeCustomAllocatorIndex = (uint32_t)slot;
}

BaseAllocator* MemoryManager::GetAllocatorByIndex(MemLabelIdentifier label) const
{
    if ((uint32_t)label < (uint32_t)kMemLabelCount)
        return m_AllocatorMap[label];
    int64_t slot = (int64_t)label - kMemLabelCount;
    if (slot < 0 || slot >= kMaxCustomAllocators)
        return nullptr;
    uintptr_t value = m_CustomAllocators[slot];
    return value > kMaxCustomAllocators ? reinterpret_cast<BaseAllocator*>(value) : nullptr;
}

BaseAllocator* MemoryManager::GetAllocator(MemLabelIdentifier label) const
{
    return GetAllocatorByIndex(label);
}

BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* p)
{
    for (uint32_t i = 0; i < m_NumAllocators; ++i)
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    if (m_FallbackAllocator->Contains(p))
        return m_FallbackAllocator;
    {
        Mutex::AutoLock lock(m_CustomAllocatorMutex);
        for (uintptr_t value : m_CustomAllocators)
            if (value > kMaxCustomAllocators && reinterpret_cast<BaseAllocator*>(value)->Contains(p))
                return reinterpret_cast<BaseAllocator*>(value);
    }
    if (m_ThreadTempAllocator && m_ThreadTempAllocator->Contains(p))
        return m_ThreadTempAllocator;
    return nullptr;
}

// ---- Routing ----

void* MemoryManager::HandleAllocationFailure(uint64_t size, int align, MemLabelIdentifier label, int options,
                                             const char* file, int line)
{
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryError((size_t)size, align, label, line, file);
    return nullptr;
}

void* MemoryManager::Allocate(uint64_t size, int align, MemLabelIdentifier label, int options, const char* file, int line)
{
    align = NormalizeAlignment(align);
    if (size == 0)
        size = 1;
    if (Overflows(size, align))
    {
        DebugStringToFile("Overflow in memory allocator", 0, "", __LINE__, kError | kFatal);
        return nullptr;
    }
    if ((uint32_t)label > (uint32_t)kMemTempOverflow)
        ++t_HeapAllocationCount;
    // The hot paths: the thread's scratch stack, and a label of the table (one
    // table read and one call).
    if (__builtin_expect(IsActive(), 1))
    {
        if (label == kMemTempAlloc)
        {
            if (StackAllocator* stack = m_ThreadTempAllocator->GetCurrentAllocator())
                if (void* p = stack->Allocate((size_t)size, align))
                    return p;
        }
        else if ((uint32_t)label < (uint32_t)kMemLabelCount)
        {
            if (void* p = m_AllocatorMap[label]->Allocate((size_t)size, align))
                return p;
            return HandleAllocationFailure(size, align, label, options, file, line);
        }
    }
    return AllocateNormalized(size, align, label, options, file, line);
}

void* MemoryManager::AllocateNormalized(uint64_t size, int align, MemLabelIdentifier label, int options,
                                        const char* file, int line)
{
    if (!IsActive())
        return m_FallbackAllocator->Allocate((size_t)size, align);
    // A TempAlloc request gets here when this thread has no temporary allocator
    // (or the overflow allocator failed too).
    if (label == kMemTempAlloc)
        label = kMemTempJobAlloc;

    BaseAllocator* allocator = GetAllocatorByIndex(label);
    void* p = allocator ? allocator->Allocate((size_t)size, align) : nullptr;
    if (p == nullptr)
        return HandleAllocationFailure(size, align, label, options, file, line);
    return p;
}

void MemoryManager::ReleaseUnowned(void* p)
{
    BaseAllocator* owner = GetAllocatorContainingPtr(p);
    if (owner)
    {
        owner->Deallocate(p);
        return;
    }
    // Not ours: handing it to the system heap could free memory we never had.
    // While inactive, it is a block abandoned by a destroyed allocator.
    if (IsActive())
        DebugStringToFile("Trying to release memory that no allocator owns; the pointer is ignored", 0, "", __LINE__, kError);
}

void MemoryManager::Deallocate(void* p, MemLabelIdentifier label)
{
    if (p == nullptr)
        return;
    if (__builtin_expect(IsActive(), 1))
    {
        if (label == kMemTempAlloc)
        {
            if (StackAllocator* stack = m_ThreadTempAllocator->GetCurrentAllocator())
            {
                stack->TryDeallocate(p);
                return;
            }
        }
        // A regular label of the table: its allocator, else the owner by address.
        else if ((uint32_t)label < (uint32_t)kMemLabelCount && label > kMemTempOverflow)
        {
            if (!m_AllocatorMap[label]->TryDeallocate(p))
                ReleaseUnowned(p);
            return;
        }
    }
    DeallocateSlow(p, label);
}

void MemoryManager::DeallocateSlow(void* p, MemLabelIdentifier label)
{
    if (!IsActive())
    {
        ReleaseUnowned(p);
        return;
    }
    if (label == kMemTempAlloc)
        label = kMemTempJobAlloc;
    BaseAllocator* allocator = GetAllocatorByIndex(label);
    if (label <= kMemTempOverflow && label >= kMemTempLabels)
    {
        allocator->Deallocate(p);
        return;
    }
    if (allocator && allocator->TryDeallocate(p))
        return;
    ReleaseUnowned(p);
}

void MemoryManager::Deallocate(void* p)
{
    if (p != nullptr)
        ReleaseUnowned(p);
}

void* MemoryManager::Reallocate(void* p, uint64_t size, int align, MemLabelIdentifier label, int options,
                                const char* file, int line)
{
    if (p == nullptr)
        return Allocate(size, align, label, options, file, line);
    if (size == 0)
    {
        Deallocate(p, label);
        return nullptr;
    }
    align = NormalizeAlignment(align);
    if (Overflows(size, align))
    {
        DebugStringToFile("Overflow in memory allocator", 0, "", __LINE__, kError | kFatal);
        return nullptr;
    }
    if ((uint32_t)label > (uint32_t)kMemTempOverflow)
        ++t_HeapAllocationCount;
    if (!IsActive())
    {
        // Only the fallback's own blocks can be resized: a block abandoned by a
        // destroyed allocator has no owner left to read it.
        if (!m_FallbackAllocator->Contains(p))
        {
            DebugStringToFile("Trying to reallocate memory that no allocator owns", 0, "", __LINE__, kError);
            return nullptr;
        }
        return m_FallbackAllocator->Reallocate(p, (size_t)size, align);
    }

    if (label >= kMemTempLabels && label <= kMemTempOverflow)
    {
        BaseAllocator* allocator = label == kMemTempAlloc ? m_ThreadTempAllocator : GetAllocatorByIndex(label);
        void* result = allocator->Reallocate(p, (size_t)size, align);
        if (result)
            return result;
        if (label == kMemTempAlloc)
            return Reallocate(p, size, align, kMemTempJobAlloc, options, file, line);
        return HandleAllocationFailure(size, align, label, options, file, line);
    }

    BaseAllocator* allocator = GetAllocatorByIndex(label);
    if (allocator && allocator->Contains(p))
    {
        void* result = allocator->Reallocate(p, (size_t)size, align);
        return result ? result : HandleAllocationFailure(size, align, label, options, file, line);
    }

    // The block belongs to another allocator: move it.
    BaseAllocator* owner = GetAllocatorContainingPtr(p);
    if (owner == nullptr)
    {
        DebugStringToFile("Trying to reallocate memory that no allocator owns", 0, "", __LINE__, kError);
        return nullptr;
    }
    void* moved = Allocate(size, align, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    size_t oldSize = owner->GetPtrSize(p);
    std::memcpy(moved, p, oldSize < size ? oldSize : (size_t)size);
    owner->Deallocate(p);
    return moved;
}

// ---- Out-of-memory report ----

namespace
{
    void AppendFormat(char* text, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void AppendFormat(char* text, size_t capacity, const char* format, ...)
    {
        size_t length = std::strlen(text);
        if (length + 1 >= capacity)
            return;
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + length, capacity - length, format, args);
        va_end(args);
    }
}

void PrintShortMemoryStats(char* text, size_t capacity, MemLabelIdentifier /*label*/)
{
    AppendFormat(text, capacity, "Memory overview\n\n");
    MemoryManager& manager = GetMemoryManager();
    for (uint32_t i = 0; i < manager.GetNumberOfAllocators(); ++i)
    {
        const BaseAllocator* allocator = manager.GetRegisteredAllocator(i);
        AppendFormat(text, capacity, "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                     allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                     allocator->GetReservedMemorySize());
    }
}

void OutOfMemoryError(size_t size, int align, MemLabelIdentifier label, int line, const char* file)
{
    char fallbackText[1024];
    char* text = static_cast<char*>(malloc_internal(kOutOfMemoryReportSize, 16, kMemTempAlloc,
                                                    kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
    size_t capacity = kOutOfMemoryReportSize;
    if (text == nullptr)
    {
        text = fallbackText;
        capacity = sizeof(fallbackText);
    }
    text[0] = '\0';
    AppendFormat(text, capacity, "Could not allocate memory: System out of memory!\n");
    AppendFormat(text, capacity, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, align, GetMemLabelName(label));
    AppendFormat(text, capacity, "Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    PrintShortMemoryStats(text, capacity, label);
    printf_console("%s", text);
    DebugStringToFile(text, 0, "", __LINE__, kError | kFatal | kReportBug);
    if (text != fallbackText)
        free_alloc_internal(text, kMemTempAlloc);
}

// ---- Engine entry points ----

void* operator new(size_t size, MemLabelIdentifier label, int align, const char* file, int line) noexcept
{
    return GetMemoryManager().Allocate(size, align, label, kAllocateOptionNone, file, line);
}

void operator delete(void* ptr, MemLabelIdentifier label, int, const char*, int) noexcept
{
    free_alloc_internal(ptr, label);
}
