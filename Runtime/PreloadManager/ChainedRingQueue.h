#pragma once
// A byte queue with one writer thread and one reader thread, made of a chain
// of blocks. Elements are written whole into the tail block; when a write
// fills the tail block exactly, a new block is chained behind it (the total
// capacity doubles each time) unless the queue reached its maximum. An element
// that does not fit in the rest of the tail block is refused, so an element
// size that does not divide the block size caps the queue at its first block.
// The reader frees a block once it has read it and a next block exists.
//
// Threads: Write on the writer thread, Peek/Consume on the reader thread;
// only the counters and the block links are shared, through atomics.
// FreeBlocks when neither side uses the queue any more.

#include <atomic>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryLabels.h"

class ChainedRingQueue
{
public:
    // firstBlockSize is raised to the next power of two.
    ChainedRingQueue(uint32_t maxBytes, uint32_t firstBlockSize, MemLabelIdentifier label);
    ~ChainedRingQueue() { FreeBlocks(); }
    ChainedRingQueue(const ChainedRingQueue&) = delete;
    ChainedRingQueue& operator=(const ChainedRingQueue&) = delete;

    // False when the element was not queued (no room at the tail block's end).
    bool Write(const void* data, uint32_t size);
    template<class T>
    bool Write(const T& value) { return Write(&value, sizeof(T)); }

    // The next element of that size, or null when none is readable yet.
    const void* Peek(uint32_t size);
    void Consume(uint32_t size);
    template<class T>
    bool Read(T& out)
    {
        const void* data = Peek(sizeof(T));
        if (data == nullptr)
            return false;
        std::memcpy(&out, data, sizeof(T));
        Consume(sizeof(T));
        return true;
    }

    // Frees every block; later writes are refused.
    void FreeBlocks();

    uint32_t GetCapacity() const { return m_Capacity.load(std::memory_order_acquire); }
    uint32_t GetSize() const { return m_Bytes.load(std::memory_order_acquire); }
    bool IsEmpty() const { return GetSize() == 0; }

private:
    struct Block
    {
        uint8_t* data;
        uint32_t size;                         // a power of two
        std::atomic<uint32_t> readCount{ 0 };  // reader side
        std::atomic<uint32_t> writeCount{ 0 }; // writer side
        std::atomic<Block*> next{ nullptr };
    };

    Block* AllocateBlock(uint32_t size);
    void FreeBlock(Block* block);

    uint32_t m_MaxBytes;
    MemLabelIdentifier m_Label;
    std::atomic<uint32_t> m_Capacity{ 0 };
    std::atomic<uint32_t> m_Bytes{ 0 };
    Block* m_Head = nullptr;  // reader side
    Block* m_Tail = nullptr;  // writer side
};
