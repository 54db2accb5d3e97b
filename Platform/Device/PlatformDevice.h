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
// Created on first use and kept in the library folder ("DeviceIdentifier"),
// so the same installation answers the same text: 32 lower-case hex digits.
// When the folder cannot be written the identifier lasts for the process.
const char* ZuvevDeviceUniqueIdentifier();
// The kernel's name (uname); "Linux" here.
const char* ZuvevSystemName();
// The setting, "9.3" by default: callers compare it with phone system versions.
const char* ZuvevSystemVersion();
// The preferred language as a language tag ("en_US.UTF-8" in LC_ALL or LANG
// gives "en-US"); null when the environment names none, or C or POSIX.
const char* ZuvevSystemLanguage();
// The phone generation code; 0 (unknown) on this host.
int ZuvevDeviceGeneration();

// Settings; null restores the default.
void SetDeviceModel(const char* model);
void SetDeviceName(const char* name);
void SetDeviceSystemVersion(const char* version);
// Replaces the environment's language; SetSystemLanguageFromEnvironment goes back to it.
void SetSystemLanguage(const char* language);
void SetSystemLanguageFromEnvironment();
// Forgets the identifier, so that the next call reads or creates it again.
void ResetDeviceUniqueIdentifier();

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
// no network service: the flags are a setting, 0 (not reachable) by default.
enum
{
    kReachabilityFlagReachable = 2,
    kReachabilityFlagConnectionRequired = 4,
    kReachabilityFlagIsWWAN = 0x40000,
};
// False when the flags cannot be read (SetReachabilityFlagsReadable(false)).
bool GetReachabilityFlags(uint32_t& flags);
void SetReachabilityFlags(uint32_t flags);
void SetReachabilityFlagsReadable(bool readable);

// The application's idle-timer-disabled property (in memory; false at start).
bool GetIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
