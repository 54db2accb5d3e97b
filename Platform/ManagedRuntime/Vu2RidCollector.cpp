// The collector (Boehm-Demers-Weiser), GC handles, the finalizer thread,
// attached threads and the liveness walk.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/javaxfc.h>
#include <gc/gc_mark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidPrivate.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Logging/LogAssert.h"

// Both compilers' address-sanitizer builds (clang 14 names it only as a feature).
#if defined(__SANITIZE_ADDRESS__)
#define VU2RID_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VU2RID_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(VU2RID_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

struct Vu2RidThread
{
    // Registered with the collector by this attach, or by the collector's
    // start on this thread: either way the detach unregisters it, since a
    // thread that ends registered stalls every later collection.
    bool unregisterOnDetach;
};

static_assert(Vu2RidAllocCache::kGranuleBytes == GC_GRANULE_BYTES, "size classes follow the collector's granule");
__thread Vu2RidAllocCache* t_Vu2RidAllocCache;
__thread uint64_t t_Vu2RidAllocationCount;

struct Vu2RidLivenessState
{
    Vu2RidClass* filter;
    int maxObjectCount;
    Vu2RidLivenessCallback callback;
    void* userData;
    Vu2RidWorldCallback onWorldStarted;
    std::unordered_set<const void*> visited;
    std::vector<Vu2RidObject*> pending;
    std::vector<Vu2RidObject*> found;
};

namespace
{
    thread_local Vu2RidThread* t_CurrentThread;
    const size_t kInitialHeapBytes = 32u << 20;

    // GC handles: slots in chunks, found without a lock; making and freeing
    // take the handle mutex. Strong slots live in uncollectable chunks (so
    // they are roots); weak slots in uncollectable pointer-free chunks,
    // which the collector does not scan, each a disappearing link that the
    // collector clears when its target is collected. A weak handle's number
    // has the top bit set.
    enum { kHandleChunkBits = 12, kHandleChunkSize = 1 << kHandleChunkBits, kMaxHandleChunks = 4096 };
    const uint32_t kWeakHandleBit = 0x80000000u;
    struct HandleTable
    {
        std::atomic<Vu2RidObject**> chunks[kMaxHandleChunks];
        std::vector<uint32_t>* freeHandles;
        std::vector<uint8_t>* inUse;
        uint32_t count;
    };
    std::mutex s_HandleMutex;
    HandleTable s_StrongHandles;
    HandleTable s_WeakHandles;

    // Never destroyed: the finalizer thread may still wait on them while the process exits.
    std::mutex& s_FinalizerMutex = *new std::mutex();
    std::condition_variable& s_FinalizerWake = *new std::condition_variable();
    std::condition_variable& s_FinalizerReady = *new std::condition_variable();
    // Signalled each time the finalizer thread has run the queue empty.
    std::condition_variable& s_FinalizersDrained = *new std::condition_variable();
    bool s_FinalizersPending;
    // Requests for a pass over the queue, and the last request a finished
    // pass answered: a waiter holding request n returns once n is answered.
    uint64_t s_FinalizerPassesRequested;
    uint64_t s_FinalizerPassesDone;
    bool s_FinalizerStop;
    bool s_FinalizerAttached;
    std::thread* s_FinalizerThread;
    std::atomic<std::thread::id> s_FinalizerThreadId;
    std::atomic<uint64_t> s_FinalizedCount;
    std::atomic<bool> s_CollectorStarted;
    bool s_ThreadSanitizerMode;

    void NotifyFinalizers()
    {
        {
            std::lock_guard<std::mutex> lock(s_FinalizerMutex);
            s_FinalizersPending = true;
        }
        s_FinalizerWake.notify_one();
    }

    void FinalizeObject(void* object, void*)
    {
        try
        {
            static_cast<Vu2RidObject*>(object)->Finalize();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            Vu2Rid::ReportUnhandledException(e.Get());
        }
        s_FinalizedCount.fetch_add(1, std::memory_order_relaxed);
    }

