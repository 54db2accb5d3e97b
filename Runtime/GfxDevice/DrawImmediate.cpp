#include "Runtime/GfxDevice/DrawImmediate.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexFormatService.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    VertexChannelsInfo ImmediateVertexLayout()
    {
        VertexChannelsInfo layout;
        const uint8_t offsets[7] = { 0, 12, 24, 40, 52, 64, 76 };
        const uint8_t dimensions[7] = { 3, 3, 4, 3, 3, 3, 3 };
        for (int c = 0; c < 7; ++c)
        {
            layout.channels[c].stream = 0;
            layout.channels[c].offset = offsets[c];
            layout.channels[c].format = kChannelFormatFloat;
            layout.channels[c].dimension = dimensions[c];
        }
        return layout;
    }
}

DrawImmediate::DrawImmediate(GfxDevice& device)
    : m_Device(device)
    , m_UseDynamicVBO(GetGraphicsCaps().immediateUsesDynamicVBO)
{
    ResetCurrent();
    m_StripCarry = m_Current;
    // Two numberings of vertex-program inputs.
    const bool high = GetGraphicsCaps().immediateUsesGenericComponents;
    m_DefaultChannels.Bind(kShaderChannelVertex, high ? 12 : 0);
    m_DefaultChannels.Bind(kShaderChannelNormal, high ? 13 : 2);
    m_DefaultChannels.Bind(kShaderChannelColor, high ? 14 : 1);
    for (int unit = 0; unit < 4; ++unit)
        m_DefaultChannels.Bind((ShaderChannel)(kShaderChannelTexCoord0 + unit), (high ? 15 : 4) + unit);
    m_Channels = m_DefaultChannels;
    m_VertexFormat = ZUVEV_NEW(LayoutVertexFormat, kMemGfxDevice)(ImmediateVertexLayout(), true);
}

DrawImmediate::~DrawImmediate()
{
    ZUVEV_DELETE(m_VertexFormat, kMemGfxDevice);
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteBuffer(m_VertexBuffer);
    if (m_QuadIndexBuffer != nullptr)
        m_Device.DeleteBuffer(m_QuadIndexBuffer);
}

void DrawImmediate::ResetCurrent()
{
    std::memset(&m_Current, 0, sizeof(m_Current));
    for (float& c : m_Current.color)
        c = 1.0F;
}

void DrawImmediate::Begin(GfxPrimitiveType topology, const ChannelAssigns* channels)
{
    if (m_WritePtr != nullptr)
        return;
    if (!m_UseDynamicVBO && m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = m_Device.CreateVertexBuffer();
        if (m_VertexBuffer != nullptr)
            m_Device.UpdateBuffer(m_VertexBuffer, kGfxBufferModeDynamic, kGfxBufferLabelInternal, kBufferBytes, nullptr, 0);
    }
    m_Channels = channels != nullptr ? *channels : m_DefaultChannels;
    m_Topology = topology;
    BeginBuffer();
    ResetCurrent();
}

bool DrawImmediate::BeginBuffer()
{
    m_VertexCount = 0;
    if (m_UseDynamicVBO)
    {
        m_Chunk.Reset();
        if (m_Device.GetDynamicVBO().GetChunk(kVertexSize, kMaxVertices, 0, m_Topology, &m_Chunk))
            m_WritePtr = static_cast<Vertex88*>(m_Chunk.vbPtr);
        else
            m_WritePtr = nullptr;
    }
    else
    {
        m_WritePtr = m_VertexBuffer != nullptr ? static_cast<Vertex88*>(m_Device.BeginBufferWrite(m_VertexBuffer, 0, 0)) : nullptr;
    }
    return m_WritePtr != nullptr;
}

