#include "Runtime/GfxDevice/metal/ConstantBuffersMetal.h"

#include <cstdio>
#include <cstring>

#include "Runtime/GfxDevice/metal/MetalContext.h"

void ConstantBuffersMetal::Clear()
{
    for (int i = 0; i < kBufferCount; ++i)
    {
        if (m_Buffers[i] != nullptr)
            m_Buffers[i]->release();
        m_Buffers[i] = nullptr;
        m_FrameStamps[i] = 0;
    }
    m_CurrentIndex = 0;
    m_Contents = nullptr;
    m_BlockStart = 0;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_BlockSize = 0;
}

void ConstantBuffersMetal::PrepareNewBuffer()
{
    m_CurrentIndex = (m_CurrentIndex + 1) % kBufferCount;
    const int frame = metal::g_FrameCounter.load(std::memory_order_relaxed);
    mtl::Buffer*& buffer = m_Buffers[m_CurrentIndex];
    if (buffer == nullptr || m_FrameStamps[m_CurrentIndex] > metal::g_SafeFrame.load(std::memory_order_acquire))
    {
        // The command buffers that use the old one keep it alive.
        if (buffer != nullptr)
            buffer->release();
        buffer = metal::g_Device != nullptr ? metal::g_Device->newBufferWithLength(kBufferSize, 0) : nullptr;
        if (buffer != nullptr)
        {
            char label[32];
            std::snprintf(label, sizeof(label), "ConstBuffer_%i", frame);
            buffer->setLabel(label);
        }
    }
    m_FrameStamps[m_CurrentIndex] = frame;
    m_Contents = buffer != nullptr ? static_cast<uint8_t*>(buffer->contents()) : nullptr;
    m_BlockStart = 0;
}

void ConstantBuffersMetal::NewFrame()
{
    PrepareNewBuffer();
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_BlockSize = 0;
}

void ConstantBuffersMetal::BeginAllocConstants()
{
    m_BlockStart += m_BlockSize;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_BlockSize = 0;
}

void ConstantBuffersMetal::AllocConstantSpace(ShaderType type, int size)
{
    m_StageOffsets[type] = m_BlockSize;
    m_BlockSize = (m_BlockSize + size + kAlignment - 1) & ~(kAlignment - 1);
}

void ConstantBuffersMetal::EndAllocConstants()
{
    m_BlockSize = (m_BlockSize + kAlignment - 1) & ~(kAlignment - 1);
    if (m_BlockStart + m_BlockSize > kBufferSize)
        PrepareNewBuffer();
}

void ConstantBuffersMetal::BindBuffer(ShaderType type, mtl::RenderCommandEncoder* encoder)
{
    if (type == kShaderVertex)
        encoder->setVertexBuffer(m_Buffers[m_CurrentIndex], (size_t)(m_BlockStart + m_StageOffsets[kShaderVertex]), 0);
    else
        encoder->setFragmentBuffer(m_Buffers[m_CurrentIndex], (size_t)(m_BlockStart + m_StageOffsets[kShaderFragment]), 0);
}

void ConstantBuffersMetal::CopyPreviousBlockForNewDrawCall()
{
    if (m_BlockSize <= 0 || m_Contents == nullptr)
        return;
    const uint8_t* previous = m_Contents + m_BlockStart;
    // The old buffer stays alive until the copy is made.
    mtl::Buffer* previousBuffer = m_Buffers[m_CurrentIndex];
    previousBuffer->retain();
    m_BlockStart += m_BlockSize;
    if (m_BlockStart + m_BlockSize > kBufferSize)
        PrepareNewBuffer();
    if (m_Contents != nullptr)
        std::memcpy(m_Contents + m_BlockStart, previous, (size_t)m_BlockSize);
    previousBuffer->release();
}
