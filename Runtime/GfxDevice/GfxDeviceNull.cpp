#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

GfxDeviceNull::GfxDeviceNull(GfxDeviceRenderer renderer)
{
    m_Renderer = renderer;
}

GfxDeviceNull::~GfxDeviceNull()
{
    GfxDevice::EndGeometryJobFrame();
    DeleteDynamicVBO();
    CleanupSharedBuffers();
}

void GfxDeviceNull::Count(Call call)
{
    ++m_Calls[call];
    if (m_Observer != nullptr)
        m_Observer(call);
}

void GfxDeviceNull::BeforePluginRender()
{
    GfxDevice::InvalidateState();
    Count(kBeforePluginRender);
}

void GfxDeviceNull::AfterPluginRender()
{
    GfxDevice::InvalidateState();
    Count(kAfterPluginRender);
}

void GfxDeviceNull::BeginFrame()
{
    m_InsideFrame = true;
    Count(kBeginFrame);
}

void GfxDeviceNull::EndFrame()
{
    m_InsideFrame = false;
    Count(kEndFrame);
}

void GfxDeviceNull::ResetFrameStats()
{
    GfxDevice::ResetFrameStats();
    Count(kResetFrameStats);
}

void GfxDeviceNull::BeginFrameStats()
{
    GfxDevice::BeginFrameStats();
    Count(kBeginFrameStats);
}

void GfxDeviceNull::SetInvertProjectionMatrix(bool invert)
{
    GfxDevice::SetInvertProjectionMatrix(invert);
    Count(kSetInvertProjectionMatrix);
}

bool GfxDeviceNull::SetDisplayTarget(unsigned displayId)
{
    Count(kSetDisplayTarget);
    return GfxDevice::SetDisplayTarget(displayId);
}

void GfxDeviceNull::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    Count(kSetSRGBWrite);
}

void GfxDeviceNull::EndGeometryJobFrame()
{
    GfxDevice::EndGeometryJobFrame();
    Count(kEndGeometryJobFrame);
}

void GfxDeviceNull::SwapDynamicVBOBuffers(unsigned frameIndex)
{
    GfxDevice::SwapDynamicVBOBuffers(frameIndex);
    Count(kSwapDynamicVBOBuffers);
}

void GfxDeviceNull::InvalidateState()
{
    GfxDevice::InvalidateState();
    Count(kInvalidateState);
}

DynamicVBO* GfxDeviceNull::CreateDynamicVBO()
{
    return ZUVEV_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kGfxBufferModeDynamic, 0, 0);
}

bool GfxDeviceNull::CaptureScreenshot(int x, int y, int width, int height, unsigned char* rgba32)
{
    ++m_Captures;
    if (m_CaptureHook != nullptr)
        return m_CaptureHook(x, y, width, height, rgba32);
    if (rgba32 != nullptr && width > 0 && height > 0)
        std::memset(rgba32, 0, size_t(width) * size_t(height) * 4);
    return true;
}

void GfxDeviceNull::ResetCallCounts()
{
    for (int& count : m_Calls)
        count = 0;
    m_Captures = 0;
}

GfxDeviceNull* GetGfxDeviceNull()
{
    return dynamic_cast<GfxDeviceNull*>(GetUncheckedGfxDevice());
}
