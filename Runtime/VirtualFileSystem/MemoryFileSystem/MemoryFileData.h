#pragma once
// The bytes behind memory files, shared by reference count: one contiguous
// block, a list of fixed-size blocks, or a ring of blocks that one producer
// fills while one consumer drains it. Each object guards its bytes with its
// own mutex, so one data object may be read and written from different
// threads. The last Release frees it with the label it was allocated with.

#include <atomic>
#include <cstdint>

#include "Platform/Semaphore/PlatformSemaphore.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class MemoryFileData : public ThreadSharedObject
{
public:
    // Locks the data and hands out one contiguous pointer to all its bytes
    // (null when empty); the lock is held until Unlock.
    virtual bool Lock(void*& pointer) = 0;
    virtual void Unlock(void* pointer) = 0;
    // Both return the bytes copied.
    virtual uint64_t Read(uint64_t position, uint64_t count, void* destination) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t count, const void* source) = 0;
    virtual void SetLength(uint64_t length) = 0;
    virtual uint64_t Size() = 0;
};

// One contiguous block. Over memory it does not own, writes are cut at the
// end of that memory.
class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With a buffer: its bytes, freed with the label at the end only when own.
    // Without: an empty file with size bytes of capacity reserved.
    SingleBlockMemoryFileData(MemLabelIdentifier label, void* buffer, uint64_t size, bool own);
    ~SingleBlockMemoryFileData() override;

    bool Lock(void*& pointer) override;
    void Unlock(void* pointer) override;
    uint64_t Read(uint64_t position, uint64_t count, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t count, const void* source) override;
    void SetLength(uint64_t length) override;
    uint64_t Size() override;

private:
    bool Reserve(uint64_t capacity);

    MemLabelIdentifier m_Label;
    uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Capacity;
    bool m_OwnsMemory;
    Mutex m_Mutex;
};

// Fixed-size blocks, allocated only when written; a block never written
// reads as zeros. Growing never moves existing bytes.
class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    MultiBlocksMemoryFileData(MemLabelIdentifier label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    // A file larger than one block hands out a new contiguous copy.
    bool Lock(void*& pointer) override;
    void Unlock(void* pointer) override;
    uint64_t Read(uint64_t position, uint64_t count, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t count, const void* source) override;
    // Keeps the blocks that hold bytes below the new length, frees the others.
    void SetLength(uint64_t length) override;
    uint64_t Size() override;

private:
    MemLabelIdentifier m_Label;
    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks;
    uint64_t m_Size;
    Mutex m_Mutex;
};

// A stream that one thread writes at its end while another reads it and then
// releases it from the front (ConsumeReadBytes). Read never waits; with
// blocking on, a writer waits while more than 7 blocks are held.
class RingBufferMemoryFileData : public MemoryFileData
{
public:
    RingBufferMemoryFileData(MemLabelIdentifier label, uint64_t blockSize);
    // Releases a waiting writer for good and frees every block.
    ~RingBufferMemoryFileData() override;

    bool Lock(void*& pointer) override { pointer = nullptr; return false; }
    void Unlock(void* pointer) override {}
    // Bytes before the start (already released) read as nothing.
    uint64_t Read(uint64_t position, uint64_t count, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t count, const void* source) override;
    void SetLength(uint64_t length) override {}
    // All bytes written so far.
    uint64_t Size() override;

    // Releases every whole block that lies before position.
    void ConsumeReadBytes(uint64_t position);
    // Off releases a waiting writer. Starts off.
    void SetBlocking(bool on);
    // Bytes written and not yet released.
    uint64_t HeldBytes();
    // A writer in blocking mode waits while more than this many bytes are held.
    uint64_t BlockingThreshold() const { return 7 * m_BlockSize; }

private:
    uint8_t* GetWritePtr(uint64_t position, uint64_t& count);

    MemLabelIdentifier m_Label;
    uint64_t m_Start;
    dynamic_array<uint8_t*> m_Blocks;
    dynamic_array<uint8_t*> m_SpareBlocks;
    uint64_t m_Held;
    uint64_t m_BlockSize;
    Mutex m_Mutex;
    bool m_Closed;
    std::atomic<bool> m_NonBlocking;
    PlatformSemaphore m_WriterWait;
};
