// ZuvevEngine.SystemInfo: the device and operating system from the platform
// layer, the graphics hardware from the capability record. Every text is
// there to return (never null); standard strings keep their exact length.
#include <string>

#include "Platform/SystemInfo/SystemInfo.h"
#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    ScriptingStringPtr ScriptingStringFor(const std::string& text) { return scripting_string_new(text.c_str(), (unsigned)text.size()); }
}

static ScriptingStringPtr SystemInfo_Get_Custom_PropOperatingSystem() { return ScriptingStringFor(systeminfo::GetOperatingSystem()); }
static ScriptingStringPtr SystemInfo_Get_Custom_PropProcessorType() { return ScriptingStringFor(systeminfo::GetProcessorType()); }
static int SystemInfo_Get_Custom_PropProcessorCount() { return systeminfo::GetProcessorCount(); }
static int SystemInfo_Get_Custom_PropSystemMemorySize() { return systeminfo::GetPhysicalMemoryMB(); }
static int SystemInfo_Get_Custom_PropGraphicsMemorySize() { return (int)GetGraphicsCaps().videoMemoryMB; }
static ScriptingStringPtr SystemInfo_Get_Custom_PropGraphicsDeviceName() { return ScriptingStringFor(GetGraphicsCaps().deviceName); }
static ScriptingStringPtr SystemInfo_Get_Custom_PropGraphicsDeviceVendor() { return ScriptingStringFor(GetGraphicsCaps().vendorName); }
static int SystemInfo_Get_Custom_PropGraphicsDeviceID() { return GetGraphicsCaps().deviceID; }
static int SystemInfo_Get_Custom_PropGraphicsDeviceVendorID() { return GetGraphicsCaps().vendorID; }
static ScriptingStringPtr SystemInfo_Get_Custom_PropGraphicsDeviceVersion() { return ScriptingStringFor(GetGraphicsCaps().driverName); }
static int SystemInfo_Get_Custom_PropGraphicsShaderLevel() { return GetGraphicsCaps().shaderLevel; }
// Shadows render into textures: without them the platform is not asked.
static bool SystemInfo_Get_Custom_PropSupportsShadows() { return GetGraphicsCaps().hasRenderToTexture && CheckPlatformSupportsShadows(); }
static bool SystemInfo_Get_Custom_PropSupportsRenderTextures() { return GetGraphicsCaps().hasRenderToTexture; }
static bool SystemInfo_Get_Custom_PropSupportsImageEffects() { return GetGraphicsCaps().hasRenderToTexture && GetGraphicsCaps().npotRenderTextures > 0; }
static ScriptingStringPtr SystemInfo_Get_Custom_PropDeviceUniqueIdentifier() { return ScriptingStringFor(systeminfo::GetDeviceUniqueIdentifier()); }
static ScriptingStringPtr SystemInfo_Get_Custom_PropDeviceName() { return ScriptingStringFor(systeminfo::GetDeviceName()); }
static ScriptingStringPtr SystemInfo_Get_Custom_PropDeviceModel() { return ScriptingStringFor(systeminfo::GetDeviceModel()); }
static bool SystemInfo_Get_Custom_PropSupportsAccelerometer() { return systeminfo::SupportsAccelerometer(); }
static bool SystemInfo_Get_Custom_PropSupportsLocationService() { return systeminfo::SupportsLocationService(); }
static bool SystemInfo_Get_Custom_PropSupportsVibration() { return systeminfo::SupportsVibration(); }
// Every device of this player is a handheld.
static int SystemInfo_Get_Custom_PropDeviceType() { return 1; }

ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_operatingSystem, "ZuvevEngine.SystemInfo::get_operatingSystem", &SystemInfo_Get_Custom_PropOperatingSystem)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_processorType, "ZuvevEngine.SystemInfo::get_processorType", &SystemInfo_Get_Custom_PropProcessorType)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_processorCount, "ZuvevEngine.SystemInfo::get_processorCount", &SystemInfo_Get_Custom_PropProcessorCount)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_systemMemorySize, "ZuvevEngine.SystemInfo::get_systemMemorySize", &SystemInfo_Get_Custom_PropSystemMemorySize)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsMemorySize, "ZuvevEngine.SystemInfo::get_graphicsMemorySize", &SystemInfo_Get_Custom_PropGraphicsMemorySize)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsDeviceName, "ZuvevEngine.SystemInfo::get_graphicsDeviceName", &SystemInfo_Get_Custom_PropGraphicsDeviceName)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsDeviceVendor, "ZuvevEngine.SystemInfo::get_graphicsDeviceVendor", &SystemInfo_Get_Custom_PropGraphicsDeviceVendor)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsDeviceID, "ZuvevEngine.SystemInfo::get_graphicsDeviceID", &SystemInfo_Get_Custom_PropGraphicsDeviceID)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsDeviceVendorID, "ZuvevEngine.SystemInfo::get_graphicsDeviceVendorID", &SystemInfo_Get_Custom_PropGraphicsDeviceVendorID)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsDeviceVersion, "ZuvevEngine.SystemInfo::get_graphicsDeviceVersion", &SystemInfo_Get_Custom_PropGraphicsDeviceVersion)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_graphicsShaderLevel, "ZuvevEngine.SystemInfo::get_graphicsShaderLevel", &SystemInfo_Get_Custom_PropGraphicsShaderLevel)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_supportsShadows, "ZuvevEngine.SystemInfo::get_supportsShadows", &SystemInfo_Get_Custom_PropSupportsShadows)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_supportsRenderTextures, "ZuvevEngine.SystemInfo::get_supportsRenderTextures", &SystemInfo_Get_Custom_PropSupportsRenderTextures)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_supportsImageEffects, "ZuvevEngine.SystemInfo::get_supportsImageEffects", &SystemInfo_Get_Custom_PropSupportsImageEffects)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_deviceUniqueIdentifier, "ZuvevEngine.SystemInfo::get_deviceUniqueIdentifier", &SystemInfo_Get_Custom_PropDeviceUniqueIdentifier)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_deviceName, "ZuvevEngine.SystemInfo::get_deviceName", &SystemInfo_Get_Custom_PropDeviceName)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_deviceModel, "ZuvevEngine.SystemInfo::get_deviceModel", &SystemInfo_Get_Custom_PropDeviceModel)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_supportsAccelerometer, "ZuvevEngine.SystemInfo::get_supportsAccelerometer", &SystemInfo_Get_Custom_PropSupportsAccelerometer)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_supportsLocationService, "ZuvevEngine.SystemInfo::get_supportsLocationService", &SystemInfo_Get_Custom_PropSupportsLocationService)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_supportsVibration, "ZuvevEngine.SystemInfo::get_supportsVibration", &SystemInfo_Get_Custom_PropSupportsVibration)
ZUVEV_BINDING(ZuvevEngine_SystemInfo_get_deviceType, "ZuvevEngine.SystemInfo::get_deviceType", &SystemInfo_Get_Custom_PropDeviceType)
