#pragma once
// Checked reading and writing of the layer's records: a payload is read whole
// (in chunks, so a lying length costs no more memory than the stream holds)
// and parsed with every count checked against the bytes left.

#include "Platform/Razeradov/GeoStream.h"

#include <cmath>
#include <cstring>

namespace Razeradov
{
// Reads exactly `size` bytes into `out`; false on a short read.
inline bool ReadBytesChecked(Geo::IGeoStream& stream, uint64_t size, Geo::Array<uint8_t>& out)
{
    const uint64_t kChunk = 1u << 20;
    out.clear();
    while (out.size() < size)
    {
        const uint64_t step = size - out.size() < kChunk ? size - out.size() : kChunk;
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(step));
        if (stream.Read(out.data() + at, 1, static_cast<size_t>(step)) != step)
            return false;
    }
    return true;
}

class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Left(size) {}

    bool Ok() const { return m_Ok; }
    bool AtEnd() const { return m_Ok && m_Left == 0; }
    size_t Left() const { return m_Left; }

    template<class T>
    T Get()
    {
        T value{};
        if (m_Left < sizeof(T))
        {
            m_Ok = false;
            m_Left = 0;
            return value;
        }
        memcpy(&value, m_Data, sizeof(T));
        m_Data += sizeof(T);
        m_Left -= sizeof(T);
        return value;
    }
    float Float()
    {
        const float value = Get<float>();
        if (!std::isfinite(value))
            m_Ok = false;
        return value;
    }
    void Floats(float* out, int count)
    {
        for (int i = 0; i < count; ++i)
            out[i] = Float();
    }
    // A count of records of `recordSize` bytes that must fit in what is left.
    uint32_t Count(size_t recordSize)
    {
        const uint32_t count = Get<uint32_t>();
        if (static_cast<uint64_t>(count) * recordSize > m_Left)
            m_Ok = false;
        return m_Ok ? count : 0;
    }
    void Fail() { m_Ok = false; }

private:
    const uint8_t* m_Data;
    size_t m_Left;
    bool m_Ok = true;
};

class ByteWriter
{
public:
    template<class T>
    void Put(const T& value)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    void Floats(const float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(values[i]);
    }
    const Geo::Array<uint8_t>& Bytes() const { return m_Bytes; }

private:
    Geo::Array<uint8_t> m_Bytes;
};
} // namespace Razeradov
