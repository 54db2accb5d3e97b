#pragma once
// A byte stream over the blocks a CacheReaderBase lends, bounded to one
// object's range. Every read outside the range or the file gives zeros; the
// first violation logs one message per broken bound and puts the reader into
// its out-of-bounds state for the rest of its life.
//
// Threads: one reader belongs to one thread.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

struct ResourceImage;

// The out-of-file data images of one serialized file; null when not given.
struct ResourceImageGroup
{
    ResourceImage* resourceImages[3] = {nullptr, nullptr, nullptr};
};

class CachedReader
{
public:
    CachedReader() = default;

    // Binds the reader to [start, start + size) of the back end and positions it at start.
    // Inline: one object read costs one InitRead and one End. The back end's
    // fixed fields are read here and in the slow paths, never copied.
    void InitRead(CacheReaderBase& cacher, size_t start, size_t size)
    {
        m_Cacher = &cacher;
        const size_t fileLength = cacher.GetFileLength();
        m_MinimumPosition = start;
        m_MaximumPosition = start + size;
        m_ReadableEnd = m_MaximumPosition < fileLength ? m_MaximumPosition : fileLength;
        m_OutOfBoundsRead = false;
        m_SkippedBytes = 0;
        uint8_t* const* const resident = cacher.GetResidentBlocks();
        const uint64_t reciprocal = cacher.GetBlockReciprocal();
        if (resident != nullptr && start < m_ReadableEnd && start <= 0xFFFFFFFFu && reciprocal != 0)
        {
            // A resident block holds the start: what LockBlock and
            // SetPosition would set, without the call (one per object read).
            // The block of a 32-bit position is below 2^31 (blocks hold at
            // least 2 bytes when the reciprocal is not 0).
            const int block = (int)(((unsigned __int128)reciprocal * start) >> 64);
            const size_t cacheSize = (size_t)cacher.GetCacheSize();
            const size_t blockStart = (size_t)block * cacheSize;
            const size_t blockEnd = blockStart + cacheSize;
            uint8_t* const begin = resident[block];
            m_Block = block;
            m_BlockPosition = blockStart;
            m_SeekLow = start;
            m_SeekHigh = m_ReadableEnd < blockEnd - 1 ? m_ReadableEnd : blockEnd - 1;
            m_CacheBlockBegin = begin;
            m_CacheStart = begin + (start - blockStart);
            m_CacheEnd = begin + ((m_ReadableEnd < blockEnd ? m_ReadableEnd : blockEnd) - blockStart);
            return;
        }
        const int block = BlockOf(start);
        LockBlock(block);
        SetPosition(start);
    }
    // Returns the final absolute position (reported when out of range) and
    // unlocks the block. Afterwards GetPosition still answers that position
    // and every read takes the slow path, which binds a block again. A
    // reader never bound answers 0.
    size_t End()
    {
        if (m_Cacher == nullptr)
            return 0;
        const size_t position = GetPosition();
        // Once out of bounds the message has been logged: only a position
        // outside the range can still need one.
        if (position < m_MinimumPosition || position > m_ReadableEnd)
            OutOfBoundsError(position, 0);
        UnlockBlock();
        ForgetBlock();
        return position;
    }

    void SetPosition(size_t position)
    {
        // Inside the locked block, the range and the file: only the pointer moves.
        if (position >= m_SeekLow && position <= m_SeekHigh)
            m_CacheStart = m_CacheBlockBegin + (position - m_BlockPosition);
        else
            SetPositionSlow(position);
    }
    size_t GetPosition() const { return m_BlockPosition + (size_t)(m_CacheStart - m_CacheBlockBegin); }
    size_t GetRangeEnd() const { return m_MaximumPosition; }
    // Bytes left before the range end; 0 once out of bounds.
    size_t GetBytesLeftInRange() const
    {
        const size_t position = GetPosition();
        return !m_OutOfBoundsRead && position < m_MaximumPosition ? m_MaximumPosition - position : 0;
    }
    // Bytes the fast path can still read: the locked block ends at the range
    // end and the file end, so these never exceed GetBytesLeftInRange. Below
    // zero when an alignment stepped past the end; at most zero once out of bounds.
    ptrdiff_t GetBytesLeftInBlock() const { return m_CacheEnd - m_CacheStart; }
    // Whether the next size bytes lie in the locked block: the test every fast path makes.
    bool HasInBlock(size_t size) const { return m_CacheStart + size <= m_CacheEnd; }

