#include "Runtime/GfxDevice/DynamicVBO.h"

#include <algorithm>
#include <thread>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Threads/Thread.h"

uint32_t DynamicVBO::s_FrameIndex = 0;
std::atomic<int> DynamicVBO::s_CurrentChunkId{ 0 };
int DynamicVBO::s_CurrentRenderThreadChunkId = 0;

DynamicVBO::DynamicVBO()
    : m_QuadScratch(kMemTempAlloc)
    , m_IsRenderThread(!Thread::CurrentThreadIsMainThread())
{
}

void DynamicVBO::NextFrame()
{
    s_CurrentChunkId.store(0);
    ++s_FrameIndex;
}

bool DynamicVBO::IsHandleValid(const DynamicVBOChunkHandle& handle) const
{
    if (handle.id == -1)
        return false;
    if (m_IsRenderThread || (handle.stamp & kDynamicVBORenderThreadStamp) != 0)
        return true;
    return (uint32_t)(handle.stamp & 0x7FFFFFFF) == (s_FrameIndex & 0x7FFFFFFF);
}

DynamicVBOChunkHandle DynamicVBO::AllocateHandle()
{
    DynamicVBOChunkHandle handle;
    if (m_IsRenderThread)
    {
        handle.id = s_CurrentRenderThreadChunkId++;
        handle.stamp = kDynamicVBORenderThreadStamp;
    }
    else
    {
        handle.id = s_CurrentChunkId.fetch_add(1, std::memory_order_seq_cst);
        handle.stamp = (int32_t)(s_FrameIndex & 0x7FFFFFFF);
    }
    return handle;
}

bool DynamicVBO::GetChunk(unsigned stride, unsigned vertexCount, unsigned indexCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* handle)
{
    const bool fresh = !IsHandleValid(*handle);
    if (fresh)
        *handle = AllocateHandle();
    handle->vbPtr = nullptr;
    handle->ibPtr = nullptr;
    // A fresh handle was never cached (and its just-written fields are not read back whole).
    DynamicVBOChunk* chunk = fresh ? CreateChunk(*handle) : FindChunk(*handle, true);
    if (chunk == nullptr)
    {
        m_LastChunkSucceeded = false;
        return false;
    }
    chunk->stride = stride;
    chunk->vertexCount = vertexCount;
    chunk->indexCount = indexCount;
    chunk->primitiveType = topology;
    chunk->indexed = indexCount != 0;

    // Sizes are 32-bit on the device side: a product that wraps fails the chunk.
    const uint64_t vertexBytes = (uint64_t)stride * vertexCount;
    const uint64_t indexBytes = 2ull * indexCount;
    bool ok = vertexBytes <= 0xFFFFFFFFull && indexBytes <= 0xFFFFFFFFull;

    const bool collectQuads = topology == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads;
    if (ok && indexCount != 0)
    {
        if (collectQuads)
        {
            ok = m_QuadScratch.resize_uninitialized(indexCount);
            handle->ibPtr = ok ? m_QuadScratch.data() : nullptr;
        }
        else
        {
            handle->ibPtr = static_cast<uint16_t*>(AllocateIB((unsigned)indexBytes, *handle));
            ok = handle->ibPtr != nullptr;
        }
    }
    if (ok && vertexBytes != 0)
    {
        handle->vbPtr = AllocateVB((unsigned)vertexBytes, *handle);
        ok = handle->vbPtr != nullptr;
    }
    if (!ok)
    {
        ReleaseChunk(*handle, 0, 0);
        handle->vbPtr = nullptr;
        handle->ibPtr = nullptr;
    }
    m_LastChunkSucceeded = ok;
    return ok;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, unsigned actualVertices, unsigned actualIndices)
{
    DynamicVBOChunk* chunk = FindChunk(handle, false);
    if (chunk == nullptr)
        return;
    chunk->vertexCount = actualVertices;
    chunk->indexCount = actualIndices;
    if (chunk->primitiveType == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads)
    {
        FillQuadIndexBuffer(handle);
        m_QuadScratch.clear();
        m_QuadScratch.shrink_to_fit();
        chunk = FindChunk(handle, false);
    }
    ReleaseChunkInternal(handle, chunk->vertexCount, chunk->indexCount);
}

