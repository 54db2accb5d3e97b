// libFuzzer target: arbitrary bytes opened as a serialized file, and each
// object's stored data read into a mesh by the streamed reader of either byte
// order and, through the object's stored type tree, by the checked reader of
// either byte order, with the real physics module installed (its baked
// collision bytes are read back through it). A mesh that survives its load
// checks is then used as the engine uses a loaded mesh: its bounds
// recomputed, every sub-mesh's indices gathered, and its triangle and convex
// collision meshes cooked as the loading thread would. Any crash, hang, huge
// allocation or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/FuzzedFileObjects.h"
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
    PhysicsManager::InitializeClass();
    InitializePhysicsModule();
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
        mesh.SetMeshUsageFlags(Mesh::kMeshUsageConvexCollision | Mesh::kMeshUsageTriangleCollision);
        mesh.AwakeFromLoadThreaded();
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
    ForEachFuzzedObject(data, size, 4, [](CacheReaderBase& back, size_t start, size_t byteSize, const TypeTree* stored) {
        StreamedRead<false>(back, start, byteSize);
        StreamedRead<true>(back, start, byteSize);
        if (stored != nullptr)
        {
            CheckedRead(back, start, byteSize, *stored, 0);
            CheckedRead(back, start, byteSize, *stored, kSwapEndianess);
        }
    });
    return 0;
}