    // Any length; whole blocks go straight from the back end into the destination.
    void Read(void* destination, size_t size)
    {
        if (HasInBlock(size))
        {
            CopyBytes(static_cast<uint8_t*>(destination), m_CacheStart, size);
            m_CacheStart += size;
        }
        else
            ReadAcrossBlocks(destination, size);
    }
    // The same, then the padding to a multiple of 4 as Align4Read.
    void ReadAligned(void* destination, size_t size)
    {
        if (HasInBlock(size))
            ReadInBlockUncheckedAligned(destination, size);
        else
        {
            ReadAcrossBlocks(destination, size);
            Align4Read();
        }
    }
    // Bytes known to lie in the locked block (ReadCountWithinBlock said so).
    void ReadInBlockUnchecked(void* destination, size_t size)
    {
        CopyBytes(static_cast<uint8_t*>(destination), m_CacheStart, size);
        m_CacheStart += size;
    }
    // The same, then the padding to a multiple of 4 as Align4Read: the cursor
    // moves before the copy, so it is not reloaded after the byte stores.
    void ReadInBlockUncheckedAligned(void* destination, size_t size)
    {
        const uint8_t* const source = m_CacheStart;
        uint8_t* const end = m_CacheStart + size;
        m_CacheStart = end + ((size_t)(m_CacheBlockBegin - end) & 3);
        CopyBytes(static_cast<uint8_t*>(destination), source, size);
    }
    // The fast path only: copies and answers true when the bytes lie in the locked block.
    bool ReadWithinBlock(void* destination, size_t size)
    {
        const uint8_t* source;
        if (!TakeWithinBlock(size, source))
            return false;
        std::memcpy(destination, source, size);
        return true;
    }
    // The fast path only: when size bytes lie in the locked block, moves past
    // them, sets start to where they begin (valid until the block is
    // unlocked) and answers true; false, with the position unchanged,
    // otherwise. Lets a caller load each value with its own type instead of
    // copying through a buffer.
    bool TakeWithinBlock(size_t size, const uint8_t*& start)
    {
        start = m_CacheStart;
        if (!HasInBlock(size))
            return false;
        m_CacheStart += size;
        return true;
    }
    template<class T>
        requires (std::is_arithmetic<T>::value)
    void Read(T& value)
    {
        if (HasInBlock(sizeof(T)))
        {
            // Copying into a local and storing the value with its own type
            // tells the compiler that the store cannot change the cursor, so
            // consecutive fields keep it in a register instead of reloading
            // it from the reader after every field.
            T loaded;
            std::memcpy(&loaded, m_CacheStart, sizeof(T));
            m_CacheStart += sizeof(T);
            value = loaded;
        }
        else
            UpdateReadCache(&value, sizeof(T));
    }
    // The fast path of an element count: reads a 4-byte count (byte-swapped
    // when kSwap) and answers true when it and count * perElement bytes after
    // it lie in the locked block, which also bounds them by the range. False,
    // with the position unchanged, otherwise (a negative count never fits:
    // blocks are smaller than 2^31 bytes). perElement is below 2^24.
    template<bool kSwap>
    bool ReadCountWithinBlock(size_t perElement, size_t& count)
    {
        const uint8_t* const start = m_CacheStart;
        if (!HasInBlock(4))
            return false;
        uint32_t raw;
        std::memcpy(&raw, start, 4);
        if constexpr (kSwap)
            raw = __builtin_bswap32(raw);
        // Added in integers, so that the end stays in its register for the
        // next read: below 2^32 times perElement (under 2^24) the sum cannot
        // wrap past any address, tagged pointers' top bytes included.
        if ((uintptr_t)(start + 4) + (uint64_t)raw * perElement > (uintptr_t)m_CacheEnd)
            return false;
        m_CacheStart += 4;
        count = raw;
        return true;
    }
    template<class T>
        requires (std::is_arithmetic<T>::value)
    void Read(T& value, size_t position)
    {
        SetPosition(position);
        Read(value);
    }
    void Skip(size_t size)
    {
        if (HasInBlock(size))
            m_CacheStart += size;
        else
            SetPosition(GetPosition() + size);
    }
    // Rounds the pointer up to a multiple of 4 within the current block.
    void Align4Read()
    {
        // The padding to the next multiple of 4 of the offset in the block (blocks start at multiples of 4).
        m_CacheStart += (size_t)(m_CacheBlockBegin - m_CacheStart) & 3;
    }

    // The slow path of all reads; size must not exceed the block size.
    void UpdateReadCache(void* destination, size_t size);

