#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"

#include <cstring>

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Digest/PlatformDigest.h"
#include "Runtime/Utilities/UTF8.h"

NetworkReachability ReachabilityFromFlags(bool flagsRead, uint32_t flags)
{
    if (!flagsRead || (flags & kReachabilityFlagReachable) == 0)
        return kNotReachable;
    if ((flags & kReachabilityFlagIsWWAN) != 0)
        return kReachableViaCarrierDataNetwork;
    if ((flags & kReachabilityFlagConnectionRequired) != 0)
        return kNotReachable;
    return kReachableViaLocalAreaNetwork;
}

NetworkReachability GetInternetReachability()
{
    uint32_t flags = 0;
    const bool read = GetReachabilityFlags(flags);
    return ReachabilityFromFlags(read, flags);
}

bool IsIdleTimerEnabled()
{
    return !GetIdleTimerDisabled();
}

void SetIdleTimerEnabled(bool enabled)
{
    SetIdleTimerDisabled(!enabled);
}

bool ComputeMD5Hash(const void* data, size_t length, uint8_t output[16])
{
    PlatformComputeMD5(data, length, output);
    return true;
}

std::string MakeString(const char* native)
{
    if (native == nullptr || !IsValidUTF8(native, strlen(native)))
        return std::string();
    return std::string(native);
}

std::string CreateCppStringFromNSString(const char* native)
{
    return MakeString(native);
}

PropertyList CreateDictWithCapacity(int)
{
    return PropertyList::Dictionary();
}

namespace
{
    PropertyList NativeString(const std::string& text)
    {
        return PropertyList::String(IsValidUTF8(text.data(), text.size()) ? text : std::string());
    }
}

void AddKeyValuePair(PropertyList& dictionary, const std::string& key, const std::string& value)
{
    if (!dictionary.Is(PropertyList::kDictionary))
        return;
    dictionary.Set(NativeString(key), NativeString(value));
}
