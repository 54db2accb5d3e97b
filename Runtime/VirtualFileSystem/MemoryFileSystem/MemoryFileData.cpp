#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

// ---------------------------------------------------------------------------

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemLabelIdentifier label, void* buffer, uint64_t size, bool own)
    : m_Label(label), m_Data(nullptr), m_Size(0), m_Capacity(0), m_OwnsMemory(true)
{
    if (buffer != nullptr)
    {
        m_Data = static_cast<uint8_t*>(buffer);
        m_Size = size;
        m_Capacity = size;
        m_OwnsMemory = own;
    }
    else if (size != 0)
    {
        Reserve(size);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_OwnsMemory)
        ZUVEV_FREE(m_Label, m_Data);
}

bool SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    void* data = ZUVEV_REALLOC(m_Label, m_Data, (size_t)capacity);
    if (data == nullptr)
        return false;
    m_Data = static_cast<uint8_t*>(data);
    m_Capacity = capacity;
    return true;
}

bool SingleBlockMemoryFileData::Lock(void*& pointer)
{
    m_Mutex.Lock();
    pointer = m_Size != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::Unlock(void*)
{
    m_Mutex.Unlock();
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t count, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Size || count == 0)
        return 0;
    const uint64_t copied = std::min(count, m_Size - position);
    memcpy(destination, m_Data + position, (size_t)copied);
    return copied;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t count, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (count == 0)
        return 0;
    uint64_t copied = count;
    if (!m_OwnsMemory)
    {
        if (position >= m_Capacity)
            return 0;
        copied = std::min(count, m_Capacity - position);
    }
    else
    {
        if (position + count < position)
            return 0;  // the end would overflow
        if (position + count > m_Capacity && !Reserve(std::max(m_Capacity * 2, position + count)))
            return 0;
    }
    if (position > m_Size)
        memset(m_Data + m_Size, 0, (size_t)(position - m_Size));
    memcpy(m_Data + position, source, (size_t)copied);
    m_Size = std::max(m_Size, position + copied);
    return copied;
}

void SingleBlockMemoryFileData::SetLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    if (length > m_Capacity && (!m_OwnsMemory || !Reserve(length)))
        return;
    if (length > m_Size)
        memset(m_Data + m_Size, 0, (size_t)(length - m_Size));
    m_Size = length;
}

uint64_t SingleBlockMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

// ---------------------------------------------------------------------------

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemLabelIdentifier label, uint64_t blockSize)
    : m_Label(label), m_BlockSize(blockSize != 0 ? blockSize : 8192), m_Blocks(label), m_Size(0)
{
    m_Blocks.reserve(64);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        ZUVEV_FREE(m_Label, block);
}

bool MultiBlocksMemoryFileData::Lock(void*& pointer)
{
    m_Mutex.Lock();
    pointer = nullptr;
    if (m_Size == 0)
        return true;
    if (m_Size <= m_BlockSize && m_Blocks[0] != nullptr)
    {
        pointer = m_Blocks[0];
        return true;
    }
    uint8_t* copy = static_cast<uint8_t*>(ZUVEV_MALLOC(m_Label, (size_t)m_Size));
    if (copy == nullptr)
        return true;
    for (uint64_t offset = 0, index = 0; offset < m_Size; offset += m_BlockSize, ++index)
    {
        const uint64_t length = std::min(m_BlockSize, m_Size - offset);
        if (m_Blocks[index] != nullptr)
            memcpy(copy + offset, m_Blocks[index], (size_t)length);
        else
            memset(copy + offset, 0, (size_t)length);
    }
    pointer = copy;
    return true;
}

void MultiBlocksMemoryFileData::Unlock(void* pointer)
{
    if (pointer != nullptr && (m_Blocks.empty() || pointer != m_Blocks[0]))
        ZUVEV_FREE(m_Label, pointer);
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t count, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    const uint64_t total = std::min(count, m_Size - position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < total)
    {
        const uint64_t at = position + done;
        const uint64_t index = at / m_BlockSize;
        const uint64_t offset = at % m_BlockSize;
        const uint64_t length = std::min(total - done, m_BlockSize - offset);
        if (index < m_Blocks.size() && m_Blocks[index] != nullptr)
            memcpy(out + done, m_Blocks[index] + offset, (size_t)length);
        else
            memset(out + done, 0, (size_t)length);
        done += length;
    }
    return done;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t count, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (count == 0 || position + count < position)
        return 0;
    const uint64_t slots = (position + count) / m_BlockSize + 1;
    if (slots > m_Blocks.size() && !m_Blocks.resize_initialized((size_t)slots, nullptr, true))
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < count)
    {
        const uint64_t at = position + done;
        const uint64_t index = at / m_BlockSize;
        const uint64_t offset = at % m_BlockSize;
        const uint64_t length = std::min(count - done, m_BlockSize - offset);
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(m_Label, (size_t)m_BlockSize, 16));
            if (m_Blocks[index] == nullptr)
                break;
            // Bytes of a new block that this write does not cover read as zeros.
            memset(m_Blocks[index], 0, (size_t)offset);
            memset(m_Blocks[index] + offset + length, 0, (size_t)(m_BlockSize - offset - length));
        }
        memcpy(m_Blocks[index] + offset, in + done, (size_t)length);
        done += length;
    }
    m_Size = std::max(m_Size, position + done);
    return done;
}