    // Runs in the collector's blocked state: it touches no managed memory and
    // returns with the mutex released. Returns non-null when the thread is to stop.
    // The request the coming pass answers is stored through pass.
    void* WaitForFinalizerWork(void* pass)
    {
        std::unique_lock<std::mutex> lock(s_FinalizerMutex);
        s_FinalizerWake.wait(lock, [] { return s_FinalizersPending || s_FinalizerStop; });
        s_FinalizersPending = false;
        *static_cast<uint64_t*>(pass) = s_FinalizerPassesRequested;
        return s_FinalizerStop ? &s_FinalizerStop : nullptr;
    }

    void FinalizerThreadMain()
    {
        vu2rid_thread_attach(vu2rid_domain_get());
        s_FinalizerThreadId.store(std::this_thread::get_id());
        {
            std::lock_guard<std::mutex> lock(s_FinalizerMutex);
            s_FinalizerAttached = true;
        }
        s_FinalizerReady.notify_one();
        // Waiting as a blocked thread, the idle finalizer thread is not stopped
        // (signalled, woken and resumed) by every collection.
        uint64_t pass = 0;
        while (GC_do_blocking(WaitForFinalizerWork, &pass) == nullptr)
        {
            while (GC_should_invoke_finalizers())
                GC_invoke_finalizers();
            {
                std::lock_guard<std::mutex> lock(s_FinalizerMutex);
                s_FinalizerPassesDone = pass;
            }
            s_FinalizersDrained.notify_all();
        }
        vu2rid_thread_detach(t_CurrentThread);
    }

    // A child process forked while the finalizer thread ran has no such
    // thread: it forgets it (stopping it would wait for a thread that is not
    // there), and the state the thread may have held is made anew.
    void ForgetFinalizerThreadInChild()
    {
        if (s_FinalizerThread == nullptr)
            return;
        new (&s_FinalizerMutex) std::mutex();
        new (&s_FinalizerWake) std::condition_variable();
        new (&s_FinalizerReady) std::condition_variable();
        new (&s_FinalizersDrained) std::condition_variable();
        s_FinalizerThread = nullptr;   // its std::thread stays allocated: it cannot be joined here
        s_FinalizerThreadId.store(std::thread::id());
        s_FinalizersPending = false;
        s_FinalizerStop = false;
        s_FinalizerPassesDone = s_FinalizerPassesRequested;
    }

    Vu2RidAllocCache* CurrentAllocCache()
    {
        if (t_Vu2RidAllocCache == nullptr && s_CollectorStarted.load(std::memory_order_relaxed))
            t_Vu2RidAllocCache = static_cast<Vu2RidAllocCache*>(GC_MALLOC_UNCOLLECTABLE(sizeof(Vu2RidAllocCache)));
        return t_Vu2RidAllocCache;
    }

    void RefillScanned(Vu2RidAllocCache* cache, size_t sizeClass)
    {
        // The list is stored straight into the scanned record, so a collection
        // on another thread sees all of it at any moment. The collector's
        // objects of this size class are scanned up to their last word, which
        // CacheSizeClass leaves unused (kScannedExtraBytes).
        GC_generic_malloc_many(sizeClass * Vu2RidAllocCache::kGranuleBytes, GC_I_NORMAL, &cache->scanned[sizeClass]);
    }

