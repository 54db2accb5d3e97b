#pragma once
// Shared by the settings managers' tests: data of a stored layout (a small
// struct with the fields a file would hold) read into a manager as loading
// does it: Reset, the read, AwakeFromLoad and CheckConsistency.

#include <vector>

#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

// Through the safe reader, over the stored struct's type tree.
template<class Stored>
void ReadStoredLayout(Stored& stored, Object& object)
{
    std::vector<uint8_t> bytes = WriteToBytes(stored);
    TypeTree tree;
    GenerateTypeTreeOf(stored, tree);
    BlockedBytes memory(bytes);
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes.size(), memory.blockSize);
    SafeBinaryRead reader;
    reader.Init(tree.Root(), 0, (int64_t)bytes.size(), 0, kMemDefault).InitRead(back, 0, bytes.size());
    object.Reset();
    object.VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
    object.AwakeFromLoad(kDefaultAwakeFromLoad);
    object.CheckConsistency();
}
