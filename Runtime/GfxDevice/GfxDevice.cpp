#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

static GfxDevice* s_GfxDevice = nullptr;
static GfxDevice* s_CreatedDevice = nullptr;
static bool s_CreationRefused = false;

bool IsGfxDevice()
{
    return s_GfxDevice != nullptr;
}

GfxDevice& GetGfxDevice()
{
    AssertMsg(s_GfxDevice != nullptr, "GetGfxDevice called without a graphics device");
    return *s_GfxDevice;
}

GfxDevice& GetRealGfxDevice()
{
    return GetGfxDevice();
}

void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice = device;
}

bool InitializeGfxDevice(int /*api*/)
{
    if (s_CreationRefused || s_GfxDevice != nullptr)
        return false;
    s_CreatedDevice = new GfxDeviceNull();
    s_GfxDevice = s_CreatedDevice;
    // The null device supports every GPU, renders to textures and writes no sRGB.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = true;
    caps.hasSRGBReadWrite = false;
    return true;
}

void DestroyGfxDevice()
{
    if (s_CreatedDevice == nullptr)
        return;
    if (s_GfxDevice == s_CreatedDevice)
        s_GfxDevice = nullptr;
    delete s_CreatedDevice;
    s_CreatedDevice = nullptr;
}

void SetGfxDeviceCreationRefusedForTests(bool refused)
{
    s_CreationRefused = refused;
}

GfxDeviceNull* GetGfxDeviceNull()
{
    return dynamic_cast<GfxDeviceNull*>(s_GfxDevice);
}