    void RefillAtomic(Vu2RidAllocCache* cache, size_t sizeClass)
    {
        // Until each object is in the array only the list head is visible to
        // the collector, so no collection may run while it is copied.
        // Several blocks are taken under one such pause, since the pause and
        // each refill take the collector's lock.
        const size_t bytes = sizeClass * Vu2RidAllocCache::kGranuleBytes;
        const uint32_t perBlock = static_cast<uint32_t>(4096 / (bytes + Vu2RidAllocCache::kGranuleBytes));
        uint32_t count = cache->atomicCount[sizeClass];
        // With collection off the collector grows the heap whenever it runs
        // out of free blocks, so were it to run out only in here it would
        // never collect pointer-free garbage. When the free blocks might not
        // hold this refill, it collects first if it would for any allocation.
        if (GC_get_free_bytes() < (Vu2RidAllocCache::kAtomicCapacity - count) * bytes + 4096)
        {
            GC_collect_a_little();
            if (GC_should_invoke_finalizers())
                NotifyFinalizers();
        }
        GC_disable();
        while (count + perBlock <= Vu2RidAllocCache::kAtomicCapacity)
        {
            void* list = nullptr;
            GC_generic_malloc_many(bytes, GC_I_PTRFREE, &list);
            if (list == nullptr)
                break;
            // Zeroed here, while the block is in the cache, so that handing
            // an object out writes only its first word.
            while (list != nullptr && count < Vu2RidAllocCache::kAtomicCapacity)
            {
                void* next = *static_cast<void**>(list);
                // A granule at a time: objects are small, and a string
                // instruction's start-up would cost more than the stores.
                for (size_t g = 0; g < sizeClass; ++g)
                    memset(static_cast<char*>(list) + g * Vu2RidAllocCache::kGranuleBytes, 0, Vu2RidAllocCache::kGranuleBytes);
                cache->atomic[sizeClass][count++] = list;
                list = next;
            }
            // Objects beyond the array's room are dropped: unreachable, the
            // next collection takes them back.
        }
        cache->atomicCount[sizeClass] = count;
        GC_enable();
    }

}

namespace Vu2Rid
{
    void* AllocateSlow(size_t size, bool pointerFree)
    {
        ++t_Vu2RidAllocationCount;
        Vu2RidAllocCache* cache = CurrentAllocCache();
        size_t sizeClass = CacheSizeClass(size, pointerFree);
        if (cache != nullptr && sizeClass != 0)
        {
            if (!pointerFree)
            {
                if (cache->scanned[sizeClass] == nullptr)
                    RefillScanned(cache, sizeClass);
                void* memory = cache->scanned[sizeClass];
                if (memory != nullptr)
                {
                    cache->scanned[sizeClass] = *static_cast<void**>(memory);
                    *static_cast<void**>(memory) = nullptr;
                    return memory;
                }
            }
            else
            {
                if (cache->atomicCount[sizeClass] == 0)
                    RefillAtomic(cache, sizeClass);
                uint32_t count = cache->atomicCount[sizeClass];
                if (count != 0)
                {
                    void* memory = cache->atomic[sizeClass][count - 1];
                    cache->atomic[sizeClass][count - 1] = nullptr;
                    cache->atomicCount[sizeClass] = count - 1;
                    return memory;
                }
            }
        }
        if (!pointerFree)
            return GC_MALLOC(size);
        void* memory = GC_MALLOC_ATOMIC(size);
        if (memory != nullptr)
            memset(memory, 0, size);
        return memory;
    }

    void* AllocatePointerFreeForFill(size_t size)
    {
        Vu2RidAllocCache* cache = CurrentAllocCache();
        if (cache != nullptr && CacheSizeClass(size, true) != 0)
            return Allocate(size, true);
        ++t_Vu2RidAllocationCount;
        return GC_MALLOC_ATOMIC(size);
    }
}

namespace
{
    void Visit(Vu2RidLivenessState* state, Vu2RidObject* object)
    {
        if (object != nullptr && state->visited.insert(object).second)
            state->pending.push_back(object);
    }

    // Reference fields of a value stored at data (unboxed), and of its nested values.
    void VisitValue(Vu2RidLivenessState* state, Vu2RidClass* klass, const char* data)
    {
        for (Vu2RidField* f : klass->fields)
        {
            if ((f->flags & kVu2RidFieldStatic) != 0)
                continue;
            const char* at = data + f->offset - kVu2RidObjectHeaderSize;
            if (Vu2Rid::IsReferenceType(f->type))
            {
                Vu2RidObject* target;
                memcpy(&target, at, sizeof(target));
                Visit(state, target);
            }
            else if (!f->type->klass->isEnum && f->type->klass != klass && !Vu2Rid::IsPointerFree(f->type->klass))
                VisitValue(state, f->type->klass, at);
        }
    }

