#pragma once
// The Metal device's constant-buffer ring: four 512 KiB buffers. Each draw's
// constants are one block (each stage's part on a 256-byte boundary) carved
// from the current buffer; the next draw's block starts as a copy of this
// one, so a draw rewrites only what changed. A buffer is reused only when
// the frame that last used it completed; else a new one takes its place.
//
// Threads: the device's thread; reads g_SafeFrame of the completion thread.

#include <cstdint>

#include "Platform/Metal/Metal.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class ConstantBuffersMetal
{
public:
    enum { kBufferSize = 0x80000, kBufferCount = 4, kAlignment = 256 };

    ConstantBuffersMetal() { Clear(); }
    ~ConstantBuffersMetal() { Clear(); }
    ConstantBuffersMetal(const ConstantBuffersMetal&) = delete;
    ConstantBuffersMetal& operator=(const ConstantBuffersMetal&) = delete;

    void Clear();
    // Each frame starts in a fresh slot.
    void NewFrame();
    void PrepareNewBuffer();
    void Sync() {}
    void BeginAllocConstants();
    void AllocConstantSpace(ShaderType type, int size);
    void EndAllocConstants();
    // The stage's constants at buffer index 0 of its stage.
    void BindBuffer(ShaderType type, mtl::RenderCommandEncoder* encoder);
    void CopyPreviousBlockForNewDrawCall();

    // Where a stage's constants of the current block start.
    uint8_t* GetStageData(ShaderType type) const { return m_Contents + m_BlockStart + m_StageOffsets[type]; }
    int GetBlockStart() const { return m_BlockStart; }
    int GetBlockSize() const { return m_BlockSize; }
    int GetStageOffset(ShaderType type) const { return m_StageOffsets[type]; }
    int GetCurrentIndex() const { return m_CurrentIndex; }
    mtl::Buffer* GetCurrentBuffer() const { return m_Buffers[m_CurrentIndex]; }

private:
    int m_BlockStart;
    int m_StageOffsets[kShaderTypeCount];
    int m_BlockSize;
    mtl::Buffer* m_Buffers[kBufferCount] = {};
    uint8_t* m_Contents;
    int m_CurrentIndex;
    int m_FrameStamps[kBufferCount];
};
