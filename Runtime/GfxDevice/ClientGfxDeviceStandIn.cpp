#include "Runtime/GfxDevice/ClientGfxDeviceStandIn.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/StandInCallLog.h"

GfxDevice* CreateClientGfxDevice(GfxDeviceRenderer renderer, unsigned flags)
{
    StandInCallLog::Note("CreateClientGfxDevice");
    if ((flags & kGfxCreateDirect) == 0)
        return nullptr;
    return CreateRealGfxDevice(renderer, (flags & kGfxCreateDeviceFlag) != 0);
}
