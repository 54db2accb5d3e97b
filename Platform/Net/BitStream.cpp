#include "Platform/Net/BitStream.h"

namespace RakNet
{
    BitStream::BitStream(const uint8_t* data, uint32_t lengthInBytes)
        : m_Data(data, data + lengthInBytes), m_BitsUsed(lengthInBytes * 8)
    {
    }

    void BitStream::AppendHighBits(uint8_t bits, uint32_t count)
    {
        const uint32_t offset = m_BitsUsed & 7;
        const uint32_t neededBytes = (m_BitsUsed + count + 7) / 8;
        if (m_Data.size() < neededBytes)
            m_Data.resize(neededBytes);
        // Bits below the written ones must stay 0 so that later appends can OR into them.
        bits = static_cast<uint8_t>(bits & static_cast<uint8_t>(0xFF00u >> count));
        uint8_t* at = m_Data.data() + (m_BitsUsed >> 3);
        if (offset == 0)
            at[0] = bits;
        else
        {
            at[0] = static_cast<uint8_t>((at[0] & static_cast<uint8_t>(0xFF00u >> offset)) | (bits >> offset));
            if (offset + count > 8)
                at[1] = static_cast<uint8_t>(bits << (8 - offset));
        }
        m_BitsUsed += count;
    }

    uint8_t BitStream::TakeBits(uint32_t count)
    {
        const uint32_t offset = m_ReadOffset & 7;
        const uint8_t* at = m_Data.data() + (m_ReadOffset >> 3);
        uint32_t window = static_cast<uint32_t>(at[0]) << 8;
        if (offset + count > 8)
            window |= at[1];
        m_ReadOffset += count;
        return static_cast<uint8_t>(((window << offset) & 0xFFFFu) >> (16 - count));
    }

    void BitStream::WriteBits(const uint8_t* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits)
    {
        if (numberOfBitsToWrite == 0)
            return;
        const uint32_t neededBytes = (m_BitsUsed + numberOfBitsToWrite + 7) / 8;
        if (m_Data.size() < neededBytes)
            m_Data.resize(neededBytes);
        while (numberOfBitsToWrite >= 8)
        {
            AppendHighBits(*input++, 8);
            numberOfBitsToWrite -= 8;
        }
        if (numberOfBitsToWrite > 0)
        {
            const uint8_t last = rightAlignedBits ? static_cast<uint8_t>(*input << (8 - numberOfBitsToWrite)) : *input;
            AppendHighBits(last, numberOfBitsToWrite);
        }
    }

    bool BitStream::ReadBits(uint8_t* output, uint32_t numberOfBitsToRead, bool alignBitsToRight)
    {
        const uint32_t bytes = (numberOfBitsToRead + 7) / 8;
        if (numberOfBitsToRead > GetNumberOfUnreadBits())
        {
            std::memset(output, 0, bytes);
            return false;
        }
        while (numberOfBitsToRead >= 8)
        {
            *output++ = TakeBits(8);
            numberOfBitsToRead -= 8;
        }
        if (numberOfBitsToRead > 0)
        {
            const uint8_t bits = TakeBits(numberOfBitsToRead);
            *output = alignBitsToRight ? bits : static_cast<uint8_t>(bits << (8 - numberOfBitsToRead));
        }
        return true;
    }

    void BitStream::WriteBit(bool bit) { AppendHighBits(bit ? 0x80 : 0, 1); }

    bool BitStream::ReadBit(bool& bit)
    {
        if (m_ReadOffset >= m_BitsUsed)
            return false;
        bit = TakeBits(1) != 0;
        return true;
    }

    void BitStream::Write(const BitStream& other)
    {
        BitStream copy = other;
        Write(copy, copy.GetNumberOfUnreadBits());
    }

    bool BitStream::Write(BitStream& other, uint32_t numberOfBits)
    {
        if (numberOfBits > other.GetNumberOfUnreadBits())
            return false;
        const uint32_t neededBytes = (m_BitsUsed + numberOfBits + 7) / 8;
        if (m_Data.size() < neededBytes)
            m_Data.resize(neededBytes);
        while (numberOfBits > 0)
        {
            const uint32_t count = numberOfBits < 8 ? numberOfBits : 8;
            AppendHighBits(static_cast<uint8_t>(other.TakeBits(count) << (8 - count)), count);
            numberOfBits -= count;
        }
        return true;
    }

    bool BitStream::IgnoreBits(uint32_t numberOfBits)
    {
        if (numberOfBits > GetNumberOfUnreadBits())
            return false;
        m_ReadOffset += numberOfBits;
        return true;
    }

    void BitStream::AlignReadToByteBoundary()
    {
        const uint32_t aligned = (m_ReadOffset + 7) & ~7u;
        m_ReadOffset = aligned < m_BitsUsed ? aligned : m_BitsUsed;
    }
}
