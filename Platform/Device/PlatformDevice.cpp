#include "Platform/Device/PlatformDevice.h"


#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "Platform/Bundle/PlatformBundle.h"
#include "Platform/Digest/PlatformDigest.h"
#include "Platform/Folders/PlatformFolders.h"
#include "Platform/Guid/PlatformGuid.h"

namespace
{
    struct DeviceSettings
    {
        std::string model;
        bool modelSet = false;
        std::string name;
        bool nameSet = false;
        std::string version = "9.3";
        std::string language;
        bool languageSet = false;   // the setting replaces the environment
        bool languageFound = false; // the environment was read
        std::string hostName;
        std::string systemName;
        std::string identifier;        // the kept 32 digits
        std::string vendorIdentifier;  // the same bytes as a UUID
        std::string uniqueIdentifier;
        DeviceLinkAddressLookup linkAddressLookup = nullptr;
        int generation = 0;            // 0: not known yet (a 0 answer is asked again)
        float dpi = -1.0F;             // -1: not asked yet (the first answer is kept)
        uint32_t reachabilityFlags = 0;
        bool reachabilityFlagsSet = false;
        bool reachabilityReadable = true;
    };

    DeviceSettings& Settings()
    {
        static DeviceSettings settings;
        return settings;
    }

    std::mutex s_IdentifierMutex;
    std::atomic<int> s_MemoryQueries{0};
    std::atomic<bool> s_IdleTimerDisabled{false};

    const std::string& HostName()
    {
        static const std::string name = [] {
            char buffer[256] = {};
            if (gethostname(buffer, sizeof(buffer) - 1) != 0 || buffer[0] == '\0')
                return std::string("localhost");
            return std::string(buffer);
        }();
        return name;
    }

    // "en_US.UTF-8" -> "en-US"; empty for C, POSIX and nothing.
    std::string LanguageTagFromLocale(const char* locale)
    {
        if (locale == nullptr)
            return std::string();
        std::string tag(locale);
        const size_t cut = tag.find_first_of(".@");
        if (cut != std::string::npos)
            tag.resize(cut);
        if (tag.empty() || tag == "C" || tag == "POSIX")
            return std::string();
        for (char& c : tag)
            if (c == '_')
                c = '-';
        return tag;
    }

    const char* EnvironmentLocale()
    {
        const char* all = getenv("LC_ALL");
        if (all != nullptr && all[0] != '\0')
            return all;
        return getenv("LANG");
    }

    bool ReadIdentifier(const std::string& path, std::string& identifier)
    {
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        char buffer[33] = {};
        const size_t length = fread(buffer, 1, 32, file);
        fclose(file);
        if (length != 32 || strspn(buffer, "0123456789abcdef") != 32)
            return false;
        identifier.assign(buffer, 32);
        return true;
    }

    std::string NewIdentifier()
    {
        uint8_t bytes[16] = {};
        PlatformCreateUUIDBytes(bytes);
        std::string text;
        char pair[3];
        for (uint8_t byte : bytes)
        {
            snprintf(pair, sizeof(pair), "%02x", byte);
            text += pair;
        }
        return text;
    }

    void WriteIdentifier(const std::string& folder, const std::string& path, const std::string& identifier)
    {
        mkdir(folder.c_str(), 0755);
        const std::string temporary = path + ".tmp";
        FILE* file = fopen(temporary.c_str(), "wb");
        if (file == nullptr)
            return;
        const bool written = fwrite(identifier.data(), 1, identifier.size(), file) == identifier.size();
        if (fclose(file) == 0 && written)
            rename(temporary.c_str(), path.c_str());
        else
            unlink(temporary.c_str());
    }
    // The link-level address of the interface "en0", through the interface list.
    bool LookUpEn0Address(uint8_t address[6])
    {
        struct ifaddrs* interfaces = nullptr;
        if (getifaddrs(&interfaces) != 0)
            return false;
        bool found = false;
        for (struct ifaddrs* it = interfaces; it != nullptr && !found; it = it->ifa_next)
        {
            if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET || strcmp(it->ifa_name, "en0") != 0)
                continue;
            const struct sockaddr_ll* link = reinterpret_cast<const struct sockaddr_ll*>(it->ifa_addr);
            if (link->sll_halen == 6)
            {
                memcpy(address, link->sll_addr, 6);
                found = true;
            }
        }
        freeifaddrs(interfaces);
        return found;
    }

    // The number after the comma of a model ("iPad4,7" gives 7), read as a decimal integer.
    int ModelNumber(const char* model)
    {
        const char* comma = strchr(model, ',');
        return comma != nullptr ? atoi(comma + 1) : 0;
    }

    bool StartsWith(const char* text, const char* prefix)
    {
        return strncmp(text, prefix, strlen(prefix)) == 0;
    }

    // Whether a dotted version compares numerically not lower than major.minor.
    bool VersionAtLeast(const char* version, int major, int minor)
    {
        char* end = nullptr;
        const long first = strtol(version, &end, 10);
        const long second = end != nullptr && *end == '.' ? strtol(end + 1, nullptr, 10) : 0;
        return first != major ? first > major : second >= minor;
    }
}

int DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return 0;
    const int number = ModelNumber(model);
    if (strcmp(model, "iPhone2,1") == 0)
        return 3;
    if (StartsWith(model, "iPhone3,"))
        return 8;
    if (StartsWith(model, "iPhone4,"))
        return 11;
    if (StartsWith(model, "iPhone5,"))
        return number < 3 ? 13 : 17;
    if (StartsWith(model, "iPhone6,"))
        return 18;
    if (StartsWith(model, "iPhone7,2"))
        return 21;
    if (StartsWith(model, "iPhone7,1"))
        return 22;
    if (StartsWith(model, "iPhone8,1"))
        return 25;
    if (StartsWith(model, "iPhone8,2"))
        return 26;
    if (strcmp(model, "iPod4,1") == 0)
        return 9;
    if (StartsWith(model, "iPod5,"))
        return 14;
    if (StartsWith(model, "iPad2,"))
        return number < 5 ? 10 : 15;
    if (StartsWith(model, "iPad3,"))
        return number < 4 ? 12 : 16;
    if (StartsWith(model, "iPad4,"))
        return number < 4 ? 19 : (number <= 6 ? 20 : 23);
    if (StartsWith(model, "iPad5,") && number >= 3)
        return 24;
    if (StartsWith(model, "iPad6,") && (number == 7 || number == 8))
        return 27;
    if (StartsWith(model, "iPad6,") && (number == 3 || number == 4))
        return 28;
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

float DeviceDPIForGeneration(int generation)
{
    switch (generation)
    {
        case 3: case 15:
            return 163.0F;
        case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 25: case 28:
        case 10001: case 10003:
            return 326.0F;
        case 10:
            return 132.0F;
        case 12: case 16: case 19: case 24: case 27: case 10002:
            return 264.0F;
        case 22: case 26:
            return 401.0F;
        default:
            return 0.0F;
    }
}

namespace
{
    // The kept identifier, read or made and kept on first use (lock held).
    const std::string& KeptIdentifier(DeviceSettings& settings)
    {
        if (settings.identifier.empty())
        {
            const std::string folder = ZuvevLibraryDir();
            const std::string path = folder + "/DeviceIdentifier";
            if (!ReadIdentifier(path, settings.identifier))
            {
                settings.identifier = NewIdentifier();
                WriteIdentifier(folder, path, settings.identifier);
            }
        }
        return settings.identifier;
    }

    // The kept identifier's bytes as a UUID text ("8-4-4-4-12" upper-case digits).
    const std::string& VendorIdentifier(DeviceSettings& settings)
    {
        if (settings.vendorIdentifier.empty())
        {
            const std::string& digits = KeptIdentifier(settings);
            std::string text;
            for (size_t i = 0; i < digits.size(); ++i)
            {
                if (i == 8 || i == 12 || i == 16 || i == 20)
                    text += '-';
                text += (char)toupper((unsigned char)digits[i]);
            }
            settings.vendorIdentifier = text;
        }
        return settings.vendorIdentifier;
    }
}

const char* ZuvevDeviceModel()
{
    const DeviceSettings& settings = Settings();
    return settings.modelSet ? settings.model.c_str() : HostName().c_str();
}

const char* ZuvevDeviceName()
{
    const DeviceSettings& settings = Settings();
    return settings.nameSet ? settings.name.c_str() : HostName().c_str();
}

const char* ZuvevVendorIdentifier()
{
    std::lock_guard<std::mutex> lock(s_IdentifierMutex);
    return VendorIdentifier(Settings()).c_str();
}

const char* ZuvevDeviceUniqueIdentifier()
{
    std::lock_guard<std::mutex> lock(s_IdentifierMutex);
    DeviceSettings& settings = Settings();
    if (settings.uniqueIdentifier.empty())
    {
        // Older systems name the device by the MD5 of the "en0" address text.
        uint8_t address[6];
        DeviceLinkAddressLookup lookup = settings.linkAddressLookup != nullptr ? settings.linkAddressLookup : &LookUpEn0Address;
        if (!VersionAtLeast(settings.version.c_str(), 7, 0) && lookup(address))
        {
            char text[18];
            snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
                     address[4], address[5]);
            uint8_t digest[kMD5DigestLength];
            PlatformComputeMD5(text, 17, digest);
            char hex[3];
            for (uint8_t byte : digest)
            {
                snprintf(hex, sizeof(hex), "%02x", byte);
                settings.uniqueIdentifier += hex;
            }
        }
        else
            settings.uniqueIdentifier = VendorIdentifier(settings);
    }
    return settings.uniqueIdentifier.c_str();
}

