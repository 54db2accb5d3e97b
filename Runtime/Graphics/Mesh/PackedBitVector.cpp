#include "Runtime/Graphics/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // The bitSize (0 to 32) bits from bit position bit onward; touches only
    // the bytes those bits lie in.
    inline uint32_t ReadBits(const uint8_t* data, size_t bit, int bitSize)
    {
        if (bitSize == 0)
            return 0;
        const uint8_t* from = data + (bit >> 3);
        const int shift = (int)(bit & 7);
        const int bytes = (shift + bitSize + 7) >> 3;
        uint64_t window = 0;
        for (int i = 0; i < bytes; ++i)
            window |= (uint64_t)from[i] << (8 * i);
        const uint64_t mask = (bitSize == 32) ? 0xFFFFFFFFull : ((1ull << bitSize) - 1);
        return (uint32_t)((window >> shift) & mask);
    }

    // Reads consecutive items least significant bit first through a 64-bit
    // window, refilled eight bytes at once when it is empty and otherwise a
    // byte at a time; never reads past size bytes (bits past the end read as 0).
    class BitReader
    {
    public:
        BitReader(const uint8_t* data, size_t size, size_t firstBit) : m_End(data + size), m_Next(data + std::min(size, firstBit >> 3))
        {
            Refill();
            const int skip = (int)(firstBit & 7);
            m_Window >>= skip;
            m_Count -= skip;
        }

        inline uint32_t Read(int bitSize, uint64_t mask)
        {
            if (m_Count < bitSize)
                Refill();
            const uint32_t value = (uint32_t)(m_Window & mask);
            m_Window >>= bitSize;
            m_Count -= bitSize;
            return value;
        }

    private:
        inline void Refill()
        {
            if (m_End - m_Next >= 8 && m_Count <= 0)
            {
                uint64_t word;
                std::memcpy(&word, m_Next, sizeof(word));
                m_Window = word;
                m_Next += 8;
                m_Count = 64;
                return;
            }
            while (m_Count <= 56 && m_Next != m_End)
            {
                m_Window |= (uint64_t)*m_Next++ << m_Count;
                m_Count += 8;
            }
        }

        const uint8_t* m_End;
        const uint8_t* m_Next;
        uint64_t m_Window = 0;
        int m_Count = 0;
    };

    inline uint64_t BitMask(int bitSize) { return bitSize >= 32 ? 0xFFFFFFFFull : ((1ull << bitSize) - 1); }

    // ORs value's low bitSize bits in at bit position bit (the bytes start zeroed).
    inline void WriteBits(uint8_t* data, size_t bit, int bitSize, uint32_t value)
    {
        if (bitSize == 0)
            return;
        const uint64_t mask = (bitSize == 32) ? 0xFFFFFFFFull : ((1ull << bitSize) - 1);
        uint64_t window = ((uint64_t)value & mask) << (bit & 7);
        uint8_t* to = data + (bit >> 3);
        const int bytes = (int)((bit & 7) + bitSize + 7) >> 3;
        for (int i = 0; i < bytes; ++i, window >>= 8)
            to[i] |= (uint8_t)window;
    }

    inline uint32_t MaxCode(int bitSize) { return bitSize >= 32 ? 0xFFFFFFFFu : (uint32_t)((1ull << bitSize) - 1); }

    template<class T>
    int BitLength(T value)
    {
        int bits = 0;
        for (uint32_t v = value; v != 0; v >>= 1)
            ++bits;
        return bits;
    }

    const int kQuatComponentBits[4][3] = {
        // the component after the dropped one has 9 bits, the other two 10
        { 9, 10, 10 },   // x dropped: y z w
        { 10, 9, 10 },   // y dropped: x z w -> z is after y
        { 10, 10, 9 },   // z dropped: x y w -> w is after z
        { 9, 10, 10 },   // w dropped: x y z -> x is after w
    };
}

// ---------------------------------------------------------------- floats

void PackedFloatVector::PackFloats(const float* data, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize, bool adjustBitSize)
{
    float minValue = std::numeric_limits<float>::infinity();
    float maxValue = -std::numeric_limits<float>::infinity();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    for (int c = 0; c < chunkCount; ++c)
    {
        const float* chunk = reinterpret_cast<const float*>(bytes + (size_t)c * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            minValue = std::min(minValue, chunk[i]);
            maxValue = std::max(maxValue, chunk[i]);
        }
    }
    m_Range = maxValue - minValue;
    m_Start = minValue;
    m_NumItems = (uint32_t)std::max(0, itemsPerChunk * chunkCount);

    if (adjustBitSize && m_Range > 0.0F)
    {
        bitSize += (int)std::ceil(std::log2(m_Range));
        // A tiny range still keeps its two ends apart.
        bitSize = std::max(bitSize, 1);
    }
    bitSize = std::clamp(bitSize, 0, 32);
    if (minValue == maxValue || m_NumItems == 0)
        bitSize = 0;
    m_BitSize = (uint8_t)bitSize;

    m_Data.clear();
    m_Data.resize_initialized(PackedByteCount(m_NumItems, bitSize), 0);
    if (bitSize == 0)
        return;

    const float scale = m_Range > 0.0F ? 1.0F / m_Range : 0.0F;
    const uint32_t maxCode = MaxCode(bitSize);
    const float maxCodeF = (float)maxCode;
    size_t bit = 0;
    for (int c = 0; c < chunkCount; ++c)
    {
        const float* chunk = reinterpret_cast<const float*>(bytes + (size_t)c * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i, bit += bitSize)
        {
            const float v = std::clamp((chunk[i] - m_Start) * scale, 0.0F, 1.0F);
            // Single precision rounds large codes up past the top one.
            const float code = maxCodeF * v + 0.5F;
            WriteBits(m_Data.data(), bit, bitSize, code >= maxCodeF ? maxCode : (uint32_t)code);
        }
    }
}

