#include "Platform/Device/PlatformDevice.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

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
        std::string identifier;
        uint32_t reachabilityFlags = 0;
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

const char* ZuvevDeviceUniqueIdentifier()
{
    std::lock_guard<std::mutex> lock(s_IdentifierMutex);
    DeviceSettings& settings = Settings();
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
    return settings.identifier.c_str();
}

void ResetDeviceUniqueIdentifier()
{
    std::lock_guard<std::mutex> lock(s_IdentifierMutex);
    Settings().identifier.clear();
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
    if (!settings.languageSet && !settings.languageFound)
    {
        settings.language = LanguageTagFromLocale(EnvironmentLocale());
        settings.languageFound = true;
    }
    return settings.language.empty() ? nullptr : settings.language.c_str();
}

int ZuvevDeviceGeneration()
{
    return 0;
}

void SetDeviceModel(const char* model)
{
    Settings().modelSet = model != nullptr;
    Settings().model = model != nullptr ? model : "";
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
    flags = Settings().reachabilityFlags;
    return true;
}

void SetReachabilityFlags(uint32_t flags)
{
    Settings().reachabilityFlags = flags;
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
