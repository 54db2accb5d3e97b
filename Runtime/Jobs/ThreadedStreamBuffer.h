#pragma once
// A byte ring through which exactly one writer thread passes a stream of items
// to exactly one reader thread without locks. Each side works on its own
// position, publishes its progress explicitly (WriteSubmitData /
// ReadReleaseData) and waits only when the other side is too far behind or
// ahead: first spinning, then sleeping on a semaphore.
//
// Both sides must make the same sequence of requests (the same sizes and
// alignments in the same order): wrap-around is decided on each side from the
// sizes alone, and the stream carries no headers.
//
// Read-only mode reads a block the buffer does not own; growable mode is
// written by one thread and grows instead of wrapping.

#include <atomic>
#include <cstdint>

class Semaphore;

class ThreadedStreamBuffer
{
public:
    enum Mode
    {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2,
    };

    // Empty: read-only, no buffer.
    ThreadedStreamBuffer();
    ThreadedStreamBuffer(Mode mode, uint32_t size);
    ~ThreadedStreamBuffer() { Destroy(); }
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    // Allocates `size` bytes (label "Utility", 64-byte aligned) unless size is
    // 0; threaded mode also creates the two semaphores.
    void Create(Mode mode, uint32_t size);
    // The whole block is readable, nothing is writable; the memory is not freed.
    void CreateReadOnly(const void* memory, uint32_t size);
    // Back to the empty state.
    void Destroy();
    // Rewinds a growable buffer for re-recording.
    void ResetGrowable();

    Mode GetMode() const { return m_Mode; }
    // Growable: bytes written; otherwise the buffer size.
    uint32_t GetCurrentSize() const;
    char* GetBuffer() const { return m_Buffer; }
    // The largest item to pass in one piece; larger blocks go through the
    // streaming functions.
    uint32_t GetMaxNonStreamSize() const { return m_BufferSize / 2; }

    // Writer side. Space for `size` bytes at the next position rounded up to
    // `alignment` (a power of two), waiting for the reader when needed. Null,
    // with a logged error, when the item can never fit (larger than a
    // non-growable buffer, or a failed growth) or nothing is writable.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment);
    template<typename T> bool WriteValueType(const T& value, uint32_t alignment = alignof(T))
    {
        void* p = GetWriteDataPointer(sizeof(T), alignment);
        if (p == nullptr)
            return false;
        *static_cast<T*>(p) = value;
        return true;
    }
    // Makes everything written so far visible to the reader.
    void WriteSubmitData();
    // Wakes a reader waiting for data without publishing anything new.
    void SendWriteSignal();
    // Passes a block of any size in chunks, each submitted on its own, so a
    // block larger than the buffer streams through. False on a zero chunk size
    // or a chunk that can never fit.
    bool WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    // Reader side, mirroring the writer. Null, with a logged error, when the
    // item can never arrive (larger than the buffer, or beyond what a
    // read-only or growable buffer holds).
    const void* GetReadDataPointer(uint32_t size, uint32_t alignment);
    template<typename T> const T* ReadValueType(uint32_t alignment = alignof(T))
    {
        return static_cast<const T*>(GetReadDataPointer(sizeof(T), alignment));
    }
    // Lets the writer reuse everything read so far.
    void ReadReleaseData();
    // `destination` may be null to skip the block.
    bool ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    // Seconds each side has slept, for the owners' frame statistics.
    double GetReadWaitTime() const { return m_ReadWaitTime; }
    double GetWriteWaitTime() const { return m_WriteWaitTime; }
    void ResetReadWaitTime() { m_ReadWaitTime = 0.0; }
    void ResetWriteWaitTime() { m_WriteWaitTime = 0.0; }

private:
    bool HandleWriteOverflow(uint32_t& pos, uint32_t& end);
    bool HandleReadOverflow(uint32_t& pos, uint32_t& end);
    void UpdateWriteBufferEnd(uint32_t readPosShared);
    void UpdateReadBufferEnd(uint32_t writePosShared);
    void SendReadSignal();
    void Clear();

    Mode m_Mode;
    char* m_Buffer;
    uint32_t m_BufferSize;
    uint32_t m_GrowStepSize;
    int m_MaxSpinCount;
    Semaphore* m_ReadSemaphore;
    Semaphore* m_WriteSemaphore;
    std::atomic<int> m_NeedsReadSignal;
    std::atomic<int> m_NeedsWriteSignal;
    double m_ReadWaitTime;
    double m_WriteWaitTime;

    // Shared positions and each side's private state sit on their own cache
    // lines so the two threads do not invalidate each other's on every item.
    alignas(64) std::atomic<uint32_t> m_ReadPosShared;
    alignas(64) std::atomic<uint32_t> m_WritePosShared;
    alignas(64) uint32_t m_ReadPos;
    uint32_t m_ReadBufferEnd;
    uint32_t m_ReadLapStart;
    alignas(64) uint32_t m_WritePos;
    uint32_t m_WriteBufferEnd;
    uint32_t m_WriteLapStart;
};
