#pragma once
// A 32-bit set of flags (a layer mask, for one), stored as "m_Bits".

#include <cstdint>

struct BitField
{
    uint32_t m_Bits = 0;

    BitField() = default;
    explicit BitField(uint32_t bits) : m_Bits(bits) {}
    bool operator==(const BitField& other) const { return m_Bits == other.m_Bits; }
};
