#pragma once
// Lossy bit-packed arrays, the storage of compressed meshes and compressed
// rotation curves. Items are a little-endian bit stream: item i starts at bit
// i × bit size, bit b is bit (b mod 8) of byte b / 8, least significant bit
// first, not aligned to bytes. All three serialize under "PackedBitVector".
//
// Unpacking never reads past m_Data nor writes past the caller's buffer as
// long as IsConsistent holds; readers of file data check it first (the
// compressed mesh's Validate does). Threads: any, one vector per thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Quaternion.h"

// Floats quantised between m_Start and m_Start + m_Range.
class PackedFloatVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }

    // Packs chunkCount chunks of itemsPerChunk consecutive floats, chunk c
    // starting chunkStride bytes after chunk c - 1 (a channel of interleaved
    // vertices). With adjustBitSize the bit size grows or shrinks by
    // ceil(log2(range)), never below 1 while the range is not 0; at most 32.
    void PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjustBitSize);
    // Writes chunkCount chunks (-1: all remaining items) of itemsPerChunk
    // floats into out with the same stride rule, decoding from firstItem.
    // Items past m_NumItems are not written.
    void UnpackFloats(float* out, int itemsPerChunk, int chunkStride, int firstItem = 0, int chunkCount = -1) const;

    // The bit size is at most 32 and the bytes hold every item.
    bool IsConsistent() const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_NumItems = 0;
    float m_Range = 0.0F;
    float m_Start = 0.0F;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{ kMemDynamicArray };
};

// Unsigned integers of m_BitSize bits.
class PackedIntVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }

    // The bit size becomes the bit length of the largest value (0 when all
    // are 0 or count is not positive). T is uint16_t or uint32_t.
    template<class T>
    void PackInts(const T* data, int count);
    // m_NumItems values into out.
    template<class T>
    void UnpackInts(T* out) const;

    bool IsConsistent() const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data{ kMemDynamicArray };
};

// Unit quaternions in 32 bits each: a 3-bit header (the index of the
// dropped, largest component and its sign) and the other three components
// with 9 bits for the one after the dropped one and 10 for the others.
class PackedQuatVector
{
public:
    static const char* GetTypeString() { return "PackedBitVector"; }

    void PackQuats(const Quaternionf* data, int count);
    // m_NumItems quaternions into out.
    void UnpackQuats(Quaternionf* out) const;

    bool IsConsistent() const { return m_Data.size() / 4 >= m_NumItems; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{ kMemDynamicArray };
};

// Bytes that count items of bitSize bits take.
inline size_t PackedByteCount(size_t count, int bitSize) { return (count * (size_t)bitSize + 7) / 8; }

template<class TransferFunction>
void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template<class TransferFunction>
void PackedIntVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template<class TransferFunction>
void PackedQuatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}