void DynamicVBO::FillQuadIndexBuffer(DynamicVBOChunkHandle& handle)
{
    DynamicVBOChunk* chunk = FindChunk(handle, false);
    const unsigned n = chunk->indexed ? chunk->indexCount : chunk->vertexCount;
    if (n == 0)
        return;
    if (n >= 4)
    {
        uint16_t* indices = static_cast<uint16_t*>(AllocateIB(n / 4 * 12, handle));
        chunk = FindChunk(handle, false);
        if (indices != nullptr)
            TranslateQuadIndexBufferToTriangleList(indices, chunk->indexed ? m_QuadScratch.data() : nullptr, n);
        handle.ibPtr = indices;
    }
    chunk->indexed = true;
    chunk->indexCount = n / 4 * 6;
    chunk->primitiveType = kPrimitiveTriangles;
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels,
                           VertexDeclaration* vertexDecl, const DrawParams* params)
{
    DynamicVBOChunk* chunk = FindChunk(handle, false);
    if (chunk == nullptr || (chunk->indexed && chunk->indexCount == 0) || chunk->vertexCount == 0)
        return;
    DrawBuffersRange range;
    range.topology = (GfxPrimitiveType)chunk->primitiveType;
    range.instanceCount = 0;
    range.vertexCount = params != nullptr ? params->vertexCount : chunk->vertexCount;
    if (chunk->indexed)
    {
        range.firstIndexByte = params != nullptr ? params->indexOffset : 0;
        range.indexCount = params != nullptr ? params->indexCount : chunk->indexCount;
        range.baseVertex = params != nullptr ? params->vertexOffset : 0;
    }
    else
    {
        range.firstVertex = params != nullptr ? params->vertexOffset : 0;
    }
    DrawChunkInternal(handle, channels, availableChannels, vertexDecl, range, params != nullptr ? params->stride : chunk->stride);
}

void DynamicVBO::SwapBuffers(unsigned short)
{
    s_CurrentRenderThreadChunkId = 0;
}

uint16_t* TranslateQuadIndexBufferToTriangleList(uint16_t* dst, const uint16_t* src, size_t count)
{
    const size_t quads = count / 4;
    for (size_t k = 0; k < quads; ++k)
    {
        uint16_t a, b, c, d;
        if (src != nullptr)
        {
            a = src[4 * k];
            b = src[4 * k + 1];
            c = src[4 * k + 2];
            d = src[4 * k + 3];
        }
        else
        {
            a = (uint16_t)(4 * k);
            b = (uint16_t)(a + 1);
            c = (uint16_t)(a + 2);
            d = (uint16_t)(a + 3);
        }
        dst[0] = a;
        dst[1] = b;
        dst[2] = c;
        dst[3] = a;
        dst[4] = c;
        dst[5] = d;
        dst += 6;
    }
    return dst;
}

// ---------------------------------------------------------------- GenericDynamicVBO

namespace
{
    // Chunk records by frame parity, and those of render-thread chunks. The
    // generation changes whenever a record may have moved (growth, clearing),
    // so a VBO can keep the record it used last.
    struct ChunkArrays
    {
        dynamic_array<GenericDynamicVBO::Chunk> frames[2];
        dynamic_array<GenericDynamicVBO::Chunk> renderThread;
        uint32_t generation = 1;
        bool labelled = false;
    };
    // Made by the first VBO and kept: the records outlive every VBO.
    ChunkArrays* s_ChunkArrays = nullptr;
    ChunkArrays& GetChunkArrays()
    {
        if (s_ChunkArrays == nullptr)
            s_ChunkArrays = new ChunkArrays();
        return *s_ChunkArrays;
    }
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, GfxBufferMode mode, unsigned minVertexBufferSize, unsigned minIndexBufferSize)
    : m_Device(device)
    , m_BufferMode(mode)
    , m_VertexBuffers(kMemGfxDevice)
    , m_IndexBuffers(kMemGfxDevice)
    , m_MinVertexBufferSize(minVertexBufferSize)
    , m_MinIndexBufferSize(minIndexBufferSize)
{
    m_VertexBuffers.reserve(8);
    m_IndexBuffers.reserve(8);
    ChunkArrays& arrays = GetChunkArrays();
    if (!arrays.labelled)
    {
        dynamic_array<Chunk>* all[3] = { &arrays.frames[0], &arrays.frames[1], &arrays.renderThread };
        for (dynamic_array<Chunk>* chunks : all)
        {
            dynamic_array<Chunk> labelled(kMemRenderer);
            labelled.assign(chunks->begin(), chunks->end());
            chunks->swap(labelled);
            chunks->reserve(64);
        }
        ++arrays.generation;
        arrays.labelled = true;
    }
    // A chunk's calls come in a row: the record used last is usually the one asked for.
    m_ChunkGeneration = &arrays.generation;
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (GfxBuffer* buffer : m_VertexBuffers)
        m_Device.DeleteBuffer(buffer);
    for (GfxBuffer* buffer : m_IndexBuffers)
        m_Device.DeleteBuffer(buffer);
    ChunkArrays& arrays = GetChunkArrays();
    dynamic_array<Chunk>* all[3] = { &arrays.frames[0], &arrays.frames[1], &arrays.renderThread };
    for (dynamic_array<Chunk>* chunks : all)
    {
        chunks->clear();
        chunks->shrink_to_fit();
    }
    ++arrays.generation;
    arrays.labelled = false;
}

