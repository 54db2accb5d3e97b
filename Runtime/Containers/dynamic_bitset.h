#pragma once
// A resizable array of bits with a memory label, stored in 64-bit blocks.
// Bits past size() in the last block are kept clear, so find_first and
// count never see them.

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"

class dynamic_bitset
{
public:
    typedef uint64_t block_type;
    static constexpr size_t bits_per_block = 64;
    static constexpr size_t npos = (size_t)-1;

    explicit dynamic_bitset(MemLabelIdentifier label = kMemDefault) : m_Blocks(label), m_Size(0) {}
    dynamic_bitset(size_t size, bool value, MemLabelIdentifier label = kMemDefault) : m_Blocks(label), m_Size(0)
    {
        resize(size, value);
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }

    // New bits take value; existing bits keep theirs. False (and the set
    // unchanged) when the storage could not grow.
    bool resize(size_t size, bool value = false)
    {
        const size_t oldSize = m_Size;
        const size_t blocks = (size + bits_per_block - 1) / bits_per_block;
        const size_t oldBlocks = m_Blocks.size();
        if (blocks > oldBlocks && !m_Blocks.resize_initialized(blocks, value ? ~(block_type)0 : 0))
            return false;
        if (blocks < oldBlocks)
            m_Blocks.resize_uninitialized(blocks);
        m_Size = size;
        if (value && oldSize < size && oldSize % bits_per_block != 0)
            m_Blocks[oldSize / bits_per_block] |= ~(block_type)0 << (oldSize % bits_per_block);
        clear_unused_bits();
        return true;
    }

    void clear() { m_Blocks.clear(); m_Size = 0; }

    bool test(size_t i) const { return (m_Blocks[i / bits_per_block] >> (i % bits_per_block)) & 1u; }
    bool operator[](size_t i) const { return test(i); }
    void set(size_t i, bool value = true)
    {
        const block_type bit = (block_type)1 << (i % bits_per_block);
        if (value)
            m_Blocks[i / bits_per_block] |= bit;
        else
            m_Blocks[i / bits_per_block] &= ~bit;
    }
    void reset(size_t i) { set(i, false); }
    void flip(size_t i) { m_Blocks[i / bits_per_block] ^= (block_type)1 << (i % bits_per_block); }

    // Every bit.
    void reset() { for (block_type& b : m_Blocks) b = 0; }

    size_t count() const
    {
        size_t n = 0;
        for (block_type b : m_Blocks)
            n += (size_t)__builtin_popcountll(b);
        return n;
    }
    bool any() const
    {
        for (block_type b : m_Blocks)
            if (b != 0)
                return true;
        return false;
    }
    bool none() const { return !any(); }

    // The lowest set index, or npos.
    size_t find_first() const { return find_from(0); }
    // The lowest set index above i, or npos.
    size_t find_next(size_t i) const { return i + 1 >= m_Size ? npos : find_from(i + 1); }

private:
    size_t find_from(size_t i) const
    {
        size_t block = i / bits_per_block;
        if (block >= m_Blocks.size())
            return npos;
        block_type bits = m_Blocks[block] & (~(block_type)0 << (i % bits_per_block));
        for (;;)
        {
            if (bits != 0)
                return block * bits_per_block + (size_t)__builtin_ctzll(bits);
            if (++block == m_Blocks.size())
                return npos;
            bits = m_Blocks[block];
        }
    }

    void clear_unused_bits()
    {
        if (m_Size % bits_per_block != 0)
            m_Blocks[m_Size / bits_per_block] &= ~(~(block_type)0 << (m_Size % bits_per_block));
    }

    dynamic_array<block_type> m_Blocks;
    size_t m_Size;
};
