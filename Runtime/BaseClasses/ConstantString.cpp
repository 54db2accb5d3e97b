#include "Runtime/BaseClasses/ConstantString.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/CommonString.h"
#include "Runtime/BaseClasses/CommonStringTable.h"

namespace
{
    const size_t kHeaderSize = sizeof(uint32_t);

    uint32_t* HeaderOf(const char* characters)
    {
        return reinterpret_cast<uint32_t*>(const_cast<char*>(characters) - kHeaderSize);
    }

    // A new block with one holder; null (logged by the allocator) when out of memory.
    const char* AllocateBlock(const char* text, size_t length, MemLabelIdentifier label)
    {
        char* block = static_cast<char*>(ZUVEV_MALLOC_ALIGNED(label, length + kHeaderSize + 1, 16));
        if (block == nullptr)
            return nullptr;
        const uint32_t header = 1u | ((uint32_t)label << 16);
        std::memcpy(block, &header, sizeof(header));
        std::memcpy(block + kHeaderSize, text, length);
        block[kHeaderSize + length] = '\0';
        return block + kHeaderSize;
    }
}

bool ConstantString::owns_heap_block() const
{
    return m_Buffer != nullptr && !Zuvev::CommonString::IsInBuffer(m_Buffer);
}

void ConstantString::assign(const char* text, MemLabelIdentifier label)
{
    if (text == nullptr)
        text = "";
    // The text may be this string's own: keep it alive until it is copied.
    ConstantString previous;
    previous.m_Buffer = m_Buffer;
    m_Buffer = nullptr;

    const CommonStringTable* table = GetCommonStringTable();
    const char* common = table != nullptr ? table->FindCommonString(text) : nullptr;
    if (common == nullptr && *text == '\0')
        common = Zuvev::CommonString::gLiteralEmpty;
    if (common != nullptr)
    {
        m_Buffer = common;
        return;
    }
    m_Buffer = AllocateBlock(text, std::strlen(text), label);
    if (m_Buffer == nullptr)
        m_Buffer = Zuvev::CommonString::gLiteralEmpty;
}

void ConstantString::assign(const ConstantString& other)
{
    if (&other == this || other.m_Buffer == m_Buffer)
        return;
    cleanup();
    if (!other.owns_heap_block())
    {
        m_Buffer = other.m_Buffer != nullptr ? other.m_Buffer : Zuvev::CommonString::gLiteralEmpty;
        return;
    }

    uint32_t* header = HeaderOf(other.m_Buffer);
    uint32_t current = __atomic_load_n(header, __ATOMIC_SEQ_CST);
    for (;;)
    {
        if ((current & 0xFFFFu) == kMaxRefCount)
        {
            // Full: a private block, so the count never runs into the label bits.
            const MemLabelIdentifier label = (MemLabelIdentifier)(current >> 16);
            m_Buffer = AllocateBlock(other.m_Buffer, std::strlen(other.m_Buffer), label);
            if (m_Buffer == nullptr)
                m_Buffer = Zuvev::CommonString::gLiteralEmpty;
            return;
        }
        if (__atomic_compare_exchange_n(header, &current, current + 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
        {
            m_Buffer = other.m_Buffer;
            return;
        }
    }
}

void ConstantString::create_empty()
{
    cleanup();
    m_Buffer = Zuvev::CommonString::gLiteralEmpty;
}

void ConstantString::cleanup()
{
    if (owns_heap_block())
    {
        uint32_t* header = HeaderOf(m_Buffer);
        const uint32_t after = __atomic_sub_fetch(header, 1u, __ATOMIC_SEQ_CST);
        if ((after & 0xFFFFu) == 0)
            ZUVEV_FREE((MemLabelIdentifier)(after >> 16), header);
    }
    m_Buffer = nullptr;
}
