#pragma once
// The Metal device's vertex and index buffers: shared CPU/GPU memory written
// through `contents`. A buffer that is rewritten while the GPU may read it
// (any mode but immutable) has four Metal buffers and moves to the next at
// the first write of each frame; an immutable one gets a fresh buffer at
// every update.
//
// Threads: the device's thread.

#include <cstddef>
#include <cstdint>

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace metal
{
    struct BufferDescriptor
    {
        mtl::Buffer* buffer = nullptr;  // retained
        int64_t writeOffset = -1;       // the open write; -1 when none
        int64_t writeSize = -1;
    };

    // Autoreleased; zero-filled without data.
    mtl::Buffer* CreateBuffer(const void* data, size_t length);
    void* BeginWriteBuffer(BufferDescriptor& descriptor, size_t offset, size_t size);
    void EndWriteBuffer(BufferDescriptor& descriptor, size_t size);
    // A new buffer when there is none, its length differs or forceNew; else
    // the data copied in place. The buffer's length goes to outLength.
    void UpdateBuffer(BufferDescriptor& descriptor, bool forceNew, const void* data, size_t length, size_t* outLength);
}

class BufferMetal : public GfxBuffer
{
public:
    explicit BufferMetal(GfxBufferTarget target);
    ~BufferMetal() override;

    void Update(GfxBufferMode mode, GfxBufferLabel label, const void* data, size_t size);
    void* BeginWrite(size_t offset, size_t size);
    void EndWrite(size_t size);

    mtl::Buffer* GetCurrentBuffer() const { return m_Slots[m_CurrentSlot].buffer; }
    int GetCurrentSlot() const { return m_CurrentSlot; }
    mtl::Buffer* GetSlotBuffer(int slot) const { return m_Slots[slot].buffer; }
    GfxBufferMode GetMode() const { return m_Mode; }

private:
    void CleanupBuffers();

    GfxBufferMode m_Mode = kGfxBufferModeImmutable;
    GfxBufferLabel m_Label = kGfxBufferLabelDefault;
    metal::BufferDescriptor m_Slots[4];
    bool m_MultiBuffered = false;
    int m_CurrentSlot = 0;
    int m_FrameStamp = 0;
};
