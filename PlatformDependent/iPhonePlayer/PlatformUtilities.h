#pragma once
// Small platform services the engine calls by name: the network reachability,
// the idle timer, the MD5 digest and the conversion of platform strings.
//
// Threads: main thread, except ComputeMD5Hash and MakeString (any thread).

#include <cstddef>
#include <cstdint>
#include <string>

// 0 not reachable, 1 through the carrier data network, 2 through the local network.
enum NetworkReachability
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};
NetworkReachability GetInternetReachability();
// The same mapping over given platform reachability flags.
NetworkReachability ReachabilityFromFlags(bool flagsRead, uint32_t flags);

// Whether the device may dim and lock the screen while the player runs.
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);

// The MD5 digest of length bytes at data into output; always true.
bool ComputeMD5Hash(const void* data, size_t length, uint8_t output[16]);

// A UTF-8 engine copy of a platform string (NUL-terminated bytes); empty for
// null and for text that is not valid UTF-8.
std::string MakeString(const char* native);