    void Report(Vu2RidLivenessState* state, Vu2RidObject* object)
    {
        state->found.push_back(object);
        if (static_cast<int>(state->found.size()) >= state->maxObjectCount)
        {
            if (state->callback != nullptr)
                state->callback(state->found.data(), static_cast<int>(state->found.size()), state->userData);
            state->found.clear();
        }
    }

    void Drain(Vu2RidLivenessState* state)
    {
        while (!state->pending.empty())
        {
            Vu2RidObject* object = state->pending.back();
            state->pending.pop_back();
            Vu2RidClass* klass = vu2rid_object_get_class(object);
            if (klass == nullptr)
                continue;
            if (state->filter == nullptr || vu2rid_class_is_subclass_of(klass, state->filter, true))
                Report(state, object);
            if (klass->isArray)
            {
                Vu2RidClass* element = klass->elementClass;
                auto* array = static_cast<System::Array*>(object);
                char* data = array->Data<char>();
                if (!element->isValueType)
                {
                    for (uintptr_t i = 0; i < array->m_Length; ++i)
                        Visit(state, reinterpret_cast<Vu2RidObject**>(data)[i]);
                }
                else if (!Vu2Rid::IsPointerFree(element))
                {
                    for (uintptr_t i = 0; i < array->m_Length; ++i)
                        VisitValue(state, element, data + i * element->valueSize);
                }
                continue;
            }
            if (klass->isValueType)
            {
                VisitValue(state, klass, reinterpret_cast<const char*>(object) + kVu2RidObjectHeaderSize);
                continue;
            }
            for (Vu2RidClass* c = klass; c != nullptr; c = c->parent)
                VisitValue(state, c, reinterpret_cast<const char*>(object) + kVu2RidObjectHeaderSize);
        }
    }
}

namespace Vu2Rid
{
    bool StartCollector()
    {
        if (s_CollectorStarted.exchange(true))
            return false;
        // Marking on the collecting thread alone: helper markers cost every
        // refill of an allocation cache (the collector then counts free-list
        // builders under its mark lock) and did not shorten a full collection
        // over a million live objects.
        GC_set_markers_count(1);
        GC_INIT();
        // A small starting heap makes the collector run every few hundred
        // kilobytes, each run stopping every attached thread; start with room.
        GC_expand_hp(kInitialHeapBytes);
        GC_allow_register_threads();
        GC_set_finalize_on_demand(1);
        GC_set_finalizer_notifier(NotifyFinalizers);
        if (s_ThreadSanitizerMode)
            GC_disable();
        for (HandleTable* table : {&s_StrongHandles, &s_WeakHandles})
        {
            table->freeHandles = new std::vector<uint32_t>();
            table->inUse = new std::vector<uint8_t>();
        }
        return true;
    }

    void StartFinalizerThread()
    {
        if (s_FinalizerThread != nullptr || s_ThreadSanitizerMode)
            return;
        static const bool s_ForgetInChild = pthread_atfork(nullptr, nullptr, ForgetFinalizerThreadInChild) == 0;
        (void)s_ForgetInChild;
        s_FinalizerStop = false;
        s_FinalizerAttached = false;
        std::thread* thread = new std::thread(FinalizerThreadMain);
        // Attaching allocates through the engine's allocators: start-up waits
        // for it, so a process that stops at once cannot have the thread
        // allocate while the allocators are being shut down.
        std::unique_lock<std::mutex> lock(s_FinalizerMutex);
        s_FinalizerThread = thread;
        s_FinalizerReady.wait(lock, [] { return s_FinalizerAttached; });
    }

    void StopFinalizerThread()
    {
        if (s_FinalizerThread == nullptr)
            return;
        {
            std::lock_guard<std::mutex> lock(s_FinalizerMutex);
            s_FinalizerStop = true;
        }
        s_FinalizerWake.notify_one();
        s_FinalizersDrained.notify_all();
        s_FinalizerThread->join();
        delete s_FinalizerThread;
        std::lock_guard<std::mutex> lock(s_FinalizerMutex);
        s_FinalizerThread = nullptr;
        s_FinalizerThreadId.store(std::thread::id());
    }

