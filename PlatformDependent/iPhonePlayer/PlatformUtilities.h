#pragma once
// Small platform services the engine calls by name: the network reachability,
// the idle timer, the MD5 digest and the conversion of platform strings and
// dictionaries (the platform's property-list values).
//
// Threads: main thread, except ComputeMD5Hash and the conversions (any thread;
// a dictionary belongs to one thread at a time).

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/PropertyList/PropertyList.h"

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

// The engine's copy of a native string handed over by the shell: MakeString.
std::string CreateCppStringFromNSString(const char* native);
// A new, empty, mutable native dictionary; the capacity is only a hint.
PropertyList CreateDictWithCapacity(int capacity);
// Stores value under key, both as native strings: text that is not valid
// UTF-8 becomes the empty string, as the platform's conversion gives. A key
// already there gets the new value. A dictionary argument that is not one
// is left unchanged.
void AddKeyValuePair(PropertyList& dictionary, const std::string& key, const std::string& value);
