#include "PlatformDependent/iPhonePlayer/PlatformUtilities.h"

#include "Platform/Device/PlatformDevice.h"
#include "Platform/Digest/PlatformDigest.h"

namespace
{
    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool IsValidUTF8(const unsigned char* text)
    {
        while (*text != 0)
        {
            const unsigned char lead = *text++;
            if (lead < 0x80)
                continue;
            int following;
            uint32_t codePoint;
            if (lead >= 0xC2 && lead <= 0xDF)
                following = 1, codePoint = lead & 0x1F;
            else if (lead >= 0xE0 && lead <= 0xEF)
                following = 2, codePoint = lead & 0x0F;
            else if (lead >= 0xF0 && lead <= 0xF4)
                following = 3, codePoint = lead & 0x07;
            else
                return false;
            for (int i = 0; i < following; ++i, ++text)
            {
                if ((*text & 0xC0) != 0x80)
                    return false;
                codePoint = (codePoint << 6) | (*text & 0x3F);
            }
            if ((following == 2 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) ||
                (following == 3 && (codePoint < 0x10000 || codePoint > 0x10FFFF)))
                return false;
        }
        return true;
    }
}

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
    if (native == nullptr || !IsValidUTF8(reinterpret_cast<const unsigned char*>(native)))
        return std::string();
    return std::string(native);
}
