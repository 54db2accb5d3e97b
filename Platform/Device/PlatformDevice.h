#pragma once
// The headless application shell's device facts, and the host facts the
// player layer asks the platform for (memory, architecture, network
// reachability, the idle timer). The processor count and the folders are in
// Platform/SystemInfo and Platform/Folders.
//
// Threads: the getters may be called from any thread once start-up (or a
// test's set-up) has made its settings; the setters belong to that set-up.

#include <cstdint>

// The device model and name: the settings, by default the host name.
const char* ZuvevDeviceModel();
const char* ZuvevDeviceName();
// The identifier for this vendor's applications on the device, as a UUID text
// (upper-case "8-4-4-4-12" digits): made on first use and kept in the library
// folder ("DeviceIdentifier", 32 lower-case hex digits), so the same
// installation answers the same text in every process. When the folder cannot
// be written the identifier lasts for the process.
const char* ZuvevVendorIdentifier();
// From system version "7.0" the vendor identifier. Before, the MD5 of the
// "en0" interface's link-level address as "%02X:%02X:...", in 32 lower-case
// hex digits; the vendor identifier when there is no such interface.
const char* ZuvevDeviceUniqueIdentifier();
// The kernel's name (uname); "Linux" here.
const char* ZuvevSystemName();
// The setting, "9.3" by default: callers compare it with phone system versions.
const char* ZuvevSystemVersion();
// The preferred language as a language tag ("en_US.UTF-8" in LC_ALL or LANG
// gives "en-US"); null when the environment names none, or C or POSIX.
const char* ZuvevSystemLanguage();
// The phone generation code of the model (DeviceGenerationFromModel); 0
// (unknown, asked again next time) for the host name this machine answers.
int ZuvevDeviceGeneration();
// The screen's dots per inch for the generation (DeviceDPIForGeneration): the
// first answer is kept, 0 included.
float ZuvevDeviceDPI();
// The model table: "iPhone5,3" gives 17, "iPad4,7" 23, other phones 10001,
// pads 10002, pods 10003, anything else 0; and the dots per inch of a code
// (326 for other phones, 264 for other pads, 0 for unknown codes).
int DeviceGenerationFromModel(const char* model);
float DeviceDPIForGeneration(int generation);

// Settings; null restores the default. A new model forgets its generation
// and dots per inch.
void SetDeviceModel(const char* model);
void SetDeviceName(const char* name);
void SetDeviceSystemVersion(const char* version);
// Replaces the environment's language; SetSystemLanguageFromEnvironment goes back to it.
void SetSystemLanguage(const char* language);
void SetSystemLanguageFromEnvironment();
// Forgets the identifiers, so that the next call reads or creates them again.
void ResetDeviceUniqueIdentifier();
// Where the "en0" address comes from (false: no such interface); null
// restores the interface list (getifaddrs).
typedef bool (*DeviceLinkAddressLookup)(uint8_t address[6]);
void SetDeviceLinkAddressLookup(DeviceLinkAddressLookup lookup);

// The host's physical memory in bytes (pages times page size, else
// /proc/meminfo); 0 when neither answers.
uint64_t GetHostPhysicalMemoryBytes();
// The number of GetHostPhysicalMemoryBytes calls so far, for callers that
// promise to ask once.
int GetHostPhysicalMemoryQueryCount();
// The machine architecture (uname), e.g. "x86_64"; false when unavailable.
bool GetHostMachineName(char* buffer, int capacity);

// Network reachability flags of the platform's reachability service: reachable
// 2, connection required 4, through the carrier network 0x40000. This host has
// no network service: the flags are a setting; until one is made, the bundle's
// "ZuvevReachabilityFlags" (decimal, or hexadecimal after "0x"), else 0 (not
// reachable; also for text that is no such number).
enum
{
    kReachabilityFlagReachable = 2,
    kReachabilityFlagConnectionRequired = 4,
    kReachabilityFlagIsWWAN = 0x40000,
};
// False when the flags cannot be read (SetReachabilityFlagsReadable(false)).
bool GetReachabilityFlags(uint32_t& flags);
void SetReachabilityFlags(uint32_t flags);
// Back to the bundle's flags.
void ResetReachabilityFlags();
void SetReachabilityFlagsReadable(bool readable);

// The application's idle-timer-disabled property (in memory; false at start).
bool GetIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
