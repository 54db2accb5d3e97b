#pragma once
// The streamed bytes of a value, for tests and benchmarks alike (no test
// framework here, so benchmarks can include it).

#include <vector>

#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

// The bytes a streamed write of the value produces.
template<class T>
std::vector<uint8_t> WriteToBytes(T& value, uint32_t flags = 0)
{
    BlockMemoryCacheWriter back(kMemDefault);
    StreamedBinaryWrite<false> writer;
    writer.Init(flags, BuildTargetSelection()).InitWrite(back);
    writer.Transfer(value, "Base");
    writer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes(back.GetFileLength());
    MemoryCacherReadBlocks reader(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}
