#pragma once
// The link of the lock-free containers, and the 16-byte (node, tag) pair they
// all update with one double-width compare-and-swap.

#include <atomic>
#include <cstdint>

// A carrier of three payload words. Owned by its user; containers only link it.
struct alignas(16) AtomicNode
{
    // Atomic only so that a thread reading the link of a node that another
    // thread has just popped does not race; every access is relaxed.
    std::atomic<AtomicNode*> _next;
    // Queue consumers that lose the race for a node may still read these
    // words; go through GetData/SetData on nodes that pass through a queue.
    void* data[3];

    void* GetData(int i) const { return __atomic_load_n(&data[i], __ATOMIC_RELAXED); }
    void SetData(int i, void* value) { __atomic_store_n(&data[i], value, __ATOMIC_RELAXED); }

    AtomicNode* Next() const { return _next.load(std::memory_order_relaxed); }
    // Sets the link and returns the previous one (not an atomic exchange).
    AtomicNode* Link(AtomicNode* next)
    {
        AtomicNode* previous = _next.load(std::memory_order_relaxed);
        _next.store(next, std::memory_order_relaxed);
        return previous;
    }
};

// Spins a growing number of rounds after a lost compare-and-swap, so threads
// contending for one pair stop taking its cache line from each other.
class ContentionBackoff
{
public:
    void Pause()
    {
        for (unsigned i = 0; i < m_Rounds; ++i)
            __builtin_ia32_pause();
        if (m_Rounds < kMaxRounds)
            m_Rounds *= 2;
    }

private:
    enum { kMaxRounds = 64 };
    unsigned m_Rounds = 1;
};

// A (node pointer, 64-bit tag) pair in one naturally aligned 16-byte unit. Every
// update is a real cmpxchg16b through the __sync builtins (full barriers), and
// so is Load: a plain 16-byte read could be torn. Guess reads the two halves
// with two 8-byte atomic loads: possibly torn, so it serves only as the
// expected value of a compare-and-swap, which fails on a torn pair and hands
// back the true one; it spares spinning readers a locked write to the line.
class alignas(16) AtomicTaggedPointer
{
public:
    struct Value
    {
        AtomicNode* node;
        uint64_t tag;
    };

    AtomicTaggedPointer() { m_Bits.bits = 0; }
    AtomicTaggedPointer(const AtomicTaggedPointer&) = delete;
    AtomicTaggedPointer& operator=(const AtomicTaggedPointer&) = delete;

    Value Load() { return Unpack(__sync_val_compare_and_swap(&m_Bits.bits, (Bits)0, (Bits)0)); }
    Value Guess() const
    {
        return Value{ (AtomicNode*)(uintptr_t)__atomic_load_n(&m_Bits.halves[0], __ATOMIC_ACQUIRE),
                      __atomic_load_n(&m_Bits.halves[1], __ATOMIC_ACQUIRE) };
    }
    // One half alone (one 8-byte atomic load), exact for that half.
    AtomicNode* Node() const { return (AtomicNode*)(uintptr_t)__atomic_load_n(&m_Bits.halves[0], __ATOMIC_ACQUIRE); }
    uint64_t Tag() const { return __atomic_load_n(&m_Bits.halves[1], __ATOMIC_ACQUIRE); }
    // The node half alone (one 8-byte atomic store); the tag stays.
    void StoreNode(AtomicNode* node) { __atomic_store_n(&m_Bits.halves[0], (uint64_t)(uintptr_t)node, __ATOMIC_RELEASE); }

    // On failure `expected` receives the value found.
    bool CompareAndSwap(Value& expected, Value desired)
    {
        Bits wanted = Pack(expected);
        Bits found = __sync_val_compare_and_swap(&m_Bits.bits, wanted, Pack(desired));
        if (found == wanted)
            return true;
        expected = Unpack(found);
        return false;
    }

    Value Exchange(Value desired)
    {
        Value current = Guess();
        while (!CompareAndSwap(current, desired))
        {
        }
        return current;
    }

    void Store(Value desired) { Exchange(desired); }

private:
    typedef unsigned __int128 Bits;
    static Bits Pack(Value v) { return ((Bits)v.tag << 64) | (Bits)(uintptr_t)v.node; }
    static Value Unpack(Bits b) { return Value{ (AtomicNode*)(uintptr_t)(uint64_t)b, (uint64_t)(b >> 64) }; }

    // Low half the node pointer, high half the tag (little-endian x86-64).
    union alignas(16) Storage
    {
        volatile Bits bits;
        uint64_t halves[2];
    };
    Storage m_Bits;
};