void DrawImmediate::Vertex(float x, float y, float z)
{
    if (m_WritePtr == nullptr)
        return;
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    m_WritePtr[m_VertexCount++] = m_Current;
    const bool carries = m_Topology == kPrimitiveTriangleStrip;
    if (m_VertexCount == kMaxVertices - 1 && carries)
        m_StripCarry = m_Current;
    if (m_VertexCount == kMaxVertices)
    {
        FlushBuffer();
        if (!BeginBuffer())
            return;
        // A triangle strip continues with its last two vertices, a line strip with its last one.
        if (carries)
        {
            m_WritePtr[0] = m_StripCarry;
            m_WritePtr[1] = m_Current;
            m_VertexCount = 2;
        }
        else if (m_Topology == kPrimitiveLineStrip)
        {
            m_WritePtr[0] = m_Current;
            m_VertexCount = 1;
        }
    }
}

void DrawImmediate::Normal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
}

void DrawImmediate::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = r;
    m_Current.color[1] = g;
    m_Current.color[2] = b;
    m_Current.color[3] = a;
}

void DrawImmediate::TexCoordAll(float x, float y, float z)
{
    for (int unit = 0; unit < 4; ++unit)
        TexCoord(unit, x, y, z);
}

void DrawImmediate::TexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 4)
        return;
    m_Current.texCoords[unit][0] = x;
    m_Current.texCoords[unit][1] = y;
    m_Current.texCoords[unit][2] = z;
}

void DrawImmediate::End()
{
    if (m_WritePtr != nullptr)
        FlushBuffer();
}

void DrawImmediate::Invalidate()
{
    ResetCurrent();
}

void DrawImmediate::FlushBuffer()
{
    if (m_WritePtr == nullptr)
        return;
    const int primitives = m_Topology == kPrimitiveQuads ? m_VertexCount / 4 : GetPrimitiveCount(m_VertexCount, m_Topology);
    VertexDeclaration* declaration = m_VertexFormat->GetVertexDeclaration(m_Device, m_Channels.sourceMask);
    if (m_UseDynamicVBO)
    {
        DynamicVBO& vbo = m_Device.GetDynamicVBO();
        vbo.ReleaseChunk(m_Chunk, (unsigned)m_VertexCount, 0);
        if (primitives > 0)
            vbo.DrawChunk(m_Chunk, m_Channels, m_VertexFormat->GetAvailableChannels(), declaration);
        m_Chunk.Reset();
    }
    else
    {
        m_Device.EndBufferWrite(m_VertexBuffer, (size_t)m_VertexCount * kVertexSize);
        if (primitives > 0)
        {
            VertexStreamSource stream;
            stream.buffer = m_VertexBuffer;
            stream.stride = kVertexSize;
            DrawBuffersRange range;
            range.topology = m_Topology;
            range.vertexCount = (uint32_t)m_VertexCount;
            range.firstVertex = 0;
            GfxBuffer* indexBuffer = nullptr;
            if (m_Topology == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads)
            {
                if (m_QuadIndexBuffer == nullptr)
                    BuildQuadBuffer();
                indexBuffer = m_QuadIndexBuffer;
                range.topology = kPrimitiveTriangles;
                range.indexCount = (uint32_t)(m_VertexCount / 4 * 6);
            }
            m_Device.DrawBuffers(indexBuffer, &stream, 1, &range, 1, declaration, m_Channels);
        }
    }
    m_WritePtr = nullptr;
    m_VertexCount = 0;
}

void DrawImmediate::BuildQuadBuffer()
{
    m_QuadIndexBuffer = m_Device.CreateIndexBuffer();
    if (m_QuadIndexBuffer == nullptr)
        return;
    uint16_t indices[kQuadIndexCount];
    for (int k = 0; k < kQuadIndexCount / 6; ++k)
    {
        const uint16_t first = (uint16_t)(4 * k);
        uint16_t* quad = indices + 6 * k;
        quad[0] = (uint16_t)(first + 1);
        quad[1] = (uint16_t)(first + 2);
        quad[2] = first;
        quad[3] = (uint16_t)(first + 2);
        quad[4] = (uint16_t)(first + 3);
        quad[5] = first;
    }
    m_Device.UpdateBuffer(m_QuadIndexBuffer, kGfxBufferModeImmutable, kGfxBufferLabelInternal, sizeof(indices), indices, 0);
}
