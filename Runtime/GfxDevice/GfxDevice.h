#pragma once
// The graphics device layer: the one device the player renders with. Only
// what the player runtime needs so far lives here (whether a device exists,
// the hooks around a native plug-in's render event); without a device
// IsGfxDevice answers false and everything that renders does nothing.
//
// Threads: main thread.

// The rendering API a device draws with.
enum GfxDeviceRenderer
{
    kGfxRendererNone = 4,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES3x = 11,
    kGfxRendererMetal = 16,
    kGfxRendererOpenGLCore = 17,
};

class GfxDevice
{
public:
    virtual ~GfxDevice() {}
    // Set by the back-end when it initialises.
    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    // Around a native plug-in's render event, so that the device's cached
    // state survives what the plug-in does.
    virtual void BeforePluginRender() = 0;
    virtual void AfterPluginRender() = 0;

protected:
    GfxDeviceRenderer m_Renderer = kGfxRendererNone;
};

bool IsGfxDevice();
// The device; only when IsGfxDevice.
GfxDevice& GetGfxDevice();
// Installs the device (not owned; null removes it): the device start-up, and
// tests with a device of their own.
void SetGfxDevice(GfxDevice* device);
