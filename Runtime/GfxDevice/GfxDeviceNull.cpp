#include "Runtime/GfxDevice/GfxDeviceNull.h"

#include <cstring>

GfxDeviceNull::GfxDeviceNull()
{
    m_Renderer = kGfxRendererNone;
}

void GfxDeviceNull::Count(Call call)
{
    ++m_Calls[call];
    if (m_Observer != nullptr)
        m_Observer(call);
}

void GfxDeviceNull::BeginFrame()
{
    GfxDevice::BeginFrame();
    Count(kBeginFrame);
}

void GfxDeviceNull::EndFrame()
{
    GfxDevice::EndFrame();
    Count(kEndFrame);
}

void GfxDeviceNull::SetSRGBWrite(bool enable)
{
    GfxDevice::SetSRGBWrite(enable);
    Count(kSetSRGBWrite);
}

bool GfxDeviceNull::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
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