void ResetDeviceUniqueIdentifier()
{
    std::lock_guard<std::mutex> lock(s_IdentifierMutex);
    Settings().identifier.clear();
    Settings().vendorIdentifier.clear();
    Settings().uniqueIdentifier.clear();
}

void SetDeviceLinkAddressLookup(DeviceLinkAddressLookup lookup)
{
    std::lock_guard<std::mutex> lock(s_IdentifierMutex);
    Settings().linkAddressLookup = lookup;
}

const char* ZuvevSystemName()
{
    static const std::string name = [] {
        struct utsname names;
        return uname(&names) == 0 ? std::string(names.sysname) : std::string("Linux");
    }();
    return name.c_str();
}

const char* ZuvevSystemVersion()
{
    return Settings().version.c_str();
}

const char* ZuvevSystemLanguage()
{
    DeviceSettings& settings = Settings();
    // An environment naming no language is asked again next time.
    if (!settings.languageSet && !settings.languageFound)
    {
        settings.language = LanguageTagFromLocale(EnvironmentLocale());
        settings.languageFound = !settings.language.empty();
    }
    return settings.language.empty() ? nullptr : settings.language.c_str();
}

int ZuvevDeviceGeneration()
{
    DeviceSettings& settings = Settings();
    if (settings.generation == 0)
        settings.generation = DeviceGenerationFromModel(ZuvevDeviceModel());
    return settings.generation;
}

float ZuvevDeviceDPI()
{
    DeviceSettings& settings = Settings();
    if (settings.dpi < 0.0F)
        settings.dpi = DeviceDPIForGeneration(ZuvevDeviceGeneration());
    return settings.dpi;
}

void SetDeviceModel(const char* model)
{
    Settings().modelSet = model != nullptr;
    Settings().model = model != nullptr ? model : "";
    // Another device: what its model decides is asked again.
    Settings().generation = 0;
    Settings().dpi = -1.0F;
}

void SetDeviceName(const char* name)
{
    Settings().nameSet = name != nullptr;
    Settings().name = name != nullptr ? name : "";
}

void SetDeviceSystemVersion(const char* version)
{
    Settings().version = version != nullptr ? version : "9.3";
}

void SetSystemLanguage(const char* language)
{
    Settings().languageSet = true;
    Settings().language = language != nullptr ? language : "";
}

void SetSystemLanguageFromEnvironment()
{
    Settings().languageSet = false;
    Settings().languageFound = false;
}

uint64_t GetHostPhysicalMemoryBytes()
{
    s_MemoryQueries.fetch_add(1, std::memory_order_relaxed);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);

    FILE* file = fopen("/proc/meminfo", "r");
    if (file == nullptr)
        return 0;
    unsigned long long kibibytes = 0;
    char line[256];
    while (fgets(line, sizeof(line), file) != nullptr)
        if (sscanf(line, "MemTotal: %llu kB", &kibibytes) == 1)
            break;
    fclose(file);
    return static_cast<uint64_t>(kibibytes) * 1024u;
}

int GetHostPhysicalMemoryQueryCount()
{
    return s_MemoryQueries.load(std::memory_order_relaxed);
}

bool GetHostMachineName(char* buffer, int capacity)
{
    struct utsname names;
    if (capacity <= 0 || uname(&names) != 0 || names.machine[0] == '\0')
        return false;
    snprintf(buffer, static_cast<size_t>(capacity), "%s", names.machine);
    return true;
}

bool GetReachabilityFlags(uint32_t& flags)
{
    if (!Settings().reachabilityReadable)
        return false;
    if (Settings().reachabilityFlagsSet)
    {
        flags = Settings().reachabilityFlags;
        return true;
    }
    flags = 0;
    std::string text;
    if (GetBundleInfoValue("ZuvevReachabilityFlags", text) && !text.empty())
    {
        char* end = nullptr;
        errno = 0;
        const unsigned long long value = strtoull(text.c_str(), &end, 0);
        if (*end == '\0' && errno == 0 && value <= 0xFFFFFFFFull && text[0] != '-')
            flags = static_cast<uint32_t>(value);
    }
    return true;
}

void SetReachabilityFlags(uint32_t flags)
{
    Settings().reachabilityFlags = flags;
    Settings().reachabilityFlagsSet = true;
}

void ResetReachabilityFlags()
{
    Settings().reachabilityFlags = 0;
    Settings().reachabilityFlagsSet = false;
}

void SetReachabilityFlagsReadable(bool readable)
{
    Settings().reachabilityReadable = readable;
}

bool GetIdleTimerDisabled()
{
    return s_IdleTimerDisabled.load(std::memory_order_relaxed);
}

void SetIdleTimerDisabled(bool disabled)
{
    s_IdleTimerDisabled.store(disabled, std::memory_order_relaxed);
}
