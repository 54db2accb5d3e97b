#pragma once
// RakNet::BitStream: the networking layer's bit stream. Bits are packed most
// significant first within each byte, with no alignment between values.
// Arithmetic values go through Write/Read in network byte order (most
// significant byte first); WriteBits/ReadBits move raw bits, right-aligned by
// default: a field of n bits taken from a value's bytes is its whole bytes
// from the first upward, then the low bits of the next byte.
//
// Every read is bounds-checked: a read that needs more bits than are unread
// fails (returns false), leaves the output zeroed and the read position where
// it was. A stream is a value owned by one thread at a time.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace RakNet
{
    class BitStream
    {
    public:
        BitStream() {}
        // A stream over a copy of a payload, its read position at the start.
        BitStream(const uint8_t* data, uint32_t lengthInBytes);

        // Raw bits from input (numberOfBitsToWrite of them, see above).
        void WriteBits(const uint8_t* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits = true);
        bool ReadBits(uint8_t* output, uint32_t numberOfBitsToRead, bool alignBitsToRight = true);

        void Write0() { WriteBit(false); }
        void Write1() { WriteBit(true); }
        void WriteBit(bool bit);
        bool ReadBit(bool& bit);

        // Arithmetic values in network byte order; a bool is one bit.
        template<class T>
        void Write(const T& value)
        {
            static_assert(std::is_arithmetic<T>::value, "Write takes arithmetic values or bytes");
            if constexpr (std::is_same<T, bool>::value)
                WriteBit(value);
            else
            {
                uint8_t bytes[sizeof(T)];
                ToNetworkOrder(&value, bytes, sizeof(T));
                WriteBits(bytes, sizeof(T) * 8);
            }
        }
        template<class T>
        void WriteRef(const T& value) { Write(value); }
        template<class T>
        bool Read(T& value)
        {
            static_assert(std::is_arithmetic<T>::value, "Read takes arithmetic values or bytes");
            if constexpr (std::is_same<T, bool>::value)
                return ReadBit(value);
            else
            {
                uint8_t bytes[sizeof(T)];
                if (!ReadBits(bytes, sizeof(T) * 8))
                    return false;
                T result;
                ToNetworkOrder(bytes, &result, sizeof(T));
                value = result;
                return true;
            }
        }

        // Byte runs, as they are.
        void Write(const char* input, uint32_t numberOfBytes) { WriteBits(reinterpret_cast<const uint8_t*>(input), numberOfBytes * 8); }
        bool Read(char* output, uint32_t numberOfBytes) { return ReadBits(reinterpret_cast<uint8_t*>(output), numberOfBytes * 8); }
        // The unread bits of another stream (which is left as it was).
        void Write(const BitStream& other);
        // numberOfBits unread bits of another stream, which advances past them;
        // false (nothing written) when it has fewer.
        bool Write(BitStream& other, uint32_t numberOfBits);

        uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
        uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
        uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
        uint32_t GetReadOffset() const { return m_ReadOffset; }
        // Clamped to the bits written.
        void SetReadOffset(uint32_t offset) { m_ReadOffset = offset < m_BitsUsed ? offset : m_BitsUsed; }
        // False (position unchanged) when fewer bits are unread.
        bool IgnoreBits(uint32_t numberOfBits);
        bool IgnoreBytes(uint32_t numberOfBytes) { return IgnoreBits(numberOfBytes * 8); }
        void AlignReadToByteBoundary();
        void ResetReadPointer() { m_ReadOffset = 0; }
        // Empties the stream (keeping its capacity).
        void Reset() { m_Data.clear(); m_BitsUsed = 0; m_ReadOffset = 0; }
        void Reserve(uint32_t bytes) { m_Data.reserve(bytes); }

        const uint8_t* GetData() const { return m_Data.data(); }

        static bool IsNetworkOrder()
        {
            const uint16_t one = 1;
            uint8_t first;
            std::memcpy(&first, &one, 1);
            return first == 0;
        }

    private:
        static void ToNetworkOrder(const void* in, void* out, size_t size)
        {
            const uint8_t* from = static_cast<const uint8_t*>(in);
            uint8_t* to = static_cast<uint8_t*>(out);
            if (IsNetworkOrder())
                std::memcpy(to, from, size);
            else
                for (size_t i = 0; i < size; ++i)
                    to[i] = from[size - 1 - i];
        }
        // Appends the top `count` bits (1..8) of `bits` at the write position.
        void AppendHighBits(uint8_t bits, uint32_t count);
        // The `count` (1..8) bits at the read position, right-aligned; the caller checked the bounds.
        uint8_t TakeBits(uint32_t count);

        std::vector<uint8_t> m_Data;
        uint32_t m_BitsUsed = 0;
        uint32_t m_ReadOffset = 0;
    };
}
