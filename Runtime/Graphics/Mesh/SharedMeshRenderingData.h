#pragma once
// A mesh's device buffers: the index buffer, up to four vertex streams and the
// vertex format they were uploaded with. Reference-counted (the mesh holds
// one reference, each MeshRenderingData in a render node queue another);
// the last Release deletes the buffers and frees it under "VertexData".
//
// Threads: references from any thread; buffers are deleted through the
// calling thread's graphics device.

#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Utilities/ThreadSharedObject.h"

class MeshVertexFormat;
struct GfxBuffer;

class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    struct VertexStream
    {
        GfxBuffer* buffer = nullptr;
        uint32_t stride = 0;
    };

    SharedMeshRenderingData() = default;
    ~SharedMeshRenderingData() override { Unload(); }

    void CreateIndexBuffer();
    void UnloadIndexBuffer();
    void UnloadVertexStream(int stream);
    // The index buffer, the four streams, then the vertex format.
    void Unload();

    GfxBuffer* m_IndexBuffer = nullptr;
    VertexStream m_VertexStreams[kMaxVertexStreams];
    // Null until the mesh is uploaded.
    MeshVertexFormat* m_VertexFormat = nullptr;
};
