#include "Runtime/Network/BitstreamPackerStandIn.h"

#include <cstring>
#include <utility>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

static_assert(sizeof(Vector3f) == 3 * sizeof(float) && sizeof(Quaternionf) == 4 * sizeof(float));

BitstreamPacker::BitstreamPacker() : m_ReadPosition(0), m_IsReading(false), m_ReadPastEnd(false) {}

BitstreamPacker::BitstreamPacker(std::vector<uint8_t> bytes)
    : m_Bytes(std::move(bytes)), m_ReadPosition(0), m_IsReading(true), m_ReadPastEnd(false)
{
}

void BitstreamPacker::Write(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
}

bool BitstreamPacker::Read(void* data, size_t size)
{
    if (m_ReadPastEnd || m_Bytes.size() - m_ReadPosition < size)
    {
        m_ReadPastEnd = true;
        return false;
    }
    std::memcpy(data, m_Bytes.data() + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}

// The values are stored as their little-endian bytes, which is the memory
// layout of every target of this player.
template<class T>
void BitstreamPacker::SerializeBytes(T& value)
{
    if (!m_IsReading)
    {
        Write(&value, sizeof(T));
        return;
    }
    T read;
    if (Read(&read, sizeof(T)))
        value = read;
}

template<class T>
void BitstreamPacker::SerializeWithDeltaBit(T& value)
{
    uint8_t changed = 1;
    SerializeBytes(changed);
    if (!m_IsReading || (changed != 0 && !m_ReadPastEnd))
        SerializeBytes(value);
}

void BitstreamPacker::Serialize(bool& value)
{
    uint8_t byte = value ? 1 : 0;
    SerializeBytes(byte);
    value = byte != 0;
}

void BitstreamPacker::Serialize(unsigned char& value) { SerializeBytes(value); }
void BitstreamPacker::Serialize(short& value) { SerializeBytes(value); }
void BitstreamPacker::Serialize(unsigned int& value) { SerializeBytes(value); }
void BitstreamPacker::Serialize(float& value, float) { SerializeWithDeltaBit(value); }
void BitstreamPacker::Serialize(Vector3f& value, float) { SerializeWithDeltaBit(value); }
void BitstreamPacker::Serialize(Quaternionf& value, float) { SerializeWithDeltaBit(value); }

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    SerializeBytes(value.m_LevelPrefix);
    SerializeBytes(value.m_ID);
    SerializeBytes(value.m_Type);
}

void BitstreamPacker::Serialize(std::string& value)
{
    if (!m_IsReading)
    {
        const uint32_t size = static_cast<uint32_t>(value.size());
        Write(&size, sizeof(size));
        Write(value.data(), size);
        return;
    }
    uint32_t size = 0;
    if (!Read(&size, sizeof(size)))
        return;
    // A count beyond the remaining bytes is corrupt input: nothing is taken.
    if (m_Bytes.size() - m_ReadPosition < size)
    {
        m_ReadPastEnd = true;
        return;
    }
    value.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_ReadPosition), size);
    m_ReadPosition += size;
}
