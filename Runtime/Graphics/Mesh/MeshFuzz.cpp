// libFuzzer target: arbitrary bytes opened as a serialized file, and each
// object's stored data read into a mesh by the streamed reader of either byte
// order and, through the object's stored type tree, by the checked reader of
// either byte order. A mesh that survives its load checks is then used as the
// engine uses a loaded mesh: its bounds recomputed and every sub-mesh's
// indices gathered. Any crash, hang, huge allocation or sanitizer report is
// a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"

// Rejected inputs log why; a run of millions of inputs keeps the console quiet.
static bool SwallowLogEntry(LogType, const char*, va_list)
{
    return false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    return 0;
}

namespace
{
    Mesh* NewMesh()
    {
        Mesh* mesh = ZUVEV_NEW(Mesh, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
        Object::AllocateAndAssignInstanceID(mesh);
        return mesh;
    }

    // What a renderer or collider asks of a loaded mesh.
    void Use(Mesh& mesh)
    {
        mesh.RecalculateBounds();
        std::vector<uint32_t> indices;
        for (int submesh = 0; submesh < mesh.GetSubMeshCount(); ++submesh)
        {
            indices.clear();
            mesh.GetIndices(indices, submesh);
        }
    }

    template<bool kSwap>
    void StreamedRead(CacheReaderBase& back, size_t start, size_t size)
    {
        Mesh* mesh = NewMesh();
        StreamedBinaryRead<kSwap> reader;
        reader.Init(kSwap ? kSwapEndianess : 0).InitRead(back, start, size);
        mesh->VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        Use(*mesh);
        DestroySingleObject(mesh);
    }

    void CheckedRead(CacheReaderBase& back, size_t start, size_t size, const TypeTree& stored, uint32_t flags)
    {
        Mesh* mesh = NewMesh();
        SafeBinaryRead reader;
        reader.Init(stored.Root(), (int64_t)start, (int64_t)size, flags, kMemDefault).InitRead(back, start, size);
        if (reader.BeginTransfer("Base", "Mesh", nullptr, true) != SafeBinaryRead::kNotFound)
        {
            mesh->VirtualRedirectTransfer(reader);
            reader.EndTransfer();
        }
        reader.GetCachedReader().End();
        Use(*mesh);
        DestroySingleObject(mesh);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Blocks as a file would lend them, over a copy the reader may not write past.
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
            if (objects++ == 4)
                break;
            const SerializedFile::ObjectInfo& info = entry.second;
            if ((uint64_t)info.byteStart + info.byteSize > bytes.size())
                continue;
            StreamedRead<false>(back, info.byteStart, info.byteSize);
            StreamedRead<true>(back, info.byteStart, info.byteSize);
            if (const TypeTree* stored = file->GetTypeTree(entry.first))
            {
                CheckedRead(back, info.byteStart, info.byteSize, *stored, 0);
                CheckedRead(back, info.byteStart, info.byteSize, *stored, kSwapEndianess);
            }
        }
    }
    file->Release();
    return 0;
}
