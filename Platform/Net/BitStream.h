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

#include <bit>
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
        void WriteBits(const uint8_t* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits = true)
        {
            if (numberOfBitsToWrite == 0)
                return;
            ReserveBits(numberOfBitsToWrite);
            while (numberOfBitsToWrite >= 8)
            {
                const uint32_t bytes = numberOfBitsToWrite / 8 < kChunkBytes ? numberOfBitsToWrite / 8 : kChunkBytes;
                uint64_t word = 0;
                for (uint32_t i = 0; i < bytes; ++i)
                    word = word << 8 | *input++;
                AppendBits(word << (64 - 8 * bytes), 8 * bytes);
                numberOfBitsToWrite -= 8 * bytes;
            }
            if (numberOfBitsToWrite > 0)
            {
                const uint8_t last = rightAlignedBits ? static_cast<uint8_t>(*input << (8 - numberOfBitsToWrite)) : *input;
                AppendBits(static_cast<uint64_t>(last & static_cast<uint8_t>(0xFF00u >> numberOfBitsToWrite)) << 56, numberOfBitsToWrite);
            }
        }
        bool ReadBits(uint8_t* output, uint32_t numberOfBitsToRead, bool alignBitsToRight = true)
        {
            if (numberOfBitsToRead > GetNumberOfUnreadBits())
            {
                std::memset(output, 0, (numberOfBitsToRead + 7) / 8);
                return false;
            }
            while (numberOfBitsToRead >= 8)
            {
                const uint32_t bytes = numberOfBitsToRead / 8 < kChunkBytes ? numberOfBitsToRead / 8 : kChunkBytes;
                const uint64_t word = TakeBits(8 * bytes);
                for (uint32_t i = 0; i < bytes; ++i)
                    *output++ = static_cast<uint8_t>(word >> (8 * (bytes - 1 - i)));
                numberOfBitsToRead -= 8 * bytes;
            }
            if (numberOfBitsToRead > 0)
            {
                const uint8_t bits = static_cast<uint8_t>(TakeBits(numberOfBitsToRead));
                *output = alignBitsToRight ? bits : static_cast<uint8_t>(bits << (8 - numberOfBitsToRead));
            }
            return true;
        }

        void Write0() { WriteBit(false); }
        void Write1() { WriteBit(true); }
        void WriteBit(bool bit)
        {
            ReserveBits(1);
            AppendBits(bit ? 1ull << 63 : 0, 1);
        }
        bool ReadBit(bool& bit)
        {
            if (m_ReadOffset >= m_BitsUsed)
                return false;
            bit = TakeBits(1) != 0;
            return true;
        }

        // Arithmetic values in network byte order; a bool is one bit.
        template<class T>
        void Write(const T& value)
        {
            static_assert(std::is_arithmetic<T>::value, "Write takes arithmetic values or bytes");
            if constexpr (std::is_same<T, bool>::value)
                WriteBit(value);
            else
            {
                // The value's bits from the most significant: network byte order.
                typedef typename Unsigned<sizeof(T)>::Type Bits;
                Bits bits;
                std::memcpy(&bits, &value, sizeof(T));
                ReserveBits(sizeof(T) * 8);
                if constexpr (sizeof(T) == 8)
                {
                    AppendBits(static_cast<uint64_t>(bits >> 32) << 32, 32);
                    AppendBits(static_cast<uint64_t>(bits) << 32, 32);
                }
                else
                    AppendBits(static_cast<uint64_t>(bits) << (64 - 8 * sizeof(T)), 8 * sizeof(T));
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
                if (GetNumberOfUnreadBits() < sizeof(T) * 8)
                    return false;
                typedef typename Unsigned<sizeof(T)>::Type Bits;
                Bits bits;
                if constexpr (sizeof(T) == 8)
                {
                    const uint64_t high = TakeBits(32);
                    bits = high << 32 | TakeBits(32);
                }
                else
                    bits = static_cast<Bits>(TakeBits(8 * sizeof(T)));
                std::memcpy(&value, &bits, sizeof(T));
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
        // Empties the stream (keeping its buffer).
        void Reset() { m_BitsUsed = 0; m_ReadOffset = 0; }
        void Reserve(uint32_t bytes) { ReserveBits(bytes * 8 > m_BitsUsed ? bytes * 8 - m_BitsUsed : 0); }

        const uint8_t* GetData() const { return m_Data.data(); }

        static bool IsNetworkOrder()
        {
            const uint16_t one = 1;
            uint8_t first;
            std::memcpy(&first, &one, 1);
            return first == 0;
        }

    private:
        template<size_t Size>
        struct Unsigned
        {
            typedef std::conditional_t<Size == 1, uint8_t, std::conditional_t<Size == 2, uint16_t, std::conditional_t<Size == 4, uint32_t, uint64_t>>> Type;
        };

        // Whole bytes moved at a time: with the bit offset they stay within one 64-bit word.
        static constexpr uint32_t kChunkBytes = 7;
        // The buffer keeps 8 bytes beyond the bits in use, so that a word
        // can be stored or loaded at any byte of them.
        static constexpr uint32_t kSlackBytes = 8;

        static uint64_t BigEndianWord(uint64_t word)
        {
            if constexpr (std::endian::native == std::endian::little)
                return __builtin_bswap64(word);
            else
                return word;
        }
        void ReserveBits(uint32_t bits)
        {
            const size_t neededBytes = (static_cast<size_t>(m_BitsUsed) + bits + 7) / 8 + kSlackBytes;
            if (m_Data.size() < neededBytes)
                m_Data.resize(neededBytes < 2 * m_Data.size() ? 2 * m_Data.size() : neededBytes);
        }
        // Appends the top `count` bits (1..57) of `bits`, whose other bits are
        // 0; the caller reserved them.
        void AppendBits(uint64_t bits, uint32_t count)
        {
            const uint32_t offset = m_BitsUsed & 7;
            uint8_t* at = m_Data.data() + (m_BitsUsed >> 3);
            const uint64_t kept = static_cast<uint64_t>(at[0] & static_cast<uint8_t>(0xFF00u >> offset)) << 56;
            const uint64_t word = BigEndianWord(kept | (bits >> offset));
            std::memcpy(at, &word, sizeof(word));
            m_BitsUsed += count;
        }
        // The `count` (1..57) bits at the read position, right-aligned; the
        // caller checked the bounds.
        uint64_t TakeBits(uint32_t count)
        {
            const uint8_t* at = m_Data.data() + (m_ReadOffset >> 3);
            uint64_t word;
            std::memcpy(&word, at, sizeof(word));
            word = BigEndianWord(word) << (m_ReadOffset & 7);
            m_ReadOffset += count;
            return word >> (64 - count);
        }

        std::vector<uint8_t> m_Data;
        uint32_t m_BitsUsed = 0;
        uint32_t m_ReadOffset = 0;
    };
}
