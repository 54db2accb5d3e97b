#include "Runtime/PreloadManager/ChainedRingQueue.h"

#include <new>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    uint32_t NextPowerOfTwo(uint32_t value)
    {
        uint32_t power = 1;
        while (power < value && power != 0x80000000u)
            power <<= 1;
        return power;
    }

    uint64_t LargestPowerOfTwoNotAbove(uint64_t value)
    {
        uint64_t power = 1;
        while (power * 2 <= value)
            power *= 2;
        return power;
    }
}

ChainedRingQueue::ChainedRingQueue(uint32_t maxBytes, uint32_t firstBlockSize, MemLabelIdentifier label)
    : m_MaxBytes(maxBytes), m_Label(label)
{
    m_Head = m_Tail = AllocateBlock(NextPowerOfTwo(firstBlockSize));
}

ChainedRingQueue::Block* ChainedRingQueue::AllocateBlock(uint32_t size)
{
    void* memory = ZUVEV_MALLOC(m_Label, sizeof(Block));
    Block* block = new (memory) Block();
    block->data = static_cast<uint8_t*>(ZUVEV_MALLOC(m_Label, size));
    block->size = size;
    m_Capacity.fetch_add(size, std::memory_order_acq_rel);
    return block;
}

void ChainedRingQueue::FreeBlock(Block* block)
{
    m_Capacity.fetch_sub(block->size, std::memory_order_acq_rel);
    free_alloc_internal(block->data, m_Label);
    block->~Block();
    free_alloc_internal(block, m_Label);
}

void ChainedRingQueue::FreeBlocks()
{
    Block* block = m_Head;
    while (block != nullptr)
    {
        Block* next = block->next.load(std::memory_order_acquire);
        FreeBlock(block);
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_Bytes.store(0, std::memory_order_release);
}

bool ChainedRingQueue::Write(const void* data, uint32_t size)
{
    Block* tail = m_Tail;
    if (tail == nullptr)
        return false;
    const uint32_t written = tail->writeCount.load(std::memory_order_relaxed);
    if (tail->size - written < size || GetCapacity() - GetSize() < size)
        return false;
    std::memcpy(tail->data + written, data, size);
    tail->writeCount.store(written + size, std::memory_order_release);
    m_Bytes.fetch_add(size, std::memory_order_acq_rel);

    const uint32_t capacity = GetCapacity();
    if (written + size == tail->size && capacity < m_MaxBytes)
    {
        uint64_t blockSize = LargestPowerOfTwoNotAbove(2ull * capacity - 1);
        if (blockSize > (uint64_t)m_MaxBytes - capacity)
            blockSize = LargestPowerOfTwoNotAbove((uint64_t)m_MaxBytes - capacity);
        Block* block = AllocateBlock((uint32_t)blockSize);
        tail->next.store(block, std::memory_order_release);
        m_Tail = block;
    }
    return true;
}

const void* ChainedRingQueue::Peek(uint32_t size)
{
    Block* head = m_Head;
    while (head != nullptr)
    {
        const uint32_t read = head->readCount.load(std::memory_order_relaxed);
        if (head->writeCount.load(std::memory_order_acquire) - read >= size)
            return head->data + read;
        // A next block means the writer is done with this one: what is left
        // here is less than an element.
        Block* next = head->next.load(std::memory_order_acquire);
        if (next == nullptr)
            return nullptr;
        if (head->writeCount.load(std::memory_order_acquire) - read >= size)
            return head->data + read;
        m_Bytes.fetch_sub(head->writeCount.load(std::memory_order_acquire) - read, std::memory_order_acq_rel);
        FreeBlock(head);
        m_Head = head = next;
    }
    return nullptr;
}

void ChainedRingQueue::Consume(uint32_t size)
{
    Block* head = m_Head;
    head->readCount.store(head->readCount.load(std::memory_order_relaxed) + size, std::memory_order_release);
    m_Bytes.fetch_sub(size, std::memory_order_acq_rel);
    Block* next = head->next.load(std::memory_order_acquire);
    if (next != nullptr && head->readCount.load(std::memory_order_relaxed) == head->writeCount.load(std::memory_order_acquire))
    {
        FreeBlock(head);
        m_Head = next;
    }
}
