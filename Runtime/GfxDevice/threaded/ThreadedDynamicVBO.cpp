#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

#include <algorithm>

#include "Runtime/GfxDevice/threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedCommandStream.h"

namespace
{
    // The most bytes of vertices or of indices one chunk may stage, as the
    // stream carries its lengths in 32 bits and callers size in int.
    const uint64_t kMaxChunkBytes = 1ull << 31;
    const uint32_t kStreamAlignment = 4;
    const uint32_t kStreamChunkSize = 4096;
}

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client)
    : m_ClientDevice(client), m_ChunkVertices(kMemTempAlloc), m_ChunkIndices(kMemTempAlloc)
{
}

ThreadedDynamicVBO::~ThreadedDynamicVBO()
{
    FreeStaging();
}

DynamicVBO* ThreadedDynamicVBO::GetRealVBO() const
{
    GfxThreadableDevice* real = m_ClientDevice.GetRealDevice();
    return real != nullptr ? &real->GetDynamicVBO() : nullptr;
}

void ThreadedDynamicVBO::FreeStaging()
{
    m_ChunkVertices.clear();
    m_ChunkVertices.shrink_to_fit();
    m_ChunkIndices.clear();
    m_ChunkIndices.shrink_to_fit();
}

bool ThreadedDynamicVBO::GetChunk(unsigned stride, unsigned vertexCount, unsigned indexCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* handle)
{
    if (!m_ClientDevice.IsSerializing())
    {
        DynamicVBO* real = GetRealVBO();
        m_LastChunkSucceeded = real != nullptr && real->GetChunk(stride, vertexCount, indexCount, topology, handle);
        return m_LastChunkSucceeded;
    }
    m_ChunkStride = stride;
    m_ChunkPrimitive = topology;
    *handle = AllocateHandle();

    // In 64 bits: a wrapped product would stage less than the caller writes.
    const uint64_t vertexBytes = (uint64_t)stride * vertexCount;
    const uint64_t indexBytes = 2ull * indexCount;
    bool ok = vertexBytes <= kMaxChunkBytes && indexBytes <= kMaxChunkBytes;
    if (ok && vertexCount != 0)
    {
        ok = m_ChunkVertices.resize_uninitialized((size_t)vertexBytes) && m_ChunkVertices.data() != nullptr;
        handle->vbPtr = ok ? m_ChunkVertices.data() : nullptr;
    }
    if (ok && indexCount != 0)
    {
        ok = m_ChunkIndices.resize_uninitialized(indexCount) && m_ChunkIndices.data() != nullptr;
        handle->ibPtr = ok ? m_ChunkIndices.data() : nullptr;
    }
    if (!ok)
    {
        FreeStaging();
        handle->vbPtr = nullptr;
        handle->ibPtr = nullptr;
    }
    m_LastChunkSucceeded = ok;
    return ok;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, unsigned actualVertices, unsigned actualIndices)
{
    if (!m_ClientDevice.IsSerializing())
    {
        if (DynamicVBO* real = GetRealVBO())
            real->ReleaseChunk(handle, actualVertices, actualIndices);
        return;
    }
    // Never more than was staged: the bytes sent are read from the staging memory.
    const size_t stagedVertices = m_ChunkStride != 0 ? m_ChunkVertices.size() / m_ChunkStride : 0;
    AssertMsg(actualVertices <= stagedVertices && actualIndices <= m_ChunkIndices.size(), "ReleaseChunk with more than GetChunk asked for");
    actualVertices = (unsigned)std::min<size_t>(actualVertices, stagedVertices);
    actualIndices = (unsigned)std::min<size_t>(actualIndices, m_ChunkIndices.size());
    m_ChunkActualVertices = actualVertices;
    m_ChunkActualIndices = actualIndices;

    ThreadedStreamBuffer* stream = m_ClientDevice.GetCommandQueue();
    if (stream != nullptr && actualVertices != 0 && (actualIndices != 0 || m_ChunkIndices.empty()))
    {
        GfxCmdDynVBOReleaseChunk record;
        record.stride = m_ChunkStride;
        record.vertexCount = actualVertices;
        record.indexCount = actualIndices;
        record.primitiveType = (uint32_t)m_ChunkPrimitive;
        record.handle = handle;
        ThreadedCommandStream::WriteCommand(*stream, kGfxCmd_DynVBO_ReleaseChunk);
        stream->WriteValueType(record);
        stream->WriteStreamingData(m_ChunkVertices.data(), m_ChunkStride * actualVertices, kStreamAlignment, kStreamChunkSize);
        if (actualIndices != 0)
            stream->WriteStreamingData(m_ChunkIndices.data(), actualIndices * 2u, kStreamAlignment, kStreamChunkSize);
        stream->WriteSubmitData();
    }
    FreeStaging();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const ChannelAssigns& channels, unsigned availableChannels,
                                   VertexDeclaration* vertexDecl, const DrawParams* params)
{
    if (!m_ClientDevice.IsSerializing())
    {
        VertexDeclaration* real = vertexDecl != nullptr ? static_cast<ThreadedVertexDeclaration*>(vertexDecl)->m_RealDecl : nullptr;
        if (DynamicVBO* vbo = GetRealVBO())
            vbo->DrawChunk(handle, channels, availableChannels, real, params);
        return;
    }
    m_ClientDevice.BeforeDrawCall();
    GfxCmdDynVBODrawChunk record = {};
    if (params != nullptr)
        record.params = *params;
    else
    {
        record.params.stride = m_ChunkStride;
        record.params.vertexCount = m_ChunkActualVertices;
        record.params.indexCount = m_ChunkActualIndices;
    }
    ThreadedStreamBuffer* stream = m_ClientDevice.GetCommandQueue();
    if (record.params.vertexCount == 0 || stream == nullptr)
        return;
    record.channels = channels;
    record.availableChannels = availableChannels;
    record.vertexDecl = vertexDecl;
    record.handle = handle;
    record.hasParams = params != nullptr ? 1 : 0;
    ThreadedCommandStream::WriteCommand(*stream, kGfxCmd_DynVBO_DrawChunk);
    stream->WriteValueType(record);
    stream->WriteSubmitData();
}
