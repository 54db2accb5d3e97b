// The device's buffers, vertex declarations, dynamic VBO and the skinning
// pose buffers' creation.

#include "Runtime/GfxDevice/opengles/GfxDeviceGLESBuffers.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    // Map flags: write, invalidate the range, explicit flushes; unsynchronized
    // where the GPU may still read other parts of the buffer.
    const unsigned kMapWrite = 0x16;
    const unsigned kMapWriteUnsynchronized = 0x36;

    DrawBufferGLES* AsDrawBuffer(GfxBuffer* buffer) { return static_cast<DrawBufferGLES*>(buffer); }
}

int BufferUsageGLES(GfxBufferTarget target, GfxBufferMode mode)
{
    const bool index = target == kGfxBufferTargetIndex;
    switch (mode)
    {
        case kGfxBufferModeImmutable: return index ? DataBufferGLES::kStaticIndex : DataBufferGLES::kStaticVertex;
        case kGfxBufferModeCircular: return index ? DataBufferGLES::kStreamIndex : DataBufferGLES::kStreamVertex;
        case kGfxBufferModeStreamOut: return index ? DataBufferGLES::kDynamicIndex : DataBufferGLES::kStaticCopy;
        default: return index ? DataBufferGLES::kDynamicIndex : DataBufferGLES::kDynamicVertex;
    }
}

// ---------------------------------------------------------------- DrawBufferGLES

DrawBufferGLES::DrawBufferGLES(GfxBufferTarget target)
    : m_Usage(BufferUsageGLES(target, kGfxBufferModeImmutable))
{
    m_Target = target;
}

DrawBufferGLES::~DrawBufferGLES()
{
    if (m_Mapped && m_DataBuffer != nullptr)
        m_DataBuffer->Unmap();
    ReleaseDataBuffer();
}

void DrawBufferGLES::ReleaseDataBuffer()
{
    if (m_DataBuffer != nullptr)
        m_DataBuffer->Release();
    m_DataBuffer = nullptr;
}

void DrawBufferGLES::EnsureBuffer(size_t size)
{
    if (m_DataBuffer != nullptr && ((size_t)m_DataBuffer->GetSize() < size || BufferUpdateCausesStallGLES(m_DataBuffer)))
        ReleaseDataBuffer();
    if (m_DataBuffer == nullptr)
        m_DataBuffer = GetBufferManagerGLES()->AcquireBuffer((int)size, m_Usage, false);
    if (m_Usage == DataBufferGLES::kStaticCopy)
        m_DataBuffer->EnsureStorage((int)size);
}

void DrawBufferGLES::Update(GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data)
{
    m_Label = label;
    if (mode != m_Mode)
    {
        m_Mode = mode;
        m_Usage = BufferUsageGLES(m_Target, mode);
        ReleaseDataBuffer();
    }
    m_BufferSize = size;
    EnsureBuffer(size);
    m_DataBuffer->Upload(0, (int)size, data);
}

void* DrawBufferGLES::BeginWrite(size_t offset, size_t size)
{
    if (size == 0)
        size = m_BufferSize;
    m_Mapped = GetGraphicsCaps().gles.hasMapBufferRange;
    m_WriteOffset = offset;
    if (m_Mapped)
    {
        unsigned flags;
        if (m_Mode == kGfxBufferModeCircular)
        {
            // A ring is written behind the GPU's reads, so it keeps its
            // buffer; it has one once its storage was set.
            if (m_DataBuffer == nullptr)
                EnsureBuffer(std::max(m_BufferSize, offset + size));
            flags = offset != 0 ? kMapWriteUnsynchronized : kMapWrite;
        }
        else
        {
            // The range must lie inside the buffer the mapping gets.
            EnsureBuffer(offset + size);
            flags = GetGraphicsCaps().gles.useUnsynchronizedBufferMapping ? kMapWriteUnsynchronized : kMapWrite;
        }
        void* mapped = m_DataBuffer->Map((int)offset, (int)size, flags);
        if (mapped == nullptr)
            m_Mapped = false;
        return mapped;
    }
    const size_t needed = std::max(m_BufferSize, offset + size);
    if (m_Shadow.size() < needed)
        m_Shadow.resize_uninitialized(needed, true);
    return m_Shadow.data() + offset;
}

void DrawBufferGLES::EndWrite(size_t bytesWritten)
{
    if (m_Mapped)
    {
        m_DataBuffer->FlushMappedRange(0, (int)bytesWritten);
        m_DataBuffer->Unmap();
        m_Mapped = false;
        return;
    }
    if (m_Shadow.size() < m_WriteOffset + bytesWritten)
        return;  // no write began
    EnsureBuffer(m_WriteOffset + bytesWritten);
    m_DataBuffer->Upload((int)m_WriteOffset, (int)bytesWritten, m_Shadow.data() + m_WriteOffset);
    // An immutable buffer is not written again.
    if (m_Mode == kGfxBufferModeImmutable)
    {
        m_Shadow.clear();
        m_Shadow.shrink_to_fit();
    }
}

// ---------------------------------------------------------------- vertex declarations

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelsInfo& channels)
{
    return ZUVEV_NEW(VertexDeclarationGLES, kMemGfxDevice)(channels);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    ZUVEV_DELETE(declaration, kMemGfxDevice);
}

// ---------------------------------------------------------------- device operations

GfxBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    GfxBuffer* buffer = ZUVEV_NEW(DrawBufferGLES, kMemGfxDevice)(kGfxBufferTargetIndex);
    OnCreateBuffer(buffer);
    return buffer;
}

GfxBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    GfxBuffer* buffer = ZUVEV_NEW(DrawBufferGLES, kMemGfxDevice)(kGfxBufferTargetVertex);
    OnCreateBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    OnDeleteBuffer(buffer);
    DrawBufferGLES* owned = AsDrawBuffer(buffer);
    ZUVEV_DELETE(owned, kMemGfxDevice);
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned)
{
    AsDrawBuffer(buffer)->Update(mode, label, size, data);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    return AsDrawBuffer(buffer)->BeginWrite(offset, size);
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    AsDrawBuffer(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    const DataBufferGLES* data = buffer != nullptr ? AsDrawBuffer(buffer)->GetDataBuffer() : nullptr;
    if (data == nullptr || name == nullptr || !GetGraphicsCaps().gles.hasDebugLabel)
        return;
    m_Api.DebugLabel(gl::kBuffer, data->GetBuffer(), 0, name);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelsInfo& channels)
{
    return m_VertexDeclarations.GetVertexDecl(channels);
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    if (GetGraphicsCaps().gles.dynamicVBOUsesMapBufferRange)
        return ZUVEV_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kGfxBufferModeCircular, 0x100000, 0x10000);
    return ZUVEV_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kGfxBufferModeDynamic, 0, 0);
}

void GfxDeviceGLES::SetConstantBufferInfo(int id, int size)
{
    m_State.constantBuffers.SetCBInfo(id, size);
}

GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    if (!GetGraphicsCaps().hasGPUSkinning)
        return nullptr;
    return ZUVEV_NEW(TransformFeedbackSkinPoseBuffer, kMemGfxDevice)();
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer)
{
    ZUVEV_DELETE(poseBuffer, kMemGfxDevice);
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount)
{
    if (poseBuffer != nullptr)
        static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer)->Update(boneMatrices, boneCount);
}
