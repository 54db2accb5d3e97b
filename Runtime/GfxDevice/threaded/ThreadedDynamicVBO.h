#pragma once
// The client device's dynamic VBO. While the client serializes, the chunk a
// caller fills is staging memory of this object; releasing it streams the
// vertices and indices actually written to the worker, which copies them
// into a chunk of the real device's dynamic VBO under the same handle, and a
// draw of the chunk becomes a draw command naming that handle. While the
// client does not serialize, every operation goes to the real device's
// dynamic VBO at once (client declarations replaced by their real ones).
//
// One chunk is staged at a time: GetChunk sizes the staging memory,
// ReleaseChunk sends what was written and frees it.
//
// Threads: the client's thread only.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDeviceClient;

class ThreadedDynamicVBO final : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);
    ~ThreadedDynamicVBO() override;

    // False, with both pointers null, when the staging memory cannot be had
    // or the vertex or index bytes exceed 2^31.
    bool GetChunk(unsigned stride, unsigned vertexCount, unsigned indexCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* handle) override;
    // Sends nothing for no vertices, or for no indices when indices were
    // asked for; the staging memory is freed in every case.
    void ReleaseChunk(DynamicVBOChunkHandle& handle, unsigned actualVertices, unsigned actualIndices) override;
    // Without parameters draws what the last release sent.
    void DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels, VertexDeclaration* vertexDecl,
                   const DrawParams* params = nullptr) override;

    // Never reached: the operations above do not use the base's chunk records.
    void* AllocateVB(unsigned, DynamicVBOChunkHandle&) override { return nullptr; }
    void* AllocateIB(unsigned, DynamicVBOChunkHandle&) override { return nullptr; }
    void DrawChunkInternal(const DynamicVBOChunkHandle&, const ChannelAssigns&, unsigned, VertexDeclaration*, const DrawBuffersRange&, unsigned) override {}
    void ReleaseChunkInternal(const DynamicVBOChunkHandle&, unsigned, unsigned) override {}

private:
    // The real device's dynamic VBO; null for a client without a real device.
    DynamicVBO* GetRealVBO() const;
    void FreeStaging();

    GfxDeviceClient& m_ClientDevice;
    dynamic_array<uint8_t, 32> m_ChunkVertices;
    dynamic_array<uint16_t, 32> m_ChunkIndices;
    uint32_t m_ChunkActualVertices = 0;
    uint32_t m_ChunkActualIndices = 0;
    uint32_t m_ChunkStride = 0;
    GfxPrimitiveType m_ChunkPrimitive = (GfxPrimitiveType)0;
};
