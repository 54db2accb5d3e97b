#pragma once
// Test support (header only, test code): a recording device on which render
// textures can be made.
//
// Threads: the test's main thread.

#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/GraphicsCaps.h"

// A recording device, current while the object lives, with capabilities that
// allow render textures of every format up to 4096 texels; render textures
// are released before it goes and the capability record is restored.
class RecordingRenderTextureDevice
{
public:
    RecordingRenderTextureDevice() : m_SavedCaps(GetGraphicsCaps())
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.hasRenderToCubemap = true;
        caps.maxRenderTextureSize = 4096;
        caps.npotRenderTextures = kNPOTFull;
        caps.hasMultiSample = true;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        for (int& mask : caps.msaaSampleMaskDepth)
            mask = -1;
        SetGfxDevice(&device);
    }
    ~RecordingRenderTextureDevice()
    {
        RenderTexture::ReleaseAll();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }
    RecordingRenderTextureDevice(const RecordingRenderTextureDevice&) = delete;
    RecordingRenderTextureDevice& operator=(const RecordingRenderTextureDevice&) = delete;

    RecordingGfxDevice device;

private:
    GraphicsCaps m_SavedCaps;
};
