#pragma once
// Immediate-mode drawing: engine code that draws a few primitives at a time
// emits vertices one by one between Begin and End. Full vertices of a fixed
// 88-byte layout gather in a buffer of at most 768 and are drawn when the
// primitive ends or the buffer is full; a strip (triangle or line) carries on
// across the split. The device owns one and forwards its Immediate* calls.
//
// Threads: the device's thread.

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDevice;
class LayoutVertexFormat;

class DrawImmediate
{
public:
    struct Vertex88
    {
        float position[3];
        float normal[3];
        float color[4];
        float texCoords[4][3];
    };
    enum
    {
        kMaxVertices = 768,
        kVertexSize = 88,
        kBufferBytes = kMaxVertices * kVertexSize,
        kQuadIndexCount = 1152,
    };

    explicit DrawImmediate(GfxDevice& device);
    ~DrawImmediate();
    DrawImmediate(const DrawImmediate&) = delete;
    DrawImmediate& operator=(const DrawImmediate&) = delete;

    // Ignored while a primitive is open; null channels take the default assignment.
    void Begin(GfxPrimitiveType topology, const ChannelAssigns* channels);
    // Ignored when no primitive is open.
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    // Units 0 to 3; others are ignored.
    void TexCoord(int unit, float x, float y, float z);
    void End();
    void Invalidate();

    const ChannelAssigns& GetDefaultChannels() const { return m_DefaultChannels; }
    bool IsOpen() const { return m_WritePtr != nullptr; }

private:
    bool BeginBuffer();
    void FlushBuffer();
    void BuildQuadBuffer();
    void ResetCurrent();

    GfxDevice& m_Device;
    ChannelAssigns m_Channels;
    ChannelAssigns m_DefaultChannels;
    LayoutVertexFormat* m_VertexFormat;
    GfxBuffer* m_VertexBuffer = nullptr;
    GfxBuffer* m_QuadIndexBuffer = nullptr;
    Vertex88* m_WritePtr = nullptr;
    DynamicVBOChunkHandle m_Chunk;
    Vertex88 m_Current;
    Vertex88 m_StripCarry;
    GfxPrimitiveType m_Topology = kPrimitiveTriangles;
    int m_VertexCount = 0;
    bool m_UseDynamicVBO;
};
