#include "EngineScriptingAPI/Device/DeviceServices.h"

#include "EngineScriptingAPI/Device/PlayerPrefs.h"
#include "EngineScriptingAPI/Device/SystemClock.h"
#include "EngineScriptingAPI/Device/SystemInfo.h"

namespace ZuvevEngine
{
    void RegisterDeviceServiceClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<PlayerPrefsException>(image, nameSpace, "PlayerPrefsException");
        Vu2Rid::RegisterClass<PlayerPrefs>(image, nameSpace, "PlayerPrefs");
        Vu2Rid::RegisterEnum<DeviceType>(image, nameSpace, "DeviceType",
                                         {{"Unknown", DeviceType::Unknown},
                                          {"Handheld", DeviceType::Handheld},
                                          {"Console", DeviceType::Console},
                                          {"Desktop", DeviceType::Desktop}});
        Vu2Rid::RegisterClass<SystemInfo>(image, nameSpace, "SystemInfo");
        Vu2Rid::RegisterClass<SystemClock>(image, nameSpace, "SystemClock");
    }
}