void PackedFloatVector::UnpackFloats(float* out, int itemsPerChunk, int chunkStride, int firstItem, int chunkCount) const
{
    if (itemsPerChunk <= 0 || firstItem < 0 || (uint32_t)firstItem >= m_NumItems)
        return;
    const uint32_t available = (m_NumItems - (uint32_t)firstItem) / (uint32_t)itemsPerChunk;
    const uint32_t chunks = chunkCount < 0 ? available : std::min<uint32_t>((uint32_t)chunkCount, available);
    const int bitSize = m_BitSize;
    const double step = bitSize == 0 ? (double)m_Range : (double)m_Range / (double)MaxCode(bitSize);
    const double start = m_Start;
    const uint8_t* data = m_Data.data();
    BitReader reader(data, m_Data.size(), (size_t)firstItem * bitSize);
    const uint64_t mask = BitMask(bitSize);
    uint8_t* to = reinterpret_cast<uint8_t*>(out);
    for (uint32_t c = 0; c < chunks; ++c, to += chunkStride)
    {
        float* chunk = reinterpret_cast<float*>(to);
        for (int i = 0; i < itemsPerChunk; ++i)
            chunk[i] = (float)((double)reader.Read(bitSize, mask) * step + start);
    }
}

bool PackedFloatVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= PackedByteCount(m_NumItems, m_BitSize);
}

// ---------------------------------------------------------------- integers

template<class T>
void PackedIntVector::PackInts(const T* data, int count)
{
    T largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max(largest, data[i]);
    m_NumItems = (uint32_t)std::max(0, count);
    m_BitSize = (uint8_t)(count > 0 ? BitLength(largest) : 0);
    m_Data.clear();
    m_Data.resize_initialized(PackedByteCount(m_NumItems, m_BitSize), 0);
    size_t bit = 0;
    for (uint32_t i = 0; m_BitSize != 0 && i < m_NumItems; ++i, bit += m_BitSize)
        WriteBits(m_Data.data(), bit, m_BitSize, data[i]);
}

template<class T>
void PackedIntVector::UnpackInts(T* out) const
{
    BitReader reader(m_Data.data(), m_Data.size(), 0);
    const uint64_t mask = BitMask(m_BitSize);
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = (T)reader.Read(m_BitSize, mask);
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= PackedByteCount(m_NumItems, m_BitSize);
}

template void PackedIntVector::PackInts<uint16_t>(const uint16_t*, int);
template void PackedIntVector::PackInts<uint32_t>(const uint32_t*, int);
template void PackedIntVector::UnpackInts<uint16_t>(uint16_t*) const;
template void PackedIntVector::UnpackInts<uint32_t>(uint32_t*) const;

// ---------------------------------------------------------------- quaternions

void PackedQuatVector::PackQuats(const Quaternionf* data, int count)
{
    m_NumItems = (uint32_t)std::max(0, count);
    m_Data.clear();
    m_Data.resize_initialized((size_t)m_NumItems * 4, 0);
    size_t bit = 0;
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const Quaternionf& value = data[q];
        int dropped = 0;
        for (int c = 1; c < 4; ++c)
            if (std::fabs(value[c]) > std::fabs(value[dropped]))
                dropped = c;
        WriteBits(m_Data.data(), bit, 3, (uint32_t)dropped | (value[dropped] < 0.0F ? 4u : 0u));
        bit += 3;
        for (int c = 0, k = 0; c < 4; ++c)
        {
            if (c == dropped)
                continue;
            const int bits = kQuatComponentBits[dropped][k++];
            const float v = std::clamp((value[c] + 1.0F) * 0.5F, 0.0F, 1.0F);
            WriteBits(m_Data.data(), bit, bits, (uint32_t)((float)MaxCode(bits) * v));
            bit += bits;
        }
    }
}

void PackedQuatVector::UnpackQuats(Quaternionf* out) const
{
    // Each quaternion is one whole little-endian 32-bit word of the stream.
    const uint8_t* data = m_Data.data();
    for (uint32_t q = 0; q < m_NumItems; ++q, data += 4)
    {
        const uint32_t word = (uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 | (uint32_t)data[3] << 24;
        const int dropped = (int)(word & 3);
        int shift = 3;
        Quaternionf& value = out[q];
        float sum = 0.0F;
        for (int c = 0, k = 0; c < 4; ++c)
        {
            if (c == dropped)
                continue;
            const int bits = kQuatComponentBits[dropped][k++];
            const uint32_t code = (word >> shift) & MaxCode(bits);
            shift += bits;
            value[c] = (float)((double)code / ((double)MaxCode(bits) * 0.5) - 1.0);
            sum += value[c] * value[c];
        }
        // Rounding of a quaternion that was not quite unit length must not give NaN.
        const float last = std::sqrt(std::max(0.0F, 1.0F - sum));
        value[dropped] = (word & 4) != 0 ? -last : last;
    }
}
