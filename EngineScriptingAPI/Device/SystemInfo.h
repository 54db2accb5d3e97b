#pragma once
// ZuvevEngine.SystemInfo: the device, its operating system and its graphics
// hardware, read anew from the engine on every access (one internal call per
// property). On this platform every device is a handheld with an
// accelerometer and location services. DeviceType: the kinds of device.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    enum class DeviceType : int32_t
    {
        Unknown = 0,
        Handheld = 1,
        Console = 2,
        Desktop = 3,
    };

    class SystemInfo : public System::Object
    {
        VU2RID_CLASS(SystemInfo, System::Object)
    public:
        static System::String* get_operatingSystem();
        static System::String* get_processorType();
        static int32_t get_processorCount();
        // Megabytes.
        static int32_t get_systemMemorySize();
        static int32_t get_graphicsMemorySize();
        static System::String* get_graphicsDeviceName();
        static System::String* get_graphicsDeviceVendor();
        static int32_t get_graphicsDeviceID();
        static int32_t get_graphicsDeviceVendorID();
        static System::String* get_graphicsDeviceVersion();
        static int32_t get_graphicsShaderLevel();
        static bool get_supportsShadows();
        static bool get_supportsRenderTextures();
        static bool get_supportsImageEffects();
        static System::String* get_deviceUniqueIdentifier();
        static System::String* get_deviceName();
        static System::String* get_deviceModel();
        static bool get_supportsAccelerometer();
        static bool get_supportsLocationService();
        static bool get_supportsVibration();
        static DeviceType get_deviceType();
    };
}