void MultiBlocksMemoryFileData::SetLength(uint64_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    const uint64_t kept = (length + m_BlockSize - 1) / m_BlockSize;
    for (size_t i = (size_t)kept; i < m_Blocks.size(); ++i)
        ZUVEV_FREE(m_Label, m_Blocks[i]);
    if (kept < m_Blocks.size())
        m_Blocks.resize_uninitialized((size_t)kept);
    else
        m_Blocks.resize_initialized((size_t)kept, nullptr, true);
    // Bytes past a shorter length must read as zeros if the file grows again.
    if (length < m_Size && kept != 0 && m_Blocks[kept - 1] != nullptr)
    {
        const uint64_t offset = length - (kept - 1) * m_BlockSize;
        memset(m_Blocks[kept - 1] + offset, 0, (size_t)(m_BlockSize - offset));
    }
    m_Size = length;
}

uint64_t MultiBlocksMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

// ---------------------------------------------------------------------------

RingBufferMemoryFileData::RingBufferMemoryFileData(MemLabelIdentifier label, uint64_t blockSize)
    : m_Label(label)
    , m_Start(0)
    , m_Blocks(label)
    , m_SpareBlocks(label)
    , m_Held(0)
    , m_BlockSize(blockSize != 0 ? blockSize : 0x10000)
    , m_Closed(false)
    , m_NonBlocking(true)
{
    m_Blocks.reserve(8);
    m_SpareBlocks.reserve(8);
    m_WriterWait.Create();
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    m_NonBlocking.store(true);
    m_Closed = true;
    m_WriterWait.Signal();
    for (uint8_t* block : m_Blocks)
        ZUVEV_FREE(m_Label, block);
    for (uint8_t* block : m_SpareBlocks)
        ZUVEV_FREE(m_Label, block);
    m_WriterWait.Destroy();
}

uint8_t* RingBufferMemoryFileData::GetWritePtr(uint64_t position, uint64_t& count)
{
    m_Mutex.Lock();
    if (!m_NonBlocking.load() && m_Held > BlockingThreshold())
    {
        m_Mutex.Unlock();
        if (!m_NonBlocking.load())
            m_WriterWait.WaitForSignal();
        m_Mutex.Lock();
    }
    uint8_t* pointer = nullptr;
    if (position >= m_Start)
    {
        const uint64_t index = (position - m_Start) / m_BlockSize;
        const uint64_t offset = (position - m_Start) % m_BlockSize;
        count = std::min(count, m_BlockSize - offset);
        while (index >= m_Blocks.size())
        {
            uint8_t* block = nullptr;
            if (!m_SpareBlocks.empty())
            {
                block = m_SpareBlocks.back();
                m_SpareBlocks.pop_back();
            }
            else
            {
                block = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(m_Label, (size_t)m_BlockSize, 16));
            }
            if (block == nullptr || !m_Blocks.push_back(block))
            {
                ZUVEV_FREE(m_Label, block);
                break;
            }
        }
        if (index < m_Blocks.size())
            pointer = m_Blocks[(size_t)index] + offset;
    }
    m_Mutex.Unlock();
    return pointer;
}

uint64_t RingBufferMemoryFileData::Write(uint64_t position, uint64_t count, const void* source)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < count)
    {
        uint64_t length = count - done;
        uint8_t* pointer = GetWritePtr(position + done, length);
        if (pointer == nullptr || length == 0)
            break;
        memcpy(pointer, in + done, (size_t)length);
        done += length;
        Mutex::AutoLock lock(m_Mutex);
        // Only bytes that extend the stream add to what is held.
        const uint64_t end = position + done;
        if (end > m_Start + m_Held)
            m_Held = end - m_Start;
    }
    return done;
}

uint64_t RingBufferMemoryFileData::Read(uint64_t position, uint64_t count, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < count)
    {
        Mutex::AutoLock lock(m_Mutex);
        const uint64_t at = position + done;
        if (at < m_Start || at >= m_Start + m_Held)
            break;
        const uint64_t index = (at - m_Start) / m_BlockSize;
        const uint64_t offset = (at - m_Start) % m_BlockSize;
        if (index >= m_Blocks.size())
            break;
        const uint64_t length = std::min({ count - done, m_BlockSize - offset, m_Start + m_Held - at });
        memcpy(out + done, m_Blocks[(size_t)index] + offset, (size_t)length);
        done += length;
    }
    return done;
}

uint64_t RingBufferMemoryFileData::Size()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Start + m_Held;
}

uint64_t RingBufferMemoryFileData::HeldBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Held;
}

void RingBufferMemoryFileData::ConsumeReadBytes(uint64_t position)
{
    bool released = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        while (m_Start + m_BlockSize < position && !m_Blocks.empty())
        {
            m_SpareBlocks.push_back(m_Blocks[0]);
            m_Blocks.erase(m_Blocks.begin());
            m_Start += m_BlockSize;
            m_Held = m_Held > m_BlockSize ? m_Held - m_BlockSize : 0;
            released = true;
        }
    }
    if (released && !m_NonBlocking.load())
        m_WriterWait.Signal();
}

void RingBufferMemoryFileData::SetBlocking(bool on)
{
    if (!on)
    {
        m_NonBlocking.store(true);
        m_WriterWait.Signal();
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // No writer waits while blocking is off, so dropping stale signals is safe
    // only then.
    if (m_NonBlocking.load() && !m_Closed)
    {
        m_WriterWait.Reset();
        m_NonBlocking.store(false);
    }
}
