#include "Runtime/GfxDevice/metal/BuffersMetal.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"

namespace metal
{
    mtl::Buffer* CreateBuffer(const void* data, size_t length)
    {
        if (g_Device == nullptr)
            return nullptr;
        mtl::Buffer* buffer = data != nullptr ? g_Device->newBufferWithBytes(data, length, 0) : g_Device->newBufferWithLength(length, 0);
        return buffer != nullptr ? static_cast<mtl::Buffer*>(buffer->autorelease()) : nullptr;
    }

    void* BeginWriteBuffer(BufferDescriptor& descriptor, size_t offset, size_t size)
    {
        if (descriptor.buffer == nullptr)
            return nullptr;
        descriptor.writeOffset = (int64_t)offset;
        descriptor.writeSize = (int64_t)size;
        return static_cast<uint8_t*>(descriptor.buffer->contents()) + offset;
    }

    void EndWriteBuffer(BufferDescriptor& descriptor, size_t)
    {
        descriptor.writeOffset = -1;
        descriptor.writeSize = -1;
    }

    void UpdateBuffer(BufferDescriptor& descriptor, bool forceNew, const void* data, size_t length, size_t* outLength)
    {
        if (descriptor.buffer == nullptr || descriptor.buffer->length() != length || forceNew)
        {
            mtl::Buffer* buffer = CreateBuffer(data, length);
            if (buffer != nullptr)
                buffer->retain();
            if (descriptor.buffer != nullptr)
                descriptor.buffer->release();
            descriptor.buffer = buffer;
        }
        else if (data != nullptr)
        {
            std::memcpy(BeginWriteBuffer(descriptor, 0, length), data, length);
            EndWriteBuffer(descriptor, length);
        }
        if (outLength != nullptr)
            *outLength = descriptor.buffer != nullptr ? descriptor.buffer->length() : 0;
    }
}

BufferMetal::BufferMetal(GfxBufferTarget target)
{
    m_Target = target;
    CleanupBuffers();
}

BufferMetal::~BufferMetal()
{
    CleanupBuffers();
}

void BufferMetal::CleanupBuffers()
{
    for (metal::BufferDescriptor& slot : m_Slots)
    {
        if (slot.buffer != nullptr)
            slot.buffer->release();
        slot = metal::BufferDescriptor();
    }
    m_CurrentSlot = 0;
    m_FrameStamp = 0;
}

void BufferMetal::Update(GfxBufferMode mode, GfxBufferLabel label, const void* data, size_t size)
{
    const bool forceNew = mode != m_Mode || (mode != kGfxBufferModeDynamic && mode != kGfxBufferModeCircular);
    m_MultiBuffered = mode != kGfxBufferModeImmutable;
    const int slots = m_MultiBuffered ? 4 : 1;
    for (int i = 0; i < slots; ++i)
        metal::UpdateBuffer(m_Slots[i], forceNew, data, size, &m_BufferSize);
    if (!m_MultiBuffered)
    {
        for (int i = 1; i < 4; ++i)
        {
            if (m_Slots[i].buffer != nullptr)
                m_Slots[i].buffer->release();
            m_Slots[i] = metal::BufferDescriptor();
        }
        m_CurrentSlot = 0;
    }
    m_Mode = mode;
    m_Label = label;
}

void* BufferMetal::BeginWrite(size_t offset, size_t size)
{
    const int frame = metal::g_FrameCounter.load(std::memory_order_relaxed);
    if (m_MultiBuffered && m_FrameStamp != frame)
    {
        m_FrameStamp = frame;
        m_CurrentSlot = (m_CurrentSlot + 1) % 4;
    }
    return metal::BeginWriteBuffer(m_Slots[m_CurrentSlot], offset, size);
}

void BufferMetal::EndWrite(size_t size)
{
    metal::EndWriteBuffer(m_Slots[m_CurrentSlot], size);
}

// ---------------------------------------------------------------- device operations

GfxBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    BufferMetal* buffer = ZUVEV_NEW(BufferMetal, kMemGfxDevice)(kGfxBufferTargetIndex);
    OnCreateBuffer(buffer);
    return buffer;
}

GfxBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    BufferMetal* buffer = ZUVEV_NEW(BufferMetal, kMemGfxDevice)(kGfxBufferTargetVertex);
    OnCreateBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    OnDeleteBuffer(buffer);
    BufferMetal* metalBuffer = static_cast<BufferMetal*>(buffer);
    ZUVEV_DELETE(metalBuffer, kMemGfxDevice);
}

void GfxDeviceMetal::UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned)
{
    static_cast<BufferMetal*>(buffer)->Update(mode, label, data, size);
    if (data != nullptr)
    {
        // Render-target switches, then uploads and bytes of index, then vertex buffers.
        const int base = buffer->GetTarget() == kGfxBufferTargetIndex ? 1 : 3;
        GetFrameStats().m_StateChanges[base] += 1;
        GetFrameStats().m_StateChanges[base + 1] += (int32_t)size;
    }
}

void* GfxDeviceMetal::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    const int base = buffer->GetTarget() == kGfxBufferTargetIndex ? 1 : 3;
    GetFrameStats().m_StateChanges[base] += 1;
    GetFrameStats().m_StateChanges[base + 1] += (int32_t)buffer->GetBufferSize();
    return static_cast<BufferMetal*>(buffer)->BeginWrite(offset, size);
}

void GfxDeviceMetal::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    static_cast<BufferMetal*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceMetal::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (buffer == nullptr || name == nullptr)
        return;
    if (mtl::Buffer* current = static_cast<BufferMetal*>(buffer)->GetCurrentBuffer())
        current->setLabel(name);
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO()
{
    return ZUVEV_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kGfxBufferModeCircular, 0x400000, 0x10000);
}
