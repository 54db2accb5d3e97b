#include "Platform/Net/BitStream.h"

namespace RakNet
{
    BitStream::BitStream(const uint8_t* data, uint32_t lengthInBytes)
        : m_Data(static_cast<size_t>(lengthInBytes) + kSlackBytes), m_BitsUsed(lengthInBytes * 8)
    {
        if (lengthInBytes > 0)
            std::memcpy(m_Data.data(), data, lengthInBytes);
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
        ReserveBits(numberOfBits);
        while (numberOfBits > 0)
        {
            const uint32_t count = numberOfBits < 56 ? numberOfBits : 56;
            AppendBits(other.TakeBits(count) << (64 - count), count);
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
