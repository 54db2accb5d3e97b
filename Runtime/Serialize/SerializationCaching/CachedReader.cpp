#include "Runtime/Serialize/SerializationCaching/CachedReader.h"

#include <algorithm>
#include <string>

#include "Runtime/Logging/LogAssert.h"

void CachedReader::LockBlock(int block)
{
    const size_t cacheSize = (size_t)m_Cacher->GetCacheSize();
    const size_t fileLength = m_Cacher->GetFileLength();
    uint8_t* const* const resident = m_Cacher->GetResidentBlocks();
    const size_t blockStart = (size_t)block * cacheSize;
    const size_t blockEnd = blockStart + cacheSize;
    m_Block = block;
    m_BlockPosition = blockStart;
    m_SeekLow = std::max(m_MinimumPosition, blockStart);
    m_SeekHigh = std::min(m_ReadableEnd, blockEnd - 1);
    uint8_t* begin;
    size_t lentEnd;
    if (resident != nullptr)
    {
        // A table block holds every byte of the stream that it covers.
        const bool inFile = block >= 0 && blockStart < fileLength;
        begin = inFile ? resident[block] : nullptr;
        lentEnd = inFile ? std::min(blockEnd, fileLength) : blockStart;
    }
    else
    {
        uint8_t* end;
        m_Cacher->LockCacheBlock(block, &begin, &end);
        lentEnd = blockStart + (size_t)(end - begin);
        // A block lent shorter than the file says it is could not be read: its
        // bytes are unknown, so the reader treats the rest as out of range.
        if (lentEnd < std::min(blockEnd, fileLength))
        {
            m_CacheBlockBegin = m_CacheStart = m_CacheEnd = begin;
            if (!m_OutOfBoundsRead)
                LogOutOfBounds();
            EnterOutOfBoundsState();
            return;
        }
    }
    m_CacheBlockBegin = m_CacheStart = begin;
    // The fast path reads up to the range end only, in every block of the range.
    m_CacheEnd = begin + (std::min(lentEnd, std::max(m_MaximumPosition, blockStart)) - blockStart);
    if (m_OutOfBoundsRead)
        EnterOutOfBoundsState();
}

void CachedReader::UpdateSeekWindow()
{
    if (m_OutOfBoundsRead || m_Block < 0)
    {
        m_SeekLow = 1;
        m_SeekHigh = 0;
        return;
    }
    m_SeekLow = std::max(m_MinimumPosition, m_BlockPosition);
    m_SeekHigh = std::min(m_ReadableEnd, m_BlockPosition + (size_t)m_Cacher->GetCacheSize() - 1);
}

void CachedReader::SetPositionSlow(size_t position)
{
    if (OutOfBoundsError(position, 0))
        return;
    const int block = BlockOf(position);
    if (block != m_Block)
    {
        UnlockBlock();
        LockBlock(block);
    }
    m_CacheStart = m_CacheBlockBegin + (position - (size_t)m_Block * (size_t)m_Cacher->GetCacheSize());
}

void CachedReader::LogOutOfBounds()
{
    std::string message = "The file '";
    message += m_Cacher != nullptr ? m_Cacher->GetPathName() : "";
    message += "' is corrupted! Remove it and launch zuvev again!\n[Position out of bounds!]";
    DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError | kFatal | kReportBug);
}

void CachedReader::MarkCorrupted()
{
    if (m_OutOfBoundsRead)
        return;
    LogOutOfBounds();
    EnterOutOfBoundsState();
}

void CachedReader::EnterOutOfBoundsState()
{
    m_OutOfBoundsRead = true;
    // Every later read and seek must miss the fast path and come back as zeros.
    m_CacheEnd = m_CacheBlockBegin;
    UpdateSeekWindow();
}

bool CachedReader::OutOfBoundsError(size_t position, size_t size)
{
    if (m_OutOfBoundsRead)
        return true;
    const size_t end = position + size;
    bool violated = false;
    if (end > m_Cacher->GetFileLength())
    {
        LogOutOfBounds();
        violated = true;
    }
    if (end > m_MaximumPosition)
    {
        LogOutOfBounds();
        violated = true;
    }
    if (position < m_MinimumPosition)
    {
        LogOutOfBounds();
        violated = true;
    }
    if (violated)
        EnterOutOfBoundsState();
    return violated;
}

void CachedReader::UpdateReadCache(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t position = GetPosition();
    if (OutOfBoundsError(position, size))
    {
        std::memset(out, 0, size);
        return;
    }
    SetPosition(position);
    const size_t inBlock = std::min(size, (size_t)(m_CacheEnd - m_CacheStart));
    std::memcpy(out, m_CacheStart, inBlock);
    if (inBlock == size)
    {
        m_CacheStart += size;
        return;
    }
    SetPosition(position + size);
    // The following block may have been lent short: what it lacks reads as zero.
    const size_t rest = size - inBlock;
    const size_t lent = std::min(rest, (size_t)(m_CacheEnd - m_CacheBlockBegin));
    std::memcpy(out + inBlock, m_CacheBlockBegin, lent);
    std::memset(out + inBlock + lent, 0, rest - lent);
    if (m_OutOfBoundsRead)
        std::memset(out, 0, size);
}

void CachedReader::ReadAcrossBlocks(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t position = GetPosition();
    if (OutOfBoundsError(position, size))
    {
        std::memset(out, 0, size);
        return;
    }
    const size_t blockSize = (size_t)m_Cacher->GetCacheSize();
    const size_t end = position + size;
    if (position % blockSize != 0)
    {
        const size_t head = std::min(size, blockSize - position % blockSize);
        UpdateReadCache(out, head);
        out += head;
        position += head;
    }
    const size_t whole = (std::min(m_Cacher->GetFileLength(), end) - position) / blockSize;
    if (whole > 0 && !m_OutOfBoundsRead)
    {
        const size_t bytes = whole * blockSize;
        if (!m_Cacher->DirectRead(out, position, bytes))
        {
            std::memset(out, 0, end - position);
            MarkCorrupted();
            return;
        }
        out += bytes;
        position += bytes;
        UnlockBlock();
        ForgetBlock();
        SetPosition(position);
    }
    while (position < end)
    {
        const size_t piece = std::min(blockSize, end - position);
        UpdateReadCache(out, piece);
        out += piece;
        position += piece;
    }
}
