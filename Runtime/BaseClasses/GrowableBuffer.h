#pragma once
// A plain resizable byte buffer (rendering command lists), 64-byte aligned
// under the memory label "Utility". Copies duplicate the used bytes.
//
// Threads: one thread at a time.

#include <cstddef>

class GrowableBuffer
{
public:
    GrowableBuffer() : m_Data(nullptr), m_ReservedSize(0), m_UsedSize(0), m_Watermark(0) {}
    // Reserves what the source reserved and copies its used bytes; an empty
    // buffer when that memory cannot be had (logged by the allocator).
    GrowableBuffer(const GrowableBuffer& other);
    ~GrowableBuffer();
    GrowableBuffer& operator=(const GrowableBuffer&) = delete;

    // Grows the reservation to at least size bytes; false (unchanged) when out of memory.
    bool Reserve(size_t size);
    // Appends the bytes, doubling the reservation when needed; false (unchanged) when out of memory.
    bool Append(const void* data, size_t size);
    void Clear() { m_UsedSize = 0; }

    const void* GetData() const { return m_Data; }
    size_t GetUsedSize() const { return m_UsedSize; }
    size_t GetReservedSize() const { return m_ReservedSize; }
    // A caller-defined size that copies carry along.
    size_t GetWatermark() const { return m_Watermark; }
    void SetWatermark(size_t watermark) { m_Watermark = watermark; }

private:
    void* m_Data;
    size_t m_ReservedSize;
    size_t m_UsedSize;
    size_t m_Watermark;
};
