#pragma once
// For the fuzz targets of stored data (never in the player): the fuzzed
// bytes opened as a serialized file, lent in blocks as a file would lend them
// over a copy the readers may not write past, and each of its first objects
// visited.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializedFile.h"

// The fuzzed bytes copied (the readers may not write past the copy) and lent
// in blocks of kBlockSize as a file would lend them; no bytes, one null block.
struct FuzzedFileBlocks
{
    static constexpr int kBlockSize = 4096;

    FuzzedFileBlocks(const uint8_t* data, size_t size) : bytes(data, data + size)
    {
        for (size_t i = 0; i < bytes.size(); i += kBlockSize)
            blocks.push_back(bytes.data() + i);
        if (blocks.empty())
            blocks.push_back(nullptr);
    }

    std::vector<uint8_t> bytes;
    std::vector<uint8_t*> blocks;
};

// Calls visit(reader, start, size, stored type tree or null) for each of the
// first `most` objects whose data lies inside the bytes; the reader lends
// the same blocks as the file.
template<class Visit>
void ForEachFuzzedObject(const uint8_t* data, size_t size, int most, Visit visit)
{
    FuzzedFileBlocks memory(data, size);
    const size_t bytes = memory.bytes.size();
    SerializedFile* file = new SerializedFile();
    ResourceImageGroup images;
    MemoryCacherReadBlocks back(memory.blocks.data(), bytes, FuzzedFileBlocks::kBlockSize);
    if (file->InitializeRead("fuzz", new MemoryCacherReadBlocks(memory.blocks.data(), bytes, FuzzedFileBlocks::kBlockSize), images, 0) == 0)
    {
        int objects = 0;
        for (const SerializedFile::ObjectMap::value_type& entry : file->GetObjects().c)
        {
            if (objects++ == most)
                break;
            const SerializedFile::ObjectInfo& info = entry.second;
            if ((uint64_t)info.byteStart + info.byteSize > bytes)
                continue;
            visit(back, (size_t)info.byteStart, (size_t)info.byteSize, file->GetTypeTree(entry.first));
        }
    }
    file->Release();
}
