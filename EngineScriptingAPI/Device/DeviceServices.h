#pragma once
// The player's small services for scripts: PlayerPrefs with its exception,
// SystemInfo with DeviceType, SystemClock.

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    void RegisterDeviceServiceClasses(Vu2RidImage* image, const char* nameSpace);
}
