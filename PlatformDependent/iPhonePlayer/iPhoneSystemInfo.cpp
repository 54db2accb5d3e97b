#include "PlatformDependent/iPhonePlayer/iPhoneSystemInfo.h"

#include <cstring>
#include <string>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Device/PlatformDevice.h"
#include "Platform/Fonts/PlatformFonts.h"

namespace
{
    struct LanguageEntry
    {
        const char* code;
        int id;
    };

    const LanguageEntry kLanguageMap[] = {
        {"af", 0}, {"ar", 1}, {"eu", 2}, {"be", 3}, {"bg", 4}, {"ca", 5}, {"zh", 6}, {"zh-Hans", 40},
        {"zh-Hant", 41}, {"zh-HK", 41}, {"hr", 31}, {"cs", 7}, {"da", 8}, {"nl", 9}, {"en", 10}, {"et", 11},
        {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18},
        {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25},
        {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32},
        {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
    };
    static_assert(sizeof(kLanguageMap) / sizeof(kLanguageMap[0]) == 47, "the language table has 47 entries");

    const int kRuntimePlatformIPhonePlayer = 8;

    int s_RuntimePlatformForTests = -1;  // -1: the iPhone player
    int s_PhysicalMemoryMB = 0;  // 0: not yet computed
    int s_SystemLanguage = -1;   // -1: not yet looked up
    bool s_VibrationDetected = false;
    bool s_SupportsVibration = false;
    bool s_LaunchScreenValid = false;
    bool s_HasLaunchScreen = false;
    std::string s_LaunchScreen;

    std::string OrEmpty(const char* text)
    {
        return text != nullptr ? std::string(text) : std::string();
    }
}

int systeminfo::GetRuntimePlatform()
{
    return s_RuntimePlatformForTests >= 0 ? s_RuntimePlatformForTests : kRuntimePlatformIPhonePlayer;
}
void systeminfo::SetRuntimePlatformForTests(int platform) { s_RuntimePlatformForTests = platform; }
bool systeminfo::IsPlatformWebPlayer(int platform) { return platform >= 3 && platform <= 5; }
bool systeminfo::SupportsAccelerometer() { return true; }
bool systeminfo::SupportsLocationService() { return true; }

std::string systeminfo::GetOperatingSystem()
{
    return GetDeviceSystemName() + " " + GetDeviceSystemVersion();
}

std::string systeminfo::GetProcessorType()
{
    char machine[256];
    return GetHostMachineName(machine, sizeof(machine)) ? std::string(machine) : std::string("UNKNOWN");
}

int systeminfo::GetProcessorFrequencyMHz() { return 0; }

int systeminfo::GetPhysicalMemoryMB()
{
    if (s_PhysicalMemoryMB == 0)
        s_PhysicalMemoryMB = static_cast<int>(GetHostPhysicalMemoryBytes() / (1024 * 1024));
    return s_PhysicalMemoryMB;
}

int systeminfo::GetSystemLanguage() { return iphone::GetSystemLanguage(); }
bool systeminfo::SupportsVibration() { return iphone::SupportsVibration(); }
std::string systeminfo::GetDeviceModel() { return OrEmpty(ZuvevDeviceModel()); }
std::string systeminfo::GetDeviceUniqueIdentifier() { return OrEmpty(ZuvevDeviceUniqueIdentifier()); }
std::string systeminfo::GetDeviceName() { return OrEmpty(ZuvevDeviceName()); }
std::string systeminfo::GetDeviceSystemName() { return OrEmpty(ZuvevSystemName()); }
std::string systeminfo::GetDeviceSystemVersion() { return OrEmpty(ZuvevSystemVersion()); }

int iphone::GetLanguageIdByName(const char* name)
{
    if (name == nullptr)
        return kSystemLanguageUnknown;
    for (const LanguageEntry& entry : kLanguageMap)
        if (strcmp(entry.code, name) == 0)
            return entry.id;
    for (const LanguageEntry& entry : kLanguageMap)
        if (strncmp(entry.code, name, 2) == 0)
            return entry.id;
    return kSystemLanguageUnknown;
}

int iphone::GetSystemLanguage()
{
    if (s_SystemLanguage < 0)
    {
        const char* language = ZuvevSystemLanguage();
        s_SystemLanguage = language != nullptr ? GetLanguageIdByName(language) : kSystemLanguageUnknown;
    }
    return s_SystemLanguage;
}

bool iphone::SupportsVibration()
{
    if (!s_VibrationDetected)
    {
        const char* model = ZuvevDeviceModel();
        s_SupportsVibration = model != nullptr && strncmp(model, "iPhone", 6) == 0;
        s_VibrationDetected = true;
    }
    return s_SupportsVibration;
}

std::vector<std::string> iphone::GetFontFallbacks() { return ZuvevFontFallbacks(); }

const char* iphone::GetLaunchScreenXib()
{
    if (!s_LaunchScreenValid)
    {
        s_HasLaunchScreen = GetBundleInfoValue("UILaunchStoryboardName", s_LaunchScreen);
        s_LaunchScreenValid = true;
    }
    return s_HasLaunchScreen ? s_LaunchScreen.c_str() : nullptr;
}

int iphone::GetDeviceGeneration() { return ZuvevDeviceGeneration(); }

void iphone::ResetDeviceInfoCaches()
{
    s_PhysicalMemoryMB = 0;
    s_SystemLanguage = -1;
    s_VibrationDetected = false;
    s_LaunchScreenValid = false;
    s_HasLaunchScreen = false;
    s_LaunchScreen.clear();
}