    // Checks [position, position + size) against the file and the range; logs
    // and enters the out-of-bounds state on the first violation. True when out of bounds.
    bool OutOfBoundsError(size_t position, size_t size);
    // Data that contradicts itself (a count larger than the bytes left): the
    // same message and state as a read outside the range.
    void MarkCorrupted();
    bool IsOutOfBounds() const { return m_OutOfBoundsRead; }
    // Values a reader did without because the range ended where they would
    // start (the fields a script gained after its data was written): not a
    // corruption, but a layout the owner reports with this many bytes
    // counted as read. Reset by InitRead.
    void NoteSkippedAtRangeEnd(size_t size) { m_SkippedBytes += size; }
    size_t GetSkippedBytes() const { return m_SkippedBytes; }
    // Whether the position has reached the range end: a test of the locked
    // block first, so a read inside it costs one comparison.
    bool IsAtRangeEnd() const { return GetBytesLeftInBlock() <= 0 && GetBytesLeftInRange() == 0; }

    // The group is referred to, not copied: it must outlive the reader's use
    // (serialized files pass their own). Without one, every image is null.
    void InitResourceImages(const ResourceImageGroup& group) { m_ResourceImages = &group; }
    const ResourceImageGroup& GetResourceImageGroup() const
    {
        static const ResourceImageGroup s_None;
        return m_ResourceImages != nullptr ? *m_ResourceImages : s_None;
    }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

private:
    // Most strings and short arrays are at most 32 bytes: copying them inline
    // saves a library call each. Overlapping word copies read and write only
    // [0, size); sizes up to 16 cost three tests, up to 32 one more.
    static void CopyBytes(uint8_t* destination, const uint8_t* source, size_t size)
    {
        if (size > 16)
        {
            if (size > 32)
            {
                std::memcpy(destination, source, size);
                return;
            }
            uint8_t head[16], tail[16];
            std::memcpy(head, source, 16);
            std::memcpy(tail, source + size - 16, 16);
            std::memcpy(destination, head, 16);
            std::memcpy(destination + size - 16, tail, 16);
        }
        else if (size >= 8)
        {
            uint64_t head, tail;
            std::memcpy(&head, source, 8);
            std::memcpy(&tail, source + size - 8, 8);
            std::memcpy(destination, &head, 8);
            std::memcpy(destination + size - 8, &tail, 8);
        }
        else if (size >= 4)
        {
            uint32_t head, tail;
            std::memcpy(&head, source, 4);
            std::memcpy(&tail, source + size - 4, 4);
            std::memcpy(destination, &head, 4);
            std::memcpy(destination + size - 4, &tail, 4);
        }
        else if (size > 0)
        {
            destination[0] = source[0];
            destination[size / 2] = source[size / 2];
            destination[size - 1] = source[size - 1];
        }
    }
    // One is paid per object read: a multiplication by the reciprocal rather
    // than a division (exact for 32-bit positions and block sizes).
    int BlockOf(size_t position) const
    {
        const uint64_t reciprocal = m_Cacher->GetBlockReciprocal();
        if (position <= 0xFFFFFFFFu && reciprocal != 0)
            return (int)(((unsigned __int128)reciprocal * position) >> 64);
        return (int)(position / (size_t)m_Cacher->GetCacheSize());
    }
    void ReadAcrossBlocks(void* destination, size_t size);
    void SetPositionSlow(size_t position);
    void LockBlock(int block);
    void UnlockBlock()
    {
        if (m_Cacher->GetResidentBlocks() == nullptr && m_Block != -1)
            m_Cacher->UnlockCacheBlock(m_Block);
    }
    // After unlocking: no block is held, every seek and read takes the slow
    // path, and the position is kept.
    void ForgetBlock()
    {
        m_Block = -1;
        m_SeekLow = 1;
        m_SeekHigh = 0;
        m_CacheEnd = m_CacheBlockBegin;
    }
    void UpdateSeekWindow();
    void LogOutOfBounds();
    void EnterOutOfBoundsState();

    // InitRead sets every member below but the images before any use, so
    // constructing a reader costs no stores for them; End and the destructor
    // of a reader never bound look at m_Cacher only.
    uint8_t* m_CacheStart;
    uint8_t* m_CacheBlockBegin;
    // The end of the locked block's bytes, cut at the range end.
    uint8_t* m_CacheEnd;
    CacheReaderBase* m_Cacher = nullptr;
    int m_Block;   // -1 when none is locked
    // The position of m_CacheBlockBegin (m_Block times the block size while
    // one is locked), so that positions cost no multiplication.
    size_t m_BlockPosition;
    size_t m_MinimumPosition;
    size_t m_MaximumPosition;
    size_t m_ReadableEnd;   // min(m_MaximumPosition, the file length)
    // The positions SetPosition reaches without checks: in the locked block,
    // the range and the file, and not out of bounds (empty when low > high).
    size_t m_SeekLow;
    size_t m_SeekHigh;
    bool m_OutOfBoundsRead = false;
    size_t m_SkippedBytes = 0;
    const ResourceImageGroup* m_ResourceImages = nullptr;
};
