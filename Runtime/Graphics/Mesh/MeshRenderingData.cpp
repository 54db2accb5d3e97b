#include "Runtime/Graphics/Mesh/MeshRenderingData.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

namespace
{
template<typename T>
void ReleaseReference(T*& object)
{
    if (object != nullptr)
        object->Release(kMemVertexData);
    object = nullptr;
}

// Appends the holder's streams after buffers' current ones, stopping at the
// first without a buffer; answers how many were appended.
int AppendStreams(const SharedMeshRenderingData& holder, MeshBuffers& buffers)
{
    int appended = 0;
    for (int s = 0; s < kMaxVertexStreams && buffers.vertexStreamCount < kMaxVertexStreams; ++s)
    {
        const SharedMeshRenderingData::VertexStream& stream = holder.m_VertexStreams[s];
        if (stream.buffer == nullptr)
            break;
        VertexStreamSource& record = buffers.vertexStreams[buffers.vertexStreamCount++];
        record.buffer = stream.buffer;
        record.stride = stream.stride;
        ++appended;
    }
    return appended;
}
}

void MeshRenderingData::Init(const Mesh& mesh, const Mesh* additionalMesh, int32_t rendererInstanceID, GfxBuffer* stream0Replacement)
{
    Release();
    m_SharedMeshData = mesh.AcquireSharedMeshData();
    m_SharedRenderingData = mesh.AcquireSharedMeshRenderingData();
    if (additionalMesh != nullptr)
    {
        m_AdditionalSharedMeshData = additionalMesh->AcquireSharedMeshData();
        m_AdditionalSharedRenderingData = additionalMesh->AcquireSharedMeshRenderingData();
    }
    m_RendererInstanceID = rendererInstanceID;
    m_Stream0Replacement = stream0Replacement;
}

void MeshRenderingData::Release()
{
    ReleaseReference(m_SharedMeshData);
    ReleaseReference(m_AdditionalSharedMeshData);
    ReleaseReference(m_SharedRenderingData);
    ReleaseReference(m_AdditionalSharedRenderingData);
}

bool MeshRenderingData::ExtractMeshBuffers(unsigned wantedChannels, MeshBuffers& buffers, bool streamsOnly) const
{
    if (m_SharedRenderingData == nullptr || m_SharedMeshData == nullptr)
    {
        buffers = MeshBuffers();
        return false;
    }
    const VertexData& vertices = m_SharedMeshData->m_VertexData;
    const bool additional = m_AdditionalSharedRenderingData != nullptr && m_AdditionalSharedMeshData != nullptr;
    return FillMeshBuffers(*m_SharedRenderingData, vertices.GetVertexCount(), vertices.GetChannelMask(), m_Stream0Replacement,
                           additional ? m_AdditionalSharedRenderingData : nullptr,
                           additional ? m_AdditionalSharedMeshData->m_VertexData.GetChannelMask() : 0, wantedChannels, buffers, streamsOnly);
}

bool FillMeshBuffers(const SharedMeshRenderingData& holder, uint32_t vertexCount, unsigned presentChannels, GfxBuffer* stream0Replacement,
                     const SharedMeshRenderingData* additional, unsigned additionalChannels, unsigned wantedChannels, MeshBuffers& buffers,
                     bool streamsOnly)
{
    MeshVertexFormat* format = holder.m_VertexFormat;
    if (format == nullptr || vertexCount == 0)
    {
        buffers = MeshBuffers();
        return false;
    }
    if (!streamsOnly)
    {
        buffers.indexBuffer = holder.m_IndexBuffer;
        buffers.vertexStreamCount = 0;
    }
    AppendStreams(holder, buffers);
    if (stream0Replacement != nullptr)
    {
        buffers.vertexStreams[0].buffer = stream0Replacement;
        buffers.vertexStreamCount = std::max(buffers.vertexStreamCount, 1);
    }

    const MeshVertexFormat* second = nullptr;
    if (additional != nullptr)
    {
        // Streams that would not fit in the four records are left out.
        const MeshVertexFormat* fitted = FitAdditionalVertexFormat(*format, additional->m_VertexFormat);
        if (fitted != nullptr && AppendStreams(*additional, buffers) > 0)
        {
            presentChannels |= additionalChannels;
            second = fitted;
        }
    }

    if (!streamsOnly)
    {
        AddDefaultStreamsToMeshBuffers(GetGfxDevice(), buffers, vertexCount, wantedChannels, presentChannels);
        buffers.vertexDecl = format->GetVertexDeclaration(wantedChannels, second);
    }
    return buffers.indexBuffer != nullptr || buffers.vertexStreamCount > 0;
}
