#include "Platform/Notifications/PlatformNotifications.h"

#include <cstdio>
#include <cstring>

namespace
{
const char* const kZoneFolder = "/usr/share/zoneinfo/";

bool IsSafeZoneName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    for (char c : name)
    {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                             c == '_' || c == '+' || c == '-' || c == '.';
        if (!allowed)
            return false;
    }
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}
}

std::string GetCurrentCalendarIdentifier()
{
    return kPlatformGregorianCalendar;
}

bool IsKnownTimeZone(const std::string& name)
{
    if (!IsSafeZoneName(name))
        return false;
    const std::string path = kZoneFolder + name;
    // A zone file of the database begins with the "TZif" magic; folders and
    // the database's own tables do not.
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char magic[4] = {};
    const bool zone = fread(magic, 1, sizeof(magic), file) == sizeof(magic) && memcmp(magic, "TZif", 4) == 0;
    fclose(file);
    return zone;
}

const char* GetDefaultNotificationSoundName()
{
    return "UILocalNotificationDefaultSoundName";
}
