#pragma once
// Dynamic vertex buffers: geometry rebuilt every frame (batches, sprites,
// particles, UI, immediate mode) is written into short-lived chunks of vertex
// and index memory and drawn. Get a chunk, write at most what was asked,
// release it with what was written, draw it any number of times in the frame;
// the frame swap recycles the memory. GenericDynamicVBO implements it over a
// few device buffers reused every frame.
//
// Threads: chunk IDs of main-thread VBOs are taken atomically, so several
// threads may get chunks; everything else of a VBO belongs to one thread.

#include <atomic>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDevice;

// Bit 31 of a stamp marks a render-thread chunk, which never expires.
enum { kDynamicVBORenderThreadStamp = (int)0x80000000 };

struct DynamicVBOChunkHandle
{
    void* vbPtr = nullptr;
    uint16_t* ibPtr = nullptr;
    int32_t id = -1;      // -1: no chunk
    int32_t stamp = 0;    // frame index at allocation, bit 31 for render-thread chunks

    void Reset() { *this = DynamicVBOChunkHandle(); }
};

struct DynamicVBOChunk
{
    bool indexed = false;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t primitiveType = -1;
};

class DynamicVBO
{
public:
    // An optional sub-range of a chunk to draw.
    struct DrawParams
    {
        uint32_t stride = 0;
        uint32_t vertexOffset = 0;  // bytes from the chunk's first vertex
        uint32_t vertexCount = 0;
        uint32_t indexOffset = 0;   // bytes from the chunk's first index
        uint32_t indexCount = 0;
    };

    DynamicVBO();
    virtual ~DynamicVBO() {}

    // Writable memory for vertexCount vertices and indexCount 16-bit indices;
    // false with null pointers when it cannot be had (or a size wraps): skip
    // writing and drawing then.
    virtual bool GetChunk(unsigned stride, unsigned vertexCount, unsigned indexCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* handle);
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, unsigned actualVertices, unsigned actualIndices);
    virtual void DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels,
                           VertexDeclaration* vertexDecl, const DrawParams* params = nullptr);
    virtual void SwapBuffers(unsigned short frameIndex);
    virtual DynamicVBOChunk* HandleToChunk(const DynamicVBOChunkHandle& handle, bool createIfNotExist) { return nullptr; }
    virtual void* AllocateVB(unsigned bytes, DynamicVBOChunkHandle& handle) = 0;
    virtual void* AllocateIB(unsigned bytes, DynamicVBOChunkHandle& handle) = 0;
    virtual void DrawChunkInternal(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels,
                                   VertexDeclaration* vertexDecl, const DrawBuffersRange& range, unsigned stride) = 0;
    virtual void ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, unsigned vertices, unsigned indices) = 0;

    // Once per frame, by the player loop: chunk IDs restart, the frame index advances.
    static void NextFrame();
    static uint32_t GetFrameIndex() { return s_FrameIndex; }
    bool IsHandleValid(const DynamicVBOChunkHandle& handle) const;
    DynamicVBOChunkHandle AllocateHandle();
    bool GetLastChunkSucceeded() const { return m_LastChunkSucceeded; }
    bool IsRenderThreadVBO() const { return m_IsRenderThread; }

protected:
    void FillQuadIndexBuffer(DynamicVBOChunkHandle& handle);
    // HandleToChunk through the record answered last, while the records have
    // not moved (an implementation that keeps records points m_ChunkGeneration
    // at a counter it changes whenever they may move).
    DynamicVBOChunk* FindChunk(const DynamicVBOChunkHandle& handle, bool createIfNotExist)
    {
        if (m_ChunkGeneration != nullptr && handle.id == m_CachedId && handle.stamp == m_CachedStamp && *m_ChunkGeneration == m_CachedGeneration)
            return m_CachedChunk;
        return Remember(handle, HandleToChunk(handle, createIfNotExist));
    }
    DynamicVBOChunk* CreateChunk(const DynamicVBOChunkHandle& handle) { return Remember(handle, HandleToChunk(handle, true)); }
    DynamicVBOChunk* Remember(const DynamicVBOChunkHandle& handle, DynamicVBOChunk* chunk)
    {
        if (chunk != nullptr && m_ChunkGeneration != nullptr)
        {
            m_CachedChunk = chunk;
            m_CachedId = handle.id;
            m_CachedStamp = handle.stamp;
            m_CachedGeneration = *m_ChunkGeneration;
        }
        return chunk;
    }

    dynamic_array<uint16_t> m_QuadScratch;
    bool m_LastChunkSucceeded = false;
    bool m_IsRenderThread = false;
    const uint32_t* m_ChunkGeneration = nullptr;
    DynamicVBOChunk* m_CachedChunk = nullptr;
    int32_t m_CachedId = -1;
    int32_t m_CachedStamp = 0;
    uint32_t m_CachedGeneration = 0;

    static uint32_t s_FrameIndex;
    static std::atomic<int> s_CurrentChunkId;
    static int s_CurrentRenderThreadChunkId;
};

// Quads a b c d as triangles a b c a c d (or, without a source, quad k of
// vertices 4k..4k+3); count is rounded down to whole quads. Answers the end
// of what was written.
uint16_t* TranslateQuadIndexBufferToTriangleList(uint16_t* dst, const uint16_t* src, size_t count);

class GenericDynamicVBO final : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, GfxBufferMode mode, unsigned minVertexBufferSize, unsigned minIndexBufferSize);
    ~GenericDynamicVBO() override;

    void SwapBuffers(unsigned short frameIndex) override;
    DynamicVBOChunk* HandleToChunk(const DynamicVBOChunkHandle& handle, bool createIfNotExist) override;
    void* AllocateVB(unsigned bytes, DynamicVBOChunkHandle& handle) override;
    void* AllocateIB(unsigned bytes, DynamicVBOChunkHandle& handle) override;
    void DrawChunkInternal(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels,
                           VertexDeclaration* vertexDecl, const DrawBuffersRange& range, unsigned stride) override;
    void ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, unsigned vertices, unsigned indices) override;

    size_t GetVertexBufferCount() const { return m_VertexBuffers.size(); }
    GfxBuffer* GetVertexBuffer(size_t index) const { return m_VertexBuffers[index]; }
    size_t GetIndexBufferCount() const { return m_IndexBuffers.size(); }

    struct Chunk : DynamicVBOChunk
    {
        GfxBuffer* vertexBuffer = nullptr;
        GfxBuffer* indexBuffer = nullptr;
        uint32_t vertexOffset = 0;
        uint32_t indexOffset = 0;
    };

private:
    void* Allocate(bool vertex, unsigned bytes, DynamicVBOChunkHandle& handle);
    void Reserve(GfxBuffer* buffer, size_t size);
    size_t GetAllocateSize(const GfxBuffer* buffer, size_t size) const;

    GfxDevice& m_Device;
    GfxBufferMode m_BufferMode;
    dynamic_array<GfxBuffer*> m_VertexBuffers;
    dynamic_array<GfxBuffer*> m_IndexBuffers;
    uint32_t m_VertexOffset = 0;
    uint32_t m_IndexOffset = 0;
    // The stride each offset is known to be a multiple of (0: not known).
    uint32_t m_VertexOffsetAlignedTo = 0;
    uint32_t m_IndexOffsetAlignedTo = 0;
    int64_t m_VertexBufferIndex = -1;
    int64_t m_IndexBufferIndex = -1;
    uint32_t m_MinVertexBufferSize;
    uint32_t m_MinIndexBufferSize;
};
