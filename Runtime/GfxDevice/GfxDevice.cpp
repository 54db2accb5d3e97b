#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Logging/LogAssert.h"

static GfxDevice* s_GfxDevice = nullptr;

bool IsGfxDevice()
{
    return s_GfxDevice != nullptr;
}

GfxDevice& GetGfxDevice()
{
    AssertMsg(s_GfxDevice != nullptr, "GetGfxDevice called without a graphics device");
    return *s_GfxDevice;
}

void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice = device;
}