    void RunAllFinalizers()
    {
        while (GC_should_invoke_finalizers())
            GC_invoke_finalizers();
        GC_finalize_all();
    }

    bool IsThreadSanitizerMode() { return s_ThreadSanitizerMode; }

    void* AllocateUncollectable(size_t size)
    {
        if (!s_CollectorStarted.load())
            StartCollector();
        return GC_MALLOC_UNCOLLECTABLE(size);
    }

    void RegisterForFinalization(Vu2RidObject* object)
    {
        GC_REGISTER_FINALIZER_NO_ORDER(object, FinalizeObject, nullptr, nullptr, nullptr);
    }

    bool IsFinalizerThread() { return s_FinalizerThreadId.load() == std::this_thread::get_id(); }
    uint64_t GetFinalizedObjectCount() { return s_FinalizedCount.load(std::memory_order_relaxed); }

    void WaitForPendingFinalizers()
    {
        // One pass of the finalizer thread that starts after this request
        // runs every finalizer queued before it, to its end. Without the
        // thread (not started, stopped, or the ThreadSanitizer mode) nothing
        // runs them here, and on it waiting would never end.
        if (IsFinalizerThread())
            return;
        std::unique_lock<std::mutex> lock(s_FinalizerMutex);
        if (s_FinalizerThread == nullptr)
            return;
        const uint64_t request = ++s_FinalizerPassesRequested;
        s_FinalizersPending = true;
        s_FinalizerWake.notify_one();
        s_FinalizersDrained.wait(lock, [request] { return s_FinalizerPassesDone >= request || s_FinalizerStop; });
    }

    // Unmapped free blocks count too: the collector returns them to the system
    // and maps them again, and the heap is what it may hand out without growing.
    size_t GetHeapBytes() { return GC_get_heap_size() + GC_get_unmapped_bytes(); }

    size_t GetLiveHandleCount()
    {
        std::lock_guard<std::mutex> lock(s_HandleMutex);
        return s_StrongHandles.count - s_StrongHandles.freeHandles->size() + s_WeakHandles.count - s_WeakHandles.freeHandles->size();
    }
}

namespace
{
    // Handles are read without the handle mutex (any attached thread reads
    // wrappers and tracked references) while another thread may free them
    // under it: every access to a slot is atomic.
    std::atomic_ref<Vu2RidObject*> HandleSlot(Vu2RidObject** chunk, uint32_t index)
    {
        return std::atomic_ref<Vu2RidObject*>(chunk[index & (kHandleChunkSize - 1)]);
    }

    // The slot of a handle in use; the handle mutex is held.
    Vu2RidObject*& SlotAddress(HandleTable& table, uint32_t index)
    {
        return table.chunks[index >> kHandleChunkBits].load(std::memory_order_relaxed)[index & (kHandleChunkSize - 1)];
    }
    std::atomic_ref<Vu2RidObject*> HandleSlot(HandleTable& table, uint32_t index)
    {
        return std::atomic_ref<Vu2RidObject*>(SlotAddress(table, index));
    }

    const uint32_t kNoHandleSlot = UINT32_MAX;

    // A free slot of the table, marked in use; kNoHandleSlot (logged) when
    // the table is full. The handle mutex is held.
    uint32_t TakeHandleSlot(HandleTable& table, bool weak)
    {
        uint32_t index;
        if (!table.freeHandles->empty())
        {
            index = table.freeHandles->back();
            table.freeHandles->pop_back();
        }
        else
        {
            if (table.count == static_cast<uint32_t>(kMaxHandleChunks) * kHandleChunkSize)
            {
                ErrorString("Managed runtime: out of GC handles");
                return kNoHandleSlot;
            }
            index = table.count++;
            if ((index & (kHandleChunkSize - 1)) == 0)
            {
                const size_t bytes = kHandleChunkSize * sizeof(Vu2RidObject*);
                void* chunk = weak ? GC_MALLOC_ATOMIC_UNCOLLECTABLE(bytes) : GC_MALLOC_UNCOLLECTABLE(bytes);
                // Pointer-free memory comes uncleared.
                if (weak)
                    memset(chunk, 0, bytes);
                table.chunks[index >> kHandleChunkBits].store(static_cast<Vu2RidObject**>(chunk), std::memory_order_release);
            }
            table.inUse->push_back(0);
        }
        (*table.inUse)[index] = 1;
        return index;
    }

