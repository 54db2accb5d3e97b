#include "Runtime/Network/BitstreamPacker.h"

#include <cmath>
#include <cstring>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/StringCompressor.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace
{
    template<class T>
    void WriteFull(RakNet::BitStream& stream, const T& value) { stream.Write(value); }
    template<class T>
    bool ReadFull(RakNet::BitStream& stream, T& value) { return stream.Read(value); }

    // An id that fits no form travels as the empty id, so that the receiver
    // stays in step (and finds no view for it).
    void WriteFull(RakNet::BitStream& stream, const NetworkViewID& value)
    {
        if (value.Write(stream) == 0)
            NetworkViewID::GetUnassigned().Write(stream);
    }
    bool ReadFull(RakNet::BitStream& stream, NetworkViewID& value) { return value.Read(stream); }
}

BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* previousState, int previousStateSize, bool reading)
    : m_Stream(stream), m_PreviousStateReadPosition(0), m_PreviousState(previousState),
      m_PreviousStateSize(previousState != nullptr && previousStateSize > 0 ? previousStateSize : 0), m_NewState(newState), m_NewStateWritePosition(0),
      m_Changed(false), m_IsReading(reading), m_ReadOk(true)
{
}

BitstreamPacker::BitstreamPacker(RakNet::BitStream& stream, bool reading) : BitstreamPacker(stream, nullptr, nullptr, 0, reading) {}

template<class T>
void BitstreamPacker::ReadFixed(T& value)
{
    // Past the end every entry reads zero; the position still advances
    // (by a few bytes a value: it cannot overflow within one pack).
    if (m_PreviousStateReadPosition <= m_PreviousStateSize - static_cast<int>(sizeof(T)))
        std::memcpy(&value, m_PreviousState + m_PreviousStateReadPosition, sizeof(T));
    else
        value = T();
    m_PreviousStateReadPosition += static_cast<int>(sizeof(T));
}

void BitstreamPacker::WriteState(const void* data, size_t size)
{
    if (m_NewState == nullptr)
        return;
    const size_t end = static_cast<size_t>(m_NewStateWritePosition) + size;
    if (m_NewState->size() < end)
        m_NewState->resize(end);
    std::memcpy(m_NewState->data() + m_NewStateWritePosition, data, size);
    m_NewStateWritePosition = static_cast<int>(end);
}

// The fixed-width entries: one constant-size copy each.
template<class T>
void BitstreamPacker::WriteFixed(const T& value)
{
    if (m_NewState == nullptr)
        return;
    const size_t end = static_cast<size_t>(m_NewStateWritePosition) + sizeof(T);
    if (m_NewState->size() < end)
        m_NewState->resize(end);
    std::memcpy(m_NewState->data() + m_NewStateWritePosition, &value, sizeof(T));
    m_NewStateWritePosition = static_cast<int>(end);
}

void BitstreamPacker::ReadPackState(float& value) { ReadFixed(value); }
void BitstreamPacker::ReadPackState(unsigned int& value) { ReadFixed(value); }
void BitstreamPacker::ReadPackState(short& value) { ReadFixed(value); }
void BitstreamPacker::ReadPackState(unsigned char& value) { ReadFixed(value); }
void BitstreamPacker::WritePackState(float value) { WriteFixed(value); }
void BitstreamPacker::WritePackState(unsigned int value) { WriteFixed(value); }
void BitstreamPacker::WritePackState(short value) { WriteFixed(value); }
void BitstreamPacker::WritePackState(unsigned char value) { WriteFixed(value); }

void BitstreamPacker::ReadPackState(NetworkViewID& value)
{
    ReadFixed(value.m_LevelPrefix);
    ReadFixed(value.m_ID);
    ReadFixed(value.m_Type);
}

void BitstreamPacker::WritePackState(const NetworkViewID& value)
{
    WriteFixed(value.m_LevelPrefix);
    WriteFixed(value.m_ID);
    WriteFixed(value.m_Type);
}

void BitstreamPacker::ReadPackState(bool& value)
{
    unsigned char byte = 0;
    ReadFixed(byte);
    value = byte != 0;
}

void BitstreamPacker::WritePackState(bool value) { WriteFixed(static_cast<unsigned char>(value ? 1 : 0)); }

void BitstreamPacker::ReadPackState(std::string& value)
{
    value.clear();
    int32_t length = 0;
    ReadFixed(length);
    if (length <= 0)
        return;
    const int position = m_PreviousStateReadPosition;
    if (length <= m_PreviousStateSize - position)
    {
        value.assign(reinterpret_cast<const char*>(m_PreviousState + position), static_cast<size_t>(length));
        m_PreviousStateReadPosition = position + length;
    }
    else
        m_PreviousStateReadPosition = m_PreviousStateSize;
}

