#pragma once
// The graphics device layer: the one device the player renders with. The
// player runtime reaches it for the frame's begin, end and present, the
// display and stereo targets, the device-state check, the frame statistics
// and the hooks around a native plug-in's render event. Without a device
// IsGfxDevice answers false and everything that renders does nothing.
// InitializeGfxDevice makes the headless null device (GfxDeviceNull.h), the
// only back-end so far.
//
// Threads: main thread.

#include <cstdint>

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

    // Frame operations of the player loop; a device without real output
    // keeps them as no-ops (these defaults).
    virtual bool IsValidState() { return true; }
    // True when the device is usable again after a lost state.
    virtual bool HandleInvalidState() { return true; }
    // 0: present at the start of the next frame; 1: right after drawing.
    virtual int GetPresentMode() { return 1; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    virtual void PresentFrame() {}
    virtual void ResetFrameStats() {}
    virtual void BeginFrameStats() {}
    virtual void SetInvertProjectionMatrix(bool) {}
    virtual void SetDisplayTarget(int) {}
    virtual void SetStereoTarget(int) {}
    virtual void SetSRGBWrite(bool enable) { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const { return m_SRGBWrite; }
    virtual void EndGeometryJobFrame() {}
    virtual void SwapDynamicVBOBuffers() {}
    virtual void FinishRendering() {}
    virtual void InvalidateState() {}
    // Reads the rectangle of the back buffer (rows from the bottom) into
    // width * height RGBA32 pixels; false when it cannot be read.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) { return false; }

protected:
    GfxDeviceRenderer m_Renderer = kGfxRendererNone;
    bool m_InsideFrame = false;
    bool m_SRGBWrite = false;
};

bool IsGfxDevice();
// The device; only when IsGfxDevice.
GfxDevice& GetGfxDevice();
// The device itself, not a threaded front (there is none so far).
GfxDevice& GetRealGfxDevice();
// Installs the device (not owned; null removes it): tests with a device of their own.
void SetGfxDevice(GfxDevice* device);

// Creates and installs the device for the given API (0: the player's choice,
// the null device here); false when creation was refused (see
// SetGfxDeviceCreationRefusedForTests) or a device exists already.
bool InitializeGfxDevice(int api);
// Removes and deletes the device InitializeGfxDevice made; nothing otherwise.
void DestroyGfxDevice();
// Test hook: the next creations fail, as a device the hardware refuses.
void SetGfxDeviceCreationRefusedForTests(bool refused);