DynamicVBOChunk* GenericDynamicVBO::HandleToChunk(const DynamicVBOChunkHandle& handle, bool createIfNotExist)
{
    ChunkArrays& arrays = *s_ChunkArrays;
    if (handle.id < 0)
        return nullptr;
    dynamic_array<Chunk>& chunks = (handle.stamp & kDynamicVBORenderThreadStamp) != 0 ? arrays.renderThread : arrays.frames[handle.stamp & 1];
    if ((size_t)handle.id >= chunks.size())
    {
        if (!createIfNotExist)
            return nullptr;
        const Chunk* before = chunks.data();
        const size_t oldSize = chunks.size();
        if (!chunks.resize_uninitialized((size_t)handle.id + 1, true))
            return nullptr;
        // Built in place: a copied temporary stalls on forwarding its narrow stores.
        for (size_t i = oldSize; i < chunks.size(); ++i)
            new (&chunks[i]) Chunk();
        if (chunks.data() != before)
            ++arrays.generation;
    }
    return &chunks[(size_t)handle.id];
}

size_t GenericDynamicVBO::GetAllocateSize(const GfxBuffer* buffer, size_t size) const
{
    const size_t current = buffer->GetBufferSize();
    if (m_BufferMode == kGfxBufferModeDynamic || m_BufferMode == kGfxBufferModeDynamicExact)
        return size != current ? size : 0;
    if (current >= size)
        return 0;
    size_t grown = 1;
    while (grown < size)
        grown *= 2;
    return grown;
}

void GenericDynamicVBO::Reserve(GfxBuffer* buffer, size_t size)
{
    const size_t newSize = GetAllocateSize(buffer, size);
    if (newSize != 0)
        m_Device.UpdateBuffer(buffer, m_BufferMode, kGfxBufferLabelInternal, newSize, nullptr, 0);
}

void* GenericDynamicVBO::Allocate(bool vertex, unsigned bytes, DynamicVBOChunkHandle& handle)
{
    dynamic_array<GfxBuffer*>& buffers = vertex ? m_VertexBuffers : m_IndexBuffers;
    int64_t& index = vertex ? m_VertexBufferIndex : m_IndexBufferIndex;
    uint32_t& offset = vertex ? m_VertexOffset : m_IndexOffset;
    uint32_t& alignedTo = vertex ? m_VertexOffsetAlignedTo : m_IndexOffsetAlignedTo;
    const uint32_t minSize = vertex ? m_MinVertexBufferSize : m_MinIndexBufferSize;
    Chunk* chunk = static_cast<Chunk*>(FindChunk(handle, true));
    if (chunk == nullptr)
        return nullptr;

    if (m_BufferMode != kGfxBufferModeCircular)
    {
        ++index;
        offset = 0;
        alignedTo = 0;
    }
    else if (index == -1)
    {
        index = 0;
        offset = 0;
        alignedTo = 0;
    }
    else
    {
        const uint32_t stride = chunk->stride;
        uint64_t aligned = offset;
        // The vertex offset stays a multiple of the stride its chunks share: no division then.
        if (stride != 0 && stride != alignedTo)
        {
            const uint32_t remainder = offset % stride;
            if (remainder != 0)
                aligned += stride - remainder;
        }
        // An exact fit counts as not fitting.
        if (aligned + bytes >= buffers[(size_t)index]->GetBufferSize())
        {
            ++index;
            aligned = 0;
        }
        if (aligned > 0xFFFFFFFFull)
            return nullptr;
        offset = (uint32_t)aligned;
        alignedTo = stride;
    }

    if ((size_t)index >= buffers.size())
    {
        GfxBuffer* created = vertex ? m_Device.CreateVertexBuffer() : m_Device.CreateIndexBuffer();
        if (created == nullptr)
        {
            --index;
            return nullptr;
        }
        buffers.push_back(created);
    }
    GfxBuffer* buffer = buffers[(size_t)index];
    const size_t wanted = std::max<size_t>(bytes, minSize);
    Reserve(buffer, wanted);
    if (buffer->GetBufferSize() < wanted)
        return nullptr;
    if (vertex)
        chunk->vertexBuffer = buffer;
    else
        chunk->indexBuffer = buffer;
    return m_Device.BeginBufferWrite(buffer, offset, bytes);
}

