#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void SharedMeshRenderingData::CreateIndexBuffer()
{
    m_IndexBuffer = GetGfxDevice().CreateIndexBuffer();
}

void SharedMeshRenderingData::UnloadIndexBuffer()
{
    if (m_IndexBuffer != nullptr)
        GetGfxDevice().DeleteBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

void SharedMeshRenderingData::UnloadVertexStream(int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return;
    VertexStream& record = m_VertexStreams[stream];
    if (record.buffer != nullptr)
        GetGfxDevice().DeleteBuffer(record.buffer);
    record = VertexStream();
}

void SharedMeshRenderingData::Unload()
{
    UnloadIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        UnloadVertexStream(s);
    m_VertexFormat = nullptr;
}
