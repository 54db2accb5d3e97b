#pragma once
// What the engine asks about the device, answered from the shell's device
// functions (Platform/Device, Platform/Fonts) and the host. The processor
// counts are in Platform/SystemInfo, the persistent data path and the file
// flags in Platform/Folders/PlayerFolders.h.
//
// Threads: main thread. The cached answers fill their caches without a lock
// on their first call.

#include <string>
#include <vector>

// The script-side language ids; 42 is unknown.
enum
{
    kSystemLanguageUnknown = 42,
};

namespace systeminfo
{
    // The iPhone player (8), or the platform a test set.
    int GetRuntimePlatform();
    // Tests: the platform GetRuntimePlatform answers (and with it
    // Application.platform); a negative value restores 8.
    void SetRuntimePlatformForTests(int platform);
    // Platforms 3 to 5.
    bool IsPlatformWebPlayer(int platform);
    bool SupportsAccelerometer();
    bool SupportsLocationService();

    // "<system name> <system version>".
    std::string GetOperatingSystem();
    // The host architecture, or "UNKNOWN".
    std::string GetProcessorType();
    // 0: the platform does not tell.
    int GetProcessorFrequencyMHz();
    // Computed once and cached.
    int GetPhysicalMemoryMB();
    int GetSystemLanguage();
    bool SupportsVibration();

    std::string GetDeviceModel();
    std::string GetDeviceUniqueIdentifier();
    std::string GetDeviceName();
    std::string GetDeviceSystemName();
    std::string GetDeviceSystemVersion();
}

namespace iphone
{
    // Exact code first, then the first code sharing the first two characters,
    // else kSystemLanguageUnknown: "en-GB" gives English, "zh-TW" Chinese.
    int GetLanguageIdByName(const char* name);
    // The shell's language, looked up once; unknown when the shell has none.
    int GetSystemLanguage();
    // Cached: whether the device model begins with "iPhone".
    bool SupportsVibration();
    std::vector<std::string> GetFontFallbacks();
    // The bundle's "UILaunchStoryboardName", kept for the process; null when absent.
    const char* GetLaunchScreenXib();
    int GetDeviceGeneration();

    // Forgets the cached answers above and GetPhysicalMemoryMB's, so that a
    // changed shell setting is seen (tests).
    void ResetDeviceInfoCaches();
}