void* GenericDynamicVBO::AllocateVB(unsigned bytes, DynamicVBOChunkHandle& handle)
{
    return Allocate(true, bytes, handle);
}

void* GenericDynamicVBO::AllocateIB(unsigned bytes, DynamicVBOChunkHandle& handle)
{
    return Allocate(false, bytes, handle);
}

void GenericDynamicVBO::ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, unsigned vertices, unsigned indices)
{
    Chunk* chunk = static_cast<Chunk*>(FindChunk(handle, false));
    if (chunk == nullptr)
        return;
    const uint32_t vertexBytes = chunk->stride * vertices;
    const uint32_t indexBytes = 2 * indices;
    chunk->vertexOffset = m_VertexOffset;
    m_VertexOffset += vertexBytes;
    if (chunk->stride != m_VertexOffsetAlignedTo)
        m_VertexOffsetAlignedTo = 0;
    chunk->indexOffset = m_IndexOffset;
    m_IndexOffset += indexBytes;
    m_IndexOffsetAlignedTo = 0;
    if (chunk->vertexBuffer != nullptr)
        m_Device.EndBufferWrite(chunk->vertexBuffer, vertexBytes);
    if (chunk->indexBuffer != nullptr)
        m_Device.EndBufferWrite(chunk->indexBuffer, indexBytes);
}

void GenericDynamicVBO::DrawChunkInternal(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels,
                                          VertexDeclaration* vertexDecl, const DrawBuffersRange& range, unsigned stride)
{
    Chunk* chunk = static_cast<Chunk*>(FindChunk(handle, false));
    if (chunk == nullptr)
        return;
    MeshBuffers buffers;
    buffers.indexBuffer = chunk->indexed ? chunk->indexBuffer : nullptr;
    buffers.vertexStreams[0].buffer = chunk->vertexBuffer;
    buffers.vertexStreams[0].stride = stride;
    buffers.vertexStreamCount = 1;
    buffers.vertexDecl = vertexDecl;
    // Field by field: the caller has just written the range a field at a time.
    DrawBuffersRange draw;
    draw.topology = range.topology;
    draw.firstIndexByte = range.firstIndexByte;
    draw.indexCount = range.indexCount;
    draw.baseVertex = range.baseVertex;
    draw.firstVertex = range.firstVertex;
    draw.vertexCount = range.vertexCount;
    draw.instanceCount = range.instanceCount;
    if (chunk->indexed)
    {
        draw.firstIndexByte += chunk->indexOffset;
        draw.baseVertex = stride != 0 ? (chunk->vertexOffset + range.baseVertex + stride - 1) / stride : 0;
    }
    else
    {
        draw.firstVertex = stride != 0 ? (chunk->vertexOffset + range.firstVertex + stride - 1) / stride : 0;
    }
    AddDefaultVertexStreams(m_Device, buffers, draw, channels.sourceMask, availableChannels);
    m_Device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, &draw, 1, buffers.vertexDecl, channels);
}

void GenericDynamicVBO::SwapBuffers(unsigned short frameIndex)
{
    DynamicVBO::SwapBuffers(frameIndex);
    ChunkArrays& arrays = GetChunkArrays();
    arrays.frames[frameIndex & 1].clear();
    arrays.renderThread.clear();
    ++arrays.generation;
    if (m_VertexBufferIndex != -1)
        m_VertexBufferIndex = 0;
    if (m_IndexBufferIndex != -1)
        m_IndexBufferIndex = 0;
    m_VertexOffset = 0;
    m_IndexOffset = 0;
    m_VertexOffsetAlignedTo = 0;
    m_IndexOffsetAlignedTo = 0;
}
