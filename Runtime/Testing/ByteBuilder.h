#pragma once
// Test helper (header only): assembles a byte layout field by field, each
// integer in the builder's byte order, for fixtures written out from a file
// format's layout tables rather than by the code under test.
//
//   ByteBuilder b(ByteBuilder::kLittleEndian);
//   b.U32(2);          // node count
//   b.Text("Base");    // the text and its zero byte

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class ByteBuilder
{
public:
    enum Order { kBigEndian, kLittleEndian };

    explicit ByteBuilder(Order order = kBigEndian) : m_Order(order) {}
    explicit ByteBuilder(bool bigEndian) : m_Order(bigEndian ? kBigEndian : kLittleEndian) {}

    ByteBuilder& U8(uint8_t v) { m_Bytes.push_back(v); return *this; }
    ByteBuilder& U16(uint16_t v) { return Int(v, 2); }
    ByteBuilder& U32(uint32_t v) { return Int(v, 4); }
    ByteBuilder& U64(uint64_t v) { return Int(v, 8); }
    // Signed fields, stored as their two's complement.
    ByteBuilder& I16(int16_t v) { return Int((uint16_t)v, 2); }
    ByteBuilder& I32(int32_t v) { return Int((uint32_t)v, 4); }
    ByteBuilder& I64(int64_t v) { return Int((uint64_t)v, 8); }
    // A text and its zero byte.
    ByteBuilder& Text(const std::string& text) { return Bytes(text.c_str(), text.size() + 1); }
    ByteBuilder& Bytes(const void* data, size_t size)
    {
        const uint8_t* b = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), b, b + size);
        return *this;
    }
    ByteBuilder& Bytes(const std::vector<uint8_t>& bytes) { return Bytes(bytes.data(), bytes.size()); }
    ByteBuilder& Zeros(size_t count) { m_Bytes.resize(m_Bytes.size() + count, 0); return *this; }
    // Zero bytes up to a multiple of alignment counted from the start.
    ByteBuilder& Align(size_t alignment)
    {
        while (m_Bytes.size() % alignment != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    // Overwrites a 32-bit field written earlier (a size known only later).
    void PutU32At(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes[at + i] = (uint8_t)(v >> (m_Order == kBigEndian ? 24 - 8 * i : 8 * i));
    }

    std::vector<uint8_t>& Data() { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    ByteBuilder& Int(uint64_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            m_Bytes.push_back((uint8_t)(v >> (m_Order == kBigEndian ? 8 * (width - 1 - i) : 8 * i)));
        return *this;
    }

    Order m_Order;
    std::vector<uint8_t> m_Bytes;
};

// The index of the first byte where two layouts differ, or -1; for messages
// that say where a written file leaves its fixture.
inline long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return (long)i;
    return a.size() == b.size() ? -1 : (long)std::min(a.size(), b.size());
}