void BitstreamPacker::WritePackState(const std::string& value)
{
    WriteFixed(static_cast<int32_t>(value.size()));
    WriteState(value.data(), value.size());
}

template<class T, class Unchanged>
void BitstreamPacker::SerializeValue(T& value, Unchanged unchanged)
{
    if (!IsDelta())
    {
        if (m_IsReading)
        {
            if (!ReadFull(m_Stream, value))
                m_ReadOk = false;
        }
        else
        {
            WriteFull(m_Stream, value);
            m_Changed = true;
        }
        return;
    }
    T previous;
    ReadPackState(previous);
    if (!m_IsReading)
    {
        if (unchanged(value, previous))
        {
            m_Stream.Write0();
            WritePackState(previous);
        }
        else
        {
            m_Stream.Write1();
            WriteFull(m_Stream, value);
            WritePackState(value);
            m_Changed = true;
        }
        return;
    }
    bool changed = false;
    if (!m_Stream.ReadBit(changed))
    {
        m_ReadOk = false;
        value = previous;
    }
    else if (changed)
    {
        T read;
        if (ReadFull(m_Stream, read))
            value = read;
        else
        {
            m_ReadOk = false;
            value = previous;
        }
    }
    else
        value = previous;
    WritePackState(value);
}

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    SerializeValue(value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; });
}

void BitstreamPacker::Serialize(float& value, float tolerance)
{
    // A NaN difference compares false: it counts as changed.
    SerializeValue(value, [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance; });
}

void BitstreamPacker::Serialize(unsigned int& value)
{
    SerializeValue(value, [](unsigned int a, unsigned int b) { return a == b; });
}

void BitstreamPacker::Serialize(short& value)
{
    SerializeValue(value, [](short a, short b) { return a == b; });
}

void BitstreamPacker::Serialize(unsigned char& value)
{
    SerializeValue(value, [](unsigned char a, unsigned char b) { return a == b; });
}

void BitstreamPacker::Serialize(Vector3f& value, float tolerance)
{
    Serialize(value.x, tolerance);
    Serialize(value.y, tolerance);
    Serialize(value.z, tolerance);
}

void BitstreamPacker::Serialize(Quaternionf& value, float tolerance)
{
    Serialize(value.x, tolerance);
    Serialize(value.y, tolerance);
    Serialize(value.z, tolerance);
    Serialize(value.w, tolerance);
}

// A bool never carries a changed bit: it is its own one bit.
void BitstreamPacker::Serialize(bool& value)
{
    bool previous = false;
    if (IsDelta())
        ReadPackState(previous);
    if (!m_IsReading)
    {
        m_Stream.Write(value);
        if (!IsDelta() || value != previous)
            m_Changed = true;
    }
    else
    {
        bool read = false;
        if (m_Stream.ReadBit(read))
            value = read;
        else
            m_ReadOk = false;
    }
    if (IsDelta())
        WritePackState(value);
}

// The string path never touches the read-ok flag.
void BitstreamPacker::Serialize(std::string& value)
{
    StringCompressor& compressor = *StringCompressor::Instance();
    if (!IsDelta())
    {
        if (m_IsReading)
        {
            if (!compressor.DecodeString(value, kMaxStringCharacters, &m_Stream))
                value.clear();
        }
        else
        {
            compressor.EncodeString(value, kMaxStringCharacters, &m_Stream);
            m_Changed = true;
        }
        return;
    }
    std::string previous;
    ReadPackState(previous);
    if (!m_IsReading)
    {
        if (value == previous)
            m_Stream.Write0();
        else
        {
            m_Stream.Write1();
            compressor.EncodeString(value, kMaxStringCharacters, &m_Stream);
            m_Changed = true;
        }
    }
    else
    {
        bool changed = false;
        if (m_Stream.ReadBit(changed) && changed)
        {
            if (!compressor.DecodeString(value, kMaxStringCharacters, &m_Stream))
                value = previous;
        }
        else
            value = previous;
    }
    WritePackState(value);
}

void BitstreamPacker::Serialize(char* data, int length)
{
    if (length <= 0)
        return;
    if (m_IsReading)
        m_ReadOk = m_Stream.Read(data, static_cast<uint32_t>(length)) && m_ReadOk;
    else
    {
        m_Stream.Write(data, static_cast<uint32_t>(length));
        m_Changed = true;
    }
}
