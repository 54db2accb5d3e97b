#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <cstring>

#include "Platform/Clock/PlatformClock.h"

void GfxDeviceStats::SetScreenParams(int width, int height, int backBufferBPP, int frontBufferBPP, int depthBPP, int antiAliasing)
{
    m_Screen.width = width;
    m_Screen.height = height;
    if (backBufferBPP >= 0)
        m_Screen.backBufferBPP = backBufferBPP;
    if (frontBufferBPP >= 0)
        m_Screen.frontBufferBPP = frontBufferBPP;
    if (depthBPP >= 0)
        m_Screen.depthBPP = depthBPP;
    if (antiAliasing >= 0)
        m_Screen.antiAliasing = antiAliasing;
    // In 64 bits: a large multisampled screen passes what 32 bits hold.
    const int64_t samples = std::max(m_Screen.antiAliasing, 1);
    const int64_t memory = (int64_t)width * height * (m_Screen.frontBufferBPP + samples * (m_Screen.backBufferBPP + m_Screen.depthBPP));
    m_Screen.screenMemory = (int32_t)std::clamp<int64_t>(memory, 0, INT32_MAX);
}

void GfxDeviceStats::ResetFrame()
{
    std::memset(m_StateChanges, 0, sizeof(m_StateChanges));
    m_Draw = DrawStats();
    std::memset(m_UsedTextures, 0, sizeof(m_UsedTextures));
    m_Client.shadowCasters = 0;
    m_Client.time = 0;
    m_Client.clearTicks = 0;
}

void GfxDeviceStats::ResetClientStats()
{
    m_Client = ClientStats();
    m_ClientFrameTime = 0.0F;
}

void GfxDeviceStats::BeginFrameStats()
{
    m_Measuring = true;
    m_FrameStartTime = GetTimeSinceStartup();
}

void GfxDeviceStats::EndClientFrameStats()
{
    m_Measuring = false;
    m_ClientFrameTime += (float)(GetTimeSinceStartup() - m_FrameStartTime);
}

void GfxDeviceStats::EndRenderFrameStats()
{
    m_Measuring = false;
    m_RenderFrameTime += (float)(GetTimeSinceStartup() - m_FrameStartTime);
}

void GfxDeviceStats::CopyAllDrawStats(const GfxDeviceStats& other)
{
    m_Draw = other.m_Draw;
    std::memcpy(m_StateChanges, other.m_StateChanges, sizeof(m_StateChanges));
    m_RenderFrameTime = other.m_RenderFrameTime;
    std::memcpy(m_UsedTextures, other.m_UsedTextures, sizeof(m_UsedTextures));
}

void GfxDeviceStats::CopyClientStats(const GfxDeviceStats& other)
{
    m_Client = other.m_Client;
    m_ClientFrameTime = other.m_ClientFrameTime;
}
