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

// Calls visit(reader, start, size, stored type tree or null) for each of the
// first `most` objects whose data lies inside the bytes; the reader lends
// the same blocks as the file.
template<class Visit>
void ForEachFuzzedObject(const uint8_t* data, size_t size, int most, Visit visit)
{
    const int kBlockSize = 4096;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < bytes.size(); i += kBlockSize)
        blocks.push_back(bytes.data() + i);
    if (blocks.empty())
        blocks.push_back(nullptr);

    SerializedFile* file = new SerializedFile();
    ResourceImageGroup images;
    MemoryCacherReadBlocks back(blocks.data(), bytes.size(), kBlockSize);
    if (file->InitializeRead("fuzz", new MemoryCacherReadBlocks(blocks.data(), bytes.size(), kBlockSize), images, 0) == 0)
    {
        int objects = 0;
        for (const SerializedFile::ObjectMap::value_type& entry : file->GetObjects().c)
        {
            if (objects++ == most)
                break;
            const SerializedFile::ObjectInfo& info = entry.second;
            if ((uint64_t)info.byteStart + info.byteSize > bytes.size())
                continue;
            visit(back, (size_t)info.byteStart, (size_t)info.byteSize, file->GetTypeTree(entry.first));
        }
    }
    file->Release();
}
