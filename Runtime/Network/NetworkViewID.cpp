#include "Runtime/Network/NetworkViewID.h"

#include <cstdio>

#include "Platform/Net/BitStream.h"

namespace
{
    void WriteField(RakNet::BitStream& stream, uint32_t value, uint32_t bits)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                                  static_cast<uint8_t>(value >> 24)};
        stream.WriteBits(bytes, bits);
    }

    uint32_t ReadField(RakNet::BitStream& stream, uint32_t bits)
    {
        uint8_t bytes[4] = {0, 0, 0, 0};
        stream.ReadBits(bytes, bits);
        return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
               static_cast<uint32_t>(bytes[3]) << 24;
    }

    bool Bit(RakNet::BitStream& stream)
    {
        bool bit = false;
        stream.ReadBit(bit);
        return bit;
    }
}

std::string NetworkViewID::ToString() const
{
    char text[128];
    if (m_Type == kSceneType)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", m_ID);
    return text;
}

bool NetworkViewID::CanWrite() const
{
    if (m_Type == kSceneType)
        return m_ID < (1u << 14) && m_LevelPrefix < (1u << 15);
    return m_Type == kAllocatedType && m_LevelPrefix == 0 && m_ID < kAllocatedIDLimit;
}

int NetworkViewID::Write(RakNet::BitStream& stream) const
{
    if (!CanWrite())
        return 0;
    if (m_Type == kSceneType)
    {
        if (m_ID < (1u << 10) && m_LevelPrefix < (1u << 4))
        {
            stream.Write0();
            stream.Write0();
            WriteField(stream, m_LevelPrefix, 4);
            WriteField(stream, m_ID, 10);
            return 16;
        }
        stream.Write1();
        stream.Write0();
        stream.Write0();
        WriteField(stream, m_LevelPrefix, 15);
        WriteField(stream, m_ID, 14);
        return 32;
    }
    if (m_ID < (1u << 14))
    {
        stream.Write0();
        stream.Write1();
        WriteField(stream, m_ID, 14);
        return 16;
    }
    stream.Write1();
    stream.Write0();
    stream.Write1();
    WriteField(stream, m_ID, 29);
    return 32;
}

bool NetworkViewID::Read(RakNet::BitStream& stream)
{
    *this = GetUnassigned();
    const uint32_t start = stream.GetReadOffset();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    if (!Bit(stream))
    {
        if (Bit(stream))
        {
            m_Type = kAllocatedType;
            m_ID = ReadField(stream, 14);
        }
        else
        {
            m_Type = kSceneType;
            m_LevelPrefix = ReadField(stream, 4);
            m_ID = ReadField(stream, 10);
        }
        return true;
    }
    const bool reserved = Bit(stream);
    if (stream.GetNumberOfUnreadBits() < (reserved ? 62u : 30u))
    {
        stream.SetReadOffset(start);
        return false;
    }
    const bool allocated = Bit(stream);
    m_Type = allocated ? kAllocatedType : kSceneType;
    if (reserved)
        return true;
    if (allocated)
        m_ID = ReadField(stream, 29);
    else
    {
        m_LevelPrefix = ReadField(stream, 15);
        m_ID = ReadField(stream, 14);
    }
    return true;
}
