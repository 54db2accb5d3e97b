#include "EngineScriptingAPI/Device/SystemInfo.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

VU2RID_DESCRIBE(ZuvevEngine::SystemInfo)
{
    VU2RID_METHOD(get_operatingSystem);
    VU2RID_METHOD(get_processorType);
    VU2RID_METHOD(get_processorCount);
    VU2RID_METHOD(get_systemMemorySize);
    VU2RID_METHOD(get_graphicsMemorySize);
    VU2RID_METHOD(get_graphicsDeviceName);
    VU2RID_METHOD(get_graphicsDeviceVendor);
    VU2RID_METHOD(get_graphicsDeviceID);
    VU2RID_METHOD(get_graphicsDeviceVendorID);
    VU2RID_METHOD(get_graphicsDeviceVersion);
    VU2RID_METHOD(get_graphicsShaderLevel);
    VU2RID_METHOD(get_supportsShadows);
    VU2RID_METHOD(get_supportsRenderTextures);
    VU2RID_METHOD(get_supportsImageEffects);
    VU2RID_METHOD(get_deviceUniqueIdentifier);
    VU2RID_METHOD(get_deviceName);
    VU2RID_METHOD(get_deviceModel);
    VU2RID_METHOD(get_supportsAccelerometer);
    VU2RID_METHOD(get_supportsLocationService);
    VU2RID_METHOD(get_supportsVibration);
    VU2RID_METHOD(get_deviceType);
}

// Each property is its own internal call, named after it.
#define ZUVEV_SYSTEM_INFO_TEXT(property)                                                                                        \
    System::String* SystemInfo::get_##property()                                                                                \
    {                                                                                                                           \
        return reinterpret_cast<System::String*>(ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.SystemInfo::get_" #property "()")()); \
    }
#define ZUVEV_SYSTEM_INFO_VALUE(Type, BindingType, property)                                                                    \
    Type SystemInfo::get_##property() { return ZUVEV_INTERNAL_CALL(BindingType (*)(), "ZuvevEngine.SystemInfo::get_" #property "()")(); }

namespace ZuvevEngine
{
    ZUVEV_SYSTEM_INFO_TEXT(operatingSystem)
    ZUVEV_SYSTEM_INFO_TEXT(processorType)
    ZUVEV_SYSTEM_INFO_VALUE(int32_t, int, processorCount)
    ZUVEV_SYSTEM_INFO_VALUE(int32_t, int, systemMemorySize)
    ZUVEV_SYSTEM_INFO_VALUE(int32_t, int, graphicsMemorySize)
    ZUVEV_SYSTEM_INFO_TEXT(graphicsDeviceName)
    ZUVEV_SYSTEM_INFO_TEXT(graphicsDeviceVendor)
    ZUVEV_SYSTEM_INFO_VALUE(int32_t, int, graphicsDeviceID)
    ZUVEV_SYSTEM_INFO_VALUE(int32_t, int, graphicsDeviceVendorID)
    ZUVEV_SYSTEM_INFO_TEXT(graphicsDeviceVersion)
    ZUVEV_SYSTEM_INFO_VALUE(int32_t, int, graphicsShaderLevel)
    ZUVEV_SYSTEM_INFO_VALUE(bool, bool, supportsShadows)
    ZUVEV_SYSTEM_INFO_VALUE(bool, bool, supportsRenderTextures)
    ZUVEV_SYSTEM_INFO_VALUE(bool, bool, supportsImageEffects)
    ZUVEV_SYSTEM_INFO_TEXT(deviceUniqueIdentifier)
    ZUVEV_SYSTEM_INFO_TEXT(deviceName)
    ZUVEV_SYSTEM_INFO_TEXT(deviceModel)
    ZUVEV_SYSTEM_INFO_VALUE(bool, bool, supportsAccelerometer)
    ZUVEV_SYSTEM_INFO_VALUE(bool, bool, supportsLocationService)
    ZUVEV_SYSTEM_INFO_VALUE(bool, bool, supportsVibration)

    DeviceType SystemInfo::get_deviceType()
    {
        return static_cast<DeviceType>(ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.SystemInfo::get_deviceType()")());
    }
}

#undef ZUVEV_SYSTEM_INFO_TEXT
#undef ZUVEV_SYSTEM_INFO_VALUE
