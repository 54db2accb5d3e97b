#pragma once
// Test support (header only, test code): the OpenGL ES device made on the
// test context over the machine's driver, with the context's offscreen
// framebuffer as its default one, installed as the current and the real
// device while the object lives. The capability record the device fills and
// the texture maps it needs are set up; the record is restored afterwards.
//
// Threads: the test's main thread.

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Shaders/GraphicsCaps.h"

class GLESTestDevice
{
public:
    GLESTestDevice() : m_SavedCaps(GetGraphicsCaps())
    {
        if (!GetTestContextGLES().valid)
            return;
        TextureIdMap::Initialize();
        RenderTextureMap::Initialize();
        SetTestShellRenderingAPI(3);
        m_Device = CreateGLESGfxDevice(kGfxLevelES31AEP);
        if (m_Device == nullptr)
            return;
        m_Device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
        m_Device->InvalidateState();
        SetGfxDevice(m_Device);
        SetRealGfxDevice(m_Device);
    }
    ~GLESTestDevice()
    {
        if (m_Device != nullptr)
        {
            // Render textures drop their surfaces while the device exists.
            RenderTexture::ReleaseAll();
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            ZUVEV_DELETE(m_Device, kMemGfxDevice);
        }
        GetGraphicsCaps() = m_SavedCaps;
    }
    GLESTestDevice(const GLESTestDevice&) = delete;
    GLESTestDevice& operator=(const GLESTestDevice&) = delete;

    // Null without a driver.
    GfxDeviceGLES* Get() const { return m_Device; }

private:
    GfxDeviceGLES* m_Device = nullptr;
    GraphicsCaps m_SavedCaps;
};
