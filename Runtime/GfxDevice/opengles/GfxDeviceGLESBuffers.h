#pragma once
// The OpenGL ES device's vertex and index buffers, its vertex-declaration
// cache and its GPU-skinning pose buffer.
//
// A DrawBufferGLES keeps the engine buffer's contents on one GL buffer of
// the shared pool (BufferManagerGLES). A write that the GPU may still read
// moves to a fresh pooled buffer instead of waiting; writes go through a GL
// mapping where the driver maps ranges, else through a CPU shadow copy that
// is uploaded when the write ends.
//
// Threads: the thread that owns the GL context.

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

// The pool usage of a buffer of the target in the mode: immutable static,
// dynamic dynamic, circular stream, GPU-written a static copy (vertex
// buffers; index buffers take the dynamic usage), any other mode dynamic.
int BufferUsageGLES(GfxBufferTarget target, GfxBufferMode mode);

class DrawBufferGLES : public GfxBufferGLES
{
public:
    explicit DrawBufferGLES(GfxBufferTarget target);
    ~DrawBufferGLES() override;
    GLuint GetGLName() const override { return m_DataBuffer != nullptr ? m_DataBuffer->GetBuffer() : 0; }

    // Replaces the contents (no data: storage only). A changed mode starts
    // from a fresh GL buffer; a label alone keeps it.
    void Update(GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data);
    // Where to write size bytes (0: the stored size) at the offset; null
    // when the driver refuses the mapping. EndWrite makes them the buffer's.
    void* BeginWrite(size_t offset, size_t size);
    void EndWrite(size_t bytesWritten);

    DataBufferGLES* GetDataBuffer() const { return m_DataBuffer; }
    GfxBufferMode GetMode() const { return m_Mode; }
    GfxBufferLabel GetLabel() const { return m_Label; }
    int GetUsage() const { return m_Usage; }
    bool IsMapped() const { return m_Mapped; }
    const dynamic_array<unsigned char>& GetShadow() const { return m_Shadow; }
    // A data buffer of at least size bytes that can be written now.
    void EnsureBuffer(size_t size);

private:
    void ReleaseDataBuffer();

    DataBufferGLES* m_DataBuffer = nullptr;
    GfxBufferMode m_Mode = kGfxBufferModeImmutable;
    GfxBufferLabel m_Label = kGfxBufferLabelDefault;
    int m_Usage;
    dynamic_array<unsigned char> m_Shadow{ kMemDynamicArray };
    bool m_Mapped = false;
    size_t m_WriteOffset = 0;
};

// One declaration per distinct layout, kept until the cache goes.
class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheGLES() override { Clear(); }
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& channels) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

inline const VertexDeclarationGLES* AsVertexDeclarationGLES(const VertexDeclaration* declaration)
{
    return static_cast<const VertexDeclarationGLES*>(declaration);
}

class TFMethod;

// The bone matrices of one skinned mesh for transform-feedback skinning
// (GfxDeviceGLESSkinning.h): the bone count of the last update rounded up to
// a multiple of 8, and the method that hands them to the GPU, made by the
// first update.
class TransformFeedbackSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    TransformFeedbackSkinPoseBuffer() = default;
    ~TransformFeedbackSkinPoseBuffer() override;
    void Update(const Matrix4x4f* boneMatrices, int boneCount);
    TFMethod* GetMethod() const { return m_Method; }

private:
    TFMethod* m_Method = nullptr;  // owned
};
