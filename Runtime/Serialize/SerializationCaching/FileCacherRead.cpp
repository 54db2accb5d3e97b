#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/Logging/LogAssert.h"

FileCacherRead::FileCacherRead(const std::string& path, int blockSize, int)
    : CacheReaderBase(blockSize, (size_t)::GetFileLength(path)), m_Path(path)
{
    for (Slot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(ZUVEV_MALLOC_ALIGNED(kMemFile, (size_t)blockSize, 16));
        slot.block = -1;
        slot.locked = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (Slot& slot : m_Slots)
    {
        AsyncReadWaitDone(&slot.command);
        ZUVEV_FREE(kMemFile, slot.buffer);
    }
    AsyncReadForceCloseFile(m_Path.c_str());
}

void FileCacherRead::RequestBlock(int slot, int block)
{
    const size_t start = (size_t)block * m_CacheSize;
    if (block < 0 || start >= m_FileLength)
        return;
    Slot& target = m_Slots[slot];
    target.block = block;
    target.command.fileName = m_Path;
    target.command.buffer = target.buffer;
    target.command.size = (uint64_t)std::min((size_t)m_CacheSize, m_FileLength - start);
    target.command.offset = start;
    target.command.requestKind = AsyncReadCommand::kRead;
    AsyncReadRequest(&target.command);
}

int FileCacherRead::FindSlot(int block)
{
    for (int i = 0; i < kSlotCount; ++i)
        if (m_Slots[i].block == block)
            return i;
    int slot = -1;
    for (int i = 0; i < kSlotCount; ++i)
        if (m_Slots[i].command.status.load() != AsyncReadCommand::kInProgress)
            slot = i;
    if (slot == -1)
    {
        AsyncReadWaitDone(&m_Slots[0].command);
        slot = 0;
    }
    m_Slots[slot].block = -1;
    RequestBlock(slot, block);
    return slot;
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const int slot = FindSlot(block);
    Slot& lent = m_Slots[slot];
    Slot& other = m_Slots[1 - slot];
    if (other.command.status.load() != AsyncReadCommand::kInProgress && other.block != block + 1 && !other.locked)
    {
        other.block = -1;
        RequestBlock(1 - slot, block + 1);
    }
    AsyncReadWaitDone(&lent.command);
    lent.locked = 1;
    *begin = lent.buffer;
    // A block past the file, or one whose read failed, holds no bytes: lending
    // the buffer's earlier contents would pass them off as this block's data.
    const bool valid = lent.block == block && lent.command.status.load() == AsyncReadCommand::kCompleted;
    *end = valid ? lent.buffer + lent.command.size : lent.buffer;
    if (!valid)
        lent.block = -1;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    for (Slot& slot : m_Slots)
        if (slot.block == block && slot.locked)
            slot.locked = 0;
}

bool FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    if (m_FileLength < position || m_FileLength - position < size)
        DebugStringToFile("m_FileSize - position < size", 0, __FILE__, __LINE__, kError | kFatal | kReportBug);
    m_DirectReadCommand.fileName = m_Path;
    m_DirectReadCommand.buffer = destination;
    m_DirectReadCommand.size = size;
    m_DirectReadCommand.offset = position;
    m_DirectReadCommand.requestKind = AsyncReadCommand::kRead;
    AsyncReadRequest(&m_DirectReadCommand);
    AsyncReadWaitDone(&m_DirectReadCommand);
    if (m_DirectReadCommand.status.load() != AsyncReadCommand::kCompleted)
    {
        std::memset(destination, 0, size);
        return false;
    }
    return true;
}
