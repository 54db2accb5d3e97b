#pragma once
// Stand-in for the threaded client device's creation until the client device
// exists: only the direct branch. With creation flag 4 the real device is made
// directly (CreateRealGfxDevice with flag bit 2 as its bool); without it no
// device is made, as no client can be. The client device replaces it here.
//
// Threads: the main thread.

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDevice;

GfxDevice* CreateClientGfxDevice(GfxDeviceRenderer renderer, unsigned flags);
