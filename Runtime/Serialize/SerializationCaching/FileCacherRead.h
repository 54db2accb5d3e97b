#pragma once
// A read back end over one file: two block slots, so that while one block is
// lent the next is read in the background by the asynchronous read thread
// (which must have been started, InitializeAsyncReadManager).
//
// Threads: one reader at a time; waiting on a command is the only synchronisation.

#include <string>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"

class FileCacherRead : public CacheReaderBase
{
public:
    // blockCount is accepted for its callers and has no effect: two slots are always used.
    FileCacherRead(const std::string& path, int blockSize, int blockCount);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    bool DirectRead(void* destination, size_t position, size_t size) override;
    // A block whose read failed or came back short is lent empty.
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int block) override;
    const char* GetPathName() const override { return m_Path.c_str(); }

private:
    enum { kSlotCount = 2 };
    struct Slot
    {
        uint8_t* buffer;
        int block;
        int locked;
        AsyncReadCommand command;
    };

    int FindSlot(int block);
    void RequestBlock(int slot, int block);

    std::string m_Path;
    Slot m_Slots[kSlotCount];
    AsyncReadCommand m_DirectReadCommand;
};
