#pragma once
// The graphics device layer: the one device the player renders with. Only
// what the player runtime needs so far lives here (whether a device exists,
// the hooks around a native plug-in's render event); without a device
// IsGfxDevice answers false and everything that renders does nothing.
//
// Threads: main thread.

class GfxDevice
{
public:
    virtual ~GfxDevice() {}
    // Around a native plug-in's render event, so that the device's cached
    // state survives what the plug-in does.
    virtual void BeforePluginRender() = 0;
    virtual void AfterPluginRender() = 0;
};

bool IsGfxDevice();
// The device; only when IsGfxDevice.
GfxDevice& GetGfxDevice();
// Installs the device (not owned; null removes it): the device start-up, and
// tests with a device of their own.
void SetGfxDevice(GfxDevice* device);