    // Frees a slot in use; the handle mutex is held.
    void ReturnHandleSlot(HandleTable& table, uint32_t index)
    {
        (*table.inUse)[index] = 0;
        HandleSlot(table, index).store(nullptr, std::memory_order_release);
        table.freeHandles->push_back(index);
    }
}

extern "C" {

uint32_t vu2rid_gchandle_new(Vu2RidObject* object, bool)
{
    std::lock_guard<std::mutex> lock(s_HandleMutex);
    const uint32_t index = TakeHandleSlot(s_StrongHandles, false);
    if (index == kNoHandleSlot)
        return 0;
    HandleSlot(s_StrongHandles, index).store(object, std::memory_order_release);
    return index + 1;
}

uint32_t vu2rid_gchandle_new_weakref(Vu2RidObject* object, bool)
{
    std::lock_guard<std::mutex> lock(s_HandleMutex);
    const uint32_t index = TakeHandleSlot(s_WeakHandles, true);
    if (index == kNoHandleSlot)
        return 0;
    HandleSlot(s_WeakHandles, index).store(object, std::memory_order_release);
    // Objects outside the collector's heap (none are made so far) are never
    // collected: their slot keeps them as it is.
    if (object != nullptr && GC_base(object) == object &&
        GC_general_register_disappearing_link(reinterpret_cast<void**>(&SlotAddress(s_WeakHandles, index)), object) == GC_NO_MEMORY)
    {
        ErrorString("Managed runtime: out of memory for a weak GC handle");
        ReturnHandleSlot(s_WeakHandles, index);
        return 0;
    }
    return (index + 1) | kWeakHandleBit;
}

void vu2rid_gchandle_free(uint32_t handle)
{
    const bool weak = (handle & kWeakHandleBit) != 0;
    HandleTable& table = weak ? s_WeakHandles : s_StrongHandles;
    handle &= ~kWeakHandleBit;
    if (handle == 0)
        return;
    std::lock_guard<std::mutex> lock(s_HandleMutex);
    uint32_t index = handle - 1;
    if (index >= table.count || (*table.inUse)[index] == 0)
        return;
    if (weak)
        GC_unregister_disappearing_link(reinterpret_cast<void**>(&SlotAddress(table, index)));
    ReturnHandleSlot(table, index);
}

Vu2RidObject* vu2rid_gchandle_get_target(uint32_t handle)
{
    const bool weak = (handle & kWeakHandleBit) != 0;
    const HandleTable& table = weak ? s_WeakHandles : s_StrongHandles;
    handle &= ~kWeakHandleBit;
    if (handle == 0 || handle > static_cast<uint32_t>(kMaxHandleChunks) * kHandleChunkSize)
        return nullptr;
    uint32_t index = handle - 1;
    Vu2RidObject** chunk = table.chunks[index >> kHandleChunkBits].load(std::memory_order_acquire);
    if (chunk == nullptr)
        return nullptr;
    if (!weak)
        return HandleSlot(chunk, index).load(std::memory_order_acquire);
    // The collector clears links after marking, with the world running but
    // under its lock: a target read outside it could be one being freed.
    // Read under it, a target is one that survived, and the caller's copy
    // keeps it alive from then on.
    return static_cast<Vu2RidObject*>(GC_call_with_alloc_lock(
        [](void* slot) -> void* { return std::atomic_ref<Vu2RidObject*>(*static_cast<Vu2RidObject**>(slot)).load(std::memory_order_acquire); },
        &chunk[index & (kHandleChunkSize - 1)]));
}

void vu2rid_gc_collect(int)
{
    if (s_ThreadSanitizerMode)
        return;
    GC_gcollect();
    if (GC_should_invoke_finalizers())
        NotifyFinalizers();
}

#if defined(VU2RID_ADDRESS_SANITIZER)
namespace
{
    // The ranges of live managed objects whose words LeakSanitizer scans;
    // consecutive live objects are merged into one range.
    struct LeakCheckRoots
    {
        std::vector<std::pair<char*, size_t>> ranges;
        char* begin = nullptr;
        char* end = nullptr;
        // A copy of every range, word-aligned, in one heap block that a global
        // holds: the check scans it as a reachable block. Root regions would
        // do the same, but LeakSanitizer reads the whole memory map once per
        // region, which for the thousands of ranges of a test process cost
        // more than the rest of the test.
        char* snapshot = nullptr;

        void Close()
        {
            if (begin != end)
                ranges.emplace_back(begin, static_cast<size_t>(end - begin));
            begin = end = nullptr;
        }
    };
    LeakCheckRoots s_LeakCheckRoots;

    void GC_CALLBACK AddLeakCheckRoot(void* object, size_t bytes, void* data)
    {
        // Pointer-free objects are scanned too: the collector need not scan an
        // object without managed references, but its native pointers count.
        LeakCheckRoots& roots = *static_cast<LeakCheckRoots*>(data);
        char* start = static_cast<char*>(object);
        if (start != roots.end)
        {
            roots.Close();
            roots.begin = start;
        }
        roots.end = start + bytes;
    }
}

// The collector keeps its heap in memory LeakSanitizer does not scan, so a
// native block that only a managed object refers to would count as lost.
// Before a leak check the live objects (what a full collection marked,
// including the unreachable ones kept for their finalizers, which free their
// native blocks later) are copied into a block the check scans; afterwards
// the copy is dropped again.
extern "C" void vu2rid_gc_expose_heap_to_leak_check(bool expose)
{
    if (expose)
    {
        if (!s_CollectorStarted.load() || s_ThreadSanitizerMode)
            return;
        // Only a registered thread may collect; the runtime may have been
        // used from other threads alone.
        GC_stack_base base;
        const bool registerForCheck = !GC_thread_is_registered() && GC_get_stack_base(&base) == GC_SUCCESS &&
                                      GC_register_my_thread(&base) == GC_SUCCESS;
        // The finalizers this collection queues run to the end first: their
        // native blocks are freed then, and none runs on into the runtime's
        // clean-up that follows the check.
        GC_gcollect();
        Vu2Rid::WaitForPendingFinalizers();
        GC_call_with_alloc_lock(
            [](void* data) -> void* {
                GC_enumerate_reachable_objects_inner(AddLeakCheckRoot, data);
                return nullptr;
            },
            &s_LeakCheckRoots);
        s_LeakCheckRoots.Close();
        if (registerForCheck)
            GC_unregister_my_thread();
        const size_t kWord = sizeof(void*);
        size_t total = 0;
        for (const auto& range : s_LeakCheckRoots.ranges)
            total += (range.second + kWord - 1) / kWord * kWord;
        std::free(s_LeakCheckRoots.snapshot);
        s_LeakCheckRoots.snapshot = total != 0 ? static_cast<char*>(std::malloc(total)) : nullptr;
        if (char* copy = s_LeakCheckRoots.snapshot)
        {
            for (const auto& [begin, bytes] : s_LeakCheckRoots.ranges)
            {
                std::memcpy(copy, begin, bytes);
                copy += (bytes + kWord - 1) / kWord * kWord;
            }
        }
        else if (total != 0)
        {
            // Without memory for the copy the ranges become root regions.
            for (const auto& [begin, bytes] : s_LeakCheckRoots.ranges)
                __lsan_register_root_region(begin, bytes);
        }
    }
    else
    {
        if (s_LeakCheckRoots.snapshot == nullptr)
            for (const auto& [begin, bytes] : s_LeakCheckRoots.ranges)
                __lsan_unregister_root_region(begin, bytes);
        std::free(s_LeakCheckRoots.snapshot);
        s_LeakCheckRoots.snapshot = nullptr;
        s_LeakCheckRoots.ranges.clear();
        s_LeakCheckRoots.ranges.shrink_to_fit();
    }
}
#endif

uint64_t vu2rid_gc_allocation_count() { return t_Vu2RidAllocationCount; }
void vu2rid_gc_disable() { GC_disable(); }
void vu2rid_gc_enable() { GC_enable(); }
void vu2rid_set_thread_sanitizer_mode(bool enabled) { s_ThreadSanitizerMode = enabled; }

Vu2RidThread* vu2rid_thread_current() { return t_CurrentThread; }

Vu2RidThread* vu2rid_thread_attach(Vu2RidDomain*)
{
    if (t_CurrentThread != nullptr)
        return t_CurrentThread;
    bool registered = Vu2Rid::StartCollector();
    GC_stack_base base;
    if (!registered && GC_get_stack_base(&base) == GC_SUCCESS)
        registered = GC_register_my_thread(&base) == GC_SUCCESS;
    t_CurrentThread = new Vu2RidThread{registered};
    return t_CurrentThread;
}

void vu2rid_thread_detach(Vu2RidThread* thread)
{
    if (thread == nullptr)
        return;
    if (thread != t_CurrentThread)
    {
        ErrorString("vu2rid_thread_detach: a thread can only detach itself");
        return;
    }
    if (t_Vu2RidAllocCache != nullptr)
    {
        // Its cached objects become garbage and go back at the next collection.
        GC_FREE(t_Vu2RidAllocCache);
        t_Vu2RidAllocCache = nullptr;
    }
    if (thread->unregisterOnDetach)
        GC_unregister_my_thread();
    delete thread;
    t_CurrentThread = nullptr;
}

Vu2RidLivenessState* vu2rid_zuvev_liveness_calculation_begin(Vu2RidClass* filter, int maxObjectCount,
                                                             Vu2RidLivenessCallback callback, void* userData,
                                                             Vu2RidWorldCallback onWorldStarted,
                                                             Vu2RidWorldCallback onWorldStopped)
{
    GC_disable();
    auto* state = new Vu2RidLivenessState();
    state->filter = filter;
    state->maxObjectCount = maxObjectCount > 0 ? maxObjectCount : 1;
    state->callback = callback;
    state->userData = userData;
    state->onWorldStarted = onWorldStarted;
    if (onWorldStopped != nullptr)
        onWorldStopped();
    return state;
}

void vu2rid_zuvev_liveness_calculation_from_root(Vu2RidObject* root, Vu2RidLivenessState* state)
{
    if (state == nullptr)
        return;
    Visit(state, root);
    Drain(state);
}

void vu2rid_zuvev_liveness_calculation_from_statics(Vu2RidLivenessState* state)
{
    if (state == nullptr)
        return;
    for (Vu2RidClass* klass : Vu2Rid::AllClasses())
        for (Vu2RidField* f : klass->fields)
        {
            if ((f->flags & kVu2RidFieldStatic) == 0 || f->staticAddress == nullptr)
                continue;
            if (Vu2Rid::IsReferenceType(f->type))
                Visit(state, *static_cast<Vu2RidObject**>(f->staticAddress));
            else if (!f->type->klass->isEnum && !Vu2Rid::IsPointerFree(f->type->klass))
                VisitValue(state, f->type->klass, static_cast<const char*>(f->staticAddress));
        }
    // Attribute instances live as long as the metadata, as statics do.
    for (Vu2RidObject* attribute : Vu2Rid::BuiltAttributes())
        Visit(state, attribute);
    Drain(state);
}

void vu2rid_zuvev_liveness_calculation_end(Vu2RidLivenessState* state)
{
    if (state == nullptr)
        return;
    if (!state->found.empty() && state->callback != nullptr)
        state->callback(state->found.data(), static_cast<int>(state->found.size()), state->userData);
    Vu2RidWorldCallback onWorldStarted = state->onWorldStarted;
    delete state;
    GC_enable();
    if (onWorldStarted != nullptr)
        onWorldStarted();
}

} // extern "C"
